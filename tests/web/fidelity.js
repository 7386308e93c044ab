// The web menu's splitters, tab icons, menu bitmaps and short cuts and open-file parameters in
// headless Chromium, on the exported fidelity fixture (see test_web_menu.cpp), observed through the
// DevTools protocol. Usage: node fidelity.js MENU_FOLDER splitter|tabs|menus|open SHOTS_FOLDER
// Prints what it saw and saves screenshots; exits 1 at the first expectation that does not hold.
'use strict';

const fs = require('fs');
const path = require('path');
const { Browser, decodePng, sleep } = require('./browser');

const byName = (name) => `Array.from(document.querySelectorAll('.mv-obj')).find((e) => e.getAttribute('data-name') === ${JSON.stringify(name)})`;
const rectOf = (name) => `(() => { const r = ${byName(name)}.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; })()`;
const logText = `${byName('Log')}.querySelector('textarea').value`;

function expect(ok, what) {
  if (!ok) throw new Error('expected: ' + what);
  console.log('ok: ' + what);
}

async function shot(page, folder, name) {
  fs.mkdirSync(folder, { recursive: true });
  const file = path.join(folder, name + '.png');
  fs.writeFileSync(file, await page.screenshot());
  console.log('screenshot: ' + file);
}

// Key events as the keyboard makes them; modifiers: Alt 1, Ctrl 2, Shift 8.
async function press(page, key, code, vk, modifiers = 0) {
  await page.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key, code, windowsVirtualKeyCode: vk, modifiers });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: vk, modifiers });
}

async function setLog(page, text) {
  await page.eval(`${byName('Log')}.querySelector('textarea').value = ${JSON.stringify(text)}, true`);
}

const near = (a, b) => Math.abs(a - b) <= 0.5;

