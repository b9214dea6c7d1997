#!/bin/sh
# tarvex-validate given a case folder from someone else: every row a way to break it, with the
# exit status and the words its message must hold; nothing may be written outside the polar
# folder, and no shell may run anything the case names.
prog="$1"
data="$2"
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
mkdir cases polars
# expect STATUS WORDS ARGS...: the status and a message holding WORDS
expect() {
  want=$1; words=$2; shift 2
  err=$("$prog" "$@" 2>&1 >/dev/null)
  got=$?
  [ "$got" -eq "$want" ] || { echo "tarvex-validate $*: exit status $got, expected $want ($err)"; fail=1; }
  case "$err" in *"$words"*) ;; *) echo "tarvex-validate $*: message lacks '$words': $err"; fail=1 ;; esac
}
head='name x
blades 2
diameter 10 in
reynolds 50000
'
rows='stations
0.2 0.1 30 s
1 0.05 10 s
points
0.3 0.1 0.05 5000
'
# A section named to break out of a quoted shell word: refused as the file is read.
printf '%ssection s x'"'"';touch${IFS}PWNED;'"'"'.dat 0 chord\n%s' "$head" "$rows" > cases/inject.case
expect 1 "inject.case: line 5: a coordinate file lies beside the case file" --cases cases --polars polars --xfoil true
[ ! -e PWNED ] && [ ! -e polars/PWNED ] && [ ! -e cases/PWNED ] || { echo "a case's section name ran a command"; fail=1; }
rm cases/inject.case
# A propeller file outside the case folder: refused, nothing of it shown.
printf 'name x\nqprop ../../../../etc/passwd\nruns\n5 14020 2.6 0.03\n' > cases/passwd.case
expect 1 "passwd.case: line 2: a QPROP file lies beside the case file" --cases cases --polars polars
err=$("$prog" --cases cases --polars polars 2>&1 >/dev/null)
case "$err" in *root:*) echo "the content of a file outside the folder was shown: $err"; fail=1 ;; esac
rm cases/passwd.case
# The coordinate file a case names, a link in the polar folder to a file outside it.
cp "$data/clarky.dat" cases/
printf '%ssection s clarky.dat 0 chord\n%s' "$head" "$rows" > cases/clarky.case
echo kept > outside
ln -s "$tmp/outside" polars/clarky.dat
expect 1 "clarky.dat: a symbolic link" --cases cases --polars polars --xfoil true
[ "$(cat outside)" = kept ] || { echo "a file outside the polar folder was written through a link"; fail=1; }
rm -r cases polars outside
mkdir cases polars
# A run whose RPM gives a J of 300 digits.
cp "$data/cam6x3.prop" cases/
printf 'name x\nqprop cam6x3.prop\nruns\n5 1e-300 2.6 0.03\n' > cases/slow.case
expect 1 "slow.case: line 4: J lies from 0 to 10" --cases cases --polars polars
rm cases/slow.case
# The case folder missing, not a folder, or without a case.
expect 2 "--cases $tmp/none: cannot be read" --cases "$tmp/none" --polars polars
expect 2 "--cases cases/cam6x3.prop: cannot be read" --cases cases/cam6x3.prop --polars polars
expect 2 "--cases cases: no case files" --cases cases --polars polars
expect 2 "--xfoil names no program" --cases cases --polars polars --xfoil " "
# The table to a full disk.
cp "$data/qprop-cam6x3.case" cases/
"$prog" --cases cases --polars polars > /dev/full 2>"$tmp/err"
got=$?
[ "$got" -eq 3 ] || { echo "tarvex-validate to /dev/full: exit status $got, expected 3"; fail=1; }
grep -q "write error" "$tmp/err" || { echo "tarvex-validate to /dev/full: no message"; fail=1; }
exit $fail
