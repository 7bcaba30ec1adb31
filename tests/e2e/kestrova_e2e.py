#!/usr/bin/env python3
"""End-to-end tests of the built program under X, driven as a person would: xdotool moves the
pointer, clicks and types. A web server on 127.0.0.1 records what the browser asks for and the
clicks its pages receive.

Usage: kestrova_e2e.py PROGRAM ARTIFACTS_FOLDER SCENARIO
"""
import ctypes
import ctypes.util
import http.server
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

TITLE = "Kestrova  Version 1.0"
# Where the main window is put, away from the box the pointer jumps in, so that the run's clicks
# land on the browser and never on the program's own buttons.
WINDOW_AT = (770, 200)
# Control centres in the main window, in pixels (twips / 15).
AT = {
    "txtTimeIntervalWeb": (76, 92),
    "chkAdvancedTimingWeb": (330, 94),
    "cmdAdvancedTimingWeb": (156, 92),
    "cmdUrlFile": (412, 180),
    "txtTimeIntervalCursor": (76, 252),
    "chkAdvancedTimingCursor": (330, 254),
    "cmdAdvancedTimingCursor": (156, 252),
    "chkMouseClick": (50, 322),
    "chkAdvMouseClicks": (258, 326),
    "cmdStart": (96, 472),
    "cmdStop": (240, 472),
    "cmdExit": (388, 472),
}
DEFAULT_BOX = (100, 100, 700, 500)  # the pointer's box in jump mode: MinX, MinY, MaxX, MaxY


class Failed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failed(message)


def own_xvfb():
    """An Xvfb on the first free display number, as Xvfb itself finds it."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                               "-noreset"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as said:
        number = said.readline().strip()
    check(number.isdigit(), "Xvfb did not start")
    return server, f":{number}"


def wait_for(what, predicate, timeout):
    """Polls `predicate` until it returns something true; fails naming `what` at the deadline."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failed(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.05)


def wait_for_quietly(predicate, timeout):
    """Like wait_for, but gives False at the deadline instead of failing."""
    try:
        return wait_for("", predicate, timeout)
    except Failed:
        return False


def xdo(*args, check_rc=True):
    run = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True, timeout=20)
    if check_rc and run.returncode != 0:
        raise Failed(f"xdotool {' '.join(map(str, args))} failed: {run.stderr.strip()}")
    return run.stdout


def pointer():
    fields = dict(line.split("=", 1) for line in xdo("getmouselocation", "--shell").split())
    return int(fields["X"]), int(fields["Y"])


# ---- the web server -------------------------------------------------------------------------

class Recorder:
    def __init__(self):
        self.lock = threading.Lock()
        self.requests = []  # (monotonic time, path)

    def add(self, path):
        with self.lock:
            self.requests.append((time.monotonic(), path))

    def pages(self, since=0.0):
        with self.lock:
            return [(t, p) for t, p in self.requests if t >= since and not p.startswith("/click")]

    def clicks(self):
        with self.lock:
            return [p for _, p in self.requests if p.startswith("/click")]


PAGE = """<!doctype html><html><head><meta charset="utf-8"><link rel="icon" href="data:,">
<title>Loopback page {n}</title></head>
<body style="margin:0;height:100vh;background:#dde8ff"><h1>Loopback page {n}</h1>
<script>
document.addEventListener('mousedown', e => {{
  fetch('/click?page={n}&x=' + e.screenX + '&y=' + e.screenY, {{keepalive: true}});
}});
</script></body></html>
"""


def start_server(recorder):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            recorder.add(self.path)
            if self.path.startswith("/page/"):
                body = PAGE.format(n=self.path.rsplit("/", 1)[-1]).encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
            else:
                body = b""
                self.send_response(204 if self.path.startswith("/click") else 404)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# ---- processes --------------------------------------------------------------------------------

