// The DataWindow control: a grid (headers, cells as the grid engine formats
// them, colours, row buttons, check-box and drop-down columns, totals), a
// free form, or a graph (the grid engine's SVG picture). The page holds only
// the rows in view and a margin, asking the session for row ranges.
import { el, clear, applyFont, applyLook, place } from './dom.js';

const MARGIN = 60;
const HEADER_LINE = 15;

// A row is as high as the object's detail band.
const rowHeight = (g) => (g.model.bands && g.model.bands.detail) || 18;

export function createGrid(m, ctx) {
  const g = { model: m, ctx, rows: new Map(), version: null, asked: null };
  g.el = el('div', 'control grid');
  g.el.dataset.path = m.path;
  g.el.tabIndex = 0;
  g.head = el('div', 'grid-head');
  g.scroller = el('div', 'grid-body');
  g.spacer = el('div', 'grid-spacer');
  g.canvas = el('div', 'grid-rows');
  g.scroller.append(g.spacer, g.canvas);
  g.foot = el('div', 'grid-foot');
  g.picture = el('div', 'grid-graph');
  g.el.append(g.head, g.scroller, g.foot, g.picture);
  g.scroller.addEventListener('scroll', () => { g.head.scrollLeft = g.scroller.scrollLeft; g.foot.scrollLeft = g.scroller.scrollLeft; draw(g); });
  g.el.addEventListener('keydown', (ev) => keys(g, ev));
  g.update = (set) => {
    const before = g.model;
    g.model = { ...before, ...set };
    if (set.version !== undefined && set.version !== g.version) {
      g.rows.clear();
      g.asked = null;
    }
    if (set.row !== undefined && set.row !== before.row) g.reveal = true;
    if (set.columns || set.style || !g.built) layout(g);
    if (set.svg !== undefined || !g.built) graph(g);
    if (set.totals || set.columns || !g.built) totals(g);
    g.built = true;
    frame(g);
    draw(g);
  };
  g.takeRows = (reply) => {
    g.asked = null;
    if (reply.version === g.model.version) reply.rows.forEach((r, i) => g.rows.set(reply.from + i, r));
    draw(g);
  };
  g.update({});
  return g;
}

function frame(g) {
  const m = g.model;
  place(g.el, m);
  g.el.dataset.rowcount = String(m.rowcount);
  g.el.dataset.row = String(m.row);
  applyFont(g.el, m.font);
  g.el.style.display = m.visible ? '' : 'none';
  g.el.classList.toggle('bordered', m.border !== false);
  g.el.classList.toggle('disabled', !m.enabled);
  const graphOnly = m.style === 'graph';
  g.head.style.display = graphOnly || m.style === 'freeform' ? 'none' : '';
  g.scroller.style.display = graphOnly ? 'none' : '';
  g.foot.style.display = graphOnly || !(m.totals && m.totals.length) ? 'none' : '';
  g.picture.style.display = graphOnly ? '' : 'none';
  const rows = m.style === 'freeform' ? m.rowcount * formHeight(g) : m.rowcount * rowHeight(g);
  g.spacer.style.height = `${rows}px`;
  g.spacer.style.width = `${g.width || 0}px`;
}

function formHeight(g) { return Math.max(1, g.formLines || 1) * 18 + 6; }

