#!/usr/bin/env bash
# The README is a landing page and the manual behind it holds together: the README stays short
# enough to read in a few minutes, every relative link in it and in docs/ names a file that
# exists, and the developer guide names every folder of the tree.
set -u
root=$1
status=0
lines=$(wc -l < "$root/README.md")
if ((lines > 250)); then
  echo "README.md has $lines lines; the landing page keeps to 250 and the manual goes in docs/"
  status=1
fi
for page in "$root/README.md" "$root"/docs/*.md; do
  dir=$(dirname "$page")
  # Markdown links and images: ](target) with no scheme; an anchor after # is not checked.
  while IFS= read -r target; do
    file=${target%%#*}
    [[ -z $file ]] && continue
    if [[ ! -e "$dir/$file" ]]; then
      echo "${page#"$root"/}: link to $target names no file"
      status=1
    fi
  done < <(grep -o '](\([^)]*\))' "$page" | sed 's/^](\(.*\))$/\1/' | grep -v '^[a-z][a-z+.-]*:')
done
for folder in "$root"/*/; do
  name=$(basename "$folder")
  [[ $name == build ]] && continue
  if ! grep -q "\`$name/\`" "$root/docs/architecture.md"; then
    echo "docs/architecture.md does not name the folder $name/"
    status=1
  fi
done
exit $status
