// What the browser tests do in the frame, as a user does it: open a sheet
// from the menu, wait for the session to answer, read a grid's cells.

import { check, until } from "./harness.mjs";

export const NOW = "2026-12-20 10:00:00";

// Where a screenshot for the README goes.
export const docs = (name) => new URL(`../../docs/${name}`, import.meta.url).pathname;

// Waits until the session has answered every action the page sent.
export async function settled(page, ms = 60000) {
  await until(async () => ["0", null].includes(await page.locator("body").getAttribute("data-pending")), ms, "the session's answer");
}

// A tab of the frame, signed in: the token posted for the cookie first, so
// that the page loads at once (the address with the token answers 403 with
// the sign-in page, which a test of the frame does not look at).
export async function signedIn(t) {
  const auth = await t.context.request.post(`${t.server.origin}/auth`, { data: t.server.token });
  check(auth.ok(), `signing in: ${auth.status()}`);
  const page = await t.open(`${t.server.origin}/`);
  await page.waitForSelector("#menubar .menu-top", { timeout: 30000 });
  return page;
}

export const windowOf = (page, cls) => page.locator(`.window[data-window="${cls}"]`).last();

// Chooses a menu item ("m_mon.m_mon_session") and waits for its sheet.
export async function openSheet(page, item, cls) {
  const area = item.split(".")[0];
  const areas = { m_mon: "Monitoring", m_sql: "SQL", m_ins: "Instance" };
  await page.click(`#menubar .menu-top:text-is("${areas[area]}")`);
  await page.click(`.menu-entry[data-item="${item}"]`);
  await page.waitForSelector(`.window[data-window="${cls}"]`, { timeout: 60000 });
  await settled(page);
  return windowOf(page, cls);
}

export const grid = (win, path) => win.locator(`.grid[data-path="${path}"]`);

// The shown texts of a grid's column in the rows drawn.
export async function column(win, path, name) {
  return grid(win, path).locator(`.grid-row .grid-cell[data-column="${name}"]`).allTextContents();
}

// The cell of a grid's column that shows the text, scrolled into view with
// the mouse wheel as a user would: the grid draws only the rows in view.
export async function cellShowing(win, path, name, text, ms = 30000) {
  const g = grid(win, path);
  const cell = g.locator(`.grid-row .grid-cell[data-column="${name}"] .cell-text:text-is("${text}")`);
  const body = g.locator(".grid-body");
  const deadline = Date.now() + ms;
  while ((await cell.count()) === 0) {
    const end = await body.evaluate((e) => e.scrollTop + e.clientHeight >= e.scrollHeight - 1);
    check(!end && Date.now() < deadline, `no row of ${path} shows "${text}"`);
    await body.hover();
    await win.page().mouse.wheel(0, 120);
    await win.page().waitForTimeout(50);
  }
  return cell.first();
}

export async function rowsDrawn(win, path, ms = 30000) {
  await until(async () => (await grid(win, path).locator(".grid-row").count()) > 0, ms, `rows of ${path}`);
}

export async function rowCount(win, path) {
  return Number(await grid(win, path).getAttribute("data-rowcount"));
}

// A message box's text, answered with the button of that caption.
export async function answerBox(page, button) {
  const box = page.locator(".dialog.messagebox").last();
  await box.waitFor({ timeout: 30000 });
  const text = await box.locator(".dialog-text").textContent();
  await box.locator(`button:text-is("${button}")`).click();
  await settled(page);
  return text;
}

export async function noScriptError(page) {
  check((await page.locator(".dialog.runtime-error").count()) === 0, "a script stopped with a runtime error");
}
