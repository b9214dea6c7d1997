#!/usr/bin/env bash
# The program as it ships, started over a settings file whose places are as large as an int
# goes, and closed again: no overflow on the way (the sanitizer build aborts on one), and the
# places it writes back are ones a window system can hold.
#
# Usage: start_up_places.sh PRINT_ALL_DRIVER
set -u
driver=$(realpath "$1")
work=$(mktemp -d /tmp/tarvex-start-up-XXXXXX)
trap 'rm -rf "$work"' EXIT
cat > "$work/Tarvex.ini" <<'INI'
[Main]
Top=2147483647
Left=-2147483648
[Graph]
Top=2147483647
Left=2147483647
Height=2147483647
Width=-2147483648
[Table]
Top=-2147483648
Left=0x7FFFFFFF
INI
(cd "$work" && QT_QPA_PLATFORM=offscreen timeout 120 "$driver" close >out 2>err)
status=$?
fail=0
if [ "$status" -ne 0 ]; then
  echo "the program ended with status $status:"; cat "$work/err"; fail=1
fi
grep -q '^MESSAGE' "$work/out" && { echo "unexpected message: $(grep '^MESSAGE' "$work/out")"; fail=1; }
# Every stored place and size within 16 bits; the eight of the three windows above are all
# written back (later windows add sections of their own).
values=$(grep -E '^(Top|Left|Height|Width)=' "$work/Tarvex.ini" | cut -d= -f2)
first=$(awk '/^\[/{s=$0} /^(Top|Left|Height|Width)=/ && (s=="[Main]"||s=="[Graph]"||s=="[Table]")' "$work/Tarvex.ini" | wc -l)
[ "$first" -eq 8 ] || { echo "not eight places written back:"; cat "$work/Tarvex.ini"; fail=1; }
for v in $values; do
  if [ "$v" -lt -32768 ] || [ "$v" -gt 32767 ]; then echo "place $v written back"; fail=1; fi
done
exit $fail
