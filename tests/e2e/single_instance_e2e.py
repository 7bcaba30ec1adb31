#!/usr/bin/env python3
"""End-to-end: one Kestrova for each user on each X display. A second start on the same display
brings the running one's main window to the front, says so in one line on standard error and ends
with status 0; another display, an Xvfb of the test's own, may have a Kestrova of its own.

Usage: single_instance_e2e.py PROGRAM ARTIFACTS_FOLDER SCENARIO
"""
import ctypes
import ctypes.util
import os
import signal
import subprocess
import sys

import kestrova_e2e as e2e
from give_way_e2e import Tray

SAYS = "already runs on display"


class XClient:
    """A connection to an X display of the test's own: a window that covers the program's, the
    stacking order of the top-level windows and the input focus."""

    def __init__(self):
        self.x11 = x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                            ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        for name in ("XMapRaised", "XDestroyWindow"):
            getattr(x11, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
        x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                   ctypes.POINTER(ctypes.c_uint)]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = x11.XOpenDisplay(None)
        e2e.check(self.display, "cannot open the X display")
        self.root = x11.XDefaultRootWindow(self.display)

    def cover(self, x, y, width, height):
        """A plain window, mapped on top of the others and given the focus."""
        window = self.x11.XCreateSimpleWindow(self.display, self.root, x, y, width, height, 0, 0, 0x808080)
        self.x11.XMapRaised(self.display, window)
        self.x11.XSync(self.display, 0)
        self.x11.XSetInputFocus(self.display, window, 1, 0)  # RevertToPointerRoot, CurrentTime
        self.x11.XSync(self.display, 0)
        return window

    def stacking(self):
        """The root's children from the bottom-most to the top-most."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self.x11.XSync(self.display, 0)
        e2e.check(self.x11.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                                      ctypes.byref(children), ctypes.byref(count)), "XQueryTree failed")
        order = [children[i] for i in range(count.value)]
        if children:
            self.x11.XFree(children)
        return order

    def above(self, window, other):
        order = self.stacking()
        return order.index(int(window)) > order.index(int(other))

    def focus(self):
        window, revert = ctypes.c_ulong(), ctypes.c_int()
        self.x11.XGetInputFocus(self.display, ctypes.byref(window), ctypes.byref(revert))
        return window.value

    def close(self):
        self.x11.XCloseDisplay(self.display)


def start_again(program_path, env=None):
    """A second start; it must end by itself."""
    try:
        return subprocess.run([program_path], capture_output=True, text=True, timeout=30,
                              env=None if env is None else {**os.environ, **env})
    except subprocess.TimeoutExpired as hung:
        raise e2e.Failed(f"the second start did not end within 30 s; it said: {hung.stderr!r}")


def check_refused(run, display):
    e2e.check(run.returncode == 0, f"the second start ended with status {run.returncode}: {run.stderr!r}")
    e2e.check(run.stdout == "", f"the second start wrote to standard output: {run.stdout!r}")
    e2e.check(run.stderr.count("\n") == 1 and SAYS in run.stderr and display in run.stderr,
              f"the second start did not say in one line that Kestrova runs on {display}: {run.stderr!r}")


def scenario_same_display(program_path, artifacts, folder):
    first = e2e.Program(program_path, artifacts)
    x = XClient()
    try:
        cover = x.cover(e2e.WINDOW_AT[0] - 50, e2e.WINDOW_AT[1] - 50, 600, 620)
        e2e.check(x.above(cover, first.window) and x.focus() == cover, "the test's window did not cover the program's")

        # A running one that is stopped cannot answer: the later start says so within its bound.
        os.kill(first.process.pid, signal.SIGSTOP)
        try:
            stopped = start_again(program_path)
        finally:
            os.kill(first.process.pid, signal.SIGCONT)
        e2e.check(stopped.returncode == 1 and "does not answer" in stopped.stderr and stopped.stderr.count("\n") == 1,
                  f"the start beside a stopped one ended with {stopped.returncode}: {stopped.stderr!r}")

        check_refused(start_again(program_path), os.environ["DISPLAY"])
        e2e.wait_for("the running program's window to come to the front",
                     lambda: x.above(first.window, cover) and x.focus() == int(first.window), 10)
        e2e.check(not first.ended(), "the running program ended")
        # Its window put away into the tray: the request shows it again.
        tray = Tray()
        try:
            e2e.wait_for("the icon to dock", lambda: tray.icon_centre()[0] < 1270, 10)
            e2e.xdo("mousemove", *tray.icon_centre(), "click", 1)
            e2e.wait_for("the click on the icon to hide the window", lambda: not first.find_window(e2e.TITLE), 10)
            check_refused(start_again(program_path), os.environ["DISPLAY"])
            e2e.wait_for("the window put away in the tray to be shown", lambda: first.find_window(e2e.TITLE), 10)
        finally:
            tray.close()

        first.end_with_exit()
        # Its claim ended with it: the next start is the one that runs.
        after = e2e.Program(program_path, artifacts)
        after.end_with_exit("the later program to end after Exit")
    finally:
        first.kill()
        x.close()



def scenario_two_displays(program_path, artifacts, folder):
    server, other = e2e.own_xvfb()
    first = e2e.Program(program_path, artifacts)
    second = subprocess.Popen([program_path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              env={**os.environ, "DISPLAY": other})
    try:
        def shown_on_other():
            run = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(second.pid), "--name",
                                  f"^{e2e.TITLE}$"], capture_output=True, text=True, timeout=10,
                                 env={**os.environ, "DISPLAY": other})
            return run.stdout.split()

        e2e.wait_for(f"a Kestrova window on {other}, beside the one on {os.environ['DISPLAY']}",
                     lambda: shown_on_other() or second.poll() is not None, 20)
        e2e.check(second.poll() is None, f"the start on {other} ended with status {second.returncode}")
        check_refused(start_again(program_path, {"DISPLAY": other}), other)
        e2e.check(not first.ended() and second.poll() is None, "a running program ended")

        first.end_with_exit()
    finally:
        first.kill()
        if second.poll() is None:
            second.terminate()
            second.wait(15)
        server.terminate()
        server.wait(10)


SCENARIOS = {
    "same_display": scenario_same_display,
    "two_displays": scenario_two_displays,
}


def main():
    program, artifacts, scenario = sys.argv[1:4]
    return e2e.run_scenario(lambda folder: SCENARIOS[scenario](program, artifacts, folder))


if __name__ == "__main__":
    sys.exit(main())
