#!/bin/sh
# The installed program's exit statuses, as a script calling it sees them.
prog="$1"
fail=0
expect() {
  want=$1; shift
  "$prog" "$@" >/dev/null 2>&1
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "tarvex-design $*: exit status $got, expected $want"
    fail=1
  fi
}
expect 0
expect 0 --format json --planform elliptical
expect 2 --rpm 1199
expect 2 --power 12x
expect 3 --tip-speed 300
expect 2 --stations 3
expect 3 --stl /nonexistent-folder/blade.stl
# An empty file name is refused by every flag that takes one, never taken as "no file".
for flag in --save --input --stl --dxf --build-sheet; do
  expect 2 $flag ""
done
work=$(mktemp -d)
# A file that cannot be written exits 3, --save too; a write-protected one is not replaced.
echo kept > "$work/f.tarvex"
chmod 444 "$work/f.tarvex"
expect 3 --save "$work/f.tarvex"
expect 3 --stl "$work/f.tarvex"
[ "$(cat "$work/f.tarvex")" = kept ] || { echo "a write-protected file was replaced"; fail=1; }
# A flag that does not fit the blade is refused before anything is printed.
for flags in "--stations 3" "--hub-end 1000" "--stl $work/b.stl --hub-radius 1e308" \
             "--stl $work/b.stl --hub-height 1e-300" "--stl $work/b.stl --hub-radius 1000in" \
             "--strength --hub-radius 1e300in" "--strength --hub-height 1e300mm"; do
  printed=$("$prog" $flags 2>/dev/null)
  got=$?
  [ "$got" -eq 2 ] || { echo "tarvex-design $flags: exit status $got, expected 2"; fail=1; }
  [ -z "$printed" ] || { echo "tarvex-design $flags: printed the design before refusing"; fail=1; }
done
chmod 644 "$work/f.tarvex"
rm -rf "$work"
out=$("$prog" --format json --tip-speed 300 2>/dev/null)
case "$out" in *'"outcome": "TipSpeedTooLow"'*) ;; *) echo "no JSON for a failed design"; fail=1 ;; esac
err=$("$prog" --alpha x 2>&1 >/dev/null)
[ "$err" = "--alpha: 'x' is not a valid floating point value." ] || { echo "unexpected message: $err"; fail=1; }
exit $fail
