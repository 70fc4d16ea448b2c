#!/usr/bin/env bash
# Configures and builds one build folder: tools/build.sh FOLDER [cmake options...] -- [targets...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="$1"; shift
cmake_args=()
while (($#)) && [ "$1" != "--" ]; do cmake_args+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
if [ ! -f "$folder/build.ninja" ]; then
  cmake -S "$root" -B "$folder" -G Ninja "${cmake_args[@]}" >/dev/null
fi
ninja -C "$folder" "$@"
