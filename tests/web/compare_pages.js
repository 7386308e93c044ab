// Each page of an exported web menu, shown at rest in headless Chromium, against the page as
// `menuvia-cli render --all` draws it: the share of the painted objects' pixels that lie within
// the tolerance. Usage:
//   node compare_pages.js MENU_FOLDER RENDER_FOLDER OUT_FOLDER [MIN_SHARE] [TOLERANCE]
// Prints one line per page and exits 1 when a page falls below MIN_SHARE (default 0.98).
'use strict';

const fs = require('fs');
const path = require('path');
const { Browser, decodePng, encodePng, compare } = require('./browser');

// Runs in the page: the painted pixels of the page's client area, in the order the browser paints
// the objects (tree order), as rectangles with a flag: painted objects set pixels, the browser's
// own controls clear them.
const MaskScript = `(() => {
  const client = document.querySelector('.mv-client');
  const origin = client.getBoundingClientRect();
  const rects = [];
  const clipOf = (e) => {
    let r = e.getBoundingClientRect();
    let box = { l: r.left, t: r.top, r: r.right, b: r.bottom };
    for (let p = e.parentElement; p && p !== client.parentElement; p = p.parentElement) {
      const s = getComputedStyle(p);
      if (s.overflow !== 'visible' || p === client) {
        // What a container shows of its content: inside its frame and its scroll bars.
        const q = p.getBoundingClientRect();
        const l = q.left + p.clientLeft, t = q.top + p.clientTop;
        box = { l: Math.max(box.l, l), t: Math.max(box.t, t), r: Math.min(box.r, l + p.clientWidth),
          b: Math.min(box.b, t + p.clientHeight) };
      }
    }
    return box;
  };
  for (const e of client.querySelectorAll('.mv-menubar, .mv-status, .mv-obj')) {
    if (!e.offsetParent && getComputedStyle(e).position !== 'fixed') continue;
    const b = clipOf(e);
    if (b.r <= b.l || b.b <= b.t) continue;
    rects.push([Math.round(b.l - origin.left), Math.round(b.t - origin.top), Math.round(b.r - origin.left),
      Math.round(b.b - origin.top), e.classList.contains('mv-painted') ? 1 : 0]);
  }
  return { x: origin.left, y: origin.top, w: origin.width, h: origin.height, rects };
})()`;

function buildMask(width, height, rects) {
  const mask = new Uint8Array(width * height);
  for (const [l, t, r, b, v] of rects)
    for (let y = Math.max(0, t); y < Math.min(height, b); y++) mask.fill(v, y * width + Math.max(0, l), y * width + Math.min(width, r));
  return mask;
}

async function main() {
  const [menu, renders, out, minArg, tolArg] = process.argv.slice(2);
  const min = minArg ? parseFloat(minArg) : 0.98;
  const tolerance = tolArg ? parseInt(tolArg, 10) : 16;
  fs.mkdirSync(out, { recursive: true });
  const references = fs.readdirSync(renders).filter((f) => f.endsWith('.png')).sort();
  const browser = await Browser.launch();
  let failed = 0;
  try {
    const page = await browser.newPage(1600, 1000);
    for (let i = 0; i < references.length; i++) {
      const url = 'file://' + path.resolve(menu, 'index.html') + '#page=' + i + '&still';
      await page.goto('about:blank');
      await page.goto(url);
      await page.waitFor(`document.documentElement.getAttribute('data-menuvia-shown') === '${i}'`, 'page ' + i);
      await page.waitFor(`Array.from(document.images).every((im) => im.complete)`, 'pictures of page ' + i);
      const shape = await page.eval(MaskScript);
      const shot = decodePng(await page.screenshot({ x: shape.x, y: shape.y, width: shape.w, height: shape.h }));
      const reference = decodePng(fs.readFileSync(path.join(renders, references[i])));
      const mask = buildMask(shot.width, shot.height, shape.rects);
      const r = compare(shot, reference, mask, tolerance);
      const name = references[i].replace(/\.png$/, '');
      fs.writeFileSync(path.join(out, name + '-browser.png'), encodePng(shot));
      fs.writeFileSync(path.join(out, name + '-diff.png'), encodePng(r.diff));
      const ok = r.share >= min;
      if (!ok) failed++;
      console.log(`page ${name}: ${(r.share * 100).toFixed(3)}% (${r.within} of ${r.counted}) painted pixels within ${tolerance} levels` +
        (ok ? '' : ' (below ' + (min * 100).toFixed(0) + '%)'));
    }
    if (page.errors.length) {
      console.log('script errors: ' + page.errors.join(' | '));
      failed++;
    }
  } finally {
    await browser.close();
  }
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e.stack || String(e)); process.exit(2); });
