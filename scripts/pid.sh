# shellcheck shell=bash
# Sourced by the server scripts.
#
#   alive PID [ARG]   true when process PID runs (a killed process lingers as
#                     a zombie until it is reaped, which can take seconds) and,
#                     when ARG is given, was started with ARG among its
#                     arguments: a pid written down earlier may name another
#                     program by now.
#   started PID       the start time of process PID (clock ticks since boot):
#                     with the pid it names one process, whatever later
#                     takes the pid.
alive() {
  local pid=${1:-} state
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$pid/status" 2>/dev/null) || return 1
  case "$state" in "" | Z | X) return 1 ;; esac
  [ $# -lt 2 ] && return 0
  tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | grep -qxF -- "$2"
}

started() {
  local stat
  stat=$(cat "/proc/${1:-}/stat" 2>/dev/null) || return 1
  # The fields after the program's name, which may hold blanks: the 22nd
  # field of the line is the 20th of these.
  # shellcheck disable=SC2086
  set -- ${stat##*) }
  echo "${20}"
}
