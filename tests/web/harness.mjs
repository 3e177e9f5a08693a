// What the page tests share: a static server for the page folder, Debian's Chromium, waiting helpers.
import { after, before } from 'node:test';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';
import { readFrameInPage } from './frame.mjs';

export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
export const pageDir = process.env.NUBERAPO_PAGE_DIR || '';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.ico': 'image/x-icon', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves `dir` on 127.0.0.1 at a free port; resolves to {url, close, serveFrom, setOffline, requests}.
// options.headers go out with every response (a Content-Security-Policy, say). options.answer(path, n),
// for the nth request (from 1) of a path, may answer instead: {status, type, body}, or {hold: true} for
// an answer that never comes. serveFrom(dir) serves another folder from then on (a new build);
// setOffline(true) drops every request, like a lost network.
// For a test file: the page served and the driver's browser started before its tests, both stopped
// after them; nothing starts when `skip` gives a reason. The returned object holds them meanwhile.
export function servedBrowser(driver, skip) {
  const held = { browser: null, server: null };
  before(async () => {
    if (skip) return;
    held.server = await serve(pageDir);
    held.browser = await driver.launch();
  });
  after(async () => {
    await held.browser?.close();
    await held.server?.close();
  });
  return held;
}

export function serve(dir, options = {}) {
  let root = dir;
  let offline = false;
  const requests = [];
  const server = createServer(async (request, response) => {
    if (offline) {
      request.socket.destroy();
      return;
    }
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    requests.push(path);
    const answer = options.answer?.(path, requests.filter(p => p === path).length);
    if (answer?.hold) return;
    if (answer) {
      response.writeHead(answer.status ?? 200, { 'Content-Type': answer.type || types[extname(path)] || 'text/plain', ...options.headers });
      response.end(answer.body);
      return;
    }
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (!file.startsWith(normalize(root))) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', ...options.headers });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    }
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    serveFrom: folder => { root = folder; },
    setOffline: value => { offline = value; },
    close: () => {
      server.closeAllConnections();
      return new Promise(done => server.close(done));
    },
  })));
}

export function launch() {
  // As root, Chromium starts only without its sandbox.
  return chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
}

// Every page error and console error or warning a page reports, for a test to check at its end.
export function watchProblems(page) {
  const problems = [];
  page.on('pageerror', error => problems.push(`page error: ${error.message}`));
  page.on('console', message => {
    if (message.type() === 'error' || message.type() === 'warning') problems.push(`console ${message.type()}: ${message.text()}`);
  });
  return problems;
}

export async function openGame(browser, url, contextOptions = {}) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 500 }, ...contextOptions });
  const page = await context.newPage();
  const problems = watchProblems(page);
  await page.goto(url);
  await page.waitForFunction(() => window.nuberapoFirstFramePainted, null, { timeout: 10000 })
    .catch(() => { throw new Error('timed out waiting for the first frame to be drawn'); });
  return { context, page, problems };
}

export function caption(page) {
  return page.locator('.window.main .titlebar .caption').textContent();
}

// Waits until the main window's caption is no longer `before`; returns the new one.
export async function captionAfter(page, before, what) {
  await page.waitForFunction(b => document.querySelector('.window.main .titlebar .caption').textContent !== b, before,
                             { timeout: 5000 })
    .catch(() => { throw new Error(`timed out waiting for the caption to change from "${before}" after ${what}`); });
  return caption(page);
}

export function parseCaption(text) {
  const m = /^(-?\d+) \[(\d+)\/250\]$/.exec(text);
  if (!m) throw new Error(`caption "${text}" is not "energy [position/250]"`);
  return { energy: Number(m[1]), pos: Number(m[2]) };
}

// The 300 x 55 frame as the canvas holds it: an array of 0xRRGGBB numbers, row by row.
export function framePixels(page) {
  return page.evaluate(readFrameInPage);
}

export async function frameBox(page) {
  return page.locator('.window.main canvas.frame').boundingBox();
}

export function dialog(page) {
  return page.locator('#modal-layer .window.dialog');
}

export async function waitForDialog(page, visible, what) {
  await page.waitForFunction(v => {
    const layer = document.getElementById('modal-layer');
    return layer && layer.hidden === !v;
  }, visible, { timeout: 5000 }).catch(() => {
    throw new Error(`timed out waiting for the About box to ${visible ? 'open' : 'close'} after ${what}`);
  });
}

export function ready() {
  if (!existsSync(chromiumPath)) return `no Chromium at ${chromiumPath}`;
  if (!pageDir || !existsSync(join(pageDir, 'index.html'))) return 'NUBERAPO_PAGE_DIR does not hold the built page';
  return '';
}
