#!/usr/bin/env bash
# Compares two builds of the door side by side: the fully static release build
# and the everyday build (C library linked dynamically). For each: the file
# size, the time to start, show one message in display mode and end (the cost
# of every start, also of a logon-sequence display), and the memory of an idle
# node (a caller at the first prompt, the door blocked in poll()).
#   cmake --build --preset release && cmake --build --preset default
#   benchmarks/static_vs_dynamic.sh [STATIC_DOOR [DYNAMIC_DOOR [RUNS [NODES]]]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
static=${1:-$top/build-release/wallnote}
# shellcheck disable=SC2034 # read through ${!name}
dynamic=${2:-$top/build/wallnote}
runs=${3:-300}
nodes=${4:-8}

work=$(mktemp -d "${TMPDIR:-/tmp}/wallnote-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$top"/examples/board/* "$work"/
cd "$work"
# A visit with no keys creates the board, then ends at its first wait.
WALLNOTE_LINK=stdio "$static" caller.def </dev/null >/dev/null 2>&1 || true

# Median start-up time in ms of each door, the two run in turn so that both
# see the same load on the machine.
start_ms() {
  local b e door
  : >"$work/static.ms"
  : >"$work/dynamic.ms"
  for ((i = 0; i < runs; i++)); do
    for door in static dynamic; do
      b=$EPOCHREALTIME
      "${!door}" /F </dev/null >/dev/null
      e=$EPOCHREALTIME
      echo "$b $e" >>"$work/$door.ms"
    done
  done
  for door in static dynamic; do
    awk '{ print ($2 - $1) * 1000 }' "$work/$door.ms" | sort -n |
      awk '{ v[NR] = $1 } END { printf "%.3f\n", v[int((NR + 1) / 2)] }' >"$work/$door.median"
  done
}

# Prints "RSS PSS DIRTY" in KiB per node, averaged over NODES idle nodes of
# the same door (each at its first prompt, blocked in poll()). Pages of the
# program file are shared by every node running it, so PSS is what one more
# node costs; DIRTY is the memory no other process can share.
idle_memory() {
  local door=$1 pids=() fifos=() n
  for ((n = 0; n < nodes; n++)); do
    fifos+=("$work/keys$n")
    rm -f "${fifos[n]}"
    mkfifo "${fifos[n]}"
    WALLNOTE_LINK=stdio "$door" caller.def <"${fifos[n]}" >/dev/null 2>&1 &
    pids+=($!)
    # Holding the write end open keeps the caller on the line.
    eval "exec $((10 + n))>\"\${fifos[n]}\""
  done
  for pid in "${pids[@]}"; do
    for ((i = 0; i < 200; i++)); do
      [ "$(cat "/proc/$pid/wchan" 2>/dev/null)" = do_sys_poll ] && break
      sleep 0.01
    done
  done
  for pid in "${pids[@]}"; do cat "/proc/$pid/smaps_rollup"; done |
    awk -v n="$nodes" '/^Rss:/ { rss += $2 } /^Pss:/ { pss += $2 } /^Private_Dirty:/ { dirty += $2 }
         END { printf "%d %d %d\n", rss / n, pss / n, dirty / n }'
  for ((n = 0; n < nodes; n++)); do eval "exec $((10 + n))>&-"; done
  wait "${pids[@]}" || true
}

printf '%-10s %10s %12s %12s %12s %12s\n' build bytes "start (ms)" "RSS (KiB)" "PSS (KiB)" "dirty (KiB)"
start_ms
for name in static dynamic; do
  read -r rss pss dirty < <(idle_memory "${!name}")
  printf '%-10s %10s %12s %12s %12s %12s\n' "$name" "$(stat -c %s "${!name}")" \
    "$(cat "$work/$name.median")" "$rss" "$pss" "$dirty"
done
echo "start: median of $runs runs of display mode; memory: per node with $nodes idle nodes (smaps_rollup)"
