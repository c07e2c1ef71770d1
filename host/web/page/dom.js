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

// The platform's faces and the metric-compatible faces that stand in for
// them where the platform's are not installed (scripts/setup installs
// them): a caption laid out for the platform's face then fits as there.
// Hangul falls back to NanumGothic whatever the face.
const FACES = {
  'tahoma': ['Tahoma', 'Liberation Sans'],
  'ms sans serif': ['Microsoft Sans Serif', 'Liberation Sans'],
  'microsoft sans serif': ['Microsoft Sans Serif', 'Liberation Sans'],
  'arial': ['Arial', 'Liberation Sans'],
  'times new roman': ['Times New Roman', 'Liberation Serif'],
  'courier new': ['Courier New', 'Liberation Mono'],
  'courier': ['Courier New', 'Liberation Mono'],
  'fixedsys': ['Fixedsys', 'NanumGothicCoding'],
  '굴림체': ['GulimChe', 'NanumGothicCoding'],
  'gulimche': ['GulimChe', 'NanumGothicCoding'],
  '돋움체': ['DotumChe', 'NanumGothicCoding'],
  '굴림': ['Gulim', 'NanumGothic'],
  'gulim': ['Gulim', 'NanumGothic'],
  '돋움': ['Dotum', 'NanumGothic'],
  '맑은 고딕': ['Malgun Gothic', 'NanumGothic'],
  'malgun gothic': ['Malgun Gothic', 'NanumGothic'],
};

export function fontFamily(font) {
  const face = String(font.face || 'Tahoma');
  const known = FACES[face.toLowerCase()] || [face, 'Liberation Sans'];
  const families = [face, ...known.filter((f) => f !== face), 'NanumGothic', font.fixed ? 'monospace' : 'sans-serif'];
  return families.map((f) => (/^(sans-serif|monospace)$/.test(f) ? f : `"${f}"`)).join(', ');
}

// The control's font as CSS.
export function applyFont(e, font) {
  if (!font) return;
  e.style.fontFamily = fontFamily(font);
  e.style.fontSize = `${font.size}pt`;
  e.style.fontWeight = String(font.weight);
  e.style.fontStyle = font.italic ? 'italic' : 'normal';
  e.style.textDecoration = font.underline ? 'underline' : 'none';
}

// A grid text's look: its font, its text colour and the colour behind it
// ("transparent": the band's shows).
export function applyLook(e, look) {
  if (!look) return;
  applyFont(e, look.font);
  e.style.color = look.color;
  e.style.backgroundColor = look.background;
}

export function place(e, m) {
  e.style.left = `${m.x}px`;
  e.style.top = `${m.y}px`;
  e.style.width = `${m.width}px`;
  e.style.height = `${m.height}px`;
}
