#!/usr/bin/env bash
# The memory an idle node keeps: NODES doors of one build (64 unless given)
# at the main menu, each blocked in poll() waiting for its caller's key, beside
# cat blocked in read() on a FIFO and a minimal static C program blocked in
# read(), built here with the system's C compiler. Prints per process the
# resident size (RSS), the proportional share (PSS: what one more process
# costs, the pages of a program file being shared by all that run it), the
# private memory and of it the dirty part (memory no other process can
# share), then the PSS of all NODES doors together (smaps_rollup).
#   cmake --preset release && cmake --build --preset release
#   benchmarks/idle_nodes.sh [DOOR [NODES]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
door=$(realpath "${1:-$top/build-release/wallnote}")
nodes=${2:-64}

work=$(mktemp -d "${TMPDIR:-/tmp}/wallnote-idle-XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$top"/examples/board/* "$work"/
cd "$work"
printf '#include <unistd.h>\nint main(void) { char c; return (int)read(0, &c, 1); }\n' >reader.c
cc -static -Os -o reader reader.c
# Written back first: pages of a file not yet on the disk count as dirty.
sync reader
# A visit with no keys creates the board, then ends at its first wait.
WALLNOTE_LINK=stdio "$door" caller.def </dev/null >/dev/null 2>&1 || true

# Starts one process on a FIFO whose write end this shell keeps open (on
# descriptor 10 + n), so the process waits for input for good.
fd=10
start_on_fifo() {
  local fifo="$work/in$fd"
  mkfifo "$fifo"
  "$@" <"$fifo" >/dev/null 2>&1 &
  pids+=($!)
  eval "exec $fd>\"$fifo\""
  fd=$((fd + 1))
}

# Waits until the process blocks in the kernel function call names (a
# pattern: kernels name the FIFO read anon_pipe_read or pipe_read).
wait_in() {
  local pid=$1 call=$2
  for ((i = 0; i < 500; i++)); do
    # shellcheck disable=SC2053 # call is a pattern
    [[ "$(cat "/proc/$pid/wchan" 2>/dev/null)" == $call ]] && return 0
    sleep 0.01
  done
  echo "process $pid never waited in $call" >&2
  return 1
}

# Prints "RSS PSS PRIVATE DIRTY" in KiB, summed over the pids given.
memory() {
  for pid in "$@"; do cat "/proc/$pid/smaps_rollup"; done |
    awk '/^Rss:/ { r += $2 } /^Pss:/ { p += $2 } /^Private_Clean:/ { c += $2 }
         /^Private_Dirty:/ { d += $2 } END { printf "%d %d %d %d\n", r, p, c + d, d }'
}

doors=()
for ((n = 0; n < nodes; n++)); do
  start_on_fifo env WALLNOTE_LINK=stdio "$door" caller.def
  doors+=("${pids[-1]}")
  # The key for the title screen: the door goes on to the main menu.
  printf x >&$((fd - 1))
done
for pid in "${doors[@]}"; do wait_in "$pid" do_sys_poll; done
start_on_fifo cat
cat_pid=${pids[-1]}
start_on_fifo ./reader
reader_pid=${pids[-1]}
wait_in "$cat_pid" '*pipe_read'
wait_in "$reader_pid" '*pipe_read'

printf '%-34s %10s %10s %12s %12s\n' process "RSS (KiB)" "PSS (KiB)" "private (KiB)" "dirty (KiB)"
read -r rss pss private dirty < <(memory "${doors[@]}")
printf '%-34s %10d %10d %12d %12d\n' "door at the main menu (mean of $nodes)" \
  $((rss / nodes)) $((pss / nodes)) $((private / nodes)) $((dirty / nodes))
read -r rss pss private dirty < <(memory "$cat_pid")
printf '%-34s %10d %10d %12d %12d\n' "cat blocked in read()" "$rss" "$pss" "$private" "$dirty"
read -r rss pss private dirty < <(memory "$reader_pid")
printf '%-34s %10d %10d %12d %12d\n' "static C program in read()" "$rss" "$pss" "$private" "$dirty"
read -r rss pss private dirty < <(memory "${doors[@]}")
echo "$nodes idle doors in all: $((pss / 1024)).$(((pss % 1024) * 10 / 1024)) MiB PSS ($door, $(stat -c %s "$door") bytes)"
