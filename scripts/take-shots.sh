#!/usr/bin/env bash
# Takes the pictures in docs/shots: the menu, and the normal level of each of the eight layouts
# at each quality level (Low, Medium, High), a few seconds into the autopilot's run, under Xvfb
# with Mesa's software GL. Needs a build and ImageMagick (convert).
#   scripts/take-shots.sh [BUILD_DIR]     SHOTS_SECONDS=7 by default; SHOTS_DISPLAY=:N for a running X server;
#   SHOTS_OUT=DIR writes them elsewhere, to set beside the committed ones before replacing them
set -euo pipefail

build=${1:-build}
game="$build/app/orvball"
seconds=${SHOTS_SECONDS:-7}
out=${SHOTS_OUT:-docs/shots}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

run() {
  if [ -n "${SHOTS_DISPLAY:-}" ]; then
    DISPLAY=$SHOTS_DISPLAY vblank_mode=0 SDL_AUDIODRIVER=dummy "$game" "$@"
  else
    vblank_mode=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$game" "$@"
  fi
}

names=(low medium high)
for q in 0 1 2; do
  "$game" store set result_gdpr int 1 --save "$work/q$q.db" >/dev/null
  "$game" store set quality int "$q" --save "$work/q$q.db" >/dev/null
done
run --scene level0 --seconds 3 --save "$work/q1.db" --screenshot "$work/menu.png" >/dev/null 2>&1
convert "$work/menu.png" -resize 960x540 -quality 85 "$out/menu.jpg"
for n in 1 2 3 4 5 6 7 8; do
  for q in 0 1 2; do
    run --scene "level$n" --autopilot --seconds "$seconds" --save "$work/q$q.db" --screenshot "$work/shot.png" >/dev/null 2>&1
    convert "$work/shot.png" -resize 960x540 -quality 85 "$out/level$n-${names[$q]}.jpg"
  done
done
echo "wrote $(ls "$out" | wc -l) pictures to $out"