def descendants(root):
    """Every living process started, directly or not, by `root`."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        if fields[0] == "Z":
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    found, todo = [], [root]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().split(") ")[-1][0] != "Z"
    except OSError:
        return False


def command_of(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().split(b"\0")[0].decode(errors="replace")
    except OSError:
        return ""


# ---- the program ------------------------------------------------------------------------------

class Program:
    def __init__(self, path, artifacts, arguments=(), env=None):
        self.artifacts = artifacts
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen([path, *arguments], stdout=subprocess.DEVNULL, stderr=self.errors,
                                        env=None if env is None else {**os.environ, **env})
        try:
            self.window = wait_for("the main window", lambda: self.find_window(TITLE), 20)
        except Failed as failure:
            self.errors.seek(0)
            said = self.errors.read().decode(errors="replace")[-2000:]
            raise Failed(f"{failure}; program {'ended with ' + str(self.process.returncode) if self.ended() else 'still runs'}; "
                         f"it said: {said}") from None
        xdo("windowmove", "--sync", self.window, *WINDOW_AT)
        time.sleep(0.3)

    def find_window(self, name):
        run = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid), "--name",
                              f"^{name}$"], capture_output=True, text=True, timeout=10)
        ids = run.stdout.split()
        return ids[0] if ids else None

    def click_at(self, x, y):
        # One xdotool call for the move, the press and the release: during a run the program moves
        # the pointer itself, and a jump between them would take the click elsewhere.
        xdo("mousemove", "--sync", x, y, "click", 1)
        time.sleep(0.25)

    def click(self, control):
        # The browser's window may have come up over the program's: bring the program's up first,
        # as a person would.
        xdo("windowraise", self.window)
        x, y = AT[control]
        self.click_at(WINDOW_AT[0] + x, WINDOW_AT[1] + y)

    def press_during_run(self, control):
        """Clicks `control` once while a run goes on; gives the moment of the click. A click that
        went astray is never made good by a second one: the test fails instead.

        During a run the program jumps the pointer itself, and a jump between xdotool's move and
        its press would take the click elsewhere. So the pointer first comes to rest on the button,
        as a person's hand would: with "Pause while I use the computer" on, the program's default
        kept in every scenario here, that input holds the run's cursor moves for the next 3 s."""
        xdo("windowraise", self.window)
        x, y = WINDOW_AT[0] + AT[control][0], WINDOW_AT[1] + AT[control][1]
        # Beside the centre, so that the click's own move with --sync has somewhere to go.
        xdo("mousemove", x - 4, y)
        time.sleep(0.5)
        clicked = time.monotonic()
        self.click_at(x, y)
        return clicked

    def end_with_exit(self, what="the program to end after Exit", within=15):
        """Clicks Exit once, as press_during_run does, and waits for the program to end by itself,
        with status 0; fails naming `what` when it has not ended `within` seconds after the click.
        Gives the moment of the click."""
        clicked = self.press_during_run("cmdExit")
        self.wait_for_end(what, within)
        return clicked

    def type_into(self, control, text):
        self.click(control)
        xdo("key", "ctrl+a")
        xdo("type", "--delay", 30, text)
        time.sleep(0.2)

    def choose_list_file(self, path):
        self.click("cmdUrlFile")
        dialog = wait_for("the Open dialog", lambda: [w for w in self.visible_windows() if w != self.window], 10)[0]
        time.sleep(0.5)
        # On a busy machine Qt's file dialog can follow the typed folder late and clear the name
        # typed after it, or its completion list, filled on a thread of its own, can take the
        # Return: while the dialog stays open, the path is typed into it again, twice at most.
        for attempt in range(3):
            xdo("key", "ctrl+a")
            xdo("type", "--delay", 10, path)
            xdo("key", "Return")
            if wait_for_quietly(lambda: dialog not in self.visible_windows(), 3 if attempt < 2 else 10):
                return
            xdo("windowfocus", "--sync", dialog, check_rc=False)
        self.screenshot("root", "open-dialog-stayed.png")
        raise Failed("timed out waiting for the Open dialog to close")

    def visible_windows(self):
        run = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid), "--name", "."],
                             capture_output=True, text=True, timeout=10)
        return run.stdout.split()

    def screenshot(self, window, name):
        os.makedirs(self.artifacts, exist_ok=True)
        subprocess.run(["import", "-window", str(window), os.path.join(self.artifacts, name)], check=True, timeout=20)

    def ended(self):
        return self.process.poll() is not None

    def wait_for_end(self, what, timeout):
        """Waits for the program to end by itself, which it must do with status 0: the sanitizer
        build checks for leaks as it ends and fails it with another status."""
        wait_for(what, self.ended, timeout)
        if self.process.returncode != 0:
            self.errors.seek(0)
            said = self.errors.read().decode(errors="replace")[-3000:]
            raise Failed(f"the program ended with status {self.process.returncode}; it said: {said}")

    def kill(self):
        # SIGTERM first: the program ends its driver and browser on it, so a failed scenario leaves
        # no browser window behind for the next test on this display.
        if not self.ended():
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def send_window_close(window):
    """What a window manager's close box does: WM_DELETE_WINDOW to the window."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    check(display, "cannot open the X display")
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window)
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def list_file(folder, port, count=3):
    pages = [f"http://127.0.0.1:{port}/page/{n}" for n in range(1, count + 1)]
    path = os.path.join(folder, "loopback.txt")
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(pages) + "\r\n")
    return path, {f"/page/{n}" for n in range(1, count + 1)}


def set_up_run(program, folder, port):
    path, listed = list_file(folder, port)
    program.choose_list_file(path)
    program.type_into("txtTimeIntervalWeb", "1")
    program.type_into("txtTimeIntervalCursor", "1")
    return listed


# ---- scenarios --------------------------------------------------------------------------------

def scenario_run_stop_restart_exit(program_path, artifacts, folder):
    recorder = Recorder()
    server = start_server(recorder)
    program = Program(program_path, artifacts)
    try:
        listed = set_up_run(program, folder, server.server_address[1])
        program.click("chkMouseClick")

        start = time.monotonic()
        program.click("cmdStart")
        first = wait_for("the first page", lambda: recorder.pages(start), 20)[0][0]
        print(f"first page {first - start:.2f} s after Start (the browser starts at the first site change)")

        # The run in jump mode: every point the pointer is put on lies in the default box.
        samples = []
        until = time.monotonic() + 7
        while time.monotonic() < until:
            samples.append(pointer())
            time.sleep(0.05)
        moved = [p for p in samples if p != samples[0]]
        check(len(set(moved)) >= 2, f"the pointer hardly moved during the run: {sorted(set(samples))}")
        outside = [p for p in moved if not (DEFAULT_BOX[0] <= p[0] <= DEFAULT_BOX[2] and DEFAULT_BOX[1] <= p[1] <= DEFAULT_BOX[3])]
        check(not outside, f"the pointer left the default box: {outside}")
        # A cursor move and a site change that fall due together come in that order, so a click can
        # land just as its page is being replaced; the run goes on until one reaches a page.
        wait_for("a click of the run to reach a page", recorder.clicks, 20)

        browser = [p for p in descendants(program.process.pid)]
        check(browser, "no browser process runs")
        stop = program.press_during_run("cmdStop")
        time.sleep(3)  # the pass in which Stop came finishes
        settled = len(recorder.pages())
        at = pointer()
        # Longer than the hold that the hand's rest on the button began: a run that went on would
        # move the pointer again.
        time.sleep(3)
        check(len(recorder.pages()) == settled, "site changes went on after Stop")
        check(pointer() == at, "the pointer went on moving after Stop")
        check(all(alive(p) for p in browser), "Stop closed the browser")
        print(f"{len(recorder.pages(start))} pages, {len(recorder.clicks())} clicks on them before {stop - start:.1f} s")

        restart = time.monotonic()
        program.click("cmdStart")
        again = wait_for("a page of the second run", lambda: recorder.pages(restart), 10)[0][0]
        check(again - restart <= 2.5, f"the second run's first page came {again - restart:.2f} s after Start")
        check(set(descendants(program.process.pid)) >= set(browser), "the second run did not reuse the browser")

        paths = {p for _, p in recorder.pages()}
        check(paths <= listed, f"the browser asked for more than the listed pages: {sorted(paths - listed)}")

        time.sleep(1.5)
        browser = descendants(program.process.pid)
        # The browser is quit as the program unwinds, which a busy machine can make slow.
        exit_at = program.end_with_exit()
        print(f"ended {time.monotonic() - exit_at:.2f} s after Exit")
        wait_for("the browser to end", lambda: not any(alive(p) for p in browser), 5)
    finally:
        program.kill()
        server.shutdown()


def listening_sockets(pids):
    """What the processes listen on: ("tcp", address) or ("unix", path), from the kernel's tables."""
    listening = {}
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as f:
            for line in f.readlines()[1:]:
                fields = line.split()
                if fields[3] == "0A":
                    listening[f"socket:[{fields[9]}]"] = ("tcp", fields[1])
    with open("/proc/net/unix") as f:
        for line in f.readlines()[1:]:
            fields = line.split()
            if fields[3] == "00010000":
                listening[f"socket:[{fields[6]}]"] = ("unix", fields[7] if len(fields) > 7 else "")
    found = []
    for pid in pids:
        try:
            fds = os.listdir(f"/proc/{pid}/fd")
        except OSError:
            continue
        for fd in fds:
            try:
                target = os.readlink(f"/proc/{pid}/fd/{fd}")
            except OSError:
                continue
            if target in listening:
                found.append((os.path.basename(command_of(pid)),) + listening[target])
    return found


