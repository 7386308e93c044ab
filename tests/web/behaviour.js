// The web menu's behaviour in headless Chromium, observed through the DevTools protocol, on the
// exported behaviour fixture (see test_web_menu.cpp). Usage: node behaviour.js MENU_FOLDER
// Prints what it saw; exits 1 at the first expectation that does not hold.
'use strict';

const path = require('path');
const { Browser, sleep } = require('./browser');

const byName = (name) => `Array.from(document.querySelectorAll('.mv-obj')).find((e) => e.getAttribute('data-name') === ${JSON.stringify(name)})`;
const centre = (name) => `(() => { const r = ${byName(name)}.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`;
const logText = `${byName('Log')}.querySelector('textarea').value`;

function expect(ok, what) {
  if (!ok) throw new Error('expected: ' + what);
  console.log('ok: ' + what);
}

async function clickObject(page, name) {
  const [x, y] = await page.eval(centre(name));
  await page.click(x, y);
}

async function answer(page, button) {
  const xy = await page.waitFor(`(() => { const b = document.querySelector('.mv-dialog [data-answer="${button}"]');
    if (!b) return null; const r = b.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`,
  'the message box');
  await page.click(xy[0], xy[1]);
  await page.waitFor(`!document.querySelector('.mv-dialog [data-answer]')`, 'the message box to close');
}

