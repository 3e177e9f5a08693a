// The page's main tests, one table run in the browser NUBERAPO_BROWSER names (chromium, firefox, webkit):
// keys and frame, the About box by every button, no context menu, no step in the history, every way to close.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { cp, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { drivers } from './drivers.mjs';
import { checkFrame, readFrameInPage } from './frame.mjs';
import { pageDir, parseCaption, serve, servedBrowser } from './harness.mjs';

const driver = drivers[process.env.NUBERAPO_BROWSER || 'chromium'];
const notReady = !pageDir || !existsSync(join(pageDir, 'index.html')) ? 'NUBERAPO_PAGE_DIR does not hold the built page'
  : driver.notReady();
const session = servedBrowser(driver, notReady);

const caption = p => p.evaluate(() => document.querySelector('.window.main .titlebar .caption').textContent);
const boxIsUp = p => p.evaluate(() => !document.getElementById('modal-layer').hidden);

async function openGame(p, url, options) {
  await p.goto(url, options);
  await p.waitFor(() => window.nuberapoFirstFramePainted, null, 'the first frame to be drawn');
  // Every context menu the page sees, as it stands once the page's own handlers have had it.
  await p.evaluate(() => {
    window.menus = [];
    window.addEventListener('contextmenu', e => window.menus.push({
      on: e.target.id || e.target.className || e.target.tagName, prevented: e.defaultPrevented }));
  });
}

async function captionAfter(p, before, what) {
  return p.waitFor(b => {
    const text = document.querySelector('.window.main .titlebar .caption').textContent;
    return text !== b && text;
  }, before, `the caption to change from "${before}" after ${what}`);
}

async function centreOf(p, selector) {
  const r = await p.evaluate(s => {
    const b = document.querySelector(s).getBoundingClientRect();
    return [b.left, b.top, b.width, b.height];
  }, selector);
  return { x: Math.round(r[0] + r[2] / 2), y: Math.round(r[1] + r[3] / 2) };
}

const FRAME = '.window.main canvas.frame';

async function openBox(p, button) {
  const at = await centreOf(p, FRAME);
  await p.click(at.x, at.y, button);
  await p.waitFor(() => !document.getElementById('modal-layer').hidden, null, `the About box to open after a ${button} press`);
  const about = await p.evaluate(() => [document.querySelector('#modal-layer .window.dialog .caption').textContent,
                                        document.activeElement.textContent]);
  assert.deepEqual(about, ['About ぬべらぽ！', 'ＯＫ'], 'the About box is up, with the focus on ＯＫ');
}

async function waitClosed(p, what) {
  await p.waitFor(() => document.getElementById('modal-layer').hidden, null, `the About box to close by ${what}`);
}

const closers = {
  'ＯＫ': async p => { const at = await centreOf(p, '#modal-layer button.default'); await p.click(at.x, at.y, 'left'); },
  'Return': p => p.press('Enter'),
  'Space': p => p.press('Space'),
  'Escape': p => p.press('Escape'),
  'its close button': async p => { const at = await centreOf(p, '#modal-layer .titlebar .close'); await p.click(at.x, at.y, 'left'); },
};

const buttons = ['left', 'right', 'middle', 'back', 'forward'];

// Viewports the main window is laid out in: even and odd sizes, a step of scale apart.
const viewports = [{ width: 1000, height: 500 }, { width: 641, height: 359 }, { width: 1201, height: 777 }];
const sizeName = v => `${v.width} × ${v.height}`;

// The main window's outer box against the viewport: centred to within one CSS pixel, and starting on
// a whole device pixel, or the frame's blocks could not all be even. With `settled`, false until it is both.
function mainWindowPlace(settled) {
  const r = document.querySelector('.window.main').getBoundingClientRect();
  const ratio = window.devicePixelRatio;
  const place = {
    box: `${r.width} × ${r.height} at (${r.left}, ${r.top}) in ${innerWidth} × ${innerHeight}`,
    centred: Math.abs(2 * r.left + r.width - innerWidth) <= 2 && Math.abs(2 * r.top + r.height - innerHeight) <= 2,
    whole: Number.isInteger(r.left * ratio) && Number.isInteger(r.top * ratio),
  };
  return settled ? place.centred && place.whole && place : place;
}

