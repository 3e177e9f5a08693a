// Real key presses in the page, in Chromium and Firefox: what the browser's KeyboardEvent says and what
// code the page hands the game, kept in key_events.json, which the C++ key table test then translates.
// NUBERAPO_RECORD_KEYS=1 writes the file afresh from the browser named by NUBERAPO_BROWSER.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { readFile, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { drivers } from './drivers.mjs';
import { pageDir, servedBrowser } from './harness.mjs';

const name = process.env.NUBERAPO_BROWSER || 'chromium';
const driver = drivers[name];
const recorded = join(dirname(fileURLToPath(import.meta.url)), 'key_events.json');
const notReady = name === 'webkit' ? 'WebDriver\'s key actions type characters; the key test drives Chromium and Firefox'
  : !pageDir || !existsSync(join(pageDir, 'index.html')) ? 'NUBERAPO_PAGE_DIR does not hold the built page' : driver.notReady();

// The game's key names (tests/fixtures/KeyCases.h) and the key each browser driver presses for them.
const keys = {
  Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown', Return: 'Enter', Esc: 'Escape', Space: 'Space',
  Tab: 'Tab', Backspace: 'Backspace', Ins: 'Insert', Del: 'Delete', Home: 'Home', End: 'End', PgUp: 'PageUp',
  PgDown: 'PageDown', Pause: 'Pause', Print: 'PrintScreen', NumLock: 'NumLock', ScrollLock: 'ScrollLock',
  CapsLock: 'CapsLock', Menu: 'ContextMenu', A: 'KeyA', Z: 'KeyZ', 0: 'Digit0', 9: 'Digit9', F1: 'F1', F12: 'F12',
  F24: 'F24', '-': 'Minus', ',': 'Comma', '.': 'Period',
};

const session = servedBrowser(driver, notReady);

describe(`real key presses in ${name}`, { skip: notReady || false }, () => {
  test('each key reaches the game with the code its KeyboardEvent gives, as key_events.json records', async () => {
    const p = await session.browser.newPage({ width: 1000, height: 500 });
    const events = {};
    try {
      await p.goto(session.server.url);
      await p.waitFor(() => window.nuberapoFirstFramePainted, null, 'the first frame to be drawn');
      await p.evaluate(() => {
        // The first call binds the export, replacing whatever Module held: make it before wrapping.
        // (Left at position 0 has nowhere to go.)
        Module._nb_key_down(37, 0);
        const real = Module._nb_key_down;
        window.received = [];
        Module._nb_key_down = (code, shift) => { window.received.push(code); return real(code, shift); };
        window.seen = [];
        window.addEventListener('keydown', e => window.seen.push({ key: e.key, code: e.code, keyCode: e.keyCode }), true);
      });
      for (const [game, key] of Object.entries(keys)) {
        await p.evaluate(() => { window.received.length = 0; window.seen.length = 0; document.getElementById('desktop').focus(); });
        try {
          await p.press(key);
        } catch (error) {
          // Playwright has no F13 to F24, WebDriver BiDi no Print Screen: the other browser covers them.
          if (/Unknown key/.test(error.message)) continue;
          throw error;
        }
        const [seen, received] = await p.evaluate(() => [window.seen, window.received]);
        assert.equal(seen.length, 1, `one keydown for ${key}`);
        assert.equal(received.length, 1, `${key} reaches the game once`);
        events[game] = { ...seen[0], received: received[0] };
      }
    } finally {
      await p.close();
    }
    const file = JSON.parse(await readFile(recorded, 'utf8'));
    if (process.env.NUBERAPO_RECORD_KEYS) {
      file[name] = events;
      await writeFile(recorded, JSON.stringify(file, null, 1) + '\n');
    }
    assert.deepEqual(events, file[name], `${name}'s keys as key_events.json records them (NUBERAPO_RECORD_KEYS=1 records them again)`);
  });
});
