#!/usr/bin/env bash
# Installs the Debian packages that the build needs. Silent when every package
# is already present; otherwise runs one `apt-get update` and one install.
#
#   scripts/install-deps.sh          native build, tests and benchmarks
#   scripts/install-deps.sh --wasm   the same plus emscripten
#   scripts/install-deps.sh --web    the same plus emscripten, node and the browser
#                                    tests' engines: chromium, firefox-esr and
#                                    webkit2gtk-driver (WebKitGTK), on xvfb
#                                    (and unzip and xmllint for the packages' tests)
#   scripts/install-deps.sh --fuzz   the same plus clang and libFuzzer (make fuzz)
#   scripts/install-deps.sh --narration  the same plus espeak-ng and sox (make narration:
#                                    the lesson's spoken clips; the tests read the committed files)
set -euo pipefail

packages=(nlohmann-json3-dev libglm-dev libcli11-dev libgtest-dev libgmock-dev
          libbenchmark-dev libzip-dev pkgconf cmake ninja-build g++ make)
for arg in "$@"; do
  case "$arg" in
    --wasm) packages+=(emscripten) ;;
    --web) packages+=(emscripten chromium nodejs firefox-esr webkit2gtk-driver xvfb unzip libxml2-utils) ;;
    --fuzz) packages+=(clang libclang-rt-dev) ;;
    --narration) packages+=(espeak-ng sox) ;;
    *) echo "install-deps: unknown argument '$arg' (expected --wasm, --web, --fuzz or --narration)" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ "$status" == installed ]] || missing+=("$package")
done
(( ${#missing[@]} == 0 )) && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: missing packages ${missing[*]}, and apt-get is not available" >&2
  exit 1
fi

as_root() {
  if (( EUID == 0 )); then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "install-deps: missing packages ${missing[*]}; run as root or install sudo" >&2
    exit 1
  fi
}

echo "install-deps: installing ${missing[*]}"
as_root apt-get update -qq
as_root env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
