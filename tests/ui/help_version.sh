#!/usr/bin/env bash
# `tarvex --help` and `--version` answer without a display (they are answered before Qt starts,
# so no platform plugin is asked for) and report an output they could not write.
#
# Usage: help_version.sh TARVEX VERSION
set -u
program=$1
version=$2
fail=0
check() { if ! eval "$1"; then echo "FAILED: $1"; fail=1; fi; }

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
help=$("$program" --help); status=$?
check '[ $status -eq 0 ]'
check '[[ $help == "Usage: tarvex [Qt options] [DESIGN.tarvex]"* ]]'
check '[[ $help == *"--version"* ]]'
check '[ "$("$program" -h)" = "$help" ]'
check '[ "$("$program" --version)" = "tarvex $version" ]'
"$program" --help > /dev/full 2> /dev/null; status=$?
check '[ $status -eq 3 ]'
exit $fail
