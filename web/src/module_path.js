// Module paths in the page, by the rules of the native reader
// (engine/data/module_path.cpp): a path a scene file names is relative, with
// '/' between folders, no control character, and stays inside the module
// folder once its '.' and '..' are resolved. Its characters are a name's own:
// '%', '?' and '#' are encoded, so that the URL fetched names the same file
// the native reader would read, and a URL that still leaves the module's
// folder is refused.

const CONTROL = /[\u0000-\u001f\u007f]/;

// { path } (normalised, as the native reader resolves it) or { why }.
export function modulePath(name) {
  if (typeof name !== 'string' || name === '') return { why: 'expected a path relative to the module folder, found an empty text' };
  if (CONTROL.test(name)) return { why: `the path '${JSON.stringify(name).slice(1, -1)}' contains a control character` };
  if (name.includes('\\')) return { why: `the path '${name}' contains '\\'; folders in module paths are separated by '/'` };
  if (name.startsWith('/') || /^[a-z]:/i.test(name)) return { why: `the path '${name}' is absolute; paths are relative to the module folder` };
  const parts = [];
  for (const part of name.split('/')) {
    if (part === '' || part === '.') continue;
    if (part === '..') {
      if (!parts.length) return { why: `the path '${name}' leaves the module folder` };
      parts.pop();
    } else parts.push(part);
  }
  return { path: parts.join('/') };
}

// { url } inside `moduleUrl` (which ends in '/'), or { why }.
export function moduleFileUrl(moduleUrl, name) {
  const checked = modulePath(name);
  if (checked.why) return checked;
  const base = new URL(moduleUrl);
  const url = new URL(checked.path.split('/').map(encodeURIComponent).join('/'), base);
  if (url.origin !== base.origin || !url.pathname.startsWith(base.pathname) || url.search || url.hash)
    return { why: `the path '${name}' leaves the module folder` };
  return { url: url.href };
}

// The module a page's ?module= names: on the page's own origin, or on one
// the page lists in data-exhibit-allow-origins (space-separated origins).
export function moduleOverride(value, page, allowed = '') {
  let url;
  try { url = new URL(value, page); } catch { return { why: `?module=${value} is not a URL` }; }
  const origins = new Set(String(allowed).split(/\s+/).filter(Boolean));
  if (url.origin !== new URL(page).origin && !origins.has(url.origin))
    return { why: `?module=${value}: modules load from this page's origin (${new URL(page).origin}) unless the page allows another` };
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return { why: `?module=${value}: only http and https modules load` };
  return { url: url.href };
}

// A glTF loader (made from the classes given, so that this file needs no
// three.js) that fetches only the model's embedded data (data: and blob:
// URLs) and files inside the module; anything else is refused unfetched.
export function moduleModelLoader(GLTFLoader, LoadingManager, moduleUrl) {
  const base = new URL(moduleUrl);
  const manager = new LoadingManager();
  manager.setURLModifier((url) => {
    if (/^(data|blob):/i.test(url)) return url;
    let resolved = null;
    try { resolved = new URL(url, base); } catch { /* refused below */ }
    if (resolved && resolved.origin === base.origin && resolved.pathname.startsWith(base.pathname) && !resolved.search) return resolved.href;
    console.error(`exhibit: a model names '${url}', outside the module: it is not fetched`);
    return 'data:,';
  });
  return new GLTFLoader(manager);
}
