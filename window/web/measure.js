// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// What the rules ask the page to measure: texts in the controls' fonts, the UI font's size as
// drawn, which faces the browser has, and a control's natural size.
import { faceSample } from './facts.js';

// Where `text` reaches in `node`'s font at `points`, in CSS pixels from the start of its line:
// advance, ink left and right, ink top and bottom.
export const measurer = document.createElement('canvas').getContext('2d');
export function measureIn(node, points, text) {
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
export const family = (face) => (face ? `"${face}", sans-serif` : 'sans-serif');

// Whether the browser has `face`: text in it measures otherwise than in both generic fallbacks.
export function faceInstalled(face) {
  return ['monospace', 'serif'].some((generic) => {
    measurer.font = `16px ${generic}`;
    const fallback = measurer.measureText(faceSample).width;
    measurer.font = `16px "${face}", ${generic}`;
    return measurer.measureText(faceSample).width !== fallback;
  });
}

// The natural size of a control like `node`, in the UI font at `points`: a copy measured unplaced.
export function naturalSize(node, points) {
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
export function uiPoints() {
  const probe = document.getElementById('uiFont');
  const computed = known(parseFloat(getComputedStyle(probe).fontSize)) ?? 12;
  const range = document.createRange();
  range.selectNodeContents(probe);
  const [canvasWidth] = measureIn(probe, computed * 0.75, probe.textContent);
  const drawn = computed * range.getBoundingClientRect().width / canvasWidth;
  return (drawn > computed + 0.5 ? Math.round(drawn) : computed) * 0.75;  // NaN > x is false
}
