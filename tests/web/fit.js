// The web menu in browser windows of several sizes: a page larger than the window shrinks to fit
// it, keeping its shape, never grows above 100 %, and follows the window when it is resized or a
// phone turns. Usage: node fit.js MENU_FOLDER SHOTS_FOLDER
'use strict';

const fs = require('fs');
const path = require('path');
const { Browser } = require('./browser');

// The main page window's shown box and its own (unscaled) size.
const Measure = `(() => {
  const w = document.querySelector('.mv-window:not(.mv-full)');
  if (!w || document.documentElement.getAttribute('data-menuvia-shown') === null) return null;
  const r = w.getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height,
    ownWidth: w.offsetWidth, ownHeight: w.offsetHeight, vw: innerWidth, vh: innerHeight };
})()`;

async function main() {
  const [menu, shots] = process.argv.slice(2);
  fs.mkdirSync(shots, { recursive: true });
  const browser = await Browser.launch();
  const failures = [];
  const check = (ok, what) => { if (!ok) failures.push(what); };
  try {
    const page = await browser.newPage(800, 500);
    await page.goto('file://' + path.resolve(menu, 'index.html') + '#page=0&still');
    const sizes = [[800, 500, 'small'], [1600, 1000, 'large'], [390, 844, 'phone'], [844, 390, 'phone turned']];
    for (const [width, height, name] of sizes) {
      await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
      // Resizing reaches the page through the window's resize event: waited for until the page is
      // placed for the new size (inside it, shrunk or at 100 %), or it times out.
      let m;
      try {
        m = await page.waitFor(`(() => { const m = ${Measure}; if (!m || m.vw !== ${width} || m.vh !== ${height}) return null;
          const inside = m.left >= -0.5 && m.top >= -0.5 && m.right <= m.vw + 0.5 && m.bottom <= m.vh + 0.5;
          const fits = m.ownWidth <= m.vw && m.ownHeight <= m.vh;
          return inside && (fits ? Math.abs(m.width - m.ownWidth) < 0.5 : m.width < m.ownWidth) ? m : null; })()`,
        'the page placed in a ' + name + ' window');
      } catch (e) {
        failures.push(e.message + ': ' + JSON.stringify(await page.eval(Measure)));
        continue;
      }
      const scale = m.width / m.ownWidth;
      console.log(`${name} ${width}x${height}: page ${m.ownWidth}x${m.ownHeight} shown at ${(scale * 100).toFixed(1)} %` +
        ` at ${m.left.toFixed(0)},${m.top.toFixed(0)}`);
      check(m.left >= -0.5 && m.top >= -0.5 && m.right <= width + 0.5 && m.bottom <= height + 0.5,
        name + ': the page is not all inside the window');
      check(scale <= 1.0001, name + ': the page grew above 100 %');
      check(Math.abs(m.width / m.height - m.ownWidth / m.ownHeight) < 0.01, name + ': the page lost its shape');
      const fits = m.ownWidth <= width && m.ownHeight <= height;
      check(fits ? scale > 0.9999 : scale < 1, name + (fits ? ': a page that fits was scaled' : ': not scaled'));
      fs.writeFileSync(path.join(shots, `fit-${width}x${height}.png`), await page.screenshot());
    }
    check(page.errors.length === 0, 'script errors: ' + page.errors.join('; '));
  } finally {
    await browser.close();
  }
  for (const f of failures) console.log('FAILED: ' + f);
  process.exit(failures.length ? 1 : 0);
}

main().catch((e) => { console.error(e.message); process.exit(1); });
