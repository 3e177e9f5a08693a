// One way to drive a page in each browser the page tests cover: Chromium (playwright-core), Firefox ESR
// (puppeteer-core over WebDriver BiDi) and WebKitGTK's MiniBrowser (selenium-webdriver, WebKitWebDriver).
// Every page offers: goto, evaluate, waitFor, click (left, right, middle, back, forward), press (a key, or
// modifiers and a key: 'Shift+Tab'), resize (the viewport), problems, close. goto(url, {onTry}) calls onTry
// before each navigation it makes: a browser started again (WebKit's, below) makes the page's requests again.
import { spawn } from 'node:child_process';
import { constants, tmpdir } from 'node:os';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from 'node:net';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { Builder, Button, Capabilities, Key, Origin } from 'selenium-webdriver';

const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const WEBKIT_DRIVER = process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const MINIBROWSER = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Polls `fn` in the page until it returns something true; fails saying what it waited for.
async function poll(page, fn, arg, what, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(fn, arg);
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await new Promise(resolve => setTimeout(resolve, 50));
  }
}

function chromiumDriver() {
  return {
    name: 'chromium',
    notReady: () => (existsSync(CHROMIUM) ? '' : `no Chromium at ${CHROMIUM}`),
    async launch() {
      // As root, Chromium starts only without its sandbox.
      const browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox'] });
      return {
        async newPage(viewport, { phone } = {}) {
          const context = await browser.newContext({ viewport, ...(phone ? { hasTouch: true, isMobile: true, deviceScaleFactor: 2 } : {}) });
          const page = await context.newPage();
          const cdp = await context.newCDPSession(page);
          const problems = [];
          page.on('pageerror', error => problems.push(`page error: ${error.message}`));
          page.on('console', m => {
            if (m.type() === 'error' || m.type() === 'warning') problems.push(`console ${m.type()}: ${m.text()}`);
          });
          const self = {
            problems,
            goto: (url, { onTry } = {}) => { onTry?.(); return page.goto(url); },
            evaluate: (fn, arg) => page.evaluate(fn, arg),
            waitFor: (fn, arg, what, timeout) => poll(self, fn, arg, what, timeout),
            async click(x, y, button) {
              if (button === 'back' || button === 'forward') {
                // Playwright's mouse knows three buttons; the protocol under it knows the side ones too.
                const buttons = button === 'back' ? 8 : 16;
                await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
                await cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button, buttons, clickCount: 1 });
                await cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button, buttons: 0, clickCount: 1 });
              } else {
                await page.mouse.click(x, y, { button });
              }
            },
            press: key => page.keyboard.press(key),
            tap: (x, y) => page.touchscreen.tap(x, y),
            resize: size => page.setViewportSize(size),
            close: () => context.close(),
          };
          return self;
        },
        close: () => browser.close(),
      };
    },
  };
}

function firefoxDriver() {
  return {
    name: 'firefox',
    notReady: () => (existsSync(FIREFOX) ? '' : `no Firefox at ${FIREFOX} (scripts/setup.sh installs firefox-esr)`),
    async launch() {
      const start = prefs => puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, headless: true, extraPrefsFirefox: prefs });
      const browser = await start({});
      // Firefox takes touch input over WebDriver BiDi, but tells a page of a touch screen only where
      // there is one: this pref, Firefox's own for tests, says there is. It holds for the whole browser,
      // so phone pages get a browser of their own.
      let phoneBrowser = null;
      return {
        async newPage(viewport, { phone } = {}) {
          if (phone && !phoneBrowser) phoneBrowser = await start({ 'dom.maxtouchpoints.testing.value': 5 });
          const context = await (phone ? phoneBrowser : browser).createBrowserContext();
          const page = await context.newPage();
          await page.setViewport({ ...viewport, ...(phone ? { deviceScaleFactor: 2, hasTouch: true, isMobile: true } : {}) });
          const problems = [];
          page.on('pageerror', error => problems.push(`page error: ${error.message}`));
          page.on('console', m => {
            if (m.type() === 'error' || m.type() === 'warn') problems.push(`console ${m.type()}: ${m.text()}`);
          });
          const self = {
            problems,
            goto: (url, { onTry } = {}) => { onTry?.(); return page.goto(url); },
            evaluate: (fn, arg) => page.evaluate(fn, arg),
            waitFor: (fn, arg, what, timeout) => poll(self, fn, arg, what, timeout),
            click: (x, y, button) => page.mouse.click(x, y, { button }),
            // BiDi knows the space bar by its character. Shift+Tab: the modifiers held around the key.
            async press(key) {
              const keys = key.split('+').map(k => (k === 'Space' ? ' ' : k));
              const last = keys.pop();
              for (const k of keys) await page.keyboard.down(k);
              await page.keyboard.press(last);
              for (const k of keys.reverse()) await page.keyboard.up(k);
            },
            tap: (x, y) => page.touchscreen.tap(x, y),
            resize: size => page.setViewport(size),
            close: () => context.close(),
            page,  // for what only puppeteer does (screenshots)
          };
          return self;
        },
        close: async () => {
          await phoneBrowser?.close();
          await browser.close();
        },
      };
    },
  };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const seleniumKeys = {
  ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, Enter: Key.ENTER, Escape: Key.ESCAPE, Space: ' ', Tab: Key.TAB,
  Shift: Key.SHIFT, Control: Key.CONTROL, Alt: Key.ALT,
};
const seleniumButtons = { left: Button.LEFT, middle: Button.MIDDLE, right: Button.RIGHT, back: Button.BACK, forward: Button.FORWARD };
const MINIBROWSER_WRAPPER = fileURLToPath(new URL('minibrowser.sh', import.meta.url));

