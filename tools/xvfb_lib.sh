# Sourced by the scripts that show a window on a virtual X display
# (screenshot, package check). The caller stops the display with xvfb_stop,
# usually from its EXIT trap.

xvfb_pid=""
xvfb_display=""

# xvfb_start: starts Xvfb on the first free display number from :90 on,
# 1024x768 in 24-bit colour, reachable only through its local socket; sets
# xvfb_display (":93") and xvfb_pid. Exits with a message when no display
# comes up.
xvfb_start() {
  command -v Xvfb >/dev/null || { echo "Xvfb missing: run tools/install-deps.sh" >&2; exit 1; }
  local n
  for n in $(seq 90 189); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      xvfb_display=":$n"
      break
    fi
  done
  [ -n "$xvfb_display" ] || { echo "no free X display number" >&2; exit 1; }
  Xvfb "$xvfb_display" -screen 0 1024x768x24 -nolisten tcp -ac >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${xvfb_display#:}" ] && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
  done
  echo "Xvfb did not open its socket" >&2
  exit 1
}

xvfb_stop() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