def browser_windows_of(processes):
    windows = set()
    for pid in processes:
        if "chrom" in os.path.basename(command_of(pid)):
            run = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid)],
                                 capture_output=True, text=True, timeout=10)
            windows.update(run.stdout.split())
    return windows


def scenario_closed_browser(program_path, artifacts, folder):
    """Nothing of the program listens; a closed browser window comes back at the next change while
    the browser runs; a browser that is gone ends the program with its message."""
    recorder = Recorder()
    server = start_server(recorder)
    program, tmp = program_with_own_tmp(program_path, artifacts, folder, "tc")
    try:
        set_up_run(program, folder, server.server_address[1])
        start = time.monotonic()
        program.click("cmdStart")
        wait_for("the first page", lambda: recorder.pages(start), 20)
        processes = [program.process.pid] + descendants(program.process.pid)
        # The browser's one listening socket lets a second start of its profile hand over to it; it
        # lies in the run's private folder, which only this account can enter.
        for name, kind, where in listening_sockets(processes):
            check(kind == "unix" and where.startswith(tmp + "/"), f"{name} listens on {kind} {where}")
        browser_windows = browser_windows_of(processes)
        check(browser_windows, "the browser shows no window")
        for window in browser_windows:
            send_window_close(window)
        wait_for("the browser's window to close", lambda: not browser_windows_of(processes), 10)
        closed = time.monotonic()
        wait_for("a page after the window was closed", lambda: recorder.pages(closed), 20)
        wait_for("a browser window again", lambda: browser_windows_of(descendants(program.process.pid)), 10)
        check(not program.find_window(".*Turned Off"), "a closed window ended the run")

        browser = [p for p in descendants(program.process.pid)
                   if os.path.basename(command_of(p)).startswith("chrom") and "--type=" not in command_of(p)]
        check(browser, "no browser process")
        processes = descendants(program.process.pid)
        os.kill(browser[0], signal.SIGKILL)
        message = wait_for("the failure message", lambda: program.find_window(".*Turned Off"), 40)
        name = xdo("getwindowname", message).strip()
        check(name.endswith("Turned Off"), f"the message's title is {name!r}")
        time.sleep(0.3)
        program.screenshot(message, "failure-message.png")
        check(not program.ended(), "the program ended before the message was closed")
        xdo("mousemove", "--sync", 5, 5)
        xdo("windowfocus", message, check_rc=False)
        xdo("key", "Return")
        program.wait_for_end("the program to end after OK", 5)
        check_nothing_left(processes, tmp, "after the browser was gone")
    finally:
        program.kill()
        server.shutdown()