const wait = ms => new Promise(resolve => setTimeout(resolve, ms));
const signalName = n => Object.entries(constants.signals).find(([, v]) => v === n)?.[0]?.replace(/^SIG/, '') ?? String(n);

// One WebKitWebDriver and the MiniBrowser its session starts. The browser is started through
// minibrowser.sh, which writes down its pid and how it ended: WebKitWebDriver tells neither.
async function startMiniBrowser() {
  const dir = await mkdtemp(join(tmpdir(), 'nuberapo-minibrowser-'));
  const endFile = join(dir, 'end');
  const port = await freePort();
  const server = spawn(WEBKIT_DRIVER, [`--port=${port}`, '--host=127.0.0.1'], {
    stdio: 'ignore', env: { ...process.env, NUBERAPO_MINIBROWSER: MINIBROWSER, NUBERAPO_MINIBROWSER_END: endFile },
  });
  let serverEnd = null;
  const serverGone = new Promise(resolve => server.on('exit', (code, signal) => {
    serverEnd = signal ? `WebKitWebDriver died (signal ${signal.replace(/^SIG/, '')})` : `WebKitWebDriver exited with ${code}`;
    resolve();
  }));
  const record = async () => (await readFile(endFile, 'utf8').catch(() => '')).split('\n');
  const browserPid = async () => Number((await record()).find(l => l.startsWith('pid '))?.slice(4)) || 0;
  // What ended, if anything has: MiniBrowser's own end, else the driver's.
  async function death() {
    const line = (await record()).find(l => /^(exit|signal) /.test(l));
    if (line) return line.startsWith('signal ') ? `MiniBrowser died (signal ${signalName(Number(line.slice(7)))})`
      : `MiniBrowser exited with ${line.slice(5)}`;
    return serverEnd;
  }
  const self = {
    driver: null,
    death,
    // Resolves to what ended once MiniBrowser or its driver has; polled, as the browser is not our child.
    async watch(stop) {
      for (;;) {
        const end = await death();
        if (end || stop.done) return end;
        await wait(100);
      }
    },
    async close() {
      await self.driver?.quit().catch(() => {});
      if (server.exitCode === null && server.signalCode === null) {
        server.kill();
        await serverGone;
      }
      // The driver ends its browser as it quits; one left behind (the driver killed first) is ended here.
      const pid = await browserPid();
      for (let i = 0; pid && !(await death()) && i < 50; ++i) await wait(100);
      const cmdline = pid ? await readFile(`/proc/${pid}/cmdline`, 'utf8').catch(() => '') : '';
      if (!(await death()) && cmdline.includes(MINIBROWSER)) {
        try { process.kill(pid, 'SIGKILL'); } catch {}
      }
      await rm(dir, { recursive: true, force: true });
    },
  };
  const capabilities = new Capabilities();
  capabilities.setBrowserName('MiniBrowser');
  capabilities.set('webkitgtk:browserOptions', { binary: MINIBROWSER_WRAPPER, args: ['--automation'] });
  for (let tries = 0; !self.driver; ++tries) {
    try {
      self.driver = await watched(self, () => new Builder().usingServer(`http://127.0.0.1:${port}`)
        .withCapabilities(capabilities).build());
    } catch (error) {
      // The driver listens a moment after it starts.
      if (tries > 100 || !/ECONNREFUSED/.test(String(error)) || error.death) {
        await self.close();
        throw error;
      }
      await wait(100);
    }
  }
  return self;
}