async function main() {
  const menu = process.argv[2];
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage(1200, 800);
    await page.goto('file://' + path.resolve(menu, 'index.html'));

    // The login: a wrong code is refused with the project's message, the right one (typed without
    // the entry's spaces) lets in; the check runs on the salted hashes only.
    const typeCode = async (code) => {
      await page.waitFor(`document.querySelector('.mv-login input')`, 'the login dialog');
      await page.eval(`(() => { const i = document.querySelector('.mv-login input'); i.value = ''; i.focus(); return true; })()`);
      await page.send('Input.insertText', { text: code });
      await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
      await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
    };
    await typeCode('open sesame');
    await page.waitFor(`document.querySelector('.mv-message-text')`, 'the login\'s error message');
    expect(await page.eval(`document.querySelector('.mv-message-text').textContent`) === 'Invalid user name, password or authentication code.',
      'a wrong code (the letters\' case differs) is refused with the project\'s message');
    await answer(page, 'ok');
    await typeCode('OpenSesame');
    await page.waitFor(`document.documentElement.getAttribute('data-menuvia-shown') === '0'`, 'the first page');
    expect(true, 'the right code, typed without the entry\'s spaces, opens the menu');
    await page.waitFor(`Array.from(document.images).every((im) => im.complete)`, 'the pictures');

    // A fade button's opacity goes from its normal to its mouse-over value in 25 ms steps.
    await page.eval(`window.__opacities = []; new MutationObserver(() => {
      window.__opacities.push(${byName('Hover')}.querySelector('.mv-img').style.opacity); })
      .observe(${byName('Hover')}.querySelector('.mv-img'), { attributes: true, attributeFilter: ['style'] }); true`);
    const before = await page.eval(`${byName('Hover')}.querySelector('.mv-img').style.opacity`);
    const [hx, hy] = await page.eval(centre('Hover'));
    await page.mouse('mouseMoved', hx, hy);
    await page.waitFor(`${byName('Hover')}.querySelector('.mv-img').style.opacity === '0.5'`, 'the mouse-over opacity');
    const steps = await page.eval('window.__opacities');
    console.log(`fade button opacity: ${before} then ${steps.join(', ')}`);
    expect(before === '0.1' && JSON.stringify(steps) === JSON.stringify(['0.2', '0.3', '0.4', '0.5']),
      'the fade button fades from 10 % to 50 % in four steps of 10');
    await page.mouse('mouseMoved', 5, 5);

    // A click runs its list in order: both texts are set before the message asks.
    await clickObject(page, 'Order');
    await page.waitFor(`document.querySelector('.mv-dialog .mv-message-text')`, 'the message');
    expect(await page.eval(`document.querySelector('.mv-dialog .mv-message-text').textContent`) === 'Proceed?',
      'the message shows its text');
    expect(await page.eval(logText) === 'two', 'the texts were set in list order before the message (Log reads "two")');
    await answer(page, 'no');
    await page.waitFor(`${logText} === 'answered no'`, 'the No branch');
    expect(true, 'answering No runs the No branch');
    await clickObject(page, 'Order');
    await answer(page, 'yes');
    await page.waitFor(`${logText} === 'answered yes'`, 'the Yes branch');
    expect(true, 'answering Yes runs the Yes branch');

    // Show modal: a window that blocks the page below; the list goes on when it closes.
    await clickObject(page, 'Modal');
    await page.waitFor(`Array.from(document.querySelectorAll('.mv-window')).some((w) => w.getAttribute('aria-label') === 'Dialog page')`, 'the modal page');
    await page.waitFor(`Array.from(document.images).every((im) => im.complete)`, 'the pictures');
    const [ox, oy] = await page.eval(centre('Order'));
    const blocked = await page.eval(`document.elementFromPoint(${ox}, ${oy}).classList.contains('mv-backdrop')`);
    expect(blocked, 'the modal page\'s backdrop covers the page below');
    await page.click(ox, oy);
    await sleep(150);
    expect(!(await page.eval(`!!document.querySelector('.mv-dialog')`)) && (await page.eval(logText)) === 'answered yes',
      'a click on the page below does nothing while the modal page is open');
    await clickObject(page, 'Close');
    await page.waitFor(`${logText} === 'after modal'`, 'the list after the modal page');
    expect(true, 'the actions after the modal page run once it has closed');

    // Set object text on a fading effect label: it fades out, changes, fades back.
    const oldSrc = await page.eval(`${byName('Status')}.querySelector('.mv-img').getAttribute('src')`);
    await page.eval(`window.__label = []; new MutationObserver(() => {
      window.__label.push(${byName('Status')}.querySelector('.mv-box').style.opacity); })
      .observe(${byName('Status')}.querySelector('.mv-box'), { attributes: true, attributeFilter: ['style'] }); true`);
    await clickObject(page, 'Label');
    await page.waitFor(`${byName('Status')}.querySelector('.mv-img').getAttribute('src') !== ${JSON.stringify(oldSrc)}`, 'the new text');
    await page.waitFor(`${byName('Status')}.querySelector('.mv-box').style.opacity === '1'`, 'the label to fade back');
    const fades = await page.eval('window.__label');
    console.log('label opacity while its text changes: ' + fades.join(', '));
    expect(fades.includes('0') && fades.indexOf('0') > 0 && fades[fades.length - 1] === '1',
      'set object text fades the label out, shows the new text and fades it back');

    // Go to page: the same window shows the target page, whose show actions do not run.
    await clickObject(page, 'Go');
    await page.waitFor(`document.documentElement.getAttribute('data-menuvia-shown') === '1'`, 'the second page');
    const windows = await page.eval(`document.querySelectorAll('.mv-window').length`);
    expect(windows === 1, 'go to page keeps one window');
    expect(await page.eval(`${byName('SecondLog')}.querySelector('textarea').value`) === 'untouched',
      'the target page\'s show actions did not run');
    expect(await page.eval(`!${byName('Order')}`), 'the first page\'s objects are gone');
    expect(await page.eval(`document.querySelector('.mv-window .mv-caption').textContent`) === 'Second page',
      'the window shows the target page\'s caption');

    // Exit: the exit page, then the end.
    await clickObject(page, 'Quit');
    await page.waitFor(`Array.from(document.querySelectorAll('.mv-window')).some((w) => w.getAttribute('aria-label') === 'Goodbye')`, 'the exit page');
    expect(true, 'the exit action shows the exit page');
    await page.waitFor(`document.documentElement.getAttribute('data-menuvia-ended') === 'true'`, 'the end', 10000);
    expect(true, 'the menu ends after the exit page');
    if (page.errors.length) throw new Error('script errors: ' + page.errors.join(' | '));
  } finally {
    await browser.close();
  }
}

main().then(() => process.exit(0), (e) => { console.error(e.message); process.exit(1); });
