#!/bin/sh
# The printed report in SI, read back by poppler's pdftotext: the same labelled values as the
# text output in SI, and SI headers in the tables; a design file's units reach the report too.
design="$1"
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
command -v pdftotext >/dev/null 2>&1 || { echo "pdftotext missing"; exit 1; }

"$design" --units si --save si.tarvex --report si.pdf > si.txt 2> err.txt || { echo "SI report: $(cat err.txt)"; fail=1; }
pdftotext -layout si.pdf si-pdf.txt
for label in "Diameter (mm):" "Thrust (N):" "Cruise Airspeed (km/h):" "Cruise Power (kW):"; do
  want=$(grep -F "$label" si.txt | sed 's/^ *//; s/  */ /g')
  [ -n "$want" ] || { echo "text output lacks $label"; fail=1; continue; }
  sed 's/^ *//; s/  */ /g' si-pdf.txt | grep -qF "$want" || { echo "report lacks '$want'"; fail=1; }
done
grep -q '(mm)' si-pdf.txt || { echo "report tables not in mm"; fail=1; }
grep -q '(inches)' si-pdf.txt && { echo "SI report shows inches"; fail=1; }

# From the saved file, without --units: the file names its units. The saved inputs are the
# exact conversions the first run designed with, so the same design follows; the report echoes
# them as the file types them (to the 15 digits a double holds) where the first run showed the
# start-up texts' digits and two more (89.484 kW).
"$design" --input si.tarvex --report file.pdf > /dev/null 2>&1 || { echo "report from a file failed"; fail=1; }
pdftotext -layout file.pdf file-pdf.txt
grep -q 'Cruise Power (kW): *89.484$' si-pdf.txt || { echo "SI report: power not as 89.484"; fail=1; }
grep -q 'Cruise Power (kW): *89.4839845898724$' file-pdf.txt || { echo "report from the file: power not as saved"; fail=1; }
converted='Max Tip Speed|Cruise Airspeed|Cruise Altitude|Cruise Power'
grep -Ev "$converted" si-pdf.txt > si-rest.txt
grep -Ev "$converted" file-pdf.txt > file-rest.txt
cmp -s si-rest.txt file-rest.txt || { echo "report from the file differs"; fail=1; }

"$design" --report us.pdf > /dev/null 2>&1
pdftotext -layout us.pdf us-pdf.txt
grep -q 'Diameter (inches):' us-pdf.txt || { echo "US report lost its inches"; fail=1; }
exit $fail
