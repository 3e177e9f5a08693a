// Where the first frame's time goes, page by page: each file's arrival, the document's parsing, the .wasm
// compiled and instantiated, the first frame drawn and painted (ms from navigation start, medians of
// fresh contexts). Unlike measure.mjs it wraps WebAssembly's calls in the page to see them, so its
// totals run a little longer; it is for finding the next step, not for the figures.
// usage: node phases.mjs RUNS PAGE_DIR...
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { launch } from '../../tests/web/harness.mjs';

const [runsArg, ...dirs] = process.argv.slice(2);
const runs = Number(runsArg || 11);
const median = values => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const server = spawn(process.execPath, [fileURLToPath(new URL('serve.mjs', import.meta.url)), ...dirs],
                     { stdio: ['pipe', 'pipe', 'inherit'] });
const [line] = await once(createInterface({ input: server.stdout }), 'line');
const urls = JSON.parse(line);
const browser = await launch();

const marks = dirs.map(() => ({}));
for (let i = 0; i < runs + 1; ++i) {
  for (const [k, url] of urls.entries()) {
    const context = await browser.newContext({ viewport: { width: 1000, height: 500 } });
    await context.addInitScript(() => {
      const seen = window.nuberapoPhases = {};
      const wrap = (name, key) => {
        const original = WebAssembly[name];
        if (!original) return;
        WebAssembly[name] = function(...args) {
          return original.apply(this, args).then(result => { seen[key] ??= performance.now(); return result; });
        };
      };
      wrap('compileStreaming', 'compiled');
      wrap('compile', 'compiled');
      wrap('instantiate', 'instantiated');
      wrap('instantiateStreaming', 'instantiated');
    });
    const page = await context.newPage();
    await page.goto(url, { waitUntil: 'networkidle' });
    await page.waitForFunction(() => window.nuberapoFirstFramePainted, null, { timeout: 15000 });
    const m = await page.evaluate(() => {
      const out = { ...window.nuberapoPhases };
      const nav = performance.getEntriesByType('navigation')[0];
      out['document parsed'] = nav.domInteractive;
      out['DOMContentLoaded'] = nav.domContentLoadedEventEnd;
      for (const r of performance.getEntriesByType('resource')) out[`${new URL(r.name).pathname} in`] = r.responseEnd;
      out['frame drawn'] = window.nuberapoFirstFrame;
      out['frame painted'] = window.nuberapoFirstFramePainted;
      return out;
    });
    if (i > 0) for (const [key, value] of Object.entries(m)) (marks[k][key] ??= []).push(value);
    await context.close();
  }
}
for (const [k, dir] of dirs.entries()) {
  console.log(`${dir}:`);
  const rows = Object.entries(marks[k]).map(([key, values]) => [key, median(values)]).sort((a, b) => a[1] - b[1]);
  for (const [key, value] of rows) console.log(`  ${value.toFixed(1).padStart(7)}  ${key}`);
}
await browser.close();
server.kill();
