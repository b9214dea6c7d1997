#!/bin/sh
# The design-file type as desktops see it: shared-mime-info's own compiler accepts the XML and
# maps *.tarvex to the type that the desktop entry says the program opens.
set -e
src="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/packages"
cp "$src/resources/tarvex-mime.xml" "$dir/packages/tarvex.xml"
update-mime-database "$dir"
grep -qx '50:application/x-tarvex-design:\*\.tarvex' "$dir/globs2" || { echo "no glob for *.tarvex"; exit 1; }
grep -qx 'application/x-tarvex-design application/json' "$dir/subclasses" || { echo "not a kind of JSON"; exit 1; }
