// Every sheet the menu opens, opened in the browser on the demo: its window
// is drawn with its controls, no script stops with an error, and the page
// reports no console error and no failed request (the harness checks those).

import { browserTest, check } from "./harness.mjs";
import { NOW, noScriptError, settled, signedIn } from "./frame.mjs";

await browserTest(
  async (t) => {
    const page = await signedIn(t);
    const items = [];
    for (const area of await page.locator("#menubar .menu-top").all()) {
      if ((await area.textContent()) === "Window") continue;
      await area.click();
      for (const e of await page.locator(".menu-list.dropdown .menu-entry").all()) items.push(await e.getAttribute("data-item"));
      await page.keyboard.press("Escape");
      await page.mouse.click(5, 790);
    }
    check(items.length >= 39, `the menu holds ${items.length} sheets`);
    for (const item of items) {
      const cls = `w_${item.split(".")[1].slice(2)}`;
      const areaText = { m_mon: "Monitoring", m_sql: "SQL", m_ins: "Instance" }[item.split(".")[0]];
      await page.click(`#menubar .menu-top:text-is("${areaText}")`);
      await page.click(`.menu-entry[data-item="${item}"]`);
      await settled(page, 120000);
      // A sheet may greet the user with a message box first.
      while ((await page.locator(".dialog.messagebox").count()) > 0) {
        await page.locator(".dialog.messagebox button").first().click();
        await settled(page);
      }
      const win = page.locator(`.window[data-window="${cls}"]`);
      check((await win.count()) === 1, `${item} opened ${await win.count()} windows of ${cls}`);
      check((await win.locator(".control").count()) > 0, `${cls} has no controls drawn`);
      await noScriptError(page);
      await win.locator('.window-button[title="Close"]').click();
      await settled(page);
    }
  },
  { args: ["--now", NOW] },
);
