// Every control kind of the runtime drawn at its place and size, with its
// text, font, colour, alignment and state; what the user does goes back as
// actions. The session's rules decide (masks, lists, check boxes): the page
// shows what it answers.
import { el, clear, applyFont, place } from './dom.js';
import { createGrid } from './grids.js';

// ctx: { send(action) for this window, path }
export function createControl(m, ctx) {
  if (m.columns) return createGrid(m, ctx);
  const kind = KINDS[m.kind] || KINDS.statictext;
  const c = { model: m, el: el('div', `control kind-${m.kind}`), ctx };
  c.el.dataset.path = m.path;
  c.update = (set) => {
    Object.assign(c.model, set);
    common(c);
    kind.render(c);
  };
  kind.create(c);
  c.update({});
  return c;
}

// The platform's border styles, each drawn by a class of style.css.
const BORDERS = ['shadowbox', 'box', 'lowered', 'raised'];

function common(c) {
  const m = c.model;
  place(c.el, m);
  applyFont(c.el, m.font);
  c.el.style.color = m.color;
  // A group box is only its frame and caption: what lies inside it shows
  // through, whichever was made first.
  if (m.background) (m.kind === 'groupbox' ? c.legend : c.el).style.backgroundColor = m.background;
  for (const b of BORDERS) c.el.classList.toggle(`border-${b}`, m.border === b);
  c.el.style.textAlign = m.align;
  c.el.style.display = m.visible ? '' : 'none';
  c.el.classList.toggle('disabled', !m.enabled);
  if (m.top) c.el.style.zIndex = '5';
}

function caption(c) {
  return c.model.text;
}

const KINDS = {
  statictext: {
    create(c) { c.text = el('span', 'caption'); c.el.appendChild(c.text); },
    render(c) { c.text.textContent = caption(c); },
  },
  groupbox: {
    create(c) {
      c.frame = el('fieldset', 'groupbox');
      c.legend = el('legend');
      c.frame.appendChild(c.legend);
      c.el.appendChild(c.frame);
    },
    render(c) { c.legend.textContent = caption(c); c.legend.style.display = caption(c) ? '' : 'none'; },
  },
  line: { create() {}, render() {} },
  rectangle: { create() {}, render() {} },
  commandbutton: {
    create(c) {
      c.button = el('button', 'button');
      c.button.addEventListener('click', () => c.ctx.send({ t: 'click', c: c.model.path }));
      c.el.appendChild(c.button);
    },
    render(c) {
      c.button.textContent = caption(c);
      c.button.disabled = !c.model.enabled;
      c.button.classList.toggle('default', !!c.model.default);
    },
  },
  checkbox: choice('checkbox', (c) => { c.box.indeterminate = !!c.model.third_state; }),
  radiobutton: choice('radio', (c) => { c.box.name = `${c.ctx.id}:${c.model.group}`; }),
  singlelineedit: edit('input'),
  editmask: edit('input'),
  multilineedit: edit('textarea'),
  dropdownlistbox: {
    create(c) {
      c.select = el('select');
      c.select.addEventListener('change', () => c.ctx.send({ t: 'pick', c: c.model.path, item: c.select.value }));
      c.el.appendChild(c.select);
    },
    render(c) {
      fillList(c);
      // The control's height holds its dropped-down list; closed it is one line.
      c.el.style.height = `${Math.min(c.model.height, 22)}px`;
    },
  },
  listbox: {
    create(c) {
      c.select = el('select');
      c.select.size = 2;
      c.select.addEventListener('change', () => c.ctx.send({ t: 'pick', c: c.model.path, item: c.select.value }));
      c.select.addEventListener('dblclick', () => c.ctx.send({ t: 'dblclick', c: c.model.path }));
      c.el.appendChild(c.select);
    },
    render(c) { fillList(c); },
  },
  datepicker: {
    create(c) {
      c.input = el('input');
      c.input.type = 'date';
      c.input.addEventListener('change', () => c.ctx.send({ t: 'set', c: c.model.path, text: c.input.value }));
      c.el.appendChild(c.input);
    },
    render(c) {
      if (/^\d{4}-\d{2}-\d{2}$/.test(c.model.text)) c.input.value = c.model.text;
      c.input.disabled = !c.model.enabled;
    },
  },
  hprogressbar: {
    create(c) {
      c.bar = el('div', 'progress');
      c.fill = el('div', 'progress-fill');
      c.bar.appendChild(c.fill);
      c.el.appendChild(c.bar);
    },
    render(c) {
      const { min, max, position } = c.model;
      const share = max > min ? (position - min) / (max - min) : 0;
      c.fill.style.width = `${Math.round(share * 100)}%`;
      c.bar.setAttribute('aria-valuenow', String(position));
    },
  },
  tab: {
    create(c) {
      c.strip = el('div', 'tab-strip');
      c.body = el('div', 'tab-body');
      c.el.append(c.strip, c.body);
    },
    render(c) {
      clear(c.strip);
      const pages = c.model.pages || [];
      pages.forEach((pagePath, i) => {
        const page = c.ctx.control(pagePath);
        if (page && !page.model.visible) return;
        const b = el('button', 'tab-button', page ? page.model.text : pagePath);
        b.classList.toggle('selected', c.model.selected === i + 1);
        b.disabled = page ? !page.model.enabled : false;
        b.addEventListener('click', () => c.ctx.send({ t: 'tab', c: c.model.path, page: i + 1 }));
        c.strip.appendChild(b);
      });
      for (const pagePath of pages) {
        const page = c.ctx.control(pagePath);
        if (page) page.showSelected();
      }
    },
  },
  tabpage: {
    create(c) {
      c.showSelected = () => {
        const tab = c.ctx.control(c.model.parent);
        c.el.style.display = c.model.visible && tab && tab.model.selected === c.model.index ? '' : 'none';
      };
    },
    render(c) {
      // A page fills its tab control's body, whatever its own size.
      c.el.style.left = '0px';
      c.el.style.top = '0px';
      c.el.style.width = '100%';
      c.el.style.height = '100%';
      c.showSelected();
    },
  },
};

