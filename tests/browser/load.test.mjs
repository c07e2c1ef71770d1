// Twenty sessions at once on the loopback address, each opening five sheets
// through the protocol and clicking through them: no error, every session
// answered, and the server's memory no higher after a second round than after the first.

import { browserTest, check, residentKb, until } from "./harness.mjs";

const SESSIONS = 20;
const SHEETS = ["m_mon.m_mon_session", "m_mon.m_mon_lock", "m_mon.m_mon_transaction", "m_ins.m_ins_param", "m_ins.m_ins_tbs"];
// How long each session clicks once its sheets are open.
const CLICK_MS = 15000;
// What a second round may add to the first's level.
const RSS_SLACK_KB = 16 * 1024;

// One session in the page: a socket of its own, driven until `clickMs`
// after its sheets opened. Runs in the page.
async function session(index, sheets, clickMs) {
  const ws = new WebSocket(`ws://${location.host}/ws`);
  const problems = [];
  const waiting = new Map(); // seq -> resolve
  const windows = new Map(); // id -> rows of its dw_base
  let seq = 0;
  let answered = 0;
  let modelSeen = null;
  const model = new Promise((resolve) => (modelSeen = resolve));
  const grid = (w) => (w.controls ?? []).find((c) => c.path === "dw_base");
  ws.onmessage = (e) => {
    const m = JSON.parse(e.data);
    answered++;
    if (m.t === "model") {
      for (const w of m.windows ?? []) windows.set(w.id, grid(w)?.rowcount ?? 0);
      modelSeen();
    } else if (m.t === "window") {
      windows.set(m.window.id, grid(m.window)?.rowcount ?? 0);
    } else if (m.t === "closed") {
      windows.delete(m.w);
    } else if (m.t === "control" && m.c === "dw_base" && m.set?.rowcount !== undefined) {
      windows.set(m.w, m.set.rowcount);
    } else if (m.t === "box") {
      ws.send(JSON.stringify({ t: "answer", button: 1 }));
    } else if (m.t === "error" || m.t === "runtime_error" || m.t === "ended") {
      problems.push(`session ${index}: ${e.data.slice(0, 300)}`);
    } else if (m.t === "done") {
      waiting.get(m.seq)?.();
      waiting.delete(m.seq);
    }
  };
  const act = (message) =>
    new Promise((resolve, reject) => {
      const n = ++seq;
      const timer = setTimeout(() => reject(new Error(`session ${index}: no answer to ${JSON.stringify(message)}`)), 60000);
      waiting.set(n, () => {
        clearTimeout(timer);
        resolve();
      });
      ws.send(JSON.stringify({ ...message, seq: n }));
    });
  await new Promise((resolve, reject) => {
    ws.onopen = resolve;
    ws.onerror = () => reject(new Error(`session ${index}: the socket did not open`));
  });
  await model;
  for (const item of sheets) await act({ t: "menu", item });
  const until = Date.now() + clickMs;
  let clicks = 0;
  while (Date.now() < until && problems.length === 0) {
    for (const [w, rows] of windows) {
      await act({ t: "activate", w });
      if (rows > 0) await act({ t: "row", w, c: "dw_base", row: 1 + (clicks % rows) });
      clicks++;
    }
  }
  ws.close();
  return { index, windows: windows.size, clicks, answered, problems };
}

await browserTest(
  async (t) => {
    const page = await t.open();
    const serverPid = t.server.child.pid;
    await until(() => /session 1: started/.test(t.server.log), 20000, "the page's session");
    const startKb = residentKb(serverPid);

    // Two rounds of twenty: the first brings the server's allocator to its
    // working size (freed memory stays with the process for reuse), so a
    // leak shows as the second round's growth beyond the first's level.
    const kb = [];
    for (let round = 1; round <= 2; round++) {
      const results = await page.evaluate(
        ([fn, n, sheets, clickMs]) => {
          const run = new Function(`return (${fn})`)();
          return Promise.all(Array.from({ length: n }, (_, i) => run(i + 1, sheets, clickMs)));
        },
        [session.toString(), SESSIONS, SHEETS, CLICK_MS],
      );
      for (const r of results) {
        check(r.problems.length === 0, r.problems.join("\n"));
        check(r.windows >= SHEETS.length, `session ${r.index} has ${r.windows} windows`);
        check(r.clicks > 0 && r.answered > 0, `session ${r.index} was not answered`);
      }
      // Every session of the round ended and its process was reaped.
      await until(() => (t.server.log.match(/session \d+: ended/g) ?? []).length >= round * SESSIONS, 30000, "the sessions' ends");
      await new Promise((r) => setTimeout(r, 1000));
      kb.push(residentKb(serverPid));
      console.log(`server RSS: ${startKb} kB at the start, ${kb[round - 1]} kB after round ${round} of ${SESSIONS} sessions; ` +
        `clicks: ${results.map((r) => r.clicks).join(" ")}`);
    }
    check(kb[1] <= kb[0] + RSS_SLACK_KB, `the second round kept ${kb[1] - kb[0]} kB more than the first`);
  },
  { args: ["--now", "2026-12-20 10:00:00"], serveArgs: ["--sessions", String(SESSIONS + 1)], lean: true },
);
