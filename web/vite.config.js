import { defineConfig } from 'vite';

// One script (exhibit-player.js, its styles inside) that a page includes
// beside one element; the bridge's exhibit_web.mjs and .wasm are copied next
// to it by scripts/build-web.sh.
export default defineConfig({
  base: './',
  build: {
    outDir: process.env.EXHIBIT_OUT || '../build-web/dist',
    emptyOutDir: true,
    target: 'es2020',
    modulePreload: false,
    reportCompressedSize: false,
    rollupOptions: {
      output: {
        entryFileNames: 'exhibit-player.js',
        chunkFileNames: '[name].js',
        assetFileNames: '[name][extname]',
      },
    },
  },
});
