#!/usr/bin/env python3
"""End-to-end: a run with --no-window keeps to its holds, and says when each begins and ends.

active_hours: in a time zone the test sets, some seconds east of UTC so that the next whole minute
there comes 22 s after Start, --active-hours is computed from the time there to end at that minute.
Pages come until then; then a status line says the run is held and until when, and no event comes
in three times the longest gap between the events before it.

battery: UPower as python3-dbusmock's template plays it, on a private bus given as the system bus.
With --pause-on-battery on, switching OnBattery holds the run and switching it back resumes it,
each told by a status line within a second.

Usage: holds_e2e.py PROGRAM active_hours|battery
"""
import datetime
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

import kestrova_e2e as e2e

# Seconds before the end of the active hours that the run starts: time for the browser's start and
# the first page, whatever the second of the clock.
ACTIVE_FOR = 22
DAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]


class StatusLines:
    """The program's standard output, each line with the monotonic time it came at."""

    def __init__(self, stream):
        self.lines = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for raw in iter(stream.readline, b""):
            with self._lock:
                self.lines.append((time.monotonic(), raw.decode(errors="replace").rstrip("\n")))

    def matching(self, pattern, since=0.0):
        with self._lock:
            return [(t, line) for t, line in self.lines if t >= since and re.search(pattern, line)]


def no_display(folder):
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    environment["XDG_CONFIG_HOME"] = os.path.join(folder, "config")  # no remembered choice
    return environment


def start_run(program_path, folder, extra, environment):
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    path, _ = e2e.list_file(folder, server.server_address[1])
    process = subprocess.Popen([program_path, "--no-window", "--list", path, "--minutes", "5", "--site-interval", "1",
                                "--cursor-interval", "1"] + extra,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment)
    return process, server, StatusLines(process.stdout)


def end_run(process, server):
    try:
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            process.wait(timeout=30)
    finally:
        if process.poll() is None:
            process.kill()
        server.shutdown()


def zone_ending_a_minute_in(seconds):
    """A POSIX TZ of the test's own and its offset: the zone's next whole minute comes `seconds`
    from now. glibc reads offsets to the second ("hh:mm:ss", west of UTC positive)."""
    east = (60 - seconds - datetime.datetime.now(datetime.timezone.utc).second) % 60
    return f"SEC-0:00:{east:02d}", datetime.timezone(datetime.timedelta(seconds=east))


def active_hours_spec(now):
    """A range from this minute to the next whole minute, and that end."""
    start = now.replace(second=0, microsecond=0)
    end = start + datetime.timedelta(minutes=1)
    end_text = "24:00" if end.hour == 0 and end.minute == 0 else end.strftime("%H:%M")
    return f"{DAYS[start.weekday()]} {start:%H:%M}-{end_text}", start, end


def longest_gap(times):
    return max((b - a for a, b in zip(times, times[1:])), default=0.0)


def active_hours(program_path, folder):
    environment = no_display(folder)
    environment["TZ"], zone = zone_ending_a_minute_in(ACTIVE_FOR)
    spec, start, end = active_hours_spec(datetime.datetime.now(zone))
    ends_in = (end - datetime.datetime.now(zone)).total_seconds()
    began = time.monotonic()
    process, server, status = start_run(program_path, folder, ["--active-hours", spec], environment)
    try:
        e2e.wait_for("a page inside the active hours", lambda: status.matching(r" page "), ends_in)
        held_at = began + ends_in
        until = f"{DAYS[start.weekday()]} {start:%H:%M}"
        e2e.wait_for("the line that says the run is held", lambda: status.matching(r" held: "), ends_in + 10)
        (told, line), = status.matching(r" held: ")
        e2e.check(line.endswith(f"held: outside active hours until {until}"), f"not the hold and until when: {line!r}")
        e2e.check(abs(told - held_at) < 2, f"held {told - held_at:+.1f} s from the end of the active hours ({spec})")
        # The run moves the cursor every second: a hold that let events through would show one
        # well within three of the longest gaps seen while it acted.
        gap = longest_gap([t for t, _ in status.matching(r" (page |cursor )") if t < told])
        e2e.check(0 < gap < 5, f"the run's events before the hold came {gap:.1f} s apart at most")
        time.sleep(1.5 + 3 * gap)
        late = status.matching(r" (page |cursor )", since=told + 1.5)
        e2e.check(not late, f"events after the active hours ended: {late}")
    finally:
        end_run(process, server)
    print(f"{spec}: held {told - began:.0f} s after Start, until {until}, then quiet for {3 * gap:.1f} s")


def switch_on_battery(address, on_battery):
    value = "True" if on_battery else "False"
    subprocess.run(["/usr/bin/python3", "-c",
                    "import dbus, sys; bus = dbus.bus.BusConnection(sys.argv[1]); "
                    "bus.get_object('org.freedesktop.UPower', '/org/freedesktop/UPower').UpdateProperties("
                    f"'org.freedesktop.UPower', {{'OnBattery': dbus.Boolean({value})}}, "
                    "dbus_interface='org.freedesktop.DBus.Mock')", address], check=True, timeout=10)


def battery(program_path, folder):
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE)
    address = daemon.stdout.readline().decode().strip()
    environment = no_display(folder)
    environment["DBUS_SYSTEM_BUS_ADDRESS"] = address
    mock = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "upower",
                             "-p", '{"OnBattery": false}'], env=environment,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        e2e.wait_for("UPower on the private bus", lambda: subprocess.run(
            ["dbus-send", f"--bus={address}", "--print-reply", "--dest=org.freedesktop.UPower",
             "/org/freedesktop/UPower", "org.freedesktop.DBus.Peer.Ping"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0, 15)
        process, server, status = start_run(program_path, folder, ["--pause-on-battery", "on"], environment)
        try:
            e2e.wait_for("a page on mains power", lambda: status.matching(r" page "), 30)
            for round_ in range(2):
                switched = time.monotonic()
                switch_on_battery(address, True)
                e2e.wait_for("the line that says the run is held", lambda: status.matching(r" held: on battery$", switched), 1)
                time.sleep(3)
                late = status.matching(r" (page |cursor )", since=switched + 1.5)
                e2e.check(not late, f"events while on battery: {late}")
                switched = time.monotonic()
                switch_on_battery(address, False)
                e2e.wait_for("the line that says the run resumed",
                             lambda: status.matching(r" resumed after: on battery$", switched), 1)
                e2e.wait_for("a page on mains power again", lambda: status.matching(r" page ", switched), 3)
        finally:
            end_run(process, server)
    finally:
        for helper in (mock, daemon):
            helper.terminate()
            helper.wait(timeout=10)
    print("held and resumed twice, each told within a second")


def main():
    program, scenario = sys.argv[1:3]
    run = {"active_hours": active_hours, "battery": battery}[scenario]
    return e2e.run_scenario(lambda folder: run(program, folder))


if __name__ == "__main__":
    sys.exit(main())
