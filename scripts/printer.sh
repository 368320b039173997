#!/usr/bin/env bash
# Without a default printer, prints go to the preview window: the program
# folder gets an empty qvn.txt and one line says so. With a default printer
# nothing changes. An existing qvn.txt is always kept.
#
#     printer.sh <program folder>
set -euo pipefail
folder=$1
if LC_ALL=C lpstat -d 2>/dev/null | grep -q '^system default destination: '; then
  exit 0
fi
[ -e "$folder/qvn.txt" ] || : > "$folder/qvn.txt"
echo "No default printer: prints open in the preview window ($folder/qvn.txt)."
