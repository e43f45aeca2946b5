#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the built program from outside, the way a user does, on private desks.

Every test is a row of CASES: a case and the desks it runs on (DESKS: a bare X server at
96, 144 and 192 dpi, one under openbox, one under kwin with Breeze frames, an 8-bit X
server the program must refuse, weston at output scale 1 and 2, weston and sway each
with two outputs at scales 1 and 2, gnome-shell on Wayland at scale 1 and 2). The runner
starts the desk, the case starts the program on it, sends real key presses and clicks
with xdotool, photographs the desk and checks pixels, and the desk is stopped whatever
happened. The desks are the displays of displays.py: each answers the same questions and
says itself what differs (who places the window, whether the focus can be read, how a
user closes the window, whether its title bar is Qt's to read), so a case reads the same
on each.

The desk case looks at the window's size, its place where the program places it (on
bare X centred exactly), its icon, every swatch's colour and frame in device pixels, a
key on the red slider and a click on the high-byte box's up button, the report's first
line (through the clipboard), under a window manager minimising and restoring, and
closing; on GNOME the title bar Qt draws: its plain one offers maximise, which must
change nothing a user can see. On bare X the input, report and command-line cases check
keys and the error box, the whole report and Qt's options; qt-diagnostics that Qt's own
plugin diagnostics reach stderr; no-display every start-up failure's line. wayland-exit
closes the window again and again on one weston; wayland-long-path runs the desk case
from a directory over 100 characters deep. The outputs case (weston-outputs, sway-outputs)
opens the window on each of two outputs and moves it from one to the other and back,
crisp at each output's scale: where a fault of Qt's is known (KNOWN_FAULTS: the desk, the
Qt releases, its sign), only its sign is accepted, the case goes on, and a case where it
never shows fails; where the compositor never tells the window it left an output (weston
10), the moves are skipped, naming the protocol log's lines.

