// The browser build's figures in headless Chromium: page weight (gzip), first and second visit against a bare
// page, one key. Each OTHER page folder (an older build, say) takes its turn in the same rounds.
// usage: node measure.mjs PAGE_DIR BARE_DIR [RUNS] [OTHER_PAGE_DIR...]
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch } from '../../tests/web/harness.mjs';

const [pageDir, bareDir, runsArg, ...otherDirs] = process.argv.slice(2);
const runs = Number(runsArg || 21);
const median = values => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const kb = bytes => (bytes / 1024).toFixed(1);

// Every folder served from memory by a process of its own (serve.mjs), so the driver's work never
// delays an answer.
const server = spawn(process.execPath, [fileURLToPath(new URL('serve.mjs', import.meta.url)), pageDir, bareDir, ...otherDirs],
                     { stdio: ['pipe', 'pipe', 'inherit'] });
const [line] = await Promise.race([once(createInterface({ input: server.stdout }), 'line'),
                                   once(server, 'exit').then(([code]) => { throw new Error(`serve.mjs ended with ${code}`); })]);
const [gameUrl, bareUrl, ...otherUrls] = JSON.parse(line);
// The pages of each round, in turn: this build, the others, the bare page.
const contenders = [['game', gameUrl], ...otherUrls.map((url, i) => [`other ${i + 1} (${otherDirs[i]})`, url]), ['bare', bareUrl]];
const browser = await launch();

// `fetched`, where given, gets every response's body; fetching them is work for the browser while the
// page starts, so the timed rounds leave it out.
async function open(url, viewport = { width: 1000, height: 500 }, reuse = null, fetched = null) {
  const context = reuse || await browser.newContext({ viewport });
  const page = await context.newPage();
  if (fetched)
    page.on('response', async response => {
      try {
        fetched.push({ url: response.url(), body: await response.body() });
      } catch { /* a response without a body (a redirect) weighs nothing */ }
    });
  // Nothing is asked of the page while it starts: Playwright's first evaluate or waitForFunction in a page
  // injects its helper script (about 330 KB), which takes 13-18 ms of the page's main thread, at a moment
  // that differs from page to page. The network's going quiet is seen from outside; only then is the
  // page asked for its marks.
  await page.goto(url, { waitUntil: 'networkidle' });
  await page.waitForFunction(() => window.nuberapoFirstFramePainted, null, { timeout: 15000 });
  return { context, page };
}

// A second visit: the first in a fresh context, kept by the page's service worker where it has one,
// then the page opened again in a new tab of that context.
async function secondVisit(url) {
  const first = await open(url);
  // A page that keeps itself registers its worker after the first frame, before the network goes quiet.
  if (await first.page.evaluate(() => navigator.serviceWorker.getRegistration().then(r => !!r)))
    await first.page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 15000 });
  await first.page.close();
  const again = await open(url, undefined, first.context);
  return again;
}

// Page weight: everything the page fetched, each file compressed as a server would send it.
{
  const fetched = [];
  const { context, page } = await open(gameUrl, undefined, null, fetched);
  await page.waitForLoadState('networkidle');
  let raw = 0;
  let gz = 0;
  console.log('page weight (each file gzip -9):');
  let program = 0;
  for (const f of fetched) {
    const z = gzipSync(f.body, { level: 9 }).length;
    raw += f.body.length;
    gz += z;
    if (/nuberapo\.(js|wasm)$/.test(f.url)) program += z;
    console.log(`  ${new URL(f.url).pathname.padEnd(22)} ${kb(f.body.length).padStart(8)} KiB  gzip ${kb(z).padStart(7)} KiB`);
  }
  console.log(`  ${'total'.padEnd(22)} ${kb(raw).padStart(8)} KiB  gzip ${kb(gz).padStart(7)} KiB (${gz} bytes)`);
  console.log(`  of which the page around the program (all but nuberapo.js and .wasm): gzip ${kb(gz - program)} KiB`);
  // What the service worker keeps for offline play (fetched once more, after the first frame).
  const kept = await page.evaluate(async () => {
    if (!('serviceWorker' in navigator) || !(await navigator.serviceWorker.getRegistration())) return [];
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise(resolve => setTimeout(resolve, 50));
    const names = await caches.keys();
    if (!names.length) return [];
    const cache = await caches.open(names[0]);
    return Promise.all((await cache.keys()).map(async r => [new URL(r.url).pathname, (await (await cache.match(r)).arrayBuffer()).byteLength]));
  }).catch(() => []);
  if (kept.length)
    console.log(`  kept for offline play: ${kept.length} files, ${kb(kept.reduce((a, [, n]) => a + n, 0))} KiB (${kept.map(k => k[0]).join(' ')})`);
  await context.close();
}

// Start-up, first and second visit: navigation start to the first frame painted, the pages taking turns.
async function rounds(title, visit) {
  const times = Object.fromEntries(contenders.map(([name]) => [name, []]));
  for (let i = 0; i < runs + 1; ++i) {
    for (const [name, url] of contenders) {
      const { context, page } = await visit(url);
      const t = await page.evaluate(() => window.nuberapoFirstFramePainted);
      if (i > 0) times[name].push(t);  // the first round only warms Chromium up
      await context.close();
    }
  }
  const b = median(times.bare);
  console.log(`${title}, navigation start to first frame painted, median of ${runs} fresh contexts each:`);
  for (const [name] of contenders) {
    const m = median(times[name]);
    const sorted = [...times[name]].sort((x, y) => x - y);
    // Each round's own ratio too: the machine's load moves a round's pages together.
    const paired = median(times[name].map((t, i) => t / times.bare[i]));
    console.log(`  ${name}: ${m.toFixed(1)} ms (${sorted[0].toFixed(0)}-${sorted[sorted.length - 1].toFixed(0)})` +
                (name === 'bare' ? '' : `   ratio to the bare page ${(m / b).toFixed(2)}, median of the rounds' ratios ${paired.toFixed(2)}`));
    console.log(`    runs ${times[name].map(t => t.toFixed(0)).join(' ')}`);
  }
}
await rounds('start-up', url => open(url));
await rounds('second visit', secondVisit);

// One key: a key-down event dispatched in the page, the game's handler, the redraw and the canvas put.
{
  const { context, page } = await open(gameUrl);
  const result = await page.evaluate(() => {
    const press = code => window.dispatchEvent(new KeyboardEvent('keydown', { keyCode: code, bubbles: true, cancelable: true }));
    const batch = 200;
    const samples = { step: [], still: [] };
    for (let s = 0; s < 60; ++s) {
      // Right then Left: two steps where the way is clear (a strike where it is not), back where it started.
      let t0 = performance.now();
      for (let i = 0; i < batch; ++i) press(i & 1 ? 37 : 39);
      samples.step.push((performance.now() - t0) * 1000 / batch);
      // Left at the start of the course: no rule moves anything, but the frame is drawn and put again.
      t0 = performance.now();
      while (/\[(\d+)\//.exec(document.title)[1] !== '0') press(37);
      t0 = performance.now();
      for (let i = 0; i < batch; ++i) press(37);
      samples.still.push((performance.now() - t0) * 1000 / batch);
    }
    return samples;
  });
  console.log(`one key handled and drawn in the page, median of 60 batches of 200 (µs per key):`);
  console.log(`  Right/Left ${median(result.step).toFixed(1)} µs   Left with no move ${median(result.still).toFixed(1)} µs`);
  await context.close();
}

await browser.close();
if (server.exitCode === null && server.signalCode === null) {
  server.kill();
  await once(server, 'exit');
}
