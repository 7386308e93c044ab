// Time from opening an exported web menu's index.html to its first page painted (data loaded,
// window built, pictures decoded), in headless Chromium, as the median of several openings in
// fresh tabs. Usage: node first_paint.js MENU_FOLDER [RUNS] [PAGE]
'use strict';

const path = require('path');
const { Browser } = require('./browser');

async function main() {
  const [menu, runsArg, pageArg] = process.argv.slice(2);
  const runs = parseInt(runsArg || '15', 10);
  const pageIndex = parseInt(pageArg || '0', 10);
  const browser = await Browser.launch();
  const times = [];
  try {
    for (let i = 0; i < runs; i++) {
      const page = await browser.newPage(1280, 800);
      await page.goto('file://' + path.resolve(menu, 'index.html') + `#page=${pageIndex}&still`);
      const ms = await page.waitFor(`(() => {
        if (document.documentElement.getAttribute('data-menuvia-shown') !== '${pageIndex}') return 0;
        if (!Array.from(document.images).every((im) => im.complete)) return 0;
        return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(performance.now()))));
      })()`, 'the first page');
      times.push(ms);
      await page.close();
    }
  } finally {
    await browser.close();
  }
  times.sort((a, b) => a - b);
  console.log(`first page painted in headless Chromium: median ${times[times.length >> 1].toFixed(1)} ms ` +
    `(min ${times[0].toFixed(1)}, max ${times[times.length - 1].toFixed(1)}, ${runs} runs)`);
}

main().catch((e) => { console.error(e.message); process.exit(1); });
