// What the browser must have before a module can start, and the learner's
// message when it has not: in the module's language, naming what is missing
// and what to try.

// The browser features the player cannot do without, checked before the
// download: 'webassembly', 'webgl', or null when both are there.
export function missingFeature() {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') return 'webassembly';
  try {
    const canvas = document.createElement('canvas');
    const gl = canvas.getContext('webgl2');
    if (!gl) return 'webgl';
    gl.getExtension('WEBGL_lose_context')?.loseContext();
  } catch {
    return 'webgl';
  }
  return null;
}

// A WebAssembly that cannot compile the player's code (an older engine
// without exception handling) is a missing feature, not a broken module.
export function failureKind(error) {
  // The bridge's loader reports a compile failure as an abort naming it.
  const text = `${error && error.name}: ${error && error.message}`;
  if (/CompileError/.test(text)) return 'webassembly';
  if (/WebGL/i.test(text)) return 'webgl';
  return 'start';
}

// The module's language: the current code of its localization manager's
// pair ("01?30": "01"), else the page's language.
const CODES = { '01': 'en', '30': 'ar', '02': 'hi' };
export function moduleLanguage(scene) {
  let code = null;
  const walk = (objects) => {
    for (const o of Array.isArray(objects) ? objects : []) {
      if (code !== null || !o || typeof o !== 'object') continue;
      for (const c of Array.isArray(o.components) ? o.components : []) {
        if (c && typeof c.type === 'string' && c.type.endsWith('LocalizationManager') && typeof c.languageCode === 'string') {
          code = c.languageCode.split('?')[0];
          break;
        }
      }
      if (code === null) walk(o.children);
    }
  };
  if (scene && typeof scene === 'object') walk(scene.objects);
  if (code !== null && CODES[code]) return CODES[code];
  const page = (document.documentElement.lang || navigator.language || 'en').toLowerCase().split('-')[0];
  return TEXTS[page] ? page : 'en';
}

const TEXTS = {
  en: {
    dir: 'ltr',
    webgl: ['This lesson needs WebGL, which this browser has turned off or does not have',
      'Try: turn on "Use graphics acceleration" (or hardware acceleration) in the browser\'s settings and restart it; update the browser; or open the lesson in a current Chrome, Edge, Firefox or Safari.'],
    webassembly: ['This lesson needs WebAssembly, which this browser does not have or has turned off',
      'Try: update the browser (Chrome or Edge 95, Firefox 100, Safari 15.2 or newer); ask whoever manages this device to allow WebAssembly; or open the lesson in another browser.'],
    start: ['This lesson could not start',
      'Try: reload the page; if it happens again, tell your teacher, with the message below.'],
  },
  ar: {
    dir: 'rtl',
    webgl: ['يحتاج هذا الدرس إلى WebGL، وهو غير متاح أو معطّل في هذا المتصفح',
      'جرّب: فعّل «تسريع الرسومات» (تسريع الأجهزة) في إعدادات المتصفح ثم أعد تشغيله؛ أو حدّث المتصفح؛ أو افتح الدرس في إصدار حديث من Chrome أو Edge أو Firefox أو Safari.'],
    webassembly: ['يحتاج هذا الدرس إلى WebAssembly، وهو غير متاح أو معطّل في هذا المتصفح',
      'جرّب: حدّث المتصفح (Chrome أو Edge 95، Firefox 100، Safari 15.2 أو أحدث)؛ أو اطلب من مسؤول الجهاز السماح بـ WebAssembly؛ أو افتح الدرس في متصفح آخر.'],
    start: ['تعذّر بدء هذا الدرس',
      'جرّب: أعد تحميل الصفحة؛ وإن تكرر ذلك فأخبر معلمك بالرسالة أدناه.'],
  },
  hi: {
    dir: 'ltr',
    webgl: ['इस पाठ के लिए WebGL चाहिए, जो इस ब्राउज़र में बंद है या नहीं है',
      'आज़माएँ: ब्राउज़र की सेटिंग में "ग्राफ़िक्स एक्सेलेरेशन" (हार्डवेयर एक्सेलेरेशन) चालू करें और ब्राउज़र फिर से खोलें; ब्राउज़र अपडेट करें; या पाठ को नए Chrome, Edge, Firefox या Safari में खोलें।'],
    webassembly: ['इस पाठ के लिए WebAssembly चाहिए, जो इस ब्राउज़र में नहीं है या बंद है',
      'आज़माएँ: ब्राउज़र अपडेट करें (Chrome या Edge 95, Firefox 100, Safari 15.2 या नया); डिवाइस के प्रबंधक से WebAssembly की अनुमति माँगें; या पाठ को दूसरे ब्राउज़र में खोलें।'],
    start: ['यह पाठ शुरू नहीं हो सका',
      'आज़माएँ: पेज फिर से लोड करें; फिर भी हो तो नीचे का संदेश अपने शिक्षक को बताएँ।'],
  },
};

// { title, hint, dir } for a kind ('webgl', 'webassembly', 'start') in a language.
export function startupMessage(kind, language) {
  const texts = TEXTS[language] || TEXTS.en;
  const [title, hint] = texts[kind] || texts.start;
  return { title, hint, dir: texts.dir, language: TEXTS[language] ? language : 'en' };
}
