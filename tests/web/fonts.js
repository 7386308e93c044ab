// A web menu in a language whose texts need a carried font: shown in that language, the button's
// text asks for the font after its own, and the browser loads the carried file for it.
// Usage: node fonts.js MENU_FOLDER LANGUAGE
'use strict';

const path = require('path');
const { Browser } = require('./browser');

async function main() {
  const [menu, language] = process.argv.slice(2);
  const browser = await Browser.launch();
  const failures = [];
  try {
    const page = await browser.newPage(640, 480);
    await page.goto('file://' + path.resolve(menu, 'index.html') + '#page=0&still&lang=' + language);
    const used = await page.waitFor(`(() => {
      if (document.documentElement.getAttribute('data-menuvia-shown') === null) return null;
      const faces = Array.from(document.fonts).filter((f) => f.family.replace(/"/g, '').startsWith('Menuvia language font'));
      const loaded = faces.filter((f) => f.status === 'loaded');
      const button = document.querySelector('.mv-obj button') || document.querySelector('.mv-obj[data-name="Button"]');
      if (!loaded.length || !button) return null;
      return { faces: faces.length, family: getComputedStyle(button).fontFamily, text: button.textContent,
        lang: document.documentElement.lang };
    })()`, 'the carried font loaded for the ' + language + ' texts', 15000).catch(async (e) => {
      failures.push(e.message + ': ' + JSON.stringify(await page.eval(`({ lang: document.documentElement.lang,
        faces: Array.from(document.fonts).map((f) => f.family + ' ' + f.status),
        sheets: Array.from(document.styleSheets).map((s) => s.href),
        buttons: Array.from(document.querySelectorAll('.mv-obj')).map((o) => o.outerHTML.slice(0, 200)) })`)));
      return null;
    });
    if (used) {
      console.log(`${used.lang}: "${used.text}" in ${used.family}; ${used.faces} carried face(s) loaded`);
      if (!/Menuvia language font 1/.test(used.family)) failures.push('the button does not fall back on the carried font');
      if (used.lang !== language) failures.push('the menu is shown in ' + used.lang);
    }
    if (page.errors.length) failures.push('script errors: ' + page.errors.join('; '));
  } finally {
    await browser.close();
  }
  for (const f of failures) console.log('FAILED: ' + f);
  process.exit(failures.length ? 1 : 0);
}

main().catch((e) => { console.error(e.message); process.exit(1); });
