// The page's entry: authenticates, connects to the session and routes its
// messages to the frame, the windows, their controls and the dialogs.
import { authenticate, connect, send, outstanding } from './connection.js';
import * as frame from './frame.js';
import * as dialogs from './dialogs.js';

let waiting = false;  // a message box or modal window waits for the user

function onMessage(m) {
  switch (m.t) {
    case 'model':
      dialogs.closeMessageBoxes();
      frame.reset(m);
      if (m.box) dialogs.messageBox(m.box, answer);
      break;
    case 'frame': frame.updateFrame(m.set); break;
    case 'window': frame.addWindow(m.window); break;
    case 'window_set': frame.updateWindow(m.w, m.set); break;
    case 'closed': frame.closeWindow(m.w); break;
    case 'control': frame.updateControl(m.w, m.c, m.set); break;
    case 'rows': frame.windowView(m.w)?.controls.get(m.c)?.takeRows?.(m); break;
    case 'box':
      waiting = true;
      dialogs.messageBox(m, answer);
      break;
    case 'runtime_error': dialogs.runtimeError(m); break;
    case 'clipboard': dialogs.clipboard(m.text); break;
    case 'file': dialogs.file(m); break;
    case 'error': status(m.text); break;
    case 'ended': dialogs.ended(m.reason); break;
    default: break;
  }
  busy();
}

function answer(button) {
  waiting = false;
  send({ t: 'answer', button });
  busy();
}

function status(text) {
  const s = document.getElementById('status-text');
  s.textContent = text;
  clearTimeout(status.timer);
  status.timer = setTimeout(() => { s.textContent = ''; }, 8000);
}

// The hourglass while the session works on what the user did, unless it
// waits for the user (a box, a modal window): then nothing is pending.
function busy() {
  const modal = document.querySelector('#modal-layer .window');
  document.body.classList.toggle('busy', outstanding() > 0 && !waiting && !modal);
  markPending();
}

function markPending() {
  const modal = document.querySelector('#modal-layer .window');
  document.body.dataset.pending = String(waiting || modal ? 0 : outstanding());
}

// What is outstanding is marked at once (tests wait on it); the hourglass
// shows only when the answer takes longer than a blink.
frame.init((action) => {
  send(action);
  markPending();
  setTimeout(busy, 150);
});

authenticate().finally(() => connect(onMessage, () => dialogs.ended('the connection was lost')));
