#!/usr/bin/env bash
# The game's libraries link no cycle: where the game's contract makes two folders call each other
# (the controller and the ball) they are one library, game_core, not two that link each other.
set -u
root="$1"

edges=$(for dir in controller ball level combat menus online autopilot app; do
  [ -f "$root/$dir/CMakeLists.txt" ] || continue
  # One target_link_libraries call a line, after joining continued lines.
  tr '\n' ' ' < "$root/$dir/CMakeLists.txt" | grep -oE 'target_link_libraries\([^)]*\)' |
    sed -E 's/target_link_libraries\(//; s/\)//; s/\b(PUBLIC|PRIVATE|INTERFACE)\b//g' |
    awk '{ for (i = 2; i <= NF; ++i) print $1, $i }'
done)
if [ -z "$edges" ]; then
  echo "found no link of the game's libraries: the check itself is broken"
  exit 1
fi
if ! loop=$(printf '%s\n' "$edges" | tsort 2>&1 > /dev/null); then
  echo "$loop"
  echo "the game's libraries above link each other in a cycle"
  exit 1
fi
echo "the game's libraries link no cycle"
