// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The user's number format as the browser's languages give it, told to the rules at each click.
import { byteLength, toModule, wasm } from './rules.js';

// The browser's number format: the first of its languages that Intl takes, else Intl's own
// default. A browser may report a language that is no tag ("C", from a desktop started under
// LANG=C), which Intl refuses with a RangeError.
function numberFormat() {
  for (const language of [...(navigator.languages ?? []), navigator.language]) {
    try {
      return new Intl.NumberFormat(language);
    } catch {
      // not a language Intl knows: the next
    }
  }
  return new Intl.NumberFormat();
}

// The user's decimal separator and zero, from the browser's language; "." and "0" where Intl
// cannot say (no Intl at all, or none of its formats works).
function numberSymbols() {
  try {
    const format = numberFormat();
    return [format.formatToParts(1.5).find((p) => p.type === 'decimal')?.value ?? '.',
      format.formatToParts(0).find((p) => p.type === 'integer')?.value ?? '0'];
  } catch {
    return ['.', '0'];
  }
}

// The user's decimal separator for Latin digits, read at each click as the desktop windows read
// the locale.
export function reportLocale() {
  const [separator, zero] = numberSymbols();
  const separatorSize = byteLength(separator);
  const size = toModule(`${separator}\0${zero}`);
  wasm.tavrel_set_locale(separatorSize, size - separatorSize - 1);
}
