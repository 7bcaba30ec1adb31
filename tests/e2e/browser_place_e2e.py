#!/usr/bin/env python3
"""End-to-end: where runs find their browser. A --webdriver on the command line leaves the settings
file byte for byte as it was; a server kept in the settings file (as an earlier Kestrova's
--webdriver wrote it) shows on the Settings window's Browser page without its password; a run whose WebDriver server
refuses every connection marks the current web site box, as a box that cannot be used is marked.
Each scenario has a configuration folder of its own.

Usage: browser_place_e2e.py PROGRAM ARTIFACTS_FOLDER SCENARIO
"""
import os
import signal
import socket
import subprocess
import sys
import time

import kestrova_e2e as e2e

# The main window's current web site box and Settings button, in pixels (twips / 15).
SITE_BOX = (24, 424, 441, 19)
SETTINGS_BUTTON = (396, 388)
INVALID = (255, 204, 204)


def free_port():
    """A loopback port with nothing listening on it: connections to it are refused."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def config_home(folder, kept=None):
    """A configuration folder of the scenario's own, with a settings file as an earlier Kestrova
    wrote it when `kept` names a server."""
    home = os.path.join(folder, "config")
    os.makedirs(os.path.join(home, "kestrova"))
    path = os.path.join(home, "kestrova", "kestrova.conf")
    with open(path, "w") as f:
        f.write("[run]\npauseWhileUserActive=true\n")
        if kept:
            f.write(f"\n[browser]\nwebdriver={kept}\n")
    os.chmod(path, 0o600)
    return home, path


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def copied_text(program, x, y):
    """The text of the box at (x, y) of the program's window, as ctrl+a, ctrl+c put it on the
    clipboard."""
    e2e.xdo("windowraise", program.window)
    program.click_at(x, y)
    e2e.xdo("key", "ctrl+a", "ctrl+c")
    time.sleep(0.3)
    run = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True, timeout=10)
    return run.stdout


def said(program):
    program.errors.seek(0)
    return program.errors.read().decode(errors="replace")


def scenario_webdriver_leaves_the_settings_file(program_path, artifacts, folder):
    kept = "http://ann:s3cret@127.0.0.1:9/?browser=firefox"
    home, path = config_home(folder, kept)
    before = read_bytes(path)
    env = {**os.environ, "XDG_CONFIG_HOME": home}
    for given in [f"http://127.0.0.1:{free_port()}", "local"]:
        process = subprocess.Popen([program_path, "--no-window", "--webdriver", given, "--minutes", "1",
                                    "--site-interval", "1"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   env=env, text=True)
        time.sleep(4)
        process.send_signal(signal.SIGTERM)
        _, errors = process.communicate(timeout=30)
        e2e.check(read_bytes(path) == before, f"--webdriver {given} changed the settings file:\n{read_bytes(path)!r}")
        e2e.check("as kept in" not in errors, f"--webdriver {given} left the kept server in use: {errors}")
    # and without --webdriver the kept one holds.
    process = subprocess.Popen([program_path, "--no-window", "--minutes", "1"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, env=env, text=True)
    time.sleep(2)
    process.send_signal(signal.SIGTERM)
    _, errors = process.communicate(timeout=30)
    e2e.check("Firefox on http://127.0.0.1:9, as kept in" in errors, f"the kept server was not used: {errors}")
    e2e.check("s3cret" not in errors, "the kept password was shown")
    e2e.check(read_bytes(path) == before, "a start without --webdriver changed the settings file")


def scenario_kept_server_shown(program_path, artifacts, folder):
    port = free_port()
    home, _ = config_home(folder, f"http://ann:s3cret@127.0.0.1:{port}")
    program = e2e.Program(program_path, artifacts, [], env={"XDG_CONFIG_HOME": home})
    try:
        program.click_at(e2e.WINDOW_AT[0] + SETTINGS_BUTTON[0], e2e.WINDOW_AT[1] + SETTINGS_BUTTON[1])
        dialog = e2e.wait_for("the Settings window", lambda: program.find_window("Settings"), 10)
        time.sleep(0.5)
        # From the page list, which has the focus, to the Browser page, then past the server's
        # choice, ticked as a server is kept, to the URL box: its text is taken from there.
        e2e.xdo("windowfocus", "--sync", dialog)
        e2e.xdo("key", "Down", "Down")
        time.sleep(0.3)
        program.screenshot(dialog, "browser-page.png")
        e2e.xdo("key", "Tab", "Tab", "ctrl+a", "ctrl+c")
        time.sleep(0.3)
        shown = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True,
                               timeout=10).stdout
        e2e.check(shown == f"http://***@127.0.0.1:{port}", f"the page's URL box shows {shown!r}")
        e2e.xdo("key", "Escape")
        e2e.wait_for("the Settings window to close", lambda: not program.find_window("Settings"), 10)
        e2e.check(f"Chrome on http://127.0.0.1:{port}, as kept in" in said(program), said(program))
        program.end_with_exit()
    finally:
        program.kill()


def invalid_pixels(program):
    """How many pixels of the current web site box have the background of a box that cannot be used."""
    run = subprocess.run(["import", "-window", str(program.window), "-depth", "8", "ppm:-"],
                         capture_output=True, timeout=20, check=True)
    # A binary PPM as ImageMagick writes it: "P6", the width and height, the maximum, each on its
    # line, then the pixels row by row.
    _, size, _, pixels = run.stdout.split(b"\n", 3)
    width = int(size.split()[0])
    x, y, box_width, box_height = SITE_BOX
    count = 0
    for row in range(y, y + box_height):
        start = (row * width + x) * 3
        line = pixels[start:start + box_width * 3]
        count += sum(1 for i in range(0, len(line), 3) if tuple(line[i:i + 3]) == INVALID)
    return count


def scenario_unreachable_server_marked(program_path, artifacts, folder):
    home, _ = config_home(folder)
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    path, _ = e2e.list_file(folder, server.server_address[1])
    port = free_port()
    program = e2e.Program(program_path, artifacts, ["--webdriver", f"http://127.0.0.1:{port}", "--list", path,
                                                    "--minutes", "1", "--start"], env={"XDG_CONFIG_HOME": home})
    try:
        e2e.wait_for("the current web site box to be marked", lambda: invalid_pixels(program) > 2000, 20)
        program.screenshot(program.window, "browser-unreachable.png")
        text = copied_text(program, e2e.WINDOW_AT[0] + SITE_BOX[0] + 200, e2e.WINDOW_AT[1] + SITE_BOX[1] + 9)
        e2e.check(text.startswith(f"Chrome on http://127.0.0.1:{port} cannot be reached: "),
                  f"the current web site box says {text!r}")
        program.end_with_exit()
    finally:
        program.kill()
        server.shutdown()


SCENARIOS = {
    "webdriver_leaves_the_settings_file": scenario_webdriver_leaves_the_settings_file,
    "kept_server_shown": scenario_kept_server_shown,
    "unreachable_server_marked": scenario_unreachable_server_marked,
}


def main():
    program, artifacts, scenario = sys.argv[1:4]
    return e2e.run_scenario(lambda folder: SCENARIOS[scenario](program, artifacts, folder))


if __name__ == "__main__":
    sys.exit(main())
