#!/usr/bin/env bash
# The test run's private print scheduler: a cupsd of our own, listening on a
# socket in DIR, with the file printer "TestPrinter" as its default and a
# second one, "SecondPrinter". The machine's own printers are never touched.
# Tests set CUPS_SERVER=DIR/sock.
#   testcups.sh start DIR | stop DIR
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?folder}
# A stop finds nothing to stop in a folder that is not there.
[ "$cmd" != stop ] || [ -d "$dir" ] || exit 0
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
# shellcheck source=pid.sh
. "$(dirname "${BASH_SOURCE[0]}")/pid.sh"

# The scheduler of DIR: the pid written down runs on DIR's configuration.
running() {
  [ -f "$dir/state/cupsd.pid" ] && alive "$(cat "$dir/state/cupsd.pid")" "$dir/cupsd.conf"
}

case "$cmd" in
  start)
    if running; then
      exit 0
    fi
    command -v cupsd >/dev/null || { echo "cupsd is missing: run scripts/deps.sh" >&2; exit 1; }
    rm -rf "$dir/out" "$dir/spool" "$dir/tmp" "$dir/state" "$dir/cache" "$dir/ppd" "$dir"/printers.conf* "$dir"/classes.conf*
    mkdir -p "$dir/out" "$dir/spool" "$dir/tmp" "$dir/state" "$dir/cache" "$dir/logs" "$dir/ppd"
    chmod 777 "$dir/out" "$dir/tmp" "$dir/spool"
    cat >"$dir/cupsd.conf" <<CONF
Listen $dir/sock
LogLevel warn
WebInterface No
Browsing No
<Location />
Order allow,deny
Allow all
</Location>
<Location /admin>
Order allow,deny
Allow all
</Location>
CONF
    {
      echo "FileDevice Yes"
      if [ "$(id -u)" -eq 0 ]; then
        echo "User lp"
        echo "Group lp"
      else
        # The scheduler runs as this user, who may then add the queue.
        echo "SystemGroup $(id -gn)"
      fi
      echo "ServerRoot $dir"
      echo "CacheDir $dir/cache"
      echo "StateDir $dir/state"
      echo "RequestRoot $dir/spool"
      echo "TempDir $dir/tmp"
      echo "AccessLog $dir/logs/access_log"
      echo "ErrorLog $dir/logs/error_log"
      echo "PageLog $dir/logs/page_log"
    } >"$dir/cups-files.conf"
    cupsd -c "$dir/cupsd.conf" -s "$dir/cups-files.conf"
    export CUPS_SERVER="$dir/sock"
    for _ in $(seq 1 50); do
      [ -S "$dir/sock" ] && lpstat -r >/dev/null 2>&1 && break
      sleep 0.1
    done
    # A printer that takes PDF as it is: the job file is exactly what the
    # program sent, so a test reads it back with pdftotext.
    cat >"$dir/testpdf.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QVTEST.PPD"
*Manufacturer: "Quorvane"
*Product: "(Test PDF Printer)"
*ModelName: "Quorvane test PDF printer"
*ShortNickName: "Test PDF Printer"
*NickName: "Quorvane test PDF printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 QVTESTFILTER"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize A5/A5: "<</PageSize[420 595]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion A5/A5: "<</PageSize[420 595]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea A5/A5: "0 0 420 595"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension A5/A5: "420 595"
PPD
    # The filter passes the job on unchanged (cupsd writes its output to the file).
    printf '#!/bin/sh\nexec cat "${6:--}"\n' >"$dir/passpdf"
    chmod 755 "$dir/passpdf"
    sed -i "s|QVTESTFILTER|$dir/passpdf|" "$dir/testpdf.ppd"
    lpadmin -p TestPrinter -E -v "file://$dir/out/job.prn" -P "$dir/testpdf.ppd" 2>/dev/null
    # A second queue, for the printer choice; never the default.
    lpadmin -p SecondPrinter -E -v "file://$dir/out/second.prn" -P "$dir/testpdf.ppd" 2>/dev/null
    lpadmin -d TestPrinter
    ;;
  stop)
    if running; then
      # Gone once the process is: the scheduler removes its pid file before
      # it has finished writing its state.
      pid=$(cat "$dir/state/cupsd.pid")
      kill "$pid"
      for _ in $(seq 1 100); do
        alive "$pid" "$dir/cupsd.conf" || break
        sleep 0.1
      done
      ! alive "$pid" "$dir/cupsd.conf" || kill -9 "$pid"
    fi
    ;;
  *) echo "start or stop" >&2; exit 2 ;;
esac