// Runs `step` on the current MiniBrowser; when that browser or its driver dies before the step ends
// (or within a moment after it failed), throws an error saying so, with `death` set.
async function watched(current, step) {
  const stop = { done: false };
  const died = current.watch(stop).then(end => {
    if (!end) return;
    const error = new Error(`${end} before the step ended`);
    error.death = end;
    throw error;
  });
  died.catch(() => {});  // an end seen just after the step won is no one's error
  try {
    return await Promise.race([step(), died]);
  } catch (error) {
    if (error.death) throw error;
    // A lost session is told a moment before the browser's end is known; a refused connection
    // is a driver not listening yet.
    for (let i = 0; i < 20 && !/ECONNREFUSED/.test(String(error)) && !(await current.death()); ++i) await wait(100);
    error.death = await current.death();
    throw error;
  } finally {
    stop.done = true;
  }
}

function webkitDriver() {
  return {
    name: 'webkit',
    notReady() {
      if (!existsSync(WEBKIT_DRIVER)) return `no WebKitWebDriver at ${WEBKIT_DRIVER} (scripts/setup.sh installs webkit2gtk-driver)`;
      if (!existsSync(MINIBROWSER)) return `no MiniBrowser at ${MINIBROWSER}`;
      // WebKitGTK's MiniBrowser has no headless mode: it needs an X display (scripts/test.sh starts one).
      if (!process.env.DISPLAY) return 'WebKitGTK\'s MiniBrowser needs an X display and DISPLAY is not set';
      return '';
    },
    async launch() {
      // MiniBrowser was seen to crash now and then as it started or loaded the page. Only then, and
      // only once each time, it is started again, and the output says so; any other failure stands.
      let again = false;
      function startOnceMore(error) {
        if (!error.death || again) throw error;
        again = true;
        console.log(`${error.death} before the page loaded; starting it once more`);
      }
      let current;
      try {
        current = await startMiniBrowser();
      } catch (error) {
        startOnceMore(error);
        current = await startMiniBrowser();
      }
      const driver = () => current.driver;
      return {
        async newPage(viewport) {
          again = false;
          // Until the first page this test opens has loaded, MiniBrowser's own death starts it again.
          let loaded = false;
          const beforeThePage = async step => {
            try {
              return await watched(current, step);
            } catch (error) {
              if (loaded) throw error;
              startOnceMore(error);
              await current.close();
              current = await startMiniBrowser();
              return watched(current, step);
            }
          };
          const fit = async () => {
            await driver().get('about:blank');
            // The window's outer size: make the viewport the size asked for, whatever the frame around it.
            const inner = await driver().executeScript('return [innerWidth, innerHeight];');
            const rect = await driver().manage().window().getRect();
            if (inner[0] !== viewport.width || inner[1] !== viewport.height)
              await driver().manage().window().setRect({ width: rect.width + viewport.width - inner[0],
                                                         height: rect.height + viewport.height - inner[1] });
          };
          await beforeThePage(fit);
          const run = (fn, arg) => watched(current, () => driver().executeScript(`return (${fn}).apply(null, arguments);`, arg));
          const actions = () => driver().actions({ async: true });
          const self = {
            // No console through classic WebDriver: the other browsers check the console.
            problems: [],
            async goto(url, { onTry } = {}) {
              if (loaded) {
                onTry?.();
                return watched(current, () => driver().get(url));
              }
              // A MiniBrowser started again starts on a blank page of the size asked for.
              let fresh = false;
              await beforeThePage(async () => {
                if (fresh) await fit();
                fresh = true;
                onTry?.();
                await driver().get(url);
              });
              loaded = true;
            },
            evaluate: run,
            waitFor: (fn, arg, what, timeout) => poll(self, fn, arg, what, timeout),
            click: (x, y, button) => watched(current, () => actions()
              .move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT })
              .press(seleniumButtons[button]).release(seleniumButtons[button]).perform()),
            press: key => watched(current, () => {
              const keys = key.split('+').map(k => seleniumKeys[k] ?? k);
              let a = actions();
              for (const k of keys) a = a.keyDown(k);
              for (const k of keys.reverse()) a = a.keyUp(k);
              return a.perform();
            }),
            async resize(size) {
              viewport = size;
              await watched(current, async () => {
                const inner = await driver().executeScript('return [innerWidth, innerHeight];');
                const rect = await driver().manage().window().getRect();
                await driver().manage().window().setRect({ width: rect.width + size.width - inner[0],
                                                           height: rect.height + size.height - inner[1] });
              });
            },
            close: async () => {},
          };
          return self;
        },
        close: () => current.close(),
      };
    },
  };
}

export const drivers = { chromium: chromiumDriver(), firefox: firefoxDriver(), webkit: webkitDriver() };
