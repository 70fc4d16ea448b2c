#!/usr/bin/env bash
# The game in a browser (see docs/web.md).
#   tools/web.sh                builds the site into build-web/site/ (index.html, index.js,
#                               index.wasm, index.data), installing what is missing first
#   tools/web.sh serve [PORT]   serves build-web/site on 127.0.0.1 (default port 8080) and prints
#                               the address; Ctrl-C stops it
# JOBS sets the compile jobs (default 3). The libraries come from tools/web/deps.sh, which builds
# them once per machine into a cache outside the clone and prints where as its last line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="$root/build-web"

# What the browser build needs of Debian besides what tools/web/deps.sh installs for itself:
# the compiler, the header-only libraries the desktop build uses too, and the server.
PACKAGES=(
  emscripten node-acorn cmake ninja-build pkg-config python3
  libglm-dev nlohmann-json3-dev libstb-dev
)

install_missing() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}" >&2
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q >&2
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
  fi
}

build() {
  install_missing
  # Emscripten's tools find Debian's acorn only through NODE_PATH when the node on PATH is not
  # Debian's own.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  local prefix
  prefix="$(bash "$root/tools/web/deps.sh" | tail -n 1)"
  if [ -z "$prefix" ] || [ ! -d "$prefix/lib" ]; then
    echo "web.sh: tools/web/deps.sh did not name a library folder (got \"$prefix\")" >&2
    exit 1
  fi
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  if [ ! -f "$folder/build.ninja" ]; then
    emcmake cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" \
      -DGLINTMOOR_WEB_PREFIX="$prefix" "${launcher[@]}" >&2
  else
    # A new machine's cache (or a new library version) moves the prefix.
    cmake "$folder" -DGLINTMOOR_WEB_PREFIX="$prefix" >/dev/null
  fi
  ninja -C "$folder" -j "${JOBS:-3}" glintmoor >&2
  echo "$folder/site"
}

serve() {
  local port="${1:-8080}"
  if [ ! -f "$folder/site/index.html" ]; then
    echo "web.sh: no site yet; build it first with tools/web.sh" >&2
    exit 1
  fi
  echo "http://127.0.0.1:$port/"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$folder/site"
}

case "${1:-build}" in
  build) build ;;
  serve) shift; serve "$@" ;;
  -h | --help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//' ;;
  *) echo "usage: tools/web.sh [build | serve [PORT]]" >&2; exit 2 ;;
esac
