// A grid of 30,000 rows scrolled to its end, the page holding only the rows
// in view; and a SQL text holding markup shown as its characters.

import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { browserTest, check, until } from "./harness.mjs";
import { NOW, grid, openSheet, rowCount, rowsDrawn, settled, signedIn, windowOf } from "./frame.mjs";

const MARKUP = `SELECT '<script>window.pwned=1</script><img src=x onerror="window.pwned=2">' FROM DUAL`;

await browserTest(
  async (t) => {
    const page = await signedIn(t);
    const monitor = await openSheet(page, "m_mon.m_mon_session", "w_mon_session");
    await rowsDrawn(monitor, "dw_base");
    check((await rowCount(monitor, "dw_base")) === 30000, `the list holds ${await rowCount(monitor, "dw_base")} rows`);
    const body = grid(monitor, "dw_base").locator(".grid-body");
    const started = Date.now();
    await body.evaluate((e) => { e.scrollTop = e.scrollHeight; });
    await until(async () => (await grid(monitor, "dw_base").locator('.grid-row[data-row="30000"]').count()) === 1, 5000, "the last row");
    check(Date.now() - started < 5000, "the end of the list took too long");
    const drawn = await grid(monitor, "dw_base").locator(".grid-row").count();
    check(drawn < 200, `${drawn} rows are drawn at once`);

    // The text viewer on a SQL text holding markup.
    await grid(monitor, "dw_base").locator('.grid-row[data-row="30000"] .grid-cell[data-column="username"]').click({ button: "right" });
    await page.click('.popup .menu-entry[data-calltype="SQLTEXT"]');
    await page.waitForSelector('.window[data-window="w_com_showtext"]', { timeout: 30000 });
    await settled(page);
    const viewer = windowOf(page, "w_com_showtext");
    check((await viewer.locator("textarea").first().inputValue()) === MARKUP, "the SQL text is not shown as written");
    check((await page.locator("#frame img, #modal-layer img, #frame script").count()) === 0, "markup became elements");
    check((await page.evaluate(() => window.pwned)) === undefined, "markup ran");
  },
  {
    args: ["--db", `sim:${prepare()}`, "--now", NOW],
  },
);

// A simulated database of 30,000 sessions, all on one SQL whose text holds
// markup, written by `orvex run` before the server starts.
function prepare() {
  const file = join(spawnSync("mktemp", ["-d"], { encoding: "utf8" }).stdout.trim(), "big.db");
  const quoted = MARKUP.replaceAll("'", "''");
  const script = [
    "sql UPDATE SIM$SETTING SET VALUE = 'SQL*Plus' WHERE NAME = 'module'",
    "sql INSERT INTO GV$SESSION (INST_ID, SID, SERIAL#, TYPE, USERNAME, SCHEMANAME, STATUS, SQL_ID, LOGON_TIME) " +
      "SELECT 1, 2000 + LEVEL, 1, 'USER', 'APP', 'APP', 'ACTIVE', 'mk7sq1xt0a2bc', SYSDATE - 1/24 FROM DUAL CONNECT BY LEVEL <= 30000",
    `sql INSERT INTO GV$SQL (INST_ID, SQL_ID, CHILD_NUMBER, SQL_TEXT, SQL_FULLTEXT) VALUES (1, 'mk7sq1xt0a2bc', 0, '${quoted}', '${quoted}')`,
  ].join("\n");
  const run = spawnSync(process.env.ORVEX, ["--db", `sim:${file}`, "--now", NOW, "run"], { input: script, encoding: "utf8" });
  check(run.status === 0, `preparing the database: ${run.stdout}${run.stderr}`);
  return file;
}
