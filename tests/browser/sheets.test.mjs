// The other sheets on the demo: a message box answered, a pick list chosen,
// a graph drawn and its type changed through the chooser, a report opened,
// the summary workbook downloaded and read, and every sheet of the menu
// opened without a script error.

import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { browserTest, check, until } from "./harness.mjs";
import { NOW, answerBox, cellShowing, docs, gridsDrawn, noScriptError, openSheet, rowCount, rowsDrawn, settled, signedIn, windowOf } from "./frame.mjs";

const closeWindow = async (page, win) => {
  await win.locator('.window-button[title="Close"]').click();
  await settled(page);
};

await browserTest(
  async (t) => {
    const page = await signedIn(t);
    await page.setViewportSize({ width: 1400, height: 820 });

    // A message box: the query without SQL IDs asks for one; OK answers it.
    const compare = await openSheet(page, "m_sql.m_sql_compare", "w_sql_compare");
    await page.click('#menubar [data-command="query"]');
    const said = await answerBox(page, "OK");
    check(said.includes("SQL ID 1"), `the box said: ${said}`);
    await closeWindow(page, compare);

    // The resource monitor: its graphs are the grid engine's pictures; the
    // metric's pick list is chosen from.
    const res = await openSheet(page, "m_mon.m_mon_res", "w_mon_res");
    await until(async () => (await res.locator(".grid-graph svg").count()) > 0, 20000, "a graph");
    await res.locator('[data-path="cb_stat_name"] button').click();
    await page.waitForSelector('.window[data-window="w_com_search"]', { timeout: 20000 });
    await settled(page);
    const search = windowOf(page, "w_com_search");
    await rowsDrawn(search, "dw_list");
    // The list opens on the metric shown; all of them, and one far below
    // the rows in view picked.
    await search.locator('[data-path="sle_text"] input').fill("");
    await search.locator('[data-path="cb_search"] button').click();
    await settled(page);
    await until(async () => (await rowCount(search, "dw_list")) > 20, 20000, "every metric listed");
    const pick = "Executions Per Sec";
    await (await cellShowing(search, "dw_list", "metric_name", pick)).click();
    await settled(page);
    await search.locator('[data-path="cb_ok"] button').click();
    await settled(page);
    check((await page.locator('.window[data-window="w_com_search"]').count()) === 0, "the pick list stayed open");
    const reached = await res.locator('[data-path="sle_stat_name"] input').inputValue();
    check(reached === pick, `the sheet took "${reached}", not the pick`);
    await closeWindow(page, res);

    // The trend sheet's graph type through the chooser: the picture changes.
    const trend = await openSheet(page, "m_mon.m_mon_trend", "w_mon_trend");
    await until(async () => (await trend.locator(".grid-graph svg").count()) > 0, 20000, "the trend graphs");
    const before = await trend.locator('[data-path="dw_cpu_trend"] .grid-graph').innerHTML();
    await page.click('#menubar [data-command="graphtype"]');
    await page.waitForSelector('.window[data-window="w_com_graph_type"]', { timeout: 20000 });
    const chooser = windowOf(page, "w_com_graph_type");
    await chooser.locator('[data-path="ddlb_type"] select').selectOption("Line");
    await settled(page);
    await chooser.locator('[data-path="cb_ok"] button').click();
    await settled(page);
    await until(async () => (await trend.locator('[data-path="dw_cpu_trend"] .grid-graph').innerHTML()) !== before, 10000, "the graph drawn anew");
    await closeWindow(page, trend);

    // Top SQL, for the README's picture.
    const top = await openSheet(page, "m_sql.m_sql_topsql", "w_sql_topsql");
    await page.click('#menubar [data-command="query"]');
    await settled(page);
    await rowsDrawn(top, "dw_sql");
    await gridsDrawn(top);
    await page.screenshot({ path: docs("top_sql.png") });
    await closeWindow(page, top);

    // The SQL monitor's HTML report opens in a new tab.
    const monitor = await openSheet(page, "m_sql.m_sql_monitor", "w_sql_monitor");
    await rowsDrawn(monitor, "dw_base");
    // The report's button shows on the report's page.
    await monitor.locator('[data-path="tab_dtl"] > .tab-strip .tab-button').nth(2).click();
    await settled(page);
    const [report] = await Promise.all([
      t.context.waitForEvent("page", { timeout: 30000 }),
      monitor.locator('[data-path="cb_html_report"] button').click(),
    ]);
    await report.waitForLoadState();
    check(/\/files\/[^/]+\/.+\.html$/.test(report.url()), `the report's address: ${report.url()}`);
    check((await report.content()).length > 500, "the report is empty");
    await report.close();
    await closeWindow(page, monitor);

    // The database summary: retrieved, then its workbook downloaded and
    // read back by a spreadsheet reader (Debian's, which scripts/setup installs).
    const summary = await openSheet(page, "m_ins.m_ins_db_summary_report", "w_ins_db_summary_report");
    await page.click('#menubar [data-command="query"]');
    await settled(page);
    await gridsDrawn(summary);
    await page.screenshot({ path: docs("database_summary.png") });
    const [download] = await Promise.all([
      page.waitForEvent("download", { timeout: 120000 }),
      summary.locator('[data-path="cb_report"] button').click(),
    ]);
    const saved = join(t.root, "downloaded.xlsx");
    await download.saveAs(saved);
    const read = spawnSync("/usr/bin/python3", ["-c", "import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); print(len(wb.sheetnames))", saved], { encoding: "utf8" });
    check(read.status === 0 && Number(read.stdout) >= 6, `openpyxl read: ${read.stdout} ${read.stderr}`);
    await settled(page);
    await closeWindow(page, summary);
    await noScriptError(page);
  },
  { args: ["--now", NOW] },
);
