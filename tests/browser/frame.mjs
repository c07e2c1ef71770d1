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
  // The wheel scrolls smoothly: the rows stand still before the cell is
  // clicked.
  let top = -1;
  for (;;) {
    const now = await body.evaluate((e) => e.scrollTop);
    if (now === top) break;
    top = now;
    await win.page().waitForTimeout(100);
  }
  return cell.first();
}

// Every grid of the window that holds rows and shows them has drawn them,
// twice in a row (a retrieval may change the rows more than once).
export async function gridsDrawn(win, ms = 20000) {
  const lacking = () =>
    win.evaluate((w) =>
      [...w.querySelectorAll(".grid")].some((g) => g.offsetParent && Number(g.dataset.rowcount) > 0 &&
        !g.querySelector(".grid-row") && getComputedStyle(g.querySelector(".grid-body")).display !== "none"));
  let drawn = 0;
  await until(async () => {
    drawn = (await lacking()) ? 0 : drawn + 1;
    if (drawn < 2) await win.page().waitForTimeout(150);
    return drawn >= 2;
  }, ms, "the grids' rows");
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

// The model the session sent, as the page received it over its socket:
// each window (by the session's number) with its controls by path, kept up
// to date with every change. The page is loaded anew to watch its socket
// from the start (a new session).
export async function watchedModel(page) {
  const windows = new Map();
  const add = (w) => windows.set(w.id, { ...w, controls: new Map(w.controls.map((c) => [c.path, c])) });
  const apply = (m) => {
    if (m.t === "model") {
      windows.clear();
      m.windows.forEach(add);
    } else if (m.t === "window") add(m.window);
    else if (m.t === "window_set" && windows.has(m.w)) Object.assign(windows.get(m.w), m.set);
    else if (m.t === "closed") windows.delete(m.w);
    else if (m.t === "control") Object.assign(windows.get(m.w)?.controls.get(m.c) ?? {}, m.set);
  };
  page.on("websocket", (ws) =>
    ws.on("framereceived", ({ payload }) => {
      for (const line of String(payload).split("\n")) if (line.trim()) apply(JSON.parse(line));
    }),
  );
  await page.reload();
  await page.waitForSelector("#menubar .menu-top", { timeout: 30000 });
  return { windows, of: (cls) => [...windows.values()].reverse().find((w) => w.class === cls) };
}

// Where the drawn window differs from its model: each control's place,
// size, font, colours, alignment and visibility as the browser computed
// them, and each grid column's header and cells. Empty when they agree.
export async function lookMismatches(page, win) {
  return page.evaluate(({ id, controls }) => {
    const out = [];
    const root = document.querySelector(`.window[data-id="${id}"]`);
    if (!root) return [`window ${id} is not drawn`];
    const css = (colour) => {
      const m = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(colour);
      if (m) return `rgb(${parseInt(m[1], 16)}, ${parseInt(m[2], 16)}, ${parseInt(m[3], 16)})`;
      return colour === "transparent" ? "rgba(0, 0, 0, 0)" : colour;
    };
    const differ = (where, what, drawn, model) => {
      if (drawn !== model) out.push(`${where}: ${what} ${JSON.stringify(drawn)}, the model ${JSON.stringify(model)}`);
    };
    const place = (where, s, m, skipHeight) => {
      for (const [prop, key] of [["left", "x"], ["top", "y"], ["width", "width"], ["height", "height"]])
        if (!(skipHeight && key === "height")) differ(where, prop, Math.round(parseFloat(s[prop])), m[key]);
    };
    const font = (where, s, f) => {
      differ(where, "face", s.fontFamily.split(",")[0].trim().replace(/^"|"$/g, ""), f.face);
      differ(where, "size", Math.round(parseFloat(s.fontSize) * 3 / 4 * 10) / 10, f.size);
      differ(where, "weight", Number(s.fontWeight), f.weight);
      differ(where, "italic", s.fontStyle === "italic", !!f.italic);
      differ(where, "underline", s.textDecorationLine.includes("underline"), !!f.underline);
    };
    const look = (where, e, l) => {
      const s = getComputedStyle(e);
      font(where, s, l.font);
      differ(where, "colour", s.color, css(l.color));
      differ(where, "background", s.backgroundColor, css(l.background));
    };
    for (const m of controls) {
      const where = m.path;
      const e = root.querySelector(`[data-path="${CSS.escape(m.path)}"]`);
      if (!e) {
        out.push(`${where}: not drawn`);
        continue;
      }
      const s = getComputedStyle(e);
      if (m.kind !== "tabpage") {
        // A drop-down is drawn closed, one line high; a tab page fills its tab.
        place(where, s, m, m.kind === "dropdownlistbox");
        differ(where, "shown", s.display !== "none", !!m.visible);
      }
      font(where, s, m.font);
      if (!m.columns) {
        differ(where, "alignment", s.textAlign, m.align);
        if (m.enabled) differ(where, "colour", s.color, css(m.color));
        const back = m.kind === "groupbox" ? e.querySelector("legend") : e;
        differ(where, "background", getComputedStyle(back).backgroundColor, css(m.background));
        continue;
      }
      for (const c of m.columns) {
        const at = `${where}.${c.name}`;
        const h = e.querySelector(`.grid-header[data-column="${CSS.escape(c.name)}"]`);
        if (!h) {
          out.push(`${at}: no header drawn`);
          continue;
        }
        const hs = getComputedStyle(h);
        if (c.header_height) place(`${at} header`, hs, { x: c.header_x, y: c.header_y, width: c.header_width, height: c.header_height });
        else place(`${at} header`, hs, { x: c.header_x, y: 0, width: c.header_width }, true);
        look(`${at} header`, h, c.header_look);
        differ(`${at} header`, "alignment", hs.textAlign, c.header_align);
        const cell = e.querySelector(`.grid-row .grid-cell[data-column="${CSS.escape(c.name)}"]`);
        if (!cell) continue;
        const cs = getComputedStyle(cell);
        differ(`${at} cell`, "left", Math.round(parseFloat(cs.left)), c.x);
        differ(`${at} cell`, "width", Math.round(parseFloat(cs.width)), c.width);
        if (c.height) place(`${at} cell`, cs, { x: c.x, y: c.y, width: c.width, height: c.height });
        font(`${at} cell`, cs, c.look.font);
        differ(`${at} cell`, "background", cs.backgroundColor, css(c.look.background));
        differ(`${at} cell`, "alignment", cs.textAlign, c.align);
      }
    }
    return out;
  }, { id: win.id, controls: [...win.controls.values()] });
}
