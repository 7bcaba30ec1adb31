#!/usr/bin/env bash
# Runs one test on a virtual X display (Xvfb) of its own, with a settings folder of its own, so that
# tests that move the pointer, open windows or change a setting can run side by side.
# Usage: own_display.sh COMMAND [ARGUMENTS...]
set -u
case " $* " in
  # Listing a test binary's tests shows nothing.
  *" --gtest_list_tests "*) exec "$@" ;;
esac

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-test-XXXXXX")
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# -displayfd: Xvfb takes the first free display number itself and writes it once it accepts
# clients, so two tests starting at once never race for one. -noreset: without it the server resets
# whenever its last client leaves, and a program that connects just then is refused.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do
  grep -q . "$scratch/display" 2>/dev/null && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
number=$(head -n 1 "$scratch/display" 2>/dev/null)
if ! [[ "$number" =~ ^[0-9]+$ ]]; then
  echo "own_display.sh: the virtual X display did not start" >&2
  exit 1
fi

mkdir "$scratch/config"
# In the foreground: a command started in the background would begin with SIGINT ignored.
DISPLAY=":$number" XDG_CONFIG_HOME="$scratch/config" "$@"
