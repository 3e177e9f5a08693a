// The game's page in headless Chromium: caption, frame pixels, keys, About box, scrolling, touch, scale, load errors.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { checkFrame, frameBlocksInPage } from './frame.mjs';
import {
  caption, captionAfter, chromiumPath, dialog, frameBox, framePixels, launch, openGame, pageDir, parseCaption, ready, serve,
  waitForDialog, watchProblems,
} from './harness.mjs';

const notReady = ready();
// Where the page's sources are: the offline test makes a new build's service worker as the build does.
const sourceDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'platform', 'web');
let browser;
let server;

before(async () => {
  if (notReady) return;
  server = await serve(pageDir);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// The frame's blocks of device pixels, from a screenshot (frameBlocksInPage).
async function frameBlocks(page) {
  const frame = await framePixels(page);
  const shot = await page.screenshot();
  return page.evaluate(frameBlocksInPage, { png: shot.toString('base64'), source: frame.pixels });
}

describe('the game page', { skip: notReady || false }, () => {
  test('shows the caption in its title bar and as the document title, with the icon', async () => {
    const { context, page, problems } = await openGame(browser, server.url);
    assert.equal(await caption(page), '20 [0/250]');
    assert.equal(await page.title(), '20 [0/250]');
    const icon = await page.locator('.window.main .titlebar canvas.icon').evaluate(c => {
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let opaque = 0;
      for (let i = 3; i < d.length; i += 4) if (d[i] === 255) ++opaque;
      return { width: c.width, height: c.height, opaque };
    });
    assert.deepEqual([icon.width, icon.height], [32, 32]);
    assert.ok(icon.opaque > 100, 'the icon is drawn');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('draws sky, ground and player for the position in the caption after a run of keys', async () => {
    const { context, page, problems } = await openGame(browser, server.url);
    checkFrame(await framePixels(page), 0);
    let text = await caption(page);
    for (const key of ['ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowLeft', 'ArrowRight', 'ArrowRight']) {
      const before = text;
      await page.keyboard.press(key);
      if (key === 'ArrowRight') text = await captionAfter(page, before, key);  // a step or a strike, never nothing
      else text = await caption(page);
      assert.equal(await page.title(), text);
      checkFrame(await framePixels(page), parseCaption(text).pos);
    }
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('keys with no rule change neither the caption nor the frame', async () => {
    const { context, page, problems } = await openGame(browser, server.url);
    // At position 0, Left has nowhere to go.
    const keys = ['ArrowLeft', 'ArrowUp', 'ArrowDown', 'a', 'Z', '5', 'Enter', 'Space', 'Escape', 'F2', 'Shift', 'PageDown'];
    const before = { caption: await caption(page), frame: await framePixels(page) };
    for (const key of keys) {
      await page.keyboard.press(key);
      assert.equal(await caption(page), before.caption, `caption after ${key}`);
      assert.deepEqual((await framePixels(page)).pixels, before.frame.pixels, `frame after ${key}`);
    }
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('does not scroll the page on arrow keys, Space or Page Down', async () => {
    const { context, page, problems } = await openGame(browser, server.url, { viewport: { width: 320, height: 120 } });
    await page.evaluate(() => {
      window.unprevented = [];
      window.addEventListener('keydown', e => { if (!e.defaultPrevented) window.unprevented.push(e.key); });
    });
    for (const key of ['ArrowDown', 'ArrowUp', 'ArrowRight', 'ArrowLeft', 'Space', 'PageDown', 'End'])
      await page.keyboard.press(key);
    assert.deepEqual(await page.evaluate(() => window.unprevented), []);
    assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY, document.scrollingElement.scrollTop]),
                     [0, 0, 0]);
    // The browser's own keys stay the browser's.
    for (const key of ['F1', 'Control+Equal', 'Tab']) await page.keyboard.press(key);
    assert.deepEqual(await page.evaluate(() => window.unprevented), ['F1', 'Control', '=', 'Tab']);
    assert.deepEqual(problems, []);
    await context.close();
  });

  // axe's whole rule set (landmarks, names, contrast, roles), on the game and on its About box.
  test('axe finds nothing to fault in the page, nor with the About box up', async () => {
    const { context, page, problems } = await openGame(browser, server.url);
    await page.addScriptTag({ path: join(dirname(fileURLToPath(import.meta.url)), 'node_modules/axe-core/axe.min.js') });
    const faults = () => page.evaluate(async () => (await window.axe.run(document)).violations
      .map(v => `${v.id} (${v.impact}): ${v.nodes.map(n => n.target.join(' ')).join(', ')}`));
    assert.deepEqual(await faults(), [], 'the game');
    const box = await frameBox(page);
    await page.mouse.click(box.x + 10, box.y + 10);
    await waitForDialog(page, true, 'a press');
    assert.deepEqual(await faults(), [], 'the About box up');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('nothing moves once shown: no layout shift on the way to the first frame', async () => {
    const { context, page, problems } = await openGame(browser, server.url);
    const shifts = await page.evaluate(() => new Promise(resolve => {
      const seen = [];
      new PerformanceObserver(list => { for (const e of list.getEntries()) seen.push(e.value); })
        .observe({ type: 'layout-shift', buffered: true });
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(seen)));
    }));
    assert.deepEqual(shifts, []);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a first press on the frame opens the About box even when the page had lost the focus', async () => {
    const { context, page, problems } = await openGame(browser, server.url);
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    const box = await frameBox(page);
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await waitForDialog(page, true, 'one click');
    assert.deepEqual(problems, []);
    await context.close();
  });

  for (const button of ['left', 'right', 'middle']) {
    test(`the ${button} button on the frame opens the About box, laid out from its form`, async () => {
      const { context, page, problems } = await openGame(browser, server.url);
      const box = await frameBox(page);
      await page.mouse.click(box.x + 10, box.y + 10, { button });
      await waitForDialog(page, true, `a ${button} press`);
      const about = dialog(page);
      assert.equal(await about.locator('.titlebar .caption').textContent(), 'About ぬべらぽ！');
      const layout = await about.evaluate(root => {
        const client = root.querySelector('.client');
        const controls = [...client.querySelectorAll('.control')].map(e => {
          const s = getComputedStyle(e);
          return { kind: [...e.classList].find(c => c !== 'control' && c !== 'default'), text: e.textContent,
                   left: e.offsetLeft, top: e.offsetTop, width: e.offsetWidth, height: e.offsetHeight,
                   color: s.color, size: s.fontSize, family: s.fontFamily };
        });
        // Where the ink of "Version 0.01" ends: only the blank after it may reach into the margin.
        const label = [...client.querySelectorAll('.control')].find(e => e.textContent === 'Version 0.01');
        const context = document.createElement('canvas').getContext('2d');
        context.font = getComputedStyle(label).fontSize + ' ' + getComputedStyle(label).fontFamily;
        const ink = Math.ceil(context.measureText(label.textContent).actualBoundingBoxRight);
        return { width: client.offsetWidth, height: client.offsetHeight, controls, ink, focused: document.activeElement.textContent,
                 background: getComputedStyle(client).backgroundColor };
      });
      // The box keeps its described size where the labels' text fits, and otherwise keeps the margin the
      // form leaves right of "Version 0.01" (8 px) around the wider text.
      const version = layout.controls.find(c => c.text === 'Version 0.01');
      assert.ok(version.width >= 63);
      assert.ok(layout.ink <= version.width);
      assert.deepEqual([layout.width, layout.height], [Math.max(263, version.left + layout.ink + 8), 89]);
      assert.equal(layout.background, 'rgb(240, 240, 240)');
      const byText = Object.fromEntries(layout.controls.map(c => [c.text || c.kind, c]));
      assert.deepEqual([byText.image.left, byText.image.top, byText.image.width, byText.image.height], [16, 16, 32, 32]);
      const title = byText['ぬべらぽ！'];
      assert.deepEqual([title.left, title.top, title.color, title.size], [64, 16, 'rgb(255, 0, 128)', '24px']);
      assert.match(title.family, /^"ＭＳ Ｐゴシック", "MS PGothic", "?IPAPGothic"?, "Noto Sans CJK JP"/);
      assert.deepEqual([byText['Version 0.01'].left, byText['Version 0.01'].top, byText['Version 0.01'].size], [192, 32, '12px']);
      assert.deepEqual([byText['制作：ぬべらぽ開発チーム'].left, byText['制作：ぬべらぽ開発チーム'].top], [16, 64]);
      const ok = byText['ＯＫ'];
      assert.deepEqual([ok.kind, ok.left, ok.top, ok.width, ok.height], ['button', 184, 56, 67, 25]);
      assert.equal(layout.focused, 'ＯＫ', 'the ＯＫ button has the focus');
      assert.deepEqual(problems, []);
      await context.close();
    });
  }

  // Each way of closing: the box blocks keys and presses while up, and the game plays on after.
  const closers = {
    'ＯＫ': page => dialog(page).getByRole('button', { name: 'ＯＫ' }).click(),
    'Return': page => page.keyboard.press('Enter'),
    'Space on the button': page => page.keyboard.press('Space'),
    'its close button': page => dialog(page).locator('.titlebar .close').click(),
    'Escape': page => page.keyboard.press('Escape'),
  };
  for (const [name, close] of Object.entries(closers)) {
    test(`the About box blocks the game and closes by ${name}`, async () => {
      const { context, page, problems } = await openGame(browser, server.url);
      const box = await frameBox(page);
      await page.mouse.click(box.x + 20, box.y + 20);
      await waitForDialog(page, true, 'a press on the frame');
      const before = { caption: await caption(page), frame: await framePixels(page) };
      for (const key of ['ArrowRight', 'ArrowRight', 'ArrowLeft']) await page.keyboard.press(key);
      await page.mouse.click(box.x + 5, box.y + 5);
      assert.equal(await caption(page), before.caption, 'keys do not reach the game while the box is up');
      assert.deepEqual((await framePixels(page)).pixels, before.frame.pixels);
      await close(page);
      await waitForDialog(page, false, name);
      await page.keyboard.press('ArrowRight');
      await captionAfter(page, before.caption, 'ArrowRight once the box is closed');
      // ShowModal returned: the next press opens the box again.
      await page.mouse.click(box.x + 20, box.y + 20);
      await waitForDialog(page, true, 'a second press on the frame');
      assert.deepEqual(problems, []);
      await context.close();
    });
  }

  test('the side buttons (back, forward) open the About box too, and the page stays where it is', async () => {
    const { context, page, problems } = await openGame(browser, server.url);
    const url = page.url();
    for (const [button, name] of [[3, 'back'], [4, 'forward']]) {
      const box = await frameBox(page);
      await page.locator('.window.main canvas.frame').evaluate((frame, { button, x, y }) => {
        for (const type of ['mousedown', 'mouseup'])
          frame.dispatchEvent(new MouseEvent(type, { button, clientX: x, clientY: y, bubbles: true, cancelable: true }));
      }, { button, x: box.x + 30, y: box.y + 30 });
      await waitForDialog(page, true, `a press of the ${name} button`);
      await page.keyboard.press('Escape');
      await waitForDialog(page, false, `Escape after the ${name} button`);
    }
    assert.equal(page.url(), url);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a label wider than the About box pushes its edge out, keeping the margin the form gave it', async () => {
    const { context, page, problems } = await openGame(browser, server.url);
    // A wider face, as a fallback font can be.
    await page.addStyleTag({ content: '.control.label { letter-spacing: 4px; }' });
    const box = await frameBox(page);
    await page.mouse.click(box.x + 10, box.y + 10);
    await waitForDialog(page, true, 'a press on the frame');
    const fit = await dialog(page).evaluate(root => {
      const client = root.querySelector('.client');
      const label = [...client.querySelectorAll('.control.label')].find(e => e.textContent === 'Version 0.01');
      // Where its ink ends: the spacing after the last letter is blank, as the blank after its glyph is.
      const context = document.createElement('canvas').getContext('2d');
      const style = getComputedStyle(label);
      context.font = style.fontSize + ' ' + style.fontFamily;
      context.letterSpacing = style.letterSpacing;
      const ink = Math.ceil(context.measureText(label.textContent).actualBoundingBoxRight);
      return { width: client.offsetWidth, height: client.offsetHeight, right: label.offsetLeft + label.scrollWidth,
               ink: label.offsetLeft + ink };
    });
    assert.ok(fit.ink > 263 - 8, `the wide text really passes the margin (its ink ends at ${fit.ink})`);
    assert.ok(fit.ink <= fit.right - 4, 'the spacing after the last letter is no ink');
    assert.equal(fit.width, fit.ink + 8, 'the box grows just enough: the ink plus its margin');
    assert.equal(fit.height, 89);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('on a touch screen, two buttons under the frame walk; without touch there are none', async () => {
    const plain = await openGame(browser, server.url);
    assert.equal(await plain.page.locator('#touch').isVisible(), false);
    await plain.context.close();

    const { context, page, problems } = await openGame(browser, server.url,
      { hasTouch: true, isMobile: true, viewport: { width: 400, height: 700 }, deviceScaleFactor: 2 });
    const right = page.getByRole('button', { name: '右へ' });
    const left = page.getByRole('button', { name: '左へ' });
    assert.ok(await right.isVisible() && await left.isVisible(), 'touch buttons are shown');
    const frame = await frameBox(page);
    const buttons = await right.boundingBox();
    assert.ok(buttons.y >= frame.y + frame.height, 'the buttons are below the frame');
    let text = await caption(page);
    await right.tap();
    text = await captionAfter(page, text, 'a tap on →');
    const { pos } = parseCaption(text);
    if (pos > 0) {
      await left.tap();
      assert.equal(parseCaption(await captionAfter(page, text, 'a tap on ←')).pos, pos - 1);
    }
    assert.deepEqual(problems, []);
    await context.close();
  });

  // Whole device pixels per game pixel, as many as fit: on a phone the frame may take the whole width.
  const scales = [
    // Five would be 750 x 137.5 CSS pixels, which Chromium does not draw as even blocks.
    { what: 'a desktop window at ratio 2', viewport: { width: 800, height: 400 }, ratio: 2, k: 4 },
    { what: 'a phone in portrait at ratio 2', viewport: { width: 320, height: 568 }, ratio: 2, k: 2, phone: true },
    { what: 'a phone in portrait at ratio 3', viewport: { width: 320, height: 568 }, ratio: 3, k: 3, phone: true },
    { what: 'a phone in landscape at ratio 2', viewport: { width: 568, height: 320 }, ratio: 2, k: 2, phone: true },
  ];
  for (const c of scales) {
    test(`on ${c.what} each game pixel is a square block of ${c.k} x ${c.k} device pixels of one colour`, async () => {
      const { context, page, problems } = await openGame(browser, server.url, {
        deviceScaleFactor: c.ratio, viewport: c.viewport, ...(c.phone ? { hasTouch: true, isMobile: true } : {}) });
      const result = await frameBlocks(page);
      assert.ok([result.left, result.top].every(Number.isInteger), `the frame starts on a device pixel (${result.left}, ${result.top})`);
      assert.equal(result.k, c.k, 'device pixels per game pixel');
      assert.equal(result.height, 55 * result.k);
      assert.equal(result.wrong, 0, `device pixels that differ from their game pixel, first at ${result.first}`);
      assert.deepEqual(problems, []);
      await context.close();
    });
  }

  // Ratios and zooms whose device pixels are not whole CSS pixels: the frame's place and size are chosen on
  // device pixels. Chromium lays a page out in device pixels only where the ratio is its own (a screen's,
  // a zoom: --force-device-scale-factor); where Playwright emulates one it rounds in CSS pixels, which
  // meet device pixels at 1.25 (every 4) but never near enough at 2.625. Its lowest forced ratio is 0.5,
  // so the 33 % zoom is emulated, where CSS pixels are whole device pixels.
  const uneven = [
    { what: 'ratio 1.25', ratio: 1.25, own: true },
    { what: 'ratio 1.25, emulated', ratio: 1.25 },
    { what: 'ratio 2.625 (a phone)', ratio: 2.625, own: true, window: { width: 412, height: 800 } },
    { what: 'a 33 % zoom', ratio: 1 / 3, viewport: { width: 3000, height: 1500 } },
    { what: 'a 67 % zoom', ratio: 2 / 3, own: true, window: { width: 1500, height: 700 } },
    { what: 'a 175 % zoom', ratio: 1.75, own: true, window: { width: 600, height: 300 } },
  ];
  for (const c of uneven) {
    test(`at ${c.what} each game pixel is a whole block of device pixels of one colour`, async () => {
      const size = c.window || { width: 1000, height: 500 };
      const own = c.own ? await chromium.launch({ executablePath: chromiumPath, args: [
        '--no-sandbox', `--force-device-scale-factor=${c.ratio}`, `--window-size=${size.width},${size.height}`] }) : null;
      try {
        const { context, page, problems } = await openGame(own || browser, server.url,
          own ? { viewport: null } : { deviceScaleFactor: c.ratio, viewport: c.viewport || size });
        const result = await frameBlocks(page);
        assert.ok([result.left, result.top, result.width, result.height].every(Number.isInteger),
                  `the frame lies on device pixels: ${result.width} x ${result.height} at (${result.left}, ${result.top})`);
        assert.ok(Number.isInteger(result.k) && result.k >= 1, `whole device pixels per game pixel (${result.k})`);
        assert.equal(result.height, 55 * result.k);
        assert.equal(result.wrong, 0, `device pixels that differ from their game pixel, first at ${result.first}`);
        assert.deepEqual(problems, []);
        await context.close();
      } finally {
        await own?.close();
      }
    });
  }

  test('a change of device pixel ratio alone (another screen, a zoom) lays the frame out again', async () => {
    const context = await browser.newContext({ viewport: { width: 1000, height: 500 } });
    const page = await context.newPage();
    const problems = watchProblems(page);
    // Headless Chromium changes the ratio on request but tells no media query of it: the test keeps
    // each resolution query's listeners, and tells them itself.
    await page.addInitScript(() => {
      const real = window.matchMedia.bind(window);
      window.ratioQueries = [];
      window.matchMedia = query => {
        const list = real(query);
        if (!/resolution/.test(query)) return list;
        const entry = { query, listeners: new Set() };
        window.ratioQueries.push(entry);
        const [add, remove] = [list.addEventListener.bind(list), list.removeEventListener.bind(list)];
        list.addEventListener = (type, f, o) => { if (type === 'change') entry.listeners.add(f); add(type, f, o); };
        list.removeEventListener = (type, f, o) => { entry.listeners.delete(f); remove(type, f, o); };
        list.addListener = f => list.addEventListener('change', f);
        list.removeListener = f => list.removeEventListener('change', f);
        return list;
      };
      window.armedRatioQueries = () => window.ratioQueries.filter(e => e.listeners.size).map(e => e.query);
      window.ratioChanged = () => window.ratioQueries.forEach(e => [...e.listeners].forEach(f => f({ matches: false, media: e.query })));
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.nuberapoFirstFramePainted, null, { timeout: 10000 });
    assert.equal((await frameBox(page)).width, 900);
    // The viewport keeps its size in CSS pixels, so no resize event comes.
    const cdp = await context.newCDPSession(page);
    let armed = '(resolution: 1dppx)';
    for (const [ratio, width] of [[1.5, 600], [2, 900], [1.25, 960]]) {
      assert.deepEqual(await page.evaluate(() => window.armedRatioQueries()), [armed], 'the page listens for the ratio it has');
      await cdp.send('Emulation.setDeviceMetricsOverride', { width: 1000, height: 500, deviceScaleFactor: ratio, mobile: false });
      await page.evaluate(() => window.ratioChanged());
      await page.waitForFunction(w => document.querySelector('.window.main canvas.frame').getBoundingClientRect().width === w,
                                 width, { timeout: 5000 })
        .catch(async () => { throw new Error(`at ratio ${ratio} the frame is ${(await frameBox(page)).width} CSS pixels wide, not ${width}`); });
      armed = `(resolution: ${ratio}dppx)`;
    }
    assert.deepEqual(await page.evaluate(() => window.armedRatioQueries()), [armed], 'the page listens for the new ratio');
    // 960 CSS pixels at 1.25: four whole device pixels per game pixel.
    assert.equal(await page.evaluate(() => devicePixelRatio *
                                           document.querySelector('.window.main canvas.frame').getBoundingClientRect().width), 1200);
    assert.deepEqual(problems, []);
    await context.close();
  });

  // Ways a held button is let go: its last finger lifts, or the page hears no more of the fingers.
  const lettingGo = {
    'the last finger lifts': finger => finger('pointerup', 2),
    'the page loses the focus': (finger, page) => page.evaluate(() => window.dispatchEvent(new Event('blur'))),
    'the page is hidden': (finger, page) => page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }),
  };
  for (const [name, letGo] of Object.entries(lettingGo)) {
    test(`a touch button held by two fingers repeats until ${name}`, async () => {
      const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 400, height: 700 } });
      const page = await context.newPage();
      const problems = watchProblems(page);
      // The repeat's timers run only when the test moves the clock.
      await page.clock.install();
      await page.goto(server.url);
      await page.waitForFunction(() => window.nuberapoFirstFramePainted, null, { timeout: 10000 });
      await page.clock.pauseAt(await page.evaluate(() => Date.now()) + 1000);
      await page.evaluate(() => {
        window.keys = 0;
        // The first call binds the export, replacing whatever Module held: make it before wrapping.
        // (Left at position 0 has nowhere to go.)
        Module._nb_key_down(37, 0);
        const real = Module._nb_key_down;
        Module._nb_key_down = (code, shift) => { ++window.keys; return real(code, shift); };
      });
      const finger = (type, pointerId) => page.getByRole('button', { name: '右へ' }).evaluate((button, [type, pointerId]) => {
        button.dispatchEvent(new PointerEvent(type, { pointerId, pointerType: 'touch', isPrimary: pointerId === 1,
                                                      bubbles: true, cancelable: true }));
      }, [type, pointerId]);
      const keys = () => page.evaluate(() => window.keys);
      await finger('pointerdown', 1);
      await finger('pointerdown', 2);
      assert.equal(await keys(), 2, 'each finger down is a key');
      await finger('pointerup', 1);
      await page.clock.runFor(1000);
      const held = await keys();
      assert.ok(held >= 2 + 10, `the second finger still holds the key down (${held - 2} repeats in a second)`);
      await letGo(finger, page);
      await page.clock.runFor(1000);
      assert.equal(await keys(), held, `no repeats once ${name}`);
      assert.deepEqual(problems, []);
      await context.close();
    });
  }

  test('on a phone a pinch on the frame zooms nothing, while one beside it still zooms the page', async () => {
    const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 400, height: 700 },
                                               deviceScaleFactor: 2 });
    const page = await context.newPage();
    const problems = watchProblems(page);
    await page.goto(server.url);
    await page.waitForFunction(() => window.nuberapoFirstFramePainted, null, { timeout: 10000 });
    // Each zoom as it happens, with the pinch it came from.
    await page.evaluate(() => {
      window.zooms = [];
      visualViewport.addEventListener('resize', () => window.zooms.push({ during: window.pinch, scale: visualViewport.scale }));
    });
    const cdp = await context.newCDPSession(page);
    // Two fingers 20 CSS pixels apart, spread to `reach` either side of `at`.
    async function pinch(at, reach) {
      const points = d => [{ x: at.x - d, y: at.y, id: 0 }, { x: at.x + d, y: at.y, id: 1 }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(10) });
      for (let d = 20; d <= reach; d += 10) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(d) });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }
    const frame = await frameBox(page);
    assert.ok(frame.y > 120, `there is background above the frame (${frame.y})`);
    await page.evaluate(() => { window.pinch = 'on the frame'; });
    await pinch({ x: frame.x + frame.width / 2, y: frame.y + frame.height / 2 }, frame.width / 2 - 10);
    // Touches are handled in order: once the second pinch has zoomed, the first would have.
    await page.evaluate(() => { window.pinch = 'beside it'; });
    await pinch({ x: 200, y: frame.y / 2 }, 150);
    await page.waitForFunction(() => visualViewport.scale > 1, null, { timeout: 5000 })
      .catch(() => { throw new Error('a pinch beside the frame did not zoom the page: this test would show nothing'); });
    assert.deepEqual(await page.evaluate(() => window.zooms.filter(z => z.during === 'on the frame')), []);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('a page whose program cannot load', { skip: notReady || false }, () => {
  const wasm = () => readFile(join(pageDir, 'nuberapo.wasm'));
  const cases = {
    'a missing .wasm': { file: 'nuberapo.wasm', fulfil: async () => ({ status: 404, body: 'not found' }), says: /nuberapo\.wasm.*404/ },
    'a truncated .wasm': {
      file: 'nuberapo.wasm',
      fulfil: async () => ({ status: 200, contentType: 'application/wasm', body: (await wasm()).subarray(0, 40000) }),
      says: /nuberapo\.wasm が壊れているか/,
    },
    'a .wasm that is not one': {
      file: 'nuberapo.wasm', fulfil: async () => ({ status: 200, contentType: 'application/wasm', body: '<html>' }),
      says: /nuberapo\.wasm が壊れているか/,
    },
    'a missing .js': { file: 'nuberapo.js', fulfil: async () => ({ status: 404, body: 'not found' }), says: /nuberapo\.js が見つからないか/ },
    'a nuberapo.js that does not parse': {
      file: 'nuberapo.js', fulfil: async () => ({ status: 200, contentType: 'text/javascript', body: 'var Module = (;' }),
      says: /nuberapo\.js が壊れているか.*SyntaxError/, expected: /Unexpected token/,
    },
    // page.js never runs, so index.html itself has to say what failed.
    'a missing page.js': { file: 'page.js', fulfil: async () => ({ status: 404, body: 'not found' }), says: /page\.js を実行できませんでした/ },
    'a page.js the server fails to give': {
      file: 'page.js', fulfil: async () => ({ status: 500, body: 'internal error' }), says: /page\.js を実行できませんでした/,
    },
  };
  for (const [name, c] of Object.entries(cases)) {
    test(`says so in the page for ${name}`, async () => {
      const context = await browser.newContext();
      const page = await context.newPage();
      const problems = watchProblems(page);
      await page.route('**/' + c.file, async route => route.fulfill(await c.fulfil()));
      await page.goto(server.url);
      const message = page.locator('#message');
      await message.waitFor({ state: 'visible', timeout: 10000 })
        .catch(() => { throw new Error(`timed out waiting for the error message for ${name}`); });
      assert.match(await message.textContent(), c.says);
      assert.match(await message.textContent(), /ゲームを読み込めませんでした/);
      assert.equal(await page.locator('#loading').isVisible(), false);
      // The browser itself reports the failed fetch; nothing else may go wrong.
      assert.deepEqual(problems.filter(p => !/Failed to load resource|preload/.test(p) && !c.expected?.test(p)), []);
      await context.close();
    });
  }

  // A policy that allows the page's own files and nothing inline; each case takes one thing away.
  const strict = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'";
  test('under a strict Content-Security-Policy the game plays, with nothing blocked', async () => {
    const guarded = await serve(pageDir, { headers: { 'Content-Security-Policy': strict } });
    try {
      const { context, page, problems } = await openGame(browser, guarded.url);
      const before = await caption(page);
      await page.keyboard.press('ArrowRight');
      await captionAfter(page, before, 'ArrowRight');
      const box = await frameBox(page);
      await page.mouse.click(box.x + 10, box.y + 10);
      await waitForDialog(page, true, 'a press on the frame');
      assert.deepEqual(problems, []);
      await context.close();
    } finally {
      await guarded.close();
    }
  });

  const policies = {
    'a policy without \'wasm-unsafe-eval\'': {
      policy: "default-src 'self'; script-src 'self'; style-src 'self'", says: /Content-Security-Policy.*'wasm-unsafe-eval'/,
      expected: /Content Security Policy|Refused to compile|wasm-unsafe-eval|unsafe-eval/,
    },
    'a missing .js under a policy without \'unsafe-inline\'': {
      policy: strict, missing: 'nuberapo.js', says: /nuberapo\.js が見つからないか/, expected: /Failed to load resource/,
    },
    'a policy that requires Trusted Types': {
      policy: `${strict}; require-trusted-types-for 'script'`, says: /require-trusted-types-for 'script'.*nuberapo\.js/,
      expected: /TrustedScriptURL|Trusted Type/,
    },
    // 'strict-dynamic' leaves 'self' out: page.js, which bears no nonce, never runs.
    'a policy of a nonce and \'strict-dynamic\'': {
      policy: "default-src 'self'; script-src 'nonce-c3RyaWN0' 'strict-dynamic' 'wasm-unsafe-eval'; style-src 'self'",
      says: /page\.js を実行できませんでした.*Content-Security-Policy の script-src/, expected: /Loading the script .* violates/,
    },
    'a policy of connect-src \'none\'': {
      policy: `${strict}; connect-src 'none'`, says: /Content-Security-Policy が nuberapo\.wasm を読み込むことを許していません。connect-src/,
      expected: /nuberapo\.wasm.*(violates|Refused to connect)/,
    },
  };
  for (const [name, c] of Object.entries(policies)) {
    test(`says so in the page for ${name}`, async () => {
      const guarded = await serve(pageDir, { headers: { 'Content-Security-Policy': c.policy } });
      const context = await browser.newContext();
      try {
        const page = await context.newPage();
        const problems = watchProblems(page);
        if (c.missing) await page.route('**/' + c.missing, route => route.fulfill({ status: 404, body: 'not found' }));
        await page.goto(guarded.url);
        const message = page.locator('#message');
        await message.waitFor({ state: 'visible', timeout: 10000 })
          .catch(() => { throw new Error(`timed out waiting for the error message for ${name}`); });
        assert.match(await message.textContent(), /ゲームを読み込めませんでした/);
        assert.match(await message.textContent(), c.says);
        // Only what the browser says of the one thing taken away: no inline handler blocked on the way.
        assert.deepEqual(problems.filter(p => !c.expected.test(p)), []);
      } finally {
        await context.close();
        await guarded.close();
      }
    });
  }

  test('in a sandboxed frame, says the sandbox keeps the .wasm out, not the network', async () => {
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      const problems = watchProblems(page);
      await page.route('**/frame.html', route => route.fulfill({
        contentType: 'text/html', body: '<!DOCTYPE html><iframe sandbox="allow-scripts" src="index.html" width="900" height="400"></iframe>' }));
      await page.goto(server.url + 'frame.html');
      const message = page.frameLocator('iframe').locator('#message');
      await message.waitFor({ state: 'visible', timeout: 10000 })
        .catch(() => { throw new Error('timed out waiting for the error message in a sandboxed frame'); });
      assert.match(await message.textContent(), /ゲームを読み込めませんでした。.*sandbox.*allow-same-origin/);
      assert.deepEqual(problems.filter(p => !/CORS|Failed to load resource|Failed to fetch/.test(p)), []);
    } finally {
      await context.close();
    }
  });

  test('a .wasm the server never answers is told once the time is up', async () => {
    const held = await serve(pageDir, { answer: path => (path === '/nuberapo.wasm' ? { hold: true } : null) });
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      // The page's clock runs only when the test moves it: no waiting out the limit.
      await page.clock.install();
      await page.goto(held.url);
      await until(page, n => n >= 1, 0, 'the request for the .wasm', { seen: () => held.requests.filter(p => p === '/nuberapo.wasm').length });
      const message = page.locator('#message');
      assert.equal(await message.isVisible(), false, 'no message while the time lasts');
      await page.clock.runFor(31000);
      await message.waitFor({ state: 'visible', timeout: 10000 })
        .catch(() => { throw new Error('timed out waiting for the message about a .wasm that never came'); });
      assert.match(await message.textContent(), /ゲームを読み込めませんでした。nuberapo\.wasm を頼んでから 30 秒たっても、サーバーから答えがありません/);
      assert.equal(await page.locator('#loading').isVisible(), false);
    } finally {
      await context.close();
      await held.close();
    }
  });

  test('opened as a file, says to serve the folder, and how', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(pathToFileURL(join(pageDir, 'index.html')).href);
    const message = page.locator('#message');
    await message.waitFor({ state: 'visible', timeout: 10000 })
      .catch(() => { throw new Error('timed out waiting for the error message for a page opened as a file'); });
    const text = await message.textContent();
    assert.match(text, /file:\/\//);
    assert.match(text, /scripts\/play_web\.sh/);
    assert.match(text, /python3 -m http\.server/);
    await context.close();
  });
});

