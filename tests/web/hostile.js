// The hostile fixture (see test_web_menu.cpp) in headless Chromium: every text field carries script,
// markup, javascript: addresses and CSS. Nothing of it may run, and every text must be shown as it
// was written. Usage: node hostile.js MENU_FOLDER TEXT
'use strict';

const path = require('path');
const { Browser, sleep } = require('./browser');

function expect(ok, what) {
  if (!ok) throw new Error('expected: ' + what);
  console.log('ok: ' + what);
}

async function main() {
  const [menu, text] = process.argv.slice(2);
  const T = JSON.stringify(text);
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage(1200, 800);
    await page.goto('file://' + path.resolve(menu, 'index.html'));
    await page.waitFor(`document.documentElement.getAttribute('data-menuvia-shown') === '0'`, 'the page');
    const pwned = `typeof window.__pwned !== 'undefined' || typeof window.parent.__pwned !== 'undefined'`;
    expect(!(await page.eval(pwned)), 'no injected script ran while the page was shown');
    expect(await page.eval(`document.title === ${T}`), 'the title is the project title, literally');
    expect(await page.eval(`document.querySelector('.mv-caption').textContent === ${T}`), 'the caption is shown literally');
    const button = `Array.from(document.querySelectorAll('.mv-obj')).find((e) => e.getAttribute('data-name') === ${T} && e.tagName === 'BUTTON')`;
    expect(await page.eval(`!!${button} && ${button}.textContent === ${T} && ${button}.title === ${T}`),
      'the button\'s caption and hint are shown literally');
    expect(await page.eval(`document.querySelector('.mv-memo').value === ${T}`), 'the memo shows its text literally');
    expect(await page.eval(`document.querySelector('.mv-status-panel').textContent === ${T}`), 'the status panel literally');
    expect(await page.eval(`document.querySelector('.mv-group-caption').textContent === ${T}`), 'the group box caption literally');
    expect(await page.eval(`document.querySelector('.mv-tab').textContent === ${T}`), 'the tab caption literally');
    expect(await page.eval(`document.querySelector('.mv-menubar-item').textContent === ${T}.replace(/&(.)/g, '$1')`),
      'the menu bar item literally');
    expect(await page.eval(`document.querySelector('.mv-rich').textContent.includes('<script>') && !document.querySelector('.mv-rich a, .mv-rich script, .mv-rich img')`),
      'the rich text shows its markup as text and makes no links, scripts or pictures');
    expect(await page.eval(`Array.from(document.querySelectorAll('*')).every((e) => Array.from(e.attributes).every((a) => !/^on/i.test(a.name)))`),
      'no element carries an event attribute');
    expect(await page.eval(`Array.from(document.scripts).every((s) => /\\/menu\\/(menuvia\\.js|data\\/[a-z0-9-]+\\.js)$/.test(s.src))`),
      'the only scripts are the menu\'s own');
    expect(await page.eval(`Array.from(document.querySelectorAll('iframe')).every((f) => !/^(javascript|data):/i.test(f.getAttribute('src') || ''))`),
      'no frame shows a javascript: or data: address');
    expect(await page.eval(`Array.from(document.images).every((i) => /^menu\\/img\\/[0-9a-f]+\\.png$/.test(i.getAttribute('src')))`),
      'every picture is one of the menu\'s own');

    // The button's list: a message, a text set on the memo, and refused addresses.
    const [x, y] = await page.eval(`(() => { const r = ${button}.getBoundingClientRect(); return [r.left + 5, r.top + 5]; })()`);
    await page.click(x, y);
    await page.waitFor(`document.querySelector('.mv-dialog .mv-message-text')`, 'the message');
    expect(await page.eval(`document.querySelector('.mv-dialog .mv-message-text').textContent === ${T}`), 'the message text is shown literally');
    await page.eval(`document.querySelector('.mv-dialog [data-answer="ok"]').click(); true`);
    await page.waitFor(`document.querySelector('.mv-memo').value === ${T} + '!'`, 'the set text');
    expect(true, 'set object text puts the text in literally');
    // The popup menu's item shows the same way.
    await page.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'right', buttons: 2, clickCount: 1 });
    await page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'right', buttons: 0, clickCount: 1 });
    await page.waitFor(`document.querySelector('.mv-menu .mv-menu-text')`, 'the popup menu');
    expect(await page.eval(`document.querySelector('.mv-menu .mv-menu-text').textContent === ${T}.replace(/&(.)/g, '$1')`),
      'the popup menu item is shown literally');
    await sleep(300);
    expect(!(await page.eval(pwned)), 'no injected script ran after the clicks');
    if (page.errors.length) throw new Error('script errors: ' + page.errors.join(' | '));
  } finally {
    await browser.close();
  }
}

main().then(() => process.exit(0), (e) => { console.error(e.message); process.exit(1); });
