// Firefox at ratios and zooms whose device pixels are not whole CSS pixels (layout.css.devPixelsPerPx,
// one browser each: the pref holds for the whole browser): every game pixel a whole block of one colour.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { frameBlocksInPage, readFrameInPage } from './frame.mjs';
import { pageDir, serve } from './harness.mjs';

const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
const notReady = !pageDir || !existsSync(join(pageDir, 'index.html')) ? 'NUBERAPO_PAGE_DIR does not hold the built page'
  : !existsSync(FIREFOX) ? `no Firefox at ${FIREFOX}` : '';

// Firefox rounds the ratio to whole 60ths of a CSS pixel per device pixel (2.625 is 60 / 23). Below 1 its
// driver never sets the viewport: those keep the window's own.
const cases = [
  { what: 'ratio 1.25', pref: '1.25' },
  { what: 'ratio 2.625 (a phone)', pref: '2.625', viewport: { width: 412, height: 800 } },
  { what: 'a 67 % zoom', pref: '0.67' },
  { what: 'a 110 % zoom', pref: '1.1' },
  { what: 'a 175 % zoom', pref: '1.75' },
];

for (const c of cases) {
  test(`in Firefox at ${c.what} each game pixel is a whole block of device pixels of one colour`, { skip: notReady || false }, async () => {
    const server = await serve(pageDir);
    const browser = await puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, headless: true,
                                             extraPrefsFirefox: { 'layout.css.devPixelsPerPx': c.pref } });
    try {
      const page = await browser.newPage();
      const problems = [];
      page.on('pageerror', error => problems.push(`page error: ${error.message}`));
      if (Number(c.pref) >= 1) await page.setViewport(c.viewport || { width: 1000, height: 500 });
      await page.goto(server.url);
      await page.waitForFunction(() => window.nuberapoFirstFramePainted, { timeout: 10000 });
      const source = (await page.evaluate(readFrameInPage)).pixels;
      const png = await page.screenshot({ encoding: 'base64' });
      const result = await page.evaluate(frameBlocksInPage, { png, source });
      assert.ok(!result.place, `the frame lies on whole device pixels: ${result.place}`);
      assert.equal(result.height, 55 * result.k);
      assert.equal(result.wrong, 0, `device pixels that differ from their game pixel, first at ${result.first}`);
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
      await server.close();
    }
  });
}