async function splitter(page, shots) {
  const before = { left: await page.eval(rectOf('LeftPane')), split: await page.eval(rectOf('Split')),
    right: await page.eval(rectOf('RightPane')) };
  console.log('before: ' + JSON.stringify(before));
  expect(near(before.left.w, 120) && near(before.split.x, before.left.x + 120) && near(before.right.x, before.split.x + 6),
    'the left pane is 120 pixels wide, the splitter and the right pane follow it');
  await shot(page, shots, 'splitter-before');

  // A mouse drag, 40 pixels to the right in steps: the neighbour follows while the button is down.
  const y = before.split.y + before.split.h / 2;
  let x = before.split.x + 3;
  await page.mouse('mouseMoved', x, y);
  await page.mouse('mousePressed', x, y, 'left', 1);
  for (let i = 1; i <= 4; i++) await page.mouse('mouseMoved', x + 10 * i, y, 'left');
  const during = await page.eval(rectOf('LeftPane'));
  expect(near(during.w, 160), 'while the button is down the left pane is already 40 pixels wider (' + during.w + ')');
  await page.mouse('mouseReleased', x + 40, y, 'left', 1);
  const after = { left: await page.eval(rectOf('LeftPane')), split: await page.eval(rectOf('Split')),
    right: await page.eval(rectOf('RightPane')) };
  console.log('after a drag of 40: ' + JSON.stringify(after));
  expect(near(after.left.w, 160) && near(after.split.x, before.split.x + 40), 'the splitter moved 40 pixels and the left pane grew by 40');
  expect(near(after.right.x, before.right.x + 40) && near(after.right.w, before.right.w - 40),
    'the client-docked right pane gave up the 40 pixels');
  await shot(page, shots, 'splitter-dragged');

  // Far to the left: the neighbour keeps the splitter's minimum size.
  x = after.split.x + 3;
  await page.mouse('mouseMoved', x, y);
  await page.mouse('mousePressed', x, y, 'left', 1);
  await page.mouse('mouseMoved', x - 400, y, 'left');
  await page.mouse('mouseReleased', x - 400, y, 'left', 1);
  const least = await page.eval(rectOf('LeftPane'));
  expect(near(least.w, 40), 'dragged past its minimum the left pane stays 40 pixels wide (' + least.w + ')');

  // Far to the right: the right pane keeps the minimum size too.
  const split2 = await page.eval(rectOf('Split'));
  x = split2.x + 3;
  await page.mouse('mouseMoved', x, y);
  await page.mouse('mousePressed', x, y, 'left', 1);
  await page.mouse('mouseMoved', x + 1000, y, 'left');
  await page.mouse('mouseReleased', x + 1000, y, 'left', 1);
  const most = await page.eval(rectOf('RightPane'));
  expect(near(most.w, 40), 'dragged to the far side the right pane keeps 40 pixels (' + most.w + ')');

  // Touch: a finger drags it back by 200 pixels.
  const split3 = await page.eval(rectOf('Split'));
  const leftBefore = (await page.eval(rectOf('LeftPane'))).w;
  x = split3.x + 3;
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  for (let i = 1; i <= 4; i++) await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x - 50 * i, y }] });
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const touched = await page.eval(rectOf('LeftPane'));
  expect(near(touched.w, leftBefore - 200), 'a touch drag of 200 pixels to the left narrows the left pane by 200 (' + touched.w + ')');

  // The keyboard: the splitter takes the focus, the arrows move it by 10 (1 with Shift).
  await page.eval(`${byName('Split')}.focus(), true`);
  expect(await page.eval(`document.activeElement === ${byName('Split')} && ${byName('Split')}.getAttribute('role') === 'separator'`),
    'the splitter takes the keyboard focus as a separator');
  await press(page, 'ArrowRight', 'ArrowRight', 39);
  await press(page, 'ArrowRight', 'ArrowRight', 39);
  await press(page, 'ArrowLeft', 'ArrowLeft', 37, 8);
  const keyed = await page.eval(rectOf('LeftPane'));
  expect(near(keyed.w, touched.w + 19), 'two arrow presses right and one Shift+arrow left widen the left pane by 19');
  expect(await page.eval(`${byName('Split')}.getAttribute('aria-valuenow')`) === String(Math.round(keyed.w)),
    'the splitter tells screen readers the size it gives');
  await shot(page, shots, 'splitter-keyboard');

  // A bottom-docked splitter that resizes only when let go, and snaps its neighbour shut below its
  // minimum.
  const stack = { top: await page.eval(rectOf('TopPane')), split: await page.eval(rectOf('HSplit')),
    bottom: await page.eval(rectOf('BottomPane')) };
  console.log('bottom-docked: ' + JSON.stringify(stack));
  expect(near(stack.bottom.h, 80) && near(stack.split.y + 5, stack.bottom.y) && near(stack.top.y + stack.top.h, stack.split.y),
    'the bottom pane is 80 pixels high, the splitter above it, the top pane fills the rest');
  const hx = stack.split.x + stack.split.w / 2;
  let hy = stack.split.y + 2;
  await page.mouse('mouseMoved', hx, hy);
  await page.mouse('mousePressed', hx, hy, 'left', 1);
  await page.mouse('mouseMoved', hx, hy - 30, 'left');
  expect(near((await page.eval(rectOf('BottomPane'))).h, 80), 'while the button is down nothing moves yet');
  await page.mouse('mouseReleased', hx, hy - 30, 'left', 1);
  const raised = await page.eval(rectOf('BottomPane'));
  expect(near(raised.h, 110) && near(raised.y, stack.bottom.y - 30), 'let go 30 pixels higher, the bottom pane is 110 pixels high');
  hy = (await page.eval(rectOf('HSplit'))).y + 2;
  await page.mouse('mouseMoved', hx, hy);
  await page.mouse('mousePressed', hx, hy, 'left', 1);
  await page.mouse('mouseReleased', hx, hy + 95, 'left', 1);
  const snapped = { bottom: await page.eval(rectOf('BottomPane')), top: await page.eval(rectOf('TopPane')) };
  expect(near(snapped.bottom.h, 0),
    'below its minimum the bottom pane snaps shut (' + snapped.bottom.h + ')');
  expect(near(snapped.top.h, stack.top.h + 80), 'the top pane takes the room (' + snapped.top.h + ')');
  expect(await page.eval(`(() => { const v = ${byName('Stack')}.querySelector('.mv-scroll');
    return v.scrollHeight <= v.clientHeight && v.scrollWidth <= v.clientWidth; })()`),
  'the shut pane leaves nothing to scroll to');
  await shot(page, shots, 'splitter-snapped');
}

