// The frame: title bar, menu bar (the menu of the frame, the frame's
// commands, the window list), the MDI area with the sheets as child
// windows, modal windows above the frame, the status line.
import { el, clear, place } from './dom.js';
import { createControl } from './controls.js';

const windows = new Map();  // id -> window view
let frameModel = null;
let sendAction = () => {};

export function init(send) { sendAction = send; }

export function windowView(id) { return windows.get(id); }

export function reset(model) {
  for (const w of windows.values()) w.el.remove();
  windows.clear();
  frameModel = null;
  updateFrame(model.frame);
  for (const w of model.windows) addWindow(w, false);
  arrange();
}

export function updateFrame(set) {
  frameModel = { ...(frameModel || {}), ...set };
  const f = frameModel;
  if (set.title !== undefined) {
    document.getElementById('title').textContent = f.title;
    document.title = f.title;
  }
  if (set.menu !== undefined || set.windows !== undefined) menuBar();
  if (set.clock !== undefined) document.getElementById('clock').textContent = f.clock;
  if (set.busy !== undefined) document.body.classList.toggle('script-busy', !!f.busy);
  if (set.active !== undefined || set.windows !== undefined) arrange();
}

// A window the session sends: one that just opened, or (`opened` false:
// the whole model drawn anew) one that was open.
export function addWindow(m, opened = true) {
  const old = windows.get(m.id);
  if (old) old.el.remove();
  const others = sheets().length;
  const w = makeWindow(m);
  windows.set(m.id, w);
  // A new sheet at the corner goes below and to the right of the others.
  if (opened && !old && !m.modal && !m.x && !m.y && others > 0)
    sendAction({ t: 'move', w: m.id, x: 24 * others, y: 24 * others });
  // A window that opens gets its resize event with its client size, as on
  // the platform, so that what its resize script sizes fits it at once.
  if (opened && !old && w.model.state === 'normal') {
    const size = clientSize(w);
    if (size.width > 0 && size.height > 0) sendAction({ t: 'resize', w: m.id, ...size });
  }
  arrange();
}

// The client size a window has in the normal state: its own, or as large
// as its controls when it has none.
function clientSize(w) {
  return { width: w.model.width || w.extent.width, height: w.model.height || w.extent.height };
}

// The client size a maximised sheet takes: the MDI area less its frame and
// title bar.
function maximizedSize() {
  const mdi = document.getElementById('mdi');
  return { width: mdi.clientWidth - 4, height: mdi.clientHeight - 26 };
}

// A maximised sheet follows the browser's window: its resize event with
// the area's new size.
let refit = null;
window.addEventListener('resize', () => {
  clearTimeout(refit);
  refit = setTimeout(() => {
    for (const w of sheets()) if (w.model.state === 'maximized') sendAction({ t: 'maximize', w: w.model.id, ...maximizedSize() });
  }, 150);
});

export function closeWindow(id) {
  const w = windows.get(id);
  if (w) w.el.remove();
  windows.delete(id);
  arrange();
}

export function updateWindow(id, set) {
  const w = windows.get(id);
  if (!w) return;
  Object.assign(w.model, set);
  if (set.state !== undefined) arrange();
  else chrome(w);
}

export function updateControl(id, path, set) {
  const w = windows.get(id);
  const c = w && w.controls.get(path);
  if (!c) return;
  c.update(set);
  // A tab's pages follow its selection.
  if (c.model.kind === 'tab') for (const p of c.model.pages || []) w.controls.get(p)?.showSelected?.();
}

