#!/usr/bin/env bash
# The generated content that is committed (the level scenes, meshes, textures and sounds) is what
# its scripts make today: each script runs into a scratch folder and every file it writes must
# equal, byte for byte, the committed one. After changing a script, run it and commit its output.
set -u
root=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

mkdir -p "$scratch/assets/scenes/layouts"
cp "$root/assets/scenes/build.json" "$scratch/assets/scenes/"
# levelgen and the textures write into ./assets; the meshes and sounds into the folder given.
(cd "$scratch" && python3 "$root/scripts/levelgen/build.py" > /dev/null) || { echo "scripts/levelgen/build.py failed"; status=1; }
(cd "$scratch" && python3 "$root/scripts/make-textures.py" > /dev/null) || { echo "scripts/make-textures.py failed"; status=1; }
python3 "$root/scripts/make-meshes.py" "$scratch/assets" > /dev/null || { echo "scripts/make-meshes.py failed"; status=1; }
python3 "$root/scripts/make-sounds.py" "$scratch/assets" > /dev/null || { echo "scripts/make-sounds.py failed"; status=1; }

written=$(cd "$scratch" && find assets -type f | sort)
count=$(printf '%s\n' "$written" | grep -c .)
if [ "$count" -lt 60 ]; then
  echo "the scripts wrote only $count files: the check itself is broken"
  exit 1
fi
for file in $written; do
  if [ ! -f "$root/$file" ]; then
    echo "$file is made by the scripts but not committed"
    status=1
  elif ! cmp -s "$scratch/$file" "$root/$file"; then
    echo "$file differs from what its script makes now"
    status=1
  fi
done
# A level scene or layout that no script makes any more is stale.
for file in $(cd "$root" && ls assets/scenes/level[1-9]*.json assets/scenes/layouts/*.json 2>/dev/null); do
  [ -f "$scratch/$file" ] || { echo "$file is committed but no script makes it"; status=1; }
done

[ "$status" -eq 0 ] && echo "the $count generated files match their scripts"
exit "$status"
