// Word offsets of the bridge's snapshot records (player/web/snapshot.h).
// Every record is an array of 32-bit words read through Uint32Array,
// Int32Array and Float32Array views of the same wasm memory. A colour, a
// position, a rotation or a matrix is named by its first word: its floats follow.
export const H = {
  version: 0, frame: 1, flags: 2,
  rendererCount: 3, renderers: 4, uiCount: 5, ui: 6, labelCount: 7, labels: 8,
  soundCount: 9, sounds: 10, logCount: 11, logs: 12,
  screenWidth: 13, screenHeight: 14,
  camPosition: 15, camRotation: 18, camFov: 22, camNear: 23, camFar: 24,
  camClearFlags: 25, camBackground: 26, time: 30, camCullingMask: 31, changed: 32,
  uiScale: 33, layoutFlags: 34, language: 35, languageLength: 36,
};
export const VERSION = 2;
export const MAIN_CAMERA_DRAWN = 1;
export const LAYOUT_MIRRORED = 1, LAYOUT_PORTRAIT = 2;

export const R = {
  id: 0, gen: 1, mesh: 2, meshAsset: 3, queue: 4, flags: 5, color: 6, matrix: 10, layer: 26, stride: 27,
};

export const U = {
  id: 0, gen: 1, kind: 2, order: 3, rectX: 4, rectY: 5, rectWidth: 6, rectHeight: 7, imageColor: 8, fill: 12,
  textColor: 13, font: 17, fontSize: 18, pivotX: 19, pivotY: 20, direction: 21, text: 22, textLength: 23, textHash: 24,
  sliderValue: 25, sliderMin: 26, sliderMax: 27, name: 28, nameLength: 29, nameHash: 30, flags: 31,
  stride: 32,
};
export const UI_TEXT_NONE = 1;
export const UI_IMAGE = 1, UI_TEXT = 2, UI_BUTTON = 4, UI_SLIDER = 8, UI_IN_BUTTON = 16;

export const L = {
  id: 0, gen: 1, kind: 2, order: 3, rectX: 4, rectY: 5, rectWidth: 6, rectHeight: 7, depth: 8, color: 9, font: 13,
  fontSize: 14, pivotX: 15, pivotY: 16, direction: 17, text: 18, textLength: 19, textHash: 20, tappable: 21,
  anchorX: 22, anchorY: 23, flags: 24,
  stride: 25,
};
export const LABEL_HIDDEN = 1;
export const DIRECTION_LTR = 0, DIRECTION_RTL = 1;
export const RENDERER_TRANSPARENT = 1, RENDERER_UNLIT = 2;
export const SOUND_LOOPS = 1, SOUND_ONE_SHOT = 2;
export const LABEL_KIND_WIDGET = 1, LABEL_KIND_TEXT = 2;

export const SOUND_STARTED = 0, SOUND_STOPPED = 1;
export const S = { event: 0, clip: 1, volume: 2, pitch: 3, sourceId: 4, sourceGen: 5, flags: 6, stride: 7 };

export const G = { level: 0, text: 1, textLength: 2, frame: 3, stride: 4 };

// The engine's enumerators as the page sends or reads them (single
// constants, so that the bundle holds their numbers only).
export const TOUCH_BEGAN = 0, TOUCH_MOVED = 1, TOUCH_STATIONARY = 2, TOUCH_ENDED = 3, TOUCH_CANCELED = 4;
export const MESH_NONE = 0, MESH_CUBE = 1, MESH_SPHERE = 2, MESH_CYLINDER = 3, MESH_CAPSULE = 4, MESH_PLANE = 5, MESH_QUAD = 6;
export const LOG_INFO = 0, LOG_WARNING = 1, LOG_ERROR = 2;
export const CLEAR_SKYBOX = 1, CLEAR_SOLID_COLOR = 2, CLEAR_DEPTH = 3, CLEAR_NOTHING = 4;
