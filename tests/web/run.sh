#!/usr/bin/env bash
# The browser tests (docs/web.md): Debian's chromium, headless, on the site tools/web.sh built
# (build-web/site, or GLINTMOOR_WEB_SITE), with the native build (build/glintmoor, or
# GLINTMOOR_NATIVE) for the pictures to compare with. Installs the harness's npm packages from
# its lock file first. Arguments name test files to run (default: all of them).
#   GLINTMOOR_WEB_PAGES   pages at once (default: one per core, at most 3)
#   GLINTMOOR_WEB_LEVELS  only these scenes' replays (ALevel5,ABonus2)
#   GLINTMOOR_CHROMIUM    the browser (default: chromium on PATH)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
if [ -z "${GLINTMOOR_CHROMIUM:-}" ] && ! command -v chromium >/dev/null; then
  echo "tests/web: no chromium; tools/web/deps.sh installs Debian's" >&2
  exit 1
fi
# puppeteer-core downloads no browser; the variable keeps any other package from trying.
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >&2
files=("$@")
((${#files[@]})) || files=(*.test.mjs)
exec node --test --test-concurrency=1 "${files[@]}"
