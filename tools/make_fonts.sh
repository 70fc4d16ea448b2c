#!/usr/bin/env bash
# Remakes the fonts in content/Fonts from Debian's font packages (see tools/make_fonts.py).
# Only this tool needs the packages: the game reads the fonts from its content.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

PACKAGES=(python3-fonttools fonts-wqy-microhei fonts-smiley-sans fonts-noto-color-emoji)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# Debian's interpreter: fontTools is installed for it, whatever python3 comes first on the PATH.
exec /usr/bin/python3 "$root/tools/make_fonts.py" "$@"
