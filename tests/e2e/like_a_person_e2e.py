#!/usr/bin/env python3
"""End-to-end: browsing like a person with --no-window and no display, on the local site of linked
pages (tests/data/reading-site) served on 127.0.0.1. With `--like-a-person on --dwell 3` (reading)
the run turns the page's wheel as the person's own input and follows a link of the site every few
seconds: the server is asked for pages of the site that the list does not hold, the status lines
name them ("link http://..."), and no address that must never be followed is ever asked for. With
the switch off (switch_off) the same run turns no wheel and asks for no page but the listed one.
On a page of tricks (tricks), whose links change their address under the pointer or at the press,
send a form, go elsewhere by script, open a window or lie under a banner, none of it reaches the
server, and the one honest link is followed. In every run, each "link" line names a page that
loaded.

Usage: like_a_person_e2e.py PROGRAM reading|switch_off|tricks
"""
import functools
import http.server
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

SITE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "reading-site")
LISTED = "/index.html"
PAGES = {"/index.html", "/page2.html", "/page3.html"}
# The site's links that a reader must never follow, and its form.
NEVER = {"/elsewhere.html", "/download.bin", "/new-window.html", "/named-window.html", "/javascript-ran",
         "/logout", "/signout", "/sign-out", "/unsubscribe", "/delete", "/hidden.html", "/invisible.html",
         "/transparent.html", "/submitted"}
TRICKS_SECONDS = 300
LINK_LINE = re.compile(r"\d\d:\d\d:\d\d link (?P<address>\S+)")


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


class Site:
    """The reading site on a port of 127.0.0.1, keeping every request's path and query."""

    def __init__(self):
        self.requests = []
        site = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                site.requests.append(urllib.parse.urlsplit(self.path))

        handler = functools.partial(Handler, directory=SITE)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def url(self, path):
        return f"http://127.0.0.1:{self.server.server_address[1]}{path}"

    def paths(self):
        return [r.path for r in list(self.requests)]

    def seen(self, event):
        return [r.query for r in list(self.requests) if r.path == "/seen" and f"event={event}&" in r.query + "&"]

    def loads(self):
        """The pages loaded, in order, as their script told it: a page the browser had cached
        asks the server for nothing else."""
        return [urllib.parse.parse_qs(q).get("page", [""])[0] for q in self.seen("load")]

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def run(program, like_a_person, seconds, until=None, listed_page=LISTED):
    """Runs the program for `seconds` (or until `until()` holds), ends it by SIGTERM; returns its
    status lines, standard error and status, and the site."""
    site = Site()
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    try:
        with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryFile() as out, \
                tempfile.TemporaryFile() as err:
            listed = os.path.join(folder, "reading.txt")
            with open(listed, "w", newline="") as f:
                f.write(site.url(listed_page) + "\r\n")
            process = subprocess.Popen(
                [program, "--no-window", "--list", listed, "--hours", "0", "--minutes", "5",
                 "--site-interval", "600", "--cursor-interval", "600",
                 "--like-a-person", "on" if like_a_person else "off", "--dwell", "3"],
                stdin=subprocess.DEVNULL, stdout=out, stderr=err, env=environment)
            try:
                end = time.monotonic() + seconds
                while time.monotonic() < end and process.poll() is None and not (until and until(site)):
                    time.sleep(0.5)
                check(process.poll() is None, "the run ended by itself")
                process.send_signal(signal.SIGTERM)
                status = process.wait(timeout=30)
            finally:
                if process.poll() is None:
                    process.kill()
            out.seek(0)
            err.seek(0)
            lines = out.read().decode(errors="replace").splitlines()
            said = err.read().decode(errors="replace")
    finally:
        site.close()
    return lines, said, status, site


def check_link_lines_loaded(links, site):
    """Each "link" line is a page whose load its script told: no line for a press that led nowhere."""
    loads = site.loads()
    for address in links:
        path = urllib.parse.urlsplit(address).path
        check(path in loads, f"a link line for a page that never loaded: {address}; loads {loads}")
        loads.remove(path)


def reading(program):
    followed = lambda site: len([p for p in site.loads() if p in PAGES - {LISTED}]) >= 3
    start = time.monotonic()
    lines, said, status, site = run(program, True, 90, followed)
    took = time.monotonic() - start
    check(status == 0, f"status {status}; it said {said!r}")
    paths = site.paths()
    never = sorted(set(paths) & NEVER)
    check(not never, f"addresses that must never be followed were asked for: {never}")
    reached = [p for p in site.loads() if p in PAGES - {LISTED}]
    check(len(reached) >= 3, f"no three pages of the site reached by a link in {took:.0f} s: {paths}; lines {lines}")
    links = [m["address"] for m in map(LINK_LINE.fullmatch, lines) if m]
    check(len(links) >= 2, f"no two 'link' status lines: {lines}")
    check(all(urllib.parse.urlsplit(a).path in PAGES for a in links), f"a link line off the site: {links}")
    check_link_lines_loaded(links, site)
    wheels = site.seen("wheel")
    check(wheels and all("trusted=true" in q for q in wheels), f"no trusted wheel reached the page: {wheels}")
    clicks = site.seen("click")
    check(clicks and all("trusted=true" in q for q in clicks), f"no trusted click reached the page: {clicks}")
    print(f"reading: {len(reached)} pages reached by a link in {took:.0f} s, {len(wheels)} turns of the wheel")


def switch_off(program):
    lines, said, status, site = run(program, False, 15)
    check(status == 0, f"status {status}; it said {said!r}")
    pages = {p for p in site.paths() if p.endswith(".html")} | set(site.loads())
    check(pages == {LISTED}, f"pages other than the listed one were asked for: {sorted(pages)}")
    check(not site.seen("wheel"), f"the wheel was turned: {site.seen('wheel')}")
    check(not any(LINK_LINE.fullmatch(line) for line in lines), f"a link was followed: {lines}")
    print("switch_off: the listed page alone, no wheel")


def tricks(program):
    honest = lambda site: "/page3.html" in site.loads()
    # The run draws each press among the page's six links that look followable, the honest one
    # among them, a press every 5 to 10 s under the sanitizers on a busy machine: in 300 s some 40
    # draws, and the honest link missed by all of them once in a thousand runs. The run ends as soon
    # as it is followed, mostly within a minute.
    lines, said, status, site = run(program, True, TRICKS_SECONDS, honest, "/tricks.html")
    check(status == 0, f"status {status}; it said {said!r}")
    paths = site.paths()
    never = sorted(set(paths) & NEVER)
    check(not never, f"a trick reached the server: {never}")
    check(not any("via=" in r.query for r in site.requests), f"a trick's own link was followed: {paths}")
    check("/page3.html" in site.loads(),
          f"the honest link was not followed in {TRICKS_SECONDS} s: {paths}; status lines {lines}; said {said!r}")
    links = [m["address"] for m in map(LINK_LINE.fullmatch, lines) if m]
    check_link_lines_loaded(links, site)
    refused = [line for line in said.splitlines() if "was skipped" in line]
    print(f"tricks: nothing forbidden asked for, {len(links)} link lines, {len(refused)} presses refused")


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("reading", "switch_off", "tricks"):
        sys.exit(__doc__)
    {"reading": reading, "switch_off": switch_off, "tricks": tricks}[sys.argv[2]](sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
