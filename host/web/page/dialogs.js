// Message boxes, the runtime's error box, the clipboard's fallback and the
// end of the session: dialogs above everything, their texts as text.
import { el, clear } from './dom.js';

const layer = () => document.getElementById('dialog-layer');

// A row of buttons closing the dialog: OK alone unless others are given.
function buttonRow(d, names = ['OK'], answer = () => {}, initial = 1) {
  const buttons = el('div', 'dialog-buttons');
  names.forEach((name, i) => {
    const b = el('button', '', name);
    b.addEventListener('click', () => { d.close(); answer(i + 1); });
    buttons.appendChild(b);
    if (i + 1 === initial) setTimeout(() => b.focus(), 0);
  });
  d.box.appendChild(buttons);
}

function dialog(title, className) {
  const shade = el('div', 'shade');
  const box = el('div', `dialog ${className || ''}`);
  box.setAttribute('role', 'dialog');
  box.appendChild(el('div', 'dialog-title', title));
  shade.appendChild(box);
  layer().appendChild(shade);
  return { shade, box, close: () => shade.remove() };
}

const ICONS = { Information: 'i', StopSign: '×', Exclamation: '!', Question: '?' };

// A message box: the answer (the button's number, from 1) goes to `answer`.
export function messageBox(m, answer) {
  const d = dialog(m.title, 'messagebox');
  const body = el('div', 'dialog-body');
  if (ICONS[m.icon]) body.appendChild(el('span', `icon icon-${m.icon}`, ICONS[m.icon]));
  body.appendChild(el('div', 'dialog-text', m.text));
  d.box.appendChild(body);
  buttonRow(d, m.buttons, answer, m.default);
}

export function closeMessageBoxes() {
  for (const s of [...layer().querySelectorAll('.shade')])
    if (s.querySelector('.messagebox')) s.remove();
}

export function runtimeError(m) {
  const d = dialog('Runtime Error', 'runtime-error');
  const body = el('div', 'dialog-body');
  body.appendChild(el('span', 'icon icon-StopSign', '×'));
  const text = el('div', 'dialog-text');
  text.appendChild(el('div', '', `Error number: ${m.number}`));
  text.appendChild(el('div', '', `Error text: ${m.text}`));
  if (m.script) text.appendChild(el('div', '', `Script: ${m.script}`));
  body.appendChild(text);
  d.box.appendChild(body);
  buttonRow(d);
}

// What a script put on the clipboard; where the browser refuses it, the
// text stands selected in a dialog for Ctrl+C.
export function clipboard(text) {
  const fallback = () => {
    const d = dialog('Clipboard', 'clipboard');
    const area = el('textarea', 'clipboard-text');
    area.value = text;
    area.readOnly = true;
    d.box.appendChild(el('div', 'dialog-text', 'Press Ctrl+C to copy the text.'));
    d.box.appendChild(area);
    buttonRow(d, ['OK'], () => {}, 0);
    area.focus();
    area.select();
  };
  if (navigator.clipboard && window.isSecureContext) navigator.clipboard.writeText(text).catch(fallback);
  else fallback();
}

// A file a sheet opened: a page opens in a new tab, anything else downloads.
export function file(m) {
  const viewable = /\.(html?|txt)$/i.test(m.name);
  const a = el('a', '', m.name);
  a.href = m.url;
  if (viewable) {
    a.target = '_blank';
    a.rel = 'noopener';
    // Opened with "noopener" the browser answers null even when it opened
    // the tab, so the opener is cut after: only a refused tab gets the link.
    const tab = window.open(m.url, '_blank');
    if (tab) tab.opener = null;
    else notice(a);
  } else {
    a.download = m.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
  }
}

// A link the browser did not open by itself.
function notice(link) {
  const d = dialog('File', 'file');
  d.box.appendChild(link);
  buttonRow(d);
}

export function ended(reason) {
  clear(document.body);
  document.body.appendChild(el('div', 'ended', `the session ended: ${reason}`));
}
