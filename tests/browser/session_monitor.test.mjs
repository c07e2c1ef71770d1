// The session monitor on the demo as a user works it: from the menu with its
// rows, a typed user filter and the query command, auto refresh moving the
// clock and redrawing the list, a row's SQL button opening the SQL analysis
// sheet on that SQL ID, the popup menu's SQL text opening the text viewer.

import { browserTest, check, until } from "./harness.mjs";
import { NOW, column, docs, gridsDrawn, grid, openSheet, rowCount, rowsDrawn, settled, signedIn, windowOf } from "./frame.mjs";

await browserTest(
  async (t) => {
    const page = await signedIn(t);
    await page.setViewportSize({ width: 1400, height: 820 });
    const monitor = await openSheet(page, "m_mon.m_mon_session", "w_mon_session");
    await rowsDrawn(monitor, "dw_base");
    const all = await rowCount(monitor, "dw_base");
    check(all > 5, `the session list shows ${all} rows`);
    await until(async () => (await column(monitor, "dw_base", "username")).includes("SALES_APP"), 10000, "a SALES_APP session");
    await gridsDrawn(monitor);
    await page.screenshot({ path: docs("session_monitor.png") });

    // A user name typed into the filter, then the frame's query command.
    await monitor.locator('[data-path="sle_user_name"] input').fill("RPT_USER");
    await monitor.locator('[data-path="sle_user_name"] input').press("Tab");
    await page.click('#menubar [data-command="query"]');
    await settled(page);
    await until(async () => (await rowCount(monitor, "dw_base")) < all, 10000, "the filtered list");
    const users = await until(async () => {
      const shown = await column(monitor, "dw_base", "username");
      return shown.length > 0 && shown;
    }, 10000, "the filtered rows drawn");
    check(users.length > 0 && users.every((u) => u === "RPT_USER" || u === ""), `users after the filter: ${users}`);

    // Auto refresh every second: the clock moves and the list is drawn anew
    // without a click.
    const clock = await page.locator("#clock").textContent();
    await monitor.locator('[data-path="em_sec"] input').fill("1");
    await monitor.locator('[data-path="em_sec"] input').press("Enter");
    await monitor.locator('[data-path="cbx_auto"] input').click();
    await settled(page);
    check(await monitor.locator('[data-path="cbx_auto"] input').isChecked(), "Auto Refresh is not ticked");
    await until(async () => (await page.locator("#clock").textContent()) !== clock, 5000, "the clock to move");
    await monitor.locator('[data-path="cbx_auto"] input').click();
    await settled(page);

    // The SQL button of the first row opens the SQL analysis sheet on its SQL ID.
    const sqlId = (await column(monitor, "dw_base", "sql_id"))[0];
    check(/^[0-9a-z]{13}$/.test(sqlId), `the first row's SQL ID: ${sqlId}`);
    await grid(monitor, "dw_base").locator('.grid-row[data-row="1"] .grid-cell[data-column="b_sql"] button').click();
    await page.waitForSelector('.window[data-window="w_sql_analysis"]', { timeout: 30000 });
    await settled(page);
    const analysis = windowOf(page, "w_sql_analysis");
    check((await analysis.locator(".window-caption").textContent()).includes(sqlId), "the SQL analysis sheet is not on that SQL ID");
    await rowsDrawn(analysis, "dw_base");
    await gridsDrawn(analysis);
    await page.screenshot({ path: docs("sql_analysis.png") });

    // The sheet's resize script sizes its tab control to the client area
    // (less 50 units, 11 pixels): when the sheet opens, and when it is
    // maximised to the MDI area, which it is larger than.
    const fits = async () =>
      analysis.evaluate((w) => {
        const client = w.querySelector(".window-client");
        const tab = client.querySelector('[data-path="tab_dtl"]');
        return { gap: client.clientWidth - (tab.offsetLeft + tab.offsetWidth), width: w.offsetWidth };
      });
    const opened = await fits();
    check(Math.abs(opened.gap - 11) <= 2, `the tab control leaves ${opened.gap} pixels when the sheet opens`);
    await analysis.locator('.window-button[title="Maximize"]').click();
    await settled(page);
    const area = await page.locator("#mdi").evaluate((e) => e.clientWidth);
    const maximised = await fits();
    check(maximised.width === area && Math.abs(maximised.gap - 11) <= 2,
      `maximised: ${maximised.width} pixels wide in an area of ${area}, the tab control leaves ${maximised.gap}`);
    const close = await analysis.locator('.window-button[title="Close"]').boundingBox();
    check(close && close.x + close.width <= 1400, "the close button is off screen");
    await analysis.locator('.window-button[title="Maximize"]').click();
    await settled(page);

    // The popup menu's SQL text opens the text viewer on that SQL's text.
    await page.locator('.window[data-window="w_mon_session"] .window-title').click();
    await settled(page);
    await grid(monitor, "dw_base").locator('.grid-row[data-row="1"] .grid-cell[data-column="username"]').click({ button: "right" });
    await page.click('.popup .menu-entry[data-calltype="SQLTEXT"]');
    await page.waitForSelector('.window[data-window="w_com_showtext"]', { timeout: 30000 });
    await settled(page);
    const viewer = windowOf(page, "w_com_showtext");
    const text = await viewer.locator("textarea").first().inputValue();
    check(/SELECT|INSERT|UPDATE|DELETE|BEGIN/i.test(text), `the viewer shows: ${text.slice(0, 80)}`);
    check((await page.locator(".dialog.runtime-error").count()) === 0, "a script failed");
  },
  { args: ["--now", NOW] },
);
