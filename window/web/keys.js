// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// Clicks and keys as the rules take them: Enter on each control, the page's own Tab cycle, Ctrl+C.
import { Enter } from './facts.js';
import { closeCopyMenu, copy } from './copy.js';
import { reportLocale } from './locale.js';
import { controlOf } from './page.js';
import { wasm, whenReady } from './rules.js';

// The Tab cycle: the window's controls, and the page's own lines where they are shown.
const focusStops = () => [...document.querySelectorAll(
  '.notice[tabindex]:not([hidden]), #Form1 input, #Form1 button:enabled, #update:not([hidden]) button')];

export function click(control) {
  reportLocale();
  wasm.tavrel_click(control);
}

export function onKeyDown(event) {
  if (document.getElementById('message').open) return;
  if (!wasm && event.key === 'Enter') {
    // Before the rules have come, the press waits for them with what was focused then.
    event.preventDefault();
    const at = controlOf(document.activeElement);
    const modified = event.ctrlKey || event.shiftKey || event.altKey || event.metaKey;
    whenReady(() => pressEnter(at, modified, event.repeat));
    return;
  }
  if (!document.getElementById('copyMenu').hidden) {
    if (event.key === 'Escape' || event.key === 'Tab') {
      event.preventDefault();
      closeCopyMenu();
    }
    return;  // Enter and Space are the menu item's own
  }
  if (event.key === 'Enter') {
    const modified = event.ctrlKey || event.shiftKey || event.altKey || event.metaKey;
    if (pressEnter(controlOf(document.activeElement), modified, event.repeat)) event.preventDefault();
  } else if (event.key === 'Tab') {
    // The five controls keep the focus among themselves, as in a window, and the page moves it on
    // every Tab, never the browser: Safari on a Mac moves Tab between text fields alone unless
    // its user asks otherwise, and would leave the buttons out. From outside the controls, Tab
    // enters at the first and Shift+Tab at the last.
    event.preventDefault();
    const stops = focusStops();
    const at = stops.indexOf(document.activeElement);
    const step = event.shiftKey ? stops.length - 1 : 1;
    const next = at < 0 ? (event.shiftKey ? stops.length - 1 : 0) : (at + step) % stops.length;
    const target = stops[next];
    target?.focus({ focusVisible: true });
    // A box reached by Tab has its text selected, to be typed over, as the browser's own Tab does.
    if (target instanceof HTMLInputElement) target.select();
  } else if ((event.ctrlKey || event.metaKey) && (event.key === 'c' || event.key === 'C' ||
             event.key === 'Insert')) {
    copy(event);
  }
}

// Enter on control `at` (-1: none) as the rules take it; whether the window took the key.
function pressEnter(at, modified, repeat) {
  const answer = wasm.tavrel_enter(at, modified ? 1 : 0, repeat ? 1 : 0);
  if (answer >= Enter.pressesFirst) click(answer - Enter.pressesFirst);
  return answer !== Enter.kept;
}
