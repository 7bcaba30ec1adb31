#!/usr/bin/env bash
# Sourced: makes sure DISPLAY names an X server that answers, starting a virtual one (Xvfb) when
# there is none. Sets KESTROVA_XVFB_PID when it started one.
kestrova_ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  # -noreset: without it the server resets whenever its last client leaves, and a program that
  # connects just then is refused.
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  KESTROVA_XVFB_PID=$!
  export DISPLAY=":$n"
  local deadline=$((SECONDS + 20))
  until xdpyinfo >/dev/null 2>&1; do
    if ((SECONDS > deadline)) || ! kill -0 "$KESTROVA_XVFB_PID" 2>/dev/null; then
      echo "The virtual X display :$n did not start" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "No X display was available: started a virtual one (Xvfb) on $DISPLAY"
}
