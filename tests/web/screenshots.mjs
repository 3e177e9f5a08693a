// Takes the README's pictures of the page: the game after a few steps, and the About box, in headless
// Chromium (web.png, web-about.png) and Firefox ESR (firefox.png, firefox-about.png).
// usage: node screenshots.mjs PAGE_DIR OUT_DIR
import { join } from 'node:path';
import { drivers } from './drivers.mjs';
import { captionAfter, caption, frameBox, launch, openGame, serve, waitForDialog } from './harness.mjs';

const [pageDir, outDir] = process.argv.slice(2);
const server = await serve(pageDir);

{
  const browser = await launch();
  const { context, page } = await openGame(browser, server.url, { viewport: { width: 960, height: 260 } });
  for (let i = 0; i < 4; ++i) {
    const before = await caption(page);
    await page.keyboard.press('ArrowRight');
    await captionAfter(page, before, 'ArrowRight');
  }
  await page.screenshot({ path: join(outDir, 'web.png') });
  const box = await frameBox(page);
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await waitForDialog(page, true, 'a press on the frame');
  await page.screenshot({ path: join(outDir, 'web-about.png') });
  await context.close();
  await browser.close();
}

{
  const browser = await drivers.firefox.launch();
  const p = await browser.newPage({ width: 960, height: 260 });
  const text = () => p.evaluate(() => document.querySelector('.window.main .titlebar .caption').textContent);
  await p.goto(server.url);
  await p.waitFor(() => window.nuberapoFirstFramePainted, null, 'the first frame in Firefox');
  for (let i = 0; i < 4; ++i) {
    const before = await text();
    await p.press('ArrowRight');
    await p.waitFor(b => document.querySelector('.window.main .titlebar .caption').textContent !== b, before, 'a step in Firefox');
  }
  await p.page.screenshot({ path: join(outDir, 'firefox.png') });
  const r = await p.evaluate(() => {
    const b = document.querySelector('.window.main canvas.frame').getBoundingClientRect();
    return [b.left + b.width / 2, b.top + b.height / 2];
  });
  await p.click(r[0], r[1], 'left');
  await p.waitFor(() => !document.getElementById('modal-layer').hidden, null, 'the About box in Firefox');
  await p.page.screenshot({ path: join(outDir, 'firefox-about.png') });
  await p.close();
  await browser.close();
}
await server.close();
