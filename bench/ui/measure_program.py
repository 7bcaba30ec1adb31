#!/usr/bin/env python3
"""Measures the built program under X (DISPLAY): start-up time to the shown main window, memory
after start-up and during a run, and the CPU share of a run with no event due (intervals of
1000 s, measured after the first site change and cursor move).

Usage: measure_program.py PROGRAM
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import kestrova_e2e as e2e  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def memory(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(rest.split()[0]) // 1024
    return f"resident {values['VmRSS']} MiB, peak {values['VmHWM']} MiB"


def main():
    program_path = sys.argv[1]
    launched = time.monotonic()
    program = e2e.Program(program_path, "")
    # Program() also moves the window (0.3 s of it); the window was found before that.
    print(f"start-up to the shown main window: {time.monotonic() - launched - 0.3:.2f} s (at most)")
    time.sleep(1)
    pid = program.process.pid
    print("after start-up:", memory(pid))
    try:
        program.type_into("txtTimeIntervalWeb", "1000")
        program.type_into("txtTimeIntervalCursor", "1000")
        program.click("cmdStart")
        time.sleep(12)  # the first site change (with the browser's start) and the first cursor move
        before, at = cpu_seconds(pid), time.monotonic()
        time.sleep(30)
        share = 100 * (cpu_seconds(pid) - before) / (time.monotonic() - at)
        print(f"run with no event due: {share:.2f}% of one core (goal <= 1%)")
        print("during the run:", memory(pid))
        program.click("cmdExit")
        e2e.wait_for("the program to end", program.ended, 10)
    finally:
        program.kill()


if __name__ == "__main__":
    main()
