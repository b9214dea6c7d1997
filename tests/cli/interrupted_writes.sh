#!/bin/sh
# tarvex-design stopped by SIGTERM (or killed by SIGKILL) while it writes: no temporary file is left, the old file is
# as it was, and no tarvex-report is left running to replace it later.
design="$1"
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# Waits up to 60 s for a temporary file of our pattern beside $1; true when one appeared.
await_temporary() {
  i=0
  while [ $i -lt 6000 ]; do
    ls -A | grep -q "^\.$1\.tmp[0-9]*-[0-9]*\$" && return 0
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.01
    i=$((i + 1))
  done
  return 1
}

stop_mid_write() {
  signal=$1; want=$2; target=$3; shift 3
  echo "old content" > "$target"
  "$design" "$@" >/dev/null 2>&1 &
  pid=$!
  if ! await_temporary "$target" $pid; then
    echo "$*: no temporary file appeared while it ran"; fail=1
    wait $pid
    return
  fi
  kids=$(pgrep -P $pid)
  kill -"$signal" $pid
  wait $pid
  got=$?
  [ "$got" -eq "$want" ] || { echo "$*: exit status $got after SIG$signal, expected $want"; fail=1; }
  # The report program is the child; give it a moment to end on the signal passed on.
  for kid in $kids; do
    i=0
    while kill -0 "$kid" 2>/dev/null && [ $i -lt 500 ]; do sleep 0.01; i=$((i + 1)); done
    if kill -0 "$kid" 2>/dev/null; then echo "$*: child $kid still running"; fail=1; kill -KILL "$kid"; fi
  done
  sleep 0.2
  left=$(ls -A | grep '\.tmp')
  [ -z "$left" ] || { echo "$*: left $left"; fail=1; }
  [ "$(cat "$target")" = "old content" ] || { echo "$*: $target was replaced"; fail=1; }
  rm -f "$target"
}

# Many stations of a large blade, near the bound of pages: the templates take seconds to draw
# (the straight blade's: the carved root's round sections would take more than the bound).
stop_mid_write TERM 143 t.pdf --templates t.pdf --stations 0.25% --paper a4 --blades 2 --power 400 --rpm 2000 --root straight
# A designer killed outright cannot pass the signal on: the report program ends with its parent.
stop_mid_write KILL 137 t.pdf --templates t.pdf --stations 0.25% --paper a4 --blades 2 --power 400 --rpm 2000 --root straight
exit $fail
