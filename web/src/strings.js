// The player's own words beyond English (the module's texts are its own;
// English is in player.js, there before anything loads), and the module's
// language codes as BCP 47 tags for the page's lang and dir.
const WORDS = {
  ar: {
    loading: 'جارٍ التحميل…',
    percent: '٪',
    reset: 'إعادة ضبط العرض',
    view: 'النموذج ثلاثي الأبعاد: اسحب أو استخدم الأسهم للتدوير، و+ و- للتكبير',
    part: 'الجزء',
    tap: 'انقر',
    piece: 'القطعة',
    place: 'ضع',
  },
};

// Codes of modules that do not name their languages' tags.
const DEFAULT_TAGS = { '01': 'en', '30': 'ar' };

// The words for a tag; null for English and languages without words.
export function words(tag) {
  return WORDS[primary(tag)] || null;
}

export const primary = (tag) => (tag || '').toLowerCase().split('-')[0];

// A language code of the module as a BCP 47 tag and its direction.
export function tagOf(code) {
  const tag = DEFAULT_TAGS[code] || '';
  return { code, tag, rtl: tag === 'ar' };
}

// The first of the device's languages the module has, or null.
export function deviceChoice(languages, preferred = navigator.languages || [navigator.language]) {
  for (const want of preferred) {
    const p = primary(want);
    const hit = p && languages.find((l) => l.tag === p);
    if (hit) return hit;
  }
  return null;
}

// First start: the device's language where the module has it. The module's
// pair (current?secondary) says which it has; the chosen one comes first,
// the pair's other second.
export function deviceLanguage(engine) {
  let pair = null;
  try { pair = JSON.parse(engine.progress()).language; } catch { /* none */ }
  const codes = typeof pair === 'string' ? pair.split('?') : [];
  const choice = deviceChoice(codes.filter(Boolean).map(tagOf));
  if (!choice || codes[0] === choice.code) return;
  const other = codes.find((c) => c && c !== choice.code) || codes[0] || choice.code;
  engine.restore(JSON.stringify({ format: 'exhibit-progress/2', language: `${choice.code}?${other}` }));
}
