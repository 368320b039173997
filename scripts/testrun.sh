#!/usr/bin/env bash
# The servers of one test run. A run is one ctest process: its fixture steps
# and its tests are that process's children, so each finds the run's folder,
# BASE/run-<ctest pid>, from its parent's pid. Two runs from one build folder
# thus never share a database server, a port, a socket or a print scheduler,
# and a run's stop steps stop only the servers that run started.
#
#   testrun.sh BASE db start|stop          the run's database server (testdb.sh)
#   testrun.sh BASE printer start|stop     the run's print scheduler (testcups.sh)
#   testrun.sh BASE exec PROGRAM [ARG..]   PROGRAM, told where the run's servers are
#
# Each start leaves a watcher behind, in a session of its own (a Ctrl+C
# meant for ctest never reaches it): once the run's ctest process is gone,
# however it ended (killed, interrupted, timed out), it ends the run's tests
# still running, stops the server
# (the database's watcher also those the run's tests started for themselves)
# and removes its folder; after the run's own stop step it just ends.
# A start also stops and removes the servers of earlier runs whose ctest
# process is gone and whose watcher did not clear them.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=pid.sh
. "$here/pid.sh"
base=${1:?base folder}
what=${2:?db, printer or exec}
shift 2
mkdir -p "$base"
base=$(cd "$base" && pwd)
owner=$PPID
[ "$what" != watch ] || owner=${1:?owner}
run="$base/run-$owner"

# The database servers of a run's folder: the run's own, and those its
# tests started for themselves (in qvsrv_* beside it, QV_TEST_RUN_DIR).
stop_databases() {
  local d
  for d in "$1/db" "$1"/qvsrv_*; do
    [ ! -d "$d" ] || bash "$here/testdb.sh" stop "$d"
  done
}

# The processes of a run's tests, and all they started: their environment
# names the run's folder. Once the run's ctest is gone they live on as
# orphans that could still start a server after its folder was swept, so
# they end first.
end_tests() {
  local marker="QV_TEST_RUN_DIR=$1" p pids
  for _ in $(seq 1 50); do
    pids=()
    for p in /proc/[0-9]*; do
      p=${p#/proc/}
      [ "$p" != $$ ] || continue
      tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF -- "$marker" && pids+=("$p")
    done
    [ ${#pids[@]} -gt 0 ] || return 0
    kill -KILL "${pids[@]}" 2>/dev/null || true
    sleep 0.2
  done
}

prune() {
  local old owner
  for old in "$base"/run-*; do
    [ -d "$old" ] && [ "$old" != "$run" ] || continue
    owner=${old##*/run-}
    alive "$owner" && continue
    end_tests "$old"
    stop_databases "$old" >/dev/null 2>&1 || true
    bash "$here/testcups.sh" stop "$old/cups" >/dev/null 2>&1 || true
    rm -rf "$old"
  done
}

# A server's folder goes at its stop (unless the tests were told to keep
# their databases, QV_KEEP_TEST_DB); the run's folder with the last one.
remove() {
  [ -z "${QV_KEEP_TEST_DB:-}" ] || return 0
  rm -rf "${run:?}/$1"
  rmdir "$run" 2>/dev/null || true
}

# Stops the run's database server (with those its tests started for
# themselves, left by a test that crashed) or print scheduler.
stop_server() {
  if [ "$1" = db ]; then
    stop_databases "$run"
    [ -n "${QV_KEEP_TEST_DB:-}" ] || rm -rf "$run"/qvsrv_*
  else
    bash "$here/testcups.sh" stop "$run/cups"
  fi
  remove "$1"
}

# The server a step is about (a watcher's is its last argument).
kind=$what
[ "$what" != watch ] || kind=${3:?db or printer}
folder=db script=testdb.sh
[ "$kind" != printer ] || folder=cups script=testcups.sh
case "$what" in
  db | printer)
    case "${1:-}" in
      start)
        prune
        bash "$here/$script" start "$run/$folder"
        # Its output goes nowhere: ctest waits for the step's output to end.
        setsid bash "$0" "$base" watch "$owner" "$(started "$owner")" "$kind" </dev/null >/dev/null 2>&1 &
        echo "$!" >"$run/$folder/watcher.pid"
        ;;
      stop) stop_server "$folder" ;;
      *) echo "start or stop" >&2; exit 2 ;;
    esac
    ;;
  watch)
    # testrun.sh BASE watch OWNER STARTED db|printer: started by a start.
    since=${2-}
    while [ -d "$run/$folder" ]; do
      if ! alive "$owner" || [ "$(started "$owner")" != "$since" ]; then
        end_tests "$run"
        stop_server "$folder"
        break
      fi
      sleep 0.5
    done
    ;;
  exec)
    export QV_TEST_DB_INI="$run/db/test.ini" ODBCSYSINI="$run/db" ODBCINI="$run/db/odbc.ini" \
      CUPS_SERVER="$run/cups/sock" QV_TEST_PRINT_FILE="$run/cups/out/job.prn" QV_TEST_RUN_DIR="$run"
    exec "$@"
    ;;
  *) sed -n '2,18p' "$0" >&2; exit 2 ;;
esac
