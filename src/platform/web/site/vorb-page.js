// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The page's side of the program: the canvas, the keyboard and the touch
// bar, the bell, the saved inputs in localStorage and the key script or
// design of the address. The
// program (vorb.js and vorb.wasm) calls the functions of Module.vorbPage.
'use strict';

(function () {
  const WIDTH = 640;
  const HEIGHT = 480;

  const canvas = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(WIDTH, HEIGHT);

  // Figures for the tests and the benchmark: when the first frame was drawn,
  // and how long each key took to a drawn frame.
  const frameListeners = [];
  const timing = { firstFrame: null, frames: 0, lastKeyAt: null, keyToFrame: [], inFrame: 0, bells: 0 };

  // ---- the frame, scaled by whole device pixels to fit beside the panel ------
  // The panel takes the rest of the window's width, at least PANEL_WIDTH; a
  // window too narrow for both puts the panel beneath and scrolls. The "fit"
  // toggle scales smoothly to the room there is, where whole pixels leave
  // the picture small.
  const PANEL_WIDTH = 560;
  const program = document.getElementById('program');
  const fitButton = document.getElementById('fit');
  let smooth = false;
  function room() {
    const besidePanel = window.innerWidth - PANEL_WIDTH >= WIDTH;
    const others = Array.from(program.children).filter((e) => e !== canvas)
      .reduce((sum, e) => sum + e.getBoundingClientRect().height + 4, 12);
    return {
      width: (besidePanel ? window.innerWidth - PANEL_WIDTH : window.innerWidth) - 12,
      height: window.innerHeight - others,
      besidePanel,
    };
  }
  function fitToWindow() {
    const ratio = window.devicePixelRatio || 1;
    const r = room();
    document.body.classList.toggle('narrow', !r.besidePanel);
    document.body.style.flexWrap = r.besidePanel ? 'nowrap' : 'wrap';
    document.body.style.overflow = r.besidePanel ? 'hidden' : 'auto';
    let scale = Math.max(1, Math.floor(Math.min(r.width * ratio / WIDTH, r.height * ratio / HEIGHT)));
    if (smooth) scale = Math.max(1, Math.min(r.width * ratio / WIDTH, r.height * ratio / HEIGHT));
    canvas.classList.toggle('smooth', smooth && scale !== Math.floor(scale));
    canvas.style.width = (WIDTH * scale / ratio) + 'px';
    canvas.style.height = (HEIGHT * scale / ratio) + 'px';
    canvas.dataset.scale = String(scale);
  }
  window.addEventListener('resize', fitToWindow);
  fitButton.addEventListener('click', () => {
    smooth = !smooth;
    fitButton.setAttribute('aria-pressed', String(smooth));
    fitToWindow();
    canvas.focus();
  });
  fitToWindow();

  // ---- start here: the key table folds away after the first key -------------
  const keyTable = document.getElementById('keys');
  keyTable.addEventListener('toggle', fitToWindow);
  let firstKey = true;
  function foldKeyTable() {
    if (!firstKey) return;
    firstKey = false;
    keyTable.open = false;
  }

  // Copies the changed rectangles (x1, y1, x2, y2, corners included) of the
  // frame and draws them.
  function showFrame(rgba, rects) {
    for (let i = 0; i < rects.length; i += 4) {
      const [x1, y1, x2, y2] = rects.slice(i, i + 4);
      for (let y = y1; y <= y2; ++y) {
        const start = (y * WIDTH + x1) * 4;
        image.data.set(rgba.subarray(start, (y * WIDTH + x2 + 1) * 4), start);
      }
      context.putImageData(image, 0, 0, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    }
    const now = performance.now();
    if (timing.firstFrame === null) timing.firstFrame = now;
    // After the program has returned to the page: the panel reads its inputs
    // (and is told when the key that led to this frame came).
    const keyAt = timing.lastKeyAt;
    Promise.resolve().then(() => frameListeners.forEach((listener) => listener(keyAt)));
    timing.frames += 1;
    if (timing.lastKeyAt !== null) {
      timing.keyToFrame.push(now - timing.lastKeyAt);
      timing.lastKeyAt = null;
    }
  }

  // ---- the keyboard ----------------------------------------------------------
  // Keys wait here until the program takes them; a waiting program is woken.
  const keys = [];
  let wake = null;
  let rightAltDown = false;
  let waiting = false;
  let settledWaiters = [];

  const SHIFT = 1, CTRL = 2, ALT = 4, ALTGR = 8, REPEAT = 16;
  // Keys the browser keeps: reload, full screen and the developer tools.
  const BROWSER_KEYS = new Set(['F5', 'F11', 'F12']);

  function onKeyDown(event) {
    if (event.metaKey || event.isComposing) return;
    if (event.code === 'AltRight') rightAltDown = true;
    if (!BROWSER_KEYS.has(event.key)) event.preventDefault();
    const altGr = event.getModifierState('AltGraph') || rightAltDown;
    const bits = (event.shiftKey ? SHIFT : 0) | (event.ctrlKey ? CTRL : 0) |
                 (event.altKey ? ALT : 0) | (altGr ? ALTGR : 0) | (event.repeat ? REPEAT : 0);
    pushKey({ key: event.key, code: event.code, bits });
  }
  // A key from the keyboard or the touch bar.
  function pushKey(key) {
    foldKeyTable();
    keys.push(key);
    timing.lastKeyAt = performance.now();
    // Drawn before the next animation frame means shown in it.
    const framesBefore = timing.frames;
    requestAnimationFrame(() => { if (timing.frames > framesBefore) timing.inFrame += 1; });
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }
  function onKeyUp(event) {
    if (event.target instanceof Element && event.target.closest('#analysis, #start-here, #keys, #touch-keys')) return;
    if (event.code === 'AltRight') rightAltDown = false;
    if (!BROWSER_KEYS.has(event.key) && !event.metaKey) event.preventDefault();
  }
  function onKeyDownOutside(event) {
    // The panel's controls and links keep their keys.
    if (event.target instanceof Element && event.target.closest('#analysis, #start-here, #keys, #touch-keys')) return;
    onKeyDown(event);
  }
  window.addEventListener('keydown', onKeyDownOutside);
  window.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', () => { rightAltDown = false; });
  canvas.addEventListener('pointerdown', () => canvas.focus());

  // ---- the touch bar: the keys a touch screen's keyboard has not ------------
  const touchKeys = document.getElementById('touch-keys');
  const touchToggle = document.getElementById('touch-toggle');
  function showTouchKeys(shown) {
    touchKeys.hidden = !shown;
    touchToggle.setAttribute('aria-pressed', String(shown));
    fitToWindow();
  }
  touchToggle.addEventListener('click', () => showTouchKeys(touchKeys.hidden));
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showTouchKeys(true);
  touchKeys.addEventListener('click', (event) => {
    const button = event.target instanceof Element ? event.target.closest('button') : null;
    if (!button) return;
    pushKey({ key: button.dataset.key, code: button.dataset.code, bits: 0 });
  });
  // Digits and letters from the device's own keyboard, one key each.
  const touchText = document.getElementById('touch-text');
  touchText.addEventListener('input', () => {
    for (const c of touchText.value) pushKey({ key: c, code: '', bits: 0 });
    touchText.value = '';
  });
  touchText.addEventListener('keydown', (event) => {
    // Enter and Backspace from the device's keyboard, which leave no text.
    if (event.key === 'Enter' || event.key === 'Backspace') {
      event.preventDefault();
      pushKey({ key: event.key, code: event.key, bits: 0 });
    }
  });

  function takeKey() {
    return keys.shift();
  }

  function keyQueued() {
    waiting = true;
    const waiters = settledWaiters;
    settledWaiters = [];
    waiters.forEach((resolve) => resolve());
    return new Promise((resolve) => {
      wake = () => { waiting = false; resolve(); };
    });
  }

  // Resolves once the program waits for a key with none left unread.
  function settled() {
    if (waiting && keys.length === 0) return Promise.resolve();
    return new Promise((resolve) => settledWaiters.push(resolve));
  }

  // ---- the bell: 800 Hz for 0.2 s, faded in and out -------------------------
  let audio = null;
  function bell() {
    timing.bells += 1;
    try {
      if (!audio) audio = new AudioContext();
      const start = audio.currentTime;
      const tone = audio.createOscillator();
      const level = audio.createGain();
      tone.frequency.value = 800;
      level.gain.setValueAtTime(0, start);
      level.gain.linearRampToValueAtTime(0.25, start + 0.005);
      level.gain.setValueAtTime(0.25, start + 0.195);
      level.gain.linearRampToValueAtTime(0, start + 0.2);
      tone.connect(level).connect(audio.destination);
      tone.start(start);
      tone.stop(start + 0.2);
    } catch (e) {
      // No sound here: the bell is silent, the program goes on.
    }
  }

  // ---- the saved records: localStorage, one character per byte -------------
  // A browser that refuses storage has no records and keeps none.
  function loadRecord(name) {
    try {
      return window.localStorage.getItem(name);
    } catch (e) {
      return null;
    }
  }
  function storeRecord(name, record) {
    try {
      window.localStorage.setItem(name, record);
      return true;
    } catch (e) {
      console.error('vorb: the browser would not keep ' + name + ': ' + e);
      return false;
    }
  }
  function eraseRecord(name) {
    try {
      window.localStorage.removeItem(name);
    } catch (e) {
      // nothing stored, nothing to erase
    }
  }

  // ---- what the page says ----------------------------------------------------
  const MESSAGES = {
    running: '',
    ended: 'Vorb has saved its inputs and ended. Press any key to start it again.',
    // A script from the address (a link anyone can send) never keeps anything.
    endedUnsaved: 'Vorb has ended without saving: a key script from the address never keeps ' +
      'its inputs. Press any key to start it again.',
    script: '',
  };
  let state = 'loading';
  let scriptNotice = false;
  function tell(what, detail) {
    if (what === 'script') {
      console.error('vorb: ' + detail);
      notice.textContent = detail;
      scriptNotice = true;
      return;
    }
    state = what;
    // A faulty script's notice stays while the program runs without it.
    if (what === 'running' && scriptNotice) return;
    scriptNotice = false;
    notice.textContent = MESSAGES[what === 'ended' && detail === 'unsaved' ? 'endedUnsaved' : what];
  }

  // ---- #keys=SCRIPT and #design=fo,fx,R1,R2,Q1 ------------------------------
  function addressPart(name) {
    const hash = window.location.hash;
    if (!hash.startsWith('#' + name + '=')) return '';
    const text = hash.slice(name.length + 2);
    try {
      return decodeURIComponent(text);
    } catch (e) {
      return text;
    }
  }
  const keyScript = () => addressPart('keys');
  const design = () => addressPart('design');
  // A new script or design in an open tab starts the program again from it.
  let address = window.location.hash;
  window.addEventListener('hashchange', () => {
    const now = window.location.hash;
    if (now === address) return;
    address = now;
    scriptNotice = false;
    if (!now.startsWith('#keys=') && !now.startsWith('#design=')) return;
    keys.length = 0;
    keys.push({ restart: true });
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  });
  // The link to the inputs as the program holds them.
  const linkDesign = document.getElementById('link-design');
  function designLink(inputs) {
    const url = new URL(window.location.href);
    url.hash = 'design=' + inputs.slice(0, 5).join(',');
    linkDesign.href = url.href;
  }

  window.Module = {
    vorbPage: { takeKey, keyQueued, showFrame, bell, loadRecord, storeRecord, eraseRecord, keyScript, design, tell },
    preRun: [],
    // The program's inputs for the panel: fo fx R1 R2 Q1 and the min-Q mode.
    inputs() {
      const text = window.Module.UTF8ToString(window.Module._vorbInputs());
      return text ? text.split(' ') : null;
    },
    onRuntimeInitialized() {
      notice.textContent = '';
      state = 'running';
      canvas.focus();
    },
    // The program could not load or stopped (a file:// address, a missing
    // vorb.wasm): say so rather than show a blank page.
    onAbort(reason) {
      state = 'failed';
      notice.textContent = 'Vorb could not run here: ' + reason +
        (location.protocol === 'file:' ? ' (open the page from a web server, not a file)' : '');
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };

  // For the tests and the benchmark.
  window.vorbPage = {
    settled, timing, state: () => state, notice: () => notice.textContent,
    onFrame: (listener) => frameListeners.push(listener), designLink, fitToWindow,
    room,
  };
})();
