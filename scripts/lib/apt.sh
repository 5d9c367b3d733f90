# Shared by the set-up scripts: sourced, not run.
#   as_root      sudo when not root (an array: empty for root)
#   apt_retry    runs a command, retried while another apt or dpkg holds its lock
#                (several builds may share a machine)
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

apt_retry() {
  local attempt err
  err=$(mktemp)
  for attempt in $(seq 1 90); do
    if "$@" 2>"$err"; then
      rm -f "$err"
      return 0
    fi
    if ! grep -qi 'could not get lock\|unable to lock\|is another process using it' "$err"; then
      cat "$err" >&2
      rm -f "$err"
      return 1
    fi
    [ "$attempt" -eq 1 ] && echo "setup: apt is busy; waiting for its lock" >&2
    sleep 10
  done
  cat "$err" >&2
  rm -f "$err"
  return 1
}
