#!/usr/bin/env python3
"""The built program's answers to its command line, with no X display at all: --help and --version
on standard output with status 0, a bad option or value one line on standard error with status 2,
and the window with no display one line with status 1.
A program that went on to open its window would fail here with the toolkit's own error instead.

Usage: command_line_statuses.py PROGRAM
"""
import os
import subprocess
import sys

# arguments, status, the stream that speaks, what it must say
CASES = [
    (["--help"], 0, "stdout", "Usage: kestrova [options]"),
    (["--version"], 0, "stdout", "Kestrova "),
    (["--list", "/no/such/list.txt", "--start"], 2, "stderr", "--list: '/no/such/list.txt' does not exist."),
    (["--hours", "many", "--start"], 2, "stderr", "--hours: 'many' is not a number."),
    (["--minutes"], 2, "stderr", "Missing value after '--minutes'."),
    (["--no-window", "--hours", "0", "--minutes", "0.4"], 2, "stderr", "--minutes: '0.4' rounds to no minute"),
    (["--frob"], 2, "stderr", "Unknown option 'frob'."),
    (["--pause-while-used", "maybe"], 2, "stderr", "--pause-while-used: 'maybe' is neither on nor off."),
    (["--webdriver", "ftp://ann:s3cret@grid.example"], 2, "stderr",
     "--webdriver: 'ftp://***@grid.example' is not an http:// or https:// URL."),
    (["--headless=yes", "--start"], 2, "stderr", "Unexpected value after '--headless'."),
    (["--pointer", "mouse", "--start"], 2, "stderr", "--pointer: 'mouse' is neither screen nor page."),
    (["--browser-arg=--renderer-cmd-prefix=/tmp/x.sh"], 2, "stderr",
     "--browser-arg: '--renderer-cmd-prefix=/tmp/x.sh' is not one of the switches that a browser may be given."),
    (["--webdriver", "http://ann@grid.example", "--webdriver-credentials", "/no/such/file"], 2, "stderr",
     "--webdriver-credentials: '/no/such/file' cannot be opened"),
    (["--no-window", "--cursor-interval", "soon"], 2, "stderr", "--cursor-interval: Time Interval between Cursor Moves"),
    (["--no-window", "--confine", "99999"], 2, "stderr", "--confine: Confine Random Cursor Motion"),
    (["--no-window", "--pause-when-full-screen", "on"], 2, "stderr",
     "--pause-when-full-screen: 'on' cannot be used with --no-window"),
    # The window with no display to show it on: what runs without one, not the toolkit's abort.
    ([], 1, "stderr", "no X display is named (DISPLAY is not set); kestrova --no-window runs without one."),
    (["--start"], 1, "stderr", "kestrova --no-window runs without one."),
]
# The same with a display named that nobody serves.
NO_SERVER = [
    ([], 1, "stderr", 'the X display ":987" could not be opened; kestrova --no-window runs without one.'),
]


def main():
    program = sys.argv[1]
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    environment["QT_QPA_PLATFORM"] = "xcb"
    failures = []
    runs = [(case, environment) for case in CASES] + [(case, dict(environment, DISPLAY=":987")) for case in NO_SERVER]
    for (arguments, status, stream, says), case_environment in runs:
        run = subprocess.run([program, *arguments], capture_output=True, text=True, timeout=20, env=case_environment)
        spoke, quiet = (run.stdout, run.stderr) if stream == "stdout" else (run.stderr, run.stdout)
        problems = []
        if run.returncode != status:
            problems.append(f"status {run.returncode}, not {status}")
        if says not in spoke:
            problems.append(f"{stream} lacks {says!r}")
        if quiet:
            problems.append(f"the other stream said {quiet!r}")
        if status != 0 and spoke.count("\n") != 1:
            problems.append(f"{stream} is not one line")
        if problems:
            failures.append(f"kestrova {' '.join(arguments)}: {'; '.join(problems)}; it said {spoke!r}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
