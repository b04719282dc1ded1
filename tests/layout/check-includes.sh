#!/usr/bin/env bash
# Third-party headers (SDL, OpenGL, Bullet, SQLite, Dear ImGui, JSON, HTTP) belong under engine/ only,
# and game code and platform/ include nothing of the engine: the platform headers are the contract.
set -u
root="$1"
status=0

third_party='#include[[:space:]]*[<"](SDL|GL/|GLES|epoxy/|btBullet|Bullet|LinearMath/|sqlite3|imgui|nlohmann/|httplib|stb_)'
for dir in platform controller ball level combat menus online autopilot app; do
  [ -d "$root/$dir" ] || continue
  if grep -rnE "$third_party" "$root/$dir" --include='*.h' --include='*.cpp'; then
    echo "third-party headers above are included outside engine/ (in $dir/)"
    status=1
  fi
done

for dir in platform controller ball level combat menus online autopilot; do
  [ -d "$root/$dir" ] || continue
  if grep -rnE '#include[[:space:]]*"engine/' "$root/$dir" --include='*.h' --include='*.cpp'; then
    echo "engine headers above are included by $dir/, which may use platform/ only"
    status=1
  fi
done

[ "$status" -eq 0 ] && echo "includes keep to their layers"
exit "$status"
