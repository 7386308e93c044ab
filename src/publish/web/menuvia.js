// The web menu's runtime: shows the pages of an exported menu in the browser as the player shows
// them. Page data arrives through Menuvia.project() and Menuvia.page() from scripts beside this
// one; everything on a page is made with DOM calls, and every text goes in as text.
(function () {
  'use strict';

  // ---- data ----

  let project = null;
  const pages = [];
  const pageScripts = {};
  let desk = null;
  let exitRequested = false;
  let mainWindow = null;
  let topZ = 10;
  const windows = [];
  const hash = new URLSearchParams(location.hash.replace(/^#/, ''));
  // "#page=N" opens page N as the main page (after the login); "still" shows pages at rest, without
  // fades or animations, as the render of a page shows them.
  const still = hash.has('still');
  const logging = hash.has('log');

  function log(text) {
    if (logging) console.log('menuvia: ' + text);
  }
  window.addEventListener('error', function (e) {
    document.documentElement.setAttribute('data-menuvia-error', String(e.message));
    console.error('menuvia: script error: ' + e.message);
  });

  function loadPage(index) {
    if (pages[index]) return Promise.resolve(pages[index]);
    if (!project || index < 0 || index >= project.pages.length) return Promise.resolve(null);
    if (!pageScripts[index]) {
      pageScripts[index] = new Promise(function (resolve) {
        const s = document.createElement('script');
        s.src = project.pages[index].src;
        s.onload = function () { resolve(pages[index] || null); };
        s.onerror = function () { resolve(null); };
        document.head.appendChild(s);
      });
    }
    return pageScripts[index];
  }

  // ---- small helpers ----

  function el(tag, cls, parent) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (parent) parent.appendChild(e);
    return e;
  }
  function px(v) { return v + 'px'; }
  function place(e, x, y, w, h) {
    e.style.left = px(x);
    e.style.top = px(y);
    if (w !== undefined) e.style.width = px(w);
    if (h !== undefined) e.style.height = px(h);
  }
  function sleep(ms) { return new Promise(function (r) { setTimeout(r, ms); }); }
  // The families of the fonts the chosen language carries, after the objects' own ('"Menuvia el 1", ').
  let languageFonts = '';
  function applyFont(e, f) {
    if (!f) return;
    e.style.fontFamily = (f.f ? '"' + f.f + '", Tahoma, ' : 'Tahoma, ') + languageFonts + 'sans-serif';
    e.style.fontSize = px(f.px);
    e.style.fontWeight = f.b ? 'bold' : 'normal';
    e.style.fontStyle = f.i ? 'italic' : 'normal';
    const d = [];
    if (f.u) d.push('underline');
    if (f.s) d.push('line-through');
    e.style.textDecoration = d.length ? d.join(' ') : 'none';
    if (/^#[0-9a-f]{6}$/i.test(f.c)) e.style.color = f.c;
  }
  function safeColor(c) { return /^#[0-9a-f]{6}$/i.test(c) ? c : ''; }
  // Only relative references and http, https and mailto addresses are ever opened.
  function safeUrl(url) {
    if (typeof url !== 'string' || url === '') return '';
    const m = /^([a-z][a-z0-9+.-]*):/i.exec(url);
    if (!m) return url;
    const s = m[1].toLowerCase();
    return s === 'http' || s === 'https' || s === 'mailto' ? url : '';
  }
  function openUrl(url) {
    url = safeUrl(url);
    if (url) window.open(url, '_blank', 'noopener');
  }

  // ---- sounds: the effect player and the background music ----

  let userActed = false;
  const waitingForUser = [];
  function whenUserActs(f) {
    if (userActed) f(); else waitingForUser.push(f);
  }
  function userActs() {
    if (userActed) return;
    userActed = true;
    while (waitingForUser.length) waitingForUser.shift()();
  }
  document.addEventListener('pointerdown', userActs, true);
  document.addEventListener('keydown', userActs, true);

  function SoundPlayer() {
    this.audio = null;
    this.token = 0;
  }
  SoundPlayer.prototype.play = function (url, loop) {
    this.stop();
    url = safeUrl(url);
    if (!url) return;
    const token = ++this.token;
    const audio = new Audio(url);
    audio.loop = !!loop;
    this.audio = audio;
    const self = this;
    // Browsers play nothing before the user has acted: the sound starts with the first click.
    audio.play().catch(function () {
      whenUserActs(function () { if (self.token === token) audio.play().catch(function () {}); });
    });
  };
  SoundPlayer.prototype.stop = function () {
    this.token++;
    if (this.audio) {
      this.audio.pause();
      this.audio.removeAttribute('src');
      this.audio = null;
    }
  };
  const effects = new SoundPlayer();
  const music = new SoundPlayer();

  // ---- dialogs: messages, notices, login ----

  const MessageButtons = { ok: 'OK', yes: 'Yes', no: 'No', cancel: 'Cancel' };

  function dialog(caption, build) {
    return new Promise(function (resolve) {
      const back = el('div', 'mv-backdrop', desk);
      back.style.zIndex = String(++topZ);
      const box = el('div', 'mv-dialog', desk);
      box.style.zIndex = String(++topZ);
      box.setAttribute('role', 'alertdialog');
      box.setAttribute('aria-modal', 'true');
      const title = el('div', 'mv-titlebar', box);
      el('span', 'mv-caption', title).textContent = caption;
      title.id = 'mv-dialog-title-' + topZ;
      box.setAttribute('aria-labelledby', title.id);
      const body = el('div', 'mv-dialog-body', box);
      const done = function (answer) {
        back.remove();
        box.remove();
        resolve(answer);
      };
      build(body, done, box);
      // Centred in the viewport.
      const r = box.getBoundingClientRect();
      place(box, Math.max(0, Math.floor((desk.clientWidth - r.width) / 2)),
        Math.max(0, Math.floor((desk.clientHeight - r.height) / 2)));
      const first = box.querySelector('[data-default]') || box.querySelector('button, input');
      if (first) first.focus();
    });
  }

  // kind: 0 warning, 1 information, 2 error, 3 Yes/No, 4 Yes/No/Cancel, else plain OK.
  function messageBox(caption, text, kind) {
    const icons = { 0: 'warning', 1: 'information', 2: 'error', 3: 'question', 4: 'question' };
    const buttons = kind === 3 ? ['yes', 'no'] : kind === 4 ? ['yes', 'no', 'cancel'] : ['ok'];
    return dialog(caption, function (body, done, box) {
      const row = el('div', 'mv-message', body);
      if (icons[kind]) el('div', 'mv-icon mv-icon-' + icons[kind], row).setAttribute('aria-hidden', 'true');
      const t = el('div', 'mv-message-text', row);
      t.textContent = text;
      const bar = el('div', 'mv-buttons', body);
      buttons.forEach(function (b, i) {
        const button = el('button', 'mv-button', bar);
        button.type = 'button';
        button.textContent = MessageButtons[b];
        button.setAttribute('data-answer', b);
        if (i === 0) button.setAttribute('data-default', '');
        button.addEventListener('click', function () { done(b); });
      });
      box.addEventListener('keydown', function (e) {
        if (e.key === 'Escape') {
          if (buttons.indexOf('cancel') >= 0) done('cancel');
          else if (buttons.length === 1) done('ok');
        }
      });
    });
  }

  function notice(text) { return messageBox(project ? project.title : '', text, 1); }

  // SHA-256 (FIPS 180-4) over bytes, for the login's salted hashes.
  const K = [0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1,
    0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d,
    0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
    0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3,
    0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3,
    0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb,
    0xbef9a3f7, 0xc67178f2];
  function sha256(bytes) {
    const n = bytes.length;
    const total = ((n + 9 + 63) >> 6) << 6;
    const m = new Uint8Array(total);
    m.set(bytes);
    m[n] = 0x80;
    const bits = n * 8;
    m[total - 4] = (bits >>> 24) & 255; m[total - 3] = (bits >>> 16) & 255;
    m[total - 2] = (bits >>> 8) & 255; m[total - 1] = bits & 255;
    m[total - 5] = Math.floor(bits / 0x100000000) & 255;
    const h = [0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19];
    const w = new Uint32Array(64);
    for (let o = 0; o < total; o += 64) {
      for (let i = 0; i < 16; i++)
        w[i] = (m[o + 4 * i] << 24) | (m[o + 4 * i + 1] << 16) | (m[o + 4 * i + 2] << 8) | m[o + 4 * i + 3];
      for (let i = 16; i < 64; i++) {
        const a = w[i - 15], b = w[i - 2];
        const s0 = ((a >>> 7) | (a << 25)) ^ ((a >>> 18) | (a << 14)) ^ (a >>> 3);
        const s1 = ((b >>> 17) | (b << 15)) ^ ((b >>> 19) | (b << 13)) ^ (b >>> 10);
        w[i] = (w[i - 16] + s0 + w[i - 7] + s1) | 0;
      }
      let [a, b, c, d, e, f, g, hh] = h;
      for (let i = 0; i < 64; i++) {
        const S1 = ((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7));
        const t1 = (hh + S1 + ((e & f) ^ (~e & g)) + K[i] + w[i]) | 0;
        const S0 = ((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10));
        const t2 = (S0 + ((a & b) ^ (a & c) ^ (b & c))) | 0;
        hh = g; g = f; f = e; e = (d + t1) | 0; d = c; c = b; b = a; a = (t1 + t2) | 0;
      }
      h[0] = (h[0] + a) | 0; h[1] = (h[1] + b) | 0; h[2] = (h[2] + c) | 0; h[3] = (h[3] + d) | 0;
      h[4] = (h[4] + e) | 0; h[5] = (h[5] + f) | 0; h[6] = (h[6] + g) | 0; h[7] = (h[7] + hh) | 0;
    }
    const out = new Uint8Array(32);
    for (let i = 0; i < 8; i++) {
      out[4 * i] = h[i] >>> 24; out[4 * i + 1] = (h[i] >>> 16) & 255;
      out[4 * i + 2] = (h[i] >>> 8) & 255; out[4 * i + 3] = h[i] & 255;
    }
    return out;
  }
  function loginHash(salt, entry, rounds) {
    const enc = new TextEncoder();
    const saltBytes = enc.encode(salt);
    let h = sha256(enc.encode(salt + ':' + entry.split(' ').join('')));
    for (let i = 1; i < rounds; i++) {
      const buf = new Uint8Array(h.length + saltBytes.length);
      buf.set(h);
      buf.set(saltBytes, h.length);
      h = sha256(buf);
    }
    return Array.from(h, function (b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
  }

  // The login dialog: three rejected entries, Cancel or Escape end the menu.
  function login(settings) {
    return dialog(project.title, function (body, done, box) {
      box.classList.add('mv-login');
      el('div', 'mv-login-title', body).textContent = settings.title;
      const form = el('div', 'mv-login-fields', body);
      const field = function (label, type) {
        const row = el('label', 'mv-login-row', form);
        el('span', 'mv-login-label', row).textContent = label;
        const input = el('input', 'mv-input', row);
        input.type = type;
        input.autocomplete = 'off';
        return input;
      };
      const user = field(settings.userLabel, 'text');
      const password = settings.user ? field(settings.passwordLabel, 'password') : null;
      const bar = el('div', 'mv-buttons', body);
      const ok = el('button', 'mv-button', bar);
      ok.type = 'button';
      ok.textContent = settings.ok || 'OK';
      ok.setAttribute('data-default', '');
      const cancel = el('button', 'mv-button', bar);
      cancel.type = 'button';
      cancel.textContent = settings.cancel || 'Cancel';
      let errors = 0;
      let checking = false;
      const attempt = async function () {
        if (checking || user.value === '') return;
        checking = true;
        const candidate = settings.user ? user.value + ',' + password.value : user.value;
        const h = loginHash(settings.salt, candidate, settings.rounds);
        if (settings.hashes.indexOf(h) >= 0) { done(true); return; }
        await messageBox(project.title, settings.error, 1);
        checking = false;
        if (++errors > 2) done(false);
        else user.focus();
      };
      ok.addEventListener('click', attempt);
      cancel.addEventListener('click', function () { done(false); });
      box.addEventListener('keydown', function (e) {
        if (e.key === 'Enter') { e.preventDefault(); attempt(); }
        if (e.key === 'Escape') done(false);
      });
      setTimeout(function () { user.focus(); }, 0);
    });
  }

  // ---- fading (the 25 ms opacity clock of the fading objects) ----

  function Fader(param, apply) {
    this.fadeIn = Math.max(1, param.in | 0);
    this.fadeOut = Math.max(1, param.out | 0);
    this.fade = !!param.fade;
    this.apply = apply;
    this.onTurn = null;
    this.timer = 0;
    this.reset(param.normal);
  }
  Fader.prototype.clamp = function (a) { return Math.max(0, Math.min(100, a | 0)); };
  Fader.prototype.reset = function (a) {
    this.alpha = this.target = this.shown = this.clamp(a);
    this.apply(this.shown);
  };
  Fader.prototype.resting = function () { return this.shown === this.target && this.target === this.alpha; };
  Fader.prototype.setAlpha = function (a) {
    this.alpha = this.clamp(a);
    if (!this.fade || still) {
      this.shown = this.alpha;
      this.apply(this.shown);
    }
    this.target = this.alpha;
    this.run();
  };
  Fader.prototype.circulate = function (forword) {
    this.target = forword ? 100 : 0;
    this.run();
  };
  Fader.prototype.tick = function () {
    let a = this.shown;
    const t = this.target;
    if (a === t) {
      if (t !== this.alpha) {
        this.target = this.alpha;
        if (this.onTurn) this.onTurn();
      }
    } else {
      a = a < t ? Math.min(a + this.fadeIn, t) : Math.max(a - this.fadeOut, t);
      this.apply(a);
      this.shown = a;
    }
    this.run();
  };
  Fader.prototype.run = function () {
    const self = this;
    if (this.fade && !this.resting()) {
      if (!this.timer) this.timer = setInterval(function () { self.tick(); }, 25);
    } else if (this.timer) {
      clearInterval(this.timer);
      this.timer = 0;
    }
  };
  Fader.prototype.stop = function () {
    if (this.timer) clearInterval(this.timer);
    this.timer = 0;
  };

  // ---- the shape's entrance and exit animation ----

  const Anim = { entering: 0, waiting: 1, leaving: 2, shown: 3 };
  function ShapeAnimation(a, w, h) {
    this.a = a;
    this.w = w;
    this.h = h;
    this.pos = 0;
    this.count = 0;
    this.setState(Anim.waiting);
  }
  ShapeAnimation.prototype.setState = function (s) {
    const a = this.a;
    this.state = s;
    this.interval = Math.max(1, s === Anim.entering ? a.inInterval : s === Anim.waiting ? a.inDelay :
      s === Anim.leaving ? a.outInterval : a.outDelay);
  };
  ShapeAnimation.prototype.style = function (s) { return s >= 0 && s <= 6 ? s : 0; };
  ShapeAnimation.prototype.tick = function () {
    const a = this.a, r = { rebuild: false, blend: null };
    const inStyle = this.style(a.inStyle), outStyle = this.style(a.outStyle);
    const normal = Math.max(0, Math.min(100, a.normal));
    const start = this.state;
    if (this.state === Anim.waiting) {
      if (a.repeat > 0) {
        if (this.count > a.repeat) return r;
        if (++this.count > a.repeat) return r;
      }
      this.pos = 0;
      this.setState(Anim.entering);
      if (outStyle === 6) r.blend = normal;
    } else if (this.state === Anim.shown) {
      this.pos = 0;
      this.setState(Anim.leaving);
    }
    if (start === Anim.entering || start === Anim.leaving)
      this.pos += Math.max(1, start === Anim.entering ? a.inStep : a.outStep);
    if (this.state === Anim.entering) {
      if (inStyle === 0) this.setState(Anim.shown);
      else if (inStyle === 6) {
        const b = Math.min(this.pos, normal);
        if (b >= normal) this.setState(Anim.shown);
        r.blend = b;
        return r;
      }
    } else if (this.state === Anim.leaving) {
      if (outStyle === 0) this.setState(Anim.waiting);
      else if (outStyle === 6) {
        const b = Math.max(normal - this.pos, 0);
        if (b <= 0) this.setState(Anim.waiting);
        r.blend = b;
        return r;
      }
    }
    r.rebuild = true;
    return r;
  };
  // Where the resting figure's box goes now: {visible, l, t, r, b} in the object's coordinates.
  ShapeAnimation.prototype.frame = function () {
    const a = this.a, m = a.margins, b0 = a.box, pos = this.pos;
    const w0 = b0[2] - b0[0], h0 = b0[3] - b0[1];
    const f = { visible: true, box: b0.slice(), blend: null };
    const tr = function (dx, dy) { return [b0[0] + dx, b0[1] + dy, b0[2] + dx, b0[3] + dy]; };
    const grown = function (l, t, r, b) { return [b0[0] - l, b0[1] - t, b0[2] + r, b0[3] + b]; };
    const largest = Math.max(Math.abs(m[0]), Math.abs(m[1]), Math.abs(m[2]), Math.abs(m[3]));
    const self = this;
    if (this.state === Anim.waiting) {
      const s = this.style(a.inStyle);
      if (!a.inFromMargin && s !== 6) { f.visible = false; return f; }
      if (s === 1) f.box = tr(-m[0], 0);
      else if (s === 2) f.box = tr(m[2], 0);
      else if (s === 3) f.box = tr(0, -m[1]);
      else if (s === 4) f.box = tr(0, m[3]);
      else if (s === 5) f.box = grown(m[0], m[1], m[2], m[3]);
      else if (s === 6) f.blend = 0;
    } else if (this.state === Anim.entering) {
      const approach = function (start, negative) {
        let d = negative ? start + pos : start - pos;
        if (negative ? d >= 0 : d <= 0) { d = 0; self.setState(Anim.shown); }
        return d;
      };
      const fm = a.inFromMargin;
      const s = this.style(a.inStyle);
      if (s === 1) f.box = tr(approach(fm ? -m[0] : -m[0] - w0, true), 0);
      else if (s === 2) f.box = tr(approach(fm ? m[2] : m[2] + w0, false), 0);
      else if (s === 3) f.box = tr(0, approach(fm ? -m[1] : -m[1] - h0, true));
      else if (s === 4) f.box = tr(0, approach(fm ? m[3] : m[3] + h0, false));
      else if (s === 5) {
        if (largest === 0) this.setState(Anim.shown);
        else {
          const off = function (mm) {
            const o = mm - Math.trunc(pos * mm / largest);
            return mm >= 0 ? Math.max(o, 0) : Math.min(o, 0);
          };
          const l = off(m[0]), t = off(m[1]), r = off(m[2]), bb = off(m[3]);
          f.box = grown(l, t, r, bb);
          if (!l && !t && !r && !bb) this.setState(Anim.shown);
        }
      }
    } else if (this.state === Anim.leaving) {
      const depart = function (limit, negative) {
        const d = negative ? -pos : pos;
        if (negative ? d < limit : d > limit) { self.setState(Anim.waiting); return limit; }
        return d;
      };
      const tm = a.outToMargin;
      const s = this.style(a.outStyle);
      if (s === 1) f.box = tr(depart(tm ? -m[0] : -m[0] - w0, true), 0);
      else if (s === 2) f.box = tr(depart(tm ? m[2] : m[2] + w0, false), 0);
      else if (s === 3) f.box = tr(0, depart(tm ? -m[1] : -m[1] - h0, true));
      else if (s === 4) f.box = tr(0, depart(tm ? m[3] : m[3] + h0, false));
      else if (s === 5) {
        const off = function (mm) {
          if (!largest) return 0;
          const o = Math.trunc(pos * mm / largest);
          return mm >= 0 ? Math.min(o, mm) : Math.max(o, mm);
        };
        const l = off(m[0]), t = off(m[1]), r = off(m[2]), bb = off(m[3]);
        f.box = grown(l, t, r, bb);
        if (l === m[0] && t === m[1] && r === m[2] && bb === m[3]) {
          this.setState(Anim.waiting);
          if (!tm) f.visible = false;
        }
      }
    }
    return f;
  };

  // ---- objects ----

  const Kind = {
    panel: 0, notebook: 1, sheet: 2, group: 3, scroll: 4, splitter: 5, button: 6, imageButton: 7,
    simpleText: 8, image: 9, bevel: 10, fadeButton: 11, label: 12, text: 13, shape: 14, balloon: 15,
    note: 16, slideShow: 17, memo: 18, rich: 19, web: 20, media: 21, flash: 22, pdf: 23, multiline: 24
  };
  const FadingKinds = [Kind.fadeButton, Kind.label, Kind.text, Kind.shape, Kind.balloon, Kind.note, Kind.slideShow];

  // Rich text: only these elements and style values are ever made.
  const RichTags = { p: 1, span: 1, ul: 1, ol: 1, li: 1, br: 1 };
  const RichStyles = {
    textAlign: /^(left|right|center|justify)$/, marginLeft: /^-?\d{1,4}px$/, marginRight: /^-?\d{1,4}px$/,
    marginTop: /^\d{1,4}px$/, marginBottom: /^\d{1,4}px$/, textIndent: /^-?\d{1,4}px$/,
    fontWeight: /^(bold|normal)$/, fontStyle: /^(italic|normal)$/, textDecoration: /^(underline|line-through| )+$/,
    color: /^#[0-9a-f]{6}$/i, backgroundColor: /^#[0-9a-f]{6}$/i, fontSize: /^\d{1,3}pt$/,
    fontFamily: /^[\w \-]{1,64}$/, verticalAlign: /^(super|sub)$/
  };
  function richNode(node, parent) {
    if (typeof node === 'string') { parent.appendChild(document.createTextNode(node)); return; }
    if (!Array.isArray(node) || !RichTags[node[0]]) return;
    const e = document.createElement(node[0]);
    const style = node[1] || {};
    Object.keys(style).forEach(function (k) {
      if (RichStyles[k] && typeof style[k] === 'string' && RichStyles[k].test(style[k]))
        e.style[k] = k === 'fontFamily' ? '"' + style[k] + '"' : style[k];
    });
    (node[2] || []).forEach(function (c) { richNode(c, e); });
    parent.appendChild(e);
  }

  function MenuObject(win, data, parent, path) {
    this.win = win;
    this.data = data;
    this.kind = data.k;
    this.parent = parent;
    this.path = path;
    this.enabled = !data.disabled && (!parent || parent.enabled);
    this.mouseOver = false;
    this.text = null;
    this.pic = null;
    this.children = [];
    // Where it is now (a splitter may move it), and the size it is docked with.
    this.cur = { x: data.x, y: data.y, w: data.w, h: data.h };
    this.sw = data.sw;
    this.sh = data.sh;
    this.client = data.client ? { x: data.client[0], y: data.client[1], w: data.client[2], h: data.client[3] } : null;
  }

  // The indexes of a container's children in reading order (stacking order when not sorted).
  function readingOrder(kids, sorted) {
    const order = kids.map(function (cd, i) { return i; });
    if (sorted) order.sort(function (a, b) { return (kids[a].y - kids[b].y) || (kids[a].x - kids[b].x) || (a - b); });
    return order;
  }

  // A text as a screen reader gets it, as the player gives it: line breaks as "\n", trimmed.
  function plainText(text) {
    return String(text || '').replace(/\r\n|\r/g, '\n').trim();
  }

  function lookFor(obj) {
    const vars = obj.data.vars || [];
    const t = obj.text, p = obj.pic;
    if (t === null && p === null) return obj.data.look || {};
    let v = vars.find(function (v) { return (v.t === undefined ? null : v.t) === t && (v.p === undefined ? null : v.p) === p; });
    if (!v && obj.lastChange === 'p') v = vars.find(function (v) { return v.p === p && v.t === undefined; });
    if (!v && obj.lastChange === 't') v = vars.find(function (v) { return v.t === t && v.p === undefined; });
    return v ? v.look : null;
  }

  MenuObject.prototype.showLook = function () {
    const look = lookFor(this);
    if (!look) return;
    this.look = look;
    this.setImage(this.img, this.stateImage());
    if (this.content) this.setImage(this.content, look.content);
    if (this.slides && this.slideIndex >= 0) this.setImage(this.img, this.data.slides.list[this.slideIndex]);
  };
  MenuObject.prototype.stateImage = function () {
    const look = this.look || {};
    if (this.kind === Kind.imageButton && this.enabled) {
      if (this.pressed && this.mouseOver && look.down) return look.down;
      if (this.mouseOver && look.over) return look.over;
    }
    return look.img;
  };
  // A picture is its file, or its file and one drawn at twice the size for high-density screens,
  // which the browser picks by the screen's pixel ratio and shows at the first one's size.
  MenuObject.prototype.setImage = function (img, src) {
    if (!img) return;
    const one = Array.isArray(src) ? src[0] : src;
    const two = Array.isArray(src) && src[1] ? src[0] + ' 1x, ' + src[1] + ' 2x' : '';
    if (one) {
      if ((img.getAttribute('srcset') || '') !== two) {
        if (two) img.srcset = two; else img.removeAttribute('srcset');
      }
      if (img.getAttribute('src') !== one) img.src = one;
      img.hidden = false;
    } else {
      img.removeAttribute('srcset');
      img.removeAttribute('src');
      img.hidden = true;
    }
  };
  MenuObject.prototype.applyOpacity = function (percent) {
    this.blend = percent;
    const target = this.kind === Kind.fadeButton ? this.img : this.box;
    if (target) target.style.opacity = String(percent / 100);
  };

  MenuObject.prototype.build = function (parentEl) {
    const d = this.data;
    const e = el(d.k === Kind.button ? 'button' : 'div', 'mv-obj', parentEl);
    this.el = e;
    place(e, d.x, d.y, d.w, d.h);
    e.classList.add(d.painted ? 'mv-painted' : 'mv-standard');
    e.classList.add('mv-kind-' + d.k);
    e.setAttribute('data-name', d.n);
    if (d.hint) e.title = d.hint;
    if (d.cursor) e.style.cursor = d.cursor;
    if (!this.enabled) e.classList.add('mv-disabled');
    this.childHost = e;
    if (d.painted || d.k === Kind.splitter) this.buildPainted(e);
    else this.buildStandard(e);
    if (!this.scrolled && (d.ox !== undefined || d.oy !== undefined)) {
      const inner = el('div', 'mv-origin', this.childHost);
      place(inner, d.ox || 0, d.oy || 0);
      this.childHost = inner;
    }
    const self = this;
    // Tab and a screen reader go through the document in its order: the children are made in
    // reading order (top to bottom, then left to right, as the player's keyboard goes) and each
    // keeps its place in the stacking order.
    const kids = d.c || [];
    const order = readingOrder(kids, this.kind !== Kind.notebook);
    const moved = order.some(function (k, i) { return k !== i; });
    order.forEach(function (i) {
      const cd = kids[i];
      const child = new MenuObject(self.win, cd, self, self.path ? self.path + ' - ' + cd.n : cd.n);
      self.children.push(child);
      self.win.objects.push(child);
      child.build(self.kind === Kind.notebook ? self.sheetHost : self.childHost);
      if (moved) child.el.style.zIndex = String(i + 1);
    });
    if (this.kind === Kind.notebook) this.selectSheet(d.active || 0);
    this.wire();
  };

  MenuObject.prototype.buildPainted = function (e) {
    const d = this.data;
    // The box is what fades (the picture kinds' alpha, the effect text's opacity).
    this.box = el('div', 'mv-box', e);
    this.img = el('img', 'mv-img', this.box);
    this.img.alt = '';
    this.img.draggable = false;
    if (d.k === Kind.fadeButton) {
      this.content = el('img', 'mv-img', this.box);
      this.content.alt = '';
      this.content.draggable = false;
    }
    if (d.slides && d.slides.list.length) {
      this.slides = d.slides;
      this.slideIndex = -1;
    }
    this.look = d.look || {};
    this.showLook();
    const self = this;
    if (d.fade) {
      this.fader = new Fader(d.fade, function (p) { self.applyOpacity(p); });
      this.fader.onTurn = function () { self.fadeTurn(); };
    }
    if (d.anim && d.anim.active && !still) this.startShapeAnimation();
    if (d.textAnim && !still) this.startTextAnimation();
    if (d.textLines && !still) this.startLinesAnimation();
    if (this.slides) {
      if (d.slides.play) this.slideNext();
      if (d.slides.play && !still) this.slideClock = setInterval(function () { self.slideNext(); }, Math.max(1, d.slides.interval));
    }
    if (d.k === Kind.panel && d.look && d.look.text) {
      e.setAttribute('role', 'group');
      e.setAttribute('aria-label', d.look.text);
    }
    if (d.acc) {
      this.accName = d.acc.name || '';
      this.showAccess();
    }
    if (d.k === Kind.splitter && d.split && this.enabled && d.al >= 1 && d.al <= 4) this.makeSplitter();
  };

  // ---- docking and splitters ----

  const Align = { top: 1, bottom: 2, left: 3, right: 4, client: 5 };

  // Moves the object; a new size lays out what is docked in it again.
  MenuObject.prototype.setBounds = function (x, y, w, h) {
    const dw = w - this.cur.w, dh = h - this.cur.h;
    this.cur = { x: x, y: y, w: w, h: h };
    place(this.el, x, y, w, h);
    // Shut to nothing, it shows nothing (its frame would stick out of it).
    this.el.classList.toggle('mv-collapsed', w <= 0 || h <= 0);
    if (dw || dh) this.resized(dw, dh);
  };
  MenuObject.prototype.resized = function (dw, dh) {
    // A picture drawn at export covers the new size stretched.
    this.el.classList.toggle('mv-stretched', this.cur.w !== this.data.w || this.cur.h !== this.data.h);
    if (this.scrollView) {
      const ox = this.data.ox || 0, oy = this.data.oy || 0;
      place(this.scrollView, ox, oy, Math.max(0, this.cur.w - 2 * ox), Math.max(0, this.cur.h - 2 * oy));
    }
    if (this.kind === Kind.notebook)
      this.children.forEach(function (c) { c.setBounds(c.cur.x, c.cur.y, Math.max(0, c.cur.w + dw), Math.max(0, c.cur.h + dh)); });
    if (this.client) {
      this.client.w = Math.max(0, this.client.w + dw);
      this.client.h = Math.max(0, this.client.h + dh);
      this.dock();
    }
  };
  // The children in the order of the page's list, which decides how docked ones share the room.
  MenuObject.prototype.listOrder = function () {
    return this.children.slice().sort(function (a, b) { return (a.data.di | 0) - (b.data.di | 0); });
  };
  // Lays out the docked children in the client rectangle as the player does: top, bottom, left,
  // right, then client, each group in list order.
  MenuObject.prototype.dock = function () {
    if (!this.client) return;
    const c = this.client;
    let l = c.x, t = c.y, r = c.x + c.w - 1, b = c.y + c.h - 1;
    const order = this.listOrder();
    const group = function (align, f) {
      order.forEach(function (o) { if (o.data.al === align && o.kind !== Kind.sheet) f(o); });
    };
    const clamp = function (v, most) { return Math.max(0, Math.min(v | 0, Math.max(0, most))); };
    group(Align.top, function (o) { const h = clamp(o.sh, b - t + 1); o.setBounds(l, t, r - l + 1, h); t += h; });
    group(Align.bottom, function (o) { const h = clamp(o.sh, b - t + 1); o.setBounds(l, b + 1 - h, r - l + 1, h); b -= h; });
    group(Align.left, function (o) { const w = clamp(o.sw, r - l + 1); o.setBounds(l, t, w, b - t + 1); l += w; });
    group(Align.right, function (o) { const w = clamp(o.sw, r - l + 1); o.setBounds(r + 1 - w, t, w, b - t + 1); r -= w; });
    group(Align.client, function (o) { o.setBounds(l, t, Math.max(0, r - l + 1), Math.max(0, b - t + 1)); });
  };

  // A splitter resizes the enabled sibling that touches it on its docked side, live while it is
  // dragged (or when it is let go, for the other resize styles), by mouse, touch or the arrow keys.
  MenuObject.prototype.makeSplitter = function () {
    const e = this.el;
    const self = this;
    const horizontal = this.data.al === Align.left || this.data.al === Align.right;
    e.classList.add('mv-splitter');
    e.tabIndex = 0;
    e.setAttribute('role', 'separator');
    e.setAttribute('aria-orientation', horizontal ? 'vertical' : 'horizontal');
    if (this.data.hint) e.setAttribute('aria-label', plainText(this.data.hint));
    let drag = null;
    e.addEventListener('pointerdown', function (p) {
      if (p.button !== 0) return;
      drag = self.splitStart();
      if (!drag) return;
      drag.x = p.clientX;
      drag.y = p.clientY;
      drag.pointer = p.pointerId;
      try { e.setPointerCapture(p.pointerId); } catch (x) { /* the pointer is gone already */ }
      p.preventDefault();
    });
    e.addEventListener('pointermove', function (p) {
      if (!drag || p.pointerId !== drag.pointer || !self.data.split.live) return;
      self.splitTo(drag, horizontal ? p.clientX - drag.x : p.clientY - drag.y);
    });
    const end = function (p) {
      if (!drag || p.pointerId !== drag.pointer) return;
      if (p.type === 'pointerup') self.splitTo(drag, horizontal ? p.clientX - drag.x : p.clientY - drag.y);
      drag = null;
    };
    e.addEventListener('pointerup', end);
    e.addEventListener('pointercancel', end);
    e.addEventListener('keydown', function (k) {
      const step = k.shiftKey ? 1 : 10;
      const keys = horizontal ? { ArrowLeft: -step, ArrowRight: step } : { ArrowUp: -step, ArrowDown: step };
      if (keys[k.key] === undefined || k.ctrlKey || k.altKey || k.metaKey) return;
      k.preventDefault();
      k.stopPropagation();
      const d = self.splitStart();
      if (d) self.splitTo(d, keys[k.key]);
    });
    const start = this.splitNeighbour();
    if (start) e.setAttribute('aria-valuenow', String(horizontal ? start.cur.w : start.cur.h));
  };
  MenuObject.prototype.splitNeighbour = function () {
    const g = this.cur, al = this.data.al;
    let x = g.x, y = g.y;
    if (al === Align.left) x -= 1;
    else if (al === Align.right) x += g.w;
    else if (al === Align.top) y -= 1;
    else if (al === Align.bottom) y += g.h;
    else return null;
    const before = al === Align.left || al === Align.top;
    const self = this;
    const inside = function (at, from, size) {
      // A closed neighbour still counts when the point lies just beside it.
      if (size === 0) return at === (before ? from - 1 : from);
      return at >= from && at < from + size;
    };
    return (this.parent ? this.parent.listOrder() : []).find(function (o) {
      return o !== self && o.enabled && inside(x, o.cur.x, o.cur.w) && inside(y, o.cur.y, o.cur.h);
    }) || null;
  };
  // What a drag starts from: the neighbour, its size and the most it may take.
  MenuObject.prototype.splitStart = function () {
    const parent = this.parent;
    const neighbour = this.splitNeighbour();
    if (!neighbour || !parent || !parent.client) return null;
    const horizontal = this.data.al === Align.left || this.data.al === Align.right;
    // The neighbour may take all the room the other docked objects on this axis leave.
    let most = (horizontal ? parent.client.w : parent.client.h) - (this.data.split.min | 0);
    parent.children.forEach(function (o) {
      const al = o.data.al;
      if (horizontal ? al === Align.left || al === Align.right : al === Align.top || al === Align.bottom)
        most -= horizontal ? o.cur.w : o.cur.h;
    });
    const size = horizontal ? neighbour.cur.w : neighbour.cur.h;
    return { neighbour: neighbour, start: size, most: Math.max(0, most + size), horizontal: horizontal };
  };
  MenuObject.prototype.splitTo = function (drag, delta) {
    const s = this.data.split;
    const al = this.data.al;
    let size = al === Align.left || al === Align.top ? drag.start + delta : drag.start - delta;
    const min = s.min | 0;
    if (size < min) size = min;
    else if (size > drag.most) size = drag.most;
    if (s.snap && size <= min) size = 0;
    size = Math.max(0, size);
    const n = drag.neighbour;
    if ((drag.horizontal ? n.sw : n.sh) === size) return;
    if (drag.horizontal) n.sw = size; else n.sh = size;
    this.parent.dock();
    this.el.setAttribute('aria-valuenow', String(size));
    log('splitter ' + this.path + ' sized ' + n.path + ' to ' + size);
  };

  MenuObject.prototype.buildStandard = function (e) {
    const d = this.data;
    const self = this;
    switch (d.k) {
      case Kind.button:
        e.type = 'button';
        e.classList.add('mv-button');
        applyFont(e, d.font);
        this.caption = el('span', 'mv-button-caption', e);
        this.caption.textContent = d.cap;
        if (d.wrap) e.classList.add('mv-wrap');
        if (!d.tab) e.tabIndex = -1;
        if (!this.enabled) e.disabled = true;
        break;
      case Kind.group: {
        e.style.backgroundColor = safeColor(d.color);
        applyFont(e, d.font);
        el('div', 'mv-group-frame', e);
        this.caption = el('span', 'mv-group-caption', e);
        this.caption.textContent = d.cap;
        this.caption.style.backgroundColor = safeColor(d.color);
        e.setAttribute('role', 'group');
        e.setAttribute('aria-label', d.cap);
        break;
      }
      case Kind.scroll: {
        e.style.backgroundColor = safeColor(d.color);
        if (d.border) e.classList.add('mv-inset');
        // The scrolled area starts where the box's frame ends; its children are placed on it.
        const ox = d.ox || 0, oy = d.oy || 0;
        const view = el('div', 'mv-scroll', e);
        place(view, ox, oy, Math.max(0, d.w - 2 * ox), Math.max(0, d.h - 2 * oy));
        this.scrollView = view;
        const inner = el('div', 'mv-scroll-inner', view);
        if (d.inner) place(inner, 0, 0, d.inner[0], d.inner[1]);
        this.childHost = inner;
        this.scrolled = true;
        break;
      }
      case Kind.notebook: {
        applyFont(e, d.font);
        e.classList.add('mv-notebook');
        this.tabBar = el('div', 'mv-tabbar', e);
        this.tabBar.setAttribute('role', 'tablist');
        this.sheetHost = e;
        this.tabs = [];
        break;
      }
      case Kind.sheet: {
        e.classList.add('mv-sheet');
        e.setAttribute('role', 'tabpanel');
        const nb = this.parent;
        if (nb && nb.kind === Kind.notebook) {
          const tab = el('button', 'mv-tab', nb.tabBar);
          tab.type = 'button';
          tab.setAttribute('role', 'tab');
          if (d.icon && d.icon.img) {
            const icon = el('img', 'mv-tab-icon', tab);
            icon.alt = '';
            icon.draggable = false;
            icon.width = d.icon.w;
            icon.height = d.icon.h;
            icon.src = d.icon.img;
          }
          el('span', 'mv-tab-text', tab).textContent = d.cap;
          const index = nb.tabs.length;
          nb.tabs.push({ tab: tab, sheet: this });
          tab.addEventListener('click', function () { nb.selectSheet(index); });
          this.tab = tab;
          // The tab strip fills the notebook above its sheets.
          nb.tabBar.style.height = px(Math.max(0, d.y - 2));
          e.style.backgroundColor = safeColor(nb.data.color);
        }
        break;
      }
      case Kind.memo: {
        const t = el('textarea', 'mv-memo', e);
        t.readOnly = true;
        // Tab stops where the player's memo does.
        if (!d.tab) t.tabIndex = -1;
        t.value = d.text.replace(/\r\n/g, '\n');
        this.textArea = t;
        this.textStyle(t);
        if (d.hint) t.setAttribute('aria-label', plainText(d.hint));
        break;
      }
      case Kind.rich: {
        const r = el('div', 'mv-rich', e);
        r.tabIndex = d.tab ? 0 : -1;
        this.textStyle(r);
        (d.doc || []).forEach(function (n) { richNode(n, r); });
        r.setAttribute('role', 'document');
        if (d.hint) r.setAttribute('aria-label', plainText(d.hint));
        break;
      }
      case Kind.web: {
        e.classList.add('mv-frame');
        const url = safeUrl(d.url);
        if (url) {
          const f = el('iframe', 'mv-iframe', e);
          // The page's own scripts run in a sandbox that never reaches the menu.
          f.setAttribute('sandbox', d.local ? 'allow-scripts allow-popups allow-forms' :
            'allow-scripts allow-same-origin allow-popups allow-forms');
          f.setAttribute('referrerpolicy', 'no-referrer');
          if (d.hint) f.title = plainText(d.hint);
          f.src = url;
        }
        break;
      }
      case Kind.pdf: {
        e.classList.add('mv-frame');
        e.style.backgroundColor = safeColor(d.color);
        if (d.border) e.classList.add('mv-sunken');
        const url = safeUrl(d.url);
        if (url) {
          const f = el('iframe', 'mv-iframe', e);
          if (!d.pdf) f.setAttribute('sandbox', '');
          if (d.hint) f.title = plainText(d.hint);
          f.src = url;
        }
        break;
      }
      case Kind.media: {
        e.classList.add('mv-media');
        if (d.border) e.classList.add('mv-sunken');
        const url = safeUrl(d.url);
        if (url) {
          const m = el(d.audio ? 'audio' : 'video', 'mv-video', e);
          m.controls = !!d.bar;
          m.loop = !!d.loop;
          m.preload = 'metadata';
          m.src = url;
          if (d.hint) m.setAttribute('aria-label', plainText(d.hint));
          this.media = m;
        }
        break;
      }
      case Kind.flash: {
        e.classList.add('mv-frame', 'mv-flash');
        e.style.backgroundColor = safeColor(d.color);
        if (d.border) e.classList.add('mv-sunken');
        const note = el('div', 'mv-flash-note', e);
        note.textContent = 'Flash movies play in the menu\'s own player, not in a browser.';
        break;
      }
      default:
        break;
    }
  };

  MenuObject.prototype.textStyle = function (t) {
    const d = this.data;
    applyFont(t, d.font);
    t.style.backgroundColor = safeColor(d.color);
    t.style.textAlign = d.align;
    if (d.border) t.classList.add('mv-sunken');
    if (!d.wrap) t.classList.add('mv-nowrap');
    const s = d.scroll | 0;
    t.style.overflowX = s === 1 || s === 3 ? 'scroll' : 'hidden';
    t.style.overflowY = s === 2 || s === 3 ? 'scroll' : 'hidden';
  };

  MenuObject.prototype.selectSheet = function (index) {
    if (!this.tabs || !this.tabs.length) return;
    index = Math.max(0, Math.min(this.tabs.length - 1, index));
    this.tabs.forEach(function (t, i) {
      t.sheet.el.hidden = i !== index;
      t.tab.setAttribute('aria-selected', i === index ? 'true' : 'false');
      t.tab.classList.toggle('mv-tab-active', i === index);
    });
  };

  // ---- object events ----

  MenuObject.prototype.wire = function () {
    const e = this.el;
    const d = this.data;
    const self = this;
    const ev = d.ev || {};
    if (this.clickable() && this.enabled) {
      e.tabIndex = 0;
      e.addEventListener('keydown', function (k) {
        if ((k.key === 'Enter' || k.key === ' ') && !k.ctrlKey && !k.altKey && !k.metaKey) {
          k.preventDefault();
          k.stopPropagation();
          self.win.objectKeyClick(self);
        }
      });
      // Lit as under the mouse while it has the keyboard, as in the player.
      e.addEventListener('focus', function () {
        if (self.fader && d.fade.mouse) self.fader.setAlpha(d.fade.over);
      });
      e.addEventListener('blur', function () {
        if (self.fader && d.fade.mouse && !self.mouseOver) self.fader.setAlpha(d.fade.normal);
      });
    }
    e.addEventListener('pointerenter', function () { self.win.objectEnter(self); });
    e.addEventListener('pointerleave', function () { self.win.objectLeave(self); });
    e.addEventListener('pointerdown', function (p) {
      if (p.target.closest('.mv-obj') !== e) return;
      self.win.objectDown(self, p);
    });
    e.addEventListener('click', function (c) {
      if (c.target.closest('.mv-obj') !== e || c.target.closest('.mv-tabbar')) return;
      if (self.enabled) self.win.objectClick(self);
    });
    e.addEventListener('dblclick', function (c) {
      if (c.target.closest('.mv-obj') !== e) return;
      if (self.enabled) self.win.objectDblClick(self);
    });
    if (d.popup) {
      e.addEventListener('contextmenu', function (c) {
        if (c.target.closest('.mv-obj') !== e) return;
        c.preventDefault();
        openMenu(self.win, d.popup, c.clientX, c.clientY, null);
      });
    }
  };

  // ---- what a screen reader is told ----

  // A painted object with click actions is a button or a link to the keyboard and to a screen reader.
  MenuObject.prototype.clickable = function () {
    return !!(this.data.acc && (this.data.acc.r === 'button' || this.data.acc.r === 'link'));
  };
  // Role and name of a painted object; one that shows nothing to read and does nothing is hidden.
  MenuObject.prototype.showAccess = function () {
    const e = this.el;
    const role = this.data.acc.r || (this.accName ? 'img' : '');
    if (!role) {
      e.removeAttribute('role');
      e.removeAttribute('aria-label');
      e.setAttribute('aria-hidden', 'true');
      return;
    }
    e.removeAttribute('aria-hidden');
    e.setAttribute('role', role);
    e.setAttribute('aria-label', this.accName);
    if (role !== 'img' && !this.enabled) e.setAttribute('aria-disabled', 'true');
  };
  // A new text is the new name (the hint when it is empty), as in the player.
  MenuObject.prototype.accessText = function (text) {
    if (!this.data.acc) return;
    this.accName = plainText(text) || plainText(this.data.hint);
    this.showAccess();
  };

  // The fade cycle turned while the object is invisible: the pending change is shown now.
  MenuObject.prototype.fadeTurn = function () {
    if (this.pending) {
      const p = this.pending;
      this.pending = null;
      if (p.text !== undefined) { this.text = p.text; this.lastChange = 't'; }
      if (p.pic !== undefined) { this.pic = p.pic; this.lastChange = 'p'; }
      this.showLook();
    }
    if (this.pendingSlide !== undefined) {
      this.slideIndex = this.pendingSlide;
      this.pendingSlide = undefined;
      this.showLook();
    }
  };

  MenuObject.prototype.canFadeSwap = function () {
    return this.fader && this.fader.fade && !still && this.blend !== 0;
  };
  MenuObject.prototype.change = function (what) {
    if (this.canFadeSwap()) {
      this.pending = Object.assign(this.pending || {}, what);
      this.fader.circulate(false);
      return;
    }
    if (what.text !== undefined) { this.text = what.text; this.lastChange = 't'; }
    if (what.pic !== undefined) { this.pic = what.pic; this.lastChange = 'p'; }
    this.showLook();
  };

  MenuObject.prototype.setText = function (text) {
    switch (this.kind) {
      case Kind.sheet:
        if (this.tab) this.tab.textContent = text;
        break;
      case Kind.group:
      case Kind.button:
        if (this.caption) this.caption.textContent = text;
        break;
      case Kind.memo:
        if (this.textArea) this.textArea.value = text.replace(/\r\n|\r/g, '\n');
        break;
      case Kind.panel: case Kind.imageButton: case Kind.simpleText: case Kind.multiline:
        this.text = text;
        this.lastChange = 't';
        this.showLook();
        this.accessText(text);
        break;
      case Kind.label: case Kind.text: case Kind.shape: case Kind.balloon: case Kind.note:
        this.change({ text: text });
        this.accessText(text);
        break;
      default:
        break;
    }
  };

  MenuObject.prototype.setImage2 = function (pic) {
    if (this.kind === Kind.image) {
      this.pic = pic;
      this.lastChange = 'p';
      this.showLook();
    } else if (this.kind === Kind.shape) {
      this.change({ pic: pic });
    }
  };

  MenuObject.prototype.startShapeAnimation = function () {
    const self = this;
    const a = this.data.anim;
    this.anim = new ShapeAnimation(a, this.data.w, this.data.h);
    const show = function (f) {
      if (!f.visible) { self.img.style.visibility = 'hidden'; return; }
      self.img.style.visibility = '';
      const b0 = a.box, b = f.box;
      const sx = (b0[2] - b0[0]) ? (b[2] - b[0]) / (b0[2] - b0[0]) : 1;
      const sy = (b0[3] - b0[1]) ? (b[3] - b[1]) / (b0[3] - b0[1]) : 1;
      self.img.style.transformOrigin = b0[0] + 'px ' + b0[1] + 'px';
      self.img.style.transform = 'translate(' + (b[0] - b0[0]) + 'px,' + (b[1] - b0[1]) + 'px) scale(' + sx + ',' + sy + ')';
      if (f.blend !== null) self.applyOpacity(f.blend);
    };
    show(this.anim.frame());
    const tick = function () {
      const r = self.anim.tick();
      if (r.blend !== null) self.applyOpacity(r.blend);
      if (r.rebuild) show(self.anim.frame());
      if (a.repeat > 0 && self.anim.state === Anim.waiting && self.anim.count > a.repeat) return;
      self.animClock = setTimeout(tick, self.anim.interval);
    };
    this.animClock = setTimeout(tick, this.anim.interval);
  };

  // The effect text's entrance and exit: the opacity style through the box's opacity, the drawn
  // styles through the nearest of the frames drawn at export.
  MenuObject.prototype.startTextAnimation = function () {
    const self = this;
    const a = this.data.textAnim;
    const frames = {};
    const add = function (style, list, org) {
      if (style < 1 || style > 4) return;
      frames[style] = (frames[style] || []).concat(list || []);
      frames[style].push({ v: org, img: null });
    };
    add(a.inStyle, a.inFrames, a.inOrg);
    add(a.outStyle, a.outFrames, a.outOrg);
    const limit = function (style, v) { return style === 1 ? Math.max(v, 0) : style >= 3 ? Math.max(0, Math.min(100, v)) : v; };
    const apply = function (style, v) {
      v = limit(style, v);
      if (style === 5) { self.applyOpacity(v); return; }
      const list = frames[style];
      // After its text changed the frames no longer fit; the text stays at rest.
      if (!list || self.text !== null) return;
      let best = list[0];
      list.forEach(function (f) { if (Math.abs(f.v - v) < Math.abs(best.v - v)) best = f; });
      self.setImage(self.img, best.img || (self.look || {}).img);
    };
    const towards = function (from, to, pos) { return from < to ? Math.min(from + pos, to) : Math.max(from - pos, to); };
    let state = Anim.waiting, pos = 0, count = 0;
    const interval = function () {
      return Math.max(1, state === Anim.entering ? a.inInterval : state === Anim.waiting ? a.inDelay :
        state === Anim.leaving ? a.outInterval : a.outDelay);
    };
    apply(a.inStyle, a.inFrom);
    const tick = function () {
      if (state === Anim.waiting) {
        if (a.repeat > 0) {
          if (count > a.repeat) return;
          if (++count > a.repeat) return;
        }
        pos = 0;
        state = Anim.entering;
        apply(a.outStyle, a.outOrg);
      } else if (state === Anim.shown) {
        pos = 0;
        state = Anim.leaving;
      } else {
        pos += state === Anim.entering ? a.inStep : a.outStep;
      }
      if (state === Anim.entering) {
        const v = towards(a.inFrom, a.inOrg, pos);
        if (v === a.inOrg) state = Anim.shown;
        apply(a.inStyle, v);
      } else if (state === Anim.leaving) {
        const v = towards(a.outOrg, a.outTo, pos);
        if (v === a.outTo) state = Anim.waiting;
        apply(a.outStyle, v);
      }
      self.animClock = setTimeout(tick, interval());
    };
    this.animClock = setTimeout(tick, interval());
  };

  // The multi-line text's typing or scrolling, as the player runs it: waiting one delay with
  // nothing typed, then a step of characters or pixels per interval, then the next delay.
  MenuObject.prototype.startLinesAnimation = function () {
    const self = this;
    const a = this.data.textLines;
    const h = this.data.h;
    const running = 0, waiting = 1, finished = 2;
    let state = waiting, pos = 0, count = 0, interval = a.delay, enabled = true;
    let strip = null;
    if (a.style !== 0) {
      this.setImage(this.img, a.back);
      strip = el('img', 'mv-img', this.box);
      strip.alt = '';
      strip.draggable = false;
      this.setImage(strip, a.strip);
    }
    const endRun = function (s) { state = s; interval = a.delay; };
    // What is shown for the current position; reaching the end ends the run.
    const show = function () {
      if (self.text !== null) { if (strip) strip.hidden = true; return; }
      if (a.style === 0) {
        const n = Math.max(0, Math.min(pos, a.length));
        let best = a.frames[0];
        a.frames.forEach(function (f) { if (f.n <= n) best = f; });
        self.setImage(self.img, best.img);
        if (n >= a.length && state === running) endRun(waiting);
      } else {
        const top = a.fromBottom ? h - pos : -pos;
        strip.style.top = px(top);
        if (top <= -a.height && state === running) endRun(a.fromBottom ? waiting : finished);
      }
    };
    const tick = function () {
      if (state === waiting) {
        if (a.repeat > 0) {
          if (count > a.repeat || ++count > a.repeat) { enabled = false; return; }
        }
        pos = 0;
        state = running;
        interval = a.interval;
      } else if (state === finished) {
        if (!(a.repeat > 0 && count >= a.repeat)) pos = 0;
        state = waiting;
      } else {
        pos += a.step;
      }
      show();
      if (enabled && interval > 0) self.animClock = setTimeout(tick, interval);
    };
    show();
    if (interval > 0) this.animClock = setTimeout(tick, interval);
  };

  MenuObject.prototype.slideNext = function () {
    const n = this.slides.list.length;
    if (!n) return;
    if (this.slideIndex === n - 1) { if (this.slides.loop) this.slideTo(0); }
    else this.slideTo(this.slideIndex + 1);
  };
  MenuObject.prototype.slideTo = function (i) {
    if (i === this.slideIndex && this.pendingSlide === undefined) return;
    if (this.canFadeSwap()) {
      this.pendingSlide = i;
      this.fader.circulate(false);
      return;
    }
    this.slideIndex = i;
    this.showLook();
  };

  MenuObject.prototype.stop = function () {
    if (this.fader) this.fader.stop();
    if (this.animClock) clearTimeout(this.animClock);
    if (this.slideClock) clearInterval(this.slideClock);
    if (this.media) this.media.pause();
  };

  // ---- menus ----

  let openedMenu = null;
  function closeMenus() {
    if (openedMenu) {
      if (openedMenu.owner) openedMenu.owner.removeAttribute('aria-expanded');
      openedMenu.remove();
      openedMenu = null;
    }
  }
  document.addEventListener('pointerdown', function (e) {
    if (openedMenu && !e.target.closest('.mv-menu')) closeMenus();
  }, true);
  document.addEventListener('keydown', function (e) { if (e.key === 'Escape') closeMenus(); });

  function openMenu(win, items, x, y, owner) {
    closeMenus();
    const root = el('div', 'mv-menus', desk);
    root.style.zIndex = String(++topZ);
    openedMenu = root;
    const list = function (entries, left, top) {
      const m = el('div', 'mv-menu', root);
      m.setAttribute('role', 'menu');
      entries.forEach(function (it) {
        if (it.hidden) return;
        if (it.cap === '-') { el('div', 'mv-menu-sep', m); return; }
        const row = el('button', 'mv-menu-item', m);
        row.type = 'button';
        row.setAttribute('role', it.radio !== undefined ? 'menuitemradio' : it.checked || it.autoCheck ? 'menuitemcheckbox' : 'menuitem');
        const check = el('span', 'mv-menu-check', row);
        // The item's bitmap stands where the check mark would; a checked item frames it.
        if (it.bmp) {
          menuBitmap(it.bmp, check);
          if (it.checked) check.classList.add('mv-menu-checked');
        } else {
          check.textContent = it.checked ? (it.radio !== undefined ? '\u2022' : '\u2713') : '';
        }
        el('span', 'mv-menu-text', row).textContent = it.cap.replace(/&(.)/g, '$1');
        if (it.sc && !it.items) el('span', 'mv-menu-shortcut', row).textContent = it.sc;
        if (it.items) el('span', 'mv-menu-arrow', row).textContent = '\u25B8';
        if (it.default) row.classList.add('mv-menu-default');
        if (it.disabled) row.disabled = true;
        if (it.sc) row.setAttribute('aria-keyshortcuts', ariaShortCut(it.sc));
        row.addEventListener('click', function () {
          if (it.items) {
            const r = row.getBoundingClientRect();
            Array.from(root.children).slice(Array.from(root.children).indexOf(m) + 1).forEach(function (c) { c.remove(); });
            list(it.items, r.right, r.top);
            return;
          }
          closeMenus();
          chooseItem(win, it, entries);
        });
      });
      place(m, left, top);
      const first = m.querySelector('button:not([disabled])');
      if (first) first.focus();
      return m;
    };
    list(items, x, y);
    openedMenu.win = win;
    openedMenu.items = items;
    openedMenu.owner = owner;
    if (owner) owner.setAttribute('aria-expanded', 'true');
  }

  function menuBitmap(src, parent) {
    const img = el('img', 'mv-menu-bitmap', parent);
    img.alt = '';
    img.draggable = false;
    img.src = src;
    return img;
  }

  // A chosen item: its check mark as the player keeps it, then its actions.
  function chooseItem(win, it, siblings) {
    if (it.autoCheck || it.radio !== undefined) {
      if (it.radio !== undefined) siblings.forEach(function (o) { if (o.radio === it.radio) o.checked = false; });
      it.checked = it.radio !== undefined ? true : !it.checked;
    }
    if (it.acts) win.run(it.acts);
  }

  // ---- short cuts ----

  // A stored short cut's text ("Shift+Ctrl+F2", "Ctrl+Alt+K", "Del") as a key and its modifiers.
  const ShortCutKeys = {
    BkSp: 'Backspace', Tab: 'Tab', Enter: 'Enter', Esc: 'Escape', Space: ' ', PgUp: 'PageUp', PgDn: 'PageDown',
    End: 'End', Home: 'Home', Left: 'ArrowLeft', Up: 'ArrowUp', Right: 'ArrowRight', Down: 'ArrowDown',
    Ins: 'Insert', Del: 'Delete'
  };
  function parseShortCut(text) {
    const parts = String(text).split('+');
    const name = parts.pop();
    const s = { shift: parts.indexOf('Shift') >= 0, ctrl: parts.indexOf('Ctrl') >= 0, alt: parts.indexOf('Alt') >= 0 };
    if (/^[A-Z0-9]$/.test(name)) { s.key = name; s.code = (/[0-9]/.test(name) ? 'Digit' : 'Key') + name; }
    else if (/^F([1-9]|1[0-9]|2[0-4])$/.test(name)) s.key = name;
    else if (ShortCutKeys[name]) s.key = ShortCutKeys[name];
    else return null;
    return s;
  }
  function ariaShortCut(text) {
    const s = parseShortCut(text);
    if (!s) return '';
    return (s.ctrl ? 'Control+' : '') + (s.alt ? 'Alt+' : '') + (s.shift ? 'Shift+' : '') + (s.key === ' ' ? 'Space' : s.key);
  }
  function matchesShortCut(e, s) {
    if (!s || e.shiftKey !== s.shift || e.ctrlKey !== s.ctrl || e.altKey !== s.alt || e.metaKey) return false;
    if (s.code) {
      // Letters and digits by the key's character; where Ctrl+Alt makes another character (AltGr
      // layouts), by the key's place.
      const k = e.key.length === 1 ? e.key.toUpperCase() : '';
      return /^[A-Z0-9]$/.test(k) ? k === s.key : e.code === s.code;
    }
    return e.key === s.key;
  }
  // Copy, cut, paste and select-all stay the browser's while the user is in a text or has one
  // selected. (The keys a browser always keeps are marked on the items by the export.)
  function reservedKey(e) {
    const k = e.key.length === 1 ? e.key.toUpperCase() : e.key;
    const editing = (e.ctrlKey && !e.altKey && !e.shiftKey && (/^[CXVA]$/.test(k) || k === 'Insert')) ||
      (e.shiftKey && !e.ctrlKey && !e.altKey && (k === 'Insert' || k === 'Delete'));
    if (editing) {
      const t = document.activeElement;
      const inText = t && (t.tagName === 'TEXTAREA' || t.tagName === 'INPUT' || t.isContentEditable ||
        (t.classList && t.classList.contains('mv-rich')));
      const selected = window.getSelection && String(window.getSelection()) !== '';
      return inText || selected;
    }
    return false;
  }
  // The enabled, visible item of items (sub-menus included) whose short cut the key event is.
  function findShortCut(items, e, depth) {
    if (!items || depth > 32) return null;
    for (let i = 0; i < items.length; i++) {
      const it = items[i];
      if (it.hidden || it.disabled || it.cap === '-') continue;
      if (it.items) {
        const found = findShortCut(it.items, e, depth + 1);
        if (found) return found;
      } else if (it.sc && !it.scKept && matchesShortCut(e, parseShortCut(it.sc))) {
        return { item: it, siblings: items };
      }
    }
    return null;
  }
  // The page window the keyboard works in: the topmost one, unless a message or the login is open.
  function keyboardWindow() {
    if (document.querySelector('.mv-dialog')) return null;
    const top = windows.filter(function (w) { return w.mode !== 'full' && !w.closeEvented; }).sort(function (a, b) {
      return (+b.el.style.zIndex) - (+a.el.style.zIndex);
    })[0];
    return top || null;
  }
  // The short cuts of the open popup menu, and those of the active page's menu bar, while the page
  // has the focus.
  document.addEventListener('keydown', function (e) {
    if (e.defaultPrevented || reservedKey(e)) return;
    let win = null, found = null;
    if (openedMenu && openedMenu.items) {
      win = openedMenu.win;
      found = findShortCut(openedMenu.items, e, 0);
    }
    if (!found) {
      win = keyboardWindow();
      if (win && win.menuData) found = findShortCut(win.menuData, e, 0);
    }
    if (!found || !win) return;
    e.preventDefault();
    e.stopPropagation();
    closeMenus();
    log('short cut ' + found.item.sc);
    chooseItem(win, found.item, found.siblings);
  }, true);

  // Escape closes a modal page, as in the player; first it closes an open menu or message.
  document.addEventListener('keydown', function (e) {
    if (e.key !== 'Escape' || e.defaultPrevented || e.ctrlKey || e.altKey || e.shiftKey || e.metaKey) return;
    if (openedMenu) return;
    const win = keyboardWindow();
    if (!win || win.mode !== 'modal') return;
    e.preventDefault();
    win.closeSoon();
  }, true);

  // ---- page windows ----

  // Page windows in the viewport: positioned, faded, closed as the player's page windows are.
  function PageWindow(index, data, mode, anyKeyClose, closeAfter) {
    this.index = index;
    this.data = data;
    this.mode = mode;
    this.anyKeyClose = !!anyKeyClose;
    this.closeAfter = closeAfter | 0;
    this.busy = 0;
    this.closeEvented = false;
    this.gotoIndex = -1;
    this.alpha = 255;
    this.objects = [];
    const self = this;
    this.closed = new Promise(function (r) { self.resolveClosed = r; });
  }

  PageWindow.prototype.build = function () {
    const d = this.data;
    const w = el('div', 'mv-window', desk);
    this.el = w;
    w.setAttribute('role', this.mode === 'modal' ? 'dialog' : 'region');
    w.setAttribute('aria-label', d.caption || d.name);
    if (this.mode === 'modal') {
      w.setAttribute('aria-modal', 'true');
      this.backdrop = el('div', 'mv-backdrop mv-backdrop-clear', desk);
      this.backdrop.style.zIndex = String(++topZ);
    }
    w.style.zIndex = String(this.mode === 'full' ? 1 : ++topZ);
    if (this.mode === 'full') { w.classList.add('mv-full'); w.setAttribute('aria-hidden', 'true'); }
    // A full-screen menu's main page shows without a frame, as in the player.
    const framed = d.border !== 0 && this.mode !== 'full' && !(this.mode === 'main' && screenSettings().fill);
    if (framed) {
      w.classList.add('mv-framed');
      const bar = el('div', 'mv-titlebar', w);
      if (d.icon) {
        const icon = el('img', 'mv-title-icon', bar);
        icon.src = d.icon;
        icon.alt = '';
      }
      el('span', 'mv-caption', bar).textContent = d.caption;
      this.captionEl = bar.lastChild;
      if (d.icons & 1) {
        const close = el('button', 'mv-close', bar);
        close.type = 'button';
        close.setAttribute('aria-label', 'Close');
        close.textContent = '\u00D7';
        const self = this;
        close.addEventListener('click', function () { self.close(); });
      }
    }
    const client = el('div', 'mv-client', w);
    this.client = client;
    client.style.width = px(d.cw);
    client.style.height = px(d.ch);
    this.fillContent();
    this.position();
    this.setAlpha(d.fade && !still ? 0 : Math.floor(Math.max(0, Math.min(100, d.alpha)) * 255 / 100));
    windows.push(this);
  };

  // The client's menu bar, page and status bar.
  PageWindow.prototype.fillContent = function () {
    const d = this.data;
    const self = this;
    const client = this.client;
    let top = 0;
    let bottom = d.ch;
    const menu = this.menuData || d.menu;
    this.menuData = menu;
    if (!this.menuBar && menu && menu.length) {
      const bar = el('div', 'mv-menubar', client);
      bar.setAttribute('role', 'menubar');
      bar.style.height = px(d.menuHeight || 20);
      menu.forEach(function (it) {
        if (it.hidden || it.cap === '-') return;
        const b = el('button', 'mv-menubar-item', bar);
        b.type = 'button';
        if (it.bmp) menuBitmap(it.bmp, b);
        b.appendChild(document.createTextNode(it.cap.replace(/&(.)/g, '$1')));
        if (it.sc && !it.items) b.setAttribute('aria-keyshortcuts', ariaShortCut(it.sc));
        if (it.disabled) b.disabled = true;
        b.setAttribute('aria-haspopup', it.items ? 'menu' : 'false');
        b.addEventListener('click', function () {
          if (it.items) {
            const r = b.getBoundingClientRect();
            openMenu(self, it.items, r.left, r.bottom, b);
          } else chooseItem(self, it, menu);
        });
      });
      this.menuBar = bar;
    }
    if (this.menuBar) top = d.menuHeight || 20;
    if (this.statusBar) { this.statusBar.remove(); this.statusBar = null; }
    if (d.status) {
      const s = el('div', 'mv-status', client);
      s.setAttribute('role', 'status');
      place(s, 0, d.ch - d.status.height, d.cw, d.status.height);
      applyFont(s, d.status.font);
      this.panels = d.status.panels.map(function (p, i) {
        const span = el('span', 'mv-status-panel', s);
        span.textContent = p.text;
        span.style.textAlign = p.align;
        if (i < d.status.panels.length - 1) span.style.width = px(p.width);
        else span.classList.add('mv-status-last');
        return span;
      });
      this.statusBar = s;
      bottom -= d.status.height;
    }
    const page = el('div', 'mv-page', client);
    place(page, 0, top, d.cw, bottom - top);
    this.pageEl = page;
    this.objects = [];
    this.root = new MenuObject(this, d.root, null, '');
    this.root.build(page);
  };

  // One of the fourteen placements, in the browser's viewport.
  PageWindow.prototype.position = function () {
    const d = this.data;
    const p = d.position;
    const vw = desk.clientWidth, vh = desk.clientHeight;
    if (this.mode === 'full' || d.state === 2) {
      place(this.el, 0, 0, vw, vh);
      this.el.classList.add('mv-maximised');
      return;
    }
    const scale = this.fit(vw, vh);
    const r = this.el.getBoundingClientRect();
    const W = Math.round(r.width), H = Math.round(r.height), M = p.margin | 0;
    const cx = Math.trunc((vw - W) / 2), cy = Math.trunc((vh - H) / 2);
    const nx = M, ny = M, fx = vw - W - M, fy = vh - H - M;
    let x = nx, y = ny, w = null, h = null;
    switch (p.at) {
      case 0: x = nx + p.x; y = ny + p.y; break;
      case 1: x = cx; y = cy; break;
      case 2: x = nx; y = cy; break;
      case 3: x = cx; y = ny; break;
      case 4: x = fx; y = cy; break;
      case 5: x = cx; y = fy; break;
      case 6: h = vh - 2 * M; break;
      case 7: w = vw - 2 * M; break;
      case 8: x = fx; h = vh - 2 * M; break;
      case 9: y = fy; w = vw - 2 * M; break;
      case 10: break;
      case 11: x = fx; break;
      case 12: x = fx; y = fy; break;
      case 13: y = fy; break;
      default: x = cx; y = cy; break;
    }
    // A window larger than the viewport keeps its title bar in reach.
    place(this.el, Math.max(0, x), Math.max(0, y));
    // Stretched sides are in the window's own (unscaled) pixels.
    if (w !== null) this.el.style.width = px(Math.max(0, w / scale));
    if (h !== null) this.el.style.height = px(Math.max(0, h / scale));
  };

  // ---- fitting the browser's window ----

  // The project's screen settings: pages larger than the browser's window shrink to fit it
  // (never above 100 %); a full-screen menu's main page is scaled up or down to fill it.
  function screenSettings() {
    const s = (project && project.screen) || {};
    return { fit: s.fit !== false, fill: !!s.fullScreen };
  }
  const centred = { 1: true, 2: true, 3: true, 4: true, 5: true };

  // Scales the window for a viewport of vw × vh and returns the scale; its objects, events and
  // actions keep their design pixels, as in the player.
  PageWindow.prototype.fit = function (vw, vh) {
    const e = this.el;
    e.style.transform = '';
    const W = e.offsetWidth, H = e.offsetHeight;
    const s = screenSettings();
    const fill = s.fill && this.mode === 'main';
    let scale = 1;
    if (W > 0 && H > 0 && (fill || s.fit)) {
      const m = fill || centred[this.data.position.at] ? 0 : 2 * (this.data.position.margin | 0);
      scale = Math.min((vw - m) / W, (vh - m) / H);
      scale = Math.max(0.1, fill ? scale : Math.min(1, scale));
    }
    this.scale = scale;
    e.classList.toggle('mv-scaled', scale !== 1);
    if (scale !== 1) e.style.transform = 'scale(' + scale + ')';
    if (fill) {
      e.classList.add('mv-filling');
      // The bars beside the page take its own colour, as in the player.
      desk.style.backgroundColor = safeColor(this.data.back);
      this.data.position = Object.assign({}, this.data.position, { at: 1 });
    }
    return scale;
  };

  // A full-screen menu asks the browser for full screen at the viewer's first click or key press (a
  // page may not ask before one). The browser's own Escape always leaves it, and no page can stop
  // that: with allowEscape the menu then stays in the window; without it the menu asks again at the
  // next click or key press.
  function keepFullScreen() {
    const s = (project && project.screen) || {};
    const root = document.documentElement;
    if (!s.fullScreen || !root.requestFullscreen) return;
    let left = false, asks = 0;
    const ask = function () {
      if (document.fullscreenElement || (left && s.allowEscape)) return;
      root.setAttribute('data-menuvia-fullscreen-asks', String(++asks));
      root.requestFullscreen().catch(function () { /* refused: the menu stays in the window */ });
    };
    document.addEventListener('fullscreenchange', function () {
      if (document.fullscreenElement) {
        root.setAttribute('data-menuvia-fullscreen', 'true');
      } else {
        root.removeAttribute('data-menuvia-fullscreen');
        left = true;
      }
    });
    document.addEventListener('pointerdown', ask, true);
    document.addEventListener('keydown', ask, true);
  }

  // The pages follow the browser's window when it is resized or the phone turns.
  window.addEventListener('resize', function () {
    windows.forEach(function (w) { if (w.el && w.el.isConnected) w.position(); });
  });

  PageWindow.prototype.setAlpha = function (a) {
    this.alpha = Math.max(0, Math.min(255, a | 0));
    this.el.style.opacity = String(this.alpha / 255);
  };

  PageWindow.prototype.fadeTo = async function (values) {
    for (let i = 0; i < values.length; i++) {
      this.setAlpha(values[i]);
      if (i < values.length - 1) await sleep(25);
    }
  };
  PageWindow.prototype.fadeIn = async function () {
    const d = this.data;
    if (!d.fade || still) return;
    const target = Math.floor(Math.max(0, Math.min(100, d.alpha)) * 255 / 100);
    const step = Math.max(1, Math.floor(Math.max(0, Math.min(100, d.fadeIn)) * 255 / 100));
    const values = [];
    for (let v = 0; v < 255 && target > v; v += step) values.push(v);
    values.push(target);
    this.setAlpha(0);
    await this.fadeTo(values);
  };
  PageWindow.prototype.fadeOut = async function () {
    const d = this.data;
    if (!d.fade || still) return;
    const step = Math.max(1, Math.floor(Math.max(0, Math.min(100, d.fadeOut)) * 255 / 100));
    const values = [];
    for (let v = this.alpha; v > 0; v -= step) values.push(v);
    values.push(0);
    await this.fadeTo(values);
  };

  // Shown: the show actions, then the fade-in, the timed close and the media.
  PageWindow.prototype.show = async function () {
    log('show page ' + this.index);
    await this.run(this.data.show);
    await sleep(10);
    if (this.closeEvented) return;
    await this.fadeIn();
    if (this.closeEvented) return;
    const self = this;
    if (this.closeAfter > 100) setTimeout(function () { self.closeSoon(); }, this.closeAfter);
    this.startMedia();
    log('shown page ' + this.index);
    document.documentElement.setAttribute('data-menuvia-shown', String(this.index));
  };

  PageWindow.prototype.startMedia = function () {
    this.objects.forEach(function (o) {
      if (o.media && o.data.play) {
        const m = o.media;
        m.play().catch(function () { whenUserActs(function () { m.play().catch(function () {}); }); });
      }
    });
  };

  PageWindow.prototype.closeSoon = function () {
    const self = this;
    setTimeout(function () { self.close(); }, 10);
  };

  PageWindow.prototype.close = async function () {
    if (this.closeEvented) return;
    if (this.busy > 0) {
      // Asked while one of its lists waits on a modal page or box: closed once the list is done.
      this.closeSoon();
      return;
    }
    this.closeEvented = true;
    await this.fadeOut();
    this.busy++;
    await this.run(this.data.close, true);
    if (this === mainWindow) {
      await runActions(project.exit, null);
      await showExitPage();
    }
    this.busy--;
    this.objects.forEach(function (o) { o.stop(); });
    this.el.remove();
    this.removed = true;
    if (this.backdrop) this.backdrop.remove();
    const i = windows.indexOf(this);
    if (i >= 0) windows.splice(i, 1);
    log('closed page ' + this.index);
    this.resolveClosed();
  };

  // Go to page: this window's content becomes the target page's, once the running list is done.
  PageWindow.prototype.goToPage = function (index) {
    this.gotoIndex = index;
    const self = this;
    const tick = async function () {
      if (self.busy > 0) { setTimeout(tick, 10); return; }
      if (self.closeEvented) return;
      const data = await loadPage(self.gotoIndex);
      if (!data || self.closeEvented) return;
      self.switchTo(self.gotoIndex, data);
    };
    setTimeout(tick, 10);
  };

  PageWindow.prototype.switchTo = function (index, data) {
    const kept = this.data;
    // The window keeps its frame, size, place, opacity settings, menu bar and close actions.
    const merged = Object.assign({}, data, {
      border: kept.border, icons: kept.icons, w: kept.w, h: kept.h, cw: kept.cw, ch: kept.ch,
      alpha: kept.alpha, fade: kept.fade, fadeIn: kept.fadeIn, fadeOut: kept.fadeOut, close: kept.close,
      menu: kept.menu, menuHeight: kept.menuHeight, position: kept.position
    });
    this.objects.forEach(function (o) { o.stop(); });
    this.pageEl.remove();
    this.data = merged;
    this.index = index;
    if (this.captionEl) this.captionEl.textContent = data.caption;
    this.el.setAttribute('aria-label', data.caption || data.name);
    this.fillContent();
    // As in the player: no show actions and no fade, but the new page's media start.
    this.startMedia();
    log('went to page ' + index);
    document.documentElement.setAttribute('data-menuvia-shown', String(index));
  };

  PageWindow.prototype.run = function (actions, closing) {
    return runActions(actions, this, closing);
  };

  PageWindow.prototype.findObject = function (path) {
    return this.objects.find(function (o) { return o.path === path; }) || null;
  };

  PageWindow.prototype.doAction = async function (a) {
    switch (a.c) {
      case 'close': this.closeSoon(); return;
      case 'goto': if (a.page >= 0) this.goToPage(a.page); return;
      case 'text': this.setObjectText(a.text, a.target); return;
      case 'image': { const o = this.findObject(a.target); if (o) o.setImage2(a.pic); return; }
      default: break;
    }
    await runCommand(a, this);
    if (!exitRequested) return;
    // Pages close outwards: a modal page first, then the page that showed it, up to the main page.
    if (this.mode === 'modal') this.closeSoon();
    else if (mainWindow) mainWindow.closeSoon();
    else this.closeSoon();
  };

  PageWindow.prototype.setObjectText = function (text, target) {
    const o = this.findObject(target);
    if (o) { o.setText(text); return; }
    const m = /^StatusBar - Panel\[(\d+)\]$/.exec(target);
    if (m && this.panels && this.panels[+m[1]]) this.panels[+m[1]].textContent = text;
  };

  // ---- object events, as the page window handles them ----

  PageWindow.prototype.objectClick = async function (o) {
    await this.run(o.data.ev && o.data.ev.click);
    if (this.anyKeyClose) this.closeSoon();
  };
  // Enter or Space on an object: what a click of the mouse runs, in its order.
  PageWindow.prototype.objectKeyClick = async function (o) {
    const ev = o.data.ev || {};
    await this.run(ev.down);
    await this.objectClick(o);
    await this.run(ev.up);
  };
  PageWindow.prototype.objectDblClick = function (o) { return this.run(o.data.ev && o.data.ev.dbl); };
  PageWindow.prototype.objectEnter = function (o) {
    if (!o.enabled) return;
    o.mouseOver = true;
    if (o.fader && o.data.fade.mouse) o.fader.setAlpha(o.data.fade.over);
    if (o.kind === Kind.imageButton) o.showLook();
    return this.run(o.data.ev && o.data.ev.enter);
  };
  PageWindow.prototype.objectLeave = function (o) {
    o.mouseOver = false;
    if (o.fader && o.data.fade.mouse && o.enabled) o.fader.setAlpha(o.data.fade.normal);
    if (o.kind === Kind.imageButton) o.showLook();
    if (o.enabled) return this.run(o.data.ev && o.data.ev.leave);
  };
  PageWindow.prototype.objectDown = function (o, p) {
    if (p.button !== 0) return;
    const r = o.el.getBoundingClientRect();
    this.moveX = p.clientX - r.left;
    this.moveY = p.clientY - r.top;
    pressed = { win: this, obj: o, x: p.clientX, y: p.clientY };
    if (!o.enabled) return;
    o.pressed = true;
    if (o.kind === Kind.imageButton) o.showLook();
    const list = this.run(o.data.ev && o.data.ev.down);
    if (o.fader && o.data.fade.mouse) o.fader.setAlpha(o.data.fade.down);
    return list;
  };
  PageWindow.prototype.objectUp = function (o) {
    o.pressed = false;
    if (o.kind === Kind.imageButton) o.showLook();
    const list = this.run(o.data.ev && o.data.ev.up);
    if (o.fader && o.data.fade.mouse && o.mouseOver && o.enabled) o.fader.setAlpha(o.data.fade.over);
    return list;
  };

  // The mouse goes up where it went down, wherever the pointer is by then.
  let pressed = null;
  document.addEventListener('pointerup', function (p) {
    if (!pressed || p.button !== 0) return;
    const at = pressed;
    pressed = null;
    at.win.objectUp(at.obj);
  }, true);
  // Dragging a window by an object that moves it.
  document.addEventListener('pointermove', function (p) {
    if (!pressed || p.buttons !== 1 || p.shiftKey || p.ctrlKey || p.altKey || p.metaKey) return;
    if (!pressed.obj.data.move) return;
    const w = pressed.win.el;
    const dx = p.clientX - pressed.x, dy = p.clientY - pressed.y;
    place(w, w.offsetLeft + dx, w.offsetTop + dy);
    pressed.x = p.clientX;
    pressed.y = p.clientY;
  });
  // A key released anywhere closes a page that any key closes (the topmost one).
  document.addEventListener('keyup', function () {
    const top = windows.filter(function (w) { return w.mode !== 'full'; }).sort(function (a, b) {
      return (+b.el.style.zIndex) - (+a.el.style.zIndex);
    })[0];
    if (top && top.anyKeyClose) top.closeSoon();
  });

  // ---- actions ----

  let nesting = 0;
  async function runActions(list, win) {
    if (!list || !list.length || exitRequested || nesting >= 64) return;
    nesting++;
    if (win) win.busy++;
    try {
      for (let i = 0; i < list.length; i++) {
        if (exitRequested) return;
        if (win) {
          if (win.removed) return;
          await win.doAction(list[i]);
        } else {
          await runCommand(list[i], null);
        }
      }
    } finally {
      if (win) win.busy--;
      nesting--;
    }
  }

  function printPicture(url) {
    const view = el('div', 'mv-print', document.body);
    const img = el('img', '', view);
    img.alt = '';
    img.onload = function () {
      window.print();
      view.remove();
    };
    img.onerror = function () { view.remove(); };
    img.src = url;
  }

  async function runCommand(a, win) {
    switch (a.c) {
      case 'open':
        if (a.program) await notice('This program cannot be started from a browser. You find it on the disc or stick as:\n' + a.name);
        else openUrl(a.url);
        break;
      case 'web': openUrl(a.url); break;
      case 'mail': { const u = safeUrl(a.url); if (/^mailto:/i.test(u)) location.href = u; break; }
      case 'print':
        if (a.how === 'picture') printPicture(safeUrl(a.url));
        else if (a.how === 'open') { openUrl(a.url); await notice('Print the document with the browser\'s Print command:\n' + a.name); }
        else await notice('This document cannot be printed from a browser. You find it on the disc or stick as:\n' + a.name);
        break;
      case 'browse': openUrl(a.url); break;
      case 'message': {
        const answer = await messageBox(project.title, a.text, a.kind);
        if (a.kind === 3 || a.kind === 4) {
          if (answer === 'yes') await runActions(a.yes, win);
          else if (answer === 'no') await runActions(a.no, win);
        }
        break;
      }
      case 'exit': exitRequested = true; break;
      case 'sound': effects.play(a.url, a.loop); break;
      case 'stopSound': effects.stop(); break;
      case 'music': music.play(a.url, a.loop); break;
      case 'stopMusic': music.stop(); break;
      case 'show': if (a.page >= 0) showPageWindow(a.page, 'normal', a.anyKey, a.after); break;
      case 'modal':
        if (a.page >= 0) {
          const shown = await showPageWindow(a.page, 'modal', a.anyKey, a.after);
          if (shown) {
            await shown.closed;
            await runActions(a.then, win);
          }
        }
        break;
      default: break;
    }
  }

  // A page in a new window. Resolves with the window once it is on screen (modal windows are
  // waited for through their closed promise).
  async function showPageWindow(index, mode, anyKeyClose, closeAfter) {
    const data = await loadPage(index);
    if (!data) return null;
    const w = new PageWindow(index, data, mode, anyKeyClose, closeAfter);
    w.build();
    if (mode === 'modal') {
      const focus = w.el.querySelector('[tabindex], button, textarea');
      if (focus) focus.focus();
    }
    w.show();
    return w;
  }

  async function showExitPage() {
    const e = project.exitPage;
    if (!e || e.page < 0) return;
    const w = await showPageWindow(e.page, 'modal', true, e.time);
    if (w) await w.closed;
  }

  function endScreen() {
    effects.stop();
    music.stop();
    // A tab the menu did not open itself cannot be closed by it; then the user is asked to.
    try { window.close(); } catch (e) { /* stays open */ }
    const end = el('div', 'mv-end', desk);
    end.style.zIndex = String(++topZ);
    end.setAttribute('role', 'status');
    el('div', 'mv-end-title', end).textContent = project ? project.title : '';
    el('div', 'mv-end-text', end).textContent = 'The menu has ended. You can close this tab now.';
    document.documentElement.setAttribute('data-menuvia-ended', 'true');
    log('ended');
  }

  async function start() {
    desk = el('div', 'mv-desk', document.body);
    desk.id = 'mv-desk';
    keepFullScreen();
    document.title = project.title;
    const wanted = hash.has('page') ? parseInt(hash.get('page'), 10) : -1;
    if (wanted < 0 && project.splash && project.splash.page >= 0) {
      const w = await showPageWindow(project.splash.page, 'modal', true, project.splash.time);
      if (w) await w.closed;
    }
    if (wanted < 0 && project.fullScreen >= 0) await showPageWindow(project.fullScreen, 'full', false, 0);
    if (project.login && !exitRequested) {
      const ok = await login(project.login);
      if (!ok) exitRequested = true;
    }
    if (!exitRequested && wanted < 0) await runActions(project.start, null);
    if (exitRequested || !project.pages.length) { endScreen(); return; }
    const first = wanted >= 0 ? wanted : 0;
    const data = await loadPage(first);
    if (!data) { endScreen(); return; }
    mainWindow = new PageWindow(first, data, 'main', false, 0);
    mainWindow.build();
    mainWindow.show();
    await mainWindow.closed;
    endScreen();
  }

  // ---- languages ----

  // The languages the viewer asks for, most wanted first: one chosen with the language switch
  // ("#lang=CODE"), then the browser's, each followed by its base language (pt-BR, then pt).
  function wantedLanguages() {
    const asked = [];
    // "none": the viewer chose the menu's own texts.
    if (hash.get('lang') === 'none') return [];
    if (hash.has('lang')) asked.push(hash.get('lang'));
    const browser = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
    for (const l of browser) asked.push(l);
    const codes = [];
    for (const l of asked) {
      const code = String(l || '').replace(/-/g, '_');
      const base = code.split('_')[0];
      for (const c of [code, base]) if (c && codes.indexOf(c) < 0) codes.push(c);
    }
    return codes;
  }

  function languageName(code) {
    try {
      const tag = code.replace(/_/g, '-');
      return new Intl.DisplayNames([tag], { type: 'language' }).of(tag) || code;
    } catch (e) { return code; }
  }

  // Puts the texts and page data of the wanted language in place of the project's own.
  function chooseLanguage(data) {
    const languages = data.languages || {};
    const own = data.language || '';
    let chosen = '';
    for (const code of wantedLanguages()) {
      if (own && code.toLowerCase() === own.toLowerCase()) break;
      const key = Object.keys(languages).find(function (k) { return k.toLowerCase() === code.toLowerCase(); });
      if (key) { chosen = key; break; }
    }
    data.chosenLanguage = chosen;
    const root = document.documentElement;
    if (!chosen) {
      if (own) root.lang = own.replace(/_/g, '-');
      return data;
    }
    const l = languages[chosen];
    data.title = l.title;
    data.start = l.start;
    data.exit = l.exit;
    if (data.login && l.login) for (const k of Object.keys(l.login)) data.login[k] = l.login[k];
    data.pages.forEach(function (p, i) { if (l.pages[i]) p.src = l.pages[i]; });
    root.lang = chosen.replace(/_/g, '-');
    root.dir = l.rtl ? 'rtl' : 'ltr';
    useLanguageFonts(l.fonts);
    log('language ' + chosen);
    return data;
  }

  // The fonts a language carries for characters the objects' own fonts may lack: its style sheet of
  // @font-face rules, and their families after every object's own.
  function useLanguageFonts(fonts) {
    if (!fonts || typeof fonts.css !== 'string' || !Array.isArray(fonts.families)) return;
    const link = document.createElement('link');
    link.rel = 'stylesheet';
    link.href = fonts.css;
    document.head.appendChild(link);
    languageFonts = fonts.families.filter(function (f) { return /^[\w \-]{1,64}$/.test(f); })
      .map(function (f) { return '"' + f + '", '; }).join('');
  }

  // A small switch among the menu's languages, when the project offers one; choosing reloads the
  // menu in that language.
  function languageSwitch(data) {
    const codes = Object.keys(data.languages || {});
    if (!data.languageSwitch || !codes.length) return;
    const box = el('div', 'mv-language', document.body);
    const select = el('select', '', box);
    select.setAttribute('aria-label', 'Language');
    const own = el('option', '', select);
    own.value = data.language || '';
    own.textContent = data.language ? languageName(data.language) : 'Original texts';
    for (const code of codes) {
      const o = el('option', '', select);
      o.value = code;
      o.textContent = languageName(code);
    }
    select.value = data.chosenLanguage || own.value;
    select.addEventListener('change', function () {
      const params = new URLSearchParams(location.hash.replace(/^#/, ''));
      params.set('lang', select.value || 'none');
      location.hash = params.toString();
      location.reload();
    });
  }

  window.Menuvia = Object.freeze({
    project: function (data) {
      if (project) return;
      project = chooseLanguage(data);
      if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', function () { languageSwitch(project); });
      else languageSwitch(project);
      if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
      else start();
    },
    page: function (index, data) {
      if (typeof index === 'number' && !pages[index]) pages[index] = data;
    }
  });
})();
