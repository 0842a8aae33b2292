// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The web page in a real browser: for a table of key scripts, typed as key
// events, the canvas equals the headless driver's screenshot of the same
// keys at every checkpoint; so does a script in the address (#keys=); F7
// keeps the inputs in localStorage as the bytes vorb1.dat holds, and a reload
// starts from them; the page scales by whole numbers at several window sizes.
// The analysis panel equals vorb-design run on the same arguments: its parts,
// rows and yields, and every file it offers byte for byte (the plot by its
// labels and size); it follows a key within the frame. #design= and a
// changed address work without a reload and keep the stored record; the
// touch bar's keys are the keyboard's.
//
//   node browserTest.mjs --site DIR --headless VORB_HEADLESS [--design VORB_DESIGN] [--bench]
//
// --bench measures instead: key press to changed canvas, and page load to
// the first frame.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => {
    if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1] && !all[i + 1].startsWith('--') ? all[i + 1] : true]);
    return pairs;
  }, []));
const site = args.site;
const headlessDriver = args.headless;
const chromiumPath = process.env.VORB_CHROMIUM || '/usr/bin/chromium';
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorb-web-test-'));

// ---- the site, served as any static host would ---------------------------
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
// The benchmark serves it cross-origin isolated as well, for which the
// browser's clock counts in microseconds rather than tenths of a millisecond.
function serve(dir, isolated = false) {
  const headers = isolated ? { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' } : {};
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(path.resolve(dir)) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', ...headers });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- the headless driver: the reference screens -------------------------
let runs = 0;
// Runs the script in a directory of its own, starting from `dat` (the bytes of
// vorb1.dat, or null for none); gives the screenshot's RGBA and the file after.
// dat: the bytes of vorb1.dat, null for none, or 'directory' for a directory
// of that name, which no save can replace.
function headlessRun(script, dat) {
  const dir = path.join(work, `run${runs++}`);
  fs.mkdirSync(dir);
  if (dat === 'directory') fs.mkdirSync(path.join(dir, 'vorb1.dat'));
  else if (dat !== null) fs.writeFileSync(path.join(dir, 'vorb1.dat'), dat);
  const shot = path.join(dir, 'screen.png');
  const result = spawnSync(headlessDriver, ['--keys', '-', '--screenshot', shot],
                           { cwd: dir, input: Buffer.from(script, 'utf8'), encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`vorb-headless failed (${result.status}) on ${JSON.stringify(script)}: ${result.stderr}`);
  const png = PNG.sync.read(fs.readFileSync(shot));
  const datFile = path.join(dir, 'vorb1.dat');
  const bells = (result.stderr.match(/^bell$/gm) || []).length;
  const isFile = fs.existsSync(datFile) && fs.statSync(datFile).isFile();
  return { rgba: Buffer.from(png.data), dat: isFile ? fs.readFileSync(datFile) : null, bells };
}

// ---- key scripts as the headless driver reads them, typed as key events ---
function tokens(script) {
  const out = [];
  const re = /\s+|#[^\n]*|"((?:[^"\\\n]|\\["\\])*)"|([{}])|([^\s{}#]+)/g;
  for (const m of script.matchAll(re)) {
    if (m[1] !== undefined) out.push({ text: m[1].replace(/\\(["\\])/g, '$1') });
    else if (m[2] !== undefined) throw new Error('groups are played through #keys=, not typed');
    else if (m[3] !== undefined) out.push({ name: m[3] });
  }
  return out;
}

const KEY_NAMES = {
  esc: 'Escape', enter: 'Enter', space: 'Space', tab: 'Tab', backspace: 'Backspace',
  up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight',
  pgup: 'PageUp', pgdn: 'PageDown', home: 'Home', end: 'End', ins: 'Insert', del: 'Delete',
  shift: 'Shift', ctrl: 'Control', alt: 'Alt',
};
function puppeteerKey(name) {
  const lower = name.toLowerCase();
  if (/^f\d+$/.test(lower)) return lower.toUpperCase();
  if (KEY_NAMES[lower]) return KEY_NAMES[lower];
  if (name.length === 1) return name;
  throw new Error(`no key for ${name}`);
}

// A character the US layout lacks comes as the browser gives it from other
// layouts: a key-down naming the character.
async function typeCharacter(page, client, c) {
  if (c.charCodeAt(0) < 128) {
    await page.keyboard.press(c);
    return;
  }
  await client.send('Input.dispatchKeyEvent', { type: 'keyDown', key: c, text: c, unmodifiedText: c });
  await client.send('Input.dispatchKeyEvent', { type: 'keyUp', key: c });
}

async function settled(page) {
  await page.evaluate(() => window.vorbPage.settled());
}

async function typeScript(page, client, script) {
  for (const t of tokens(script)) {
    if (t.text !== undefined) {
      for (const c of t.text) {
        await typeCharacter(page, client, c);
        await settled(page);
      }
      continue;
    }
    const combination = /^(ctrl|alt)\+(.+)$/i.exec(t.name);
    if (combination) {
      const modifier = combination[1].toLowerCase() === 'ctrl' ? 'Control' : 'Alt';
      await page.keyboard.down(modifier);
      await page.keyboard.press(puppeteerKey(combination[2]));
      await page.keyboard.up(modifier);
    } else {
      await page.keyboard.press(puppeteerKey(t.name));
    }
    await settled(page);
  }
}

// ---- the canvas -----------------------------------------------------------
async function canvasRgba(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(s);
  });
  return Buffer.from(base64, 'base64');
}

let failures = 0;
let checks = 0;
function fail(what) {
  failures += 1;
  console.log(`FAIL ${what}`);
}

function savePng(rgba, file) {
  const png = new PNG({ width: 640, height: 480 });
  rgba.copy(png.data);
  fs.writeFileSync(file, PNG.sync.write(png));
}

// skip(x, y), when given, leaves the pixels it is true for out.
function compareScreens(what, canvas, expected, skip = () => false) {
  checks += 1;
  if (canvas.length !== expected.length) return fail(`${what}: canvas holds ${canvas.length} bytes, the screenshot ${expected.length}`);
  let differing = 0;
  let first = -1;
  for (let i = 0; i < canvas.length; i += 4) {
    if (skip((i / 4) % 640, Math.floor(i / 2560))) continue;
    if (canvas.readUInt32BE(i) !== expected.readUInt32BE(i)) {
      differing += 1;
      if (first < 0) first = i / 4;
    }
  }
  if (differing === 0) return;
  const stem = path.join(work, `mismatch${checks}`);
  savePng(canvas, `${stem}-canvas.png`);
  savePng(expected, `${stem}-headless.png`);
  fail(`${what}: ${differing} pixels differ, the first at (${first % 640}, ${Math.floor(first / 640)}); see ${stem}-*.png`);
}

// ---- the page -------------------------------------------------------------
let origin;
async function openPage(browser, hash = '', viewport = { width: 1280, height: 1024 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (e) => fail(`page error: ${e.message}`));
  await page.goto(`${origin}/${hash}`);
  await page.waitForFunction(() => window.vorbPage && window.vorbPage.state() === 'running');
  await settled(page);
  return page;
}

// Starts the page afresh from `dat` (null: no record kept).
async function freshPage(browser, dat, hash = '') {
  const page = await openPage(browser);
  await page.evaluate((record) => {
    localStorage.clear();
    if (record !== null) localStorage.setItem('vorb1.dat', record);
  }, dat === null ? null : dat.toString('latin1'));
  await page.close();
  return openPage(browser, hash);
}

// Each case starts from its vorb1.dat (null: none) and types its steps; the
// canvas is compared with the driver's screenshot after every step.
const TYPED_CASES = [
  { name: 'start and recalculate', dat: null, steps: ['', 'Space'] },
  { name: 'enter fo, R1, Q1', dat: null,
    steps: ['"f"', '"14.2"', 'Enter', '"1200" Enter', '"q3.5" Enter', 'Space'] },
  { name: 'tuning keys', dat: Buffer.from('7,21,300,50,2.5\r\n', 'latin1'),
    steps: ['Space', 'Right Right', 'Up Left', 'PgUp PgUp', 'Ins PgDn', 'Down Del', '"m"'] },
  { name: 'line editor keys', dat: null,
    steps: ['"x123456"', 'Left Left Backspace', 'Home Del Ins "9"', 'Ctrl+Left Ctrl+Right', 'End "7" Ctrl+End',
            'Home Ctrl+End', 'Up PgDn', 'Esc "25.5"', 'Tab Enter'] },
  { name: 'a faulty number, then a character outside ASCII', dat: null,
    steps: ['"f1..2" Enter', '"µ2"', 'Backspace Backspace "50" Enter'] },
  { name: 'information pages, markers, clean screen', dat: null,
    steps: ['F1', 'Space', 'Space Space', 'Esc', 'F2', 'Space', 'F9', 'Shift', 'Alt+x Ctrl+k'] },
  { name: 'an arithmetic fault and the recovery', dat: null,
    steps: ['"11E+38" Enter', '"21E-38" Enter', 'Space'] },
];

const ADDRESS_SCRIPTS = [
  'Space',
  '"f3.5" Enter "x7" Enter Space Right Right',
  '# a comment\n{ "q4" Enter } Space F2',
  '"x1" { Backspace Backspace } "2" Enter',
  // Q1 of 0.1 or less with R1 = R2: the gain at fo rounds to a zero whose
  // sign only the window's 64-bit arithmetic decides (-0.0 dB).
  '"q" "0.1" Enter Space',
  '"f" "7" Enter "q0.02" Enter Space',
];

async function typedCases(browser) {
  for (const c of TYPED_CASES) {
    const page = await freshPage(browser, c.dat);
    const client = await page.createCDPSession();
    let sofar = '';
    for (const [i, step] of c.steps.entries()) {
      await typeScript(page, client, step);
      sofar += step + '\n';
      const expected = headlessRun(sofar, c.dat);
      compareScreens(`"${c.name}" after step ${i} (${JSON.stringify(step)})`, await canvasRgba(page), expected.rgba);
      // The line editor's bells ring on the page as often as in the driver.
      const bells = await page.evaluate(() => window.vorbPage.timing.bells);
      checks += 1;
      if (bells !== expected.bells) fail(`"${c.name}" after step ${i}: ${bells} bells on the page, ${expected.bells} in the driver`);
    }
    await page.close();
  }
}

async function addressScripts(browser) {
  for (const script of ADDRESS_SCRIPTS) {
    const page = await freshPage(browser, null, '#keys=' + encodeURIComponent(script));
    compareScreens(`#keys=${JSON.stringify(script)}`, await canvasRgba(page), headlessRun(script, null).rgba);
    await page.close();
  }
  // A script with a fault plays nothing and says why.
  const page = await freshPage(browser, null, '#keys=' + encodeURIComponent('Space "open'));
  compareScreens('#keys= with a faulty script', await canvasRgba(page), headlessRun('', null).rgba);
  const notice = await page.evaluate(() => window.vorbPage.notice());
  checks += 1;
  if (!/line 1/.test(notice) || /line 1.*line 1/.test(notice) || !/not closed/.test(notice)) fail(`the faulty script's notice: ${JSON.stringify(notice)}`);
  await page.close();
}

// A script from the address never stores: its F7 ends the run without
// saving, on opening and on every reload, and the page says so; the next
// run, typed, saves as ever.
async function addressScriptNeverStores(browser) {
  const kept = '7,21,300,50,2.5\r\n';
  const setup = await openPage(browser);
  await setup.evaluate((record) => { localStorage.clear(); localStorage.setItem('vorb1.dat', record); }, kept);
  await setup.close();
  const script = '"f3.5" Enter F7';
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 1024 });
  for (const visit of ['opening', 'reload']) {
    if (visit === 'opening') await page.goto(`${origin}/#keys=${encodeURIComponent(script)}`);
    else await page.reload();
    await page.waitForFunction(() => window.vorbPage && window.vorbPage.state() === 'ended');
    compareScreens(`the address's F7 on ${visit}`, await canvasRgba(page),
                   headlessRun(script, Buffer.from(kept, 'latin1')).rgba);
    const seen = await page.evaluate(() => ({ record: localStorage.getItem('vorb1.dat'), notice: window.vorbPage.notice() }));
    checks += 2;
    if (seen.record !== kept) fail(`on ${visit} the address's F7 stored ${JSON.stringify(seen.record)}`);
    if (!/without saving/.test(seen.notice)) fail(`on ${visit} the page says ${JSON.stringify(seen.notice)}`);
  }
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.vorbPage.state() === 'running');
  await settled(page);
  await typeScript(page, await page.createCDPSession(), '"f9" Enter F7');
  await page.waitForFunction(() => window.vorbPage.state() === 'ended');
  const typed = await page.evaluate(() => localStorage.getItem('vorb1.dat'));
  checks += 1;
  if (typed !== '9,21,300,50,2.5\r\n') fail(`a typed F7 after the address's run stored ${JSON.stringify(typed)}`);
  await page.close();
}

async function saveAndReload(browser) {
  const script = '"f21.4" Enter "212.5" Enter "q2" Enter Space';
  const page = await freshPage(browser, null);
  const client = await page.createCDPSession();
  await typeScript(page, client, script + ' F7');
  const saved = headlessRun(script + ' F7', null);
  compareScreens('the last screen after F7', await canvasRgba(page), saved.rgba);
  const kept = await page.evaluate(() => ({ record: localStorage.getItem('vorb1.dat'), state: window.vorbPage.state() }));
  checks += 2;
  if (kept.state !== 'ended') fail(`after F7 the page is ${kept.state}, not ended`);
  const keptBytes = kept.record === null ? null : Buffer.from(kept.record, 'latin1');
  if (keptBytes === null || !keptBytes.equals(saved.dat)) {
    fail(`localStorage holds ${JSON.stringify(kept.record)}, vorb writes ${JSON.stringify(saved.dat && saved.dat.toString('latin1'))}`);
  }
  const restarted = headlessRun('', saved.dat).rgba;
  // A key starts the program again, from the saved inputs.
  await page.keyboard.press('Space');
  await settled(page);
  compareScreens('the new start after F7 and a key', await canvasRgba(page), restarted);
  // So does a reload.
  await page.reload();
  await page.waitForFunction(() => window.vorbPage && window.vorbPage.state() === 'running');
  await settled(page);
  compareScreens('the start after F7 and a reload', await canvasRgba(page), restarted);
  await typeScript(page, client, 'Space');
  compareScreens('a recalculation from the saved inputs', await canvasRgba(page), headlessRun('Space', saved.dat).rgba);
  await page.close();

  // A record that is not one of bytes is unusable: the defaults.
  const odd = await freshPage(browser, null);
  await odd.evaluate(() => localStorage.setItem('vorb1.dat', '7,21,300,50,2.5\u2028'));
  await odd.reload();
  await odd.waitForFunction(() => window.vorbPage.state() === 'running');
  await settled(odd);
  await odd.keyboard.press('Space');
  await settled(odd);
  compareScreens('a stored record that is not bytes', await canvasRgba(odd), headlessRun('Space', null).rgba);
  await odd.close();

  // A browser that will not keep the record fails the save as a full disk
  // does: the program goes on with the inputs it has and says why in the
  // prompt line, and the old record stays.
  const full = await browser.newPage();
  await full.evaluateOnNewDocument(() => {
    Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await full.setViewport({ width: 1280, height: 1024 });
  await full.goto(`${origin}/`);
  await full.waitForFunction(() => window.vorbPage && window.vorbPage.state() === 'running');
  await settled(full);
  const before = await full.evaluate(() => localStorage.getItem('vorb1.dat'));
  await typeScript(full, await full.createCDPSession(), '"f21.4" Enter F7');
  const after = await full.evaluate(() => ({ record: localStorage.getItem('vorb1.dat'), state: window.vorbPage.state() }));
  checks += 1;
  if (after.state !== 'running' || after.record !== before) {
    fail(`a refused save: the page is ${after.state}, the record ${JSON.stringify(after.record)}`);
  }
  // The driver's save fails too where a directory takes the file's name; the
  // two messages share "Cannot save vorb1.dat: " (row 15 from column 35) and
  // differ only in the reason after it.
  const reasonStartX = (35 - 1 + 'Cannot save vorb1.dat: '.length) * 8;
  compareScreens('the screen after a refused save', await canvasRgba(full),
                 headlessRun('"f21.4" Enter F7', 'directory').rgba,
                 (x, y) => y >= 14 * 16 && y < 15 * 16 && x >= reasonStartX);
  await full.close();
}

// At each size the canvas keeps its 640 x 480 picture, shown at the largest
// whole scale that fits (at least 1), every picture pixel a square of
// screen pixels.
async function windowSizes(browser) {
  const sizes = [[640, 480], [800, 600], [1280, 800], [1280, 960], [1366, 768], [1920, 1080], [500, 400]];
  const expected = headlessRun('Space', null).rgba;
  for (const [width, height] of sizes) {
    const page = await openPage(browser, '', { width, height });
    await page.keyboard.press('Space');
    await settled(page);
    compareScreens(`the canvas at ${width}x${height}`, await canvasRgba(page), expected);
    // The picture as large as whole pixels allow in the room the panel leaves.
    const room = await page.evaluate(() => window.vorbPage.room());
    const scale = Math.max(1, Math.floor(Math.min(room.width / 640, room.height / 480)));
    const box = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    // The three sizes of a laptop or desktop: picture and panel side by side,
    // nothing to scroll.
    if ([[1280, 800], [1366, 768], [1920, 1080]].some(([w, h]) => w === width && h === height) ||
        room.besidePanel) {
      const layout = await page.evaluate(() => {
        const panel = document.getElementById('analysis').getBoundingClientRect();
        const canvas = document.getElementById('screen').getBoundingClientRect();
        const e = document.scrollingElement;
        return { scrolls: e.scrollWidth > innerWidth || e.scrollHeight > innerHeight,
                 overlap: panel.left < canvas.right, panelWidth: panel.width };
      });
      checks += 1;
      if (layout.scrolls || layout.overlap || layout.panelWidth < 500)
        fail(`at ${width}x${height} the layout: ${JSON.stringify(layout)}`);
    }
    checks += 1;
    if (box.width !== 640 * scale || box.height !== 480 * scale) {
      fail(`at ${width}x${height} the canvas is ${box.width}x${box.height}, not ${640 * scale}x${480 * scale}`);
      await page.close();
      continue;
    }
    // What the window shows: every picture pixel as a scale x scale square.
    // Inside the window's client area: a window too small for the panel scrolls.
    const client = await page.evaluate(() => ({ width: document.documentElement.clientWidth, height: document.documentElement.clientHeight }));
    const shown = PNG.sync.read(await page.screenshot({ clip: { x: box.x, y: box.y, width: Math.min(box.width, client.width - box.x), height: Math.min(box.height, client.height - box.y) } }));
    let wrong = 0;
    for (let y = 0; y < shown.height; ++y) {
      for (let x = 0; x < shown.width; ++x) {
        const s = (y * shown.width + x) * 4;
        const e = (Math.floor(y / scale) * 640 + Math.floor(x / scale)) * 4;
        if (shown.data[s] !== expected[e] || shown.data[s + 1] !== expected[e + 1] || shown.data[s + 2] !== expected[e + 2]) wrong += 1;
      }
    }
    checks += 1;
    if (wrong) fail(`at ${width}x${height} the window shows ${wrong} pixels that are not the picture scaled by ${scale}`);
    await page.close();
  }
}

// The browser's own use of the program's keys is prevented while the page has
// focus; reload, full screen and the developer tools stay the browser's.
async function browserKeys(browser) {
  const page = await openPage(browser);
  await page.evaluate(() => {
    window.prevented = [];
    window.addEventListener('keydown', (e) => window.prevented.push([e.key, e.defaultPrevented]));
  });
  const keys = ['F1', 'F7', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Tab', 'Backspace', 'PageDown', 'Space', 'F5'];
  for (const key of keys) {
    if (key === 'F5') {
      // Pressing it would reload the page; its event says what would happen.
      await page.evaluate(() => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'F5', cancelable: true })));
    } else {
      await page.keyboard.press(key);
      await settled(page);
      if (key === 'F1') { await page.keyboard.press('Escape'); await settled(page); }
    }
  }
  const seen = new Map((await page.evaluate(() => window.prevented)).map(([k, p]) => [k, p]));
  for (const key of keys) {
    const name = key === 'Space' ? ' ' : key;
    checks += 1;
    if (seen.get(name) !== (key !== 'F5')) fail(`${key}: the browser's own use ${seen.get(name) ? 'is' : 'is not'} prevented`);
  }
  await page.close();
}


// ---- the analysis panel against vorb-design itself --------------------------
const designProgram = args.design;

// vorb-design run in a directory of its own on the arguments the page used;
// gives every file it wrote by name.
function designRun(designArgs) {
  const dir = path.join(work, `design${runs++}`);
  fs.mkdirSync(dir);
  const result = spawnSync(designProgram, designArgs, { cwd: dir });
  if (result.status !== 0) throw new Error(`vorb-design ${designArgs.join(' ')}: ${result.stderr}`);
  return Object.fromEntries(fs.readdirSync(dir).map((name) => [name, fs.readFileSync(path.join(dir, name))]));
}

async function panelReady(page) {
  await page.waitForFunction(() => window.vorbPage.analysisReady());
}

async function setControls(page, controls) {
  await page.evaluate((values) => {
    for (const [id, value] of Object.entries(values)) document.getElementById(id).value = value;
    document.getElementById('controls').dispatchEvent(new Event('change'));
  }, controls);
}

// The texts of an SVG's <text> elements, sorted.
function svgTexts(svg) {
  return [...svg.matchAll(/<text[^>]*>([^<]*)<\/text>/g)].map((m) => m[1]).sort();
}

// The page's file against the command's: the same bytes, or where they part
// (the first line that differs). The engine's arithmetic is its own in both
// builds, so not even a last bit may differ.
let downloads = 0;
function sameFile(page, command) {
  if (page === command) return 'bytes';
  const a = page.split('\n'), b = command.split('\n');
  let i = 0;
  while (i < a.length && i < b.length && a[i] === b[i]) ++i;
  return `line ${i + 1}: ${JSON.stringify(a[i] ?? '(end)')} against ${JSON.stringify(b[i] ?? '(end)')}`;
}

const DOWNLOAD_FILES = {
  'download-csv': 'vorb.csv', 'download-json': 'vorb.json',
  'download-s2p-lowpass': 'vorb-lowpass.s2p', 'download-s2p-highpass': 'vorb-highpass.s2p',
  'download-ts-lowpass': 'vorb-lowpass.ts', 'download-ts-highpass': 'vorb-highpass.ts',
  'download-spice': 'vorb.cir',
};

// Each case: keys typed into the program, then the panel's controls.
const ANALYSIS_CASES = [
  { name: 'defaults, ideal parts', keys: 'Space', controls: {} },
  { name: 'a typed design, E12, losses, stress with an SWR', keys: '"f14.2" Enter "x7" Enter "212.5" Enter "q3" Enter Space',
    controls: { series: 'E12', 'qu-l': '150', 'qu-c': '600', power: '100', swr: '2' } },
  { name: 'min-Q mode, tolerances', keys: '"f7.1" Enter "1200" Enter "250" Enter "m" Space',
    controls: { series: 'E24', 'tol-l': '5', 'tol-c': '10', trials: '300' } },
  { name: 'fx below fo, E6, lossy coils, stress and tolerances together', keys: '"f3.6" Enter "x1.8" Enter "600" Enter "q5" Enter Space',
    controls: { series: 'E6', 'qu-l': '80', power: '400', swr: '3', 'tol-l': '10', trials: '200' } },
];

async function analysisCases(browser) {
  for (const c of ANALYSIS_CASES) {
    const page = await freshPage(browser, null);
    const client = await page.createCDPSession();
    await panelReady(page);
    await typeScript(page, client, c.keys);
    compareScreens(`"${c.name}": the canvas`, await canvasRgba(page), headlessRun(c.keys, null).rgba);
    await setControls(page, c.controls);
    const panelArgs = await page.evaluate(() => window.vorbPage.panelArgs());
    const native = designRun(panelArgs);
    const doc = JSON.parse(native['vorb.json'].toString('utf8'));

    // The parts table holds the document's parts.
    const rows = await page.evaluate(() => Array.from(document.querySelectorAll('#parts tbody tr'))
      .map((r) => ({ ...r.dataset })));
    const expected = [];
    for (const net of ['lowpass', 'highpass'])
      for (const [part, p] of Object.entries(doc[net].parts)) expected.push({ network: net, part, ideal: p.ideal, built: p.built });
    checks += 1;
    const same = rows.length === expected.length && rows.every((r, i) => r.network === expected[i].network &&
      r.part === expected[i].part && Number(r.ideal) === expected[i].ideal && Number(r.built) === expected[i].built);
    if (!same) fail(`"${c.name}": the parts table ${JSON.stringify(rows)} is not vorb-design's ${JSON.stringify(expected)}`);
    // The six rows show the document's gains, to two decimals; a figure that
    // rounds to nothing (G at fo of a lossless network) reads 0.00, unsigned.
    const shownDb = (v) => { const t = v.toFixed(2); return Number(t) === 0 ? '0.00' : t; };
    const cellsOf = await page.evaluate(() => Object.fromEntries(Array.from(document.querySelectorAll('#rows tbody tr'))
      .map((r) => [r.dataset.row, Array.from(r.cells).map((cell) => cell.textContent)])));
    for (const [row, index, column] of [['fx', 5, 4], ['fo', 2, 2], ['fo', 2, 4]]) {
      const net = column === 2 ? doc.lowpass : doc.highpass;
      const expected = shownDb((net.ideal_response || net).rows[index].G_dB);
      checks += 1;
      if (cellsOf[row][column] !== expected) fail(`"${c.name}": the ${row} row's G reads ${cellsOf[row][column]}, vorb-design's is ${expected}`);
    }
    const signedZero = Object.values(cellsOf).flat().filter((t) => /^-0\.0+$/.test(t));
    checks += 1;
    if (signedZero.length) fail(`"${c.name}": the six rows show ${signedZero.join(', ')}`);
    if (c.controls.power) {
      const stress = await page.evaluate(() => document.querySelectorAll('#stress tbody tr').length);
      checks += 1;
      if (stress !== 6) fail(`"${c.name}": ${stress} rows of stress`);
    }
    if (c.controls['tol-l']) {
      const y = await page.evaluate(() => Array.from(document.querySelectorAll('#yield tbody tr')).map((r) => Number(r.dataset.yield)));
      checks += 1;
      if (y.length !== 2 || y[0] !== doc.lowpass.tolerance.monte_carlo.yield || y[1] !== doc.highpass.tolerance.monte_carlo.yield)
        fail(`"${c.name}": the yields ${y} are not vorb-design's`);
    }

    // Every file byte for byte, by the link the page offers.
    for (const [id, name] of Object.entries(DOWNLOAD_FILES)) {
      const file = await page.evaluate(async (link) => {
        const a = document.getElementById(link);
        a.addEventListener('click', (e) => e.preventDefault(), { once: true });
        a.click();
        const made = window.vorbPage.download(link);
        const text = await (await fetch(a.href)).text();
        return { name: a.download, args: made.args, text };
      }, id);
      const byCommand = designRun(file.args)[name];
      checks += 1;
      const verdict = byCommand ? sameFile(file.text, byCommand.toString('utf8')) : 'not written';
      if (file.name !== name || verdict !== 'bytes') {
        fs.writeFileSync(path.join(work, `page-${runs}-${name}`), file.text);
        if (byCommand) fs.writeFileSync(path.join(work, `command-${runs}-${name}`), byCommand);
        fail(`"${c.name}": ${id} (${file.name}) differs from vorb-design ${file.args.join(' ')}: ${verdict}`);
      }
      downloads += 1;
    }
    // The plot: the same labels as vorb-design's SVG (drawn by the page's own
    // writer, so not the same bytes), and a PNG of the plot's size.
    const svg = await page.evaluate(() => window.vorbPage.download('download-svg'));
    const nativeSvg = designRun(svg.args)['vorb.svg'].toString('utf8');
    checks += 1;
    if (JSON.stringify(svgTexts(svg.text)) !== JSON.stringify(svgTexts(nativeSvg)))
      fail(`"${c.name}": the plot's labels differ from vorb-design's: ${svgTexts(svg.text).join('|')} / ${svgTexts(nativeSvg).join('|')}`);
    // The Smith chart's view shows the response's drawing through an SVG <use>.
    const shown = await page.evaluate(() => {
      const use = document.querySelector('#smith use');
      const shownThere = use && document.querySelector(use.getAttribute('href'));
      return { response: document.querySelectorAll('#response text').length,
               smith: shownThere ? shownThere.querySelectorAll('circle').length : 0 };
    });
    checks += 1;
    if (shown.response !== svgTexts(nativeSvg).length || shown.smith === 0) fail(`"${c.name}": the panel's plots ${JSON.stringify(shown)}`);
    const png = await page.evaluate(() => window.vorbPage.downloadPng());
    const image = PNG.sync.read(Buffer.from(png.bytes));
    const size = /viewBox="0 0 ([\d.]+) ([\d.]+)"/.exec(svg.text);
    checks += 1;
    if (image.width !== Math.round(Number(size[1])) || image.height !== Math.round(Number(size[2])))
      fail(`"${c.name}": the PNG is ${image.width}x${image.height}`);
    await page.close();
  }
}

// A recalculating key: the panel follows before the next animation frame.
async function panelInFrame(browser) {
  const page = await freshPage(browser, null);
  await panelReady(page);
  await page.keyboard.press('Space');
  await settled(page);
  let late = 0;
  for (const key of ['ArrowRight', 'ArrowRight', 'PageUp', 'ArrowLeft', 'PageDown']) {
    await page.evaluate(() => {
      const runs = window.vorbPage.timing.panelRuns;
      window.addEventListener('keydown', () => requestAnimationFrame(() => {
        window.panelFollowed = window.vorbPage.timing.panelRuns > runs;
      }), { once: true });
    });
    await page.keyboard.press(key);
    await settled(page);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    if (!(await page.evaluate(() => window.panelFollowed))) late += 1;
  }
  checks += 1;
  if (late) fail(`the panel followed ${late} of 5 recalculating keys only after their frame`);
  await page.close();
}

// #design= starts from its inputs without touching the kept record; a new
// #design= or #keys= in the open tab applies without a reload.
async function addressDesigns(browser) {
  const kept = '7,21,300,50,2.5\r\n';
  const page = await freshPage(browser, Buffer.from(kept, 'latin1'), '#design=14.2,7,50,12.5,3');
  await panelReady(page);
  await page.evaluate(() => { window.notReloaded = true; });
  const record = () => page.evaluate(() => localStorage.getItem('vorb1.dat'));
  compareScreens('#design=', await canvasRgba(page), headlessRun('', Buffer.from('14.2,7,50,12.5,3', 'latin1')).rgba);
  let panelArgs = await page.evaluate(() => window.vorbPage.panelArgs());
  checks += 2;
  if (panelArgs.slice(0, 5).join(' ') !== '--fo=14.2 --fx=7 --r1=50 --r2=12.5 --q=3') fail(`#design=: the panel's inputs ${panelArgs}`);
  if ((await record()) !== kept) fail('#design= changed the kept record');
  const link = await page.evaluate(() => document.getElementById('link-design').href);
  checks += 1;
  if (!link.endsWith('#design=14.2,7,50,12.5,3')) fail(`the link to the design is ${link}`);

  await page.evaluate(() => { location.hash = '#design=7.1,21,200,50,2'; });
  await page.waitForFunction(() => window.vorbPage.panelArgs()[0] === '--fo=7.1');
  await settled(page);
  compareScreens('a changed #design=', await canvasRgba(page), headlessRun('', Buffer.from('7.1,21,200,50,2', 'latin1')).rgba);
  await page.evaluate(() => { location.hash = '#keys=' + encodeURIComponent('"f3.5" Enter Space'); });
  await page.waitForFunction(() => window.vorbPage.panelArgs()[0] === '--fo=3.5');
  await settled(page);
  compareScreens('a changed #keys=', await canvasRgba(page), headlessRun('"f3.5" Enter Space', Buffer.from(kept, 'latin1')).rgba);
  checks += 2;
  if (!(await page.evaluate(() => window.notReloaded))) fail('a changed address reloaded the page');
  if ((await record()) !== kept) fail('a changed address changed the kept record');
  await page.close();
}

// The touch bar's keys do what the keyboard's do.
async function touchKeys(browser) {
  const page = await freshPage(browser, null);
  await page.click('#touch-toggle');
  const press = async (key) => {
    await page.click(`#touch-keys button[data-code="${key}"]`);
    await settled(page);
  };
  for (const key of ['Space', 'ArrowRight', 'ArrowRight', 'PageUp', 'F2']) await press(key);
  await page.type('#touch-text', 'x9');
  await settled(page);
  await press('Enter');
  await press('F1');
  compareScreens('the touch bar', await canvasRgba(page), headlessRun('Space Right Right PgUp F2 "x9" Enter F1', null).rgba);
  await page.close();
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(p / 100 * sorted.length) - 1)];
}

async function bench(browser) {
  const loads = [];
  for (let i = 0; i < 10; ++i) {
    const page = await openPage(browser);
    loads.push(await page.evaluate(() => window.vorbPage.timing.firstFrame));
    await page.close();
  }
  const page = await freshPage(browser, null);
  await page.waitForFunction(() => window.vorbPage.analysisReady());
  await page.keyboard.press('Space');
  await settled(page);
  await page.evaluate(() => {
    const t = window.vorbPage.timing;
    t.keyToFrame.length = 0; t.inFrame = 0; t.keyToPanel.length = 0;
  });
  const presses = 200;
  for (let i = 0; i < presses; ++i) {
    await page.keyboard.press(i % 40 < 20 ? 'ArrowRight' : 'ArrowLeft');
    await settled(page);
  }
  const t = await page.evaluate(() => window.vorbPage.timing);
  console.log(`page load to first frame: median ${median(loads).toFixed(1)} ms, range ${Math.min(...loads).toFixed(1)}-${Math.max(...loads).toFixed(1)} ms (${loads.length} loads)`);
  if (!(await page.evaluate(() => window.crossOriginIsolated))) console.log('(not cross-origin isolated: the clock counts in 0.1 ms)');
  console.log(`key press to changed canvas: median ${median(t.keyToFrame).toFixed(2)} ms, max ${Math.max(...t.keyToFrame).toFixed(2)} ms (${t.keyToFrame.length} tuning keys)`);
  console.log(`drawn before the next animation frame: ${t.inFrame} of ${t.keyToFrame.length}`);
  console.log(`the plot's elements: ${t.plotElementsChanged} changed in place, ${t.plotElementsMade} made anew over ${t.plotRuns} plots`);
  console.log(`key press to updated panel (tables and plot): median ${median(t.keyToPanel).toFixed(2)} ms, p99 ${percentile(t.keyToPanel, 99).toFixed(2)} ms, max ${Math.max(...t.keyToPanel).toFixed(2)} ms (${t.keyToPanel.length} keys)`);
  for (const [name, values] of Object.entries(t.split || {}))
    if (values.length) console.log(`  of which ${name}: median ${median(values).toFixed(2)} ms, p99 ${percentile(values, 99).toFixed(2)} ms`);
  // The site as it is served, and gzip -9 of each file.
  let bytes = 0, compressed = 0;
  for (const name of fs.readdirSync(site)) {
    const data = fs.readFileSync(path.join(site, name));
    bytes += data.length;
    compressed += zlib.gzipSync(data, { level: 9 }).length;
  }
  console.log(`site: ${(bytes / 1024).toFixed(0)} KiB, ${(compressed / 1024).toFixed(0)} KiB with gzip -9`);
  // The README's picture of the page with its panel.
  if (args.screenshot) {
    await page.setViewport({ width: 1280, height: 800 });
    await settled(page);
    await page.screenshot({ path: args.screenshot });
  }
  await page.close();
}

const server = await serve(site, Boolean(args.bench));
origin = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({
  executablePath: chromiumPath,
  headless: true,
  userDataDir: path.join(work, 'profile'),
  args: [
    ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
    '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--force-device-scale-factor=1',
  ],
});
try {
  if (args.bench) {
    await bench(browser);
  } else {
    await typedCases(browser);
    await addressScripts(browser);
    await addressScriptNeverStores(browser);
    await saveAndReload(browser);
    await windowSizes(browser);
    await browserKeys(browser);
    if (designProgram) {
      await analysisCases(browser);
      await panelInFrame(browser);
      console.log(`downloads: ${downloads}, each byte for byte vorb-design's`);
    } else {
      fail('no --design VORB_DESIGN: the panel is not checked');
    }
    await addressDesigns(browser);
    await touchKeys(browser);
  }
} catch (e) {
  fail(`${e.stack || e}`);
} finally {
  await browser.close();
  server.close();
}
if (!args.bench) console.log(`${checks} screen and page checks, ${failures} failed`);
if (failures === 0 && !process.env.VORB_KEEP_WORK) fs.rmSync(work, { recursive: true, force: true });
process.exit(failures ? 1 : 0);
