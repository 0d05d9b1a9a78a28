// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// node exports_test.mjs SITE: the decisions tavrel.wasm exports, read with the page's own
// facts.js as the page reads them, without a browser: what Enter presses on each control, what
// Ctrl+C copies, and a click's commands through the five window operations, stubbed.
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

const site = process.argv[2];
// The site's STEM.HASH.EXT: its module, facts and rules are named by their content's hash.
function hashed(stem, ext) {
  const names = readdirSync(site).filter((name) => new RegExp(`^${stem}\\.[0-9a-f]{10}\\.${ext}$`).test(name));
  if (names.length !== 1) throw new Error(`not one ${stem}.HASH.${ext} in ${site}: ${names}`);
  return join(site, names[0]);
}
// Imported from its text: a Node before 20.19 (Debian 12's is 18) takes a .js file outside an
// ES package for CommonJS, and would refuse its exports.
const { Copies, Enter, commandButtons, controlIds, result } = await import(
  `data:text/javascript;base64,${readFileSync(hashed('facts', 'js')).toString('base64')}`);

let failures = 0;
let passes = 0;
function expect(what, want, got) {
  if (JSON.stringify(want) === JSON.stringify(got)) {
    passes++;
    return;
  }
  failures++;
  console.log(`FAIL: ${what}\n  expected: ${JSON.stringify(want)}\n  actual:   ${JSON.stringify(got)}`);
}

// The window as the module sees it: two boxes' texts in, captions, focus and the end out.
const encoder = new TextEncoder();
const decoder = new TextDecoder();
let exports;
const window = { boxes: { txtLength: '', txtWidth: '' }, captions: {}, focus: null, ended: false,
  said: [], messages: [] };
const text = (pointer, size) => decoder.decode(new Uint8Array(exports.memory.buffer, pointer, size));
function toModule(value) {
  const bytes = encoder.encode(value);
  const pointer = exports.tavrel_buffer(bytes.length);
  new Uint8Array(exports.memory.buffer, pointer, bytes.length).set(bytes);
  return bytes.length;
}
const imports = {
  tavrel: {
    read_text: (box) => toModule(window.boxes[controlIds[box]]),
    set_text: (box, pointer, size) => { window.boxes[controlIds[box]] = text(pointer, size); },
    set_caption: (label, pointer, size) => { window.captions[controlIds[label]] = text(pointer, size); },
    announce: (pointer, size) => window.said.push(text(pointer, size)),
    name_result: (pointer, size) => { window.resultName = text(pointer, size); },
    move_focus: (control) => { window.focus = controlIds[control]; },
    end_program: () => { window.ended = true; },
    show_message: (pointer, size) => window.messages.push(text(pointer, size)),
    // Measures as a fixed-pitch face would give them: the rules only need them consistent.
    measure_result: (pointer, size, points) => {
      const width = size * points * 0.6;
      new Float64Array(exports.memory.buffer, exports.tavrel_reach(), 5)
        .set([width, 0, width, points * 0.2, points * 1.2]);
    },
    set_result_points: () => {},
    measure_control: (pointer, size, points) => {
      new Float64Array(exports.memory.buffer, exports.tavrel_reach(), 2).set([points * 6, points * 2]);
    },
    face_installed: () => 0,
    caption_width: (face, faceSize, points, caption, captionSize) => captionSize * points * 0.5,
    place_control: () => {},
    set_fonts: () => {},
    set_client: () => {},
  },
  wasi_snapshot_preview1: new Proxy({}, { get: () => () => 52 }),
};
const { instance } = await WebAssembly.instantiate(readFileSync(hashed('tavrel', 'wasm')), imports);
exports = instance.exports;
exports._initialize?.();
toModule('.\u00000');
exports.tavrel_set_locale(1, 1);

// Enter: the page reads the answer with facts.js; each row is what the shared rule says.
const id = (name) => controlIds.indexOf(name);
const pressed = (answer) => (answer >= Enter.pressesFirst ? controlIds[answer - Enter.pressesFirst]
  : answer === Enter.takenNothing ? 'nothing' : 'kept by the browser');
for (const [focused, modified, repeat, want, why] of [
  ['cmdCalculate', 0, 0, 'cmdCalculate', 'a button presses itself'],
  ['cmdClear', 0, 0, 'cmdClear', 'so does Clear'],
  ['cmdExit', 0, 0, 'cmdExit', 'and Exit, the last control'],
  ['cmdCalculate', 1, 0, 'nothing', 'with Ctrl, Shift or Alt: taken, nothing pressed'],
  ['cmdCalculate', 0, 1, 'nothing', "a held key's repeat: taken, nothing pressed"],
  ['txtLength', 0, 0, 'kept by the browser', 'in a box: the browser keeps it'],
  ['txtWidth', 0, 0, 'kept by the browser', 'in the other box too'],
  ['lblArea', 0, 0, 'kept by the browser', 'on the result'],
]) {
  expect(`Enter on ${focused} (${why})`, want, pressed(exports.tavrel_enter(id(focused), modified, repeat)));
}
expect('Enter with no control focused: the browser keeps it', 'kept by the browser',
  pressed(exports.tavrel_enter(-1, 0, 0)));
expect('the command buttons are the three', ['cmdCalculate', 'cmdClear', 'cmdExit'],
  commandButtons.map((n) => controlIds[n]));
expect('the result is lblArea', 'lblArea', controlIds[result]);

// Ctrl+C, the area shown in the exchange buffer.
for (const [selection, area, want, why] of [
  [1, '12', 'BoxSelection', 'a box with a selection copies it itself'],
  [0, '12', 'Area', 'otherwise the area'],
  [0, '', 'Nothing', 'and nothing while there is none'],
]) {
  const answer = exports.tavrel_copies(selection, toModule(area));
  expect(`Ctrl+C (${why})`, want, Object.keys(Copies).find((k) => Copies[k] === answer));
}

// A click's command through the window operations.
window.boxes = { txtLength: '3', txtWidth: '4' };
exports.tavrel_click(id('cmdCalculate'));
expect('Calculate: 3 x 4 in the result', '12', window.captions.lblArea);
expect('the focus on Clear', 'cmdClear', window.focus);
expect('the area said', ['Area 12'], window.said);
expect('the result named with its number', 'Area 12', window.resultName);
window.boxes = { txtLength: '1E+39', txtWidth: '2' };
exports.tavrel_click(id('cmdCalculate'));
expect('an overflow: its message', ['The length is too large.'], window.messages);
exports.tavrel_click(id('cmdClear'));
expect('Clear empties the window', [{ txtLength: '', txtWidth: '' }, ''], [window.boxes, window.captions.lblArea]);
expect('the focus in the length box', 'txtLength', window.focus);
expect('the empty result named by its prompt alone', 'Area', window.resultName);
exports.tavrel_click(id('txtLength'));
expect('a click on a box runs nothing', false, window.ended);
exports.tavrel_click(id('cmdExit'));
expect('Exit ends the program', true, window.ended);
window.boxes = { txtLength: '5', txtWidth: '5' };
exports.tavrel_click(id('cmdCalculate'));
expect('nothing runs after Exit', '', window.captions.lblArea);

console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
