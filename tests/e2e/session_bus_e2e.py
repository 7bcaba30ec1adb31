#!/usr/bin/env python3
"""End-to-end: a window run on a display with no session bus named (DBUS_SESSION_BUS_ADDRESS unset,
as under a bare X server or a cron job's display) starts no bus of its own: once the program has
ended, no dbus-launch or dbus-daemon with this display in its environment is left running.

Usage: session_bus_e2e.py PROGRAM
"""
import os
import signal
import subprocess
import sys
import tempfile
import time


def processes_on_display(display):
    """The dbus-launch and dbus-daemon processes whose environment names `display`."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                command = f.read().split(b"\0")[0].decode(errors="replace")
            if os.path.basename(command) not in ("dbus-launch", "dbus-daemon"):
                continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                environment = f.read().split(b"\0")
        except OSError:
            continue
        if f"DISPLAY={display}".encode() in environment:
            found.append(f"{pid} {command}")
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    display = os.environ.get("DISPLAY", "")
    if not display:
        sys.exit("FAIL: needs an X display of its own in DISPLAY")
    with tempfile.TemporaryDirectory() as home:
        listed = os.path.join(home, "list.txt")
        with open(listed, "w") as f:
            f.write("http://127.0.0.1:9/\n")
        environment = {k: v for k, v in os.environ.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
        environment.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        environment.pop("XDG_RUNTIME_DIR", None)
        process = subprocess.Popen([sys.argv[1], "--list", listed, "--start"], env=environment,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            time.sleep(8)
            if process.poll() is not None:
                sys.exit(f"FAIL: the program ended by itself: {process.stderr.read().decode(errors='replace')}")
            process.send_signal(signal.SIGTERM)
            process.wait(timeout=30)
        finally:
            if process.poll() is None:
                process.kill()
    time.sleep(1)
    left = processes_on_display(display)
    if left:
        sys.exit(f"FAIL: a session bus was started and left running: {left}")
    print("no session bus started or left")
    return 0


if __name__ == "__main__":
    sys.exit(main())
