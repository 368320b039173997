#!/usr/bin/env bash
# The test runs' own database servers (scripts/testrun.sh, testdb.sh):
# - two runs started together from one folder each get a server of their
#   own, and one run's stop step leaves the other's server running (and
#   stops the server that a crashed test of its own left);
# - a run whose ctest process is killed or interrupted has its servers and
#   its folder gone within 10 s, with no later run;
# - a later run's start clears what a run left whose watcher was gone too;
# - a start after the server was killed works the first time;
# - a stop never kills a process that merely has the pid written down.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scripts=$top/scripts
work=$(mktemp -d)
base=$work/runs
# shellcheck source=../../scripts/pid.sh
. "$scripts/pid.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

cleanup() {
  local status=$? d
  [ -z "${sleeper:-}" ] || kill "$sleeper" 2>/dev/null || true
  for d in "$work"/ctest-*/busy.pid; do
    [ ! -f "$d" ] || kill "$(cat "$d")" 2>/dev/null || true
  done
  touch "$work/stop-one" "$work/stop-two"
  wait 2>/dev/null || true
  for d in "$base"/run-*/db "$base"/run-*/qvsrv_* "$work/killed"; do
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
  # A test of run one crashed and left the server it started for itself.
  [ "$name" != one ] || bash "$scripts/testdb.sh" start "$base/run-$BASHPID/qvsrv_left" keep >>"$work/$name.log" 2>&1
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
  for _ in $(seq 1 1200); do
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
# shellcheck disable=SC1091
left_pid=$(. "$base/run-$(cat "$work/one.pid")/qvsrv_left/server.env" && echo "$PID")
touch "$work/stop-one"
waitfor "$work/one.stopped"
! alive "$left_pid" || fail "the server a crashed test of run one left still runs"
[ "$(databases "$sock_two")" = "qvrun_two " ] || fail "run two's server is gone after run one stopped"
[ -z "$(databases "$sock_one")" ] || fail "run one's server still answers"
[ ! -e "$base/run-$(cat "$work/one.pid")" ] || fail "run one's folder is left"
touch "$work/stop-two"
waitfor "$work/two.stopped"
wait
[ -z "$(ls -A "$base")" ] || fail "folders left: $(ls -A "$base")"

# --- A run that ends before its stop steps, as ctest runs it: its fixture
# steps start the servers, a test runs, and ctest is killed, or interrupted
# as Ctrl+C interrupts it (the whole process group). With no later run, its
# servers and its folder are gone within 10 s.
for how in KILL INT; do
  dir=$work/ctest-$how
  mkdir -p "$dir"
  # Its test starts a server of its own in the run's folder, as the tests
  # that restart their server do, and runs on.
  printf 'bash %q start "$QV_TEST_RUN_DIR/qvsrv_busy" keep >/dev/null\necho "$$" >%q/busy.pid\nexec sleep 600\n' \
    "$scripts/testdb.sh" "$dir" >"$dir/busy.sh"
  run_script="bash \"$scripts/testrun.sh\" \"$dir/runs\""
  cat >"$dir/CTestTestfile.cmake" <<CTEST
add_test(db_start $run_script db start)
add_test(printer_start $run_script printer start)
add_test(db_stop $run_script db stop)
add_test(printer_stop $run_script printer stop)
add_test(busy $run_script exec bash "$dir/busy.sh")
set_tests_properties(db_start printer_start PROPERTIES FIXTURES_SETUP servers)
set_tests_properties(db_stop printer_stop PROPERTIES FIXTURES_CLEANUP servers)
set_tests_properties(busy PROPERTIES FIXTURES_REQUIRED servers)
CTEST
  # In a session of its own, so that its process group is its own.
  (cd "$dir" && exec setsid ctest -j2 >"$dir/ctest.log" 2>&1) &
  ctest_pid=$!
  waitfor "$dir/busy.pid"
  killed=$dir/runs/run-$ctest_pid
  # shellcheck disable=SC1091
  db_pid=$(. "$killed/db/server.env" && echo "$PID")
  cups_pid=$(cat "$killed/cups/state/cupsd.pid")
  # shellcheck disable=SC1091
  own_pid=$(. "$killed/qvsrv_busy/server.env" && echo "$PID")
  busy_pid=$(cat "$dir/busy.pid")
  alive "$db_pid" && alive "$cups_pid" && alive "$own_pid" || fail "$how: the run's servers did not start"
  if [ "$how" = KILL ]; then
    kill -KILL "$ctest_pid"
  else
    kill -INT -- "-$ctest_pid"
  fi
  wait "$ctest_pid" 2>/dev/null || true
  for _ in $(seq 1 100); do
    alive "$db_pid" || alive "$cups_pid" || alive "$own_pid" || alive "$busy_pid" || [ -e "$killed" ] || break
    sleep 0.1
  done
  ! alive "$db_pid" || fail "$how: the database server still runs after 10 s"
  ! alive "$cups_pid" || fail "$how: the print scheduler still runs after 10 s"
  ! alive "$own_pid" || fail "$how: the test's own database server still runs after 10 s"
  ! alive "$busy_pid" || fail "$how: the run's test still runs after 10 s"
  [ ! -e "$killed" ] || fail "$how: the run's folder is left: $(ls -A "$killed")"
  kill "$(cat "$dir/busy.pid")" 2>/dev/null || true
done

# --- A run killed before its stop step whose watcher went too (all of the
# run's processes killed): the next run's start stops its server and
# removes its folder.
( bash "$scripts/testrun.sh" "$base" db start >/dev/null && echo "$BASHPID" >"$work/gone.pid"
  kill "$(cat "$base/run-$(cat "$work/gone.pid")/db/watcher.pid")" )
gone=$base/run-$(cat "$work/gone.pid")
# shellcheck disable=SC1091
gone_pid=$(. "$gone/db/server.env" && echo "$PID")
( bash "$scripts/testrun.sh" "$base" db start >/dev/null
  bash "$scripts/testrun.sh" "$base" db stop >/dev/null )
[ ! -e "$gone" ] || fail "the killed run's folder is left"
! alive "$gone_pid" || fail "the killed run's server still runs"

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
