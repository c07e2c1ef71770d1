// The page's entry: authenticates, connects to the session and routes its
// messages to the frame, the windows, their controls and the dialogs.
import { authenticate, connect, send, outstanding } from './connection.js';
import * as frame from './frame.js';
import * as dialogs from './dialogs.js';

let waiting = false;  // a message box waits for the user
// The actions whose scripts wait for the user, each with what they wait
// on (the message box, or the modal window they opened): they are worked on
// again once the user has answered or the window has closed.
const forTheUser = new Map();

function waitForTheUser(on) {
  for (const seq of outstanding()) if (!forTheUser.has(seq)) forTheUser.set(seq, on);
}

function answered(on) {
  for (const [seq, what] of [...forTheUser]) if (what === on) forTheUser.delete(seq);
}

// The actions the session is still working on.
function working() {
  const now = outstanding();
  for (const seq of [...forTheUser.keys()]) if (!now.includes(seq)) forTheUser.delete(seq);
  return now.filter((seq) => !forTheUser.has(seq)).length;
}

function onMessage(m) {
  switch (m.t) {
    case 'model':
      dialogs.closeMessageBoxes();
      frame.reset(m);
      if (m.box) dialogs.messageBox(m.box, answer);
      break;
    case 'frame': frame.updateFrame(m.set); break;
    case 'window':
      if (m.window.modal) waitForTheUser(m.window.id);
      frame.addWindow(m.window);
      break;
    case 'window_set': frame.updateWindow(m.w, m.set); break;
    case 'closed':
      answered(m.w);
      frame.closeWindow(m.w);
      break;
    case 'control': frame.updateControl(m.w, m.c, m.set); break;
    case 'rows': frame.windowView(m.w)?.controls.get(m.c)?.takeRows?.(m); break;
    case 'box':
      waiting = true;
      waitForTheUser('box');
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
  answered('box');
  send({ t: 'answer', button });
  busy();
}

function status(text) {
  const s = document.getElementById('status-text');
  s.textContent = text;
  clearTimeout(status.timer);
  status.timer = setTimeout(() => { s.textContent = ''; }, 8000);
}

// The hourglass while the session works on what the user did, not while
// a script waits for the user (a box, a modal window): what the user does
// there is worked on in turn.
function busy() {
  document.body.classList.toggle('busy', working() > 0 && !waiting);
  markPending();
}

function markPending() {
  document.body.dataset.pending = String(waiting ? 0 : working());
}

// What is outstanding is marked at once (tests wait on it); the hourglass
// shows only when the answer takes longer than a blink.
frame.init((action) => {
  send(action);
  markPending();
  setTimeout(busy, 150);
});

authenticate().finally(() => connect(onMessage, () => dialogs.ended('the connection was lost')));
