// The module's glTF models, parsed as soon as their bytes arrive: the page
// starts the loader's chunk when the scene names a .glb and parses each
// model while the rest of the module and the engine are still loading, so
// the first frame that shows a model does not wait for its parse.
import { LoadingManager } from 'three';
import { moduleFileUrl, moduleModelLoader } from './module_path.js';

const isGltf = (name) => /\.(glb|gltf)$/i.test(name);

export class Models {
  // The loader fetches nothing outside `moduleUrl` (a model's own buffers
  // and images, or files of the module).
  constructor(moduleUrl) {
    this.moduleUrl = moduleUrl;
    this.parsed = new Map();  // file -> Promise of the glTF
    this.loader = null;
  }

  // The scene's files are known: fetch the loader's code if a model is among them.
  expect(names) {
    if (!this.loader && names.some(isGltf)) {
      this.loader = import('three/examples/jsm/loaders/GLTFLoader.js').then(({ GLTFLoader }) => moduleModelLoader(GLTFLoader, LoadingManager, this.moduleUrl));
      this.loader.catch(() => {});
    }
  }

  // A file of the module arrived.
  arrived(name, bytes) {
    if (!isGltf(name) || this.parsed.has(name) || !this.loader) return;
    const folder = new URL('.', moduleFileUrl(this.moduleUrl, name).url).href;
    const parsing = this.loader.then((loader) => loader.parseAsync(bytes.slice().buffer, folder));
    parsing.catch(() => {});  // reported when a renderer asks for it
    this.parsed.set(name, parsing);
  }

  // The model in `file` (with `bytes`, if it was not parsed on arrival).
  get(file, bytes) {
    if (!this.parsed.has(file)) {
      if (!bytes) return Promise.reject(new Error('no file'));
      this.expect([file]);
      this.arrived(file, bytes);
    }
    return this.parsed.get(file);
  }
}
