#!/usr/bin/env python3
"""End-to-end tests of the tray icon, of a run that gives way to the person at the computer and of
the setting that makes it do so.
xdotool, a second X input client, stands in for the person; trayer provides a system tray.

Usage: give_way_e2e.py PROGRAM ARTIFACTS_FOLDER SCENARIO
"""
import os
import subprocess
import sys
import time

import kestrova_e2e as e2e

# Where the person moves the pointer: away from the box the program's jumps land in.
PERSON_AT = (1000, 800)


def scenario_person_holds_cursor_moves(program_path, artifacts, folder):
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    program = e2e.Program(program_path, artifacts)
    try:
        e2e.set_up_run(program, folder, server.server_address[1])  # a cursor move every second or two
        start = time.monotonic()
        program.click("cmdStart")
        e2e.wait_for("the first page", lambda: recorder.pages(start), 20)
        at = e2e.pointer()
        e2e.wait_for("a cursor move of the run", lambda: e2e.pointer() != at, 10)

        # The person moves the pointer for 6 seconds; the program must not take it from them.
        jumps = []
        until = time.monotonic() + 6
        step = 0
        while time.monotonic() < until:
            step += 1
            spot = (PERSON_AT[0] + step % 40, PERSON_AT[1] + step % 7)
            e2e.xdo("mousemove", *spot)
            time.sleep(0.1)
            now = e2e.pointer()
            # A move that was under way as the person began may still land; after that, none.
            if now != spot and step > 5:
                jumps.append(now)
        e2e.check(not jumps, f"the program moved the pointer while the person was using it: {jumps}")

        stopped, left_at = time.monotonic(), e2e.pointer()
        e2e.wait_for("a cursor move after the person stopped", lambda: e2e.pointer() != left_at, 8)
        waited = time.monotonic() - stopped
        print(f"first cursor move {waited:.2f} s after the person stopped")
        e2e.check(waited >= 2.5, f"the program moved the pointer {waited:.2f} s after the person stopped, not 3 s")
        e2e.check(waited <= 4.0, f"the program came back {waited:.2f} s after the person stopped, later than 4 s")

        program.end_with_exit()
    finally:
        program.kill()
        server.shutdown()


def set_intervals(program, folder, server, web, cursor):
    path, _ = e2e.list_file(folder, server.server_address[1])
    program.choose_list_file(path)
    program.type_into("txtTimeIntervalWeb", web)
    program.type_into("txtTimeIntervalCursor", cursor)


def scenario_move_long_over_holds_nothing(program_path, artifacts, folder):
    """The person moves the pointer once, just after a cursor move, and leaves it alone: the next
    cursor move, due some 6 s later, comes on time, not 3 s after the program first notices the move."""
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    program = e2e.Program(program_path, artifacts)
    try:
        # No site change, and no look at the pointer, meanwhile.
        set_intervals(program, folder, server, web="120", cursor="6")
        start = time.monotonic()
        program.click("cmdStart")
        e2e.wait_for("the first page", lambda: recorder.pages(start), 20)

        def next_move(after):
            at = e2e.pointer()
            e2e.wait_for("a cursor move of the run", lambda: e2e.pointer() != at, 15)
            return time.monotonic() - after

        next_move(0)
        moved_at = time.monotonic()
        interval = next_move(moved_at)  # a fixed interval of 6 s comes 6 to 7 s apart
        e2e.xdo("mousemove", *PERSON_AT)
        gap = next_move(moved_at + interval)
        print(f"cursor moves {interval:.2f} s apart, then {gap:.2f} s after the person's move")
        e2e.check(gap < 8.5, f"the next cursor move came {gap:.2f} s after the one before, "
                             f"held by a move the person made more than 3 s before it fell due")

        program.end_with_exit()
    finally:
        program.kill()
        server.shutdown()


def scenario_hand_stops_path(program_path, artifacts, folder):
    """The person takes the pointer while a sagging path is under way: the path stops at once, and
    the pointer stays where the person left it."""
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    program = e2e.Program(program_path, artifacts)
    try:
        set_intervals(program, folder, server, web="120", cursor="1")
        program.click("chkAdvMouseClicks")  # each move a path of several hundred steps, about 2 ms apart
        program.click("cmdStart")

        def moving():
            first = e2e.pointer()
            time.sleep(0.01)
            return e2e.pointer() != first

        e2e.wait_for("a path under way", moving, 20)
        # A hand moves the pointer a few times in quick succession, as a hand does.
        for n in range(3):
            e2e.xdo("mousemove", PERSON_AT[0] + n, PERSON_AT[1])
            time.sleep(0.03)
        left_at = e2e.pointer()
        samples = []
        until = time.monotonic() + 1
        while time.monotonic() < until:
            samples.append(e2e.pointer())
            time.sleep(0.01)
        moved = [p for p in samples if p != left_at]
        e2e.check(not moved, f"the path went on after the person took the pointer: {moved[:5]}")
        program.end_with_exit()
    finally:
        program.kill()
        server.shutdown()


# The "Pause while I use the computer" check box's square, in the main window, in pixels.
PAUSE_BOX = (255, 130)


def unwritable_config(folder):
    """A configuration folder the program cannot write its settings file in."""
    path = os.path.join(folder, "read-only-config")
    os.mkdir(path)
    if os.geteuid() == 0:
        # root writes into read-only folders; a file where the program's own folder goes stops it.
        open(os.path.join(path, "kestrova"), "w").close()
    os.chmod(path, 0o555)
    return path


