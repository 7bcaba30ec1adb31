#!/usr/bin/env python3
"""Two Kestrova programs at once, each on an X display of its own, browsing through one Selenium Grid
4 standalone on 127.0.0.1 that asks for basic authentication: started with --webdriver, each shows
its own pages in a session of its own, says nothing of the password, and Exit (SIGTERM) deletes its
session while the other goes on. The Grid's node shows its Chromium windows on a third display.

Usage: grid_programs_test.py PROGRAM GRID_JAR
"""
import base64
import http.server
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
from kestrova_e2e import own_xvfb  # noqa: E402

USER = "kestrova"
PASSWORD = "grid-s3cret"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]



class Pages(http.server.BaseHTTPRequestHandler):
    asked = []

    def do_GET(self):
        Pages.asked.append(self.path)
        body = b"<html><body>page</body></html>"
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def wait_for(what, limit, done):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if done():
            return
        time.sleep(0.2)
    raise AssertionError(f"{what} did not happen within {limit} s")


def grid_sessions(grid):
    request = urllib.request.Request(grid + "/status")
    request.add_header("Authorization", "Basic " + base64.b64encode(f"{USER}:{PASSWORD}".encode()).decode())
    with urllib.request.urlopen(request, timeout=5) as answer:
        status = json.load(answer)["value"]
    return status.get("ready"), [slot["session"]["sessionId"] for node in status["nodes"] for slot in node["slots"]
                                 if slot.get("session")]


def main():
    program, jar = sys.argv[1], sys.argv[2]
    started = []
    folder = tempfile.TemporaryDirectory()
    pages = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Pages)
    threading.Thread(target=pages.serve_forever, daemon=True).start()
    site = f"http://127.0.0.1:{pages.server_address[1]}"
    try:
        node_x, node_display = own_xvfb()
        started.append(node_x)
        port = free_port()
        grid = f"http://127.0.0.1:{port}"
        grid_log = open(os.path.join(folder.name, "grid.log"), "w")
        started.append(subprocess.Popen(
            ["java", "-jar", jar, "standalone", "--host", "127.0.0.1", "--port", str(port), "--selenium-manager", "false",
             "--max-sessions", "4", "--override-max-sessions", "true", "--username", USER, "--password", PASSWORD],
            stdout=grid_log, stderr=subprocess.STDOUT, env={**os.environ, "DISPLAY": node_display},
            start_new_session=True))

        def ready():
            try:
                return grid_sessions(grid)[0]
            except OSError:
                return False
        wait_for("the Grid's start", 120, ready)

        programs = {}
        for name in ("first", "second"):
            x, display = own_xvfb()
            started.append(x)
            sites = os.path.join(folder.name, f"{name}.txt")
            with open(sites, "w") as out:
                out.write(f"{site}/{name}\n")
            config = os.path.join(folder.name, f"config-{name}")
            run = subprocess.Popen(
                [program, "--webdriver", f"http://{USER}:{PASSWORD}@127.0.0.1:{port}", "--list", sites, "--minutes", "5",
                 "--start"],
                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                env={**os.environ, "DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "XDG_CONFIG_HOME": config})
            started.append(run)
            programs[name] = run
        for name in programs:
            wait_for(f"the {name} program's page", 90, lambda: f"/{name}" in Pages.asked)
        wait_for("two sessions on the Grid", 30, lambda: len(grid_sessions(grid)[1]) == 2)
        before = set(grid_sessions(grid)[1])

        for ending, going_on in (("first", 1), ("second", 0)):
            run = programs[ending]
            run.send_signal(signal.SIGTERM)
            out, err = run.communicate(timeout=30)
            if PASSWORD in out + err:
                raise AssertionError(f"the {ending} program showed the password: {out + err!r}")
            # The Grid's status follows its sessions a moment later.
            try:
                wait_for(f"the {ending} program's session to go", 10, lambda: len(grid_sessions(grid)[1]) == going_on)
            except AssertionError:
                raise AssertionError(f"after the {ending} program's Exit the Grid holds {grid_sessions(grid)[1]}, "
                                     f"not {going_on} of {before}; the program said {err!r}")
            if not set(grid_sessions(grid)[1]) <= before:
                raise AssertionError(f"the Grid holds sessions of nobody's: {grid_sessions(grid)[1]}")

        # Credentials the Grid refuses: one clear line and status 1 at the first change, not a run
        # that skips every change until its end.
        sites = os.path.join(folder.name, "refused.txt")
        with open(sites, "w") as out:
            out.write(f"{site}/refused\n")
        refused = subprocess.run(
            [program, "--no-window", "--webdriver", f"http://{USER}:wrong-{PASSWORD}@127.0.0.1:{port}", "--list", sites,
             "--minutes", "5"],
            capture_output=True, text=True, timeout=60,
            env={**os.environ, "XDG_CONFIG_HOME": os.path.join(folder.name, "config-refused")})
        if refused.returncode != 1 or "refused the user name and password (HTTP 401)" not in refused.stderr:
            raise AssertionError(f"refused credentials ended with {refused.returncode}: {refused.stderr!r}")
        if PASSWORD in refused.stdout + refused.stderr:
            raise AssertionError(f"the refused program showed the password: {refused.stderr!r}")
        print("two programs browsed at once through one Grid, each Exit deleting its own session; refused "
              "credentials end a run at once")
        return 0
    finally:
        pages.shutdown()
        for process in reversed(started):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM) if process.args[0] == "java" else process.terminate()
                    process.wait(timeout=20)
                except (subprocess.TimeoutExpired, ProcessLookupError):
                    process.kill()
        folder.cleanup()


if __name__ == "__main__":
    sys.exit(main())
