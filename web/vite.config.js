import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';

const here = path.dirname(fileURLToPath(import.meta.url));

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
  plugins: [preloadWasm],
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
