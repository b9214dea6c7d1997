#!/bin/sh
# The flat DXF as a user's CAD program meets it: LibreCAD prints it, headless, to a PDF of at
# least one page, for the paper and for a stated sheet. LibreCAD reports a file it cannot read
# by writing no PDF, so the PDF itself is the check.
design="$1"
librecad="$2"
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
command -v pdfinfo >/dev/null 2>&1 || { echo "pdfinfo missing"; exit 1; }
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work"
export HOME="$work"

for case in "letter:--stations 10%" "bed:--sheet 600x400 --stations 5% --planform elliptical"; do
  name=${case%%:*}
  # shellcheck disable=SC2086
  "$design" ${case#*:} --dxf "$name.dxf" > /dev/null 2> err.txt || { echo "$name: $(cat err.txt)"; fail=1; continue; }
  timeout 120 "$librecad" dxf2pdf -o "$name.pdf" "$name.dxf" > out.txt 2>&1
  pages=$(pdfinfo "$name.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
  [ "${pages:-0}" -ge 1 ] || { echo "$name: LibreCAD printed no PDF"; cat out.txt; fail=1; }
  grep -q "DONE" out.txt || { echo "$name: LibreCAD did not finish printing"; cat out.txt; fail=1; }
done
exit $fail
