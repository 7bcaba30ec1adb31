#!/usr/bin/env python3
"""Measures how the built program answers during runs with a live browser, under X (DISPLAY):

- the window's answers to _NET_WM_PING, sent every 20 ms from Start to the end of the runs: the
  longest unanswered stretch while the browser starts (until the first page; goal: at most 50 ms)
  and once it is up (goal: at most 30 ms), over runs of 60 s with site changes and cursor moves
  every second;
- the first page of each run: how long after Start the browser asked for it, and how long after
  its due time (the first site change falls due once the monotonic clock's second has passed Start's
  second plus one; goal: at most 0.3 s after it and at most 2.5 s after Start);
- how long Exit takes.

Usage: run_responsiveness.py PROGRAM [RUNS] [SECONDS]
"""
import ctypes
import ctypes.util
import math
import os
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import kestrova_e2e as e2e  # noqa: E402

CLIENT_MESSAGE = 33
# Qt answers to the root window with StructureNotify | SubstructureRedirect; the first is free to select.
STRUCTURE_NOTIFY_MASK = 1 << 17


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


class Pinger(threading.Thread):
    """Sends _NET_WM_PING to `window` every 20 ms on a connection of its own; a window manager
    would do the same to find a window that hangs. The answers come back on the root window."""

    def __init__(self, window):
        super().__init__(daemon=True)
        self.window = int(window)
        self.sent = {}      # serial -> monotonic time sent
        self.answered = {}  # serial -> monotonic time answered
        self.running = True

    def run(self):
        x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x.XOpenDisplay(None)
        root = x.XDefaultRootWindow(display)
        protocols = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
        ping = x.XInternAtom(display, b"_NET_WM_PING", 0)
        x.XSelectInput(display, root, STRUCTURE_NOTIFY_MASK)
        serial = 0
        next_ping = time.monotonic()
        while self.running:
            now = time.monotonic()
            if now >= next_ping:
                serial += 1
                event = Event()
                event.xclient.type = CLIENT_MESSAGE
                event.xclient.window = self.window
                event.xclient.message_type = protocols
                event.xclient.format = 32
                event.xclient.data[0] = ping
                event.xclient.data[1] = serial
                event.xclient.data[2] = self.window
                self.sent[serial] = now
                x.XSendEvent(display, self.window, 0, 0, ctypes.byref(event))
                x.XFlush(display)
                next_ping += 0.020
            while x.XPending(display):
                event = Event()
                x.XNextEvent(display, ctypes.byref(event))
                c = event.xclient
                if event.type == CLIENT_MESSAGE and c.message_type == protocols and c.data[0] == ping:
                    self.answered.setdefault(c.data[1], time.monotonic())
            time.sleep(0.002)
        x.XCloseDisplay(display)

    def stretches(self):
        """How long each ping waited for its answer; one never answered waits until the end."""
        end = time.monotonic()
        return [self.answered.get(s, end) - t for s, t in self.sent.items()]

    def longest(self, count):
        """The `count` longest waits, each as (wait, time sent)."""
        end = time.monotonic()
        return sorted(((self.answered.get(s, end) - t, t) for s, t in self.sent.items()), reverse=True)[:count]


def after_which(moment, clicks):
    """Where `moment` lies: so many seconds after the latest click before it."""
    before = [(t, what) for t, what in clicks if t <= moment]
    if not before:
        return "before the first Start"
    t, what = before[-1]
    return f"{moment - t:.2f} s after {what}"


def main():
    program_path = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 60
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    program = e2e.Program(program_path, "")
    pinger = None
    try:
        with tempfile.TemporaryDirectory(prefix="kestrova-bench-") as folder:
            path, _ = e2e.list_file(folder, server.server_address[1])
            program.choose_list_file(path)
            program.type_into("txtTimeIntervalWeb", "1")
            # Jumps with no click: the script's own clicks must not meet the run's.
            program.type_into("txtTimeIntervalCursor", "1")
            pinger = Pinger(program.window)
            pinger.start()
            time.sleep(0.5)
            clicks = []  # (monotonic time, what was clicked)
            browser_up = None
            for run in range(runs):
                start = time.monotonic()
                clicks.append((start, f"Start of run {run + 1}"))
                program.click("cmdStart")
                first = e2e.wait_for("the first page", lambda: recorder.pages(start), 30)[0][0]
                # The run counts whole seconds of the same monotonic clock as this script.
                due = math.floor(start) + 2 - start  # seconds from Start to the due time
                print(f"run {run + 1}: first page {first - start:.2f} s after Start, "
                      f"{first - start - due:+.2f} s after its due time"
                      + (" (the browser's start)" if run == 0 else ""))
                browser_up = browser_up or first
                time.sleep(max(0.0, seconds - (time.monotonic() - start)))
                clicks.append((time.monotonic(), f"Stop of run {run + 1}"))
                program.click("cmdStop")
                time.sleep(3)
            pinger.running = False
            pinger.join()
            waits = sorted(pinger.stretches())
            print(f"window pings: {len(waits)} sent every 20 ms, {len(pinger.answered)} answered; "
                  f"median answer {1000 * waits[len(waits) // 2]:.1f} ms, 99th percentile "
                  f"{1000 * waits[int(0.99 * (len(waits) - 1))]:.1f} ms; "
                  f"longest unanswered stretch {1000 * waits[-1]:.0f} ms")
            starting = [w for s, t in pinger.sent.items() if t < browser_up
                        for w in [pinger.answered.get(s, time.monotonic()) - t]]
            up = [w for s, t in pinger.sent.items() if t >= browser_up
                  for w in [pinger.answered.get(s, time.monotonic()) - t]]
            print(f"longest while the browser starts {1000 * max(starting, default=0):.0f} ms (goal <= 50 ms), "
                  f"once it is up {1000 * max(up, default=0):.0f} ms (goal <= 30 ms)")
            for wait, sent in pinger.longest(3):
                print(f"  {1000 * wait:.0f} ms from {after_which(sent, clicks)}")
            exit_at = time.monotonic()
            program.click("cmdExit")
            e2e.wait_for("the program to end", program.ended, 20)
            print(f"Exit: ended {time.monotonic() - exit_at - 0.25:.2f} s after the click")
    finally:
        if pinger:
            pinger.running = False
        program.kill()
        server.shutdown()


if __name__ == "__main__":
    main()
