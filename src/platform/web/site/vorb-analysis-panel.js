// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The analysis panel: after every frame whose inputs differ from the last
// analysed, and after every change of its controls, it runs vorb-design's
// own command (vorb-analysis.js and .wasm, loaded once the program has drawn
// its first frame) on the program's inputs and the controls, and shows the
// JSON document and the plot it writes in the same run: the parts, the six
// rows, the stress, the yield, and the plot split into the response and the
// Smith chart. The downloads are the command's files for the same arguments.
'use strict';

(function () {
  const page = window.vorbPage;
  const $ = (id) => document.getElementById(id);
  const status = $('analysis-status');
  const timing = page.timing;
  timing.keyToPanel = [];
  timing.panelRuns = 0;
  timing.plotRuns = 0;
  timing.plotElementsChanged = 0; // the plot's elements changed in place
  timing.plotElementsMade = 0; // and made anew

  let analysis = null; // the module, once loaded
  let loading = false;
  let inputs = null; // fo fx R1 R2 Q1 minQ, as the program holds them
  let shownFor = null; // the arguments of what the panel shows

  // ---- the command's arguments ------------------------------------------------
  // --power=-5: a typed value may begin with a dash.
  const given = (option, value) => `${option}=${value}`;
  const NUMBER_CONTROLS = [['qu-l', '--qu-l'], ['qu-c', '--qu-c'], ['power', '--power'],
                           ['tol-l', '--tol-l'], ['tol-c', '--tol-c']];
  function controlArgs() {
    const args = [];
    const series = $('series').value;
    if (series) args.push(given('--series', series));
    for (const [id, option] of NUMBER_CONTROLS) {
      const v = $(id).value.trim();
      if (v) args.push(given(option, v));
    }
    const swr = $('swr').value.trim();
    if (swr && $('power').value.trim()) args.push(given('--swr', swr));
    const trials = $('trials').value.trim();
    if (trials && ($('tol-l').value.trim() || $('tol-c').value.trim())) args.push(given('--trials', trials));
    return args;
  }
  function inputArgs() {
    const [fo, fx, r1, r2, q1, minQ] = inputs;
    const args = [given('--fo', fo), given('--fx', fx), given('--r1', r1), given('--r2', r2)];
    if (minQ === '1') args.push('--min-q');
    else args.push(given('--q', q1));
    return args;
  }
  // The arguments (after the program's name) for the panel, or for one file.
  const FILES = {
    json: [given('--json', 'vorb.json')],
    csv: [given('--csv', 'vorb.csv')],
    touchstone: [given('--touchstone', 'vorb')],
    touchstone2: [given('--touchstone2', 'vorb')],
    spice: [given('--spice', 'vorb.cir')],
    svg: [given('--plot', 'vorb.svg')],
  };
  function argsFor(kind) {
    if (!inputs) return null;
    const outputs = kind === 'panel' ? [...FILES.json, ...FILES.svg] : FILES[kind];
    return [...inputArgs(), ...controlArgs(), ...outputs, '-q'];
  }

  // The command's status, its output and its files by name: a line of JSON
  // and after it the files' texts, each as long as the line says.
  function run(args) {
    const text = analysis.ccall('vorbAnalyse', 'string', ['string'], [args.join('\n') + '\n']);
    const end = text.indexOf('\n');
    const result = JSON.parse(text.slice(0, end));
    let at = end + 1;
    const files = {};
    for (const { name, units } of result.files) {
      files[name] = text.slice(at, at + units);
      at += units;
    }
    result.files = files;
    return result;
  }

  // ---- numbers as people read them ----------------------------------------------
  const PREFIXES = [[1e-15, 'f'], [1e-12, 'p'], [1e-9, 'n'], [1e-6, 'µ'], [1e-3, 'm'], [1, ''], [1e3, 'k']];
  function engineering(value, unit) {
    if (value === null || value === undefined) return '–';
    if (value === 0) return '0 ' + unit;
    let [scale, prefix] = PREFIXES[0];
    for (const p of PREFIXES) if (Math.abs(value) >= p[0] * 0.9995) [scale, prefix] = p;
    return (value / scale).toPrecision(4) + ' ' + prefix + unit;
  }
  // A figure to so many decimals; a tiny negative one that rounds to
  // nothing reads 0.00, not -0.00.
  function fixed(value, digits) {
    const text = value.toFixed(digits);
    return Number(text) === 0 ? text.replace('-', '') : text;
  }
  const dB = (v) => (v === null || v === undefined ? '–' : fixed(v, 2));

  function cell(row, text, header = false) {
    const c = document.createElement(header ? 'th' : 'td');
    c.textContent = text;
    row.appendChild(c);
    return c;
  }
  function fillTable(table, caption, headers, rows) {
    table.replaceChildren();
    const c = document.createElement('caption');
    c.textContent = caption;
    c.style.textAlign = 'left';
    table.appendChild(c);
    const head = table.createTHead().insertRow();
    headers.forEach((h) => cell(head, h, true));
    const body = table.createTBody();
    for (const r of rows) {
      const tr = body.insertRow();
      r.cells.forEach((t, i) => cell(tr, t, i === 0 && r.header));
      Object.entries(r.data || {}).forEach(([k, v]) => { tr.dataset[k] = v; });
    }
  }

  const NETWORKS = [['lowpass', 'Lowpass pi'], ['highpass', 'Highpass T']];

  function showDocument(doc) {
    const units = { F: 'F', H: 'H' };
    // The parts: ideal, nearest standard (as built) and the best combination.
    const partRows = [];
    for (const [net, label] of NETWORKS) {
      const n = doc[net];
      if (!n) continue;
      const best = n.best_combinations && n.best_combinations.ranked && n.best_combinations.ranked[0];
      for (const [part, p] of Object.entries(n.parts)) {
        partRows.push({
          cells: [label + ' ' + part, p.place, engineering(p.ideal, units[p.unit]),
                  engineering(p.built, units[p.unit]),
                  best ? engineering(best.values[part], units[p.unit]) : '–'],
          data: { network: net, part, ideal: String(p.ideal), built: String(p.built) },
        });
      }
    }
    fillTable($('parts'), 'Parts', ['part', 'place', 'ideal', 'built', 'best combination'], partRows);

    // The six rows of the program's table, ideal and as built.
    const lp = doc.lowpass, hp = doc.highpass;
    // With standard values or losses the ideal network has rows of its own.
    const ideal = (n) => n.ideal_response || n;
    const built = (n, f) => (n.ideal_response ? f(n) : '–');
    const names = ['fo/3', 'fo/2', 'fo', '2fo', '3fo', 'fx'];
    const rows = names.map((name, i) => ({
      cells: [name, lp.rows[i].f_MHz.toPrecision(6) + ' MHz',
              dB(ideal(lp).rows[i].G_dB), built(lp, (n) => dB(n.rows[i].G_dB)),
              dB(ideal(hp).rows[i].G_dB), built(hp, (n) => dB(n.rows[i].G_dB))],
      data: { row: name },
    }));
    rows.push({ cells: ['RL at fx', '', dB(ideal(lp).RL_fx_dB), built(lp, (n) => dB(n.RL_fx_dB)),
                        dB(ideal(hp).RL_fx_dB), built(hp, (n) => dB(n.RL_fx_dB))], data: { row: 'RL fx' } });
    fillTable($('rows'), 'The six rows (dB)', ['row', 'f', 'lowpass G', 'built', 'highpass G', 'built'], rows);

    // The stress at the power, the worst over the SWR's phases where given.
    const stressRows = [];
    for (const [net, label] of NETWORKS) {
      const s = doc[net] && doc[net].stress;
      if (!s) continue;
      for (const [part, f] of Object.entries(s.parts)) {
        const worst = s.swr && s.swr.parts[part];
        const v = (key) => (worst ? worst[key].value : f[key]);
        stressRows.push({ cells: [label + ' ' + part, fixed(v('V_rms'), 1), fixed(v('V_peak'), 1),
                                  fixed(v('I_rms'), 2), fixed(v('reactive_VA'), 0), fixed(v('dissipated_W'), 2)],
                          data: { network: net, part } });
      }
    }
    const power = lp.stress ? ` at ${lp.stress.power_W} W` + (lp.stress.swr ? `, SWR ${lp.stress.swr.swr}, worst phase` : '') : '';
    fillTable($('stress'), 'Stress' + (power || ': give a power'),
              stressRows.length ? ['part', 'V rms', 'V peak', 'I rms A', 'VA', 'W lost'] : [], stressRows);

    // The yield of the Monte Carlo over the tolerances.
    const yieldRows = [];
    for (const [net, label] of NETWORKS) {
      const t = doc[net] && doc[net].tolerance;
      if (!t || !t.monte_carlo) continue;
      const m = t.monte_carlo;
      yieldRows.push({ cells: [label, fixed(100 * m.yield, 1) + ' %', dB(m.RL_fo_dB.p5), dB(m.RL_fo_dB.median),
                               dB(t.worst_case.RL_fo_dB.value)], data: { network: net, yield: String(m.yield) } });
    }
    const tol = doc.tolerances;
    fillTable($('yield'), tol ? `Tolerance yield (RL at fo ≥ ${tol.min_RL_dB} dB, ${tol.trials} trials)` : 'Tolerance yield: give tolerances',
              yieldRows.length ? ['network', 'yield', 'RL p5', 'RL median', 'RL worst case'] : [], yieldRows);
  }

  // The plot, shown twice: the response's view holds the drawing, the Smith
  // chart's view shows the same drawing (an SVG <use>) through a window on
  // the chart. Each view is clipped to its own part.
  const ns = 'http://www.w3.org/2000/svg';
  let drawing = null; // the <g> in #response holding the plot's elements
  function viewsOf(svg) {
    const attribute = (e, name) => { const a = e.attributes.find(([key]) => key === name); return a ? a[1] : null; };
    const [, , width, height] = attribute(svg, 'viewBox').split(' ').map(Number);
    let chart = null;
    const circles = [];
    const collect = (e) => { if (e.name === 'circle') circles.push(e); e.children.forEach(collect); };
    collect(svg);
    for (const c of circles) {
      const r = Number(attribute(c, 'r'));
      if (!chart || r > chart.r) chart = { x: Number(attribute(c, 'cx')), y: Number(attribute(c, 'cy')), r };
    }
    const margin = chart ? chart.r * 0.3 : 0;
    const split = chart ? chart.x - chart.r - margin : width;
    return {
      width, split,
      response: [0, 0, split, height],
      smith: chart ? [split, chart.y - chart.r - margin, width - split, 2 * (chart.r + margin)] : [0, 0, 1, 1],
    };
  }
  function frame(id, content) {
    const svg = $(id);
    // Where the element's box is wider or taller than its view, the drawing
    // beyond the view would show in the margin: clip to the view.
    const clip = document.createElementNS(ns, 'clipPath');
    clip.id = `${id}-view`;
    const rect = document.createElementNS(ns, 'rect');
    clip.append(rect);
    const view = document.createElementNS(ns, 'g');
    view.setAttribute('clip-path', `url(#${id}-view)`);
    view.append(content);
    svg.replaceChildren(clip, view);
    return { svg, rect };
  }
  function place(view, box) {
    for (const [name, value] of [['x', box[0]], ['y', box[1]], ['width', box[2]], ['height', box[3]]])
      view.rect.setAttribute(name, String(value));
    view.svg.setAttribute('viewBox', box.join(' '));
  }
  // The program's own SVG read without an XML parser, which would take most
  // of the plot's time: its elements as a tree, each with its attributes
  // and, for a <text>, its text. The writer puts every attribute in double
  // quotes and escapes only & < > ".
  const TOKEN = /<(\/?)([\w:-]+)((?:\s+[\w:-]+="[^"]*")*)\s*(\/?)>|([^<]+)/g;
  const ATTRIBUTE = /([\w:-]+)="([^"]*)"/g;
  const ENTITY = /&(amp|lt|gt|quot);/g;
  const ENTITIES = { amp: '&', lt: '<', gt: '>', quot: '"' };
  const unescaped = (text) => (text.indexOf('&') < 0 ? text : text.replace(ENTITY, (m, e) => ENTITIES[e]));
  function elementsOf(svgText) {
    const top = { children: [] };
    const open = [top];
    for (const m of svgText.matchAll(TOKEN)) {
      const parent = open[open.length - 1];
      if (m[5] !== undefined) {
        if (parent.name === 'text') parent.text += unescaped(m[5]);
      } else if (m[1]) {
        open.pop();
      } else {
        const attributes = [];
        for (const [, name, value] of m[3].matchAll(ATTRIBUTE)) attributes.push([name, unescaped(value)]);
        const element = { name: m[2], attributes, text: '', children: [] };
        parent.children.push(element);
        if (!m[4]) open.push(element);
      }
    }
    return top.children[0]; // the <svg>
  }

  // The shown drawing made like the new one: an element of the same name in
  // the same place is changed where it differs (most of them, most of the
  // time: a key moves the curves), any other is made anew.
  const XML = 'http://www.w3.org/XML/1998/namespace';
  function setAttribute(element, name, value) {
    if (name.startsWith('xml:')) element.setAttributeNS(XML, name, value);
    else element.setAttribute(name, value);
  }
  function made(e) {
    const element = document.createElementNS(ns, e.name);
    for (const [name, value] of e.attributes) setAttribute(element, name, value);
    if (e.name === 'text') element.textContent = e.text;
    for (const child of e.children) element.append(made(child));
    timing.plotElementsMade += 1;
    return element;
  }
  function changeInPlace(shown, e) {
    for (const [name, value] of e.attributes)
      if (shown.getAttribute(name) !== value) setAttribute(shown, name, value);
    if (shown.attributes.length !== e.attributes.length) {
      const kept = new Set(e.attributes.map(([name]) => name));
      for (const name of Array.from(shown.attributes, (x) => x.name)) if (!kept.has(name)) shown.removeAttribute(name);
    }
    if (e.name === 'text' && shown.textContent !== e.text) shown.textContent = e.text;
    showChildren(shown, e.children);
    timing.plotElementsChanged += 1;
  }
  function showChildren(parent, children) {
    const shown = parent.children;
    children.forEach((e, i) => {
      const there = shown[i];
      if (there && there.localName === e.name) changeInPlace(there, e);
      else if (there) parent.replaceChild(made(e), there);
      else parent.append(made(e));
    });
    while (shown.length > children.length) parent.lastElementChild.remove();
  }

  let views = null;
  function showPlot(svgText) {
    const svg = elementsOf(svgText);
    const v = viewsOf(svg);
    if (!drawing) {
      drawing = document.createElementNS(ns, 'g');
      drawing.id = 'plot-drawing';
      const use = document.createElementNS(ns, 'use');
      use.setAttribute('href', '#plot-drawing');
      views = { response: frame('response', drawing), smith: frame('smith', use) };
    }
    showChildren(drawing, svg.children);
    place(views.response, v.response);
    place(views.smith, v.smith);
    // The title is centred over the whole plot, whose right part is the
    // Smith chart's view: over the response's view, it is centred there.
    for (const t of drawing.querySelectorAll(':scope > text[text-anchor="middle"]'))
      if (Number(t.getAttribute('x')) === v.width / 2) t.setAttribute('x', String(v.split / 2));
  }

  // ---- keeping the panel with the program ---------------------------------------
  // Of each update's time: the command's run, the tables and the plot.
  timing.split = { run: [], tables: [], plot: [] };
  function update(force, keyAt = null) {
    if (!analysis) return;
    const now = window.Module.inputs();
    if (!now) return;
    inputs = now;
    page.designLink(inputs);
    const args = argsFor('panel');
    const key = args.join('\n');
    if (!force && key === shownFor) return;
    const started = performance.now();
    const result = run(args);
    const ran = performance.now();
    timing.analysis = ran - started;
    shownFor = key;
    timing.panelRuns += 1;
    if (result.status !== 0) {
      status.textContent = result.err.trim();
    } else {
      status.textContent = '';
      showDocument(JSON.parse(result.files['vorb.json']));
    }
    const tabled = performance.now();
    if (result.status === 0) showPlot(result.files['vorb.svg']);
    const plotted = performance.now();
    timing.split.run.push(ran - started);
    timing.split.tables.push(tabled - ran);
    timing.split.plot.push(plotted - tabled);
    timing.plotRuns += 1;
    if (keyAt !== null) timing.keyToPanel.push(plotted - keyAt);
  }

  // ---- the downloads ------------------------------------------------------------
  const DOWNLOADS = {
    'download-csv': ['csv', 'vorb.csv', 'text/csv'],
    'download-json': ['json', 'vorb.json', 'application/json'],
    'download-s2p-lowpass': ['touchstone', 'vorb-lowpass.s2p', 'text/plain'],
    'download-s2p-highpass': ['touchstone', 'vorb-highpass.s2p', 'text/plain'],
    'download-ts-lowpass': ['touchstone2', 'vorb-lowpass.ts', 'text/plain'],
    'download-ts-highpass': ['touchstone2', 'vorb-highpass.ts', 'text/plain'],
    'download-spice': ['spice', 'vorb.cir', 'text/plain'],
    'download-svg': ['svg', 'vorb.svg', 'image/svg+xml'],
  };
  // The file's text as the command writes it, with the arguments it was made by.
  function fileOf(id) {
    const [kind, name] = DOWNLOADS[id];
    const args = argsFor(kind);
    if (!args || !analysis) return null;
    const result = run(args);
    if (result.status !== 0) {
      status.textContent = result.err.trim();
      return null;
    }
    return { name, args, text: result.files[name] };
  }
  function offer(a, name, blob) {
    if (a.href.startsWith('blob:')) URL.revokeObjectURL(a.href);
    a.href = URL.createObjectURL(blob);
    a.download = name;
  }
  for (const id of Object.keys(DOWNLOADS)) {
    const a = $(id);
    a.href = '#';
    // Made when asked for, from the inputs and controls of that moment.
    a.addEventListener('click', (event) => {
      const file = fileOf(id);
      if (!file) {
        event.preventDefault();
        return;
      }
      offer(a, file.name, new Blob([file.text], { type: DOWNLOADS[id][2] }));
    });
  }
  // The PNG: the browser draws the SVG onto a canvas.
  function pngOf() {
    const file = fileOf('download-svg');
    if (!file) return Promise.resolve(null);
    const svg = new DOMParser().parseFromString(file.text, 'image/svg+xml').documentElement;
    const [, , width, height] = svg.getAttribute('viewBox').split(' ').map(Number);
    const image = new Image();
    const url = URL.createObjectURL(new Blob([file.text], { type: 'image/svg+xml' }));
    return new Promise((resolve, reject) => {
      image.onload = () => {
        const canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        canvas.getContext('2d').drawImage(image, 0, 0);
        URL.revokeObjectURL(url);
        canvas.toBlob((blob) => resolve({ name: 'vorb.png', args: file.args, blob }), 'image/png');
      };
      image.onerror = () => reject(new Error('the plot would not draw'));
      image.src = url;
    });
  }
  const pngLink = $('download-png');
  pngLink.href = '#';
  pngLink.addEventListener('click', (event) => {
    if (pngLink.dataset.ready === '1') {
      pngLink.dataset.ready = '';
      return; // the second, programmatic click follows the prepared link
    }
    event.preventDefault();
    pngOf().then((png) => {
      if (!png) return;
      offer(pngLink, png.name, png.blob);
      pngLink.dataset.ready = '1';
      pngLink.click();
    });
  });

  // ---- the controls -------------------------------------------------------------
  $('controls').addEventListener('input', () => update(false));
  $('controls').addEventListener('change', () => update(false));

  // ---- loading the module once the program shows its first frame ----------------
  function load() {
    if (loading) return;
    loading = true;
    const script = document.createElement('script');
    script.src = 'vorb-analysis.js';
    script.onload = () => {
      window.VorbAnalysis().then((module) => {
        analysis = module;
        update(true);
      });
    };
    script.onerror = () => { status.textContent = 'The analysis could not be loaded.'; };
    document.head.appendChild(script);
  }
  page.onFrame((keyAt) => {
    if (!analysis) {
      // After the first frame is on the screen.
      requestAnimationFrame(() => setTimeout(load, 0));
      return;
    }
    update(false, keyAt);
  });

  // For the tests and the benchmark.
  Object.assign(page, {
    analysisReady: () => analysis !== null && shownFor !== null && timing.plotRuns > 0,
    panelArgs: () => argsFor('panel'),
    download: (id) => fileOf(id),
    downloadPng: () => pngOf().then((png) => png && png.blob.arrayBuffer()
      .then((bytes) => ({ name: png.name, args: png.args, bytes: Array.from(new Uint8Array(bytes)) }))),
  });
})();
