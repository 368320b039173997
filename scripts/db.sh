#!/usr/bin/env bash
# A private MariaDB server of our own, never the machine's.
#
#   db.sh start DIR          start a server with its data in DIR (created when new)
#   db.sh stop DIR           stop the server of DIR by its own pid
#   db.sh demo DIR INI       create "demo_dravel" with the demo shop and the user
#                            "kestrelon", and write the program's settings file INI
#   db.sh sql DIR [ARGS..]   run the mariadb client as the server's administrator
#
# DIR/server.env holds PORT, SOCKET and PID of the running server; DIR/port
# keeps the port, so a server started again on DIR listens where it did.
# Every commit is on disk when it is answered, and the server's temporary
# files stay in DIR/tmp; QV_DB_FAST=1 (the tests' server) flushes the log
# once a second instead.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/.." && pwd)
# shellcheck source=pid.sh
. "$here/pid.sh"

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { sed -n '2,11p' "$0"; exit 2; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

admin_user() { id -un; }

client() {
  # shellcheck disable=SC1091
  . "$dir/server.env"
  mariadb --no-defaults --socket="$SOCKET" -u "$(admin_user)" --default-character-set=utf8mb4 "$@"
}

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# The server of DIR: the pid written down runs mariadbd on DIR's data.
ours() { alive "$1" "--datadir=$dir/data"; }

running() {
  [ -f "$dir/server.env" ] || return 1
  # shellcheck disable=SC1091
  . "$dir/server.env"
  ours "${PID:-}"
}

start() {
  if running; then
    return 0
  fi
  if [ ! -d "$dir/data/mysql" ]; then
    rm -rf "$dir/data"
    # Its bootstrap server keeps its temporary tables in DIR/tmp too: in the
    # shared temporary folder two installs at once can meet on a name.
    mkdir -p "$dir/tmp"
    mariadb-install-db --no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" \
      --auth-root-authentication-method=socket --auth-root-socket-user="$(admin_user)" \
      --skip-test-db >"$dir/install.log" 2>&1 \
      || { cat "$dir/install.log" >&2; exit 1; }
  fi
  local as_user=()
  [ "$(id -u)" -eq 0 ] && as_user=(--user=root)
  local sock="$dir/mysqld.sock" tries=0 port pid flush=1
  [ "${QV_DB_FAST:-0}" = 1 ] && flush=2
  mkdir -p "$dir/tmp"
  while :; do
    tries=$((tries + 1))
    port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 30000 ))
    if [ "$tries" -eq 1 ] && [ -f "$dir/port" ]; then
      port=$(tr -dc '0-9' <"$dir/port")
    fi
    port_in_use "$port" && continue
    rm -f "$dir/mysqld.pid"
    # Temporary tables in a folder of this server's own: in the shared /tmp
    # another server (of another user, or in another process namespace with
    # the same pid) can take or remove a file of the same name.
    mkdir -p "$dir/tmp"
    mariadbd --no-defaults "${as_user[@]}" --datadir="$dir/data" --port="$port" \
      --bind-address=127.0.0.1 --socket="$sock" --pid-file="$dir/mysqld.pid" --tmpdir="$dir/tmp" \
      --character-set-server=tis620 --collation-server=tis620_thai_ci \
      --log-error="$dir/server.log" --skip-log-bin \
      --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit="$flush" \
      --tmpdir="$dir/tmp" \
      >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 100); do
      if mariadb-admin --no-defaults --socket="$sock" -u "$(admin_user)" ping >/dev/null 2>&1; then
        printf 'PORT=%s\nSOCKET=%s\nPID=%s\n' "$port" "$sock" "$pid" >"$dir/server.env"
        echo "$port" >"$dir/port"
        return 0
      fi
      alive "$pid" || break
      sleep 0.2
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ "$tries" -ge 5 ]; then
      echo "The database server did not start; see $dir/server.log" >&2
      tail -n 20 "$dir/server.log" >&2 || true
      exit 1
    fi
  done
}

stop() {
  running || { rm -f "$dir/server.env"; return 0; }
  # shellcheck disable=SC1091
  . "$dir/server.env"
  kill "$PID" 2>/dev/null || true
  for _ in $(seq 1 150); do
    ours "$PID" || break
    sleep 0.2
  done
  if ours "$PID"; then
    kill -9 "$PID" 2>/dev/null || true
  fi
  rm -f "$dir/server.env"
}

random_password() {
  local p=""
  while [ ${#p} -lt 10 ]; do
    p="$p$(od -An -N4 -tu4 /dev/urandom | tr -dc '0-9')"
  done
  echo "${p:0:10}"
}

demo() {
  local ini=${3:?settings file}
  start
  # shellcheck disable=SC1091
  . "$dir/server.env"
  local pw
  if [ -f "$dir/demo.password" ]; then
    pw=$(cat "$dir/demo.password")
  else
    pw=$(random_password)
    (umask 077; echo "$pw" >"$dir/demo.password")
  fi
  if ! client -N -e "SHOW DATABASES LIKE 'demo_dravel'" | grep -q demo_dravel; then
    client -e "CREATE DATABASE demo_dravel CHARACTER SET tis620"
    client demo_dravel <"$top/schema/base.sql"
    client demo_dravel <"$top/schema/demo.sql"
  fi
  # The password goes through standard input, never on a command line.
  client <<SQL
CREATE USER IF NOT EXISTS 'kestrelon'@'127.0.0.1' IDENTIFIED BY '$pw';
CREATE USER IF NOT EXISTS 'kestrelon'@'localhost' IDENTIFIED BY '$pw';
GRANT ALL PRIVILEGES ON demo_dravel.* TO 'kestrelon'@'127.0.0.1';
GRANT ALL PRIVILEGES ON demo_dravel.* TO 'kestrelon'@'localhost';
SQL
  mkdir -p "$(dirname "$ini")"
  (umask 077; cat >"$ini" <<INI
[database]
host=127.0.0.1
port=$PORT
name=demo_dravel
user=kestrelon
password=$pw

[terminal]
machine_id=DEMO-MACHINE-01

[backup]
service=
INI
  )
  chmod 600 "$ini"
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  demo) demo "$@" ;;
  sql) shift 2; client "$@" ;;
  *) sed -n '2,11p' "$0"; exit 2 ;;
esac
