import { launch, serve, openGame } from './harness.mjs';
const server = await serve('/work/wt-web/build/web/page');
const b = await launch();
const { page } = await openGame(b, server.url, { deviceScaleFactor: 2, viewport: { width: 800, height: 400 } });
const shot = await page.screenshot({path: '/tmp/dpr2.png'});
console.log(await page.evaluate(async (png) => {
  const image = new Image(); image.src = 'data:image/png;base64,' + png; await image.decode();
  const c = document.createElement('canvas'); c.width = image.width; c.height = image.height;
  const g = c.getContext('2d'); g.drawImage(image, 0, 0);
  const r = document.querySelector('.window.main canvas.frame').getBoundingClientRect();
  const root = document.querySelector('.window.main');
  const out = [image.width, image.height, JSON.stringify(r), root.style.top, root.style.left];
  const x = Math.round(r.left*2) + 3;
  for (let y = Math.round(r.top*2) - 3; y < Math.round(r.top*2) + 4; y++) { const d = g.getImageData(x, y, 1, 1).data; out.push(y + ':' + [...d].slice(0,3).join(',')); }
  return out.join('\n');
}, shot.toString('base64')));
await b.close(); await server.close();
