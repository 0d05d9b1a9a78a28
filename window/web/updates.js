// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The service worker: the page kept for use offline, and a new release offered once it is here.
import { signal } from './page.js';
import { announce } from './speech.js';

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
export function takeUpdate() {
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

export async function keepOffline() {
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
