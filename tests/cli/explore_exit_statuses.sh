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
# Ranges are first:last:step like every other; a value twice, nan and absurd counts are refused.
expect 0 --airfoil 11 --blades 2:3:1 --alpha 0:6:1 --tip-speed 600:800:100
expect 2 $small --blades 2,2,3
expect 2 $small --static-margin nan
expect 2 $small --static-candidates 4000000000
expect 2 $small --threads 100000
# Standard error is not a terminal here: no progress line, nothing at all on success.
err=$("$prog" $small --format csv 2>&1 >/dev/null)
[ -z "$err" ] || { echo "unexpected standard error: $err"; fail=1; }
# A full disk: the write fails, the program says so and exits 3.
if [ -w /dev/full ]; then
  err=$("$prog" $small 2>&1 >/dev/full)
  got=$?
  [ "$got" -eq 3 ] || { echo "/dev/full: exit status $got, expected 3"; fail=1; }
  [ "$err" = "write error" ] || { echo "/dev/full: unexpected message: $err"; fail=1; }
  for answer in --help --version; do
    "$prog" $answer >/dev/full 2>/dev/null
    got=$?
    [ "$got" -eq 3 ] || { echo "$answer to /dev/full: exit status $got, expected 3"; fail=1; }
  done
fi
# A file-size limit on standard output: the same message and status, never a kill by SIGXFSZ.
limited=$(mktemp)
err=$( (ulimit -f 0; "$prog" $small 2>&1 >"$limited") )
got=$?
[ "$got" -eq 3 ] || { echo "ulimit -f 0: exit status $got, expected 3"; fail=1; }
[ "$err" = "write error" ] || { echo "ulimit -f 0: unexpected message: $err"; fail=1; }
rm -f "$limited"
# SIGINT stops the search: what was found so far, marked as partial, and exit status 130.
# A background job of a script starts with SIGINT ignored, which the program keeps: env gives
# it the default back, as a terminal's foreground job has it.
out=$(mktemp)
env --default-signal=INT "$prog" --format json >"$out" 2>/dev/null &
pid=$!
sleep 2
kill -INT $pid
wait $pid
got=$?
[ "$got" -eq 130 ] || { echo "SIGINT: exit status $got, expected 130"; fail=1; }
grep -q '"partial": true' "$out" || { echo "SIGINT: no partial result"; fail=1; }
rm -f "$out"
exit $fail
