#!/usr/bin/env bash
# Builds the web player into build-web/: the engine, the behaviour layer and
# the bridge for WebAssembly (size-optimised, with Debian's emscripten) in
# build-web/wasm, then the page with vite into build-web/dist. Reports the
# gzipped size of what a learner downloads before the module's own files.
#
#   scripts/build-web.sh [BUILD_DIR]     (default: build-web)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(mkdir -p "${1:-$root/build-web}" && cd "${1:-$root/build-web}" && pwd)
build="$out/wasm"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$build"

# As in build-wasm.sh: emscripten's node passes find acorn through NODE_PATH,
# and only the two header-only folders of /usr/include are exposed.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
include="$build/include"
mkdir -p "$include"
ln -sfn /usr/include/nlohmann "$include/nlohmann"
ln -sfn /usr/include/glm "$include/glm"
if [[ -z "${EM_CACHE:-}" && -f "$build/emcache/sysroot_install.stamp" ]]; then
  export EM_CACHE="$build/emcache" EM_FROZEN_CACHE=
fi

# Link-time optimisation across the engine, the behaviour layer and the
# bridge, at WEB_OPT (default -Oz). C++ exceptions are not caught in the
# player: nothing on its load or frame path throws (the fuzz targets feed the
# bridge's C API natively, where an escaping exception fails them), and the
# unwinding code of every function that owns a string or a vector was a tenth
# of the wasm (27 kB gzipped); a throw, a programming error, aborts the
# player as an uncaught one did before. The JSON library then aborts at once
# rather than composing an exception's message first. glm's small operators
# are always inlined: -Oz otherwise calls them out of line, which made a
# frame many times slower than native for no smaller download.
opt=${WEB_OPT:--Oz}
emcmake cmake -G Ninja -S "$root" -B "$build" \
  -DCMAKE_BUILD_TYPE=MinSizeRel \
  "-DCMAKE_CXX_FLAGS_MINSIZEREL=$opt -DNDEBUG -DGLM_FORCE_INLINE -DJSON_NOEXCEPTION -flto" \
  "-DCMAKE_EXE_LINKER_FLAGS=$opt -flto" \
  -DEXHIBIT_TOOLS=OFF -DEXHIBIT_WASM_CATCH=OFF \
  -DEXHIBIT_EXTRA_INCLUDE="$include" >"$build/configure.log" 2>&1 \
  || { cat "$build/configure.log" >&2; exit 1; }
log="$build/build.log"
cmake --build "$build" -j"$jobs" --target exhibit_web >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
grep -A4 'warning:' "$log" || true

# The page: vite bundles web/ with three.js and the bridge's module (whose
# wasm it copies beside the bundle).
web="$root/web"
if [[ ! -d "$web/node_modules" || "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]]; then
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
fi
(cd "$web" && EXHIBIT_OUT="$out/dist" EXHIBIT_BRIDGE="$build/player/web/exhibit_web.mjs" \
  npx --no-install vite build --logLevel error)

# Brotli and gzip copies beside the player's files, for servers that send
# them (make serve does).
node "$web/scripts/compressed.mjs" "$out/dist"

# At the default optimisation the download must stay within its budget, so
# the build fails over it; another WEB_OPT (-O2 trades size for speed) is
# reported only.
check=
[[ -z "${WEB_OPT:-}" || "$WEB_OPT" == "-Oz" ]] && check=--check
node "$web/scripts/sizes.mjs" "$out/dist" $check
