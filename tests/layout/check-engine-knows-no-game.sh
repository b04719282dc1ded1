#!/usr/bin/env bash
# The engine is game-agnostic: nothing under engine/ includes a game folder or names a part of the
# game (a component type the game registers, its ball, its flow states, its buttons). What a
# runner must know of the game comes through the game hooks that app/ fills in.
set -u
root="$1"
status=0

if grep -rnE '#include[[:space:]]*"(controller|ball|level|combat|menus|online|autopilot|app)/' "$root/engine" \
     --include='*.h' --include='*.cpp'; then
  echo "engine/ includes the game above"
  status=1
fi

# Every component type name the game registers, and the names the game's contract gives its
# ball, route, flow states and buttons.
names=$(grep -rhoE 'add<[^>]+>\("[^"]+"' "$root"/{controller,ball,level,combat,menus,online,autopilot} \
          --include='*.cpp' | sed -E 's/.*\("//; s/"$//' | sort -u)
if [ -z "$names" ]; then
  echo "found no component type registered by the game: the check itself is broken"
  exit 1
fi
names="$names aPlayer AutopilotRoute leveldone Playing Fade Replay"
for name in $names; do
  if grep -rnF "\"$name\"" "$root/engine" --include='*.h' --include='*.cpp'; then
    echo "the game's name \"$name\" appears under engine/ above"
    status=1
  fi
done

[ "$status" -eq 0 ] && echo "engine/ knows no game"
exit "$status"
