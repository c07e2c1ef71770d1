// What the server refuses, and that one session's trouble stays its own:
// no token, a foreign origin, the headers every answer carries, bad
// messages, a session process killed.

import http from "node:http";
import { browserTest, check, sessionProcesses, until } from "./harness.mjs";

// An HTTP request from outside the browser, to see a refusal as it is.
function request(origin, path, { method = "GET", headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request(`${origin}${path}`, { method, headers }, (res) => {
      let text = "";
      res.setEncoding("utf8");
      res.on("data", (d) => (text += d));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, text }));
    });
    req.on("upgrade", (res, socket) => {
      socket.destroy();
      resolve({ status: res.statusCode, headers: res.headers, text: "" });
    });
    req.on("error", reject);
    req.end(body);
  });
}

// A WebSocket upgrade by hand: its answer's status.
function upgrade(origin, headers) {
  return request(origin, "/ws", {
    headers: {
      Connection: "Upgrade",
      Upgrade: "websocket",
      "Sec-WebSocket-Version": "13",
      "Sec-WebSocket-Key": "dGhlIHNhbXBsZSBub25jZQ==",
      ...headers,
    },
  }).catch((e) => ({ status: 0, error: e }));
}

// Sockets of the page's own origin, each a session, kept in window.sockets.
async function openSocket(page, name) {
  return page.evaluate(
    (name) =>
      new Promise((resolve) => {
        window.sockets ??= {};
        const ws = new WebSocket(`ws://${location.host}/ws`);
        const s = { ws, got: [], closed: false };
        window.sockets[name] = s;
        ws.onmessage = (e) => s.got.push(JSON.parse(e.data));
        ws.onopen = () => resolve(true);
        ws.onerror = () => resolve(false);
        ws.onclose = () => (s.closed = true);
      }),
    name,
  );
}

const received = (page, name) => page.evaluate((name) => window.sockets[name].got, name);
const send = (page, name, text) => page.evaluate(([name, text]) => window.sockets[name].ws.send(text), [name, text]);

await browserTest(
  async (t) => {
    const { origin, token } = t.server;

    // Without the token: the page, its files, fonts, files and the socket.
    t.expect(/403/);
    t.expect(/WebSocket connection .* failed/);
    const stranger = await t.stranger();
    const page403 = await stranger.goto(`${origin}/`);
    check(page403.status() === 403, `the page without a token: ${page403.status()}`);
    for (const path of ["/", "/static/main.js", "/fonts/NanumGothic.ttf", "/files/0123456789abcdef0123456789abcdef/r.html"]) {
      const r = await request(origin, path);
      check(r.status === 403, `${path} without a cookie: ${r.status}`);
    }
    check(!(await openSocket(stranger, "none")), "a socket without the cookie was opened");
    // The printed address signs a new browser in: its sign-in page posts the
    // token and loads the page, the token gone from the address bar.
    const newcomer = await t.stranger();
    await newcomer.goto(t.server.address);
    await until(
      () =>
        newcomer
          .evaluate(() => document.readyState === "complete" && !document.getElementById("why") && !location.hash)
          .catch(() => false), // the page loading again meanwhile
      20000,
      "the sign-in through the printed address",
    );
    await newcomer.context().close();
    const wrongToken = await request(origin, "/auth", { method: "POST", body: "0".repeat(32) });
    check(wrongToken.status === 403 && !wrongToken.headers["set-cookie"], "a wrong token got a cookie");

    // With the token, a cookie; with the cookie but another origin, no socket.
    const signedIn = await request(origin, "/auth", { method: "POST", body: token });
    const cookie = (signedIn.headers["set-cookie"] ?? [""])[0].split(";")[0];
    check(/HttpOnly/.test(signedIn.headers["set-cookie"]) && /SameSite=Strict/.test(signedIn.headers["set-cookie"]),
      `the cookie: ${signedIn.headers["set-cookie"]}`);
    for (const foreign of ["http://evil.example", origin.replace("127.0.0.1", "localhost"), "null"]) {
      const r = await upgrade(origin, { Cookie: cookie, Origin: foreign });
      check(r.status === 403, `a socket from ${foreign}: ${r.status}`);
    }
    const unknown = await request(origin, "/no/such/thing", { headers: { Cookie: cookie } });
    check(unknown.status === 404, `an unknown path: ${unknown.status}`);

    // The page: signed in through its address, every answer with its headers.
    const known = sessionProcesses(t.server).size;
    const page = await t.open();
    await until(() => sessionProcesses(t.server).size > known, 20000, "the page's session");
    const pagePid = [...sessionProcesses(t.server).values()].at(-1);
    for (const path of ["/", "/static/main.js"]) {
      const r = await request(origin, path, { headers: { Cookie: cookie } });
      check(r.status === 200, `${path}: ${r.status}`);
      check(r.headers["content-security-policy"] === "default-src 'self'", `${path}: CSP ${r.headers["content-security-policy"]}`);
      check(r.headers["x-content-type-options"] === "nosniff", `${path}: nosniff`);
    }
    check(!(await page.evaluate(() => location.hash)), "the token stayed in the address bar");

    // Bad messages: an error to their own session, the socket open, the
    // other session hears nothing of it.
    check(await openSocket(page, "a"), "socket a");
    check(await openSocket(page, "b"), "socket b");
    await until(async () => (await received(page, "b")).some((m) => m.t === "model"), 30000, "b's model");
    for (const bad of ["{\"t\":", "[1,2]", "{\"no\":\"type\"}", JSON.stringify({ t: "x", pad: "a".repeat(1100000) })]) {
      const before = (await received(page, "a")).length;
      await send(page, "a", bad);
      await until(async () => (await received(page, "a")).slice(before).some((m) => m.t === "error"), 10000,
        `an error for ${bad.slice(0, 20)}`);
    }
    const bBefore = (await received(page, "b")).length;
    await send(page, "b", JSON.stringify({ t: "redraw" }));
    await until(async () => (await received(page, "b")).slice(bBefore).some((m) => m.t === "model"), 10000, "b answered");
    check(!(await received(page, "b")).some((m) => m.t === "error"), "b heard of a's errors");
    await send(page, "a", JSON.stringify({ t: "redraw" }));
    await until(async () => (await received(page, "a")).some((m) => m.t === "model"), 10000, "a still answered");

    // The page's session process killed: the page says so, b goes on.
    process.kill(pagePid, "SIGKILL");
    await until(async () => /the session ended: .*signal 9/.test(await page.evaluate(() => document.body.innerText)),
      10000, "the page showing the ended session");
    const bAfter = (await received(page, "b")).length;
    await send(page, "b", JSON.stringify({ t: "redraw" }));
    await until(async () => (await received(page, "b")).slice(bAfter).some((m) => m.t === "model"), 10000,
      "b answered after the crash");

    // The cookie and the page's own origin are all a socket needs.
    check((await upgrade(origin, { Cookie: cookie, Origin: origin })).status === 101, "the page's own origin was refused");
  },
  { args: ["--now", "2026-12-20 10:00:00"] },
);
