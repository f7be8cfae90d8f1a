// The player's own words (the module's texts are its own), and the module's
// language codes as BCP 47 tags for the page's lang and dir.
const WORDS = {
  en: {
    loading: 'Loading…',
    loadingPercent: (p) => `Loading the module… ${p}%`,
    reset: 'Reset view',
    view: 'The 3D model: drag to turn it, pinch or use the wheel to zoom; with the view focused, the arrow keys turn it and + and - zoom',
    failed: 'This module could not be loaded',
    title: 'Exhibit',
  },
  ar: {
    loading: 'جارٍ التحميل…',
    loadingPercent: (p) => `جارٍ تحميل الوحدة… ${p}٪`,
    reset: 'إعادة ضبط العرض',
    view: 'النموذج ثلاثي الأبعاد: اسحب لتدويره، وقرّب بإصبعين أو بعجلة الفأرة؛ وعند تحديد العرض تدوّره مفاتيح الأسهم ويقرّب + و -',
    failed: 'تعذّر تحميل هذه الوحدة',
    title: 'Exhibit',
  },
};

// Codes of modules that do not name their languages' tags.
const DEFAULT_TAGS = { '01': 'en', '30': 'ar' };
const RTL = new Set(['ar', 'he', 'fa', 'ur', 'ps', 'sd', 'ug', 'yi', 'dv']);

export function words(tag) {
  return WORDS[primary(tag)] || WORDS.en;
}

export const primary = (tag) => String(tag || '').toLowerCase().split(/[-_]/)[0];

// The module's languages: [{ code, tag, rtl }], from its info or the defaults.
export function languagesOf(info) {
  const list = Array.isArray(info.languages) ? info.languages : [];
  return list.filter((l) => l && typeof l.code === 'string').map((l) => {
    const tag = typeof l.tag === 'string' ? l.tag : DEFAULT_TAGS[l.code] || '';
    return { code: l.code, tag, rtl: typeof l.rtl === 'boolean' ? l.rtl : RTL.has(primary(tag)) };
  });
}

export function tagOf(code, languages) {
  const l = languages.find((x) => x.code === code);
  if (l) return l;
  const tag = DEFAULT_TAGS[code] || '';
  return { code, tag, rtl: RTL.has(primary(tag)) };
}

// The first of the device's languages the module has, or null.
export function deviceChoice(languages, preferred = navigator.languages || [navigator.language]) {
  for (const want of preferred) {
    const p = primary(want);
    const hit = languages.find((l) => l.tag && primary(l.tag) === p);
    if (hit) return hit;
  }
  return null;
}
