#!/usr/bin/env python3
"""End-to-end: a run with --headless. The browser opens no window on the display, the screen's
pointer stays where it is, and the run's cursor moves click inside the browser's page as the
page's own input, within the default box scaled to the page's viewport.

Usage: headless_e2e.py PROGRAM ARTIFACTS_FOLDER
"""
import subprocess
import sys
import time
import urllib.parse

import kestrova_e2e as e2e

# Every press in the page is told to the server, with the point, the viewport and isTrusted.
e2e.PAGE = """<!doctype html><html><head><meta charset="utf-8"><link rel="icon" href="data:,">
<title>Loopback page {n}</title></head>
<body style="margin:0;height:100vh"><h1>Loopback page {n}</h1>
<script>
document.addEventListener('mousedown', e => {{
  fetch('/click?page={n}&trusted=' + e.isTrusted + '&x=' + e.clientX + '&y=' + e.clientY
        + '&w=' + document.documentElement.clientWidth + '&h=' + document.documentElement.clientHeight,
        {{keepalive: true}});
}});
</script></body></html>
"""

SAYS = "Kestrova moves the pointer inside the browser's page."


def browser_windows():
    run = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "chromium"],
                         capture_output=True, text=True, timeout=10)
    return run.stdout.split()


def said(program):
    program.errors.seek(0)
    return program.errors.read().decode(errors="replace")


def scenario(program_path, artifacts, folder):
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    program = e2e.Program(program_path, artifacts, ["--headless"])
    try:
        e2e.set_up_run(program, folder, server.server_address[1])  # a change and a move every second or two
        program.click("chkMouseClick")
        start = time.monotonic()
        program.click("cmdStart")
        at = e2e.pointer()
        e2e.wait_for("two pages", lambda: len(recorder.pages(start)) >= 2, 30)
        if not e2e.wait_for_quietly(lambda: len(recorder.clicks()) >= 3, 30):
            raise e2e.Failed(f"no three clicks in the pages: {recorder.requests}; it said {said(program)!r}")

        e2e.check(SAYS in said(program), f"the program did not say where it moves the pointer: {said(program)!r}")
        e2e.check(said(program).count("Kestrova moves") == 1, f"the choice was said more than once: {said(program)!r}")
        e2e.check(not browser_windows(), f"the headless browser has windows on the display: {browser_windows()}")
        e2e.check(e2e.pointer() == at, f"the screen's pointer moved from {at} to {e2e.pointer()}")
        for click in recorder.clicks():
            q = {k: v[0] for k, v in urllib.parse.parse_qs(urllib.parse.urlparse(click).query).items()}
            x, y, w, h = (int(q[k]) for k in ("x", "y", "w", "h"))
            e2e.check(q["trusted"] == "true", f"a click that the page did not take as the user's: {click}")
            # Jumps land within x 100 to 700 and y 100 to 500 of the 800 x 600 area that the
            # viewport stands for.
            e2e.check(w * 100 / 800 - 1 <= x <= w * 700 / 800 + 1 and h * 100 / 600 - 1 <= y <= h * 500 / 600 + 1,
                      f"a click outside the default box scaled to the viewport: {click}")
        print(f"{len(recorder.pages(start))} pages, {len(recorder.clicks())} clicks in them, all the user's own")

        browser = e2e.descendants(program.process.pid)
        program.end_with_exit()
        e2e.wait_for("the browser to end", lambda: not any(e2e.alive(p) for p in browser), 5)
    finally:
        program.kill()
        server.shutdown()


def main():
    program, artifacts = sys.argv[1:3]
    return e2e.run_scenario(lambda folder: scenario(program, artifacts, folder))


if __name__ == "__main__":
    sys.exit(main())
