#!/usr/bin/env bash
# Runs the program on its own private database holding the demo shop.
# Installs and builds first as needed (the program and its program folder's
# files only: no tests); the server stops when the program ends.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/build.sh" program
build=${QV_BUILD_DIR:-$top/build}
run=${QV_RUN_DIR:-$build/run}
export XDG_CONFIG_HOME="$run/config"

# The demo's program folder, apart from the build's, so that what the demo
# leaves there (qvn.txt, a chosen wallpaper) never reaches the tests. Files
# the build made anew replace older copies; newer ones stay.
program=$run/program
mkdir -p "$program"
find "$build/bin" -maxdepth 1 -type f \( ! -perm -u+x -o -name Quorvane -o -name '*.so' \) \
  -exec cp -u -p {} "$program/" \;
"$top/scripts/printer.sh" "$program"

"$top/scripts/db.sh" demo "$run/db" "$XDG_CONFIG_HOME/Quorvane/Quorvane.ini"
trap '"$top/scripts/db.sh" stop "$run/db"' EXIT
echo "Demo shop: user admin, password admin (cashier: cashier / 1234)"
"$program/Quorvane" "$@"
