#!/bin/sh
# tarvex-analyze's exit statuses as a script calling it sees them.
prog="$1"
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
expect() {
  want=$1; shift
  "$prog" "$@" >/dev/null 2>&1
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "tarvex-analyze $*: exit status $got, expected $want"
    fail=1
  fi
}
expect 0
expect 0 --format csv --at-airspeed 0,100,200
expect 0 --units si --format json --at-airspeed 50 --at-rpm 2000:2400:200
expect 2 --at-rpm x
expect 2 --prop "$tmp/none"
printf 'name\n 2\n 0.5 5.8\n -0.3 1.2\n 0.028 0.05 0.02 0.5\n 70000 -0.7\n 1 1 1\n 0 0 0\n 0.1 0.02 20\n 0.05 0.02 10\n' > "$tmp/p"
expect 2 --prop "$tmp/p" --rated-power 10 --rated-rpm 5000
expect 3 --tip-speed 300
expect 3 --repitch static-rpm=100000
expect 3 --jsbsim "$tmp/no/such/file.xml"
expect 3 --save "$tmp/no/such/design.tarvex"
err=$("$prog" --prop "$tmp/p" --rated-power 10 --rated-rpm 5000 2>&1 >/dev/null)
case "$err" in *"line 10: the radii must increase"*) ;; *) echo "unexpected message: $err"; fail=1 ;; esac
for out in "--at-airspeed 0,100" --help --version; do
  # shellcheck disable=SC2086
  "$prog" $out > /dev/full 2>/dev/null
  [ $? -eq 3 ] || { echo "tarvex-analyze $out to a full disk is not exit 3"; fail=1; }
done
# A file-size limit: every file the run writes fails with a message and exit 3, never a kill by
# SIGXFSZ; the old file is kept and no temporary is left.
for flag in --csv --save --jsbsim --write-prop; do
  echo old > "$tmp/limited"
  err=$( (ulimit -f 0; "$prog" $flag "$tmp/limited" 2>&1 >/dev/null) )
  got=$?
  [ "$got" -eq 3 ] || { echo "tarvex-analyze $flag under ulimit -f 0: exit status $got, expected 3"; fail=1; }
  case "$err" in *"File too large"*) ;; *) echo "tarvex-analyze $flag under ulimit -f 0: message: $err"; fail=1 ;; esac
  [ "$(cat "$tmp/limited")" = old ] || { echo "tarvex-analyze $flag under ulimit -f 0 replaced the file"; fail=1; }
  [ -z "$(ls -A "$tmp" | grep '\.tmp')" ] || { echo "tarvex-analyze $flag left a temporary: $(ls -A "$tmp")"; fail=1; }
done
err=$( (ulimit -f 0; "$prog" --at-airspeed 0,100 2>&1 >"$tmp/stdout") )
got=$?
[ "$got" -eq 3 ] && [ "$err" = "write error" ] || { echo "tarvex-analyze to a limited file: $got $err"; fail=1; }
exit $fail
