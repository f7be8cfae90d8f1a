import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';

const here = path.dirname(fileURLToPath(import.meta.url));

// One script (exhibit-player.js: the player, three.js, the bridge's module
// and the styles) that a page includes beside one element, and the bridge's
// exhibit_web.wasm beside it. scripts/build-web.sh builds the bridge first.
export default defineConfig({
  base: './',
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
        chunkFileNames: '[name].js',
        assetFileNames: '[name][extname]',
      },
    },
  },
});
