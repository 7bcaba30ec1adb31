#!/usr/bin/env python3
"""End-to-end: the session kept awake during a run, through the desktop's interfaces as
python3-dbusmock plays them (the templates beside the inhibitor's own tests) on a private session
bus, a dbus-daemon of the test's own that starts no service, given to the program through
DBUS_SESSION_BUS_ADDRESS.

no_window: with the portal's Inhibit, a run with --no-window holds one inhibition, for idleness
(flag 8) and "Kestrova is browsing", and none is left once SIGTERM has ended it; a run with
--keep-awake off opens no connection to the bus at all.

window: with org.freedesktop.ScreenSaver alone, a run that --start began holds one; Stop lets it
go, Start holds it again, and none is left once Exit has ended the program.

Usage: keep_awake_e2e.py PROGRAM ARTIFACTS_FOLDER no_window|window
"""
import json
import os
import signal
import subprocess
import sys
import time

import kestrova_e2e as e2e

MOCKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "dbus")
PORTAL = ("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "idle_portal.py")
SCREENSAVER = ("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "screensaver.py")
REASON = "Kestrova is browsing"

# Asked of the bus with the system's Python, which python3-dbusmock and dbus-python are installed for.
ASK = """
import dbus, json, sys
bus = dbus.bus.BusConnection(sys.argv[1])
what, service, path = sys.argv[2:5]
if what == "inhibitions":
    said = [str(s) for s in bus.get_object(service, path).Inhibitions(dbus_interface="org.kestrova.Test")]
elif what == "pids":
    daemon = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
    said = []
    for name in daemon.ListNames(dbus_interface="org.freedesktop.DBus"):
        if name.startswith(":"):
            try:
                said.append(int(daemon.GetConnectionUnixProcessID(name, dbus_interface="org.freedesktop.DBus")))
            except dbus.DBusException:
                pass  # gone since it was listed
print(json.dumps(said))
"""

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class SessionBus:
    """A dbus-daemon of the test's own with the mock of one desktop interface on it."""

    def __init__(self, folder, mock):
        self.service, self.path, template = mock
        config = os.path.join(folder, "session-bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(folder=folder))
        self.daemon = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address=1"],
                                       stdout=subprocess.PIPE)
        self.address = self.daemon.stdout.readline().decode().strip()
        self.mock = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--session", "--template",
                                      os.path.join(MOCKS, template)],
                                     env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        e2e.wait_for(f"{self.service} on the private bus", lambda: subprocess.run(
            ["dbus-send", f"--bus={self.address}", "--print-reply", f"--dest={self.service}", self.path,
             "org.freedesktop.DBus.Peer.Ping"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0, 15)

    def ask(self, what):
        run = subprocess.run(["/usr/bin/python3", "-c", ASK, self.address, what, self.service, self.path],
                             capture_output=True, text=True, timeout=20)
        e2e.check(run.returncode == 0, f"the bus did not answer {what}: {run.stderr.strip()}")
        return json.loads(run.stdout)

    def inhibitions(self):
        return self.ask("inhibitions")

    def connected(self, pid):
        return pid in self.ask("pids")

    def close(self):
        for helper in (self.mock, self.daemon):
            helper.terminate()
            helper.wait(timeout=10)


def no_display():
    return {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


def on_bus(folder, bus):
    """The test's bus, and a settings folder of its own: the kept switch at its start value, on."""
    return {"DBUS_SESSION_BUS_ADDRESS": bus.address, "XDG_CONFIG_HOME": os.path.join(folder, "config")}


def no_window(program_path, artifacts, folder):
    bus = SessionBus(folder, PORTAL)
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    path, _ = e2e.list_file(folder, server.server_address[1])
    try:
        for switch in ("on", "off"):
            start = time.monotonic()
            extra = [] if switch == "on" else ["--keep-awake", "off"]
            process = subprocess.Popen([program_path, "--no-window", "--list", path, "--minutes", "10",
                                        "--site-interval", "1"] + extra,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                       env={**no_display(), **on_bus(folder, bus)})
            try:
                e2e.wait_for(f"a page with the switch {switch}", lambda: recorder.pages(start), 30)
                if switch == "on":
                    e2e.wait_for("the inhibition during the run", lambda: bus.inhibitions() == [f"8 {REASON}"], 10)
                    e2e.check(bus.connected(process.pid), "the run holds an inhibition, yet no connection of it is seen")
                else:
                    time.sleep(2)  # more pages come
                    e2e.check(not bus.connected(process.pid), "with --keep-awake off the program connected to the bus")
                    e2e.check(bus.inhibitions() == [], f"with --keep-awake off it holds {bus.inhibitions()}")
                process.send_signal(signal.SIGTERM)
                _, said = process.communicate(timeout=30)
            finally:
                if process.poll() is None:
                    process.kill()
            said = said.decode(errors="replace")
            e2e.check(process.returncode == 0, f"status {process.returncode} after SIGTERM; it said {said!r}")
            # At once: the program has made sure that its release reached the bus before it ended.
            left = bus.inhibitions()
            e2e.check(left == [], f"after SIGTERM with the switch {switch} the desktop still holds {left}")
            e2e.check("neither the desktop portal" not in said, f"it found no way to keep the session awake: {said!r}")
    finally:
        server.shutdown()
        bus.close()
    print("held during the run, released on SIGTERM; with --keep-awake off no connection to the bus")


def window(program_path, artifacts, folder):
    bus = SessionBus(folder, SCREENSAVER)
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    path, _ = e2e.list_file(folder, server.server_address[1])
    held = [REASON]
    try:
        # The pointer inside the headless browser's page, and no pause for xdotool's own input: only
        # Start, Stop and Exit hold or let go.
        start = time.monotonic()
        program = e2e.Program(program_path, artifacts,
                              ["--headless", "--list", path, "--pause-while-used", "off", "--start"],
                              env=on_bus(folder, bus))
        try:
            e2e.wait_for("a page of the run", lambda: recorder.pages(start), 30)
            e2e.wait_for("the inhibition during the run", lambda: bus.inhibitions() == held, 10)
            program.click("cmdStop")
            e2e.wait_for("the release on Stop", lambda: bus.inhibitions() == [], 10)
            time.sleep(1)
            e2e.check(bus.inhibitions() == [], f"held again after Stop: {bus.inhibitions()}")
            program.click("cmdStart")
            e2e.wait_for("the inhibition of the second run", lambda: bus.inhibitions() == held, 10)
            program.end_with_exit()
            left = bus.inhibitions()
            e2e.check(left == [], f"after Exit the desktop still holds {left}")
        finally:
            program.kill()
    finally:
        server.shutdown()
        bus.close()
    print("held during the run, released on Stop, held again on Start and released on Exit")


def main():
    program, artifacts, scenario = sys.argv[1:4]
    run = {"no_window": no_window, "window": window}[scenario]
    return e2e.run_scenario(lambda folder: run(program, artifacts, folder))


if __name__ == "__main__":
    sys.exit(main())
