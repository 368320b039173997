#!/usr/bin/env bash
# Builds everything and runs every test against a private MariaDB that the
# test run starts and stops itself.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/build.sh"
build=${QV_BUILD_DIR:-$top/build}
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
