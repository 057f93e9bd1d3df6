#!/usr/bin/env bash
# Checks the layering of the product folders: folders include each other in
# one direction only, and the main window's member functions are defined in
# editor/ alone. Exits 1 and names the offending files when either fails.
#
#   scripts/check-layers.sh           check (quiet when all is well)
#   scripts/check-layers.sh --edges   also print every include edge between
#                                     folders, as "from -> to (count)"
set -uo pipefail
cd "$(dirname "$0")/.."

# Product folders: every top-level folder with sources of its own, except the
# tests, benchmarks, fuzz targets and data, which may reach anywhere.
folders=()
for dir in */; do
  dir=${dir%/}
  case $dir in build* | tests | bench | fuzz | data | scripts | docs) continue ;; esac
  compgen -G "$dir/*.cpp" >/dev/null || compgen -G "$dir/*.h" >/dev/null || continue
  folders+=("$dir")
done
is_folder() {
  local f
  for f in "${folders[@]}"; do [[ $f == "$1" ]] && return 0; done
  return 1
}

# "from to file" for each include of another product folder.
edges=$(for from in "${folders[@]}"; do
  for file in "$from"/*.cpp "$from"/*.h; do
    [[ -f $file ]] || continue
    sed -nE 's@^[[:space:]]*#[[:space:]]*include[[:space:]]+"([A-Za-z0-9_]+)/.*@\1@p' "$file" |
      sort -u | while read -r to; do
        [[ $to != "$from" ]] && is_folder "$to" && echo "$from $to $file"
      done
  done
done)

if [[ ${1:-} == --edges ]]; then
  echo "$edges" | awk 'NF { n[$1 " -> " $2]++ } END { for (e in n) print e " (" n[e] ")" }' | sort
fi

status=0

# tsort names the folders of every circle it meets; print the files that make
# each edge among them.
loops=$(echo "$edges" | awk 'NF { print $1, $2 }' | sort -u | tsort 2>&1 >/dev/null |
  sed -nE 's/^tsort: ([^:]+)$/\1/p' | grep -v 'input contains a loop' | sort -u)
if [[ -n $loops ]]; then
  status=1
  echo "Folders that include each other in a circle: $(echo $loops)"
  echo "$edges" | while read -r from to file; do
    [[ -z $from ]] && continue
    grep -qx "$from" <<<"$loops" && grep -qx "$to" <<<"$loops" && echo "  $from -> $to: $file"
  done
fi

# The main window's functions live beside its class.
outside=$(for dir in "${folders[@]}"; do
  [[ $dir == editor ]] && continue
  grep -lE '\bGCMapEditForm::[A-Za-z_~]+[[:space:]]*\(' "$dir"/*.cpp 2>/dev/null
done)
if [[ -n $outside ]]; then
  status=1
  echo "Member functions of GCMapEditForm defined outside editor/:"
  echo "$outside" | sed 's/^/  /'
fi

exit $status