async function expectCentred(p, viewport, what) {
  // Resized, the page lays the window out again on the resize event: wait for the viewport, then the box.
  await p.waitFor(v => innerWidth === v.width && innerHeight === v.height, viewport, `a ${sizeName(viewport)} viewport ${what}`);
  try {
    await p.waitFor(mainWindowPlace, true, `the main window centred ${what}`, 3000);
  } catch (error) {
    const place = await p.evaluate(mainWindowPlace, false);
    assert.fail(`${error.message}: ${place.box}${place.whole ? '' : ', not on a whole device pixel'}`);
  }
}

export const mainTests = {
  // WebKit fetched the .wasm twice while the page preloaded it: it did not match the preload to the fetch.
  'the page fetches each of its files once on the way to the first frame': async p => {
    let from;
    await openGame(p, session.server.url, { onTry: () => { from = session.server.requests.length; } });
    // Up to the service worker's registration, which comes after the first frame and keeps the files again.
    const fetched = session.server.requests.slice(from);
    const upToWorker = fetched.includes('/sw.js') ? fetched.slice(0, fetched.indexOf('/sw.js')) : fetched;
    const twice = upToWorker.filter((path, i) => upToWorker.indexOf(path) !== i);
    assert.deepEqual(twice, [], `fetched more than once: ${upToWorker.join(' ')}`);
    // First in the table: in WebKit, whose pages share one session, later pages come from the worker's cache.
    assert.ok(upToWorker.includes('/nuberapo.wasm'), `the .wasm came from the server: ${upToWorker.join(' ')}`);
  },

  'arrow keys walk, the caption and the title follow, and the frame shows the position': async p => {
    await openGame(p, session.server.url);
    assert.equal(await caption(p), '20 [0/250]');
    checkFrame(await p.evaluate(readFrameInPage), 0);
    let text = await caption(p);
    for (const key of ['ArrowRight', 'ArrowRight', 'ArrowLeft', 'ArrowRight']) {
      const before = text;
      await p.press(key);
      // Right is a step or a strike, never nothing; Left from position 1 or more is a step back.
      text = await captionAfter(p, before, key);
      assert.equal(await p.evaluate(() => document.title), text);
      checkFrame(await p.evaluate(readFrameInPage), parseCaption(text).pos);
    }
  },

  ...Object.fromEntries(buttons.map(button => [`the ${button} button on the frame opens the About box`, async p => {
    await openGame(p, session.server.url);
    await openBox(p, button);
    await p.press('Escape');
    await waitClosed(p, 'Escape');
  }])),

  // The press opens the box; the menu comes with the press or the release, on whatever lies under the
  // pointer by then (the box's layer). No browser shows a menu for an event whose default was prevented.
  'a right press on the frame leaves no context menu, wherever the menu event lands': async p => {
    await openGame(p, session.server.url);
    await openBox(p, 'right');
    const menus = await p.waitFor(() => window.menus.length && window.menus, null, 'the contextmenu event');
    assert.deepEqual(menus.filter(m => !m.prevented), [], 'every contextmenu event is prevented');
    // The first Escape closes the box: no menu took it.
    await p.press('Escape');
    await waitClosed(p, 'the first Escape');
  },

  'the side buttons open the About box and take the page neither back nor forward': async p => {
    // A page to go back to, and one to go forward to, around the game's own entry.
    await openGame(p, session.server.url + '?earlier');
    await openGame(p, session.server.url);
    await p.evaluate(() => { history.pushState(null, '', '#later'); history.back(); });
    await p.waitFor(() => location.hash === '', null, 'the step back from #later');
    await p.evaluate(() => { window.stillHere = true; });
    const before = await p.evaluate(() => [location.href, history.length]);
    for (const button of ['back', 'forward']) {
      await openBox(p, button);
      await p.press('Escape');
      await waitClosed(p, `Escape after the ${button} button`);
      // A step in the history would be a new page, or a new address for this one.
      assert.deepEqual(await p.evaluate(() => [location.href, history.length, window.stillHere === true]),
                       [...before, true], `the page after the ${button} button`);
    }
  },

  // Each engine words its refusal its own way; the page must still say what the policy lacks.
  'under a policy without \'wasm-unsafe-eval\' the page says what the policy must allow': async p => {
    const guarded = await serve(pageDir, { headers: { 'Content-Security-Policy': "default-src 'self'; script-src 'self'" } });
    try {
      await p.goto(guarded.url);
      const text = await p.waitFor(() => !document.getElementById('message').hidden && document.getElementById('message').textContent,
                                   null, 'the message about the policy');
      assert.match(text, /ゲームを読み込めませんでした。.*Content-Security-Policy.*'wasm-unsafe-eval'/);
    } finally {
      // Off the page first: a request it still makes must not meet a closed server.
      await p.goto('about:blank');
      await guarded.close();
    }
    p.problems.length = 0;  // the browser's own report of the refusal
  },

  'a missing nuberapo.js under a policy without \'unsafe-inline\' is told in the page': async p => {
    const folder = await mkdtemp(join(tmpdir(), 'nuberapo-page-'));
    await cp(pageDir, folder, { recursive: true });
    await rm(join(folder, 'nuberapo.js'));
    const guarded = await serve(folder, { headers: { 'Content-Security-Policy': "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'" } });
    try {
      await p.goto(guarded.url);
      const text = await p.waitFor(() => !document.getElementById('message').hidden && document.getElementById('message').textContent,
                                   null, 'the message about the missing nuberapo.js');
      assert.match(text, /nuberapo\.js が見つからないか/);
      // The browser reports the failed load; nothing blocked by the policy on the way.
      assert.deepEqual(p.problems.filter(m => !/nuberapo\.js|Failed to load resource|404/.test(m)), []);
      p.problems.length = 0;
    } finally {
      // Off the page first: a request it still makes must not meet a closed server.
      await p.goto('about:blank');
      await guarded.close();
      await rm(folder, { recursive: true, force: true });
    }
  },

  // page.js never ran: index.html itself says so, in every engine, and the loading line is gone.
  'a page.js the server cannot give is told by the page itself': async p => {
    const broken = await serve(pageDir, { answer: path => (path === '/page.js' ? { status: 500, body: 'internal error' } : null) });
    try {
      await p.goto(broken.url);
      const text = await p.waitFor(() => {
        const box = document.getElementById('message');
        return getComputedStyle(box).display !== 'none' && box.textContent;
      }, null, 'the page\'s own message');
      assert.match(text, /ゲームを読み込めませんでした。page\.js を実行できませんでした/);
      assert.equal(await p.evaluate(() => getComputedStyle(document.getElementById('loading')).display), 'none');
    } finally {
      await p.goto('about:blank');
      await broken.close();
    }
    p.problems.length = 0;  // the browser's own report of the failed load
  },

  'on a phone the ← and → buttons under the frame walk': {
    phone: true,
    viewport: { width: 400, height: 700 },
    skip: { webkit: 'WebKitWebDriver in WebKitGTK plays a touch action as a mouse (pointerType "mouse") and its ' +
                    'MiniBrowser tells a page of no touch screen (no ontouchstart, maxTouchPoints 0): the buttons never show' },
    run: async p => {
      await openGame(p, session.server.url);
      assert.equal(await p.evaluate(() => !document.getElementById('touch').hidden), true, 'the touch buttons are shown');
      const [frameBottom, buttonsTop] = await p.evaluate(() => [
        document.querySelector('.window.main canvas.frame').getBoundingClientRect().bottom,
        document.getElementById('touch').getBoundingClientRect().top]);
      assert.ok(buttonsTop >= frameBottom, `the buttons (from ${buttonsTop}) are below the frame (to ${frameBottom})`);
      const right = await centreOf(p, '#touch button[data-key="39"]');
      const left = await centreOf(p, '#touch button[data-key="37"]');
      let text = await caption(p);
      await p.tap(right.x, right.y);
      text = await captionAfter(p, text, 'a tap on →');
      const { pos } = parseCaption(text);
      if (pos > 0) {
        await p.tap(left.x, left.y);
        assert.equal(parseCaption(await captionAfter(p, text, 'a tap on ←')).pos, pos - 1);
      }
      assert.equal(await boxIsUp(p), false, 'a tap on a button is no press on the frame');
    },
  },

  // Opened at each size, then made the next size: the window is centred in the viewport each time.
  ...Object.fromEntries(viewports.map((viewport, i) => [`the main window is centred in a ${sizeName(viewport)} viewport`, {
    viewport,
    run: async p => {
      await openGame(p, session.server.url);
      await expectCentred(p, viewport, 'as the page opens');
      const next = viewports[(i + 1) % viewports.length];
      await p.resize(next);
      await expectCentred(p, next, `after resizing from ${sizeName(viewport)}`);
    },
  }])),

  // A frame smaller than the box as described (the game in a small iframe of another page): the box is
  // zoomed down until it fits, all of it inside, and ＯＫ still closes it. An iframe, as WebKit's
  // MiniBrowser keeps a window of its own far larger than these.
  ...Object.fromEntries([{ width: 200, height: 90 }, { width: 240, height: 180 }, { width: 320, height: 110 }].map(size => [
    `in a ${sizeName(size)} frame the About box lies wholly inside it`, async p => {
      const host = await serve(pageDir, { answer: path => (path === '/frame.html' ? { type: 'text/html; charset=utf-8',
        body: `<!DOCTYPE html><link rel="icon" href="icon.ico"><body style="margin:0"><iframe src="index.html" width="${size.width}" height="${size.height}" ` +
              'style="border:0; display:block"></iframe>' } : null) });
      try {
        await p.goto(host.url + 'frame.html');
        await p.waitFor(() => document.querySelector('iframe')?.contentWindow?.nuberapoFirstFramePainted, null,
                        'the first frame in the iframe');
        // Where a part of the game lies in the iframe, which is at the page's corner. WebKit tells the box
        // of a zoomed element or of what is in it in the zoomed pixels, the others in the page's.
        const rect = s => {
          const w = document.querySelector('iframe').contentWindow;
          const e = w.document.querySelector(s);
          const r = e.getBoundingClientRect();
          const zoomed = e.closest('.window.dialog');
          const zoom = zoomed ? Number(w.getComputedStyle(zoomed).zoom) || 1 : 1;
          const z = zoomed ? zoomed.getBoundingClientRect() : null;
          const k = !zoomed || Math.abs(z.width - zoomed.offsetWidth * zoom) < 1 ? 1 : zoom;
          return { left: r.left * k, top: r.top * k, right: r.right * k, bottom: r.bottom * k, width: w.innerWidth, height: w.innerHeight };
        };
        const centre = async selector => {
          const r = await p.evaluate(rect, selector);
          return { x: Math.round(Math.max(0, r.left) + (Math.min(r.width, r.right) - Math.max(0, r.left)) / 2),
                   y: Math.round(Math.max(0, r.top) + (Math.min(r.height, r.bottom) - Math.max(0, r.top)) / 2) };
        };
        const at = await centre(FRAME);
        await p.click(at.x, at.y, 'left');
        await p.waitFor(() => !document.querySelector('iframe').contentDocument.getElementById('modal-layer').hidden, null,
                        'the About box to open in the iframe');
        const box = await p.evaluate(rect, '#modal-layer .window.dialog');
        const place = `${box.right - box.left} x ${box.bottom - box.top} at (${box.left}, ${box.top})`;
        assert.deepEqual([box.width, box.height], [size.width, size.height], 'the iframe\'s viewport');
        assert.ok(box.left >= 0 && box.top >= 0 && box.right <= box.width && box.bottom <= box.height,
                  `the box (${place}) inside the ${sizeName(size)} frame`);
        const ok = await centre('#modal-layer button.default');
        await p.click(ok.x, ok.y, 'left');
        await p.waitFor(() => document.querySelector('iframe').contentDocument.getElementById('modal-layer').hidden, null,
                        'the About box to close by ＯＫ');
      } finally {
        // Off the page first: a request it still makes must not meet a closed server.
        await p.goto('about:blank');
        await host.close();
      }
    }])),

  // The box is modal: the browser's own Tab would take the focus out of it, behind the layer or
  // into the browser's toolbar.
  'Tab and Shift+Tab keep the focus in the About box, and Return still closes it': {
    // Seen: MiniBrowser keeps the focus where it is on WebDriver's Tab even where the page lets it go.
    skip: { webkit: 'WebKitWebDriver\'s key actions never move the focus by Tab, so this could not fail there' },
    run: async p => {
      await openGame(p, session.server.url);
      await openBox(p, 'left');
      const before = await caption(p);
      // The browser moves the focus before the key's release reaches the page: count the releases.
      await p.evaluate(() => {
        window.released = 0;
        window.addEventListener('keyup', () => { ++window.released; }, true);
      });
      const keys = ['Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab', 'Tab'];
      for (const [i, key] of keys.entries()) {
        await p.press(key);
        // A Shift+Tab is two releases.
        const want = keys.slice(0, i + 1).reduce((n, k) => n + k.split('+').length, 0);
        await p.waitFor(n => window.released >= n, want, `the release of ${key} (key ${i + 1})`);
        const focus = await p.evaluate(() => {
          const a = document.activeElement;
          return document.querySelector('#modal-layer .window.dialog').contains(a) ? 'in the box'
            : `${a ? a.tagName.toLowerCase() + (a.id ? '#' + a.id : '') : 'nothing'}`;
        });
        assert.equal(focus, 'in the box', `the focus after ${keys.slice(0, i + 1).join(', ')}`);
      }
      assert.ok(await boxIsUp(p), 'the box is still up');
      await p.press('Enter');
      await waitClosed(p, 'Return after Tab and Shift+Tab');
      assert.equal(await caption(p), before, 'Tab reached the game');
      assert.equal(await p.evaluate(() => document.activeElement.id), 'desktop', 'the game has the keys again');
    },
  },

  ...Object.fromEntries(Object.entries(closers).map(([name, close]) => [
    `the About box blocks the game and closes by ${name}, and the game plays on`, async p => {
      await openGame(p, session.server.url);
      await openBox(p, 'left');
      const before = await caption(p);
      for (const key of ['ArrowRight', 'ArrowRight']) await p.press(key);
      assert.equal(await caption(p), before, 'keys do not reach the game while the box is up');
      await close(p);
      await waitClosed(p, name);
      assert.equal(await p.evaluate(() => document.activeElement.id), 'desktop', 'the game has the keys again');
      await p.press('ArrowRight');
      await captionAfter(p, before, 'ArrowRight once the box is closed');
      // ShowModal returned: the next press opens the box again.
      await openBox(p, 'left');
      assert.ok(await boxIsUp(p));
    }])),
};

describe(`the page's main tests in ${driver.name}`, { skip: notReady || false }, () => {
  for (const [name, entry] of Object.entries(mainTests)) {
    const { viewport = { width: 1000, height: 500 }, phone = false, skip = {}, run } = typeof entry === 'function' ? { run: entry } : entry;
    test(name, { skip: skip[driver.name] || false }, async () => {
      const p = await session.browser.newPage(viewport, { phone });
      try {
        await run(p);
        assert.deepEqual(p.problems, []);
      } finally {
        await p.close();
      }
    });
  }
});
