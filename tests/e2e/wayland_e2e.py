#!/usr/bin/env python3
"""End-to-end: a run on a Wayland session. A weston of the test's own, with no screen (its headless
backend) and Xwayland, stands for the desktop; the program is started as a timer would start it,
with the session's variables set. It runs on Xwayland (Qt's xcb); its browser picks its own way
(Chromium opens a Wayland window). It must choose the page's pointer by itself, browse the list's
pages and click inside them as the page's own input, and end, with weston, leaving nothing running.

Usage: wayland_e2e.py PROGRAM ARTIFACTS_FOLDER
"""
import ctypes
import ctypes.util
import os
import re
import signal
import subprocess
import sys
import time
import urllib.parse

import kestrova_e2e as e2e
import headless_e2e  # its page, which tells the server of every press with isTrusted, is served here too

SOCKET = f"kestrova-e2e-wayland-{os.getpid()}"


class Weston:
    """weston with its headless backend and Xwayland, its runtime folder inside `folder`."""

    def __init__(self, folder, artifacts):
        self.runtime = os.path.join(folder, "runtime")
        os.mkdir(self.runtime, 0o700)
        os.makedirs(artifacts, exist_ok=True)
        self.log = os.path.join(artifacts, "wayland-weston.log")  # kept for a failed run
        if os.path.exists(self.log):
            os.remove(self.log)  # weston adds to it
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--xwayland", f"--socket={SOCKET}", "--idle-time=0",
             "--logger-scopes=log,proto", f"--log={self.log}"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT,
            env={**os.environ, "XDG_RUNTIME_DIR": self.runtime}, start_new_session=True)
        # Xwayland itself starts with the first X client; weston names its display as it takes it.
        self.display = e2e.wait_for("weston's Wayland socket and X display", self.ready, 20)

    def ready(self):
        if self.process.poll() is not None:
            raise e2e.Failed(f"weston ended with status {self.process.returncode}: {self.said()[-2000:]}")
        found = re.search(r"xserver listening on display (:\d+)", self.said())
        if found and os.path.exists(os.path.join(self.runtime, SOCKET)):
            return found.group(1)
        return None

    def said(self):
        try:
            with open(self.log, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def browser_windows_titled(self, words):
        """The titles of the browser's own Wayland windows (Chromium picks Wayland on a Wayland
        session) that hold `words`, from the protocol that weston logs."""
        return [t for t in re.findall(r'set_title\("(.*?)"\)', self.said()) if words in t and t.endswith("Chromium")]

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()


def click_without_xtest(window, at):
    """A press and release of the left button at `at` in `window`'s own coordinates, sent to it
    with XSendEvent: weston's headless backend has no seat, and Xwayland crashes on a pointer move
    or click made through XTest (xdotool's) when no seat has a pointer."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))

    class ButtonEvent(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("root", ctypes.c_ulong),
                    ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong), ("x", ctypes.c_int), ("y", ctypes.c_int),
                    ("x_root", ctypes.c_int), ("y_root", ctypes.c_int), ("state", ctypes.c_uint),
                    ("button", ctypes.c_uint), ("same_screen", ctypes.c_int)]

    class Event(ctypes.Union):
        _fields_ = [("xbutton", ButtonEvent), ("pad", ctypes.c_long * 24)]

    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    e2e.check(display, "cannot open Xwayland's display")
    try:
        for kind, state in ((4, 0), (5, 1 << 8)):  # ButtonPress, then ButtonRelease with Button1 held
            event = Event()
            b = event.xbutton
            b.type, b.window, b.root = kind, int(window), x11.XDefaultRootWindow(display)
            b.x, b.y, b.x_root, b.y_root = at[0], at[1], at[0], at[1]
            b.state, b.button, b.same_screen = state, 1, 1
            x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
            x11.XFlush(display)
            time.sleep(0.05)
    finally:
        x11.XCloseDisplay(display)
    time.sleep(0.25)


def scenario(program_path, artifacts, folder):
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    weston = Weston(folder, artifacts)
    program = None
    try:
        # xdotool and the program's X connection go to weston's Xwayland, never to another display.
        os.environ["DISPLAY"] = weston.display
        os.environ.pop("XAUTHORITY", None)
        path, listed = e2e.list_file(folder, server.server_address[1])
        start = time.monotonic()
        program = e2e.Program(program_path, artifacts, ["--start", "--list", path, "--hours", "0", "--minutes", "1"],
                              env={"WAYLAND_DISPLAY": SOCKET, "XDG_RUNTIME_DIR": weston.runtime,
                                   "XDG_SESSION_TYPE": "wayland", "DISPLAY": weston.display, "QT_QPA_PLATFORM": "xcb"})
        # A click at the start and the end of each move: the one setting that the command line
        # leaves unchecked.
        click_without_xtest(program.window, e2e.AT["chkMouseClick"])
        e2e.wait_for("two pages of the list", lambda: len(recorder.pages(start)) >= 2, 40)
        if not e2e.wait_for_quietly(lambda: len(recorder.clicks()) >= 2, 30):
            raise e2e.Failed(f"no two clicks in the pages: {recorder.requests}; "
                             f"it said {headless_e2e.said(program)!r}")

        said = headless_e2e.said(program)
        e2e.check(headless_e2e.SAYS in said and said.count("Kestrova moves") == 1,
                  f"the program did not say once that it chose the page's pointer: {said!r}")
        paths = {p for _, p in recorder.pages()}
        e2e.check(paths <= listed, f"the browser asked for more than the listed pages: {sorted(paths - listed)}")
        e2e.check(weston.browser_windows_titled("Loopback page") or headless_e2e.browser_windows(),
                  "the browser shows no page in a window of this session")
        for click in recorder.clicks():
            q = urllib.parse.parse_qs(urllib.parse.urlparse(click).query)
            e2e.check(q["trusted"] == ["true"], f"a click that the page did not take as the user's: {click}")
        print(f"{len(recorder.pages(start))} pages, {len(recorder.clicks())} clicks in them, all the user's own")

        processes = e2e.descendants(program.process.pid) + e2e.descendants(weston.process.pid)
        click_without_xtest(program.window, e2e.AT["cmdExit"])
        program.wait_for_end("the program to end after Exit", 15)
        weston.stop()
        e2e.check(weston.process.returncode == 0, f"weston ended with status {weston.process.returncode}")
        e2e.wait_for("the browser, Xwayland and weston's clients to end",
                     lambda: not any(e2e.alive(p) for p in processes), 10)
    finally:
        if program is not None:
            program.kill()
        weston.stop()
        server.shutdown()


def main():
    program, artifacts = sys.argv[1:3]
    return e2e.run_scenario(lambda folder: scenario(program, artifacts, folder))


if __name__ == "__main__":
    sys.exit(main())
