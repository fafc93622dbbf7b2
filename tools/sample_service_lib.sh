# Sourced by the scripts that run the local sample service (demo, bench).
# The caller sets `work` to a private temporary folder first; this file
# installs the traps that stop the service and remove that folder on exit.

service_pid=""
port=""
ca=""

sample_service_cleanup() {
  if [ -n "$service_pid" ]; then
    kill "$service_pid" 2>/dev/null || true
    wait "$service_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap sample_service_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# sample_service_start LABEL SERVICE_BIN [SERVICE_ARGS...]
# Starts the service in the background with its certificates in
# $work/certs and sets service_pid, port and ca; exits with a message naming
# LABEL when the service does not come up. The service prints its port on its
# first line and "ca <path>" on its second.
sample_service_start() {
  local label=$1 service=$2
  shift 2
  mkdir -m 700 "$work/certs"
  "$service" --cert-dir "$work/certs" "$@" >"$work/service.out" 2>"$work/service.err" &
  service_pid=$!
  for _ in $(seq 1 200); do
    [ "$(wc -l <"$work/service.out")" -ge 2 ] && break
    if ! kill -0 "$service_pid" 2>/dev/null; then
      echo "$label: the sample service did not start:" >&2
      cat "$work/service.err" >&2
      exit 1
    fi
    sleep 0.05
  done
  port=$(sed -n 1p "$work/service.out")
  ca=$(sed -n 2p "$work/service.out" | sed 's/^ca //')
  if [ -z "$port" ] || [ -z "$ca" ]; then
    echo "$label: the sample service did not report its port" >&2
    exit 1
  fi
}

# sample_service_stop: stops the service started last, so that another one
# can be started in the same folder.
sample_service_stop() {
  if [ -n "$service_pid" ]; then
    kill "$service_pid" 2>/dev/null || true
    wait "$service_pid" 2>/dev/null || true
    service_pid=""
  fi
  rm -rf "$work/certs"
}
