#!/bin/sh
# tarvex-design --step as a user runs it: the designer itself loads no OpenCASCADE library, a run
# with --step becomes tarvex-design-step beside it and prints what it prints without --step, and
# without that program beside it --step is refused with the reason and no file.
design="$1"
step="$2"
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

if ldd "$design" | grep 'libTK'; then echo "tarvex-design loads OpenCASCADE"; fail=1; fi
ldd "$step" | grep -q 'libTKSTEP' || { echo "tarvex-design-step does not load OpenCASCADE's STEP writer"; fail=1; }

"$design" --format json > plain.json 2>&1 || { echo "plain run failed"; fail=1; }
"$design" --format json --step=blade.step > step.json 2> err.txt || { echo "--step failed: $(cat err.txt)"; fail=1; }
cmp -s plain.json step.json || { echo "standard output differs with --step"; fail=1; }
[ -s err.txt ] && { echo "unexpected messages: $(cat err.txt)"; fail=1; }
head -n 1 blade.step | grep -q '^ISO-10303-21;' || { echo "blade.step is no STEP file"; fail=1; }

mkdir alone
cp "$design" alone/
./alone/"$(basename "$design")" --step lost.step > /dev/null 2> err.txt
status=$?
[ "$status" -eq 3 ] || { echo "--step without tarvex-design-step ended with $status"; fail=1; }
grep -q "Cannot make the STEP solid: cannot run .*tarvex-design-step" err.txt || { echo "no reason: $(cat err.txt)"; fail=1; }
[ -e lost.step ] && { echo "a STEP file was written without its program"; fail=1; }
exit $fail
