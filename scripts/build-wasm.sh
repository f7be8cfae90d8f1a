#!/usr/bin/env bash
# Builds the engine and behaviour libraries for WebAssembly with Debian's
# emscripten, links them whole into wasm/smoke.cpp and runs that under node.
#
#   scripts/build-wasm.sh [BUILD_DIR]     (default: build-wasm)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(mkdir -p "${1:-$root/build-wasm}" && cd "${1:-$root/build-wasm}" && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# Debian's emscripten runs its JavaScript passes with node and finds their
# modules (acorn) only through NODE_PATH.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

# Header-only dependencies live in /usr/include, which must not become an
# include path of the cross compiler: expose just these two folders.
include="$build/include"
mkdir -p "$include"
ln -sfn /usr/include/nlohmann "$include/nlohmann"
ln -sfn /usr/include/glm "$include/glm"

# The package ships a prebuilt, frozen system-library cache, which works
# read-only. Should it be missing or unusable, build a private cache here
# (a few minutes, once).
probe="$build/probe"
mkdir -p "$probe"
cat >"$probe/probe.cpp" <<'CPP'
#include <stdexcept>
#include <string>
int main() {
  try { throw std::runtime_error("probe"); } catch (const std::exception& e) { return std::string(e.what()) == "probe" ? 0 : 1; }
  return 1;
}
CPP
probe_toolchain() {
  em++ -std=c++20 -fexceptions "$probe/probe.cpp" -o "$probe/probe.js" >"$probe/log.txt" 2>&1
}
if [[ -z "${EM_CACHE:-}" && -f "$build/emcache/sysroot_install.stamp" ]]; then
  export EM_CACHE="$build/emcache" EM_FROZEN_CACHE=
fi
if ! probe_toolchain; then
  if [[ -n "${EM_CACHE:-}" ]]; then
    echo "build-wasm: em++ cannot build a test program (cache $EM_CACHE):" >&2
    cat "$probe/log.txt" >&2
    exit 1
  fi
  echo "build-wasm: the default emscripten cache is not usable; building one in $build/emcache"
  export EM_CACHE="$build/emcache" EM_FROZEN_CACHE=
  if ! probe_toolchain; then
    echo "build-wasm: em++ cannot build a test program:" >&2
    cat "$probe/log.txt" >&2
    exit 1
  fi
fi

emcmake cmake -G Ninja -S "$root" -B "$build" \
  -DCMAKE_BUILD_TYPE="${WASM_BUILD_TYPE:-Release}" \
  -DEXHIBIT_TOOLS=OFF \
  -DEXHIBIT_EXTRA_INCLUDE="$include" >"$build/configure.log" 2>&1 \
  || { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j"$jobs"

# Node 18 and later have fetch(), which this emscripten's loader then tries on
# a file path; turn it off when the flag exists.
node_flags=()
if node --no-experimental-fetch -e '' >/dev/null 2>&1; then
  node_flags+=(--no-experimental-fetch)
fi
smoke="$build/wasm/exhibit_wasm_smoke.js"
(cd "$build/wasm" && node "${node_flags[@]}" "$smoke")
echo "build-wasm: $(basename "$smoke") ran; libraries in $build"
