// The web menu at device pixel ratios 1 and 2: at 2 the browser takes the pictures drawn at twice
// the size and draws their detail (one-pixel stripes stay stripes), at 1 it takes the picture the
// player shows. Usage: node sharp.js MENU_FOLDER SHOTS_FOLDER
'use strict';

const fs = require('fs');
const path = require('path');
const { Browser, decodePng } = require('./browser');

const Measure = (name) => `(() => {
  if (document.documentElement.getAttribute('data-menuvia-shown') === null) return null;
  const o = Array.from(document.querySelectorAll('.mv-obj')).find((e) => e.getAttribute('data-name') === ${JSON.stringify(name)});
  const img = o && o.querySelector('.mv-img');
  if (!img || !img.complete || !img.currentSrc) return null;
  const r = img.getBoundingClientRect();
  return { src: img.currentSrc.replace(/^.*\\/menu\\/img\\//, 'menu/img/'), srcset: img.getAttribute('srcset') || '',
    natural: img.naturalWidth, shown: r.width, box: o.offsetWidth, left: r.left, top: r.top, height: r.height };
})()`;

// Whether the middle row of a screenshot alternates dark and light from pixel to pixel.
function alternates(png) {
  const y = Math.floor(png.height / 2);
  let changes = 0;
  for (let x = 4; x + 5 < png.width; x++) {
    const a = png.data[(y * png.width + x) * 4 + 1], b = png.data[(y * png.width + x + 1) * 4 + 1];
    if (Math.abs(a - b) >= 128) changes++;
  }
  return changes >= png.width - 10;
}

async function main() {
  const [menu, shots] = process.argv.slice(2);
  fs.mkdirSync(shots, { recursive: true });
  const browser = await Browser.launch();
  const failures = [];
  const check = (ok, what) => { if (!ok) failures.push(what); };
  try {
    for (const ratio of [1, 2]) {
      const page = await browser.newPage(640, 480);
      await page.send('Emulation.setDeviceMetricsOverride', { width: 640, height: 480, deviceScaleFactor: ratio, mobile: false });
      await page.goto('file://' + path.resolve(menu, 'index.html') + '#page=0&still');
      for (const name of ['Photo', 'Title', 'Plain']) {
        const m = await page.waitFor(Measure(name), name + ' shown at ratio ' + ratio);
        console.log(`ratio ${ratio}: ${name} ${m.src} natural ${m.natural} px for ${m.box} px` + (m.srcset ? ' (srcset)' : ''));
        check(Math.abs(m.shown - m.box) < 0.5, `${name} at ratio ${ratio} is shown ${m.shown} px wide, not its box's ${m.box}`);
        // srcset reports the chosen file's size divided by its density: which file it took is told
        // by currentSrc, the files' own sizes by the export's test.
        const files = m.srcset ? m.srcset.split(', ').map((f) => f.split(' ')[0]) : [m.src];
        const want = name === 'Plain' ? files[0] : files[ratio - 1];
        check(name === 'Plain' ? !m.srcset : files.length === 2, `${name}: srcset "${m.srcset}"`);
        check(m.src === want, `${name} at ratio ${ratio}: the browser took ${m.src}, not ${want}`);
        check(m.natural === m.box, `${name} at ratio ${ratio}: natural width ${m.natural} px for a box of ${m.box}`);
        if (name !== 'Photo') continue;
        // The clip is in CSS pixels; the screenshot has the screen's own pixels.
        const shot = await page.screenshot({ x: m.left + 10, y: m.top + m.height / 2 - 5, width: 60, height: 10 });
        fs.writeFileSync(path.join(shots, `photo-ratio-${ratio}.png`), shot);
        const png = decodePng(shot);
        check(png.width === 60 * ratio, `the screenshot at ratio ${ratio} is ${png.width} px wide`);
        if (ratio === 2) check(alternates(png), 'at ratio 2 the picture drawn lost its one-pixel stripes');
      }
      fs.writeFileSync(path.join(shots, `page-ratio-${ratio}.png`), await page.screenshot());
      check(page.errors.length === 0, 'script errors: ' + page.errors.join('; '));
      await page.close();
    }
  } finally {
    await browser.close();
  }
  for (const f of failures) console.log('FAILED: ' + f);
  process.exit(failures.length ? 1 : 0);
}

main().catch((e) => { console.error(e.message); process.exit(1); });
