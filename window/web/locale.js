// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The user's number format as the browser's languages give it, told to the rules at each click.
import { byteLength, toModule, wasm } from './rules.js';

// The browser's number format: the first of its languages that Intl has data for, else Intl's own
// default. Intl.NumberFormat never refuses a well-formed tag it has no data for: it silently takes
// the default, so a first language without data would hide the user's next one; each tag is asked
// for alone, since one malformed tag ("C", from a desktop started under LANG=C) makes a call with
// the whole list throw a RangeError. The format is asked for Latin digits, in which the area is
// written: Intl then gives the separator that goes with them (ar-LB's comma, say, or that of a
// tag's own -u-nu- digits).
const latinDigits = { numberingSystem: 'latn' };
function numberFormat() {
  for (const language of [...(navigator.languages ?? []), navigator.language]) {
    try {
      if (Intl.NumberFormat.supportedLocalesOf(language).length > 0) {
        return new Intl.NumberFormat(language, latinDigits);
      }
    } catch {
      // not a language Intl knows: the next
    }
  }
  return new Intl.NumberFormat(undefined, latinDigits);
}

// The user's decimal separator and zero, from the browser's language; "." and "0" where Intl
// cannot say (no Intl at all, or none of its formats works). The zero is "0" wherever the browser
// honours Latin digits; where one does not, the shared rule keeps "." for the native digits'
// separator.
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
