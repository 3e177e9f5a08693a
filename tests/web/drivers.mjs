// One way to drive a page in each browser the page tests cover: Chromium (playwright-core), Firefox ESR
// (puppeteer-core over WebDriver BiDi) and WebKitGTK's MiniBrowser (selenium-webdriver, WebKitWebDriver).
// Every page offers: goto, evaluate, waitFor, click (left, right, middle, back, forward), press, problems, close.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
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
        async newPage(viewport) {
          const context = await browser.newContext({ viewport });
          const page = await context.newPage();
          const cdp = await context.newCDPSession(page);
          const problems = [];
          page.on('pageerror', error => problems.push(`page error: ${error.message}`));
          page.on('console', m => {
            if (m.type() === 'error' || m.type() === 'warning') problems.push(`console ${m.type()}: ${m.text()}`);
          });
          const self = {
            problems,
            goto: url => page.goto(url),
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
      const browser = await puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, headless: true });
      return {
        async newPage(viewport) {
          const context = await browser.createBrowserContext();
          const page = await context.newPage();
          await page.setViewport(viewport);
          const problems = [];
          page.on('pageerror', error => problems.push(`page error: ${error.message}`));
          page.on('console', m => {
            if (m.type() === 'error' || m.type() === 'warn') problems.push(`console ${m.type()}: ${m.text()}`);
          });
          const self = {
            problems,
            goto: url => page.goto(url),
            evaluate: (fn, arg) => page.evaluate(fn, arg),
            waitFor: (fn, arg, what, timeout) => poll(self, fn, arg, what, timeout),
            click: (x, y, button) => page.mouse.click(x, y, { button }),
            // BiDi knows the space bar by its character.
            press: key => page.keyboard.press(key === 'Space' ? ' ' : key),
            close: () => context.close(),
            page,  // for what only puppeteer does (screenshots)
          };
          return self;
        },
        close: () => browser.close(),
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

const seleniumKeys = { ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, Enter: Key.ENTER, Escape: Key.ESCAPE, Space: ' ' };
const seleniumButtons = { left: Button.LEFT, middle: Button.MIDDLE, right: Button.RIGHT, back: Button.BACK, forward: Button.FORWARD };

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
      const port = await freePort();
      const server = spawn(WEBKIT_DRIVER, [`--port=${port}`, '--host=127.0.0.1'], { stdio: 'ignore' });
      const capabilities = new Capabilities();
      capabilities.setBrowserName('MiniBrowser');
      capabilities.set('webkitgtk:browserOptions', { binary: MINIBROWSER, args: ['--automation'] });
      let driver;
      for (let tries = 0; !driver; ++tries) {
        try {
          driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build();
        } catch (error) {
          // The driver listens a moment after it starts.
          if (tries > 100 || !/ECONNREFUSED/.test(String(error))) {
            server.kill();
            throw error;
          }
          await new Promise(resolve => setTimeout(resolve, 100));
        }
      }
      return {
        async newPage(viewport) {
          await driver.get('about:blank');
          // The window's outer size: make the viewport the size asked for, whatever the frame around it.
          const inner = await driver.executeScript('return [innerWidth, innerHeight];');
          const rect = await driver.manage().window().getRect();
          if (inner[0] !== viewport.width || inner[1] !== viewport.height)
            await driver.manage().window().setRect({ width: rect.width + viewport.width - inner[0],
                                                     height: rect.height + viewport.height - inner[1] });
          const run = (fn, arg) => driver.executeScript(`return (${fn}).apply(null, arguments);`, arg);
          const self = {
            // No console through classic WebDriver: the other browsers check the console.
            problems: [],
            goto: url => driver.get(url),
            evaluate: run,
            waitFor: (fn, arg, what, timeout) => poll(self, fn, arg, what, timeout),
            click: (x, y, button) => driver.actions({ async: true })
              .move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT })
              .press(seleniumButtons[button]).release(seleniumButtons[button]).perform(),
            press: key => driver.actions({ async: true }).keyDown(seleniumKeys[key] ?? key).keyUp(seleniumKeys[key] ?? key).perform(),
            close: async () => {},
          };
          return self;
        },
        async close() {
          await driver.quit().catch(() => {});
          server.kill();
        },
      };
    },
  };
}

export const drivers = { chromium: chromiumDriver(), firefox: firefoxDriver(), webkit: webkitDriver() };
