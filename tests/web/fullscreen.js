// A full-screen web menu: the bars beside its scaled main page have the page's colour, the first
// click takes the browser to full screen, and after the viewer leaves it the next click goes back
// there unless the project allows Escape. Usage: node fullscreen.js MENU_FOLDER SHOTS ALLOW_ESCAPE COLOUR
'use strict';

const fs = require('fs');
const path = require('path');
const { Browser, decodePng } = require('./browser');

async function main() {
  const [menu, shots, allowEscape, colour] = process.argv.slice(2);
  fs.mkdirSync(shots, { recursive: true });
  const browser = await Browser.launch();
  const failures = [];
  const check = (ok, what) => { if (!ok) failures.push(what); };
  const asks = `Number(document.documentElement.getAttribute('data-menuvia-fullscreen-asks') || 0)`;
  try {
    const page = await browser.newPage(800, 400);
    await page.goto('file://' + path.resolve(menu, 'index.html'));
    const box = await page.waitFor(`(() => {
      const w = document.querySelector('.mv-window.mv-filling');
      if (!w || document.documentElement.getAttribute('data-menuvia-shown') === null) return null;
      const r = w.getBoundingClientRect();
      return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
    })()`, 'the main page filling the window');
    console.log(`page shown at ${box.left.toFixed(0)}..${box.right.toFixed(0)} of 800`);
    check(box.left > 20 && box.right < 780, 'the page leaves no bars beside it');
    const shot = await page.screenshot();
    fs.writeFileSync(path.join(shots, `fullscreen-${allowEscape}.png`), shot);
    const png = decodePng(shot);
    const at = (x, y) => { const o = (y * png.width + x) * 4; return '#' + [0, 1, 2].map((i) => png.data[o + i].toString(16).padStart(2, '0')).join(''); };
    for (const x of [5, Math.floor(box.left) - 5, Math.ceil(box.right) + 5, 795])
      check(at(x, 200) === colour, `the bar at x ${x} is ${at(x, 200)}, not the page's ${colour}`);

    await page.click(400, 200);
    await page.waitFor(`document.fullscreenElement && document.documentElement.getAttribute('data-menuvia-fullscreen')`,
      'full screen after the first click');
    // The viewer leaves full screen (the browser's Escape does this; a test cannot press the browser's own key).
    await page.eval(`document.exitFullscreen().then(() => true)`);
    await page.waitFor(`!document.fullscreenElement && !document.documentElement.hasAttribute('data-menuvia-fullscreen')`,
      'leaving full screen');
    const before = await page.eval(asks);
    await page.click(400, 200);
    if (allowEscape === 'true') {
      check(await page.eval(asks) === before, 'the menu asked for full screen again although Escape is allowed');
      check(await page.eval(`!document.fullscreenElement`), 'back in full screen although Escape is allowed');
    } else {
      check(await page.eval(asks) === before + 1, 'the menu did not ask for full screen again');
      await page.waitFor(`document.fullscreenElement && document.documentElement.getAttribute('data-menuvia-fullscreen')`,
        'full screen again after the next click').catch((e) => failures.push(e.message));
    }
    check(page.errors.length === 0, 'script errors: ' + page.errors.join('; '));
  } finally {
    await browser.close();
  }
  for (const f of failures) console.log('FAILED: ' + f);
  process.exit(failures.length ? 1 : 0);
}

main().catch((e) => { console.error(e.message); process.exit(1); });