async function tabs(page, shots) {
  await page.waitFor(`Array.from(document.images).every((im) => im.complete)`, 'the pictures');
  const icons = await page.eval(`Array.from(document.querySelectorAll('.mv-tab')).map((t) => {
    const i = t.querySelector('img.mv-tab-icon');
    return { text: t.textContent, icon: i ? { w: i.naturalWidth, h: i.naturalHeight, src: i.getAttribute('src') } : null };
  })`);
  console.log('tabs: ' + JSON.stringify(icons));
  expect(icons.length === 2 && icons[0].text === 'With icon' && icons[1].text === 'Without', 'both tabs show their captions');
  expect(icons[0].icon && icons[0].icon.w === 16 && icons[0].icon.h === 16 && /^menu\/img\/[0-9a-f]+\.png$/.test(icons[0].icon.src),
    'the first tab\'s icon is an exported picture that decodes at the notebook\'s icon size');
  expect(!icons[1].icon, 'the tab without an icon shows none');
  // The icon's pixels on screen: red on its left half, blue on its right half.
  const r = await page.eval(`(() => { const r = document.querySelector('.mv-tab-icon').getBoundingClientRect(); return [r.left, r.top]; })()`);
  const png = decodePng(await page.screenshot({ x: Math.round(r[0]), y: Math.round(r[1]), width: 16, height: 16 }));
  const at = (x, y) => Array.from(png.data.subarray((y * png.width + x) * 4, (y * png.width + x) * 4 + 3));
  console.log('icon pixels: ' + JSON.stringify([at(3, 8), at(12, 8)]));
  expect(at(3, 8)[0] > 200 && at(3, 8)[2] < 60 && at(12, 8)[2] > 200 && at(12, 8)[0] < 60,
    'the icon is drawn as the player draws it (red left, blue right)');
  await shot(page, shots, 'tabs');
}

async function menus(page, shots) {
  await page.waitFor(`Array.from(document.images).every((im) => im.complete)`, 'the pictures');
  const bar = await page.eval(`(() => { const b = document.querySelector('.mv-menubar-item'); const i = b.querySelector('img');
    return { text: b.textContent, icon: i ? i.naturalWidth : 0 }; })()`);
  expect(bar.text === 'File' && bar.icon === 16, 'the menu bar item shows its bitmap beside its caption');

  const open = await page.eval(`(() => { const r = document.querySelector('.mv-menubar-item').getBoundingClientRect(); return [r.left + 5, r.top + 5]; })()`);
  await page.click(open[0], open[1]);
  await page.waitFor(`document.querySelector('.mv-menu')`, 'the File menu');
  await page.waitFor(`Array.from(document.images).every((im) => im.complete)`, 'the menu\'s pictures');
  const rows = await page.eval(`Array.from(document.querySelectorAll('.mv-menu .mv-menu-item')).map((r) => ({
    text: r.querySelector('.mv-menu-text').textContent,
    sc: r.querySelector('.mv-menu-shortcut') ? r.querySelector('.mv-menu-shortcut').textContent : '',
    bitmap: r.querySelector('.mv-menu-bitmap') ? r.querySelector('.mv-menu-bitmap').naturalWidth : 0,
    keys: r.getAttribute('aria-keyshortcuts') || '' }))`);
  console.log('menu rows: ' + JSON.stringify(rows));
  expect(rows[0].text === 'Open' && rows[0].bitmap === 16 && rows[0].sc === 'Ctrl+O' && rows[0].keys === 'Control+O',
    'the Open item shows its bitmap and its short cut at the right');
  expect(rows[1].text === 'Help' && rows[1].bitmap === 0 && rows[1].sc === 'F2', 'the Help item shows its short cut, without a bitmap');
  const sc = await page.eval(`(() => { const r = document.querySelector('.mv-menu .mv-menu-shortcut').getBoundingClientRect();
    const m = document.querySelector('.mv-menu').getBoundingClientRect(); return [r.right, m.right]; })()`);
  expect(sc[1] - sc[0] < 16, 'the short cut stands at the menu\'s right edge');
  await shot(page, shots, 'menu-open');
  await press(page, 'Escape', 'Escape', 27);
  await page.waitFor(`!document.querySelector('.mv-menu')`, 'the menu to close');

  // The short cuts run their items while the page has the focus, the menu closed.
  await press(page, 'o', 'KeyO', 79, 2);
  await page.waitFor(`${logText} === 'open chosen'`, 'Ctrl+O to run the Open item');
  expect(true, 'Ctrl+O runs the Open item\'s actions');
  await press(page, 'F2', 'F2', 113);
  await page.waitFor(`${logText} === 'help chosen'`, 'F2 to run the Help item');
  expect(true, 'F2 runs the Help item\'s actions');
  await setLog(page, 'quiet');
  await press(page, 'w', 'KeyW', 87, 2);
  await press(page, 'k', 'KeyK', 75, 2);
  await press(page, 'j', 'KeyJ', 74, 3);
  await sleep(100);
  expect(await page.eval(logText) === 'quiet',
    'Ctrl+W stays the browser\'s, a disabled item\'s short cut does nothing, a popup item\'s does nothing while its menu is closed');

  // The popup menu: bitmap and short cut, and the short cut works while it is open.
  const pop = await page.eval(`(() => { const r = ${byName('Popup')}.getBoundingClientRect(); return [r.left + 10, r.top + 10]; })()`);
  await page.mouse('mouseMoved', pop[0], pop[1]);
  await page.mouse('mousePressed', pop[0], pop[1], 'right', 1);
  await page.mouse('mouseReleased', pop[0], pop[1], 'right', 1);
  await page.waitFor(`document.querySelector('.mv-menu .mv-menu-bitmap')`, 'the popup menu');
  await page.waitFor(`Array.from(document.images).every((im) => im.complete)`, 'the menu\'s pictures');
  const popRow = await page.eval(`(() => { const r = document.querySelector('.mv-menu .mv-menu-item');
    return { text: r.querySelector('.mv-menu-text').textContent, sc: r.querySelector('.mv-menu-shortcut').textContent,
      bitmap: r.querySelector('.mv-menu-bitmap').naturalWidth }; })()`);
  expect(popRow.text === 'Copy here' && popRow.sc === 'Ctrl+Alt+J' && popRow.bitmap === 16,
    'the popup item shows its bitmap and its short cut');
  await shot(page, shots, 'popup-open');
  await press(page, 'j', 'KeyJ', 74, 3);
  await page.waitFor(`${logText} === 'popup chosen'`, 'Ctrl+Alt+J to run the popup item');
  expect(!(await page.eval(`!!document.querySelector('.mv-menu')`)), 'Ctrl+Alt+J runs the popup item and closes its menu');
}

