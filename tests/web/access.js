// The web menu as a screen reader and a keyboard user meet it, in headless Chromium through the
// DevTools protocol: the accessibility tree's role, name and order of the first page's objects, the
// Tab and Shift+Tab order, Enter and Space, Escape on a modal page and the focus ring's pixels.
// Usage: node access.js MENU_FOLDER OBJECT_NAMES RING_OBJECT SHOT_FOLDER KEY_STEPS
// (names comma separated; key steps a JSON list of {focus, key, until}: an object to focus, a key
// of Keys to press there and an expression that holds once the key has done its work).
// Prints what it saw as one JSON line (the test compares it with the player); exits 1 when the
// page could not be driven.
'use strict';

const fs = require('fs');
const path = require('path');
const { Browser, decodePng } = require('./browser');

const Keys = {
  Tab: { key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 },
  Enter: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
  Space: { key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' ' },
  Escape: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 }
};

async function press(page, name, shift) {
  const k = Keys[name];
  const modifiers = shift ? 8 : 0;
  await page.send('Input.dispatchKeyEvent', Object.assign({ type: 'keyDown', modifiers }, k));
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', modifiers, key: k.key, code: k.code,
    windowsVirtualKeyCode: k.windowsVirtualKeyCode });
}

// The object that has the keyboard ("" for none, "(chrome)" for the window's own title bar).
const focused = `(() => { const a = document.activeElement;
  if (!a || a === document.body) return '';
  const o = a.closest('.mv-obj'); return o ? o.getAttribute('data-name') : '(chrome)'; })()`;
const byName = (name) => `Array.from(document.querySelectorAll('.mv-obj')).find((e) => e.getAttribute('data-name') === ${JSON.stringify(name)})`;

async function main() {
  const [menu, namesArg, ringObject, shots] = process.argv.slice(2);
  const names = namesArg.split(',');
  const out = {};
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage(1000, 800);
    await page.goto('file://' + path.resolve(menu, 'index.html'));
    await page.waitFor(`document.documentElement.getAttribute('data-menuvia-shown') === '0'`, 'the first page');
    await page.waitFor(`Array.from(document.images).every((im) => im.complete)`, 'the pictures');
    out.lang = await page.eval('document.documentElement.lang');

    // Each object's node in the accessibility tree, found through its element.
    await page.send('DOM.enable');
    await page.send('Accessibility.enable');
    const { root } = await page.send('DOM.getDocument', { depth: -1 });
    const backend = {};
    out.objects = {};
    for (const name of names) {
      const { nodeId } = await page.send('DOM.querySelector',
        { nodeId: root.nodeId, selector: `[data-name=${JSON.stringify(name)}]` });
      if (!nodeId) { out.objects[name] = { missing: true }; continue; }
      const { node } = await page.send('DOM.describeNode', { nodeId });
      backend[node.backendNodeId] = name;
      const { nodes } = await page.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
      const n = nodes[0];
      out.objects[name] = {
        ignored: !!n.ignored,
        role: n.role ? n.role.value : '',
        name: n.name ? n.name.value : ''
      };
    }
    // Their order in the tree a screen reader walks.
    const { nodes } = await page.send('Accessibility.getFullAXTree');
    out.treeOrder = nodes.filter((n) => !n.ignored && backend[n.backendDOMNodeId] !== undefined)
      .map((n) => backend[n.backendDOMNodeId]);

    // Tab from nowhere round the page and a bit further, then Shift+Tab back.
    out.tab = [];
    for (let i = 0; i < names.length + 3; i++) {
      await press(page, 'Tab');
      out.tab.push(await page.eval(focused));
    }
    out.backtab = [];
    for (let i = 0; i < names.length + 3; i++) {
      await press(page, 'Tab', true);
      out.backtab.push(await page.eval(focused));
    }

    // The ring on a focused painted object: its edge and the line inside it.
    await page.eval(`${byName(ringObject)}.focus({ focusVisible: true }), true`);
    await press(page, 'Tab', true);
    await press(page, 'Tab');
    await page.waitFor(`${focused} === ${JSON.stringify(ringObject)}`, 'the ring object to take the focus');
    const r = await page.eval(`(() => { const b = ${byName(ringObject)}.getBoundingClientRect();
      return { x: Math.round(b.left), y: Math.round(b.top), w: Math.round(b.width), h: Math.round(b.height) }; })()`);
    const png = await page.screenshot({ x: r.x, y: r.y, width: r.w, height: r.h });
    {
      fs.mkdirSync(shots, { recursive: true });
      fs.writeFileSync(path.join(shots, 'focus-ring.png'), png);
    }
    const img = decodePng(png);
    const at = (x, y) => {
      const i = (y * img.width + x) * 4;
      return '#' + [0, 1, 2].map((c) => img.data[i + c].toString(16).padStart(2, '0')).join('');
    };
    const mx = Math.floor(img.width / 2), my = Math.floor(img.height / 2);
    out.ring = { top: [at(mx, 0), at(mx, 1), at(mx, 2), at(mx, 3)], left: [at(0, my), at(1, my), at(2, my), at(3, my)] };
    // Enter and Space click the focused object; Escape closes a modal page.
    const keys = process.argv[6] ? JSON.parse(process.argv[6]) : [];
    out.keys = [];
    for (const step of keys) {
      if (step.focus) {
        await page.eval(`${byName(step.focus)}.focus(), true`);
        await page.waitFor(`${focused} === ${JSON.stringify(step.focus)}`, step.focus + ' to take the focus');
      }
      await press(page, step.key);
      const what = await page.waitFor(step.until, step.key + ' on ' + (step.focus || 'the page'), 10000).catch(() => false);
      out.keys.push(!!what);
    }
    if (page.errors.length) out.errors = page.errors;
    console.log(JSON.stringify(out));
  } finally {
    await browser.close();
  }
}

main().then(() => process.exit(0), (e) => { console.error(e.message); process.exit(1); });
