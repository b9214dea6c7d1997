#!/usr/bin/env bash
# Screenshots of every window in its states, to be looked at: the program on Xvfb under the
# openbox window manager, at 100 % and 200 % (QT_SCALE_FACTOR) on 1280x1024 and 1600x1200
# screens, one folder each: OUTDIR/<width>x<height>-<percent>/<state>-<window>.png.
#
# Usage: window_shots.sh WINDOW_SHOTS_DRIVER OUTDIR
set -eu
driver=$(realpath "$1")
out=$(realpath -m "$2")
command -v Xvfb >/dev/null && command -v openbox >/dev/null || { echo "needs Xvfb and openbox"; exit 77; }
for size in 1280x1024 1600x1200; do
  for scale in 1 2; do
    dir="$out/$size-$((scale * 100))"
    mkdir -p "$dir"
    work=$(mktemp -d /tmp/tarvex-shots-XXXXXX)
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    display=":$(cat "$work/display")"
    DISPLAY=$display openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    (cd "$work" && DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale timeout 900 "$driver" "$dir") \
      >"$dir/log.txt" 2>&1 || echo "the driver failed at $size, $((scale * 100)) %: see $dir/log.txt"
    kill "$wm" "$xvfb" 2>/dev/null || true
    wait "$wm" "$xvfb" 2>/dev/null || true
    rm -rf "$work"
  done
done
