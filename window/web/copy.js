// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// Copying the area: Ctrl+C, and the result's menu by a right click or a long press.
import { Copies, result } from './facts.js';
import { element, signal } from './page.js';
import { toModule, wasm } from './rules.js';

// What copying would do (Copies: the box's selection, the area, or nothing).
function whatCopies(boxHasSelection) {
  return wasm.tavrel_copies(boxHasSelection ? 1 : 0, toModule(element(result).textContent));
}

// Copies as the rules say; what they said. The box's own selection the box copies itself.
export function copyArea(boxHasSelection) {
  const copies = wasm ? whatCopies(boxHasSelection) : Copies.Nothing;
  // The clipboard is there only in a secure context (https, or localhost): over plain http, a
  // phone opening the PC's address say, copying the area cannot work, and must not throw.
  if (copies === Copies.Area) navigator.clipboard?.writeText(element(result).textContent).catch(() => {});
  return copies;
}

export function copy(event) {
  const box = document.activeElement;
  const selected = box instanceof HTMLInputElement && box.selectionStart !== box.selectionEnd;
  if (copyArea(selected) !== Copies.BoxSelection && wasm) event.preventDefault();
}

// The result's menu: one item, the same copy as Ctrl+C, greyed while there is nothing to copy.
// It closes on its item, Escape or a press elsewhere, and hands the focus back.
let focusBeforeMenu = null;
export function openCopyMenu(event) {
  event.preventDefault?.();
  const menu = document.getElementById('copyMenu');
  if (!menu.hidden) return;  // a long press that the browser, too, took for a right click
  focusBeforeMenu = document.activeElement;
  document.getElementById('copyItem').disabled =
    !wasm || !navigator.clipboard || whatCopies(false) !== Copies.Area;
  Object.assign(menu.style, { left: `${event.clientX}px`, top: `${event.clientY}px` });
  menu.hidden = false;
  document.getElementById('copyItem').focus();
}
export function closeCopyMenu() {
  const menu = document.getElementById('copyMenu');
  if (menu.hidden) return;
  menu.hidden = true;
  focusBeforeMenu?.focus({ focusVisible: true });
}

// A long press on a touch screen opens the result's menu as a right click does: not every phone's
// browser sends a context menu event for it. A finger that lifts or moves first is no press; the
// lift that ends a press is no tap on the menu that opened under it.
const longPressMs = 500;
export function listenForLongPress(node) {
  let pressed = 0;
  let from = null;
  let opened = false;
  const release = () => clearTimeout(pressed);
  node.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch') return;
    release();
    opened = false;
    from = { clientX: event.clientX, clientY: event.clientY };
    pressed = setTimeout(() => {
      if (signal.aborted) return;  // Exit came while the finger was down
      opened = true;
      openCopyMenu(from);
    }, longPressMs);
  }, { signal });
  node.addEventListener('pointermove', (event) => {
    if (from && Math.hypot(event.clientX - from.clientX, event.clientY - from.clientY) > 10) release();
  }, { signal });
  for (const end of ['pointerup', 'pointercancel']) node.addEventListener(end, release, { signal });
  node.addEventListener('touchend', (event) => {
    if (opened) event.preventDefault();
    opened = false;
  }, { signal, passive: false });
}
