// The player's own words (the module's texts are its own), and the module's
// language codes as BCP 47 tags for the page's lang and dir.
const WORDS = {
  en: {
    loading: 'Loading…',
    percent: '%',
    reset: 'Reset view',
    view: '3D model: drag or arrow keys to turn, + and - to zoom',
  },
  ar: {
    loading: 'جارٍ التحميل…',
    percent: '٪',
    reset: 'إعادة ضبط العرض',
    view: 'النموذج ثلاثي الأبعاد: اسحب أو استخدم الأسهم للتدوير، و+ و- للتكبير',
  },
};

// Codes of modules that do not name their languages' tags.
const DEFAULT_TAGS = { '01': 'en', '30': 'ar' };

export function words(tag) {
  return WORDS[primary(tag)] || WORDS.en;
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
