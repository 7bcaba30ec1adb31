#!/usr/bin/env python3
"""Measures the built program under X (DISPLAY): start-up time to the shown main window, memory
after start-up and during a run, the CPU share and the wake-ups (voluntary context switches) of
the main thread and of the other threads of a run with no event due (intervals of 1000 s,
measured after the first site change and cursor move, with the tray icon docked in trayer when it
is installed), the browser's
CPU priority, and Exit: when the window is gone, when the program and every process it started
have ended and when its temporary folder is empty.

Usage: measure_program.py PROGRAM
"""
import ctypes
import ctypes.util
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import give_way_e2e as tray_e2e  # noqa: E402
import kestrova_e2e as e2e  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def stat_fields(pid, task=None):
    path = f"/proc/{pid}/stat" if task is None else f"/proc/{pid}/task/{task}/stat"
    with open(path) as f:
        return f.read().rsplit(")", 1)[1].split()


def cpu_seconds(pid):
    fields = stat_fields(pid)
    return (int(fields[11]) + int(fields[12])) / TICKS


def wakeups(pid, task=None):
    """A thread's voluntary context switches, the main thread's by default: each is a wait it woke
    from."""
    with open(f"/proc/{pid}/task/{task or pid}/status") as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0


def other_threads_wakeups(pid):
    """The other threads', as {thread: count}; a thread that ends on the way is left out."""
    counts = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        if task != str(pid):
            try:
                counts[task] = wakeups(pid, task)
            except FileNotFoundError:
                pass
    return counts


def memory(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(rest.split()[0]) // 1024
    return f"resident {values['VmRSS']} MiB, peak {values['VmHWM']} MiB"


def click_and_time_unmap(window):
    """Clicks the left button where the pointer is (XTest, on a connection of this script) and
    returns the seconds until `window` is unmapped."""
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    display = x.XOpenDisplay(None)
    x.XSelectInput(display, int(window), 1 << 17)  # StructureNotifyMask
    x.XSync(display, 0)
    event = (ctypes.c_long * 24)()
    clicked = time.monotonic()
    xtst.XTestFakeButtonEvent(display, 1, 1, 0)
    xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    x.XFlush(display)
    deadline = clicked + 5
    unmapped = None
    while unmapped is None and time.monotonic() < deadline:
        while x.XPending(display):
            x.XNextEvent(display, event)
            if ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0] in (18, 17):  # UnmapNotify, DestroyNotify
                unmapped = time.monotonic()
                break
        time.sleep(0.001)
    x.XCloseDisplay(display)
    return clicked, (unmapped or deadline) - clicked


def main():
    program_path = sys.argv[1]
    tray = tray_e2e.Tray() if shutil.which("trayer") else None
    with tempfile.TemporaryDirectory(prefix="kestrova-measure-") as folder:
        launched = time.monotonic()
        program, tmp = e2e.program_with_own_tmp(program_path, "", folder, "m")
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
            print("tray icon:", "docked in trayer" if tray else "no tray (trayer is not installed)")
            before, woke, threads, at = cpu_seconds(pid), wakeups(pid), other_threads_wakeups(pid), time.monotonic()
            time.sleep(30)
            spent = time.monotonic() - at
            share = 100 * (cpu_seconds(pid) - before) / spent
            woke = wakeups(pid) - woke
            # A thread started on the way counts from nothing.
            after = other_threads_wakeups(pid)
            others = sum(n - threads.get(t, 0) for t, n in after.items())
            print(f"run with no event due: {share:.3f}% of one core (goal <= 0.1%), "
                  f"main thread woke {woke / spent:.2f} times a second (goal <= 0.2), "
                  f"its {len(after)} other threads {others / spent:.2f} times a second")
            print("during the run:", memory(pid))
            niceness = {}
            for p in e2e.descendants(pid):
                name = os.path.basename(e2e.command_of(p).split(" ")[0])
                niceness.setdefault(name, set()).add(int(stat_fields(p)[16]))
            print("the browser's processes and their nice values:",
                  ", ".join(f"{name} {sorted(values)}" for name, values in sorted(niceness.items())))

            processes = e2e.descendants(pid)
            window = program.window
            x, y = e2e.AT["cmdExit"]
            e2e.xdo("windowraise", window)
            e2e.xdo("mousemove", "--sync", e2e.WINDOW_AT[0] + x, e2e.WINDOW_AT[1] + y)
            clicked, gone = click_and_time_unmap(window)
            e2e.wait_for("the program to end", program.ended, 10)
            ended = time.monotonic() - clicked
            e2e.wait_for("its processes to end", lambda: not any(e2e.alive(p) for p in processes), 10)
            processes_gone = time.monotonic() - clicked
            e2e.wait_for("the temporary folder to be empty", lambda: not os.listdir(tmp), 10)
            emptied = time.monotonic() - clicked
            print(f"Exit: window gone {1000 * gone:.0f} ms (goal <= 100 ms), program ended {ended:.2f} s, its processes {processes_gone:.2f} s, "
                  f"temporary folder empty {emptied:.2f} s after the click (goal <= 1 s)")
            print(f"status {program.process.returncode}")
        finally:
            program.kill()
            if tray:
                tray.close()


if __name__ == "__main__":
    main()