def program_with_own_tmp(program_path, artifacts, folder, name, env=None):
    """The program with a temporary folder of its own, so that whatever it or its browser leaves
    there can be seen. Short names: the browser's socket must fit a socket's path below it."""
    tmp = os.path.join(folder, name)
    os.mkdir(tmp)
    # A desktop session has a runtime folder; without one, Qt makes its own in the temporary folder.
    runtime = os.path.join(folder, name + "-runtime")
    os.mkdir(runtime, 0o700)
    return Program(program_path, artifacts, env={"TMPDIR": tmp, "XDG_RUNTIME_DIR": runtime, **(env or {})}), tmp


def slow_browser(folder, seconds):
    """A chromium first on the search path that marks its start, then waits `seconds` before it
    becomes the real one: a browser's start long enough to press a button in, on a machine of any
    speed. Gives the program's environment and the mark's path."""
    folder = os.path.join(folder, "slow-bin")
    os.mkdir(folder)
    started = os.path.join(folder, "started")
    script = os.path.join(folder, "chromium")
    with open(script, "w") as f:
        f.write(f"#!/bin/sh\ntouch '{started}'\nsleep {seconds}\nexec '{shutil.which('chromium')}' \"$@\"\n")
    os.chmod(script, 0o755)
    return {"PATH": folder + os.pathsep + os.environ["PATH"]}, started


