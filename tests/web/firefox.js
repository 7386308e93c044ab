// Each page of an exported web menu in headless Firefox ESR: a screenshot, and no script error.
// Firefox's headless screenshot mode cannot be driven, so the pages report through the console,
// which a fresh profile sends to standard output: the runtime logs "menuvia: show page N" with
// "#log" in the address and "menuvia: script error: …" on any error.
// Usage: node firefox.js MENU_FOLDER PAGE_COUNT OUT_FOLDER
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

function findFirefox() {
  for (const p of [process.env.MENUVIA_FIREFOX, '/usr/bin/firefox-esr', '/usr/bin/firefox'])
    if (p && fs.existsSync(p)) return p;
  return null;
}

function main() {
  const [menu, countArg, out] = process.argv.slice(2);
  const exe = findFirefox();
  if (!exe) { console.log('firefox not found'); process.exit(2); }
  fs.mkdirSync(out, { recursive: true });
  let failed = 0;
  // One fresh profile for all pages: making a profile costs Firefox several seconds.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'menuvia-firefox-'));
  fs.writeFileSync(path.join(profile, 'user.js'), [
      'user_pref("devtools.console.stdout.content", true);',
      'user_pref("browser.shell.checkDefaultBrowser", false);',
      'user_pref("datareporting.policy.dataSubmissionEnabled", false);',
      'user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);',
      'user_pref("app.update.enabled", false);',
      'user_pref("network.proxy.type", 0);',
      'user_pref("browser.startup.homepage_override.mstone", "ignore");'].join('\n'));
  for (let i = 0; i < parseInt(countArg, 10); i++) {
    const shot = path.join(out, `firefox-page-${i}.png`);
    const url = 'file://' + path.resolve(menu, 'index.html') + `#page=${i}&still&log`;
    const r = spawnSync(exe, ['--headless', '--no-remote', '--profile', profile, '--screenshot', shot,
      '--window-size=1600,1000', url], { encoding: 'utf8', timeout: 60000 });
    const output = (r.stdout || '') + (r.stderr || '');
    const shown = output.includes(`menuvia: show page ${i}`);
    const errors = output.split('\n').filter((l) => /menuvia: script error|JavaScript error|TypeError|ReferenceError/.test(l));
    const ok = shown && errors.length === 0 && fs.existsSync(shot);
    if (!ok) failed++;
    console.log(`firefox page ${i}: ${ok ? 'shown, no script error' : 'FAILED'}` +
      (shown ? '' : ' (the page did not report itself shown)') + (errors.length ? ' errors: ' + errors.join(' | ') : ''));
  }
  fs.rmSync(profile, { recursive: true, force: true });
  process.exit(failed ? 1 : 0);
}

main();
