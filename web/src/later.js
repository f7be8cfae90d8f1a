// What the player needs only once the module's files have come: the page's
// memory across reloads, and its words and languages beyond English. A chunk
// of its own, fetched after the module's files, while the engine starts.
export { Leaders } from './leaders.js';
export { Saved } from './saved.js';
export { deviceLanguage, tagOf, words } from './strings.js';
export { Picker } from './picker.js';