async function openFiles(page, shots, browser) {
  const opened = [];
  const others = new Set();
  browser.listeners.push((m) => {
    if ((m.method === 'Target.targetCreated' || m.method === 'Target.targetInfoChanged') && m.params.targetInfo.type === 'page') {
      opened.push(m.params.targetInfo.url);
      if (m.params.targetInfo.targetId !== page.targetId) others.add(m.params.targetInfo.targetId);
    }
  });
  await browser.send('Target.setDiscoverTargets', { discover: true });
  const clickObject = async (name) => {
    const r = await page.eval(rectOf(name));
    await page.click(r.x + r.w / 2, r.y + r.h / 2);
  };
  const waitOpened = async (ending, what) => {
    const until = Date.now() + 10000;
    while (!opened.some((u) => u.endsWith(ending))) {
      if (Date.now() > until) throw new Error('timed out waiting for ' + what + '; opened: ' + opened.join(' '));
      await sleep(20);
    }
    expect(true, what);
    // The menu's tab comes to the front again, so that it goes on painting.
    for (const id of others) await browser.send('Target.closeTarget', { targetId: id }).catch(() => {});
    others.clear();
    await page.send('Page.bringToFront');
  };
  await clickObject('OpenPage');
  await waitOpened('/docs/page.html#part2', 'a web page opens at the fragment its parameters name');
  await clickObject('OpenQuery');
  await waitOpened('/docs/page.html?lang=en%20#top', 'a web page gets the query and fragment of its parameters, encoded');
  await clickObject('OpenPdf');
  await waitOpened('/docs/guide.pdf', 'a PDF document opens without the parameters a browser cannot use');
  expect(!opened.some((u) => /guide\.pdf.+/.test(u)), 'nothing was appended to the PDF document\'s address');
  await clickObject('OpenProgram');
  await page.waitFor(`document.querySelector('.mv-dialog .mv-message-text')`, 'the program message');
  const text = await page.eval(`document.querySelector('.mv-dialog .mv-message-text').textContent`);
  console.log('program message: ' + JSON.stringify(text));
  expect(text.includes('setup.exe') && !text.includes('/silent'), 'a program gets the in-page message naming its file');
  expect(!opened.some((u) => /setup/.test(u)), 'the program was not opened');
  await shot(page, shots, 'open-program');
}

async function main() {
  const [menu, feature, shots] = process.argv.slice(2);
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage(1000, 700);
    await page.goto('file://' + path.resolve(menu, 'index.html'));
    await page.waitFor(`document.documentElement.getAttribute('data-menuvia-shown') === '0'`, 'the page');
    await page.waitFor(`Array.from(document.images).every((im) => im.complete)`, 'the pictures');
    if (feature === 'splitter') await splitter(page, shots);
    else if (feature === 'tabs') await tabs(page, shots);
    else if (feature === 'menus') await menus(page, shots);
    else if (feature === 'open') await openFiles(page, shots, browser);
    else throw new Error('unknown feature ' + feature);
    if (page.errors.length) throw new Error('script errors: ' + page.errors.join(' | '));
  } finally {
    await browser.close();
  }
}

main().then(() => process.exit(0), (e) => { console.error(e.message); process.exit(1); });
