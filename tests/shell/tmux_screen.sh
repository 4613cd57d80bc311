# Sourced by the shell tests that run callers' terminals inside tmux (80x25)
# and read the door off the screen as a person sees it:
#
#   test_name="real terminal test"
#   . "$(dirname "$0")/tmux_screen.sh" "$@"
#
# The first argument is the build folder (default: build). It sets top,
# build, work (a scratch folder, gone at exit), tmux_socket, pane (the tmux
# session that screen and keys work on, "door" unless the test changes it)
# and board (the sample board in work, with neither drop files nor menu
# files, so the door shows its built-in menu with its rule). At exit the tmux
# server and server_pid (when the test set it) are ended. A test may define
# more_on_failure to print more when it fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/wallnote-$(basename "$0" .sh)-XXXXXX")
tmux_socket=$work/tmux
pane=door
server_pid=
export LANG=C.UTF-8 LC_ALL=C.UTF-8
cleanup() {
  tmux -S "$tmux_socket" kill-server 2>/dev/null || true
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Ends the server the test started last.
stop_server() {
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=
}
fail() {
  echo "$test_name: $1" >&2
  echo "--- the screen of $pane:" >&2
  screen >&2 || true
  if declare -F more_on_failure >/dev/null; then more_on_failure >&2; fi
  exit 1
}
screen() { tmux -S "$tmux_socket" capture-pane -p -J -t "$pane"; }
keys() { tmux -S "$tmux_socket" send-keys -t "$pane" "$@"; }
# Waits until the screen shows text (a fixed string).
see() {
  for ((i = 0; i < 500; i++)); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.02
  done
  fail "the screen never showed \"$1\""
}
# Waits until the screen's last line that is not empty matches a pattern
# (grep -E): the door is then waiting there. A key is typed only then, since
# the door drops keys typed ahead of a wait.
at_end() {
  for ((i = 0; i < 500; i++)); do
    screen | sed 's/[[:space:]]*$//' | grep -v '^$' | tail -n 1 | grep -qE -- "$1" && return 0
    sleep 0.02
  done
  fail "the screen never ended in \"$1\""
}
menu_prompt='for Commands\) -=\]\*$'
# In the editor: types "Hello " and the text, with a typing slip put right
# with Backspace (DEL from tmux, as from xterm) on the way.
type_corrected() {
  keys -l "Hellx"
  keys BSpace
  keys -l "o $1"
}
# Ends the editor's line with Enter, waits for the next line's prompt.
end_line() {
  keys Enter
  at_end '^:$'
}
# Ends the message with an empty line, saves it and takes no colour (the
# arguments are the keys typed after the "." that says so).
save_message() {
  keys Enter
  see "Save Your Message?"
  keys Enter
  see "View Filters?"
  keys . "$@"
  see "Saved!"
  at_end "$menu_prompt"
}

board=$work/board
cp -r "$top/examples/board" "$board"
rm -f "$board"/*.def "$board"/*.DEF "$board"/menu.asc "$board"/menu.ans