function layout(g) {
  clear(g.head);
  const cols = g.model.columns || [];
  const bands = g.model.bands || {};
  const lines = Math.max(1, ...cols.map((c) => c.header.length));
  let x = 0;
  // Each header text and cell stands where the session placed it: the
  // object's geometry, else after the one before, as wide as its content.
  for (const c of cols) {
    const h = el('div', 'grid-header');
    h.dataset.column = c.name;
    h.style.left = `${c.header_x}px`;
    h.style.width = `${c.header_width}px`;
    if (c.header_height) {
      h.style.top = `${c.header_y}px`;
      h.style.bottom = 'auto';
      h.style.height = `${c.header_height}px`;
    }
    applyLook(h, c.header_look);
    h.style.textAlign = c.header_align;
    for (const line of c.header) h.appendChild(el('div', '', line));
    h.addEventListener('click', () => { if (c.kind !== 'button') g.ctx.send({ t: 'header', c: g.model.path, column: c.name }); });
    g.head.appendChild(h);
    x = Math.max(x, c.x + c.width, c.header_x + c.header_width);
  }
  g.width = x;
  // The header band as high as the object has it, and never lower than its
  // texts' lines.
  const headHeight = Math.max(bands.header || 0, lines * HEADER_LINE + 2);
  g.head.style.height = `${headHeight}px`;
  g.head.style.backgroundColor = bands.header_color || '';
  g.scroller.style.top = g.model.style === 'freeform' ? '0px' : `${headHeight}px`;
  const inner = el('div', 'grid-head-inner');
  inner.style.width = `${x}px`;
  g.head.appendChild(inner);
}

function totals(g) {
  clear(g.foot);
  const lines = g.model.totals || [];
  const cols = g.model.columns || [];
  lines.forEach((line, i) => {
    const r = el('div', 'grid-row total');
    r.style.top = `${i * rowHeight(g)}px`;
    r.style.height = r.style.lineHeight = `${rowHeight(g)}px`;
    r.style.width = `${g.width}px`;
    line.cells.forEach((text, k) => {
      if (!cols[k]) return;
      const cell = el('div', 'grid-cell', text);
      cell.style.left = `${cols[k].x}px`;
      cell.style.width = `${cols[k].width}px`;
      cell.style.textAlign = cols[k].align;
      if (line.colors[k]) cell.style.color = line.colors[k];
      if (cols[k].kind === 'button' && text) {
        cell.textContent = '';
        const b = el('button', 'row-button', cols[k].caption || '');
        b.addEventListener('click', () => g.ctx.send({ t: 'button', c: g.model.path, row: 0, button: cols[k].name }));
        cell.appendChild(b);
      }
      r.appendChild(cell);
    });
    g.foot.appendChild(r);
  });
  g.foot.style.height = `${lines.length * rowHeight(g) + 2}px`;
  g.scroller.style.bottom = lines.length ? `${lines.length * rowHeight(g) + 2}px` : '0px';
}

// The grid engine's picture, parsed as SVG (never as HTML) and taken in
// without anything that could run.
function graph(g) {
  clear(g.picture);
  if (!g.model.svg) return;
  const doc = new DOMParser().parseFromString(g.model.svg, 'image/svg+xml');
  const svg = doc.documentElement;
  if (svg.nodeName !== 'svg') return;
  for (const s of [...svg.querySelectorAll('script, foreignObject, style')]) s.remove();
  for (const e of [svg, ...svg.querySelectorAll('*')]) {
    for (const a of [...e.attributes]) if (/^on/i.test(a.name)) e.removeAttribute(a.name);
    // The page allows no style attributes: each property of one becomes the
    // SVG presentation attribute of that name.
    const style = e.getAttribute('style');
    if (style === null) continue;
    e.removeAttribute('style');
    for (const decl of style.split(';')) {
      const i = decl.indexOf(':');
      if (i > 0) e.setAttribute(decl.slice(0, i).trim(), decl.slice(i + 1).trim());
    }
  }
  ownIds(svg, `g${++pictures}`);
  svg.setAttribute('width', '100%');
  svg.setAttribute('height', '100%');
  g.picture.appendChild(document.importNode(svg, true));
}

