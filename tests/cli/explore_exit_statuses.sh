#!/bin/sh
# tarvex-explore's exit statuses and streams as a script calling it sees them.
prog="$1"
fail=0
small="--airfoil 11 --blades 2,3 --alpha 0:6:1 --tip-speed 600:800:100"
expect() {
  want=$1; shift
  "$prog" "$@" >/dev/null 2>&1
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "tarvex-explore $*: exit status $got, expected $want"
    fail=1
  fi
}
expect 0 $small
expect 2 $small --rpm 1199
expect 2 $small --blades 7
expect 3 $small --max-diameter 1
# In SI the tip speeds are metres per second: 600 to 800 of them are out of range.
expect 2 $small --units si
expect 0 --airfoil 11 --blades 2,3 --alpha 0:6:1 --tip-speed 182.88:243.84:30.48 --units si
# Standard error is not a terminal here: no progress line, nothing at all on success.
err=$("$prog" $small --format csv 2>&1 >/dev/null)
[ -z "$err" ] || { echo "unexpected standard error: $err"; fail=1; }
# A full disk: the write fails, the program says so and exits 3.
if [ -w /dev/full ]; then
  err=$("$prog" $small 2>&1 >/dev/full)
  got=$?
  [ "$got" -eq 3 ] || { echo "/dev/full: exit status $got, expected 3"; fail=1; }
  [ "$err" = "write error" ] || { echo "/dev/full: unexpected message: $err"; fail=1; }
fi
exit $fail
