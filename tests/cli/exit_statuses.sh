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
out=$("$prog" --format json --tip-speed 300 2>/dev/null)
case "$out" in *'"outcome": "TipSpeedTooLow"'*) ;; *) echo "no JSON for a failed design"; fail=1 ;; esac
err=$("$prog" --alpha x 2>&1 >/dev/null)
[ "$err" = "'x' is not a valid floating point value." ] || { echo "unexpected message: $err"; fail=1; }
exit $fail
