#!/usr/bin/env bash
# Desktop figures: the real game under Xvfb with Mesa's software GL, side by side with Neverball
# (Debian's `neverball`, installed here for the comparison, never by `make test`).
#
# For each window size, both programs are pinned to the same cores and run in turn, run after
# run, so that whatever else loads the machine loads both alike: Neverball playing its first easy
# level (the floor tilted by held arrow keys), and orvball's levels under the autopilot at each
# quality level. Each figure is the median (min-max) of BENCH_RUNS runs: frames per second, peak
# resident memory, and the time from start to the first frame shown. The load average before and
# after is printed with them. Figures only: nothing here passes or fails on speed.
#
#   bench/desktop-bench.sh [BUILD_DIR]
#   BENCH_SIZES="1280x720 800x600"  BENCH_LEVELS="level3 level8"  BENCH_QUALITIES="0 1"  (0 Low, 1 Medium, 2 High)
#   BENCH_RUNS=3  BENCH_SECONDS=8 (measured, after BENCH_WARM=3 s)  BENCH_CPUS=0-4 (taskset list)
#   BENCH_DISPLAY=:N to use a running X server instead of starting one; BENCH_NEVERBALL=0 skips it.
#   BENCH_NEVERBALL_FITTED=1 (the default) also runs Neverball as orvball fits the software
#   renderer for itself (a rasterizer thread per CPU it may use, freed memory kept for reuse;
#   engine/desktop/SoftwareGl.h), so that the table shows what part of the lead that fitting is.
#   BENCH_COLD=1 runs orvball as on a player's very first start: an empty cache folder of its own
#   for each run, which also holds Mesa's shader cache (MESA_SHADER_CACHE_DIR, the cache left on as
#   a player has it, but empty): no programs kept from an earlier start (see
#   engine/desktop/ProgramBinaries.h) and no compiled shaders, so the software renderer compiles
#   every shader at its first draw, which the first frame pays. The cache stays on because what one
#   context compiles is written there and read back by another context of the same process, which
#   a cache turned off (MESA_SHADER_CACHE_DISABLE=true) would hide.
set -euo pipefail

build=${1:-build}
game="$build/app/orvball"
sizes=${BENCH_SIZES:-1280x720 800x600}
levels=${BENCH_LEVELS:-level3 level8}
qualities=${BENCH_QUALITIES:-0 1}
runs=${BENCH_RUNS:-3}
seconds=${BENCH_SECONDS:-8}
warm=${BENCH_WARM:-3}
cpus=${BENCH_CPUS:-0-4}
with_neverball=${BENCH_NEVERBALL:-1}
with_fitted=${BENCH_NEVERBALL_FITTED:-1}
fitted_env=(LP_NUM_THREADS="$(taskset -c "$cpus" nproc)"
            GLIBC_TUNABLES=glibc.malloc.trim_threshold=268435456:glibc.malloc.mmap_threshold=33554432)
here=$(cd "$(dirname "$0")" && pwd)

if [ ! -x "$game" ]; then
  echo "desktop-bench: $game not found; build first (make build)" >&2
  exit 1
fi
if [ "$with_neverball" = 1 ]; then bash "$here/../scripts/install-deps.sh" bench; fi

