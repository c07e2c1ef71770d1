// The socket to the session: messages out with a sequence number, messages
// in to one handler; a dropped socket is opened again on the same session
// for up to 60 seconds.
let socket = null;
let sessionId = null;
let handler = () => {};
let onLost = () => {};
let seq = 0;
let ended = false;
let lostAt = 0;
const queue = [];
const pending = new Set();

// The numbers of the actions sent and not yet done.
export function outstanding() { return [...pending]; }

export async function authenticate() {
  const m = /[#&]token=([^&]+)/.exec(location.hash);
  if (!m) return;
  history.replaceState(null, '', location.pathname + location.search);
  await fetch('/auth', { method: 'POST', body: decodeURIComponent(m[1]), credentials: 'same-origin' });
}

export function connect(onMessage, onConnectionLost) {
  handler = onMessage;
  onLost = onConnectionLost;
  open();
}

function open() {
  const proto = location.protocol === 'https:' ? 'wss:' : 'ws:';
  const query = sessionId ? `?session=${encodeURIComponent(sessionId)}` : '';
  const ws = new WebSocket(`${proto}//${location.host}/ws${query}`);
  socket = ws;
  ws.onopen = () => {
    lostAt = 0;
    while (queue.length) ws.send(queue.shift());
  };
  ws.onmessage = (ev) => {
    let m;
    try { m = JSON.parse(ev.data); } catch { return; }
    if (m.t === 'hello') { sessionId = m.session; return; }
    if (m.t === 'ended') ended = true;
    // An action is over when done, or when refused (a refusal ends it).
    if ((m.t === 'done' || m.t === 'error') && m.seq !== undefined) pending.delete(m.seq);
    if (m.t === 'model') pending.clear();
    handler(m);
  };
  ws.onclose = () => {
    if (socket !== ws || ended) return;
    if (!lostAt) lostAt = Date.now();
    if (Date.now() - lostAt > 60000) {
      ended = true;
      onLost();
      return;
    }
    setTimeout(open, 1000);
  };
}

// Sends an action; gives its sequence number.
export function send(message) {
  const m = { ...message, seq: ++seq };
  if (m.t !== 'rows' && m.t !== 'redraw' && m.t !== 'answer') pending.add(m.seq);
  const text = JSON.stringify(m);
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(text);
  else queue.push(text);
  return m.seq;
}
