// A stand-in page until the real one lands: it signs in, connects, and
// shows each message the session sends as a line of text.
const log = document.getElementById("log");
const show = (line) => log.append(line + "\n");
const token = new URLSearchParams(location.hash.slice(1)).get("token");
if (token) {
  history.replaceState(null, "", location.pathname + location.search);
  await fetch("/auth", { method: "POST", body: token, credentials: "same-origin" });
}
const socket = new WebSocket(`ws://${location.host}/ws`);
socket.onmessage = (event) => {
  const message = JSON.parse(event.data);
  if (message.t === "ended") show(`the session ended: ${message.reason}`);
  else show(event.data);
};
