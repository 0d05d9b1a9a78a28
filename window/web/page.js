// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The page's controls by the rules' numbers, and the one signal that ends every listener and
// observer of the window together at Exit: no event runs after it.
import { controlIds } from './facts.js';

export const element = (control) => document.getElementById(controlIds[control]);
export const controlOf = (node) => controlIds.indexOf(node?.id ?? '');

const listening = new AbortController();
export const { signal } = listening;
export const stopListening = () => listening.abort();