work=$(mktemp -d)
xpid=""
cleanup() {
  if [ -n "$xpid" ] && kill -0 "$xpid" 2>/dev/null; then kill "$xpid"; wait "$xpid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

display=${BENCH_DISPLAY:-}
if [ -z "$display" ]; then
  for n in $(seq 90 160); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xpid=$!
    for _ in $(seq 1 50); do
      xdpyinfo -display ":$n" >/dev/null 2>&1 && { display=":$n"; break 2; }
      sleep 0.1
    done
    kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; xpid=""
  done
  [ -n "$display" ] || { echo "desktop-bench: could not start Xvfb" >&2; exit 1; }
fi

# A save per quality level, with the consent question answered so that nothing waits for it.
for q in $qualities; do
  "$game" store set result_gdpr int 1 --save "$work/q$q.db" >/dev/null
  "$game" store set quality int "$q" --save "$work/q$q.db" >/dev/null
done

# One orvball run: prints "fps rss_mb first_ms update_ms draw_ms ui_ms swap_ms" (the last four:
# the game thread's time per frame; see the README's --timing).
orvball_run() {
  local scene=$1 quality=$2 size=$3 out="$work/orvball.out" first=()
  if [ "${BENCH_COLD:-0}" = 1 ]; then rm -rf "$work/cache"; mkdir -p "$work/cache/mesa"; first=(XDG_CACHE_HOME="$work/cache" MESA_SHADER_CACHE_DIR="$work/cache/mesa"); fi
  env "${first[@]}" DISPLAY="$display" vblank_mode=0 SDL_AUDIODRIVER=dummy taskset -c "$cpus" \
    "$game" --scene "$scene" --autopilot --seconds "$((seconds + warm))" --timing --unpaced --window "$size" \
    --save "$work/q$quality.db" >"$out" 2>"$work/orvball.err" || { cat "$work/orvball.err" >&2; return 1; }
  sed -n 's/^timing: first_frame_ms=\([0-9.]*\) .* fps=\([0-9.]*\) .* peak_rss_mb=\([0-9.]*\) .* update_ms=\([0-9.]*\) draw_ms=\([0-9.]*\) ui_ms=\([0-9.]*\) swap_ms=\([0-9.]*\)$/\2 \3 \1 \4 \5 \6 \7/p' "$out"
}

# One Neverball run on map-easy/easy.sol: its own frame counter ("stats 1" prints frames per
# second once a second) after the warm-up, and its peak resident memory; prints "fps rss_mb".
neverball_run() {
  local size=$1 home="$work/nbhome"
  shift
  rm -rf "$home"; mkdir -p "$home/.neverball"
  printf 'stats 1\nfps 1\nvsync 0\nnice 0\naniso 0\nfullscreen 0\nwidth %s\nheight %s\n' "${size%x*}" "${size#*x}" \
    >"$home/.neverball/neverballrc"
  env "$@" HOME="$home" DISPLAY="$display" SDL_AUDIODRIVER=dummy taskset -c "$cpus" \
    stdbuf -oL /usr/games/neverball -l map-easy/easy.sol >"$work/nb.out" 2>"$work/nb.err" &
  local pid=$!
  for _ in $(seq 1 300); do [ -s "$work/nb.out" ] && break; sleep 0.05; done
  sleep 1; DISPLAY=$display xdotool key Return
  sleep "$warm"
  local from; from=$(wc -l <"$work/nb.out")
  local keys=(Left Right Left Up Right Left Right Down)
  for k in $(seq 0 $((seconds - 1))); do
    DISPLAY=$display xdotool keydown "${keys[$((k % 8))]}"; sleep 1; DISPLAY=$display xdotool keyup "${keys[$((k % 8))]}"
  done
  local rss; rss=$(awk '$1=="VmHWM:"{print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  local fps; fps=$(tail -n +"$((from + 1))" "$work/nb.out" | awk 'NF==2 && $1 ~ /^[0-9]+$/ {n++; s+=$1} END{if(n) printf "%.1f", s/n; else print "0"}')
  echo "$fps $(awk -v k="$rss" 'BEGIN{printf "%.1f", k/1024}')"
}

# "median (min-max)" of column $2 of file $1.
summary() {
  cut -d' ' -f"$2" "$1" | sort -g | awk '{v[NR]=$1} END{printf "%s (%s-%s)", v[int((NR+1)/2)], v[1], v[NR]}'
}
median() { cut -d' ' -f"$2" "$1" | sort -g | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }

echo "desktop under Xvfb + Mesa software GL ($(nproc) cores, both programs on cores $cpus), $runs runs of ${seconds} s after ${warm} s"
[ "${BENCH_COLD:-0}" = 1 ] && echo "orvball with an empty cache folder (its programs and Mesa's shader cache) per run: first frames are cold starts"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for size in $sizes; do
  for r in $(seq 1 "$runs"); do
    [ "$with_neverball" = 1 ] && neverball_run "$size" >>"$work/nb-$size"
    [ "$with_neverball" = 1 ] && [ "$with_fitted" = 1 ] && neverball_run "$size" "${fitted_env[@]}" >>"$work/nbfit-$size"
    for scene in $levels; do
      for q in $qualities; do orvball_run "$scene" "$q" "$size" >>"$work/$scene-q$q-$size"; done
    done
  done
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
names=(Low Medium High)
# The game thread's split is the medians of each part, in ms per frame: the frame's play, issuing
# the scene's drawing, the UI, the swap (with a software renderer mostly waiting for its pixels).
printf '%-9s %-22s %-22s %-20s %-18s %-12s %s\n' size run fps peak_rss_mb first_frame_ms vs_neverball \
  "thread play/draw/ui/swap ms"
for size in $sizes; do
  nb=0
  if [ "$with_neverball" = 1 ]; then
    nb=$(median "$work/nb-$size" 1)
    printf '%-9s %-22s %-22s %-20s %-18s\n' "$size" "neverball easy" "$(summary "$work/nb-$size" 1)" \
      "$(summary "$work/nb-$size" 2)" "-"
    if [ "$with_fitted" = 1 ]; then
      printf '%-9s %-22s %-22s %-20s %-18s\n' "$size" "neverball easy fitted" "$(summary "$work/nbfit-$size" 1)" \
        "$(summary "$work/nbfit-$size" 2)" "-"
    fi
  fi
  for scene in $levels; do
    for q in $qualities; do
      f="$work/$scene-q$q-$size"
      ratio=$(awk -v a="$(median "$f" 1)" -v b="$nb" 'BEGIN{if (b > 0) printf "%.2fx", a/b; else print "-"}')
      split="$(median "$f" 4)/$(median "$f" 5)/$(median "$f" 6)/$(median "$f" 7)"
      printf '%-9s %-22s %-22s %-20s %-18s %-12s %s\n' "$size" "orvball $scene ${names[$q]}" "$(summary "$f" 1)" \
        "$(summary "$f" 2)" "$(summary "$f" 3)" "$ratio" "$split"
    done
  done
done