def scenario_pause_setting_file(program_path, artifacts, folder):
    """The check box's state goes to the settings file at each click; where that file cannot be
    written, the first click says so with one line on standard error, and the later ones say nothing."""
    settings = os.path.join(folder, "kestrova", "kestrova.conf")

    def click_pause(program):
        e2e.xdo("windowraise", program.window)
        # Not --sync: xdotool would wait for a move to where the pointer already is, the last click's point.
        e2e.xdo("mousemove", e2e.WINDOW_AT[0] + PAUSE_BOX[0], e2e.WINDOW_AT[1] + PAUSE_BOX[1], "click", 1)
        time.sleep(0.25)

    def stored():
        try:
            with open(settings) as f:
                return f.read()
        except OSError:
            return ""

    def end(program):
        program.end_with_exit()
        program.errors.seek(0)
        return program.errors.read().decode(errors="replace")

    program = e2e.Program(program_path, artifacts)
    try:
        click_pause(program)
        e2e.wait_for("the settings file to say the pause is off", lambda: "pauseWhileUserActive=false" in stored(), 5)
        click_pause(program)
        e2e.wait_for("the settings file to say the pause is on", lambda: "pauseWhileUserActive=true" in stored(), 5)
        said = end(program)
        e2e.check("settings file" not in said, f"a writable settings file was reported: {said!r}")
    finally:
        program.kill()

    locked = unwritable_config(folder)
    program = e2e.Program(program_path, artifacts, env={"XDG_CONFIG_HOME": locked})
    try:
        for _ in range(3):
            click_pause(program)
        said = end(program)
        told = [line for line in said.splitlines() if "cannot write the settings file" in line]
        e2e.check(len(told) == 1, f"not one line about the unwritable settings file: {said!r}")
        e2e.check(locked in told[0], f"the line does not name the file: {told[0]!r}")
    finally:
        program.kill()
        os.chmod(locked, 0o755)


class Tray:
    """trayer, a system tray at the screen's top right edge, unless the display has one already."""

    def __init__(self):
        self.process = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                                         "--height", "32"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = e2e.wait_for("the tray", lambda: self.find(), 10)

    def find(self):
        run = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                             capture_output=True, text=True, timeout=10)
        ids = run.stdout.split()
        return ids[0] if ids else None

    def icon_centre(self):
        fields = dict(line.split("=", 1) for line in e2e.xdo("getwindowgeometry", "--shell", self.window).split())
        return int(fields["X"]) + int(fields["WIDTH"]) // 2, int(fields["Y"]) + int(fields["HEIGHT"]) // 2

    def close(self):
        self.process.terminate()
        self.process.wait(10)


def scenario_tray_menu(program_path, artifacts, folder):
    tray = Tray()
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    program = e2e.Program(program_path, artifacts)
    try:
        e2e.set_up_run(program, folder, server.server_address[1])
        # The icon docks: the tray, sized to what it holds, grows to take it.
        e2e.wait_for("the icon to dock", lambda: tray.icon_centre()[0] < 1270, 10)
        x, y = tray.icon_centre()

        def shown():
            # Every visible window of the program, the menu among them: it has no name.
            run = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(program.process.pid)],
                                 capture_output=True, text=True, timeout=10)
            return set(run.stdout.split())

        def choose(*keys):
            windows = shown()
            e2e.xdo("mousemove", x, y, "click", 3)
            menu = e2e.wait_for("the tray menu", lambda: shown() - windows, 10)
            time.sleep(0.3)
            e2e.xdo("key", "--delay", 100, *keys)
            e2e.wait_for("the tray menu to close", lambda: not (shown() & menu), 10)

        # The entries: Show Kestrova, Start, Stop, Pause while I use the computer, Exit.
        start = time.monotonic()
        choose("Down", "Down", "Return")
        e2e.wait_for("the first page of a run started from the tray", lambda: recorder.pages(start), 20)
        e2e.xdo("mousemove", x, y)
        time.sleep(3.5)  # the person's hand leaves the menu alone

        choose("Down", "Down", "Return")  # Start is disabled during a run: the second entry down is Stop
        time.sleep(3)  # the pass in which Stop came finishes
        settled = len(recorder.pages())
        time.sleep(3)
        e2e.check(len(recorder.pages()) == settled, "site changes went on after the tray's Stop")

        choose("Up", "Return")  # the last entry: Exit
        program.wait_for_end("the program to end after the tray's Exit", 15)
    finally:
        program.kill()
        server.shutdown()
        tray.close()


SCENARIOS = {
    "person_holds_cursor_moves": scenario_person_holds_cursor_moves,
    "move_long_over_holds_nothing": scenario_move_long_over_holds_nothing,
    "pause_setting_file": scenario_pause_setting_file,
    "tray_menu": scenario_tray_menu,
    "hand_stops_path": scenario_hand_stops_path,
}


def run(program, artifacts, scenario, folder):
    # The remembered setting of a fresh user: the test's own configuration folder.
    os.environ["XDG_CONFIG_HOME"] = folder
    SCENARIOS[scenario](program, artifacts, folder)


def main():
    program, artifacts, scenario = sys.argv[1:4]
    return e2e.run_scenario(lambda folder: run(program, artifacts, scenario, folder))


if __name__ == "__main__":
    sys.exit(main())
