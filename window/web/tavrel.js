// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The page's side of the window: the controls are in the HTML already; this loads the rules
// (tavrel.wasm), gives them the five window operations, and hands them every click and key that
// a rule decides. It measures and paints; it decides nothing the rules decide. Each concern is a
// module of its own, imported here: the rules and their texts (rules.js), the controls and the
// one signal that ends every listener (page.js), keys and clicks (keys.js), copying (copy.js),
// measuring (measure.js), the outline (outline.js), what is said (speech.js), the number format
// (locale.js), and the service worker (updates.js).
import { commandButtons, result } from './facts.js';
import { closeCopyMenu, copyArea, listenForLongPress, openCopyMenu } from './copy.js';
import { click, onKeyDown } from './keys.js';
import { faceInstalled, family, measureIn, measurer, naturalSize, uiPoints } from './measure.js';
import { repaintOutline, stopOutline, watchOutline } from './outline.js';
import { element, signal, stopListening } from './page.js';
import { dropHeld, loadRules, textAt, toModule, wasm, whenReady } from './rules.js';
import { announce, showMessage } from './speech.js';
import { keepOffline, takeUpdate } from './updates.js';

function endProgram() {
  stopListening();
  document.getElementById('copyMenu').hidden = true;
  document.getElementById('update').hidden = true;
  stopOutline();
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
      new Float64Array(wasm.memory.buffer, wasm.tavrel_reach(), 5).set(metrics);
    },
    set_result_points: (points) => { element(result).style.fontSize = `${points}pt`; },
    measure_control: (pointer, size, points) => {
      const [width, height] = naturalSize(document.getElementById(textAt(pointer, size)), points);
      new Float64Array(wasm.memory.buffer, wasm.tavrel_reach(), 2).set([width, height]);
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

// A touch screen: the rules make its boxes and buttons a fingertip high.
const touch = matchMedia('(pointer: coarse)');

// The window laid out by the rules for the UI font's size, the room the browser gives and the
// pointer; the outline drawn anew where the diagram has moved.
function layOut() {
  const area = toModule(element(result).textContent);
  const room = document.documentElement;
  wasm.tavrel_lay_out(uiPoints(), room.clientWidth, room.clientHeight, touch.matches ? 1 : 0, area);
  repaintOutline();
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

// The page cannot run: its line says why, the buttons are greyed, held presses dropped.
function cannotRun(line, error) {
  dropHeld();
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

async function start() {
  listen();
  if (typeof WebAssembly !== 'object') {
    cannotRun('noWasm');
    return;
  }
  let waiting;
  try {
    waiting = await loadRules(imports);
  } catch (error) {
    cannotRun('noModule', error);
    return;
  }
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
  for (const action of waiting) startStep('a held press', action);
  keepOffline();
  document.documentElement.dataset.ready = '';
  performance.mark('tavrel-usable');
}

element(0).focus();
start();
