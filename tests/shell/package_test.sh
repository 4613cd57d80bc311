#!/usr/bin/env bash
# Makes the Debian package of a build (cpack -G DEB), unpacks it into a
# scratch folder with dpkg-deb -x (nothing is installed on the machine) and
# checks what a Debian user looks for in it (the manual, the licence, the
# changelog, lintian), and runs the door from there as a BBS would: the
# wrapper with a drop file and the sample board, a whole visit over standard
# I/O, then display mode.
#   tests/shell/package_test.sh build-release
set -euo pipefail
build=$(cd "${1:?usage: package_test.sh BUILD_FOLDER}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/wallnote-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package test: $1" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "cpack made no single .deb"; fi
dpkg-deb -x "${debs[0]}" "$work/root"
doc=usr/share/doc/wallnote
for f in usr/bin/wallnote usr/bin/wallnote-door usr/bin/wallnote-direct usr/share/man/man1/wallnote.1.gz \
  usr/share/wallnote/board/wallnote.cfg usr/share/wallnote/board/new.msg \
  $doc/README.md $doc/docs/bbs/no-bbs.md $doc/copyright $doc/changelog.Debian.gz; do
  [ -f "$work/root/$f" ] || fail "the package has no $f"
done
for f in wallnote wallnote-door wallnote-direct; do
  [ -x "$work/root/usr/bin/$f" ] || fail "$f is not executable"
done
man=$work/root/usr/share/man/man1
zcat "$man/wallnote.1.gz" | head -1 | grep -q '^\.TH WALLNOTE 1' || fail "the manual page is not wallnote(1)"
for f in wallnote-door wallnote-direct; do
  [ "$(readlink "$man/$f.1.gz")" = wallnote.1.gz ] || fail "man $f does not lead to wallnote(1)"
done
# The manual names the folders the package puts things in.
if zcat "$man/wallnote.1.gz" | grep -q '@[A-Z]*@'; then fail "the manual page has a placeholder left"; fi
zcat "$man/wallnote.1.gz" | grep -qF '/usr/share/wallnote/board/' ||
  fail "the manual page does not name the package's sample board"
head -1 "$work/root/$doc/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in Debian's machine-readable format"
grep -qx 'Copyright: 2026 The Wallnote developers' "$work/root/$doc/copyright" ||
  fail "copyright names no copyright holder"
zcat "$work/root/$doc/changelog.Debian.gz" | head -1 |
  grep -qx "wallnote ($(dpkg-deb -f "${debs[0]}" Version)) unstable; urgency=medium" ||
  fail "the changelog's first entry is not this package's version"

"$(dirname "$0")/../../tools/lint-package" "${debs[0]}" || fail "lintian does not pass the package"
echo "package: $(basename "${debs[0]}"), $(dpkg-deb -f "${debs[0]}" Architecture)," \
  "$(stat -c %s "${debs[0]}") bytes"

# The sysop's board, from the sample, and a BBS's node folder.
board=$work/board
cp -r "$work/root/usr/share/wallnote/board" "$board"
mkdir "$work/node1"
printf 'THE LAKESIDE BBS\r\nAlex\r\nKeeper\r\nCOM1\r\n38400 BAUD,N,8,1\r\n0\r\nJohn\r\nSmith\r\nLakeside\r\n1\r\n10\r\n' \
  >"$work/node1/DORINFO1.DEF"

# Keys go in only once the door shows its prompt: it drops what was typed ahead.
mkfifo "$work/keys"
cd "$work/node1"
"$work/root/usr/bin/wallnote-door" DORINFO1.DEF "$board" <"$work/keys" >"$work/caller" 2>"$work/local" &
door=$!
exec 3>"$work/keys"
wait_for() {
  for ((i = 0; i < 500; i++)); do
    grep -qF "$1" "$work/caller" && return 0
    sleep 0.02
  done
  fail "the caller never saw \"$1\""
}
wait_for "Press any key to continue..."
printf x >&3
wait_for "for Commands)"
printf q >&3
wait_for "Now returning you to The Lakeside BBS..."
exec 3>&-
status=0
wait "$door" || status=$?
[ "$status" -eq 0 ] || fail "the visit ended with status $status"
grep -q 'ENTERED: John Smith' "$board/wallnote.log" || fail "no ENTERED line in the board's log"

"$work/root/usr/bin/wallnote-door" /F 1 "$board" </dev/null >"$work/shown" 2>/dev/null ||
  fail "display mode ended with status $?"
grep -q 'WALLNOTE 1.0R MESSAGE' "$work/shown" || fail "display mode showed no message"
echo "package: a visit and display mode ran from the unpacked package"