def check_nothing_left(processes, tmp, after):
    wait_for(f"the browser to end {after}", lambda: not any(alive(p) for p in processes), 5)
    wait_for(f"the temporary folder to be emptied {after}", lambda: not os.listdir(tmp), 5)


def browser_started(program):
    return any("chrom" in os.path.basename(command_of(p)) for p in descendants(program.process.pid))


def scenario_signals(program_path, artifacts, folder):
    """SIGTERM, SIGINT and SIGHUP end the program as Exit does, during a run or while the browser
    starts; after SIGKILL the browser's watchdog ends what is left."""
    recorder = Recorder()
    server = start_server(recorder)
    try:
        for sig, when in ((signal.SIGTERM, "during a run"), (signal.SIGINT, "during a run"),
                          (signal.SIGHUP, "while the browser starts"), (signal.SIGKILL, "during a run")):
            program, tmp = program_with_own_tmp(program_path, artifacts, folder, f"t{sig.value}")
            try:
                set_up_run(program, folder, server.server_address[1])
                start = time.monotonic()
                program.click("cmdStart")
                if when == "during a run":
                    wait_for("the first page", lambda: recorder.pages(start), 20)
                else:
                    wait_for("the browser to start", lambda: browser_started(program), 10)
                processes = descendants(program.process.pid)
                program.process.send_signal(sig)
                # Not wait_for_end: SIGKILL, or the grace after a signal on a slow machine, ends it with
                # another status by design.
                wait_for(f"the program to end on {sig.name}", program.ended, 10)
                check_nothing_left(processes, tmp, f"after {sig.name} {when}")
                print(f"{sig.name} {when}: nothing left")
            finally:
                program.kill()
    finally:
        server.shutdown()


