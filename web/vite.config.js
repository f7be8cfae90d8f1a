import { createHash } from 'node:crypto';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';

const here = path.dirname(fileURLToPath(import.meta.url));

// The offline worker, exhibit-offline.js: src/offline-worker.js with the
// build's files and a build id (their digest), so that a new build is a new
// worker that replaces the old build's files whole.
function offlineWorker() {
  return {
    name: 'exhibit-offline-worker',
    enforce: 'post',
    generateBundle(_, bundle) {
      const files = new Map();
      for (const [name, item] of Object.entries(bundle)) files.set(name, item.type === 'chunk' ? item.code : item.source);
      const pub = path.join(here, 'public');
      for (const name of readdirSync(pub)) files.set(name, readFileSync(path.join(pub, name)));
      const names = [...files.keys()].sort();
      const digest = createHash('sha256');
      for (const n of names) digest.update(n).update('\0').update(files.get(n)).update('\0');
      const source = readFileSync(path.join(here, 'src/offline-worker.js'), 'utf8')
        .replace('__EXHIBIT_BUILD__', JSON.stringify(digest.digest('hex').slice(0, 16)))
        .replace('__EXHIBIT_PLAYER_FILES__', JSON.stringify(names));
      this.emitFile({ type: 'asset', fileName: 'exhibit-offline.js', source });
    },
  };
}

// One script (exhibit-player.js: the player, three.js, the bridge's module
// and the styles) that a page includes beside one element, and the bridge's
// exhibit_web.wasm beside it. scripts/build-web.sh builds the bridge first.
// The page's head asks for the wasm at once, so that it downloads and
// compiles beside the script rather than after it has run (the bridge's
// fetch takes the preloaded response).
const preloadWasm = {
  name: 'exhibit-preload-wasm',
  transformIndexHtml: () => [{
    tag: 'link', injectTo: 'head',
    attrs: { rel: 'preload', href: './exhibit_web.wasm', as: 'fetch', type: 'application/wasm', crossorigin: 'anonymous' },
  }],
};

export default defineConfig({
  base: './',
  plugins: [preloadWasm, offlineWorker()],
  resolve: {
    alias: {
      'exhibit-bridge': process.env.EXHIBIT_BRIDGE || path.join(here, '../build-web/wasm/player/web/exhibit_web.mjs'),
    },
  },
  build: {
    outDir: process.env.EXHIBIT_OUT || '../build-web/dist',
    emptyOutDir: true,
    target: 'es2020',
    modulePreload: false,
    reportCompressedSize: false,
    chunkSizeWarningLimit: 1200,
    rollupOptions: {
      output: {
        entryFileNames: 'exhibit-player.js',
        // The learning-platform run-times are fetched only when a platform launched the player.
        chunkFileNames: (chunk) => (/[\\/]lms[\\/]/.test(chunk.facadeModuleId || '') ? 'lms-[name].js' : '[name].js'),
        assetFileNames: '[name][extname]',
      },
    },
  },
});
