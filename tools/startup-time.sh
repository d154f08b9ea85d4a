#!/usr/bin/env bash
# Start-up figures of the built program: wall time from starting the process until it has run
# its first game frame and exited (headless, the level generated), and until its first frame was
# drawn offscreen and written out. Each is the median of RUNS runs (default 20) on a fresh save
# folder; the exit is included, so the figures are upper bounds of "start to first frame".
#   tools/startup-time.sh [BUILD_DIR]      (default build)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$here/build}/app/longhand"
runs="${RUNS:-20}"
[ -x "$program" ] || { echo "startup-time: no program at $program (build the longhand target first)" >&2; exit 2; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

median_ms() {  # runs "$@" RUNS times, prints the median wall time in milliseconds
  local times=() i start end
  for ((i = 0; i < runs; i++)); do
    rm -rf "$scratch/save"
    start=$(date +%s%N)
    "$@" --save-dir "$scratch/save" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)] / 1000}'
}

# The program's own figure: from before the engine starts (the process loaded, the command line
# read) to the end of the frames it ran.
inside_ms() {
  local i times=()
  for ((i = 0; i < runs; i++)); do
    rm -rf "$scratch/save"
    times+=($("$program" --headless --frames 1 --save-dir "$scratch/save" 2>/dev/null |
              awk '/ frames, / {printf "%d", $(NF-1) * 1000000}'))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)] / 1000}'
}

inside=$(inside_ms)
headless=$(median_ms "$program" --headless --frames 1)
drawn=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy median_ms "$program" --headless --frames 1 \
          --screenshot "$scratch/first.png")
printf 'start to first headless game frame (level generated): %s ms (goal <= 50 ms)\n' "$headless"
printf '  of which engine start and first frame, timed inside the program: %s ms\n' "$inside"
printf 'start to first offscreen-drawn frame (1080x1920, written as PNG): %s ms\n' "$drawn"
