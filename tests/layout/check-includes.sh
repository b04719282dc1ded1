#!/usr/bin/env bash
# Third-party headers (SDL, OpenGL, Bullet, SQLite, Dear ImGui, JSON, OpenSSL) belong under engine/ only,
# and game code and platform/ include nothing of the engine: the platform headers are the contract.
set -u
root="$1"
status=0

third_party='#include[[:space:]]*[<"](SDL|GL/|GLES|epoxy/|btBullet|Bullet|LinearMath/|sqlite3|imgui|nlohmann/|openssl/|stb_|emscripten)'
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

# The window layer draws through engine/desktop/Gl.h, which the browser build maps to WebGL 2;
# a file that takes libepoxy's header straight does not build for the browser.
if grep -rn '#include[[:space:]]*<epoxy/gl.h>' "$root/engine" --include='*.h' --include='*.cpp' | grep -v 'engine/desktop/Gl.h:'; then
  echo "files above include <epoxy/gl.h>: include \"engine/desktop/Gl.h\" instead"
  status=1
fi

[ "$status" -eq 0 ] && echo "includes keep to their layers"
exit "$status"
