// The web menu speaks the browser's language: for each case the browser asks for languages (as
// Chromium started with --lang or sending Accept-Language does), and the menu shows that language's
// texts, its own texts when it has none of them, and lays a language written right to left out so.
// Usage: node languages.js MENU_FOLDER [--switch]  (the menu exported by test_texts_web.cpp)
'use strict';

const path = require('path');
const { Browser } = require('./browser');

function expect(ok, what) {
  if (!ok) throw new Error('expected: ' + what);
  console.log('ok: ' + what);
}

const cases = [
  { accept: 'de-DE,de;q=0.9,en;q=0.8', title: 'Nordwind', caption: 'Installieren', window: 'Willkommen', lang: 'de', dir: 'ltr' },
  { accept: 'pt-BR,pt;q=0.9', title: 'Vento Norte', caption: 'Instalar', window: 'Bem-vindo', lang: 'pt', dir: 'ltr' },
  { accept: 'fr-FR,fr;q=0.9', title: 'Northwind', caption: 'Install', window: 'Welcome', lang: 'en', dir: null },
  { accept: 'ar', title: 'الرياح الشمالية', caption: 'تثبيت', window: 'أهلا', lang: 'ar', dir: 'rtl' },
];

// With the project's switch: a French browser gets the menu's own texts and the switch offers the
// menu's languages; choosing German reloads the menu in German.
async function languageSwitch(browser, menu) {
  const page = await browser.newPage(1000, 700);
  const ua = (await page.eval('navigator.userAgent'));
  await page.send('Emulation.setUserAgentOverride', { userAgent: ua, acceptLanguage: 'fr-FR,fr' });
  await page.goto('file://' + path.resolve(menu, 'index.html'));
  await page.waitFor(`document.documentElement.getAttribute('data-menuvia-shown') === '0'`, 'the first page');
  const options = await page.eval(`Array.from(document.querySelectorAll('.mv-language select option')).map((o) => o.value).join(',')`);
  expect(options === 'en,ar,de,pt', 'the switch offers the own language and every translation (' + options + ')');
  expect(await page.eval(`document.querySelector('.mv-language select').getAttribute('aria-label')`) === 'Language',
    'the switch is named for screen readers');
  expect(await page.eval(`document.querySelector('.mv-language select').value`) === 'en', 'the switch shows the own language');
  await page.eval(`(() => { const s = document.querySelector('.mv-language select'); s.value = 'de';
    s.dispatchEvent(new Event('change')); return true; })()`);
  await page.waitFor(`document.title === 'Nordwind' && document.documentElement.getAttribute('data-menuvia-shown') === '0'`,
    'the menu in German');
  expect(await page.eval(`document.querySelector('.mv-button-caption').textContent`) === 'Installieren',
    'after choosing German the button says "Installieren"');
  expect(await page.eval(`document.querySelector('.mv-language select').value`) === 'de', 'the switch shows German');
  expect(page.errors.length === 0, 'no script errors ' + page.errors.join('; '));
  await page.close();
}

async function main() {
  const menu = process.argv[2];
  const browser = await Browser.launch();
  try {
    if (process.argv[3] === '--switch') {
      await languageSwitch(browser, menu);
      return;
    }
    for (const c of cases) {
      const page = await browser.newPage(1000, 700);
      const ua = (await page.eval('navigator.userAgent'));
      await page.send('Emulation.setUserAgentOverride', { userAgent: ua, acceptLanguage: c.accept });
      await page.goto('file://' + path.resolve(menu, 'index.html'));
      await page.waitFor(`document.documentElement.getAttribute('data-menuvia-shown') === '0'`, 'the first page');
      const seen = await page.eval(`({ title: document.title,
        caption: document.querySelector('.mv-button-caption').textContent,
        window: document.querySelector('.mv-window').getAttribute('aria-label'),
        lang: document.documentElement.getAttribute('lang'), dir: document.documentElement.getAttribute('dir'),
        languages: navigator.languages.join(',') })`);
      const what = c.accept + ' (' + seen.languages + ')';
      expect(seen.title === c.title, what + ': the title is "' + c.title + '" (' + seen.title + ')');
      expect(seen.caption === c.caption, what + ': the button says "' + c.caption + '" (' + seen.caption + ')');
      expect(seen.window === c.window, what + ': the page is named "' + c.window + '" (' + seen.window + ')');
      expect(seen.lang === c.lang, what + ': the document\'s language is ' + c.lang + ' (' + seen.lang + ')');
      expect(seen.dir === c.dir, what + ': the text direction is ' + c.dir + ' (' + seen.dir + ')');
      expect(page.errors.length === 0, what + ': no script errors ' + page.errors.join('; '));
      await page.close();
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => { console.log(e.message); process.exit(1); });
