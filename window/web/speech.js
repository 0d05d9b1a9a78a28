// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// What the page says without moving the focus (the announcer), and its messages, in a modal
// dialog as the desktops show theirs.
import { announcementLingers } from './facts.js';

// What a screen reader is told without the focus going there, said once: the line empties itself
// once the screen reader has taken it in, so that neither browse mode nor a page coming back from
// behind the message finds an old answer in it.
let announcement = 0;
export function announce(text) {
  const announcer = document.getElementById('announcer');
  announcer.textContent = '';
  announcer.textContent = text;
  clearTimeout(announcement);
  announcement = setTimeout(() => { announcer.textContent = ''; }, announcementLingers);
}
function forgetAnnouncement() {
  clearTimeout(announcement);
  document.getElementById('announcer').textContent = '';
}

export function showMessage(text) {
  const dialog = document.getElementById('message');
  const returnTo = document.activeElement;
  const said = document.getElementById('messageSaid');
  // The open dialog makes the page behind it inert, and a browser reads an announcer that comes
  // back from that as new: it must be empty by then.
  forgetAnnouncement();
  said.textContent = '';
  document.getElementById('messageText').textContent = text;
  // The browser may hand the focus back itself, and the close event comes a task later: by then
  // the user may have put the focus elsewhere, where it stays. Only a focus left nowhere returns.
  dialog.addEventListener('close', () => {
    const at = document.activeElement;
    if (!at || at === document.body || dialog.contains(at)) returnTo?.focus({ focusVisible: true });
  }, { once: true });
  dialog.showModal();
  document.getElementById('messageOk').focus();
  // The message is spoken as news in the dialog's live region, a browser that reads only the
  // focused button says it too; news only once the region is there for screen readers, which
  // Firefox makes at the frame after the dialog opens.
  requestAnimationFrame(() => requestAnimationFrame(() => {
    if (dialog.open) said.textContent = text;
  }));
}