// A check box or radio: the user's click goes to the session, whose state
// the box then shows.
function choice(type, more) {
  return {
    create(c) {
      c.label = el('label', 'check');
      c.box = el('input');
      c.box.type = type;
      c.text = el('span');
      c.label.append(c.box, c.text);
      c.box.addEventListener('click', (ev) => {
        ev.preventDefault();
        c.ctx.send({ t: 'click', c: c.model.path });
      });
      c.el.appendChild(c.label);
    },
    render(c) {
      c.box.checked = !!c.model.checked;
      c.box.disabled = !c.model.enabled;
      c.text.textContent = caption(c);
      more(c);
    },
  };
}

function fillList(c) {
  const items = c.model.items || [];
  const key = JSON.stringify(items);
  if (c.itemsKey !== key) {
    clear(c.select);
    const none = el('option', '', '');
    none.value = '';
    none.hidden = true;
    c.select.appendChild(none);
    for (const item of items) {
      const o = el('option', '', item);
      o.value = item;
      c.select.appendChild(o);
    }
    c.itemsKey = key;
  }
  c.select.selectedIndex = c.model.selected || 0;
  c.select.disabled = !c.model.enabled;
  if (c.model.kind === 'listbox') c.select.size = Math.max(2, Math.floor(c.model.height / 16));
}

// Edits: what the user typed goes to the session when the edit ends (Enter, or
// leaving it); the session's rules (masks, limits) decide what it holds.
function edit(tag) {
  return {
    create(c) {
      c.input = el(tag, 'edit');
      if (tag === 'input') c.input.type = 'text';
      c.input.spellcheck = false;
      c.typed = null;
      c.input.addEventListener('input', () => {
        c.typed = c.input.value;
      });
      c.input.addEventListener('focus', () => {
        if (!c.model.focus) c.ctx.send({ t: 'click', c: c.model.path });
      });
      c.input.addEventListener('change', () => {
        if (c.typed === null) return;
        c.typed = null;
        c.ctx.send({ t: 'set', c: c.model.path, text: c.input.value });
      });
      c.input.addEventListener('keydown', (ev) => {
        if (ev.key === 'Enter' && tag === 'input') {
          ev.preventDefault();
          ev.stopPropagation();
          if (c.typed !== null) c.ctx.send({ t: 'type', c: c.model.path, text: c.input.value });
          c.typed = null;
          c.ctx.send({ t: 'key', c: c.model.path, key: 'Enter' });
        } else if (c.model.spin && (ev.key === 'ArrowUp' || ev.key === 'ArrowDown')) {
          ev.preventDefault();
          c.ctx.send({ t: 'spin', c: c.model.path, steps: ev.key === 'ArrowUp' ? 1 : -1 });
        }
      });
      c.el.appendChild(c.input);
      c.spinner = el('div', 'spin');
      for (const [label, steps] of [['▲', 1], ['▼', -1]]) {
        const b = el('button', 'spin-button', label);
        b.tabIndex = -1;
        b.addEventListener('click', () => c.ctx.send({ t: 'spin', c: c.model.path, steps }));
        c.spinner.appendChild(b);
      }
      c.el.appendChild(c.spinner);
    },
    render(c) {
      if (c.input.value !== c.model.text && c.typed === null) c.input.value = c.model.text;
      c.input.readOnly = !!c.model.display_only;
      c.input.disabled = !c.model.enabled;
      if (c.model.limit) c.input.maxLength = c.model.limit;
      c.input.style.textAlign = c.model.align;
      c.input.tabIndex = c.model.taborder > 0 ? 0 : -1;
      c.spinner.style.display = c.model.spin ? '' : 'none';
      if (c.model.focus && document.activeElement !== c.input && c.el.offsetParent) c.input.focus({ preventScroll: true });
    },
  };
}
