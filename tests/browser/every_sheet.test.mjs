// Every sheet the menu opens, opened in the browser on the demo: its window
// is drawn with its controls, each drawn as the model the session sent
// holds it (place, size, font, colours, alignment, visibility; each grid
// column's place, width and looks), no script stops with an error, and the
// page reports no console error and no failed request (the harness checks
// those). A picture of each is saved under docs/sheets/.

import { mkdirSync } from "node:fs";
import { browserTest, check } from "./harness.mjs";
import { NOW, docs, gridsDrawn, lookMismatches, noScriptError, settled, signedIn, watchedModel } from "./frame.mjs";

await browserTest(
  async (t) => {
    const page = await signedIn(t);
    await page.setViewportSize({ width: 1400, height: 820 });
    const model = await watchedModel(page);
    mkdirSync(docs("sheets"), { recursive: true });
    const items = [];
    for (const area of await page.locator("#menubar .menu-top").all()) {
      if ((await area.textContent()) === "Window") continue;
      await area.click();
      for (const e of await page.locator(".menu-list.dropdown .menu-entry").all()) items.push(await e.getAttribute("data-item"));
      await page.keyboard.press("Escape");
      await page.mouse.click(5, 790);
    }
    check(items.length >= 39, `the menu holds ${items.length} sheets`);
    const mismatches = [];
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
      const sent = model.of(cls);
      check(sent !== undefined, `no model of ${cls} was sent`);
      await gridsDrawn(win);
      for (const m of await lookMismatches(page, sent)) mismatches.push(`${cls}.${m}`);
      await page.screenshot({ path: docs(`sheets/${cls}.png`) });
      await win.locator('.window-button[title="Close"]').click();
      await settled(page);
    }
    check(mismatches.length === 0, `drawn unlike the model:\n${mismatches.slice(0, 40).join("\n")}`);
  },
  { args: ["--now", NOW] },
);
