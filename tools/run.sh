#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds the game and starts it in its window.
# Any arguments go to the game (see build/glintmoor --help). On a machine without a display
# (neither DISPLAY nor WAYLAND_DISPLAY is set) the game runs headless instead, so this never
# just fails on a server. `tools/run.sh --web [PORT]` builds the browser version instead and serves
# it on 127.0.0.1 (see docs/web.md).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = "--web" ]; then
  bash "$root/tools/web.sh" build >/dev/null
  exec bash "$root/tools/web.sh" serve "${2:-}"
fi
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -- glintmoor

draws_itself=0
for arg in "$@"; do
  case "$arg" in
    --headless | --screenshot | --screenshot-at | --help | -h) draws_itself=1 ;;
  esac
done
if [ "$draws_itself" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
   [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "run.sh: no display here (DISPLAY and WAYLAND_DISPLAY are unset), so the game runs" \
       "headless and prints what happens; see docs/headless.md." >&2
  exec "$root/build/glintmoor" --headless "$@"
fi
exec "$root/build/glintmoor" "$@"
