// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The page's side of the window: the controls are in the HTML already; this loads the rules
// (tavrel.wasm), gives them the five window operations, and hands them every click and key that
// a rule decides. It measures and paints; it decides nothing the rules decide.

import {
  Copies, Enter, announcementLingers, commandButtons, controlIds, outlineColour, result,
} from './facts.js';

const element = (control) => document.getElementById(controlIds[control]);
const controlOf = (node) => controlIds.indexOf(node?.id ?? '');
// The Tab cycle: the window's controls, and the page's own lines where they are shown.
const focusStops = () => [...document.querySelectorAll(
  '.notice[tabindex]:not([hidden]), #Form1 input, #Form1 button:enabled, #update:not([hidden]) button')];

const encoder = new TextEncoder();
const decoder = new TextDecoder();
let exports = null;
// What the user did before the rules arrived, run in order once they have: a click is never lost.
let held = [];
function whenReady(action) {
  if (exports) action();
  else held?.push(action);
}
// Every listener and observer of the window, all ended together by Exit: no event runs after it.
const listening = new AbortController();
const { signal } = listening;
let outlineObserver = null;

function textAt(pointer, size) {
  return decoder.decode(new Uint8Array(exports.memory.buffer, pointer, size));
}
// Puts `text` in the module's exchange buffer; returns its length in bytes.
function toModule(text) {
  const bytes = encoder.encode(text);
  const pointer = exports.tavrel_buffer(bytes.length);
  new Uint8Array(exports.memory.buffer, pointer, bytes.length).set(bytes);
  return bytes.length;
}

