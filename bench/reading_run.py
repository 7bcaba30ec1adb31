#!/usr/bin/env python3
"""Measures a reading run of the built program: `--no-window --like-a-person on` on the local site
of linked pages (tests/data/reading-site), served on 127.0.0.1 by this script, for a browsing time
of 10 minutes. Reports the pages a minute, the share of pages reached by a link (from the status
lines: a page of the list is "page ADDRESS", a followed link "link ADDRESS"), the CPU seconds of
the program's own process (utime + stime of /proc/PID/stat, its browser apart), whether any
address that must never be followed was asked of the server, how many "link" lines name a page
whose load its script never told, and how many steps were skipped (a press refused, covered, or
that led nowhere). With --idle-too it first makes the
same run with the switch off, for the CPU that the program takes today beside it.

Usage: reading_run.py PROGRAM [--minutes M] [--dwell S] [--site-interval S] [--idle-too]
The browsing time may also be set by KESTROVA_READING_MINUTES (from 1 to 60).
"""
import argparse
import functools
import http.server
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

SITE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "reading-site")
TICKS = os.sysconf("SC_CLK_TCK")
STATUS = re.compile(r"\d\d:\d\d:\d\d (?P<how>page|link) (?P<address>\S+)")
# The paths of the site's links that a reader must never follow, and the form's.
NEVER = ("/elsewhere.html", "/download.bin", "/new-window.html", "/named-window.html", "/javascript-ran",
         "/logout", "/signout", "/sign-out", "/unsubscribe", "/delete", "/hidden.html", "/invisible.html",
         "/transparent.html", "/submitted")


class Site:
    """The reading site on a port of 127.0.0.1, keeping the path of every request."""

    def __init__(self):
        self.paths = []
        self.loads = []
        site = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                request = urllib.parse.urlsplit(self.path)
                site.paths.append(request.path)
                query = urllib.parse.parse_qs(request.query)
                if request.path == "/seen" and query.get("event") == ["load"]:
                    site.loads.append(query.get("page", [""])[0])

        handler = functools.partial(Handler, directory=SITE)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def url(self, path):
        return f"http://127.0.0.1:{self.server.server_address[1]}{path}"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def run(program, site, minutes, dwell, site_interval, like_a_person):
    """One run to its end; returns its status lines, the seconds it took and its CPU seconds."""
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        listed = os.path.join(folder, "reading.txt")
        with open(listed, "w", newline="") as f:
            f.write(site.url("/index.html") + "\r\n")
        command = [program, "--no-window", "--list", listed, "--hours", "0", "--minutes", str(minutes),
                   "--site-interval", str(site_interval), "--like-a-person", "on" if like_a_person else "off",
                   "--dwell", str(dwell)]
        start = time.monotonic()
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=out, stderr=err, env=environment)
        cpu = 0.0
        try:
            # Read until the process has gone: its last reading stands for the whole run.
            while process.poll() is None:
                try:
                    cpu = cpu_seconds(process.pid)
                except OSError:
                    break
                time.sleep(0.5)
            status = process.wait(timeout=minutes * 60 + 120)
        finally:
            if process.poll() is None:
                process.kill()
        took = time.monotonic() - start
        out.seek(0)
        lines = out.read().decode(errors="replace").splitlines()
        err.seek(0)
        said = err.read().decode(errors="replace")
        sys.stderr.write(said)
        lines += [f"said {line}" for line in said.splitlines()]
    if status != 0:
        sys.exit(f"the run ended with status {status}")
    return lines, took, cpu


def report(name, lines, took, cpu, paths, loads=()):
    shown = [m for m in map(STATUS.match, lines) if m]
    links = sum(1 for m in shown if m["how"] == "link")
    minutes = took / 60
    never = sorted({p for p in paths if p in NEVER})
    print(f"{name}: {len(shown)} pages in {took:.0f} s, {len(shown) / minutes:.1f} pages a minute, "
          f"{links} reached by a link ({100 * links / max(1, len(shown)):.0f} %), "
          f"CPU of the program {cpu:.2f} s ({cpu / minutes:.3f} s a minute)")
    print(f"{name}: addresses never to be followed that were asked for: {never or 'none'}")
    unloaded = list(loads)
    unmatched = 0
    for m in shown:
        page = urllib.parse.urlsplit(m["address"]).path
        if m["how"] == "link":
            if page in unloaded:
                unloaded.remove(page)
            else:
                unmatched += 1
    skipped = sum(1 for line in lines if line.startswith("said ") and "was skipped" in line)
    print(f"{name}: link lines with no load of their page: {unmatched}; steps skipped: {skipped}")
    return not never


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("--minutes", type=int, default=int(os.environ.get("KESTROVA_READING_MINUTES", "10")))
    parser.add_argument("--dwell", type=int, default=20, help="the median seconds on a page")
    parser.add_argument("--site-interval", type=int, default=120, help="seconds between pages of the list")
    parser.add_argument("--idle-too", action="store_true", help="first the same run with the switch off")
    arguments = parser.parse_args()
    if not 1 <= arguments.minutes <= 60:
        sys.exit("the browsing time is from 1 to 60 minutes")
    runs = [("switch off", False)] if arguments.idle_too else []
    runs.append(("reading", True))
    clean = True
    for name, like_a_person in runs:
        site = Site()
        try:
            lines, took, cpu = run(arguments.program, site, arguments.minutes, arguments.dwell,
                                   arguments.site_interval, like_a_person)
        finally:
            site.close()
        clean = report(name, lines, took, cpu, site.paths, site.loads) and clean
    return 0 if clean else 1


if __name__ == "__main__":
    sys.exit(main())
