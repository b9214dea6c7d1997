#!/bin/sh
# The design-file type as desktops see it: shared-mime-info's own compiler accepts the XML and
# maps *.tarvex to the type that the desktop entry says the program opens.
set -e
src="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/packages"
cp "$src/resources/tarvex-mime.xml" "$dir/packages/tarvex.xml"
# It notes that a temporary folder is not on the XDG search path; only a failure matters.
if ! out=$(update-mime-database "$dir" 2>&1); then echo "$out"; exit 1; fi
grep -qx '50:application/x-tarvex-design:\*\.tarvex' "$dir/globs2" || { echo "no glob for *.tarvex"; exit 1; }
grep -qx 'application/x-tarvex-design application/json' "$dir/subclasses" || { echo "not a kind of JSON"; exit 1; }
grep -qx 'MimeType=application/x-tarvex-design;' "$src/resources/tarvex.desktop" || { echo "desktop entry opens no designs"; exit 1; }
grep -qx 'Exec=tarvex %f' "$src/resources/tarvex.desktop" || { echo "desktop entry passes no file"; exit 1; }
