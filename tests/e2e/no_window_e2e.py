#!/usr/bin/env python3
"""End-to-end: a run with --no-window on a machine with no display at all. The run shows its pages
and clicks inside them as the page's own input, writes one status line an event on standard
output, and ends with status 0 once its browsing time of one minute has passed (on_time). SIGTERM
ends it as Exit does, with status 0 and its browser, and a browser that is gone ends it with
status 1 and "Chromium Turned Off" on standard error (ends).

Usage: no_window_e2e.py PROGRAM on_time|ends
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse

import kestrova_e2e as e2e

# Every press in the page is told to the server, with isTrusted.
e2e.PAGE = """<!doctype html><html><head><meta charset="utf-8"><link rel="icon" href="data:,">
<title>Loopback page {n}</title></head>
<body style="margin:0;height:100vh"><h1>Loopback page {n}</h1>
<script>
document.addEventListener('mousedown', e => {{
  fetch('/click?page={n}&trusted=' + e.isTrusted, {{keepalive: true}});
}});
</script></body></html>
"""

STATUS_LINE = re.compile(r"\d\d:\d\d:\d\d (page (?P<page>\S+)|cursor jump to \d+,\d+(?P<click> click)?|.*skipped.*)")


def no_display():
    return {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


def on_time(program_path, folder):
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    path, listed = e2e.list_file(folder, server.server_address[1])
    environment = no_display()
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        start = time.monotonic()
        process = subprocess.Popen(
            [program_path, "--no-window", "--headless", "--list", path, "--hours", "0", "--minutes", "1",
             "--site-interval", "2", "--cursor-interval", "1", "--click"],
            stdin=subprocess.DEVNULL, stdout=out, stderr=err, env=environment)
        try:
            e2e.wait_for("two pages", lambda: len(recorder.pages(start)) >= 2, 30)
            browser = e2e.descendants(process.pid)
            e2e.check(browser, "the run has no browser")
            status = process.wait(timeout=100)
            took = time.monotonic() - start
        finally:
            if process.poll() is None:
                process.kill()
            server.shutdown()
        out.seek(0)
        err.seek(0)
        lines = out.read().decode(errors="replace").splitlines()
        said = err.read().decode(errors="replace")

    e2e.check(status == 0, f"status {status}, not 0; it said {said!r}")
    e2e.check(took >= 59, f"the run of one minute ended after {took:.1f} s")
    e2e.wait_for("the browser to end", lambda: not any(e2e.alive(p) for p in browser), 10)

    pages = {urllib.parse.urlparse(p).path for _, p in recorder.pages(start)} - {"/favicon.ico"}
    e2e.check(pages <= listed, f"the browser asked for more than the listed pages: {sorted(pages - listed)}")
    clicks = recorder.clicks()
    e2e.check(len(clicks) >= 3, f"no three clicks in the pages: {recorder.requests}; it said {said!r}")
    e2e.check(all("trusted=true" in c for c in clicks), f"a click that the page did not take as the user's: {clicks}")

    wrong = [line for line in lines if not STATUS_LINE.fullmatch(line)]
    e2e.check(not wrong, f"lines that are no status lines: {wrong}")
    shown = [m["page"] for m in map(STATUS_LINE.fullmatch, lines) if m["page"]]
    moves = [line for line in lines if " cursor jump to " in line]
    e2e.check(len(shown) >= 2 and {urllib.parse.urlparse(p).path for p in shown} <= listed,
              f"the status lines show no two listed pages: {lines}")
    e2e.check(len(moves) >= 3 and all(m.endswith(" click") for m in moves),
              f"the status lines show no three cursor jumps with their clicks: {lines}")
    print(f"{len(shown)} pages, {len(moves)} cursor moves, {len(clicks)} clicks in the pages, ended after {took:.0f} s")


def ends(program_path, folder):
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    path, _ = e2e.list_file(folder, server.server_address[1])
    try:
        for how in ("SIGTERM", "browser gone"):
            start = time.monotonic()
            process = subprocess.Popen(
                [program_path, "--no-window", "--list", path, "--minutes", "10", "--site-interval", "1"],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=no_display())
            try:
                e2e.wait_for(f"a page before {how}", lambda: recorder.pages(start), 30)
                browser = [p for p in e2e.descendants(process.pid) if "chromium" in e2e.command_of(p)]
                e2e.check(browser, "the run has no browser")
                if how == "SIGTERM":
                    process.send_signal(signal.SIGTERM)
                else:
                    for pid in browser:
                        os.kill(pid, signal.SIGKILL)
                _, said = process.communicate(timeout=30)
            finally:
                if process.poll() is None:
                    process.kill()
            said = said.decode(errors="replace")
            if how == "SIGTERM":
                e2e.check(process.returncode == 0, f"status {process.returncode} after SIGTERM; it said {said!r}")
            else:
                e2e.check(process.returncode == 1, f"status {process.returncode} with the browser gone; it said {said!r}")
                e2e.check("Chromium Turned Off" in said, f"no word of the browser's end: {said!r}")
            e2e.wait_for(f"the browser to end after {how}", lambda: not any(e2e.alive(p) for p in browser), 10)
    finally:
        server.shutdown()


def main():
    program, scenario = sys.argv[1:3]
    run = {"on_time": on_time, "ends": ends}[scenario]
    return e2e.run_scenario(lambda folder: run(program, folder))


if __name__ == "__main__":
    sys.exit(main())
