// Elements made with their text as text: nothing from the session is ever
// read as markup.
export function el(tag, className, text) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined && text !== null) e.textContent = String(text);
  return e;
}

export function clear(e) {
  while (e.firstChild) e.removeChild(e.firstChild);
}

// The control's font as CSS; Hangul falls back to NanumGothic.
export function applyFont(e, font) {
  if (!font) return;
  e.style.fontFamily = `"${font.face}", "NanumGothic", sans-serif`;
  e.style.fontSize = `${font.size}pt`;
  e.style.fontWeight = String(font.weight);
  e.style.fontStyle = font.italic ? 'italic' : 'normal';
  e.style.textDecoration = font.underline ? 'underline' : 'none';
}

export function place(e, m) {
  e.style.left = `${m.x}px`;
  e.style.top = `${m.y}px`;
  e.style.width = `${m.width}px`;
  e.style.height = `${m.height}px`;
}
