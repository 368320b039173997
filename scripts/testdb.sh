#!/usr/bin/env bash
# The test run's private MariaDB: started once for the whole run (a CTest
# fixture), with a user that may create a database per test case.
#   testdb.sh start DIR [keep] | stop DIR
# A start removes the test databases that an aborted run left behind, unless
# told to keep them (a test that restarts its own server). The server flushes
# its log once a second unless QV_DB_FAST=0 asks for the program's own
# setting (every commit on disk when it is answered).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cmd=${1:?start or stop}
dir=${2:?folder}
# A stop finds nothing to stop in a folder that is not there.
[ "$cmd" != stop ] || [ -d "$dir" ] || exit 0
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

case "$cmd" in
  start)
    QV_DB_FAST=${QV_DB_FAST:-1} "$here/db.sh" start "$dir"
    # shellcheck disable=SC1091
    . "$dir/server.env"
    # Started again on the same folder, the test user keeps its password, so
    # connections opened before the restart can be opened again.
    pw=
    if [ -f "$dir/test.ini" ]; then
      pw=$(sed -n 's/^password=//p' "$dir/test.ini" | tr -dc '0-9')
    fi
    [ -n "$pw" ] || pw=$(od -An -N8 -tu8 /dev/urandom | tr -dc '0-9' | cut -c1-10)
    # Databases of test cases that an aborted run left behind.
    [ "${3:-}" = keep ] || "$here/db.sh" sql "$dir" -N -e "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE 'qvt\\_%'" \
      | while read -r stale; do
          if [[ "$stale" =~ ^qvt_[0-9a-z]+$ ]]; then
            "$here/db.sh" sql "$dir" -e "DROP DATABASE \`$stale\`"
          fi
        done
    "$here/db.sh" sql "$dir" <<SQL
CREATE USER IF NOT EXISTS 'qvtest'@'127.0.0.1';
ALTER USER 'qvtest'@'127.0.0.1' IDENTIFIED BY '$pw';
GRANT ALL PRIVILEGES ON *.* TO 'qvtest'@'127.0.0.1' WITH GRANT OPTION;
SQL
    # The tests' own ODBC driver list, so no user or system file is needed.
    driver=$(dpkg -L odbc-mariadb 2>/dev/null | grep '/libmaodbc\.so$' | head -n1)
    printf '[MySQL ODBC 5.1 Driver]\nDriver=%s\n' "${driver:-libmaodbc.so}" >"$dir/odbcinst.ini"
    # The report data source, as start-up registers it: no logon and no
    # database, which every report run passes in its own connect text.
    printf '[QVNRep]\nDriver=MySQL ODBC 5.1 Driver\nSERVER=127.0.0.1\nPORT=%s\nCHARSET=tis620\n' \
      "$PORT" >"$dir/odbc.ini"
    (umask 077; printf '[server]\nport=%s\nsocket=%s\nuser=qvtest\npassword=%s\nadmin=%s\n' \
      "$PORT" "$SOCKET" "$pw" "$(id -un)" >"$dir/test.ini")
    ;;
  stop)
    "$here/db.sh" stop "$dir"
    ;;
  *) echo "start or stop" >&2; exit 2 ;;
esac
