// The browser tests' harness: starts `orvex serve` on a free port, reads the
// address it prints, launches Debian's chromium through playwright-core and
// gives the test a page; console errors and failed requests fail the test
// unless it says it expects them. Everything is stopped at the end, and the
// server must then exit 0 (every session ended cleanly).
//
//   import { browserTest } from "./harness.mjs";
//   await browserTest(async (t) => { const page = await t.open(); ... }, { args: ["--now", "..."] });
//
// The environment: ORVEX (the program), CHROMIUM (default: chromium on
// PATH), ORVEX_TEST_ROOT (the application folder; default: a fresh one).

import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);

// CTest's code for a test that could not run here.
const SKIP = 77;

export function fail(message) {
  throw new Error(message);
}

export function check(condition, message) {
  if (!condition) fail(message);
}

// Waits for `predicate` (polled) up to `ms`.
export async function until(predicate, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() > end) fail(`timed out after ${ms} ms waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

function startServer(orvex, args, serveArgs, env, root) {
  const child = spawn(orvex, ["--root", root, ...args, "serve", ...serveArgs], { stdio: ["ignore", "pipe", "pipe"], env });
  const server = { child, log: "", exited: null };
  child.stderr.setEncoding("utf8");
  child.stderr.on("data", (d) => {
    server.log += d;
  });
  child.on("exit", (code, signal) => {
    server.exited = { code, signal };
  });
  return new Promise((resolve, reject) => {
    let out = "";
    child.stdout.setEncoding("utf8");
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/^orvex: serving (http:\/\/[^/]+)\/#token=([0-9a-f]{32})\n/);
      if (m) {
        server.origin = m[1];
        server.token = m[2];
        server.address = `${m[1]}/#token=${m[2]}`;
        resolve(server);
      }
    });
    child.on("exit", () => reject(new Error(`orvex serve exited before serving:\n${server.log}`)));
    setTimeout(() => reject(new Error(`orvex serve printed no address in 30 s:\n${server.log}`)), 30000);
  });
}

async function stopServer(server) {
  if (server.exited) return server.exited;
  server.child.kill("SIGTERM");
  const end = Date.now() + 20000;
  while (!server.exited && Date.now() < end) await new Promise((r) => setTimeout(r, 50));
  if (!server.exited) {
    server.child.kill("SIGKILL");
    fail("orvex serve did not exit within 20 s of SIGTERM");
  }
  return server.exited;
}

// The session processes of the server (its children), by their session
// number as the server's log names them: "session 3: started, process 1234".
export function sessionProcesses(server) {
  const pids = new Map();
  for (const m of server.log.matchAll(/session (\d+): started, process (\d+)/g)) pids.set(Number(m[1]), Number(m[2]));
  return pids;
}

// The resident memory of a process, in kB.
export function residentKb(pid) {
  const status = spawnSync("cat", [`/proc/${pid}/status`], { encoding: "utf8" }).stdout;
  const m = status.match(/VmRSS:\s+(\d+) kB/);
  return m ? Number(m[1]) : 0;
}

// `args`: the program's options (before "serve"); `serveArgs`: serve's own;
// `lean`: a sanitizer build keeps little freed memory aside (its
// quarantine), so that what a process's memory shows is what it holds.
export async function browserTest(body, { args = [], serveArgs = [], lean = false } = {}) {
  const orvex = process.env.ORVEX ?? fail("ORVEX names no program");
  const help = spawnSync(orvex, ["--help"], { encoding: "utf8" }).stdout ?? "";
  if (!/^ {2}session\b/m.test(help)) {
    console.log("skipped: this orvex has no session command");
    process.exit(SKIP);
  }
  const executablePath = process.env.CHROMIUM || spawnSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).stdout.trim();
  if (!executablePath) {
    console.log("skipped: no chromium");
    process.exit(SKIP);
  }
  const { chromium } = require("playwright-core");
  const root = process.env.ORVEX_TEST_ROOT || mkdtempSync(join(tmpdir(), "orvex-browser-"));
  let server = null;
  let browser = null;
  const problems = [];
  const expected = [];
  let failed = false;
  try {
    const env = { ...process.env };
    // Whether or not the caller set sanitizer options: without this, the
    // freed memory a sanitizer build holds back (256 MB by default) grows
    // with every round and reads as a leak.
    if (lean) env.ASAN_OPTIONS = [env.ASAN_OPTIONS, "quarantine_size_mb=1"].filter(Boolean).join(":");
    server = await startServer(orvex, args, serveArgs, env, root);
    browser = await chromium.launch({
      executablePath,
      headless: true,
      args: [
        "--headless=new",
        "--disable-gpu",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--no-first-run",
      ],
    });
    const context = await browser.newContext();
    let signedIn = false;
    const watch = (page) => {
      page.on("console", (m) => {
        if (m.type() === "error") problems.push(`console: ${m.text()}`);
      });
      page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
      page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
      page.on("response", (r) => {
        if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
      });
    };
    const t = {
      server,
      browser,
      context,
      root,
      // A new tab at the printed address, its session begun. The context
      // is signed in first (as the sign-in page would do it), so that the
      // page loads at once, with no refused request on the way.
      async open(address = server.address) {
        if (!signedIn) {
          const answer = await context.request.post(`${server.origin}/auth`, { data: server.token });
          check(answer.status() === 200, `the sign-in answered ${answer.status()}`);
          signedIn = true;
        }
        const page = await context.newPage();
        watch(page);
        await page.goto(address);
        return page;
      },
      // A page in a context of its own: no cookie.
      async stranger() {
        const other = await browser.newContext();
        const page = await other.newPage();
        watch(page);
        return page;
      },
      // Problems matching `pattern` are what the test provokes.
      expect(pattern) {
        expected.push(pattern);
      },
    };
    await body(t);
  } catch (e) {
    failed = true;
    console.error(e.stack || String(e));
  } finally {
    if (browser) await browser.close().catch(() => {});
    if (server) {
      try {
        const exit = await stopServer(server);
        if (exit.code !== 0) {
          failed = true;
          console.error(`orvex serve exited with ${exit.code ?? exit.signal} after SIGTERM`);
        }
      } catch (e) {
        failed = true;
        console.error(e.message);
      }
    }
    const unexpected = problems.filter((p) => !expected.some((re) => re.test(p)));
    if (unexpected.length) {
      failed = true;
      console.error(`the browser reported:\n  ${unexpected.join("\n  ")}`);
    }
    if (failed && server) console.error(`the server's log:\n${server.log}`);
    if (!process.env.ORVEX_TEST_ROOT) rmSync(root, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
}
