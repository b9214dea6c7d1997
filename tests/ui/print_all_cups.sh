#!/usr/bin/env bash
# Print All on a real print system: a cupsd of this test's own (its own configuration, spool
# and socket, nothing shared with the machine's print system) with a cups-pdf queue as the
# default destination. The report is printed by the program as it ships (PrintAllDriver) and
# the PDF that cups-pdf makes of the job is read back with poppler. Then the queue is stopped,
# and then made to reject jobs: each time the program must say so and go on.
#
# Usage: print_all_cups.sh PRINT_ALL_DRIVER
# Exit 0 on success, 1 on a failed check, 77 (skipped) where no such print system can run.
set -u
driver=$(realpath "$1")
queue=TarvexPdf
title="Tarvex Print for sample data for a cruise prop"

skip() { echo "SKIPPED: $*"; exit 77; }
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

[ "$(id -u)" = 0 ] || skip "cups-pdf writes its files only under a cupsd that runs as root"
for tool in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/sbin/cupsdisable /usr/sbin/cupsreject lpstat cancel pdfinfo pdftotext pdftoppm convert; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -x "$backend" ] && [ -r "$ppd" ] || skip "cups-pdf is not installed"

# cups-pdf writes to the directory its system configuration names for the job's user.
user=$(id -un)
home=$(getent passwd "$user" | cut -d: -f6)
out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
out=${out:-'${HOME}/PDF'}
out=${out//'${HOME}'/$home}
out=${out//'${USER}'/$user}

work=$(mktemp -d /tmp/tarvex-print-all-XXXXXX)
chmod 755 "$work"
mkdir -p "$work"/{spool,cache,state,log,run,home}
# The filters run as lp and need a temporary directory they can write.
install -d -m 1777 "$work/tmp"

cat > "$work/cupsd.conf" <<CONF
Listen $work/cups.sock
LogLevel info
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$work/cups-files.conf" <<CONF
ServerRoot $work
RequestRoot $work/spool
TempDir $work/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
Printcap $work/printcap
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
CONF

/usr/sbin/cupsd -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" &
cupsd_pid=$!
made_pdfs=()
cleanup() {
  kill "$cupsd_pid" 2>/dev/null
  wait "$cupsd_pid" 2>/dev/null
  for f in "${made_pdfs[@]}"; do rm -f "$f"; done
  if [ "$failures" -gt 0 ] && [ -f "$work/log/error_log" ]; then
    echo "--- cupsd log"; grep -v '^D' "$work/log/error_log" | tail -n 30
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Clients, Qt's print support among them, find this cupsd by its socket; the user's own
# lpoptions and printer variables stay out of it.
export CUPS_SERVER=$work/cups.sock HOME=$work/home
unset PRINTER LPDEST
for _ in $(seq 100); do
  lpstat -r >/dev/null 2>&1 && break
  sleep 0.1
done
lpstat -r >/dev/null 2>&1 || { fail "the test's cupsd did not start"; exit 1; }
lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" 2>/dev/null || { fail "cannot add the cups-pdf queue"; exit 1; }
lpadmin -d "$queue" || { fail "cannot make the queue the default"; exit 1; }

run_program() {  # actions...; output in $work/run/program.out
  (cd "$work/run" && QT_QPA_PLATFORM=offscreen timeout 120 "$driver" "$@" >program.out 2>program.err)
  status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/run/program.err")"
}

jobs_done() {  # waits until no job of the queue is pending or processing
  for _ in $(seq 600); do
    [ -z "$(lpstat -o "$queue" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}

# --- One Print All, read back -----------------------------------------------------------
touch "$work/before"
sleep 1  # cups-pdf's file must be newer than the mark even on a coarse clock
run_program calculate print close
grep -q '^MESSAGE' "$work/run/program.out" && fail "Print All showed: $(grep '^MESSAGE' "$work/run/program.out")"
grep -qx 'DONE print' "$work/run/program.out" || fail "Print All did not run"
jobs_done || fail "the job did not finish within a minute"
for _ in $(seq 100); do
  pdf=$(find "$out" -maxdepth 1 -name '*.pdf' -newer "$work/before" 2>/dev/null | head -n 1)
  [ -n "$pdf" ] && break
  sleep 0.1
done
if [ -z "${pdf:-}" ]; then
  fail "cups-pdf wrote no PDF to $out"
else
  made_pdfs+=("$pdf")
  info=$(pdfinfo "$pdf")
  echo "$info" | grep -qx 'Pages: *5' || fail "not five pages: $(echo "$info" | grep Pages)"
  echo "$info" | grep -q '^Page size: *595 x 842 pts (A4)' || fail "not A4: $(echo "$info" | grep 'Page size')"
  # cupsd's page log names the job: one job, under the report's title.
  jobs=$(grep -c "$queue" "$work/log/page_log")
  [ "$jobs" -eq 1 ] || fail "$jobs jobs instead of one"
  grep -q " $title " "$work/log/page_log" || fail "no job titled '$title': $(cat "$work/log/page_log")"
  # The printed PDF has been through PostScript and Ghostscript, which keep the glyphs but not
  # what characters they are; the lines are read from the job's document as cupsd received it.
  document="$work/spool/d00001-001"
  [ "$(pdfinfo "$document" 2>/dev/null | sed -n 's/^Title: *//p')" = "$title" ] ||
    fail "the job's document is not titled '$title'"
  [ "$(pdfinfo "$document" 2>/dev/null | sed -n 's/^Pages: *//p')" = 5 ] || fail "the job's document has not five pages"
  text=$(pdftotext -layout -f 1 -l 1 "$document" -)
  for line in "Aircraft or Propeller Type or Name: *sample data for a cruise prop" "Number of blades: *2" \
              "Airfoil: *NACA 4415/Clark Y" "Pitch (inches): *81.1" "Diameter (inches): *67.9" \
              "Efficiency (percent): *89"; do
    echo "$text" | grep -q "$line" || fail "first page lacks '$line'"
  done
  # Every printed page carries ink; the last one holds the graphs' negative, dark lines on white.
  pdftoppm -gray -r 30 "$pdf" "$work/page" 2>/dev/null
  for page in "$work"/page*.pgm; do
    dark=$(convert "$page" -threshold 50% -negate -format '%[fx:mean]' info: 2>/dev/null)
    awk -v d="${dark:-0}" 'BEGIN { exit !(d > 0.001) }' || fail "$(basename "$page") is empty (dark share ${dark:-none})"
  done
  [ -f "$work/page-4.pgm" ] || fail "no fourth page rendered"
fi

# --- A stopped queue, then one that rejects jobs: a message, and the program goes on -------
check_refusal() {  # what; expected words in the message
  run_program calculate print calculate close
  grep -q "^MESSAGE .*$2" "$work/run/program.out" ||
    fail "$1: no message with '$2': $(cat "$work/run/program.out")"
  grep -qx 'DONE close' "$work/run/program.out" || fail "$1: the program did not go on to close"
  [ "$(grep -c '^DONE calculate' "$work/run/program.out")" -eq 2 ] || fail "$1: Calculate after Print All did not run"
}
/usr/sbin/cupsdisable "$queue"
check_refusal "stopped queue" "stopped"
# The report waits in the stopped queue; it goes, not to the printer, before the queue starts.
[ -n "$(lpstat -o "$queue")" ] || fail "stopped queue: the report is not waiting in the queue"
cancel -a "$queue"
/usr/sbin/cupsenable "$queue"
/usr/sbin/cupsreject "$queue"
check_refusal "queue rejecting jobs" "not accepting"

[ "$failures" -eq 0 ] && echo "Print All on a cups-pdf queue: all checks passed"
[ "$failures" -eq 0 ]
