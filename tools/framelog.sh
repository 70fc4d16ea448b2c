#!/usr/bin/env bash
# Replays every level solution drawn offscreen and prints, per replay, the worst frame that is
# not a scene's load frame (a level's first frame is drawn behind its cover), then the worst of
# all. tools/framelog.sh [BUILD] [WIDTHxHEIGHT] [JOBS]; the shader cache is the game's own, in a
# folder shared by the replays, warmed by a first pass unless FRAMELOG_COLD=1.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$root/build}/glintmoor"
size="${2:-450x800}"
jobs="${3:-4}"
export GLINTMOOR_WINDOW_WIDTH="${size%x*}" GLINTMOOR_WINDOW_HEIGHT="${size#*x}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="${FRAMELOG_CACHE:-$work/cache}"
unset MESA_SHADER_CACHE_DIR

one() {
  local script="$1" name scene hand data
  name="$(basename "$script" .json)"
  scene="${name%_*}"
  hand="${name##*_}"
  [ "$hand" = naive ] && return 0
  data="$(mktemp -d -p "$work")"
  GLINTMOOR_DATA_DIR="$data" "$game" --scene "$scene" --hand "$hand" --seed 1 \
    --pref smallLevel_ICE=2 --script "$script" --until-end --frames 1800 \
    --screenshot "$data/last.png" --stats |
    python3 -c 'import json,sys
lines=[json.loads(l) for l in sys.stdin if l.startswith("{")]; s=lines[-1]; w=s["worstInPlay"]
unwarmed=sum(1 for l in lines if "first drawn outside a warm-up" in l.get("message",""))
print("%-16s %7.2f ms frame %4d  p99 %6.2f  unwarmed %d  loads %s" % (sys.argv[1], w["ms"], w["frame"],
  s["frameMs"]["p99"], unwarmed, " ".join("%s@%d:%.0f" % (l["scene"], l["frame"], l["ms"]) for l in s["sceneLoadMs"])))' "$name"
  rm -rf "$data"
}
export -f one
export game work
if [ "${FRAMELOG_COLD:-0}" != 1 ]; then
  one "$root/content/LevelSolutions/ALevel1_ICE.json" >/dev/null
fi
ls "$root"/content/LevelSolutions/*.json | xargs -P "$jobs" -I{} bash -c 'one {}' | sort -k2 -n -r |
  tee "$work/log" | head -n "${FRAMELOG_TOP:-15}"
echo "replays: $(wc -l <"$work/log"), worst: $(head -1 "$work/log")"
