#!/bin/sh
# tarvex-design --report as a user runs it: the designer itself loads no Qt library, the report
# comes from tarvex-report beside it, and neither touches the desktop program's settings file.
design="$1"
report="$2"
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

if ldd "$design" | grep -i 'libQt'; then
  echo "tarvex-design loads Qt libraries"; fail=1
fi
ldd "$report" | grep -q 'libQt6Gui' || { echo "tarvex-report does not load Qt Gui"; fail=1; }
if ldd "$report" | grep -q 'libQt6Svg'; then echo "tarvex-report loads Qt Svg"; fail=1; fi

# A Tarvex.ini that must stay as it is: a report neither reads nor writes it.
printf '[Main]\nTop=1\n' > Tarvex.ini
before=$(cksum < Tarvex.ini)
if command -v strace >/dev/null 2>&1 && strace -f -qq -o /dev/null true 2>/dev/null; then
  # LeakSanitizer cannot work under ptrace and ends a sanitizer build's programs with a fatal
  # error there: this traced run leaves the leak check to the untraced runs below.
  strace -f -qq -e trace=openat,open,creat,rename,unlink,execve -o trace.txt \
    env -u DISPLAY -u QT_QPA_PLATFORM ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$design" --name "quote ' \" \$HOME; x" --report "my report.pdf" >out.txt 2>err.txt
  status=$?
  if grep -q 'Tarvex.ini' trace.txt; then echo "the report run touched Tarvex.ini:"; grep 'Tarvex.ini' trace.txt; fail=1; fi
  grep -q "$(basename "$report")" trace.txt || { echo "tarvex-report was not run"; fail=1; }
else
  env -u DISPLAY -u QT_QPA_PLATFORM "$design" --name "quote ' \" \$HOME; x" --report "my report.pdf" >out.txt 2>err.txt
  status=$?
fi
[ "$status" -eq 0 ] || { echo "--report ended with $status: $(cat err.txt)"; fail=1; }
[ "$(cksum < Tarvex.ini)" = "$before" ] || { echo "Tarvex.ini changed"; fail=1; }
[ -s err.txt ] && { echo "unexpected messages: $(cat err.txt)"; fail=1; }
env -u DISPLAY -u QT_QPA_PLATFORM "$design" --report untraced.pdf >/dev/null 2>err2.txt
status=$?
[ "$status" -eq 0 ] && [ ! -s err2.txt ] || { echo "untraced --report: $status $(cat err2.txt)"; fail=1; }
# The design is printed as without --report, and the name reached the report unharmed.
"$design" --name "quote ' \" \$HOME; x" > plain.txt
cmp -s out.txt plain.txt || { echo "standard output differs with --report"; fail=1; }
if command -v pdfinfo >/dev/null 2>&1; then
  title=$(pdfinfo "my report.pdf" | sed -n 's/^Title: *//p')
  [ "$title" = "Tarvex Print for quote ' \" \$HOME; x" ] || { echo "report title: $title"; fail=1; }
  pages=$(pdfinfo "my report.pdf" | sed -n 's/^Pages: *//p')
  [ "$pages" = 5 ] || { echo "report pages: $pages"; fail=1; }  # lines, tables, build stations, strength, picture
fi
ls -a | grep -q '\.tmp' && { echo "a temporary file was left: $(ls -a)"; fail=1; }

# Every flag the designer takes reaches the report program, and the strength page is worked out
# in the chosen wood, from the flags or from the design file.
"$design" --material spruce --save spruce.tarvex >/dev/null 2>&1
for flags in "--material spruce" "--density 27.97 --strength-values 10200,5610" "--strength --material spruce" \
             "--input spruce.tarvex" "--material spruce --templates wood-templates.pdf"; do
  rm -f wood.pdf
  # shellcheck disable=SC2086
  "$design" $flags --report wood.pdf >/dev/null 2>err3.txt
  status=$?
  [ "$status" -eq 0 ] && [ -s wood.pdf ] || { echo "--report with $flags: $status $(cat err3.txt)"; fail=1; }
  if command -v pdftotext >/dev/null 2>&1; then
    wood=$(pdftotext wood.pdf - | grep -i -o 'material: *[a-z]*' | head -n 1)
    case "$flags" in
      *density*) want=user ;;
      *) want=spruce ;;
    esac
    case "$wood" in *"$want"*) ;; *) echo "--report with $flags: the strength page says '$wood', not $want"; fail=1 ;; esac
  fi
done
[ -s wood-templates.pdf ] || { echo "--templates with --material wrote nothing"; fail=1; }
# A wood the report cannot use is refused before anything is written.
"$design" --density 1e308 --strength-values 12000,6000 --report refused.pdf >/dev/null 2>&1
[ $? -eq 2 ] && [ ! -e refused.pdf ] || { echo "--density 1e308 --report: not refused"; fail=1; }

# A failed design writes no report; a failed report keeps the old file.
echo old > old.pdf
"$design" --tip-speed 300 --report old.pdf >/dev/null 2>&1
[ $? -eq 3 ] || { echo "failed design with --report: wrong status"; fail=1; }
[ "$(cat old.pdf)" = old ] || { echo "a failed design replaced the report"; fail=1; }

# Without its report program beside it, tarvex-design says so and ends with status 3.
mkdir alone && cp "$design" alone/
err=$(alone/$(basename "$design") --report alone.pdf 2>&1 >/dev/null)
status=$?
[ $status -eq 3 ] || { echo "no report program: status $status"; fail=1; }
case "$err" in *"Cannot run "*"tarvex-report"*) ;; *) echo "no report program: $err"; fail=1 ;; esac
[ -e alone.pdf ] && { echo "a report appeared without its program"; fail=1; }
exit $fail
