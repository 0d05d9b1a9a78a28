// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The rules, tavrel.wasm: loaded once, their exports read by every other module (`wasm`, null
// until they have come), and the texts they exchange with the page through their buffer.

export let wasm = null;

const encoder = new TextEncoder();
const decoder = new TextDecoder();
export const byteLength = (text) => encoder.encode(text).length;

export function textAt(pointer, size) {
  return decoder.decode(new Uint8Array(wasm.memory.buffer, pointer, size));
}
// Puts `text` in the module's exchange buffer; returns its length in bytes.
export function toModule(text) {
  const bytes = encoder.encode(text);
  const pointer = wasm.tavrel_buffer(bytes.length);
  new Uint8Array(wasm.memory.buffer, pointer, bytes.length).set(bytes);
  return bytes.length;
}

// What the user did before the rules arrived, run in order once they have: a click is never lost.
// null once the page cannot run: then nothing is kept.
let held = [];
export function whenReady(action) {
  if (wasm) action();
  else held?.push(action);
}
export const dropHeld = () => { held = null; };

// The rules. A server may send the module as another type than application/wasm (some send
// application/octet-stream), which streaming compilation refuses: the same bytes then compile
// from memory. Returns what was held meanwhile, to be run now.
export async function loadRules(imports) {
  const response = await fetch('tavrel.wasm');  // the build puts the hashed name here
  if (!response.ok) throw new Error(`tavrel.wasm: ${response.status}`);
  const type = response.headers.get('Content-Type')?.split(';')[0].trim();
  const { instance } = WebAssembly.instantiateStreaming && type === 'application/wasm'
    ? await WebAssembly.instantiateStreaming(response, imports)
    : await WebAssembly.instantiate(await response.arrayBuffer(), imports);
  wasm = instance.exports;
  wasm._initialize?.();
  const waiting = held ?? [];
  held = [];
  return waiting;
}
