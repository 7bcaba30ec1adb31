#!/usr/bin/env python3
"""End-to-end: the program started as a timer or the desktop's autostart starts it, from its command
line alone. `--list FILE --minutes 1 --start` must browse the list's pages with no click; its window
must carry the program's icon and the class that the desktop entry's StartupWMClass names.

Usage: command_line_e2e.py PROGRAM ARTIFACTS_FOLDER DESKTOP_ENTRY
"""
import subprocess
import sys
import time

import kestrova_e2e as e2e


def window_property(window, name):
    return subprocess.run(["xprop", "-id", str(window), name], capture_output=True, text=True, timeout=10).stdout


def desktop_key(entry, key):
    with open(entry) as f:
        for line in f:
            if line.startswith(key + "="):
                return line.split("=", 1)[1].strip()
    raise e2e.Failed(f"{entry} has no {key}")


def scenario(program_path, artifacts, entry, folder):
    recorder = e2e.Recorder()
    server = e2e.start_server(recorder)
    path, listed = e2e.list_file(folder, server.server_address[1])
    program = e2e.Program(program_path, artifacts, ["--list", path, "--minutes", "1", "--start"])
    try:
        wm_class = desktop_key(entry, "StartupWMClass")
        said = window_property(program.window, "WM_CLASS")
        e2e.check(f'"{wm_class}"' in said, f"the window's WM_CLASS is {said.strip()!r}, the desktop entry names {wm_class!r}")
        said = window_property(program.window, "_NET_WM_ICON")
        e2e.check("Icon (16 x 16)" in said and "Icon (48 x 48)" in said, "the window does not carry the program's icon")

        # The default interval between site changes is 10 seconds: two of them come within the minute.
        e2e.wait_for("two pages of the list", lambda: len(recorder.pages()) >= 2, 40)
        paths = {p for _, p in recorder.pages()}
        e2e.check(paths <= listed, f"the browser asked for more than the listed pages: {sorted(paths - listed)}")
        print(f"{len(recorder.pages())} pages of the list asked for, none clicked for")

        browser = e2e.descendants(program.process.pid)
        program.end_with_exit()
        e2e.wait_for("the browser and its driver to end", lambda: not any(e2e.alive(p) for p in browser), 5)
    finally:
        program.kill()
        server.shutdown()


def main():
    program, artifacts, entry = sys.argv[1:4]
    return e2e.run_scenario(lambda folder: scenario(program, artifacts, entry, folder))


if __name__ == "__main__":
    sys.exit(main())
