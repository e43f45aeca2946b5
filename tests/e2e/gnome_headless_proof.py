#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs the real program once on the headless GNOME desk (gnome_headless.py) and proves
each of its mechanics on it: the window found by its title in the shell's window list and
placed through the pointer, its frame the size the shell gives, the red swatch where the
window's client area puts it in a screenshot in device pixels, a key (Home on the red
slider paints the swatch black), a click (the high-byte box's up button paints it black
too), the report through the clipboard, and Alt+F4 closing the window.

    gnome_headless_proof.py --binary PATH --out DIR [--scale 1|2]

Prints the shell's and Qt's versions; exit code 0 when every step holds.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
from displays import Failure, Skipped, clean_env, device, wait_for  # noqa: E402
from gnome_headless import HeadlessShell  # noqa: E402

CLIENT_W, CLIENT_H = 436, 498
RED_SWATCH = (335, 49)   # the red swatch's frame in the client area, 70 x 70
HIGH_BYTE_UP = (392, 9)
RED, BLACK = (255, 0, 0), (0, 0, 0)


def qt_version(binary):
    maps = subprocess.run(["ldd", binary], capture_output=True, text=True).stdout
    lib = re.search(r"libQt6Core\.so\.6 => (\S+)", maps)
    real = os.path.realpath(lib.group(1)) if lib else ""
    found = re.search(r"\.so\.(6\.\d+\.\d+)$", real)
    return found.group(1) if found else "unknown"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--scale", type=int, default=1)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix=f"gnome-headless-{args.scale}-", dir=args.out)
    scale = args.scale
    size = (1024 * scale, 768 * scale)
    shell = subprocess.run(["gnome-shell", "--version"], capture_output=True, text=True,
                           env=clean_env()).stdout.strip()
    print(f"{shell}, Qt {qt_version(args.binary)}, scale {scale}", flush=True)
    stderr_path = os.path.join(workdir, "huevane.stderr")
    with HeadlessShell(workdir, size, scale) as desk:
        print("ok: the shell started and left its overview", flush=True)
        with open(stderr_path, "wb") as stderr:
            proc = subprocess.Popen(
                [args.binary], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=stderr, start_new_session=True,
                env=clean_env(**desk.client_env(), QT_QPA_PLATFORM="wayland",
                              WAYLAND_DEBUG="client"))
        try:
            window = wait_for("the window titled \"Huevane\" in the shell's list",
                              lambda: proc.poll() is None and desk.windows("Huevane"))
            if len(window) != 1:
                raise Failure(f"{len(window)} windows titled Huevane")
            window = window[0]
            frame = desk.locate(stderr_path)
            if frame is None:
                raise Failure("the pointer at the desk's middle is not over the window")
            if frame[2:] != (window["width"], window["height"]):
                raise Failure(f"the frame located is {frame}, the shell's is "
                              f"{window['width']} x {window['height']}")
            print(f"ok: the window's frame is {frame}, as large as the shell says", flush=True)
            # The title bar and border Qt draws: as wide left, right and below.
            border = (frame[2] - device(CLIENT_W, scale)) // 2
            client = (frame[0] + border, frame[1] + frame[3] - border - device(CLIENT_H, scale))

            def at(point):
                return client[0] + device(point[0], scale), client[1] + device(point[1], scale)

            swatch = at((RED_SWATCH[0] + 35, RED_SWATCH[1] + 35))
            corner = at(RED_SWATCH)
            picture = wait_for("the red swatch painted",
                               lambda: (p := desk.screenshot()).at(*swatch) == RED and p)
            picture.save(os.path.join(workdir, "window.png"), crop=frame)
            if picture.at(*corner) != BLACK or picture.at(corner[0] + device(1, scale),
                                                          corner[1] + device(1, scale)) != RED:
                raise Failure(f"the red swatch's frame is not at {corner}")
            print(f"ok: screenshot {picture.width} x {picture.height}, the red swatch's frame "
                  f"at {corner}", flush=True)
            wait_for("the window to have the focus",
                     lambda: desk.windows("Huevane")[0]["focus"])
            desk.keys("Home")
            wait_for("Home to paint the red swatch black",
                     lambda: desk.screenshot().at(*swatch) == BLACK)
            print("ok: a key (Home on the red slider)", flush=True)
            desk.keys("End")
            wait_for("End to paint it red again", lambda: desk.screenshot().at(*swatch) == RED)
            desk.click(*at(HIGH_BYTE_UP))
            wait_for("the up button to paint the red swatch black",
                     lambda: desk.screenshot().at(*swatch) == BLACK)
            print("ok: a click (the high-byte box's up button)", flush=True)
            desk.click(*at((111, 451)))
            desk.keys("ctrl+a", "ctrl+c")
            expected = "Pixels:  {} x {}".format(*size)
            text = wait_for("the report on the clipboard",
                            lambda: (t := desk.clipboard()) and expected in t and t)
            print(f"ok: the report through the clipboard: {text.splitlines()[0]!r}", flush=True)
            desk.keys("alt+F4")
            rc = proc.wait(30)
            if rc != 0:
                raise Failure(f"closed with Alt+F4, the program ended with {rc}")
            print("ok: Alt+F4 closed the window, exit code 0", flush=True)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
    print("PASS")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
    except Skipped as skipped:
        print(f"SKIP: {skipped}")
        sys.exit(77)