def scenario_stop_exit_while_starting(program_path, artifacts, folder):
    """Stop and Exit pressed while the browser still starts, before the first site change."""
    recorder = Recorder()
    server = start_server(recorder)
    slow, starting = slow_browser(folder, 2)
    program, tmp = program_with_own_tmp(program_path, artifacts, folder, "ts", slow)
    try:
        set_up_run(program, folder, server.server_address[1])
        program.click("cmdStart")
        wait_for("the browser to start", lambda: os.path.exists(starting), 10)
        program.click("cmdStop")
        time.sleep(3)
        check(not recorder.pages(), "a page was shown after Stop")
        check(not program.ended(), "the program ended on Stop")
        # The stand-in has become the browser by now, or will soon on a busy machine.
        check(wait_for_quietly(lambda: browser_started(program), 10), "Stop closed the browser")
        restart = time.monotonic()
        program.click("cmdStart")
        first = wait_for("a page of the second run", lambda: recorder.pages(restart), 10)[0][0]
        print(f"after Stop during the browser's start, the next run's first page came {first - restart:.2f} s after Start")
        program.end_with_exit()
    finally:
        program.kill()

    program, tmp = program_with_own_tmp(program_path, artifacts, folder, "te")
    try:
        set_up_run(program, folder, server.server_address[1])
        program.click("cmdStart")
        wait_for("the browser to start", lambda: browser_started(program), 10)
        processes = descendants(program.process.pid)
        exit_at = program.end_with_exit()
        print(f"Exit during the browser's start: ended {time.monotonic() - exit_at:.2f} s after the click")
        check_nothing_left(processes, tmp, "after Exit during the browser's start")
    finally:
        program.kill()
        server.shutdown()


def first_pointer_move(since, start_point, timeout):
    """The moment the pointer first leaves `start_point` after `since`, sampled every 10 ms."""
    deadline = since + timeout
    while time.monotonic() < deadline:
        if pointer() != start_point:
            return time.monotonic()
        time.sleep(0.01)
    raise Failed(f"the pointer did not move within {timeout} s")


def scenario_first_events_and_a_modal_dialog(program_path, artifacts, folder):
    """The first site change 1-2 s and the first cursor move 3-4 s after the first Start; a modal
    dialog holds the run, and what fell due meanwhile comes when it closes."""
    recorder = Recorder()
    server = start_server(recorder)
    program = Program(program_path, artifacts)
    try:
        path, _ = list_file(folder, server.server_address[1])
        program.choose_list_file(path)
        program.type_into("txtTimeIntervalWeb", "1000")
        program.type_into("txtTimeIntervalCursor", "2")
        xdo("windowraise", program.window)
        x, y = AT["cmdStart"]
        xdo("mousemove", "--sync", WINDOW_AT[0] + x, WINDOW_AT[1] + y)
        at = pointer()
        start = time.monotonic()
        xdo("click", 1)
        moved = first_pointer_move(start, at, 10) - start
        first_page = wait_for("the first page", lambda: recorder.pages(start), 20)[0][0] - start
        print(f"first cursor move {moved:.2f} s, first page requested {first_page:.2f} s after the first Start")
        check(3.0 <= moved <= 4.3, f"the first cursor move came {moved:.2f} s after Start")
        check(first_page >= 1.0, f"the first page came {first_page:.2f} s after Start, before its due time")

        # The Open dialog is modal: while it is open no cursor move comes (one is due every 2 s).
        program.click("cmdUrlFile")
        dialog = wait_for("the Open dialog", lambda: [w for w in program.visible_windows() if w != program.window], 10)[0]
        xdo("mousemove", "--sync", 1200, 1000)
        held_at = pointer()
        time.sleep(6)
        check(pointer() == held_at, "the pointer moved while a modal dialog was open")
        # Closed as a window manager would: a key or a click would count as the person's input,
        # and the run would give way to it for another 3 s.
        send_window_close(dialog)
        closed = time.monotonic()
        wait_for("the Open dialog to close", lambda: dialog not in program.visible_windows(), 10)
        came = first_pointer_move(closed, held_at, 5) - closed
        print(f"the cursor move held by the dialog came {came:.2f} s after it closed")
        check(came <= 1.0, f"the held cursor move came {came:.2f} s after the dialog closed")
        program.end_with_exit()
    finally:
        program.kill()
        server.shutdown()