// The pictures' ids made their own: a picture refers to its glyphs and
// clip paths by id, and in one document the first element of an id wins,
// so a second graph would draw its labels with the first one's glyphs.
let pictures = 0;
function ownIds(svg, prefix) {
  const all = [svg, ...svg.querySelectorAll('*')];
  for (const e of all) if (e.id) e.id = `${prefix}-${e.id}`;
  for (const e of all) {
    for (const a of [...e.attributes]) {
      if ((a.localName === 'href') && a.value.startsWith('#')) e.setAttributeNS(a.namespaceURI, a.name, `#${prefix}-${a.value.slice(1)}`);
      else if (a.value.includes('url(#')) e.setAttribute(a.name, a.value.replace(/url\(#/g, `url(#${prefix}-`));
    }
  }
}

function visibleRange(g) {
  const h = g.model.style === 'freeform' ? formHeight(g) : rowHeight(g);
  const first = Math.floor(g.scroller.scrollTop / h) + 1;
  const count = Math.ceil((g.scroller.clientHeight || g.model.height) / h) + 1;
  return { first, last: Math.min(g.model.rowcount, first + count - 1), h };
}

function draw(g) {
  const m = g.model;
  if (m.style === 'graph') return;
  if (g.reveal) {
    g.reveal = false;
    if (m.row > 0) reveal(g, m.row);
  }
  const { first, last, h } = visibleRange(g);
  let missing = false;
  for (let r = first; r <= last; r++) if (!g.rows.has(r)) missing = true;
  if (missing && !g.asked) {
    const from = Math.max(1, first - MARGIN);
    g.asked = from;
    g.ctx.send({ t: 'rows', c: m.path, from, count: last - from + 1 + MARGIN });
  }
  // Keep only the rows near the view.
  for (const r of [...g.rows.keys()]) if (r < first - 3 * MARGIN || r > last + 3 * MARGIN) g.rows.delete(r);
  clear(g.canvas);
  const cols = m.columns || [];
  for (let r = first; r <= last; r++) {
    const row = g.rows.get(r);
    if (!row) continue;
    const line = el('div', 'grid-row');
    line.dataset.row = String(r);
    line.style.top = `${(r - 1) * h}px`;
    line.style.height = `${h}px`;
    line.style.lineHeight = `${h}px`;
    line.style.width = `${Math.max(g.width, g.scroller.clientWidth)}px`;
    line.classList.toggle('current', r === m.row);
    line.classList.toggle('selected', !!row.selected);
    if (row.form) {
      g.formLines = row.form.length;
      for (const texts of row.form) line.appendChild(el('div', 'form-line', texts.join(' ')));
    } else {
      row.cells.forEach((text, k) => { if (cols[k]) line.appendChild(cell(g, r, cols[k], k, text, row)); });
    }
    line.addEventListener('click', (ev) => {
      if (ev.target.closest('button, input, select')) return;
      const col = ev.target.closest('.grid-cell');
      g.ctx.send({ t: 'row', c: m.path, row: r, column: col ? col.dataset.column : '' });
      g.el.focus({ preventScroll: true });
    });
    line.addEventListener('dblclick', (ev) => {
      const col = ev.target.closest('.grid-cell');
      if (col && editable(cols.find((c) => c.name === col.dataset.column))) return edit(g, r, col);
      g.ctx.send({ t: 'rowdblclick', c: m.path, row: r, column: col ? col.dataset.column : '' });
    });
    line.addEventListener('contextmenu', (ev) => { ev.preventDefault(); popup(g, r, ev.clientX, ev.clientY); });
    g.canvas.appendChild(line);
  }
}

const editable = (c) => c && c.kind === 'column' && c.editable;

function cell(g, r, c, k, text, row) {
  const e = el('div', 'grid-cell');
  e.dataset.column = c.name;
  e.style.left = `${c.x}px`;
  e.style.width = `${c.width}px`;
  if (c.height) {
    e.style.top = `${c.y}px`;
    e.style.height = e.style.lineHeight = `${c.height}px`;
  }
  applyLook(e, c.look);
  e.style.textAlign = c.align;
  if (row.colors && row.colors[k]) e.style.color = row.colors[k];
  for (const bar of row.bars || []) {
    if (bar.under !== c.name) continue;
    const b = el('div', 'grid-bar');
    b.style.width = `${bar.width}px`;
    b.style.background = bar.color;
    e.appendChild(b);
  }
  if (c.kind === 'button') {
    if (text) {
      const b = el('button', 'row-button', c.caption || '');
      b.title = (c.header || []).join(' ');
      b.addEventListener('click', () => g.ctx.send({ t: 'button', c: g.model.path, row: r, button: c.name }));
      e.appendChild(b);
    }
  } else if (c.checkbox) {
    const box = el('input');
    box.type = 'checkbox';
    box.checked = text === '[x]';
    box.disabled = !c.editable;
    box.addEventListener('click', (ev) => {
      ev.preventDefault();
      g.ctx.send({ t: 'edit', c: g.model.path, row: r, column: c.name, text: box.checked ? c.checkbox.on : c.checkbox.off });
    });
    e.appendChild(box);
  } else {
    e.appendChild(el('span', 'cell-text', text));
  }
  return e;
}

// Typing into a cell: Enter accepts (the session runs itemchanged and the
// mask decides), Escape leaves it as it was.
function edit(g, r, cellEl) {
  const c = g.model.columns.find((x) => x.name === cellEl.dataset.column);
  let input;
  if (c.codes) {
    input = el('select', 'cell-edit');
    for (const item of c.codes) {
      const o = el('option', '', item);
      o.value = item;
      input.appendChild(o);
    }
    input.value = cellEl.textContent;
  } else {
    input = el('input', 'cell-edit');
    input.value = cellEl.textContent;
  }
  const accept = () => g.ctx.send({ t: 'edit', c: g.model.path, row: r, column: c.name, text: input.value });
  input.addEventListener('keydown', (ev) => {
    ev.stopPropagation();
    if (ev.key === 'Enter') { ev.preventDefault(); accept(); }
    if (ev.key === 'Escape') draw(g);
  });
  if (c.codes) input.addEventListener('change', accept);
  cellEl.textContent = '';
  cellEl.appendChild(input);
  input.focus();
}

function popup(g, r, x, y) {
  document.querySelectorAll('.popup').forEach((p) => p.remove());
  const entries = g.model.callmenu || [];
  if (!entries.length) return;
  const menu = el('div', 'popup menu-list');
  menu.style.left = `${x}px`;
  menu.style.top = `${y}px`;
  for (const e of entries) {
    const item = el('div', 'menu-entry', e.text);
    item.dataset.calltype = e.calltype;
    item.addEventListener('click', () => { menu.remove(); g.ctx.send({ t: 'callmenu', c: g.model.path, row: r, calltype: e.calltype }); });
    menu.appendChild(item);
  }
  document.body.appendChild(menu);
  setTimeout(() => document.addEventListener('click', () => menu.remove(), { once: true }), 0);
}

function keys(g, ev) {
  const m = g.model;
  if (ev.target !== g.el || !m.rowcount) return;
  const page = Math.max(1, Math.floor(g.scroller.clientHeight / rowHeight(g)) - 1);
  const step = { ArrowDown: 1, ArrowUp: -1, PageDown: page, PageUp: -page }[ev.key];
  if (step === undefined) return;
  ev.preventDefault();
  ev.stopPropagation();
  const row = Math.min(m.rowcount, Math.max(1, (m.row || 1) + step));
  if (row === m.row) return;
  g.ctx.send({ t: 'row', c: m.path, row });
  reveal(g, row);
}

// Scrolls the grid, as a user would, until the row is in view.
function reveal(g, row) {
  const h = g.model.style === 'freeform' ? formHeight(g) : rowHeight(g);
  const top = (row - 1) * h;
  if (top < g.scroller.scrollTop) g.scroller.scrollTop = top;
  else if (top + h > g.scroller.scrollTop + g.scroller.clientHeight)
    g.scroller.scrollTop = top + h - g.scroller.clientHeight;
}