Everything the tests start gets an environment built from nothing (displays.clean_env):
nothing of the desktop they are run from reaches the program. Sockets and runtime
directories live in short private directories under /tmp (a socket's path holds at most
107 bytes), removed at the end; logs and screenshots go to --out, and a failed or skipped
test keeps its working directory there.

    run_e2e.py --binary PATH --out DIR TEST     TEST: a line of --list
    run_e2e.py --list                           the tests, one a line (the build's list)

Exit codes: 0 passed, 1 failed, 77 skipped (the desk cannot run on this system; CTest's
SKIP_RETURN_CODE).
"""

import argparse
import contextlib
import ctypes
import dataclasses
import functools
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from displays import (DEADLINE, HAVE_XLIB, QT_TITLE_BAR_BUTTONS, Failure, GnomeShell,
                      ProtocolLog, Sway, TimedOut, Weston, WestonOutputs, X, XServer,
                      clean_env, describe_exit, device, private_dir, wait_for)

SCREEN_W, SCREEN_H = 1024, 768
CLIENT_W, CLIENT_H = 436, 498
# Without a window manager the window has no frame, so centring it places the client
# area itself.
WIN_LEFT, WIN_TOP = (SCREEN_W - CLIENT_W) // 2, (SCREEN_H - CLIENT_H) // 2

# Window-client coordinates of the controls the cases look at or click.
SWATCHES = {  # name: (left, top), each 70 x 70 with a one-pixel frame
    "ShapeRed": (335, 49),
    "ShapeGreen": (335, 139),
    "ShapeBlue": (335, 229),
    "ShapeRGB": (335, 329),
}
SWATCH_SIZE = 70
MEMO = (11, 431, 417, 58)

BLACK, WHITE = (0, 0, 0), (255, 255, 255)
RED, LIME, BLUE, CYAN = (255, 0, 0), (0, 255, 0), (0, 0, 255), (0, 255, 255)

REQUIRED_TOOLS = ["Xvfb", "xdotool", "xwd", "convert", "xclip", "xrdb", "openbox", "weston",
                  "weston-debug", "weston-screenshooter", "wl-paste", "kwin_x11",
                  "gnome-shell", "dbus-daemon", "dbus-run-session", "sway", "swaymsg", "grim"]


SKIP = 77


class Skipped(Exception):
    """The case cannot run on this system (for example a desktop that no longer runs
    nested); it says why."""


class Program:
    """The program under test, running on a desk."""

    def __init__(self, binary, server, workdir, env=()):
        self.binary, self.server = binary, server
        self.workdir = workdir
        self.stderr_path = os.path.join(workdir, "huevane.stderr")
        self.runtime = private_dir("runtime")
        self.stderr = open(self.stderr_path, "wb")
        self.proc = subprocess.Popen(
            [binary], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=self.stderr, start_new_session=True,
            env=(program_env := clean_env(**server.client_env(self.runtime), **dict(env))))
        self.logs_protocol = "WAYLAND_DEBUG" in program_env
        try:
            self.window = wait_for("the window titled \"Huevane\"", self.main_window)
        except Failure:
            self.stop()
            raise

    def main_window(self):
        self.check_running()
        windows = self.server.top_windows("Huevane")
        if len(windows) > 1:
            raise Failure(f"{len(windows)} windows titled \"Huevane\", expected one")
        return windows[0] if windows else None

    def has_pointer(self):
        """Whether the program has been told the pointer is over its window, where it logs
        its Wayland protocol; elsewhere nothing tells, and it is taken as so."""
        self.check_running()
        return not self.logs_protocol or ProtocolLog(self.stderr_path,
                                                     self.stderr_text()).pointer_inside()

    def check_running(self):
        rc = self.proc.poll()
        if rc is not None:
            raise Failure(f"the program ended unexpectedly with {describe_exit(rc)}; "
                          f"stderr: {self.stderr_text()!r}")

    def stderr_text(self):
        if not self.stderr.closed:
            self.stderr.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def wait_focused(self):
        """Waits until the keyboard focus is in the main window, so keys reach it, where the
        desk tells."""
        if not self.server.tells_focus:
            return
        try:
            wait_for("the keyboard focus in the main window",
                     lambda: self.server.focused() == self.window.id)
        except Failure as failure:
            raise Failure(f"{failure}: it is in window {self.server.focused():#x}, "
                          f"the main window is {self.window.id:#x}")

    def click(self, x, y):
        self.server.click_at(WIN_LEFT + x, WIN_TOP + y)

    def keys(self, *keys):
        self.check_running()
        self.server.keys(*keys)

    def close(self):
        """Closes the window as a user of the desk does; the program ends with 0."""
        self.server.close_window(self.window)
        self.expect_exit_zero()
        print("ok: closed with exit code 0", flush=True)

    def expect_exit_zero(self):
        """Waits for the program to end after its window was closed: exit code 0."""
        try:
            rc = self.proc.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program was still running {DEADLINE:.0f} s after its "
                          f"window was asked to close{self.thread_dump()}")
        if rc != 0:
            raise Failure(f"closing the window: expected exit code 0, got {describe_exit(rc)}; "
                          f"stderr: {self.stderr_text()!r}")

    def thread_dump(self):
        """Where the program's threads stand, written beside its logs, for a program that
        does not end when it should; a note for the failure's message."""
        if not shutil.which("gdb"):
            return ""
        path = os.path.join(self.workdir, "threads.txt")
        with open(path, "wb") as out:
            try:
                subprocess.run(["gdb", "-p", str(self.proc.pid), "-batch", "-ex",
                                "thread apply all bt"], stdin=subprocess.DEVNULL, stdout=out,
                               stderr=subprocess.STDOUT, timeout=DEADLINE * 3)
            except subprocess.TimeoutExpired:
                return ""
        return f"; its threads: {path}"

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.stderr.close()
        shutil.rmtree(self.runtime, ignore_errors=True)


@contextlib.contextmanager
def program_on(binary, server, workdir, failure_shot=None, env=()):
    """The program started on the server (a desk, which outlives it), with the variables
    env besides the desk's. On leaving, whatever happened, the program is stopped; if a
    check failed while it still ran, the screen is first saved to failure_shot."""
    program = Program(binary, server, workdir, env)
    try:
        yield program
    except Failure:
        if failure_shot and program.proc.poll() is None:
            server.screenshot().save(failure_shot)
        raise
    finally:
        program.stop()


def at_window(picture, x, y, origin=(WIN_LEFT, WIN_TOP)):
    """The pixel at window-client coordinates x, y of a window whose client area's corner
    is at origin (at scale 1); on the bare X desk, where it is centred, by default."""
    return picture.at(origin[0] + x, origin[1] + y)


# Pixel expectations -------------------------------------------------------------------

def frame_points(name):
    """(label, x, y, expected-is-frame) around one swatch: its one-pixel black frame on
    every side, and the fill just inside it."""
    left, top = SWATCHES[name]
    last = SWATCH_SIZE - 1
    mid = SWATCH_SIZE // 2
    return [
        ("top-left corner", left, top, True),
        ("bottom-right corner", left + last, top + last, True),
        ("left edge", left, top + mid, True),
        ("right edge", left + last, top + mid, True),
        ("top edge", left + mid, top, True),
        ("bottom edge", left + mid, top + last, True),
        ("just inside the left edge", left + 1, top + mid, False),
        ("just inside the right edge", left + last - 1, top + mid, False),
        ("just inside the top edge", left + mid, top + 1, False),
        ("just inside the bottom edge", left + mid, top + last - 1, False),
    ]


def swatch_mismatches(picture, expected, frames=False, origin=(WIN_LEFT, WIN_TOP)):
    """At scale 1: where the swatches' centres (and with frames, their frames' pixels and
    the fill just inside) are not what expected says."""
    wrong = []
    for name, colour in expected.items():
        left, top = SWATCHES[name]
        points = [("centre", left + SWATCH_SIZE // 2, top + SWATCH_SIZE // 2, False)]
        if frames:
            points += frame_points(name)
        for label, x, y, is_frame in points:
            want = BLACK if is_frame else colour
            got = at_window(picture, x, y, origin)
            if got != want:
                wrong.append(f"{name} {label} at window ({x},{y}): "
                             f"expected {want}, got {got}")
    return wrong


def expect_swatches(program, step, expected, frames=False):
    """Polls screenshots until the swatches show the expected colours."""
    last = []

    def probe():
        program.check_running()
        last[:] = swatch_mismatches(program.server.screenshot(), expected, frames)
        return not last

    try:
        wait_for(step, probe, deadline=DEADLINE / 2)
    except TimedOut:
        raise Failure(f"after {step}:\n  " + "\n  ".join(last))
    print(f"ok: {step}", flush=True)


# Cases -------------------------------------------------------------------------------

def error_box(program):
    """The error box: a new window captioned with the program's title, "huevane"."""
    program.check_running()
    boxes = program.server.top_windows("huevane")
    return boxes[0] if boxes else None


def case_input(binary, out, workdir, server):
    """Keys, the error box and a click on the bare X desk, where the window's place is
    known."""
    with program_on(binary, server, workdir) as program:
        program.wait_focused()
        # Every step: the keys, then what the four swatches show. The focus starts on the
        # red slider; the tab cycle is red, blue, green, list, report, high-byte box.
        steps = [
            ("Home on the red slider", ["Home"],
             (BLACK, LIME, BLUE, CYAN)),
            ("Tab to the blue slider, Home", ["Tab", "Home"],
             (BLACK, LIME, BLACK, LIME)),
            ("Tab to the green slider, Home", ["Tab", "Home"],
             (BLACK, BLACK, BLACK, BLACK)),
            ("Shift+Tab twice to the red slider, 6 x Page Up, Right (red 13)",
             ["shift+Tab", "shift+Tab"] + ["Prior"] * 6 + ["Right"],
             ((13, 0, 0), BLACK, BLACK, (13, 0, 0))),
            # High byte 1 paints the palette entry at red + 256 * green: entry 13 is red,
            # entry 0 black.
            ("Shift+Tab to the high-byte box, typing 1", ["shift+Tab", "1"],
             (RED, BLACK, BLACK, RED)),
        ]
        for step, keys, colours in steps:
            program.keys(*keys)
            expect_swatches(program, step, dict(zip(SWATCHES, colours)))

        # "12" reads as 12: the low three bytes as RGB again. "128" does not compose:
        # the error box comes up and every swatch keeps what "12" gave it.
        program.keys("2")
        expect_swatches(program, "typing 2 (high byte 12)",
                        dict(zip(SWATCHES, ((13, 0, 0), BLACK, BLACK, (13, 0, 0)))))
        if error_box(program):
            raise Failure("an error box is up after typing \"12\", expected none")
        program.keys("8")
        box = wait_for("the error box after typing \"128\"", lambda: error_box(program))
        transient = box.get_wm_transient_for()
        if transient is None or transient.id != program.window.id:
            raise Failure("the error box is not tied to the main window")
        wait_for("the keyboard focus in the error box", lambda: server.focused() == box.id)
        program.check_running()
        expect_swatches(program, "the error box for \"128\" came up",
                        dict(zip(SWATCHES, ((13, 0, 0), BLACK, BLACK, (13, 0, 0)))))
        program.keys("Return")
        wait_for("the error box to go away after Return", lambda: not error_box(program))
        # Without a window manager nobody hands the focus back when the box closes: the
        # user clicks into the high-byte box.
        program.click(380, 15)
        program.wait_focused()

        # The program goes on: select the box's text and type 1 again (palette again),
        # then the sliders to 255 each: index 65535 lies past the palette, entry 0.
        program.keys("ctrl+a", "1")
        expect_swatches(program, "dismissing the error box, then ctrl+a and 1",
                        dict(zip(SWATCHES, (RED, BLACK, BLACK, RED))))
        program.keys("Tab", "End", "Tab", "End", "Tab", "End")
        expect_swatches(program, "End on each slider with high byte 1",
                        dict(zip(SWATCHES, (BLACK, BLACK, BLACK, BLACK))))
        program.keys("shift+Tab", "shift+Tab", "shift+Tab", "0")
        expect_swatches(program, "Shift+Tab back through blue and red to the high-byte box, typing 0",
                        dict(zip(SWATCHES, (RED, LIME, BLUE, WHITE))))
        program.close()


def case_report(binary, out, workdir, server):
    """The device report, every line of it, on the bare X desk."""
    with program_on(binary, server, workdir) as program:
        program.wait_focused()
        expect_swatches(program, "the window came up", {"ShapeRGB": WHITE})
        picture = server.screenshot()
        left, top, width, height = MEMO
        # Anything dark inside the box (its scroll bar excluded) is text.
        has_text = any(max(at_window(picture, x, y)) < 128
                       for y in range(top + 3, top + height - 3)
                       for x in range(left + 3, left + width - 24))
        if not has_text:
            raise Failure("the device report box is empty")
        program.click(left + 100, top + 20)
        program.keys("ctrl+a", "ctrl+c")
        text = wait_for("the report text on the clipboard",
                        lambda: program.check_running() or server.clipboard())
        lines = text.replace("\r\n", "\n").rstrip("\n").split("\n")
        summary = "True Color Device; Color Depth = 16777216 Colors; Pixels:  1024 x 768"
        problems = []
        if lines[0] != summary:
            problems.append(f"line 1: expected {summary!r}, got {lines[0]!r}")
        if len(lines) != 20:
            problems.append(f"expected 20 lines, got {len(lines)}")
        for number, prefix in ((2, "Actual Color Resolution = "),
                               (3, "Reserved Entries in Palette = "),
                               (4, "Physical Size of Palette = ")):
            if len(lines) >= number and not lines[number - 1].startswith(prefix):
                problems.append(f"line {number}: expected to start with {prefix!r}, "
                                f"got {lines[number - 1]!r}")
        descriptions = ["Can do standard BLT", "Device requires banding support",
                        "Device requires scaling support", "Device can support >64K bitmap",
                        "has 2.0 output calls", "GDI20_STATE", "SAVEBITMAP",
                        "supports DIB to memory", "supports a palette",
                        "supports DIBitsToDevice", "supports >64K fonts", "supports StretchBlt",
                        "supports FloodFill", "supports StretchDIBits", "OP_DX_OUTPUT", "DEVBITS"]
        for number, description in enumerate(descriptions, start=5):
            if len(lines) >= number and lines[number - 1] not in ("Yes:  " + description,
                                                                  "No:   " + description):
                problems.append(f"line {number}: expected a yes-or-no line for "
                                f"{description!r}, got {lines[number - 1]!r}")
        # A true-colour display has no palette, and says so on line 13.
        if len(lines) >= 13 and not lines[12].startswith("No:   "):
            problems.append(f"line 13: a true-colour display supports no palette, got {lines[12]!r}")
        if not text.endswith("\n"):
            problems.append("the report does not end with a line break")
        if problems:
            raise Failure("the device report:\n  " + "\n  ".join(problems) +
                          "\n  report as copied:\n    " + "\n    ".join(lines))
        program.close()


def case_command_line(binary, out, workdir, server):
    """Qt's own options on the command line reach nothing: the window keeps its title,
    its layout reads left to right and no style sheet is read."""
    sheet = os.path.join(workdir, "green.qss")
    with open(sheet, "w") as f:
        f.write("* { background: rgb(0, 255, 0); }\n")
    # The harness starts the program with no arguments; this starter adds Qt's options.
    starter = os.path.join(workdir, "huevane-with-options")
    with open(starter, "w") as f:
        f.write("#!/bin/sh\nexec " + " ".join(shlex.quote(a) for a in [
            binary, "-qwindowtitle", "Elsewhere", "-reverse", "-stylesheet", sheet]) + "\n")
    os.chmod(starter, 0o755)
    # Started, the program has a window titled "Huevane".
    with program_on(starter, server, workdir) as program:
        if server.top_windows("Elsewhere"):
            raise Failure("a window is titled \"Elsewhere\"")
        geometry = wait_for(
            "the window to be placed",
            lambda: g if (g := server.geometry(program.window))[2] > 1 else None)
        if geometry != (WIN_LEFT, WIN_TOP, CLIENT_W, CLIENT_H):
            raise Failure(f"window geometry: expected {(WIN_LEFT, WIN_TOP, CLIENT_W, CLIENT_H)}, "
                          f"got {geometry}")
        # Mirrored, the swatches would stand at the left edge.
        expect_swatches(program, "the window came up with its swatches on the right",
                        {"ShapeRed": RED, "ShapeGreen": LIME, "ShapeBlue": BLUE,
                         "ShapeRGB": WHITE}, frames=True)
        corner = at_window(server.screenshot(), 3, 3)
        if corner == LIME:
            raise Failure("the window's background is the style sheet's green")
        program.close()


def unused_display():
    """A display number with no server behind it."""
    for number in range(987, 1100):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and \
                not os.path.exists(f"/tmp/.X{number}-lock"):
            return f":{number}"
    raise Failure("found no unused display number")


def case_no_display(binary, out, workdir, server):
    """Each failure to start names its own cause in its one line, in its own words."""
    display = unused_display()
    runtime = os.path.join(workdir, "runtime")    # a runtime directory with no compositor
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    socket = os.path.join(runtime, "wayland-0")
    runs = [
        ("with no DISPLAY", clean_env(XDG_RUNTIME_DIR=runtime),
         "huevane: cannot open a display (DISPLAY is not set)", ""),
        ("with DISPLAY naming no server", clean_env(DISPLAY=display, XDG_RUNTIME_DIR=runtime),
         f'huevane: cannot open display "{display}"', ""),
        ("on Wayland with no compositor",
         clean_env(QT_QPA_PLATFORM="wayland", XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="wayland-0"),
         f'huevane: cannot connect to the Wayland compositor at "{socket}"', ""),
        # Qt's own list of the plugins there are follows; xcb is always among them here.
        ("with a platform plugin that is not installed",
         clean_env(QT_QPA_PLATFORM="nosuchplugin", XDG_RUNTIME_DIR=runtime),
         'huevane: the Qt platform plugin "nosuchplugin" is not installed',
         r" \(installed: (\S+, )*xcb(, \S+)*\)"),
    ]
    for label, env, line, rest in runs:
        try:
            got = subprocess.run([binary], env=env, capture_output=True,
                                 stdin=subprocess.DEVNULL, timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure(f"{label}: still running after {DEADLINE:.0f} s")
        stderr = got.stderr.decode(errors="replace")
        if got.returncode != 1:
            raise Failure(f"{label}: expected exit code 1, got {describe_exit(got.returncode)}; "
                          f"stderr: {stderr!r}")
        if not re.fullmatch(re.escape(line) + rest + "\n", stderr):
            raise Failure(f"{label}: expected the one line {line!r}{rest and ' then '}{rest} "
                          f"on stderr, got {stderr!r}")
        print(f"{label}: exit code 1, stderr {stderr.strip()!r}")


# The desk case -----------------------------------------------------------------------

# Client coordinates (logical pixels) of what the desk case aims at.
HIGH_BYTE_UP = (392, 9)      # the high-byte box's up button
REPORT_TEXT = (111, 451)     # inside the device report box
# The window icon, in every size a window manager uses.
ICON_SIZES = [(n, n) for n in (16, 32, 48, 64, 128)]


def frame_runs(picture, centre, fill):
    """From a swatch's centre outward on each side: how many pixels of its fill, then how
    many black ones (its frame)."""
    runs = {}
    for side, (dx, dy) in (("left", (-1, 0)), ("right", (1, 0)),
                           ("top", (0, -1)), ("bottom", (0, 1))):
        x, y = centre
        inside = frame = 0
        while picture.at(x, y) == fill:
            x, y, inside = x + dx, y + dy, inside + 1
        while picture.at(x, y) == BLACK:
            x, y, frame = x + dx, y + dy, frame + 1
        runs[side] = (inside, frame)
    return runs


def frame_problems(picture, origin, scale, colours, drawn_at=None):
    """Every swatch's frame: the same whole number of device pixels on all four sides,
    round(scale) and at least 1, round an even fill, the whole swatch its scaled size.
    The swatches are looked for at scale; drawn_at: the scale they should be drawn at,
    where that differs."""
    drawn_at = drawn_at or scale
    want = max(1, device(1, drawn_at))
    size = device(SWATCH_SIZE, drawn_at)
    problems = []
    for (name, (left, top)), fill in zip(SWATCHES.items(), colours):
        centre = (origin[0] + device(left + SWATCH_SIZE / 2, scale),
                  origin[1] + device(top + SWATCH_SIZE / 2, scale))
        runs = frame_runs(picture, centre, fill)
        frames = {side: frame for side, (_, frame) in runs.items()}
        if set(frames.values()) != {want}:
            problems.append(f"{name}: frame {frames} device pixels, expected {want} on "
                            "every side")
        width = runs["left"][0] + runs["right"][0] - 1 + frames["left"] + frames["right"]
        height = runs["top"][0] + runs["bottom"][0] - 1 + frames["top"] + frames["bottom"]
        if abs(width - size) > 1 or abs(height - size) > 1:
            problems.append(f"{name}: {width} x {height} device pixels, expected "
                            f"{size} x {size} within one")
    return problems


def swatch_centres(picture, origin, scale):
    """The colours at the four swatches' centres, in SWATCHES' order."""
    return [picture.at(origin[0] + device(left + SWATCH_SIZE / 2, scale),
                       origin[1] + device(top + SWATCH_SIZE / 2, scale))
            for left, top in SWATCHES.values()]


def centre_colours(server, origin, scale, colours):
    """Polls screenshots until the four swatches' centres show the colours; the last
    screenshot."""
    shown = {}

    def probe():
        picture = server.screenshot()
        shown.update(zip(SWATCHES, swatch_centres(picture, origin, scale)))
        return picture if list(shown.values()) == list(colours) else None

    try:
        return wait_for("the swatches' colours", probe, deadline=DEADLINE / 2)
    except TimedOut:
        raise Failure(f"the swatches show {shown}, expected {list(colours)}")


def case_refused(binary, out, workdir, server):
    """The program refuses a display it cannot paint on: one line, exit code 1."""
    try:
        got = subprocess.run([binary], capture_output=True, stdin=subprocess.DEVNULL,
                             timeout=DEADLINE, env=clean_env(**server.client_env(workdir)))
    except subprocess.TimeoutExpired:
        raise Failure(f"still running after {DEADLINE:.0f} s on an 8-bit display")
    stderr = got.stderr.decode(errors="replace")
    expected = (f"huevane: the display \"{server.name}\" offers only 8-bit visuals; "
                "at least 16 bits per pixel are needed\n")
    if got.returncode != 1 or stderr != expected:
        raise Failure(f"on an 8-bit display: expected exit code 1 and {expected!r} on "
                      f"stderr, got {describe_exit(got.returncode)} and {stderr!r}")
    if server.top_windows("Huevane", viewable=False):
        raise Failure("on an 8-bit display the program left a window behind")
    print(f"ok: exit code 1, stderr {stderr.strip()!r}")


def check_placement(server, window):
    """Without a window manager the client area is centred, exactly at scale 1; under one,
    the frame round it; within a pixel where halves may differ by one. A window manager that
    tells the frame only once the window is mapped (kwin) has the program move the window
    after it first appears: the place is polled until it is centred. The client area
    where it settled."""
    width, height = server.size
    last = {}
    slack = 0 if not server.window_manager and server.scale == 1 else 1

    def centred():
        left, top, w, h = last["client"] = server.geometry(window)
        extents = server.frame_extents(window) if server.window_manager else (0, 0, 0, 0)
        if extents is None:
            last["problem"] = "the window manager set no _NET_FRAME_EXTENTS on the window"
            return False
        el, er, et, eb = extents
        outer = (left - el, top - et, w + el + er, h + et + eb)
        corner = ((width - outer[2]) // 2, (height - outer[3]) // 2)
        last["problem"] = (f"the window's outer frame {outer} (frame {extents}) is not "
                           f"centred: expected its corner at {corner} within {slack} pixel")
        last["outer"] = outer
        return abs(outer[0] - corner[0]) <= slack and abs(outer[1] - corner[1]) <= slack

    try:
        # The move after a frame told late comes from the program's event loop, which a
        # busy machine can hold up for seconds: the whole deadline, as for anything that
        # must happen.
        wait_for("the window's frame to be centred", centred)
    except TimedOut:
        raise Failure(last["problem"])
    print(f"ok: outer frame {last['outer']} centred on the {width} x {height} screen")
    return last["client"]


def case_desk(binary, out, workdir, server):
    """The window on any desk: its size and (where the program places it) its place, its
    icon (where the desk shows it), every swatch's colour and frame in device pixels, the
    title bar (where it is read), a key and a click, the report's first line, minimising
    (under a window manager) and closing."""
    name, scale = server.desk, server.scale
    with program_on(binary, server, workdir,
                    failure_shot=os.path.join(out, f"e2e-desk-{name}-failed.png")) as program:
        window, client = wait_placed(server)
        size = (device(CLIENT_W, scale), device(CLIENT_H, scale))
        if tuple(client[2:]) != size:
            raise Failure(f"window client size: expected {size[0]} x {size[1]} device "
                          f"pixels, got {client[2]} x {client[3]}")
        if server.places_window:
            client = check_placement(server, window)
        origin = client[:2]
        if scale == 1 and server.icon_sizes(window) is not None:
            # The icon arrives after the first frame (at other scales Qt scales the sizes).
            wait_for(f"the window icon in sizes {ICON_SIZES}",
                     lambda: server.icon_sizes(window) == ICON_SIZES)
            print("ok: the window icon", flush=True)

        picture = centre_colours(server, origin, scale, (RED, LIME, BLUE, WHITE))
        picture.save(os.path.join(out, f"e2e-desk-{name}.png"))
        picture.save(os.path.join(out, f"e2e-desk-{name}-window.png"), crop=client)
        problems = frame_problems(picture, origin, scale, (RED, LIME, BLUE, WHITE))
        if scale == 1:  # every pixel's place is known
            problems += swatch_mismatches(picture, dict(zip(SWATCHES, (RED, LIME, BLUE, WHITE))),
                                          frames=True, origin=origin)
        if server.reads_title_bar:
            window = check_title_bar(server, program, window, out)
            origin = window.client[:2]

        def aim(point):
            return [origin[i] + device(point[i], scale) for i in (0, 1)]

        # Home on the red slider, which has the focus: red 0.
        program.wait_focused()
        program.keys("Home")
        centre_colours(server, origin, scale, (BLACK, LIME, BLUE, CYAN))
        print("ok: Home on the red slider", flush=True)
        # The high-byte box's up button: high byte 1 paints palette entries, every one
        # of them here black (entry 0 or past the palette).
        server.click_at(*aim(HIGH_BYTE_UP), ready=program.has_pointer)
        centre_colours(server, origin, scale, (BLACK, BLACK, BLACK, BLACK))
        print("ok: a click on the high-byte box's up button", flush=True)

        # The report's first line names the screen's size in device pixels. The clipboard
        # is read only once the copy has certainly been made: the keys are seen to select
        # the text, and a key after the copy is seen to clear the selection. (Reading
        # the clipboard on Wayland briefly takes the keyboard focus: while a key is still
        # on its way it would be lost.)
        memo = (origin[0] + device(MEMO[0], scale), origin[1] + device(MEMO[1], scale),
                device(MEMO[2] - 24, scale), device(MEMO[3], scale))
        server.click_at(*aim(REPORT_TEXT), ready=program.has_pointer)
        program.keys("ctrl+a")
        wait_for("the report to be selected", lambda: selection_pixels(server, memo) > 100)
        program.keys("ctrl+c", "ctrl+Home")
        wait_for("the selection to be cleared", lambda: selection_pixels(server, memo) < 10)
        text = wait_for("the report text on the clipboard",
                        lambda: program.check_running() or server.clipboard())
        first = text.split("\n")[0].rstrip("\r")
        summary = ("True Color Device; Color Depth = 16777216 Colors; "
                   "Pixels:  {} x {}".format(*server.size))
        if first != summary:
            problems.append(f"report line 1: expected {summary!r}, got {first!r}")

        if server.window_manager:
            keep_place_when_minimised(server, window, client)
        program.window = window
        program.close()
        if problems:
            raise Failure("\n  ".join([f"on the {name} desk:"] + problems))


# GNOME on Wayland ------------------------------------------------------------------

def gnome_desk(size, scale):
    """gnome-shell on Wayland at scale, where this version still runs nested."""
    def start(workdir):
        usage = subprocess.run(["gnome-shell", "--help"], capture_output=True,
                               env=clean_env()).stdout
        if b"--nested" not in usage:
            raise Skipped("this gnome-shell cannot run nested in another display "
                          "(gnome-shell --help offers no --nested)")
        return GnomeShell(workdir, size, scale,
                          functools.partial(client_by_red_swatch, scale=scale))
    return start


def client_by_red_swatch(picture, outer, scale):
    """The client area of the window whose outer edges (title bar and border included) are
    outer, all in device pixels, or None while its red swatch is not painted. GNOME draws no
    title bar for a Wayland program: Qt draws its own, in the colour of the window's
    contents, so the client area's corner is placed by the red swatch's frame, which lies
    at a known place in it; the border Qt draws is as wide on the left, the right and at
    the bottom."""
    left, top, width, height = outer
    red = bytes(RED)
    for y in range(top, top + height):
        # The right half only: the icon in the title bar has red in it.
        row = picture.row(y)[3 * (left + width // 2):3 * (left + width)]
        at = row.find(red)
        while at >= 0 and at % 3:
            at = row.find(red, at + 1)
        if at < 0:
            continue
        x = left + width // 2 + at // 3
        frame = 0
        while picture.at(x - frame - 1, y) == BLACK:
            frame += 1
        if not frame:
            return None
        swatch_left, swatch_top = SWATCHES["ShapeRed"]
        client_left = x - frame - device(swatch_left, scale)
        client_top = y - frame - device(swatch_top, scale)
        border = client_left - left
        return (client_left, client_top, width - 2 * border,
                top + height - border - client_top)
    return None


def title_bar_plugin(program):
    """The name of the plugin with which Qt draws the window's title bar (a Wayland
    decoration plugin), read from the libraries mapped into the running program."""
    try:
        with open(f"/proc/{program.proc.pid}/maps") as f:
            maps = f.read()
    except OSError as error:
        raise Failure(f"cannot read the program's mapped libraries: {error}")
    found = set(re.findall(r"/wayland-decoration-client/lib(\w+)\.so", maps))
    if len(found) != 1:
        raise Failure(f"the program has {sorted(found) or 'no'} title bar plugins loaded, "
                      "expected one")
    return found.pop()


def check_title_bar(server, program, window, out):
    """The title bar Qt draws where the compositor draws none, found where Qt draws it.
    Qt's GNOME-like one (its adwaita decoration plugin) offers the buttons the
    desktop's settings portal names, none here, where no portal runs; never maximise. Its
    plain one always offers minimise, maximise and close, whatever the window's hints and
    size limits say: on this fixed-size window pressing maximise must change nothing a
    user can see, neither a frame at another size (no buffer the program makes after the
    press, in its protocol log, is larger than its window's) nor the window's place. The
    press is done once the compositor's answer to the request's withdrawal has been taken
    and a frame committed after it; a request never withdrawn fails, naming where the
    window went. The window as found after the press."""
    buttons = server.title_bar_buttons(server.screenshot(), window)
    names = [name for name, _ in buttons]
    if title_bar_plugin(program) == "adwaita":
        if not set(names) <= {"minimise", "close"}:
            raise Failure(f"Qt's GNOME-like title bar shows the buttons {names}")
        print(f"ok: Qt's GNOME-like title bar, with the buttons {names}", flush=True)
        return window
    if names != QT_TITLE_BAR_BUTTONS:
        raise Failure(f"the title bar shows the buttons {names}, expected "
                      f"{QT_TITLE_BAR_BUTTONS}")
    print(f"ok: the title bar shows the buttons {QT_TITLE_BAR_BUTTONS}", flush=True)

    sizes = r"new id wl_buffer@\d+, -?\d+, (\d+), (\d+), .*"
    before = ProtocolLog(program.stderr_path, program.stderr_text())
    if not before.arguments("create_buffer", sizes):
        raise Failure(f"{before.path}: the program made no buffer")
    server.click_at(*dict(buttons)["maximise"])

    # Every place the window is seen at from the press on: a jump that comes back is a
    # move a user sees too. The window's place is its client area's corner, found by its
    # red swatch. Once, on a busy machine, the desk held more than the window for a
    # moment, a block reaching past its lower right corner while the corner stayed: that
    # is a note, its picture kept in out whatever the outcome, so that it can be told
    # apart the next time it shows.
    sightings = []
    beside = []

    def place(seen):
        """Where a window found on the desk stands, for a failure's message."""
        return f"at {seen.outer}, client {seen.client}" if seen else "nowhere"

    def look():
        found = server.top_windows("Huevane")
        if found and found[0] != window:
            seen = sightings if found[0].client[:2] != window.client[:2] else beside
            if found[0] not in seen:
                seen.append(found[0])
        return found

    def settled():
        look()
        log = ProtocolLog(program.stderr_path, program.stderr_text())
        withdrawn = log.find("unset_maximized", len(before.messages), sent=True)
        answered = log.find("configure", withdrawn, sent=False) if withdrawn >= 0 else -1
        acked = log.find("ack_configure", answered, sent=True) if answered >= 0 else -1
        committed = log.find("commit", acked, sent=True) if acked >= 0 else -1
        return log if committed >= 0 else None

    try:
        log = wait_for("the maximise request to be made and taken back", settled)
    except TimedOut:
        found = look()
        raise Failure(f"after a press on maximise the program did not take the request back "
                      f"(no unset_maximized answered and committed in {before.path}); the "
                      f"window is {place(found and found[0])}; it was {place(window)}")
    # The window's buffers are the largest it makes; the pointer's images are smaller.
    window_size = max((int(w), int(h)) for w, h in before.arguments("create_buffer", sizes))
    larger = {(int(w), int(h)) for w, h in log.arguments("create_buffer", sizes,
                                                         len(before.messages))
              if int(w) > window_size[0] or int(h) > window_size[1]}
    if larger:
        raise Failure(f"after a press on maximise the program drew frames of "
                      f"{sorted(larger)} device pixels; its window is {window_size}")
    # The window must be found where it was, as it was: neither moved nor resized.
    last = []

    def unchanged():
        last[:] = look()
        return last and last[0] == window

    try:
        wait_for("the window where it was after a press on maximise", unchanged,
                 deadline=DEADLINE / 4)
    except TimedOut:
        raise Failure(f"after a press on maximise the window is {place(last and last[0])}; "
                      f"it was {place(window)} (protocol log: {log.path})")
    if sightings:
        # The screenshot each sighting was found in goes beside the logs.
        for i, seen in enumerate(sightings):
            seen.picture.save(os.path.join(program.workdir, f"sighting-{i + 1}.png"))
        raise Failure(f"after a press on maximise the window was seen at "
                      f"{[seen.outer for seen in sightings]} before it came back to "
                      f"{window.outer} (protocol log: {log.path})")
    if beside:
        # Kept whatever the case's outcome, beside the desk's screenshots.
        for i, seen in enumerate(beside):
            seen.picture.save(os.path.join(out, f"e2e-desk-{server.desk}-beside-{i + 1}.png"))
        print(f"note: for a moment the desk held more than the window, in place: "
              f"{[seen.outer for seen in beside]}", flush=True)
    print("ok: a press on maximise leaves the window as it was, and no frame of another size "
          "is drawn", flush=True)
    return window


def wait_placed(server):
    """The main window and its client area (device pixels), once it is placed and
    painted."""
    def placed():
        windows = server.top_windows("Huevane")
        return (windows[0], g) if windows and (g := server.geometry(windows[0]))[2] > 1 \
            else None

    return wait_for("the window to be placed", placed)


# Left to itself, Qt 6.4's Wayland teardown hung after about one close in five here (a
# race between its reading threads); ten closes in a row caught it in 11 runs of 13.
EXIT_RUNS = 10


def case_exit(binary, out, workdir, server):
    """Closed as a user of the desk closes it, the program ends with exit code 0, every
    time: started and closed EXIT_RUNS times on one desk."""
    for _ in range(EXIT_RUNS):
        with program_on(binary, server, workdir) as program:
            program.window, _ = wait_placed(server)
            program.close()
        wait_for("the closed window to leave the desk",
                 lambda: not server.top_windows("Huevane"))


# Two outputs side by side, at scales 1 and 2 (logical width, height, scale).
OUTPUTS = ((1024, 768, 1), (1024, 768, 2))


@dataclasses.dataclass(frozen=True)
class KnownFault:
    """A fault of a Qt release, known on some desks: there, with a Qt from qt[0] up to
    (not including) qt[1], what sign() accepts is an expected failure; anything else
    fails, and so does a case where the fault never shows."""
    desks: tuple
    qt: tuple      # ((major, minor) of the first Qt with the fault, of the first without)
    sign: object   # sign(seen): whether what was seen is this fault and nothing else
    what: str


def painted_behind(seen):
    """The window's buffer at the other output's scale, while the window stands wholly on
    one output, its size and colours right there, the program alive (Crispness.behind)."""
    return seen.behind is not None


# The faults expected, each on the desks and Qt releases where it is known, each
# recognised by its own sign alone.
KNOWN_FAULTS = (
    # Qt 6.8's Wayland client queues a window's change of screen, then takes the buffer
    # scale from the screen it is still on: after every change of screen the window is
    # painted at the other output's scale. qtbase 4ddc7a14 ("wayland: Deliver
    # WindowScreenChangedEvent synchronously", in Qt 6.10) fixes it. On sway Qt 6.8 takes
    # the scale from the compositor's fractional-scale messages and stays crisp.
    KnownFault(("weston-outputs",), ((6, 8), (6, 10)), painted_behind,
               "Qt's Wayland client is one screen change behind in a window's buffer "
               "scale (fixed in Qt 6.10 by qtbase 4ddc7a14)"),
)


def known_fault(desk, qt):
    """The fault known on the desk with Qt qt (a version string, or None), or None."""
    version = tuple(int(n) for n in qt.split(".")[:2]) if qt else None
    return next((fault for fault in KNOWN_FAULTS if desk in fault.desks and version
                 and fault.qt[0] <= version < fault.qt[1]), None)


def qt_version(binary):
    """The version of the Qt core library the binary runs with (the one the dynamic
    loader picks for it, asked for its qVersion()), or None."""
    try:
        linked = subprocess.run(["ldd", binary], capture_output=True, text=True,
                                timeout=DEADLINE, env=clean_env()).stdout
        path = next(line.split("=>")[1].split("(")[0].strip()
                    for line in linked.splitlines() if "libQt6Core.so" in line)
        core = ctypes.CDLL(path)
        core.qVersion.restype = ctypes.c_char_p
        return core.qVersion().decode()
    except Exception as error:  # no ldd, no such library: nothing to mark
        print(f"note: cannot tell which Qt the program runs with ({error!r})", flush=True)
        return None


@dataclasses.dataclass
class Crispness:
    """The window as seen on a desk of several outputs: the one output it stands wholly on
    (None while it spans two), what is wrong at that output's scale, and, where the one
    thing wrong is that it is painted at the other output's scale (its last buffer that
    size, the window's size and colours right), the protocol log's line that made that
    buffer."""
    output: str = None
    problems: list = dataclasses.field(default_factory=lambda: ["the window is not found"])
    behind: str = None


def crispness(program, server):
    """The window crisp on its output: wholly on one, as the compositor should hold it,
    its client area its scaled size, its swatches their colours with frames round(scale)
    device pixels wide round an even fill, and painted at the output's scale. The last is
    read from the size of the buffer it last attached (its protocol log): a compositor
    that scales a buffer of another scale by repeating pixels (sway) makes it look
    right."""
    program.check_running()
    windows = server.top_windows("Huevane")
    if len(windows) != 1:
        return Crispness(problems=[f"{len(windows)} windows titled \"Huevane\", expected one"])
    window = windows[0]
    output = window.position and server.window_output(window)
    if not output:
        return Crispness(problems=["the window is not wholly on one output"])
    problems = server.window_problems(window)
    if problems:
        return Crispness(output, problems)
    scale = next(s for name, *_, s in server.outputs if name == output)
    other = next(s for name, *_, s in server.outputs if name != output)
    left, top, width, height = server.geometry(window)
    picture, colours = server.screenshot(), (RED, LIME, BLUE, WHITE)
    problems = [f"on {output} (scale {scale}): {problem}"
                for problem in frame_problems(picture, (left, top), scale, colours)]
    size = (device(CLIENT_W, scale), device(CLIENT_H, scale))
    if (width, height) != size:
        problems.append(f"on {output} (scale {scale}): client area {width} x {height} "
                        f"device pixels, expected {size[0]} x {size[1]}")
    shown = swatch_centres(picture, (left, top), scale)
    if shown != list(colours):
        problems.append(f"on {output}: the swatches show {shown}, expected {list(colours)}")
    buffer, line = ProtocolLog(program.stderr_path, program.stderr_text()).window_buffer()
    surface = server.surface_size(window)
    painted = {s for s in (1, 2, 3, 4)
               if buffer == (device(surface[0], s), device(surface[1], s))}
    if painted != {scale}:
        problems.append(f"on {output} (scale {scale}): its last buffer is {buffer[0]} x "
                        f"{buffer[1]} pixels, expected {device(surface[0], scale)} x "
                        f"{device(surface[1], scale)} ({line})")
    program.check_running()
    if not problems:
        return Crispness(output, [])
    right = (width, height) == size and shown == list(colours)
    return Crispness(output, problems, line if right and painted == {other} else None)


def crisp_swatches(program, server, step):
    """Waits until the window stands wholly on one output, crisp there (crispness). What
    was seen last (Crispness); the program's death is a Failure at once."""
    last = [Crispness()]

    def probe():
        last[0] = crispness(program, server)
        return not last[0].problems

    try:
        wait_for(step, probe, deadline=DEADLINE / 2)
    except TimedOut:
        pass
    return last[0]


def expect_crisp(program, server, step, output, fault, shown):
    """The window crisp on output after step. Where fault (a KnownFault) is expected, its
    sign and nothing else is accepted in its place, and the step is added to shown."""
    seen = crisp_swatches(program, server, step)
    if seen.output == output and not seen.problems:
        print(f"ok: {step}: crisp on {output}", flush=True)
        return
    if fault and seen.output == output and fault.sign(seen):
        print(f"EXPECTED FAILURE: {fault.what}\n  after {step}, the window is painted at "
              f"the other output's scale ({seen.behind}):\n  " + "\n  ".join(seen.problems),
              flush=True)
        shown.append(step)
        return
    raise Failure("\n  ".join([f"after {step}, expected crisp on {output}:"] + seen.problems))


def case_outputs(binary, out, workdir, server):
    """On a desk of two outputs at scales 1 and 2, the window comes up crisp on either,
    and stays crisp when it is moved to the other output and back, once the compositor
    has it there and the program was told so. Where a fault is known (KNOWN_FAULTS), its
    sign is an expected failure and the case goes on; anything else fails, and so does a
    case where it never shows. Where the compositor never tells the window it has left an
    output (weston 10), a window painted at the other output's scale after a move says
    nothing about the program: the case is skipped, naming the protocol log's lines."""
    fault = known_fault(server.desk, qt_version(binary))
    shown = []  # the steps where the known fault showed
    shot = os.path.join(out, f"e2e-{server.desk}-failed.png")
    first, second = (o[0] for o in server.outputs[:2])
    # Opened on the second output: mapped, the window moves from the primary screen to
    # it, a change of screen like any other.
    server.open_on(second)
    with program_on(binary, server, workdir, shot) as program:
        wait_placed(server)
        expect_crisp(program, server, f"opening on {second}", second, fault, shown)
        program.window = wait_for("the window", program.main_window)
        program.close()
    wait_for("the closed window to leave the compositor",
             lambda: not server.top_windows("Huevane"))

    server.open_on(first)
    with program_on(binary, server, workdir, shot) as program:
        wait_placed(server)
        expect_crisp(program, server, f"opening on {first}", first, None, shown)
        server.screenshot().save(os.path.join(out, f"e2e-{server.desk}.png"))
        check_moves(program, server, first, fault, shown)
        program.window = wait_for("the window", program.main_window)
        program.close()
    if fault and not shown:
        raise Failure(f"UNEXPECTED PASS: crisp after every change of output, although "
                      f"{fault.what} is expected here. Qt is fixed: the mark can go.")


def check_moves(program, server, output, fault, shown):
    """Moves the window from output to the other and back; after each move, once the
    compositor has it on the other output and has told the program so (entered the new,
    left the old), its swatches must be crisp there."""
    def log():
        return ProtocolLog(program.stderr_path, program.stderr_text())

    def on(name):
        program.check_running()  # a window that never arrives may have died on the way
        windows = server.top_windows("Huevane")
        return windows and server.window_output(windows[0]) == name

    for _ in range(2):
        other = next(o[0] for o in server.outputs if o[0] != output)
        before, _ = log().window_outputs()
        program.window = wait_for("the window", program.main_window)
        try:
            server.move_window(program.window, other)
        except TimedOut:
            program.check_running()  # the move may have failed because the program died
            raise
        wait_for(f"the window to move to {other}", lambda: on(other))
        step = f"the move from {output} to {other}"
        # Outputs the log names by their globals alone (before wl_output 4) are told
        # apart from the one it was on.
        told = set()

        def told_moved():
            program.check_running()
            told.clear()
            told.update(log().window_outputs()[0])
            return len(told) == 1 and told != before and (
                other in told or next(iter(told)).startswith("global "))

        try:
            wait_for(f"the program to be told its window entered {other} and left {output}",
                     told_moved, deadline=DEADLINE / 2)
            left = True
        except TimedOut:
            program.check_running()
            _, lines = log().window_outputs()
            left = False
            if server.tells_leave or not (before < told):
                raise Failure(f"after {step}, the program was last told its window is on "
                              f"{sorted(told)} (it was on {sorted(before)}):\n  "
                              + "\n  ".join(lines))
        if not left:
            seen = crisp_swatches(program, server, step)
            if seen.problems and seen.output == other and seen.behind:
                raise Skipped(
                    f"after {step}, the window is painted at the other output's scale, and "
                    f"the compositor tells its surface it is on {len(told)} outputs "
                    f"({', '.join(sorted(told))}): it sent no wl_surface.leave, and Qt's "
                    "Wayland client takes the scale of the output it entered first. What a "
                    f"move does is not checked here. The protocol log {program.stderr_path} "
                    "says:\n  " + "\n  ".join(lines + [seen.behind]))
        expect_crisp(program, server, step, other, fault, shown)
        output = other


def selection_pixels(server, box):
    """How many pixels inside the box are coloured (a selection's highlight): the text and
    the background are shades of grey."""
    picture = server.screenshot()
    left, top, width, height = box
    return sum(1 for y in range(top, top + height, 2) for x in range(left, left + width, 2)
               if (p := picture.at(x, y)) and max(p) - min(p) > 60)


def keep_place_when_minimised(server, window, client):
    """The window manager offers neither maximising nor resizing; minimised and restored,
    the window keeps its place."""
    allowed = window.get_full_property(server.x.intern_atom("_NET_WM_ALLOWED_ACTIONS"),
                                       X.AnyPropertyType)
    actions = [server.x.get_atom_name(atom) for atom in (allowed.value if allowed else [])]
    if "_NET_WM_ACTION_MINIMIZE" not in actions or any(
            action.startswith(("_NET_WM_ACTION_MAXIMIZE", "_NET_WM_ACTION_RESIZE"))
            for action in actions):
        raise Failure(f"the window manager allows {actions}: expected minimising, and "
                      "neither maximising nor resizing")
    server.xdotool("windowminimize", "--sync", str(window.id))
    server.xdotool("windowactivate", str(window.id))
    wait_for("the window to come back", lambda: server.top_windows("Huevane"))
    # openbox animates the restoring: the frame passes through other places on its way.
    try:
        wait_for("the window back in its place",
                 lambda: server.geometry(window) == client, deadline=DEADLINE / 4)
    except TimedOut:
        raise Failure(f"minimised and restored, the window moved from {client} to "
                      f"{server.geometry(window)}")
    state = window.get_full_property(server.x.intern_atom("_NET_WM_STATE"), X.AnyPropertyType)
    names = [server.x.get_atom_name(atom) for atom in (state.value if state else [])]
    if any(name in ("_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_VERT",
                    "_NET_WM_STATE_MAXIMIZED_HORZ") for name in names):
        raise Failure(f"minimised and restored, the window's state is {names}")
    print("ok: minimised and restored in place", flush=True)


def case_qt_diagnostics(binary, out, workdir, server):
    """Asked for them (QT_DEBUG_PLUGINS=1), Qt's own diagnostics reach stderr as in any Qt
    program, those of the start-up included: the lines on finding and loading the
    platform plugin."""
    with program_on(binary, server, workdir, env={"QT_DEBUG_PLUGINS": "1"}) as program:
        wait_placed(server)
        program.close()
    plugin = re.escape(os.sep + "libqxcb.so")
    stderr = program.stderr_text()
    missing = [what for what, line in (
        ("finding", rf"Found metadata in lib \S*{plugin}\b"),
        ("loading", rf"\S*{plugin}\"? loaded library")) if not re.search(line, stderr)]
    if missing:
        raise Failure(f"with QT_DEBUG_PLUGINS=1, stderr has no line on {' or '.join(missing)} "
                      f"the xcb platform plugin ({len(stderr.splitlines())} lines in "
                      f"{program.stderr_path})")
    print("ok: Qt's lines on finding and loading the xcb platform plugin", flush=True)


# The table ---------------------------------------------------------------------------

def x_desk(size=(1024, 768), depth=24, dpi=None, window_manager=None, wm_env=(),
           alt_f4=True):
    """An Xvfb of size and depth, Qt's scale there dpi / 96, under window_manager (a
    command) with its own variables wm_env; alt_f4: whether the window manager closes a
    window on Alt+F4 (a function of nothing, asked when it starts)."""
    def start(workdir):
        server = XServer(workdir, size, depth, dpi)
        try:
            if window_manager:
                server.start_window_manager(list(window_manager), workdir, wm_env,
                                            alt_f4=alt_f4() if callable(alt_f4) else alt_f4)
        except Exception:
            server.stop()
            raise
        return server
    return start


def kwin_takes_alt_f4():
    """kwin closes a window on Alt+F4 before version 6; Plasma 6 moved the shortcut into its
    global shortcut service, which only a full session runs."""
    got = subprocess.run(["kwin_x11", "--version"], capture_output=True, text=True,
                         env=clean_env())
    version = re.search(r"(\d+)\.\d+", got.stdout + got.stderr)
    return not version or int(version.group(1)) < 6


# Every desk the cases run on: how it starts. Each is a display of displays.py, which
# answers the same questions and says what differs (who places the window, whether the
# focus can be read, how a user closes the window, what the title bar offers). The
# screens are large enough for the scaled window (436 x 498 logical pixels).
DESKS = {
    "x11": x_desk(),
    "x11-144dpi": x_desk((1600, 1200), dpi=144),
    "x11-192dpi": x_desk((2048, 1536), dpi=192),
    "openbox": x_desk(window_manager=("openbox", "--sm-disable")),
    # KDE's window manager with its Breeze frames (without the breeze package it draws no
    # title bar), on a session bus of its own, without compositing (Xvfb has no GL). It
    # never answers a request for a window's frame extents.
    "kwin": x_desk(window_manager=("dbus-run-session", "kwin_x11", "--replace"),
                   wm_env=(("KWIN_COMPOSE", "N"),), alt_f4=kwin_takes_alt_f4),
    "8bit": x_desk(depth=8),
    "wayland": lambda workdir: Weston(workdir, (1024, 768), 1),
    "wayland-scale2": lambda workdir: Weston(workdir, (2048, 1536), 2),
    # Two outputs side by side at scales 1 and 2 (OUTPUTS): weston's, and sway's, which
    # tells a window the outputs it leaves.
    "weston-outputs": lambda workdir: WestonOutputs(workdir, OUTPUTS),
    "sway-outputs": lambda workdir: Sway(workdir, OUTPUTS),
    "gnome": gnome_desk((1024, 768), 1),
    "gnome-scale2": gnome_desk((2048, 1536), 2),
}


@dataclasses.dataclass(frozen=True)
class Case:
    run: object          # run(binary, out, workdir, desk): the checks
    desks: tuple = ()    # the desks it runs on, each started for it; none: no desk
    deep: bool = False   # run from a directory LONG_PATH characters deep


# A socket's path holds at most 107 bytes: from a checkout this deep, sockets that lived
# beside the logs would not fit.
LONG_PATH = 100
ALL_DESKS = ("x11", "x11-144dpi", "x11-192dpi", "openbox", "kwin", "wayland",
             "wayland-scale2", "gnome", "gnome-scale2")

# Every case, with the desks it runs on. A case on several desks is one test per desk,
# "{desk}" in its name standing for the desk's.
CASES = {
    "desk-{desk}": Case(case_desk, ALL_DESKS),
    "input": Case(case_input, ("x11",)),
    "report": Case(case_report, ("x11",)),
    "command-line": Case(case_command_line, ("x11",)),
    "qt-diagnostics": Case(case_qt_diagnostics, ("x11",)),
    "no-display": Case(case_no_display),
    "desk-8bit": Case(case_refused, ("8bit",)),
    "wayland-exit": Case(case_exit, ("wayland",)),
    "wayland-long-path": Case(case_desk, ("wayland",), deep=True),
    "{desk}": Case(case_outputs, ("weston-outputs", "sway-outputs")),
}


def tests():
    """Every test: its name, its case, its desk (or None)."""
    found = {}
    for name, case in CASES.items():
        for desk in case.desks or (None,):
            found[name.format(desk=desk)] = (case, desk)
    return found


class ListTests(argparse.Action):
    """--list: every test, one a line. The build registers each (tests/e2e/CMakeLists.txt)."""

    def __init__(self, **kwargs):
        super().__init__(nargs=0, **kwargs)

    def __call__(self, parser, namespace, values, option_string=None):
        print("\n".join(tests()))
        parser.exit()


def run(test, binary, out, workdir):
    """Runs one test in workdir, with its desk started for it and stopped after it,
    whatever happened."""
    case, desk = tests()[test]
    if case.deep:
        deep = os.path.join(workdir, "long-path-")
        deep = os.path.join(deep + "x" * max(0, LONG_PATH - len(deep)), "build")
        os.makedirs(deep)
        binary = shutil.copy2(binary, os.path.join(deep, "huevane"))
        print(f"from {deep} ({len(deep)} characters)", flush=True)
        out = workdir = deep
    if desk is None:
        case.run(binary, out, workdir, None)
        return
    with DESKS[desk](workdir) as server:
        server.desk = desk
        case.run(binary, out, workdir, server)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", action=ListTests, help="list the tests and exit")
    parser.add_argument("--binary", required=True)
    parser.add_argument("--out", required=True, help="where screenshots and logs go")
    parser.add_argument("test", choices=sorted(tests()))
    args = parser.parse_args()

    if not HAVE_XLIB:
        sys.exit("e2e: the Python X library is missing (Debian package python3-xlib; "
                 "scripts/test installs it)")
    missing = [tool for tool in REQUIRED_TOOLS if shutil.which(tool) is None]
    if missing:
        print("e2e: missing tools: " + " ".join(missing) + " (scripts/test installs them)")
        return 1
    os.makedirs(args.out, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix=f"e2e-{args.test}-", dir=args.out)
    began = time.monotonic()
    try:
        run(args.test, os.path.abspath(args.binary), args.out, workdir)
    except Skipped as skipped:
        # The logs stay: they are the skip's evidence.
        print(f"SKIP {args.test}: {skipped}\n(logs in {workdir})")
        return SKIP
    except Failure as failure:
        print(f"FAIL {args.test}: {failure}\n(logs in {workdir})")
        return 1
    print(f"PASS {args.test} in {time.monotonic() - began:.1f} s")
    shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
