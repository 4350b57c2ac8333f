#!/usr/bin/env bash
# Resident memory of the game at its menu, and its start-up times, as a
# player's window sees them: the game in a window on a virtual X display
# (Xvfb, drawing with Mesa's llvmpipe), a fresh data folder each run, the
# resident set read from /proc 3 s after the menu is ready. Prints each run
# and the medians of RUNS runs (default 5).
#   scripts/measure-menu.sh [PROGRAM] [WxH]
set -euo pipefail
program=${1:-build/release/bin/janggi}
size=${2:-720x1280}
runs=${RUNS:-5}
display=:${MEASURE_DISPLAY:-77}
work=$(mktemp -d)
Xvfb "$display" -screen 0 1920x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
printf 'until MenuScene 30\nwait 6\n' > "$work/script.txt"
rss=() first=() menu=()
for i in $(seq "$runs"); do
  trace="$work/trace$i.jsonl"
  DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} JANGGI_LOG=warn "$program" \
    --size "$size" --server embedded:0 --data-dir "$work/data$i" \
    --script "$work/script.txt" --trace "$trace" >/dev/null 2>&1 &
  pid=$!
  until grep -q menu_ready "$trace" 2>/dev/null; do sleep 0.05; done
  sleep 3
  kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  wait "$pid"
  ff=$(grep -o '"kind":"first_frame"[^}]*' "$trace" | grep -o 'wall_ms":[0-9.]*' | cut -d: -f2)
  [[ -n "$ff" ]] || ff=$(grep '"first_frame"' "$trace" | grep -o 'wall_ms":[0-9.]*' | cut -d: -f2)
  mr=$(grep '"menu_ready"' "$trace" | grep -o 'wall_ms":[0-9.]*' | cut -d: -f2)
  echo "run $i: menu rss $((kb / 1024)) MB, first frame ${ff} ms, menu ready ${mr} ms"
  rss+=("$kb") first+=("$ff") menu+=("$mr")
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "median of $runs at $size: menu rss $(( $(median "${rss[@]}") / 1024 )) MB," \
     "first frame $(median "${first[@]}") ms, menu ready $(median "${menu[@]}") ms"
