#!/usr/bin/env bash
# Renders the pictures the README shows into docs/screenshots, offscreen, from a build of the
# game (default: build/). Run it after the look changes, look at the pictures, commit them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$root/build}/glintmoor"
out="$root/docs/screenshots"
scripts="$root/tools/screenshots"
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export MESA_SHADER_CACHE_DIR="${MESA_SHADER_CACHE_DIR:-$root/build/mesa-shader-cache}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# Each shot starts from a fresh saved game of its own.
shot() {
  rm -rf "$data"/*
  GLINTMOOR_DATA_DIR="$data" "$game" "$@" >/dev/null
}
past_tutorials=(--pref smallLevel_ICE=2 --pref isHandDescShowed_FIRE=1)

shot --scene Splash --screenshot "$out/splash.png" --frames 40
shot --scene ALevel1 --hand ICE --seed 1 --script "$scripts/ice-beam.json" \
  --screenshot "$out/freeze.png" --frames 60
shot "${past_tutorials[@]}" --scene ALevel8 --hand FIRE --seed 2 \
  --script "$scripts/fire-beam.json" --screenshot "$out/burn.png" --frames 70
shot "${past_tutorials[@]}" --scene ALevel12 --hand FIRE --seed 2 \
  --script "$scripts/explosive.json" --screenshot "$out/explosive.png" --frames 160
shot "${past_tutorials[@]}" --scene ABonus1 --hand FIRE --seed 1 \
  --script "$root/content/LevelSolutions/ABonus1_FIRE.json" --until-end \
  --screenshot "$out/win.png"
# A new game's first home screen, the hand pointing at a material.
shot --scene Compose --seed 1 --pref Localization_lan=English --frames 50 \
  --screenshot "$out/home_first.png"
# Every material already introduced, so no new-material window covers the screen.
home=(--scene Compose --seed 1 --pref current_level=9 --pref totalLevelPassed=20
  --pref sourceShowed=IRON.WOOD.RUBBER.ICE.BATTERY.POTION.FIRE.HOLE --pref isHandDescShowed_FIRE=1
  --pref isHandDescShowed_DRAW=1 --pref isHandDescShowed_HIDE=1)
shot "${home[@]}" --pref Localization_lan=English --frames 30 --screenshot "$out/home.png"
shot "${home[@]}" --pref Localization_lan=Chinese --frames 30 --screenshot "$out/home_chinese.png"
shot "${home[@]}" --pref Localization_lan=English --script "$scripts/open-settings.json" \
  --frames 60 --screenshot "$out/settings.png"
echo "screenshots written to $out"
