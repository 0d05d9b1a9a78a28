// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// browsers_check.mjs TOOLS SITE BROWSERSLISTRC: the page's built script and styles against the
// browsers it names, with the field's own checkers (pinned in npm/package-lock.json, installed in
// TOOLS): ESLint's compat rule for the web APIs the script uses, doiuse for the CSS features. They
// tell which APIs and properties exist, not which options a call passes: the browser tests catch
// the rest. First each checker is shown a feature outside the list, which it must report.
import { readFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [tools, site, listFile] = process.argv.slice(2).map((each) => resolve(each));
const require = createRequire(join(tools, 'node_modules', 'noop.js'));
const { ESLint } = require('eslint');
const postcss = require('postcss');
const { default: doiuse } = await import(pathToFileURL(join(tools, 'node_modules/doiuse/exports/index.js')));
process.env.BROWSERSLIST_IGNORE_OLD_DATA = '1';  // the data is as old as the lock file, on purpose

const browsers = readFileSync(listFile, 'utf8').split('\n').map((line) => line.replace(/#.*/, '').trim())
  .filter(Boolean);
// What the styles use on purpose beyond some of those browsers, each harmless where it is unknown
// or partial: the text size kept in iOS landscape (Firefox and Safari on a Mac have no such
// adjustment), and clip-path's inset(), which all of them draw (their gaps are in clip-path's
// SVG paths, which the page does not use).
const harmlessCss = ['text-size-adjust', 'css-clip-path'];

let passed = 0;
let failed = 0;
function check(what, ok, detail = '') {
  if (ok) passed++;
  else {
    failed++;
    console.log(`FAIL: ${what}${detail ? `\n${detail}` : ''}`);
  }
}

const eslint = new ESLint({
  useEslintrc: false,
  overrideConfig: {
    root: true,
    parserOptions: { ecmaVersion: 2022, sourceType: 'module' },
    env: { browser: true, es2022: true },
    plugins: ['compat'],
    rules: { 'compat/compat': 'error' },
    settings: { browsers },
  },
  resolvePluginsRelativeTo: join(tools, 'node_modules'),
});
async function scriptFindings(text, name) {
  const [result] = await eslint.lintText(text, { filePath: join(site, name) });
  return result.messages.map((m) => `${name}:${m.line}:${m.column}: ${m.message}`);
}
async function styleFindings(text, name, ignore = harmlessCss) {
  const found = [];
  await postcss([doiuse({ browsers, ignore,
    onFeatureUsage: (usage) => found.push(`${name}: ${usage.message}`) })])
    .process(text, { from: join(site, name) });
  return found;
}

// The checkers see a feature outside the list: PaymentRequest (no Firefox), text-size-adjust (no
// Safari on a Mac, no Firefox) unless named harmless.
check('ESLint reports an API outside the browsers',
  (await scriptFindings('new PaymentRequest([], {});\n', 'probe.js')).length === 1);
check('doiuse reports a CSS feature outside the browsers',
  (await styleFindings('a { text-size-adjust: 100%; }\n', 'probe.css', [])).length === 1);
check('and not one named harmless',
  (await styleFindings('a { text-size-adjust: 100%; }\n', 'probe.css')).length === 0);

const names = readdirSync(site);
const scripts = names.filter((name) => /^[a-z]+\.[0-9a-f]{10}\.js$/.test(name));
const styles = names.filter((name) => /^[a-z]+\.[0-9a-f]{10}\.css$/.test(name));
check('the page\'s scripts and styles found', scripts.length >= 2 && styles.length >= 2,
  JSON.stringify(names));
for (const name of scripts) {
  const found = await scriptFindings(readFileSync(join(site, name), 'utf8'), name);
  check(`${name}: every API in all of ${browsers.join(', ')}`, found.length === 0, found.join('\n'));
}
for (const name of styles) {
  const found = await styleFindings(readFileSync(join(site, name), 'utf8'), name);
  check(`${name}: every feature in all of them`, found.length === 0, found.join('\n'));
}
console.log(`${passed} passed, ${failed} failed`);
process.exitCode = failed ? 1 : 0;