function makeWindow(m) {
  const w = { model: { ...m }, controls: new Map() };
  delete w.model.controls;
  w.el = el('div', m.modal ? 'window modal' : 'window');
  w.el.dataset.window = m.class;
  w.el.dataset.id = String(m.id);
  const bar = el('div', 'window-title');
  w.titleText = el('span', 'window-caption');
  bar.appendChild(w.titleText);
  const buttons = el('span', 'window-buttons');
  const button = (label, title, action) => {
    const b = el('button', 'window-button', label);
    b.title = title;
    b.addEventListener('click', (ev) => { ev.stopPropagation(); action(); });
    buttons.appendChild(b);
    return b;
  };
  const mdi = document.getElementById('mdi');
  w.minButton = button('_', 'Minimize', () => sendAction({ t: 'minimize', w: m.id }));
  w.maxButton = button('□', 'Maximize', () => {
    if (w.model.state === 'maximized') {
      const r = w.restore || clientSize(w);
      sendAction({ t: 'restore', w: m.id, width: r.width, height: r.height });
    } else {
      w.restore = clientSize(w);
      mdi.scrollTo(0, 0);
      sendAction({ t: 'maximize', w: m.id, ...maximizedSize() });
    }
  });
  button('×', 'Close', () => sendAction({ t: 'close', w: m.id }));
  if (m.modal) { w.minButton.style.display = 'none'; w.maxButton.style.display = 'none'; }
  bar.appendChild(buttons);
  bar.addEventListener('dblclick', () => w.maxButton.click());
  drag(w, bar);
  w.client = el('div', 'window-client');
  const grip = el('div', 'window-grip');
  resizeGrip(w, grip);
  w.el.append(bar, w.client, grip);
  w.el.addEventListener('mousedown', () => {
    if (frameModel && frameModel.active !== m.id) sendAction({ t: 'activate', w: m.id });
  }, true);
  w.el.addEventListener('keydown', (ev) => windowKey(w, ev));
  const ctx = {
    id: m.id,
    send: (a) => sendAction({ ...a, w: m.id }),
    control: (path) => w.controls.get(path),
  };
  for (const cm of m.controls) {
    const c = createControl(cm, ctx);
    w.controls.set(cm.path, c);
    const parent = cm.parent ? w.controls.get(cm.parent) : null;
    const into = parent ? (parent.body || parent.el) : w.client;
    into.appendChild(c.el);
  }
  for (const c of w.controls.values()) if (c.model.kind === 'tab') c.update({});
  // A window without a size of its own is as large as its controls.
  w.extent = { width: 0, height: 0 };
  for (const cm of m.controls)
    if (!cm.parent) {
      w.extent.width = Math.max(w.extent.width, cm.x + cm.width + 8);
      w.extent.height = Math.max(w.extent.height, cm.y + cm.height + 8);
    }
  (m.modal ? document.getElementById('modal-layer') : mdi).appendChild(w.el);
  chrome(w);
  return w;
}

// The keys a sheet's scripts take: function keys, Enter, Escape anywhere
// in the window; Tab and Shift+Tab move the focus in the tab order.
function windowKey(w, ev) {
  const focused = ev.target.closest('[data-path]');
  let key = null;
  if (/^F\d+$/.test(ev.key)) key = ev.key;
  else if (ev.key === 'Enter' && !ev.target.matches('textarea, button')) key = 'Enter';
  else if (ev.key === 'Escape') key = 'Escape';
  else if (ev.key === 'Tab') key = ev.shiftKey ? 'Shift+Tab' : 'Tab';
  if (!key) return;
  ev.preventDefault();
  sendAction({ t: 'key', w: w.model.id, c: focused ? focused.dataset.path : '', key });
}

function chrome(w) {
  const m = { ...w.model };
  if (!m.width) m.width = w.extent.width;
  if (!m.height) m.height = w.extent.height;
  w.titleText.textContent = m.title;
  const mdi = document.getElementById('mdi');
  w.el.classList.toggle('maximized', m.state === 'maximized');
  w.el.classList.toggle('minimized', m.state === 'minimized');
  if (m.modal) {
    const left = m.x > 0 ? m.x : Math.max(0, (window.innerWidth - m.width) / 2);
    const top = m.y > 0 ? m.y : Math.max(0, (window.innerHeight - m.height) / 3);
    place(w.el, { x: left, y: top, width: m.width + 4, height: m.height + 26 });
  } else if (m.state === 'maximized') {
    place(w.el, { x: 0, y: 0, width: mdi.clientWidth, height: mdi.clientHeight });
  } else if (m.state === 'minimized') {
    const i = [...windows.values()].filter((x) => x.model.state === 'minimized').indexOf(w);
    place(w.el, { x: Math.max(0, i) * 164, y: mdi.clientHeight - 24, width: 160, height: 24 });
  } else {
    place(w.el, { x: m.x, y: m.y, width: m.width + 4, height: m.height + 26 });
  }
}

function arrange() {
  const order = frameModel ? frameModel.windows || [] : [];
  // A maximised sheet fills the area, which then has nothing to scroll to.
  const mdi = document.getElementById('mdi');
  const maximized = sheets().some((w) => w.model.state === 'maximized');
  if (maximized) mdi.scrollTo(0, 0);
  mdi.classList.toggle('maximized', maximized);
  let z = 1;
  for (const id of order) {
    const w = windows.get(id);
    if (!w) continue;
    w.el.style.zIndex = String(id === frameModel.active ? 1000 : z++);
    w.el.classList.toggle('active', id === frameModel.active);
    chrome(w);
  }
}