// What a screen reader is told without the focus going there, said once: the line empties itself
// once the screen reader has taken it in, so that neither browse mode nor a page coming back from
// behind the message finds an old answer in it.
let announcement = 0;
function announce(text) {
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

function showMessage(text) {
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

function endProgram() {
  listening.abort();
  document.getElementById('copyMenu').hidden = true;
  document.getElementById('update').hidden = true;
  outlineObserver?.disconnect();
  document.getElementById('Form1').remove();
  window.close();  // works for an installed app's window or a tab that the page's link opened
  const ended = document.getElementById('ended');
  if (navigator.standalone) ended.textContent = ended.dataset.homeScreen;  // iOS's Home Screen alone
  ended.hidden = false;
  document.title = `${document.title} (ended)`;
  announce(ended.textContent);
}

const imports = {
  tavrel: {
    read_text: (box) => toModule(element(box).value),
    set_text: (box, pointer, size) => { element(box).value = textAt(pointer, size); },
    set_caption: (label, pointer, size) => { element(label).textContent = textAt(pointer, size); },
    announce: (pointer, size) => announce(textAt(pointer, size)),
    name_result: (pointer, size) => element(result).setAttribute('aria-label', textAt(pointer, size)),
    move_focus: (control) => element(control).focus({ focusVisible: true }),
    end_program: endProgram,
    show_message: (pointer, size) => showMessage(textAt(pointer, size)),
    measure_result: (pointer, size, points) => {
      const metrics = measureIn(element(result), points, textAt(pointer, size));
      new Float64Array(exports.memory.buffer, exports.tavrel_reach(), 5).set(metrics);
    },
    set_result_points: (points) => { element(result).style.fontSize = `${points}pt`; },
    measure_control: (pointer, size, points) => {
      const [width, height] = naturalSize(document.getElementById(textAt(pointer, size)), points);
      new Float64Array(exports.memory.buffer, exports.tavrel_reach(), 2).set([width, height]);
    },
    face_installed: (pointer, size) => (faceInstalled(textAt(pointer, size)) ? 1 : 0),
    caption_width: (face, faceSize, points, caption, captionSize) => {
      measurer.font = `${points}pt ${family(textAt(face, faceSize))}`;
      return measurer.measureText(textAt(caption, captionSize)).width;
    },
    place_control: (pointer, size, left, top, width, height) => {
      const node = document.getElementById(textAt(pointer, size));
      Object.assign(node.style, { left: `${left}px`, top: `${top}px` });
      // A prompt takes the size of its caption.
      if (!node.classList.contains('prompt')) {
        Object.assign(node.style, { width: `${width}px`, height: `${height}px` });
      }
    },
    set_fonts: (pointer, size, promptPoints, controlPoints) => {
      const face = family(textAt(pointer, size));
      for (const prompt of document.querySelectorAll('.prompt')) {
        Object.assign(prompt.style, { fontFamily: face, fontSize: `${promptPoints}pt` });
      }
      for (const control of document.querySelectorAll('#Form1 input, #Form1 button, #Form1 output')) {
        control.style.fontSize = `${controlPoints}pt`;
      }
    },
    set_client: (width, height) => {
      Object.assign(document.getElementById('Form1').style, { width: `${width}px`, height: `${height}px` });
    },
  },
  wasi_snapshot_preview1: new Proxy({}, {
    // The rules make no system call; a stub that ends the program marks a use that slipped in.
    get: (_, name) => (name === 'proc_exit' ? (code) => { throw new Error(`exit ${code}`); }
      : () => 52 /* ENOSYS */),
  }),
};

// Where `text` reaches in `node`'s font at `points`, in CSS pixels from the start of its line:
// advance, ink left and right, ink top and bottom.
const measurer = document.createElement('canvas').getContext('2d');
function measureIn(node, points, text) {
  const style = getComputedStyle(node);
  measurer.font = `${style.fontStyle} ${style.fontWeight} ${points}pt ${style.fontFamily}`;
  const m = measurer.measureText(text);
  // A browser may lack a field (fontBoundingBoxAscent came in Firefox 116): each has a stand-in
  // from what is there, the line's ascent and descent measured in the page, the ink as the line.
  const width = known(m.width) ?? 0;
  let line = null;
  const ascent = known(m.fontBoundingBoxAscent) ?? (line ??= lineOf(measurer.font)).ascent;
  const inkAscent = known(m.actualBoundingBoxAscent) ?? ascent;
  const inkDescent = known(m.actualBoundingBoxDescent) ??
    known(m.fontBoundingBoxDescent) ?? (line ??= lineOf(measurer.font)).descent;
  return [width, -(known(m.actualBoundingBoxLeft) ?? 0), known(m.actualBoundingBoxRight) ?? width,
    ascent - inkAscent, ascent + inkDescent];
}
const known = (value) => (Number.isFinite(value) ? value : undefined);

// A line's ascent and descent in `font`, in CSS pixels: where a baseline mark sits in a line of it.
const lines = new Map();
function lineOf(font) {
  if (!lines.has(font)) {
    const line = document.createElement('div');
    Object.assign(line.style, { position: 'absolute', visibility: 'hidden', left: '0', top: '0',
      font, lineHeight: 'normal', whiteSpace: 'nowrap' });
    const mark = document.createElement('span');
    Object.assign(mark.style, { display: 'inline-block', width: '0', height: '0',
      verticalAlign: 'baseline' });
    line.append('Hg', mark);
    document.body.append(line);
    const box = line.getBoundingClientRect();
    const ascent = mark.getBoundingClientRect().top - box.top;
    lines.set(font, { ascent, descent: box.height - ascent });
    line.remove();
  }
  return lines.get(font);
}

// A face as CSS names it: "" is the page's own sans-serif.
const family = (face) => (face ? `"${face}", sans-serif` : 'sans-serif');

// Whether the browser has `face`: text in it measures otherwise than in both generic fallbacks.
function faceInstalled(face) {
  const sample = 'Enter the Length 0123456789';
  return ['monospace', 'serif'].some((generic) => {
    measurer.font = `16px ${generic}`;
    const fallback = measurer.measureText(sample).width;
    measurer.font = `16px "${face}", ${generic}`;
    return measurer.measureText(sample).width !== fallback;
  });
}

// The natural size of a control like `node`, in the UI font at `points`: a copy measured unplaced.
function naturalSize(node, points) {
  const probe = node.cloneNode(true);
  probe.removeAttribute('id');
  probe.removeAttribute('autofocus');
  Object.assign(probe.style, { position: 'absolute', visibility: 'hidden', left: '0', top: '0',
    width: 'auto', height: 'auto', fontSize: `${points}pt` });
  document.body.append(probe);
  const { width, height } = probe.getBoundingClientRect();
  probe.remove();
  return [width, height];
}

// The UI font's size as drawn, in points: the root's size, as large text sets it, or the
// browser's minimum font size where that is larger. Chromium lifts the computed size to the
// minimum; Firefox lifts only what it draws, so the probe's drawn width against the canvas's
// (which knows no minimum) tells. Sub-pixel layout differs from the canvas by a hair; a lift
// is to a whole pixel size above.
function uiPoints() {
  const probe = document.getElementById('uiFont');
  const computed = known(parseFloat(getComputedStyle(probe).fontSize)) ?? 12;
  const range = document.createRange();
  range.selectNodeContents(probe);
  const [canvasWidth] = measureIn(probe, computed * 0.75, probe.textContent);
  const drawn = computed * range.getBoundingClientRect().width / canvasWidth;
  return (drawn > computed + 0.5 ? Math.round(drawn) : computed) * 0.75;  // NaN > x is false
}

// A touch screen: the rules make its boxes and buttons a fingertip high.
const touch = matchMedia('(pointer: coarse)');

// The window laid out by the rules for the UI font's size, the room the browser gives and the
// pointer; the outline drawn anew where the diagram has moved.
function layOut() {
  const area = toModule(element(result).textContent);
  const room = document.documentElement;
  exports.tavrel_lay_out(uiPoints(), room.clientWidth, room.clientHeight, touch.matches ? 1 : 0, area);
  if (outlineSize) paintOutline(document.getElementById('Shape1'));
}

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
function reportLocale() {
  const [separator, zero] = numberSymbols();
  const separatorSize = encoder.encode(separator).length;
  const size = toModule(`${separator}\0${zero}`);
  exports.tavrel_set_locale(separatorSize, size - separatorSize - 1);
}

function click(control) {
  reportLocale();
  exports.tavrel_click(control);
}

function onKeyDown(event) {
  if (document.getElementById('message').open) return;
  if (!exports && event.key === 'Enter') {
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
  const answer = exports.tavrel_enter(at, modified ? 1 : 0, repeat ? 1 : 0);
  if (answer >= Enter.pressesFirst) click(answer - Enter.pressesFirst);
  return answer !== Enter.kept;
}

// What copying would do (Copies: the box's selection, the area, or nothing).
function whatCopies(boxHasSelection) {
  return exports.tavrel_copies(boxHasSelection ? 1 : 0, toModule(element(result).textContent));
}

// Copies as the rules say; what they said. The box's own selection the box copies itself.
function copyArea(boxHasSelection) {
  const copies = exports ? whatCopies(boxHasSelection) : Copies.Nothing;
  // The clipboard is there only in a secure context (https, or localhost): over plain http, a
  // phone opening the PC's address say, copying the area cannot work, and must not throw.
  if (copies === Copies.Area) navigator.clipboard?.writeText(element(result).textContent).catch(() => {});
  return copies;
}

function copy(event) {
  const box = document.activeElement;
  const selected = box instanceof HTMLInputElement && box.selectionStart !== box.selectionEnd;
  if (copyArea(selected) !== Copies.BoxSelection && exports) event.preventDefault();
}

// The result's menu: one item, the same copy as Ctrl+C, greyed while there is nothing to copy.
// It closes on its item, Escape or a press elsewhere, and hands the focus back.
let focusBeforeMenu = null;
function openCopyMenu(event) {
  event.preventDefault?.();
  const menu = document.getElementById('copyMenu');
  if (!menu.hidden) return;  // a long press that the browser, too, took for a right click
  focusBeforeMenu = document.activeElement;
  document.getElementById('copyItem').disabled =
    !exports || !navigator.clipboard || whatCopies(false) !== Copies.Area;
  Object.assign(menu.style, { left: `${event.clientX}px`, top: `${event.clientY}px` });
  menu.hidden = false;
  document.getElementById('copyItem').focus();
}
function closeCopyMenu() {
  const menu = document.getElementById('copyMenu');
  if (menu.hidden) return;
  menu.hidden = true;
  focusBeforeMenu?.focus({ focusVisible: true });
}

// A long press on a touch screen opens the result's menu as a right click does: not every phone's
// browser sends a context menu event for it. A finger that lifts or moves first is no press; the
// lift that ends a press is no tap on the menu that opened under it.
const longPressMs = 500;
function listenForLongPress(node) {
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

// Shape1, drawn in device pixels so that its four sides stay equally thick at every zoom: at
// `width` x `height` as the canvas's observer last measured it.
let outlineSize = null;
function paintOutline(canvas, [width, height] = outlineSize) {
  outlineSize = [width, height];
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  context.fillStyle = outlineColour;
  const sides = new Int32Array(exports.memory.buffer, exports.tavrel_outline(width / canvas.clientWidth), 16);
  for (let i = 0; i < 16; i += 4) context.fillRect(sides[i], sides[i + 1], sides[i + 2], sides[i + 3]);
}

// The canvas's size in device pixels: as the engine reports it where it can (Chromium, Firefox),
// else worked out from its CSS size and the pixel ratio. WebKit has no device-pixel box and throws
// a TypeError for it; under page zoom it also keeps devicePixelRatio at 1, so there the outline
// is drawn at 1x and scaled (docs/web.md). Without a ResizeObserver at all, each layout paints it.
function watchOutline() {
  const canvas = document.getElementById('Shape1');
  const devicePixels = ({ width, height }) => [Math.round(width * devicePixelRatio),
    Math.round(height * devicePixelRatio)];
  if (typeof ResizeObserver !== 'function') {
    const paintNow = () => paintOutline(canvas, devicePixels(canvas.getBoundingClientRect()));
    paintNow();
    window.addEventListener('resize', paintNow, { signal });
    return;
  }
  outlineObserver = new ResizeObserver(([entry]) => {
    const box = entry.devicePixelContentBoxSize?.[0];
    paintOutline(canvas, box ? [box.inlineSize, box.blockSize] : devicePixels(entry.contentRect));
  });
  try {
    outlineObserver.observe(canvas, { box: 'device-pixel-content-box' });
  } catch {
    outlineObserver.observe(canvas);
  }
}

// One step of the start: whatever it meets, the steps after it run (the outline, the held clicks,
// the worker, the ready mark); what it met is said in the console.
function startStep(name, action) {
  try {
    action();
  } catch (error) {
    console.warn(`${name}:`, error);
  }
}

// The window's own listeners, on at once: what the user does before the rules come is held.
function listen() {
  for (const control of commandButtons) {
    // A clicked button takes the focus, as in a window: Safari on a Mac gives it none.
    element(control).addEventListener('click', () => {
      element(control).focus();
      whenReady(() => click(control));
    }, { signal });
  }
  document.addEventListener('keydown', onKeyDown, { signal });
  // A press on a prompt, the result, the diagram or the background moves no focus.
  document.getElementById('Form1').addEventListener('mousedown', (event) => {
    if (!(event.target instanceof HTMLInputElement || event.target instanceof HTMLButtonElement)) {
      event.preventDefault();
    }
  }, { signal });
  for (const prompt of document.querySelectorAll('label.prompt')) {
    prompt.addEventListener('click', (event) => event.preventDefault(), { signal });
  }
  document.getElementById('messageOk').addEventListener('click', () => document.getElementById('message').close(), { signal });
  document.getElementById('updateReload').addEventListener('click', takeUpdate, { signal });
  element(result).addEventListener('contextmenu', openCopyMenu, { signal });
  listenForLongPress(element(result));
  document.getElementById('copyItem').addEventListener('click', () => {
    copyArea(false);
    closeCopyMenu();
  }, { signal });
  document.addEventListener('mousedown', (event) => {
    if (!document.getElementById('copyMenu').contains(event.target)) closeCopyMenu();
  }, { signal, capture: true });
  window.addEventListener('blur', closeCopyMenu, { signal });
}

// The rules. A server may send the module as another type than application/wasm (some send
// application/octet-stream), which streaming compilation refuses: the same bytes then compile
// from memory.
async function loadRules() {
  const response = await fetch('tavrel.wasm');  // the build puts the hashed name here
  if (!response.ok) throw new Error(`tavrel.wasm: ${response.status}`);
  const type = response.headers.get('Content-Type')?.split(';')[0].trim();
  if (WebAssembly.instantiateStreaming && type === 'application/wasm') {
    return WebAssembly.instantiateStreaming(response, imports);
  }
  return WebAssembly.instantiate(await response.arrayBuffer(), imports);
}

// The page cannot run: its line says why, the buttons are greyed, held presses dropped.
function cannotRun(line, error) {
  held = null;
  for (const control of commandButtons) element(control).disabled = true;
  const notice = document.getElementById(line);
  notice.hidden = false;
  notice.focus();
  // WebKit honours the first box's autofocus at the first rendering even where the focus has
  // moved since (against the rule that an autofocus yields to any focus); that rendering comes
  // before the next frame's callbacks, so the line takes the focus back there.
  requestAnimationFrame(() => {
    if (document.activeElement === element(0)) notice.focus();
  });
  if (error) console.warn(error);
}

// The service worker keeps the page for use offline and brings new releases. A release is named
// by a digest of its files (the build writes it into sw.js and into the page), and the worker is
// registered under the name of the release the server has: sw.js?release=NAME. A name the
// browser has never fetched is fetched afresh, so a new release is found whatever the server
// says of its files' dates and sizes (a plain static server's Last-Modified, nginx's ETag, a
// deploy that stamps every file alike would answer the browser's own check "not modified");
// the name of the worker already there changes nothing.
const pageRelease = document.querySelector('meta[name=tavrel-release]')?.content ?? null;
let registration = null;
// Reload asked for by this tab's offer: the page loads again once the new worker has taken over.
let reloadAsked = false;
// The worker of another release took this page over (another tab took the offer): this page's
// files are no longer kept, and its Reload loads at once.
let takenOver = false;

// The release the server has now, from its sw.js asked for past every cache (no validator sent,
// so no server can answer "not modified"); null offline, or where the file names none.
async function serverRelease() {
  try {
    const response = await fetch('sw.js', { cache: 'no-store' });
    if (!response.ok) return null;
    return (await response.text()).match(/^const release = '([0-9a-f]+)';$/m)?.[1] ?? null;
  } catch {
    return null;  // offline, or the server gone: the kept release runs on
  }
}

// The offer's line, shown once and heard as it appears.
function showOffer() {
  const line = document.getElementById('update');
  if (signal.aborted || !line.hidden) return;
  line.hidden = false;
  announce(line.firstChild.textContent.trim());
}

// A new release fetched is offered, never loaded under the user's fingers. (A worker's name is
// no proof of what it holds: the browser's own update check fetches the name it has and keeps
// what the server gives under it.)
function offerUpdate() {
  if (registration?.waiting && navigator.serviceWorker.controller) showOffer();
}

// The offer's Reload: the waiting worker asked to take over, and the page loaded again once it
// has; at once where no worker waits, or where a new one already controls the page.
function takeUpdate() {
  const waiting = registration?.waiting;
  if (takenOver || !waiting) {
    location.reload();
    return;
  }
  reloadAsked = true;
  waiting.postMessage('reload');
}

// The registration `found`, watched for the workers it installs (the page's checks and the
// browser's own find them).
function watch(found) {
  if (!found || found === registration) return;
  registration = found;
  found.addEventListener('updatefound', () => {
    const worker = found.installing;
    worker?.addEventListener('statechange', () => {
      if (worker.state === 'installed') offerUpdate();
    });
  }, { signal });
}

// Registers the worker under the server's release's name, and offers what that brings.
async function checkForRelease() {
  const release = await serverRelease();
  // Offline, or this page's own release already kept: nothing to fetch (a worker registered
  // without a name by an earlier page keeps its name).
  if (release !== null && !(release === pageRelease && navigator.serviceWorker.controller)) {
    watch(await navigator.serviceWorker.register(`sw.js?release=${release}`));
  }
  offerUpdate();
}

// Safari clears a site's storage, its worker with it, after a week of use without a visit,
// unless the site asked to keep it. The page asks only where no question is put to the user:
// Firefox would ask ("prompt"); WebKit has no such permission to query and decides itself.
async function keepStorage() {
  if (!navigator.storage?.persist || await navigator.storage.persisted()) return;
  const state = await navigator.permissions?.query({ name: 'persistent-storage' })
    .then((status) => status.state, () => 'not asked');
  if (state !== 'prompt') await navigator.storage.persist();
}

async function keepOffline() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (reloadAsked) {
      location.reload();
    } else if (navigator.serviceWorker.controller) {
      takenOver = true;
      showOffer();
    }
  }, { signal });
  try {
    watch(await navigator.serviceWorker.getRegistration());
    await checkForRelease();
    await keepStorage();
    // An installed app's window may stay open for days: back in view, it asks for a new release.
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') checkForRelease().catch(() => {});
    }, { signal });
  } catch (error) {
    console.warn('not kept for use offline:', error);  // a private window, say: the page still runs
  }
}

async function start() {
  listen();
  if (typeof WebAssembly !== 'object') {
    cannotRun('noWasm');
    return;
  }
  let instance;
  try {
    ({ instance } = await loadRules());
  } catch (error) {
    cannotRun('noModule', error);
    return;
  }
  exports = instance.exports;
  exports._initialize?.();
  layOut();
  // A drag of the window's edge sends many resizes: one layout a frame, none after Exit. A mouse
  // plugged into a tablet changes the pointer.
  let layoutAsked = false;
  const askLayout = () => {
    if (layoutAsked) return;
    layoutAsked = true;
    requestAnimationFrame(() => {
      layoutAsked = false;
      if (!signal.aborted) layOut();
    });
  };
  window.addEventListener('resize', askLayout, { signal });
  touch.addEventListener('change', askLayout, { signal });
  startStep('the outline', watchOutline);
  const waiting = held;
  held = [];
  for (const action of waiting) startStep('a held press', action);
  keepOffline();
  document.documentElement.dataset.ready = '';
  performance.mark('tavrel-usable');
}

element(0).focus();
start();