// Polls an async condition in the page (waitForFunction takes a promise for a true value).
// With `seen`, fn is asked of what seen() gives in Node instead (the test server's requests, say).
async function until(page, fn, arg, what, { timeout = 20000, seen } = {}) {
  for (const end = Date.now() + timeout; ;) {
    if (seen ? fn(seen()) : await page.evaluate(fn, arg)) return;
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await new Promise(resolve => setTimeout(resolve, 100));
  }
}

describe('a second visit', { skip: notReady || false }, () => {
  const inPage = {
    controlled: () => !!navigator.serviceWorker.controller,
    caches: () => caches.keys(),
    build: () => document.querySelector('meta[name="build"]')?.content || '',
  };

  async function playable(page, what) {
    await page.waitForFunction(() => window.nuberapoFirstFramePainted || !document.getElementById('message').hidden, null,
                               { timeout: 10000 })
      .catch(() => { throw new Error(`timed out waiting for the first frame ${what}`); });
    const message = await page.evaluate(() => !document.getElementById('message').hidden && document.getElementById('message').textContent);
    assert.equal(message, false, `the page's message ${what}`);
    const before = await caption(page);
    await page.keyboard.press('ArrowRight');
    await captionAfter(page, before, `ArrowRight ${what}`);
    const box = await frameBox(page);
    await page.mouse.click(box.x + 10, box.y + 10);
    await waitForDialog(page, true, `a press on the frame ${what}`);
  }

  test('plays offline once played, and takes up a new build once one is served', async () => {
    const site = await serve(pageDir);
    const scratch = await mkdtemp(join(tmpdir(), 'nuberapo-page-'));
    const context = await browser.newContext({ viewport: { width: 1000, height: 500 } });
    try {
      const page = await context.newPage();
      const problems = watchProblems(page);
      await page.goto(site.url);
      await until(page, inPage.controlled, null, 'the service worker to keep the page');
      const [first] = await page.evaluate(inPage.caches);
      assert.match(first, /^nuberapo-[0-9a-f]{16}$/);

      site.setOffline(true);
      await page.reload();
      await playable(page, 'offline');

      // A new build: another page, and the service worker the build makes for it, named after its files.
      await cp(pageDir, scratch, { recursive: true });
      const index = join(scratch, 'index.html');
      await writeFile(index, (await readFile(index, 'utf8')).replace('<head>', '<head>\n<meta name="build" content="next">'));
      const files = [...(await readFile(join(pageDir, 'sw.js'), 'utf8')).matchAll(/'([^']+)': '[0-9a-f]{64}'/g)].map(m => m[1]);
      assert.ok(files.includes('nuberapo.wasm') && files.includes('index.html'), `the files sw.js keeps: ${files}`);
      execFileSync('cmake', [`-DFOLDER=${scratch}`, `-DTEMPLATE=${join(sourceDir, 'sw.js.in')}`, `-DOUTPUT=${join(scratch, 'sw.js')}`,
                             `-DFILES=${files.join('|')}`, '-P', join(sourceDir, 'offline.cmake')]);
      site.serveFrom(scratch);
      site.setOffline(false);
      await page.reload();
      // This visit is still the old build, whole; the new one is kept meanwhile and replaces the old.
      await playable(page, 'on the first visit after the new build was served');
      assert.equal(await page.evaluate(inPage.build), '', 'the first visit after a new build is the old one');
      await until(page, name => caches.keys().then(k => k.length === 1 && k[0] !== name), first,
                  'the new build\'s cache to replace the old one');
      await page.reload();
      assert.equal(await page.evaluate(inPage.build), 'next', 'the next visit is the new build');
      await playable(page, 'in the new build');
      assert.deepEqual(problems.filter(p => !/ERR_CONNECTION|Failed to load resource|net::/.test(p)), []);
    } finally {
      await context.close();
      await site.close();
      await rm(scratch, { recursive: true, force: true });
    }
  });

  // One bad answer, or a kept file gone bad, must not break the game in this browser for good:
  // the worker keeps only this build's bytes, and a kept file found bad comes again from the network.
  const wasm = () => readFile(join(pageDir, 'nuberapo.wasm'));
  const bad = {
    'the .wasm cut short to the worker\'s own fetch as it installs': {
      answer: bytes => (path, n) => (path === '/nuberapo.wasm' && n === 2 ? { body: bytes.subarray(0, 40000) } : null),
    },
    'a .wasm in the cache cut short': { damage: { file: 'nuberapo.wasm', type: 'application/wasm', body: 'cut' } },
    'a damaged nuberapo.js in the cache': { damage: { file: 'nuberapo.js', type: 'text/javascript', body: 'var Module = (;' } },
    'an empty page.js in the cache': { damage: { file: 'page.js', type: 'text/javascript', body: '' } },
    'an error page as index.html in the cache': { damage: { file: 'index.html', type: 'text/html', body: '<p>502 Bad Gateway' } },
  };
  for (const [name, c] of Object.entries(bad)) {
    test(`after ${name}, the next visit plays, and so does the one after it offline`, async () => {
      const site = await serve(pageDir, c.answer ? { answer: c.answer(await wasm()) } : {});
      const context = await browser.newContext({ viewport: { width: 1000, height: 500 } });
      try {
        const page = await context.newPage();
        const problems = watchProblems(page);
        await page.goto(site.url);
        await playable(page, 'on the first visit');
        if (c.answer) {
          // The worker's install, done or given up (then there is no registration left).
          await until(page, n => n >= 2, 0, 'the worker\'s fetch of the .wasm',
                      { seen: () => site.requests.filter(p => p === '/nuberapo.wasm').length });
          await until(page, () => navigator.serviceWorker.getRegistration().then(r => !r || (!r.installing && !r.waiting)),
                      null, 'the service worker\'s install to end');
        }
        if (c.damage) {
          await until(page, inPage.controlled, null, 'the service worker to keep the page');
          await page.evaluate(async d => {
            const cache = await caches.open((await caches.keys())[0]);
            await cache.put(d.file, new Response(d.body, { headers: { 'Content-Type': d.type } }));
          }, c.damage);
        }
        await page.reload();
        await playable(page, `on the visit after ${name}`);
        await until(page, inPage.controlled, null, 'the service worker to keep the page');
        site.setOffline(true);
        await page.reload();
        await playable(page, `offline after ${name}`);
        assert.deepEqual(problems.filter(p => !/ERR_CONNECTION|Failed to load resource|net::/.test(p)), []);
      } finally {
        await context.close();
        await site.close();
      }
    });
  }
});