def scenario_stop_exit_during_a_path(program_path, artifacts, folder):
    """Stop during a sagging path lets it finish; Exit during one ends the program at once and the
    pointer moves no more. Both are pressed by their access keys."""
    recorder = Recorder()
    server = start_server(recorder)
    program, tmp = program_with_own_tmp(program_path, artifacts, folder, "tp")
    try:
        set_up_run(program, folder, server.server_address[1])
        program.type_into("txtTimeIntervalCursor", "1")
        # One page a run: a site change can take the keyboard focus from the window.
        program.type_into("txtTimeIntervalWeb", "600")
        program.click("chkAdvMouseClicks")
        program.click("cmdStart")
        wait_for("the first page", lambda: recorder.pages(), 20)
        for button in ("cmdStop", "cmdExit"):
            if button == "cmdExit":
                program.click("cmdStart")
                time.sleep(4)
            processes = descendants(program.process.pid)
            # A path is under way once the pointer moves twice in 50 ms.
            first = pointer()
            wait_for("a path under way", lambda: pointer() != first, 10)
            # By the button's access key, once: a path moves the pointer every 2 ms, so a click
            # could land off the button. The path's own clicks, one every 40 ms, give the keyboard
            # focus to whatever window they land on: the focus and the key go in one xdotool call,
            # --sync making the key wait until the window has the focus.
            clicked = time.monotonic()
            xdo("windowraise", program.window, "windowfocus", "--sync", program.window,
                "key", "alt+s" if button == "cmdStop" else "alt+e", check_rc=False)
            if button == "cmdStop":
                time.sleep(3)  # the path under way finishes
                at = pointer()
                time.sleep(3)
            else:
                wait_for_quietly(lambda: program.window not in program.visible_windows(), 2)
            if button == "cmdStop":
                check(pointer() == at, "the pointer went on moving after Stop")
                check(not program.ended(), "the program ended on Stop")
            else:
                check(program.window not in program.visible_windows(), "the main window stayed after Exit")
                gone = time.monotonic() - clicked
                at = pointer()
                program.wait_for_end("the program to end after Exit", 15)
                ended = time.monotonic() - clicked
                check(pointer() == at, "the pointer moved after Exit")
                check_nothing_left(processes, tmp, "after Exit during a path")
                print(f"Exit during a path: window gone {gone:.2f} s, program ended {ended:.2f} s after the key")
    finally:
        program.kill()
        server.shutdown()


def scenario_screenshots(program_path, artifacts, folder):
    program = Program(program_path, artifacts)
    try:
        program.screenshot(program.window, "main-window.png")
        for check_box, button, title, shot in (
                ("chkAdvancedTimingWeb", "cmdAdvancedTimingWeb", "Advanced Timing For WebSites", "advanced-timing-web.png"),
                ("chkAdvancedTimingCursor", "cmdAdvancedTimingCursor", "Advanced Timing For Cursor Moves",
                 "advanced-timing-cursor.png")):
            program.click(check_box)
            program.click(button)
            window = wait_for(title, lambda: program.find_window(title), 10)
            time.sleep(0.3)
            program.screenshot(window, shot)
        program.screenshot(program.window, "main-window-advanced.png")
        program.end_with_exit(within=5)
    finally:
        program.kill()


SCENARIOS = {
    "run_stop_restart_exit": scenario_run_stop_restart_exit,
    "closed_browser": scenario_closed_browser,
    "screenshots": scenario_screenshots,
    "signals": scenario_signals,
    "stop_exit_while_starting": scenario_stop_exit_while_starting,
    "first_events_and_a_modal_dialog": scenario_first_events_and_a_modal_dialog,
    "stop_exit_during_a_path": scenario_stop_exit_during_a_path,
}


def run_scenario(scenario):
    """Runs `scenario(folder)` in a fresh temporary folder; the exit status of a test script."""
    with tempfile.TemporaryDirectory(prefix="kestrova-e2e-") as folder:
        try:
            scenario(folder)
        except Failed as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            return 1
    print("passed")
    return 0


def main():
    program, artifacts, scenario = sys.argv[1:4]
    return run_scenario(lambda folder: SCENARIOS[scenario](program, artifacts, folder))


if __name__ == "__main__":
    sys.exit(main())
