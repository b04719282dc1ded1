#!/usr/bin/env bash
# Desktop figures: the real game under Xvfb with Mesa's software GL at 1280x720, on the menu and
# on a level. Prints frames per second, CPU time per frame (all the process's threads, so Mesa's
# drawing threads too), peak resident memory (getrusage) and the time from start to the first
# frame, as `orvball --timing` reports them.
# Figures only: nothing here passes or fails on speed.
#   bench/desktop-bench.sh [BUILD_DIR]     BENCH_LEVEL=level3 (the largest level) BENCH_SECONDS=5 by default
set -euo pipefail

build=${1:-build}
game="$build/app/orvball"
level=${BENCH_LEVEL:-level3}
seconds=${BENCH_SECONDS:-5}

if ! command -v xvfb-run >/dev/null; then
  echo "desktop-bench: xvfb-run not found (package xvfb; scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if [ ! -x "$game" ]; then
  echo "desktop-bench: $game not found; build first (make build)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A save with the consent question answered, so that the menu shows and not the question.
"$game" store set result_gdpr int 1 --save "$work/save.db" >/dev/null

# --unpaced and vblank_mode=0: neither the game nor Mesa waits for a (virtual) screen refresh, so
# the rate is the drawing's and not the display's.
measure() {
  local scene=$1
  vblank_mode=0 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$game" --scene "$scene" --seconds "$seconds" --timing --unpaced --save "$work/save.db" \
    >"$work/$scene.out" 2>"$work/$scene.err" || {
      echo "desktop-bench: $scene did not run:" >&2
      cat "$work/$scene.err" >&2
      exit 1
    }
  local timing
  timing=$(grep '^timing:' "$work/$scene.out")
  printf '%-8s %s\n' "$scene" "${timing#timing: }"
}

echo "desktop under Xvfb + Mesa software GL, 1280x720, ${seconds} s per scene ($(nproc) cores)"
measure level0
measure "$level"
