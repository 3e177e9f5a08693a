// What the game's frame must show: sky by position, the ground band, the player's lines.
import assert from 'node:assert/strict';

const SKY_TOP = 0;
export const GROUND = 0xffc8c8;

// The colour that fills most of a region: the sky of a column, whatever stands in front of it.
function commonColour(frame, left, top, right, bottom) {
  const counts = new Map();
  for (let y = top; y < bottom; ++y)
    for (let x = left; x < right; ++x) {
      const p = frame.pixels[y * frame.width + x];
      counts.set(p, (counts.get(p) || 0) + 1);
    }
  return [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0];
}

function skyOf(pos, column) {
  const a = Math.min(255, Math.max(0, pos + column - 2));
  return (a << 16) | (255 - a);
}

export const hex = c => '#' + c.toString(16).padStart(6, '0');

export function checkFrame(frame, pos) {
  assert.equal(frame.width, 300);
  assert.equal(frame.height, 55);
  for (let i = 0; i < 12; ++i)
    assert.equal(hex(commonColour(frame, 25 * i, SKY_TOP, 25 * i + 25, 50)), hex(skyOf(pos, i)),
                 `sky of column ${i} at position ${pos}`);
  // The ground: a black outline around a pink band.
  for (let x = 0; x < 300; ++x) {
    assert.equal(hex(frame.pixels[50 * 300 + x]), '#000000', `ground's top edge at x ${x}`);
    assert.equal(hex(frame.pixels[54 * 300 + x]), '#000000', `ground's bottom edge at x ${x}`);
  }
  for (let y = 51; y < 54; ++y) {
    assert.equal(hex(frame.pixels[y * 300]), '#000000');
    assert.equal(hex(frame.pixels[y * 300 + 299]), '#000000');
    for (let x = 1; x < 299; ++x) assert.equal(hex(frame.pixels[y * 300 + x]), hex(GROUND), `ground at ${x}, ${y}`);
  }
  // The stick figure is drawn in black in its cell, at x 50 to 99.
  let black = 0;
  for (let y = 0; y < 50; ++y)
    for (let x = 50; x < 100; ++x) if (frame.pixels[y * 300 + x] === 0) ++black;
  assert.ok(black > 40, `the player's black lines in its cell (${black} pixels)`);
}

// Runs in the page: the 300 x 55 frame as the canvas holds it, as 0xRRGGBB numbers row by row. The
// canvas holds it enlarged, a device pixel for each of its own: each game pixel is read at its block's corner.
export function readFrameInPage() {
  // Read through a copy: the page's own canvas is never read back, and Chromium warns when it is often.
  const canvas = document.querySelector('.window.main canvas.frame');
  const copy = document.createElement('canvas');
  copy.width = canvas.width;
  copy.height = canvas.height;
  const g = copy.getContext('2d');
  g.drawImage(canvas, 0, 0);
  const data = g.getImageData(0, 0, canvas.width, canvas.height).data;
  const k = Math.max(1, Math.round(canvas.width / 300));
  const [width, height] = [canvas.width / k, canvas.height / k];
  const pixels = [];
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const i = 4 * (y * k * canvas.width + x * k);
      pixels.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    }
  return { width, height, pixels };
}

// Run in the page with a screenshot (base64 PNG) and the frame's own 300 x 55 pixels: where the frame
// lies in device pixels, how many per game pixel, and how many differ from the game pixel they show.
// A place a float's hair off a whole device pixel counts as that pixel; the screenshot says whether
// the blocks are really there. Off whole pixels it stops there, with `place` saying where it is.
export async function frameBlocksInPage({ png, source }) {
  const image = new Image();
  image.src = 'data:image/png;base64,' + png;
  await image.decode();
  const c = document.createElement('canvas');
  [c.width, c.height] = [image.width, image.height];
  const g = c.getContext('2d');
  g.drawImage(image, 0, 0);
  const ratio = window.devicePixelRatio;
  const r = document.querySelector('.window.main canvas.frame').getBoundingClientRect();
  const near = v => (Math.abs(v - Math.round(v)) < 0.05 ? Math.round(v) : v);
  const [left, top, width, height] = [r.left, r.top, r.width, r.height].map(v => near(v * ratio));
  const k = width / 300;
  if (![left, top, width, height, k].every(Number.isInteger))
    return { left, top, width, height, k, place: `${width} x ${height} at (${left}, ${top})` };
  const d = g.getImageData(left, top, width, height).data;
  let wrong = 0;
  let first = '';
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const i = 4 * (y * width + x);
      const p = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
      const want = source[Math.floor(y / k) * 300 + Math.floor(x / k)];
      if (p !== want && !wrong++) first = `${x}, ${y}: ${p.toString(16)} instead of ${want.toString(16)}`;
    }
  return { left, top, width, height, k, wrong, first };
}
