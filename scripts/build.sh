#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/: every
# target, or only the targets named (build.sh program).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/deps.sh"
build=${QV_BUILD_DIR:-$top/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${QV_BUILD_TYPE:-RelWithDebInfo} >/dev/null
fi
# Make moc look at every source again: a header new since the last build is
# otherwise not always seen with Ninja.
rm -f "$build"/*_autogen/timestamp "$build"/*/*_autogen/timestamp
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
