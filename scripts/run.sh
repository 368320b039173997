#!/usr/bin/env bash
# Runs the program on its own private database holding the demo shop.
# Installs and builds first as needed; the server stops when the program ends.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/build.sh"
build=${QV_BUILD_DIR:-$top/build}
run=${QV_RUN_DIR:-$build/run}
export XDG_CONFIG_HOME="$run/config"
"$top/scripts/db.sh" demo "$run/db" "$XDG_CONFIG_HOME/Quorvane/Quorvane.ini"
trap '"$top/scripts/db.sh" stop "$run/db"' EXIT
echo "Demo shop: user admin, password admin (cashier: cashier / 1234)"
"$build/bin/Quorvane" "$@"
