#!/usr/bin/env bash
# The door server with real RLogin clients, read off the screen as a person
# sees it. The server runs as systemd's Accept=yes runs it, under
# systemd-socket-activate --inetd -a on a loopback port (dual-stack, so an
# IPv4 caller arrives as an IPv4-mapped IPv6 peer); three callers of three
# BBS sections use one board at once, each in tmux (80x25):
#   PuTTY's plink -rlogin over IPv6, its BBS known by its address;
#   rsh-client's rlogin with "[DP]mary" as the remote user, known by its tag;
#   rsh-client's rlogin for a BBS that sends the user first (user = client).
# Then the unit files of docs/door-server.md pass systemd-analyze verify.
#
#   tests/shell/rlogin_clients_test.sh [BUILD_FOLDER]   (default: build)
test_name="rlogin clients test"
. "$(dirname "$0")/tmux_screen.sh" "$@"
more_on_failure() {
  echo "--- the server:"
  cat "$work/server.log" || true
}
# One key for the door. PuTTY's rlogin never takes the local terminal out of
# line mode, so plink's caller sends each key with Enter (a lone LF, which the
# door takes as Enter and drops as type-ahead) and Backspace is the local
# terminal's; rlogin's caller sends keys one by one.
press() {
  keys "$1"
  if [ "$pane" = lks ]; then keys Enter; fi
}
secret_line() { printf '%s\n' "$1" | "$build/wallnote" --hash-secret; }
cat >"$board/wallnote.bbs" <<EOF
# tmux keeps only UTF-8 on its screen. plink's caller types in line mode,
# where no cursor report reaches the door, so its section says UTF-8; the
# rlogin callers' charset is found (their terminal type is tmux's, so the
# door asks the terminal where é left its cursor).
[LKS]
name = Lakeside BBS
from = ::1
charset = utf-8
[DP]
name = DoorParty
from = 127.0.0.1
$(secret_line dp-secret)
[SYN]
name = Synchronet Hub
from = 127.0.0.0/8
user = client
$(secret_line syn-secret)
EOF
chmod 644 "$board/wallnote.bbs"

port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET6); s.bind(("::", 0)); print(s.getsockname()[1])')
systemd-socket-activate --inetd -a -l "$port" "$build/wallnote" --rlogin "$board" \
  >"$work/server.log" 2>&1 &
server_pid=$!
for ((i = 0; i < 250; i++)); do
  grep -qs "Listening on" "$work/server.log" && break
  sleep 0.02
done

start() {
  pane=$1
  tmux -S "$tmux_socket" -f /dev/null new-session -d -s "$1" -x 80 -y 25 "$2; echo CLOSED; sleep 30"
}
start lks "plink -rlogin -6 -P $port -l mary ::1"
start dp "rlogin -8 -E -p $port -i dp-secret -l '[DP]mary' 127.0.0.1"
start syn "rlogin -8 -E -p $port -i mary -l syn-secret 127.0.0.1"

# All three at the title at once: one board, three BBSes.
for pane in lks dp syn; do
  see "Press any key to continue..."
  screen | head -n 1 | grep -q "Wallnote 1.0r" || fail "the title is not on the top line"
done
for pane in lks dp syn; do
  press x
  see "Wallnote 1.0r Available Commands"
  at_end "$menu_prompt"
done

pane=lks
press r
see "to Read?"
press 3
see "WALLNOTE 1.0R MESSAGE 3"
at_end "$menu_prompt"

save() {
  pane=$1
  press e
  see "Message To Edit"
  press "$2"
  at_end '^:$'
  type_corrected "from $1"
  end_line
  if [ "$pane" = lks ]; then save_message Enter; else save_message; fi
}
save lks 5
save dp 6
save syn 7
grep -q 'Hello from lks' "$board/wallnote.an5" || fail "message 5 does not hold the corrected line"
grep -q 'Hello from dp' "$board/wallnote.an6" || fail "message 6 does not hold the corrected line"
grep -q 'Hello from syn' "$board/wallnote.an7" || fail "message 7 does not hold the corrected line"
if grep -q 'Hellx' "$board"/wallnote.an[567]; then fail "Backspace did not erase the slip"; fi

# Quitting closes the connection: each client ends.
for pane in lks dp syn; do
  press q
  see "CLOSED"
done
for name in "mary [LKS]" "mary [DP]" "mary [SYN]"; do
  grep -qF "EXITED: $name" "$board/wallnote.log" || fail "no EXITED line for $name"
done
echo "rlogin clients: plink and rlogin callers of three BBSes on port $port passed"

# The unit files, as a sysop installs them, with this build's door and user.
mkdir "$work/units"
sed -e "s|/usr/bin/wallnote|$build/wallnote|" -e "s|/srv/wallnote/board|$board|" \
  -e "s|=wallnote$|=root|" "$top/examples/door-server/wallnote-rlogin@.service" \
  >"$work/units/wallnote-rlogin@.service"
cp "$top/examples/door-server/wallnote-rlogin.socket" "$work/units/"
systemd-analyze verify "$work/units/wallnote-rlogin.socket" "$work/units/wallnote-rlogin@.service" \
  || fail "systemd-analyze verify found faults in the unit files"
echo "rlogin clients: systemd-analyze verify passed"
