// Takes the README's pictures of the page in headless Chromium: the game after a few steps, and the About box.
// usage: node screenshots.mjs PAGE_DIR OUT_DIR
import { join } from 'node:path';
import { captionAfter, caption, frameBox, launch, openGame, serve, waitForDialog } from './harness.mjs';

const [pageDir, outDir] = process.argv.slice(2);
const server = await serve(pageDir);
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
await server.close();
