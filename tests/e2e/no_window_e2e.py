#!/usr/bin/env python3
"""End-to-end: a run with --no-window on a machine with no display at all. The run shows its pages
and clicks inside them as the page's own input, writes one status line an event on standard
output, and ends with status 0 once its browsing time of one minute has passed.

Usage: no_window_e2e.py PROGRAM
"""
import os
import re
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


def scenario(program_path, folder):
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    path, listed = e2e.list_file(folder, server.server_address[1])
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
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


def main():
    program = sys.argv[1]
    return e2e.run_scenario(lambda folder: scenario(program, folder))


if __name__ == "__main__":
    sys.exit(main())
