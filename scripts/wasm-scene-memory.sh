#!/usr/bin/env bash
# Heap per loaded object in WebAssembly: links bench/wasm/scene_memory.cpp
# against the web build's libraries (make web builds them into
# build-web/wasm) and runs it in node.
#
#   scripts/wasm-scene-memory.sh [WEB_BUILD_DIR]     (default: build-web)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
wasm="${1:-$root/build-web}/wasm"
[[ -d "$wasm/engine" ]] || { echo "no web build in $wasm: run make web first" >&2; exit 1; }
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mapfile -t libs < <(find "$wasm" -name '*.a' ! -name '*web_snapshot*')
# The web build's flags (scripts/build-web.sh), so the layouts are the page's.
em++ -std=c++20 -Oz -DNDEBUG -DGLM_FORCE_INLINE -DJSON_NOEXCEPTION -flto -Wno-deprecated-experimental-coroutine \
  -I"$root" -I"$root/engine" -I"$root/behaviour" -isystem "$wasm/include" \
  "$root/bench/wasm/scene_memory.cpp" -o "$out/scene_memory.js" \
  -sENVIRONMENT=node -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 \
  -Wl,--start-group "${libs[@]}" -Wl,--end-group 2>&1 | { grep -v -e 'warning' -e '^$' || true; }
node "$out/scene_memory.js"
