#!/usr/bin/env bash
# The test runs' own database servers (scripts/testrun.sh, testdb.sh):
# - two runs started together from one folder each get a server of their
#   own, and one run's stop step leaves the other's server running;
# - a start after the server was killed works the first time;
# - a stop never kills a process that merely has the pid written down.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scripts=$top/scripts
work=$(mktemp -d)
base=$work/runs

fail() { echo "FAIL: $*" >&2; exit 1; }

cleanup() {
  local status=$? d
  [ -z "${sleeper:-}" ] || kill "$sleeper" 2>/dev/null || true
  touch "$work/stop-one" "$work/stop-two"
  wait 2>/dev/null || true
  for d in "$base"/run-*/db "$work/killed"; do
    [ ! -d "$d" ] || bash "$scripts/testdb.sh" stop "$d" >/dev/null 2>&1 || true
  done
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# What a test of the run sees: its settings file and the server behind it.
seen() {
  bash "$scripts/testrun.sh" "$base" exec bash -c \
    'printf "%s %s\n" "$QV_TEST_DB_INI" "$(sed -n "s/^port=//p; s/^socket=//p" "$QV_TEST_DB_INI" | tr "\n" " ")"'
}

# One run, as ctest runs it: this subshell is its ctest process. It starts
# its server, marks it, says what its tests see, then stops when told.
one_run() {
  local name=$1
  bash "$scripts/testrun.sh" "$base" db start >"$work/$name.log" 2>&1
  bash "$scripts/db.sh" sql "$base/run-$BASHPID/db" -e "CREATE DATABASE qvrun_$name" >>"$work/$name.log" 2>&1
  seen >"$work/$name.seen"
  echo "$BASHPID" >"$work/$name.pid"
  while [ ! -f "$work/stop-$name" ]; do sleep 0.1; done
  bash "$scripts/testrun.sh" "$base" db stop >>"$work/$name.log" 2>&1
  touch "$work/$name.stopped"
}

# The test databases of the server on a socket.
databases() {
  mariadb --no-defaults --socket="$1" -u "$(id -un)" -N \
    -e "SHOW DATABASES LIKE 'qvrun\\_%'" 2>/dev/null | tr '\n' ' '
}

waitfor() {
  for _ in $(seq 1 300); do
    [ -f "$1" ] && return 0
    sleep 0.1
  done
  fail "timed out waiting for $1"
}

# --- Two runs started together.
one_run one &
one_run two &
waitfor "$work/one.pid"
waitfor "$work/two.pid"
read -r ini_one port_one sock_one <"$work/one.seen"
read -r ini_two port_two sock_two <"$work/two.seen"
[ "$ini_one" != "$ini_two" ] || fail "both runs read $ini_one"
[ "$port_one" != "$port_two" ] || fail "both runs on port $port_one"
[ "$sock_one" != "$sock_two" ] || fail "both runs on socket $sock_one"
[ "$(databases "$sock_one")" = "qvrun_one " ] || fail "run one sees: $(databases "$sock_one")"
[ "$(databases "$sock_two")" = "qvrun_two " ] || fail "run two sees: $(databases "$sock_two")"

# Run one stops; run two's server goes on answering.
touch "$work/stop-one"
waitfor "$work/one.stopped"
[ "$(databases "$sock_two")" = "qvrun_two " ] || fail "run two's server is gone after run one stopped"
[ -z "$(databases "$sock_one")" ] || fail "run one's server still answers"
[ ! -e "$base/run-$(cat "$work/one.pid")" ] || fail "run one's folder is left"
touch "$work/stop-two"
waitfor "$work/two.stopped"
wait
[ -z "$(ls -A "$base")" ] || fail "folders left: $(ls -A "$base")"

# --- A run killed before its stop step: the next run's start stops its
# server and removes its folder.
( bash "$scripts/testrun.sh" "$base" db start >/dev/null && echo "$BASHPID" >"$work/gone.pid" )
gone=$base/run-$(cat "$work/gone.pid")
# shellcheck disable=SC1091
gone_pid=$(. "$gone/db/server.env" && echo "$PID")
( bash "$scripts/testrun.sh" "$base" db start >/dev/null
  bash "$scripts/testrun.sh" "$base" db stop >/dev/null )
[ ! -e "$gone" ] || fail "the killed run's folder is left"
! (. "$scripts/pid.sh" && alive "$gone_pid") || fail "the killed run's server still runs"

# --- A server killed: the first start after it works.
bash "$scripts/testdb.sh" start "$work/killed" >/dev/null
# shellcheck disable=SC1091
killed_pid=$(. "$work/killed/server.env" && echo "$PID")
kill -9 "$killed_pid"
bash "$scripts/testdb.sh" start "$work/killed" >"$work/killed.log" 2>&1 \
  || fail "the first start after a kill failed: $(cat "$work/killed.log")"
sed -n 's/^password=//p' "$work/killed/test.ini" | grep -q . || fail "no test user after the restart"
bash "$scripts/db.sh" sql "$work/killed" -N -e "SELECT 1" >/dev/null || fail "the restarted server does not answer"

# --- A stop when the pid written down is another program's now.
bash "$scripts/testdb.sh" stop "$work/killed" >/dev/null
sleep 60 &
sleeper=$!
printf 'PORT=1\nSOCKET=%s\nPID=%s\n' "$work/killed/mysqld.sock" "$sleeper" >"$work/killed/server.env"
bash "$scripts/testdb.sh" stop "$work/killed" >/dev/null
kill -0 "$sleeper" 2>/dev/null || fail "the stop killed another program"

echo "PASS"
