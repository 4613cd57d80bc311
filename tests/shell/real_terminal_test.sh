#!/usr/bin/env bash
# The door in real terminals, read off the screen as a person sees it.
#
# 1. A telnet caller: a real telnet server (inetutils telnetd, -E running the
#    wallnote-door wrapper on a cooked pseudo-terminal) behind socat on a
#    loopback port chosen at run time, and a real telnet client inside tmux
#    (80x25), typed at with send-keys and read with capture-pane: the title,
#    the menu with its rule, reading a message, editing one with Backspace,
#    quitting. tmux keeps only UTF-8 on its screen; the door finds that out
#    itself (WALLNOTE_CHARSET=auto: the terminal's cursor report after é) and
#    speaks UTF-8 to this caller. Then fifty quits with telnetd
#    and the door pinned to one CPU (taskset), each showing the farewell; and
#    nc, plink -raw and plink -telnet on a socket through wallnote-direct,
#    each writing and saving a two-line message.
# 2. The sysop's local visit inside tmux: the UTF-8 box-drawing rule on the
#    screen and the terminal's stty settings the same before and after.
#
#   tests/shell/real_terminal_test.sh [BUILD_FOLDER]   (default: build)
test_name="real terminal test"
. "$(dirname "$0")/tmux_screen.sh" "$@"
telnetd=$(command -v telnetd || echo /usr/sbin/telnetd)
rule=$(printf '═%.0s' $(seq 33))

mkdir "$work/node1"
printf 'THE LAKESIDE BBS\r\nAlex\r\nKeeper\r\n%s\r\n38400 BAUD,N,8,1\r\n0\r\n%s\r\n%s\r\nLakeside\r\n1\r\n%s\r\n' \
  COM1 John Smith 10 >"$work/node1/DORINFO1.DEF"
printf 'THE LAKESIDE BBS\r\nAlex\r\nKeeper\r\n%s\r\n38400 BAUD,N,8,1\r\n0\r\n%s\r\n%s\r\nLakeside\r\n1\r\n%s\r\n' \
  COM0 Alex Keeper 99 >"$work/node1/LOCAL.DEF"

# --- 1. A telnet caller.
cat >"$work/door-login" <<EOF
#!/bin/sh
WALLNOTE_CHARSET=auto exec "$build/wallnote-door" "$work/node1/DORINFO1.DEF" "$board"
EOF
chmod +x "$work/door-login"
# Port 0: the system picks a free port, and socat says which in its log.
listening_port() {
  local found=
  for ((i = 0; i < 250; i++)); do
    found=$(sed -n 's/.*listening on .*:\([0-9][0-9]*\)$/\1/p' "$1" 2>/dev/null | head -1 || true)
    [ -n "$found" ] && break
    sleep 0.02
  done
  [ -n "$found" ] || fail "socat did not say its port: $(cat "$1")"
  printf '%s' "$found"
}
socat -d -d TCP-LISTEN:0,bind=127.0.0.1,reuseaddr \
  EXEC:"$telnetd -h -E $work/door-login",nofork 2>"$work/socat.log" &
server_pid=$!
port=$(listening_port "$work/socat.log")

tmux -S "$tmux_socket" -f /dev/null new-session -d -s door -x 80 -y 25 "telnet 127.0.0.1 $port; sleep 30"
see "Wallnote 1.0r"
see "Press any key to continue..."
keys x
see "Wallnote 1.0r Available Commands"
see "$rule"
at_end "$menu_prompt"

keys r
see "to Read?"
keys 3
see "WALLNOTE 1.0R MESSAGE 3"
see "This slot is free: press E at the menu to write here."
at_end "$menu_prompt"

keys e
see "Message To Edit"
keys 5
at_end '^:$'
type_corrected "from tmux"
end_line
save_message
grep -q 'Hello from tmux' "$board/wallnote.an5" || fail "message 5 does not hold the corrected line"
if grep -q 'Hellx' "$board/wallnote.an5"; then fail "Backspace did not erase the slip"; fi

keys r
see "to Read?"
keys 5
see "Hello from tmux"
at_end "$menu_prompt"
keys q
# telnetd ends the connection as soon as the door has ended, without reading
# what is still in the pseudo-terminal; the door gives it the time to.
see "Now returning you to The Lakeside BBS..."
see "Connection closed by foreign host."
for ((i = 0; i < 250; i++)); do
  grep -q 'EXITED: John Smith' "$board/wallnote.log" && break
  sleep 0.02
done
grep -q 'EXITED: John Smith' "$board/wallnote.log" || fail "no EXITED line after the telnet visit"
echo "real terminal: telnet caller through telnetd and socat on port $port passed"
tmux -S "$tmux_socket" kill-server 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
server_pid=