// Follows the mouse from a press until its release: `move` with the
// distance moved, `done` at the end.
function follow(ev, move, done) {
  const start = { x: ev.clientX, y: ev.clientY };
  const onMove = (e) => move(e.clientX - start.x, e.clientY - start.y);
  const onUp = () => {
    document.removeEventListener('mousemove', onMove);
    document.removeEventListener('mouseup', onUp);
    done();
  };
  document.addEventListener('mousemove', onMove);
  document.addEventListener('mouseup', onUp);
}

function drag(w, bar) {
  bar.addEventListener('mousedown', (ev) => {
    if (ev.button !== 0 || w.model.state !== 'normal' || w.model.modal) return;
    const left = w.model.x, top = w.model.y;
    follow(ev, (dx, dy) => {
      w.model.x = Math.max(0, left + dx);
      w.model.y = Math.max(0, top + dy);
      chrome(w);
    }, () => {
      if (w.model.x !== left || w.model.y !== top) sendAction({ t: 'move', w: w.model.id, x: w.model.x, y: w.model.y });
    });
  });
}

function resizeGrip(w, grip) {
  grip.addEventListener('mousedown', (ev) => {
    if (w.model.state !== 'normal') return;
    ev.preventDefault();
    const width = w.model.width || w.extent.width, height = w.model.height || w.extent.height;
    follow(ev, (dx, dy) => {
      w.model.width = Math.max(120, width + dx);
      w.model.height = Math.max(60, height + dy);
      chrome(w);
    }, () => sendAction({ t: 'resize', w: w.model.id, width: w.model.width, height: w.model.height }));
  });
}

// The window list's commands: cascade and tile place the open sheets.
function cascade() {
  let i = 0;
  for (const w of sheets()) {
    sendAction({ t: 'move', w: w.model.id, x: 24 * i, y: 24 * i });
    i++;
  }
}

function tile() {
  const list = sheets();
  if (!list.length) return;
  const mdi = document.getElementById('mdi');
  const cols = Math.ceil(Math.sqrt(list.length));
  const rows = Math.ceil(list.length / cols);
  const width = Math.floor(mdi.clientWidth / cols);
  const height = Math.floor(mdi.clientHeight / rows);
  list.forEach((w, i) => {
    sendAction({ t: 'move', w: w.model.id, x: (i % cols) * width, y: Math.floor(i / cols) * height });
    sendAction({ t: 'resize', w: w.model.id, width: width - 4, height: height - 26 });
  });
}

const sheets = () => [...windows.values()].filter((w) => !w.model.modal);

function menuBar() {
  const bar = document.getElementById('menubar');
  clear(bar);
  const top = (text, fill) => {
    const item = el('div', 'menu-top', text);
    item.tabIndex = 0;
    item.addEventListener('click', (ev) => {
      ev.stopPropagation();
      document.querySelectorAll('.menu-list.dropdown').forEach((d) => d.remove());
      const list = el('div', 'menu-list dropdown');
      fill(list);
      const r = item.getBoundingClientRect();
      list.style.left = `${r.left}px`;
      list.style.top = `${r.bottom}px`;
      document.body.appendChild(list);
      setTimeout(() => document.addEventListener('click', () => list.remove(), { once: true }), 0);
    });
    bar.appendChild(item);
  };
  const entry = (list, text, action, enabled = true) => {
    const e = el('div', 'menu-entry', text);
    if (!enabled) e.classList.add('disabled');
    else e.addEventListener('click', () => { list.remove(); action(); });
    list.appendChild(e);
    return e;
  };
  for (const area of frameModel.menu || []) {
    if (!area.visible) continue;
    top(area.text, (list) => {
      for (const item of area.items) {
        if (!item.visible) continue;
        const e = entry(list, item.text, () => sendAction({ t: 'menu', item: `${area.name}.${item.name}` }), item.enabled);
        e.dataset.item = `${area.name}.${item.name}`;
      }
    });
  }
  top('Window', (list) => {
    entry(list, 'Cascade', cascade);
    entry(list, 'Tile', tile);
    for (const id of frameModel.windows || []) {
      const w = windows.get(id);
      if (!w) continue;
      const e = entry(list, `${id === frameModel.active ? '✓ ' : ''}${w.model.title}`, () => sendAction({ t: 'activate', w: id }));
      e.dataset.window = w.model.class;
    }
  });
  const tool = (text, name, action) => {
    const b = el('button', 'tool', text);
    b.dataset.command = name;
    b.addEventListener('click', action);
    bar.appendChild(b);
  };
  tool('Query', 'query', () => sendAction({ t: 'command', name: 'query' }));
  tool('Graph Type', 'graphtype', () => sendAction({ t: 'command', name: 'graphtype' }));
  tool('Close', 'close', () => {
    if (frameModel.active) sendAction({ t: 'close', w: frameModel.active });
  });
}
