// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// Shape1, the diagram's red outline, drawn on a canvas as the rules place its sides.
import { outlineColour } from './facts.js';
import { signal } from './page.js';
import { wasm } from './rules.js';

// Shape1, drawn in device pixels so that its four sides stay equally thick at every zoom: at
// `width` x `height` as the canvas's observer last measured it.
let outlineSize = null;
let outlineObserver = null;
function paintOutline(canvas, [width, height] = outlineSize) {
  outlineSize = [width, height];
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  context.fillStyle = outlineColour;
  const sides = new Int32Array(wasm.memory.buffer, wasm.tavrel_outline(width / canvas.clientWidth), 16);
  for (let i = 0; i < 16; i += 4) context.fillRect(sides[i], sides[i + 1], sides[i + 2], sides[i + 3]);
}

// The canvas's size in device pixels: as the engine reports it where it can (Chromium, Firefox),
// else worked out from its CSS size and the pixel ratio. WebKit has no device-pixel box and throws
// a TypeError for it; under page zoom it also keeps devicePixelRatio at 1, so there the outline
// is drawn at 1x and scaled (docs/web.md). Without a ResizeObserver at all, each layout paints it.
export function watchOutline() {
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

// The outline again after a layout, where the diagram may have moved; at the size last measured.
export function repaintOutline() {
  if (outlineSize) paintOutline(document.getElementById('Shape1'));
}
export const stopOutline = () => outlineObserver?.disconnect();