# --- 1b. Fifty quits behind telnetd, with telnetd and the door pinned to one
# CPU, where telnetd ends the connection right after the door: the farewell
# reaches the caller every time.
socat -d -d TCP-LISTEN:0,bind=127.0.0.1,reuseaddr,fork \
  EXEC:"taskset -c 0 $telnetd -h -E $work/door-login" 2>"$work/socat-quits.log" &
server_pid=$!
port=$(listening_port "$work/socat-quits.log")
lost=0
for ((visit = 1; visit <= 50; visit++)); do
  # A tmux server of its own for each visit: one that is still going away
  # takes no new session.
  tmux_socket=$work/tmux-quit-$visit
  tmux -S "$tmux_socket" -f /dev/null new-session -d -s door -x 80 -y 25 "telnet 127.0.0.1 $port; sleep 30"
  see "Press any key to continue..."
  keys x
  at_end "$menu_prompt"
  keys q
  see "Connection closed by foreign host."
  screen | grep -qF "Now returning you to The Lakeside BBS..." || lost=$((lost + 1))
  tmux -S "$tmux_socket" kill-server 2>/dev/null || true
done
[ "$lost" -eq 0 ] || fail "the farewell was lost in $lost of 50 quits behind telnetd on one CPU"
echo "real terminal: 50 quits behind telnetd on one CPU, every farewell seen"
stop_server

# --- 1c. Raw and telnet clients on a socket with no BBS in between (nc,
# plink -raw and plink -telnet, in a terminal that sends LF for Enter or CR
# as it is) write and save a two-line message through wallnote-direct.
socat -d -d TCP-LISTEN:0,bind=127.0.0.1,reuseaddr,fork \
  EXEC:"env WALLNOTE_BOARD=$board WALLNOTE_DOOR=$build/wallnote $top/scripts/wallnote-direct" \
  2>"$work/socat-direct.log" &
server_pid=$!
port=$(listening_port "$work/socat-direct.log")
slot=6
for client in "nc 127.0.0.1 $port" "plink -raw -P $port 127.0.0.1" "plink -telnet -P $port 127.0.0.1"; do
  tmux_socket=$work/tmux-slot-$slot
  tmux -S "$tmux_socket" -f /dev/null new-session -d -s door -x 80 -y 25 "$client; sleep 30"
  # A client that sends whole lines needs Enter after a one-key answer; a
  # telnet client in character mode sends the key at once, and an Enter
  # after it would answer the next question.
  enter=Enter
  case $client in *-telnet*) enter= ;; esac
  see "Press any key to continue..."
  keys x $enter
  at_end "$menu_prompt"
  # A telnet client says its terminal type (xterm), and the terminal's
  # cursor report after é then shows UTF-8; the raw clients' terminals hold
  # the report in their line until Enter, too late, so they get code page 437.
  [ -n "$enter" ] || see "$rule"
  keys e $enter
  see "Message To Edit"
  keys "$slot" $enter
  at_end '^:$'
  keys -l "first line by ${client%% *}"
  end_line
  keys -l "second line"
  end_line
  save_message $enter
  keys q $enter
  see "Now returning you to Wallnote..."
  tmux -S "$tmux_socket" kill-server 2>/dev/null || true
  grep -q "first line by ${client%% *}" "$board/wallnote.an$slot" ||
    fail "$client: message $slot does not hold its first line"
  grep -q 'second line' "$board/wallnote.an$slot" || fail "$client: message $slot lacks its second line"
  echo "real terminal: $client wrote and saved a two-line message"
  slot=$((slot + 1))
done
stop_server

# --- 2. The sysop's local visit.
tmux_socket=$work/tmux-local
cat >"$work/local-visit" <<EOF
#!/bin/sh
stty -a >"$work/stty.before"
"$build/wallnote-door" "$work/node1/LOCAL.DEF" "$board"
echo "door status \$?" >"$work/local.status"
stty -a >"$work/stty.after"
sleep 30
EOF
chmod +x "$work/local-visit"
tmux -S "$tmux_socket" -f /dev/null new-session -d -s door -x 80 -y 25 "$work/local-visit"
see "Press any key to continue..."
keys x
see "You have control over Wallnote."
see "$rule"
at_end "$menu_prompt"
keys q
see "Now returning you to The Lakeside BBS..."
for ((i = 0; i < 250; i++)); do
  [ -s "$work/stty.after" ] && break
  sleep 0.02
done
[ "$(cat "$work/local.status" 2>/dev/null)" = "door status 0" ] || fail "the local visit did not end with status 0"
diff "$work/stty.before" "$work/stty.after" >&2 || fail "the terminal's settings changed"
echo "real terminal: local sysop visit passed (UTF-8 rule shown, stty -a unchanged)"
