// Firefox at ratios and zooms whose device pixels are not whole CSS pixels (layout.css.devPixelsPerPx,
// one browser each: the pref holds for the whole browser): every game pixel a whole block of one colour.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { readFrameInPage } from './frame.mjs';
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
      const result = await page.evaluate(async ({ png, source }) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + png;
        await image.decode();
        const c = document.createElement('canvas');
        [c.width, c.height] = [image.width, image.height];
        const g = c.getContext('2d');
        g.drawImage(image, 0, 0);
        const ratio = window.devicePixelRatio;
        const r = document.querySelector('.window.main canvas.frame').getBoundingClientRect();
        const near = v => (Math.abs(v - Math.round(v)) < 0.05 ? Math.round(v) : v);
        const [left, top, width, height] = [r.left, r.top, r.width, r.height].map(v => near(v * ratio));
        const k = width / 300;
        if (![left, top, width, height, k].every(Number.isInteger)) return { place: `${width} x ${height} at (${left}, ${top})` };
        const d = g.getImageData(left, top, width, height).data;
        let wrong = 0;
        let first = '';
        for (let y = 0; y < height; ++y)
          for (let x = 0; x < width; ++x) {
            const i = 4 * (y * width + x);
            const p = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
            const want = source[Math.floor(y / k) * 300 + Math.floor(x / k)];
            if (p !== want && !wrong++) first = `${x}, ${y}: ${p.toString(16)} instead of ${want.toString(16)}`;
          }
        return { k, height, wrong, first };
      }, { png, source });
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
