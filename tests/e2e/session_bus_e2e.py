#!/usr/bin/env python3
"""End-to-end: a window run on a display with no session bus named (DBUS_SESSION_BUS_ADDRESS unset,
as under a bare X server or a cron job's display). Neither the program nor its browser starts a bus
of its own: no dbus-launch or dbus-daemon with this display in its environment runs during the run
or after it, and no dbus-* entry is left in the temporary folder; and the browser's window shows,
with its pages, as it does with a bus.

Usage: session_bus_e2e.py PROGRAM ARTIFACTS_FOLDER
"""
import os
import sys
import tempfile

import kestrova_e2e as e2e

BUS_PROGRAMS = ("dbus-launch", "dbus-daemon")


def buses_on_display(display):
    """The dbus-launch and dbus-daemon processes whose environment names `display`."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        command = e2e.command_of(pid)
        if os.path.basename(command) not in BUS_PROGRAMS or not e2e.alive(pid):
            continue
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                environment = f.read().split(b"\0")
        except OSError:
            continue
        if f"DISPLAY={display}".encode() in environment:
            found.append(f"{pid} {command}")
    return found


def bus_entries(folder):
    try:
        return {name for name in os.listdir(folder) if name.startswith("dbus-")}
    except OSError:
        return set()


def bound_sockets():
    """The paths of the Unix sockets that a process holds bound now."""
    with open("/proc/net/unix") as f:
        return {line.split()[7] for line in list(f)[1:] if len(line.split()) > 7}


def scenario(program_path, artifacts, folder):
    display = os.environ.get("DISPLAY", "")
    e2e.check(display, "needs an X display of its own in DISPLAY")
    os.environ.pop("DBUS_SESSION_BUS_ADDRESS", None)
    system_tmp = tempfile.gettempdir()
    before = bus_entries(system_tmp)
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    program, tmp = e2e.program_with_own_tmp(program_path, artifacts, folder, "t")
    try:
        e2e.set_up_run(program, folder, server.server_address[1])
        program.click("cmdStart")
        e2e.wait_for("two pages", lambda: len(recorder.pages()) >= 2, 30)
        windows = e2e.browser_windows_of(e2e.descendants(program.process.pid))
        e2e.check(windows, "the browser's window does not show")
        e2e.check(not buses_on_display(display), f"a session bus was started: {buses_on_display(display)}")
        browser = e2e.descendants(program.process.pid)
        program.end_with_exit()
        e2e.check_nothing_left(browser, tmp, "after Exit")
    finally:
        program.kill()
        server.shutdown()
    left = buses_on_display(display)
    e2e.check(not left, f"a session bus was started and left running: {left}")
    # Another test's bus, still running, holds its socket: only an entry that nothing holds is left over.
    new = bus_entries(system_tmp) - before
    stale = {name for name in new if os.path.join(system_tmp, name) not in bound_sockets()}
    e2e.check(not stale, f"left in {system_tmp}: {sorted(stale)}")
    print(f"{len(recorder.pages())} pages in a window of the browser, no session bus started or left")


def main():
    program, artifacts = sys.argv[1:3]
    return e2e.run_scenario(lambda folder: scenario(program, artifacts, folder))


if __name__ == "__main__":
    sys.exit(main())
