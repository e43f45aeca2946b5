#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the built program from outside, the way a user does, on private desks.

Every test is a case on a desk: CASES names each case, the desks it runs on, the tools
it needs besides the desk's and the capabilities it cannot do without; DESKS defines every
desk by its kind (a Desk of displays.py) and its figures. The runner starts the desk, the
case starts the program on it, sends real key presses and clicks, photographs the desk and
checks pixels, and the desk is stopped whatever happened. A case never asks which desk it
runs on: it asks the desk what it can do (Desk.can) and skips what the desk lacks, and
what differs between desks lives in the desk.

Adding a desk: a row of DESKS, with a Desk class of displays.py (a new one where no desk
of that kind exists: see displays.py for what it needs), the figures it starts with and
the tools it runs besides its kind's; then its name in the desk lists of the CASES it
should run. A case that needs what the desk cannot do is skipped there with a reason, so
a desk that does less needs no change to any case. Adding a case: a function taking a
Run and a row of CASES.

A test whose tool is missing, or whose desk cannot run here, or lacks what the case
needs, is skipped (exit code 77), alone. The faults known of Qt are data (KNOWN_FAULTS):
there only the fault's sign is accepted in place of the check, the case goes on, and a
test where the fault never shows fails. Every picture and note a test keeps goes to --out
named e2e-TEST[-WHAT].png (Run.keep), a failure's screenshot among them (e2e-TEST-failed.png);
the logs go to the test's working directory there, kept when it fails or is skipped.

The desk case looks at the window's size, its place where the program places it (on
bare X centred exactly), its icon, every swatch's colour and frame in device pixels, a
key on the red slider and a click on the high-byte box's up button, the report's first
line (through the clipboard), under a window manager minimising and restoring, and
closing; where Qt's title bar is read, its plain one offers maximise, which must change
nothing a user can see; and once the window is up, the program idle (check_idle). On the
kiosk compositor cage, which maximises every window and takes no input, kiosk-cage looks
at the window's size (fixed, or the whole output), its swatches and the program idle. On
bare X the input, report and command-line cases check keys and the error box, the whole
report and Qt's options;
qt-diagnostics that Qt's own plugin diagnostics reach stderr; no-display every start-up
failure's line; desk-8bit the refusal
of a display the program cannot paint on, and refused-DESK every other desk it must
refuse in one line (a Qt platform that cannot start, an X connection refused, a
compositor without the desktop shell). wayland-exit closes the window again and again
on one weston, and wayland-killed ends the compositor under it again and again;
wayland-long-path runs the desk case from a directory over 100 characters deep. The outputs case opens the window on each of two outputs and moves it from one to
the other and back, crisp at each output's scale; where the compositor never tells the
window it left an output, the moves are skipped at once.

Everything the tests start gets an environment built from nothing (displays.clean_env):
nothing of the desktop they are run from reaches the program.

    run_e2e.py --binary PATH --out DIR TEST     TEST: a line of --list
    run_e2e.py --list                           the tests, one a line (the build's list)

Exit codes: 0 passed, 1 failed, 77 skipped (CTest's SKIP_RETURN_CODE).
"""

import argparse
import contextlib
import ctypes
import dataclasses
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from displays import (DEADLINE, HAVE_XLIB, QT_TITLE_BAR_BUTTONS, Cage, Failure, GnomeShell,
                      ProtocolLog, Skipped, Sway, TimedOut, Weston, WestonOutputs, XServer,
                      clean_env, describe_exit, device, private_dir, wait_for)

CLIENT_W, CLIENT_H = 436, 498  # the client area in logical pixels

# Window-client coordinates (logical pixels) of the controls the cases look at or click.
SWATCHES = {  # name: (left, top), each 70 x 70 with a one-pixel frame
    "ShapeRed": (335, 49),
    "ShapeGreen": (335, 139),
    "ShapeBlue": (335, 229),
    "ShapeRGB": (335, 329),
}
SWATCH_SIZE = 70
MEMO = (11, 431, 417, 58)    # the device report box
HIGH_BYTE_BOX = (380, 15)    # inside the high-byte box
HIGH_BYTE_UP = (392, 9)      # the high-byte box's up button
REPORT_TEXT = (111, 451)     # inside the device report box
# The window icon, in every size a window manager uses.
ICON_SIZES = [(n, n) for n in (16, 32, 48, 64, 128)]

BLACK, WHITE = (0, 0, 0), (255, 255, 255)
RED, LIME, BLUE, CYAN = (255, 0, 0), (0, 255, 0), (0, 0, 255), (0, 255, 255)
SHOWN_FIRST = (RED, LIME, BLUE, WHITE)  # the swatches when the window comes up

SKIP = 77


@dataclasses.dataclass
class Run:
    """One test as its case sees it: its name, the desk (or None), the program's binary,
    where its pictures go (out) and its logs (workdir), the fault known here (a
    KnownFault, or None) and the steps where it showed."""
    test: str
    desk: object
    binary: str
    out: str
    workdir: str
    fault: object = None
    shown: list = dataclasses.field(default_factory=list)
    definition: object = None  # the desk's DeskDefinition

    def fresh_desk(self):
        """Stops the desk (a case that has used it up) and starts another like it."""
        name = self.desk.name
        self.desk.stop()
        self.desk = None
        self.desk = self.definition.start(name, self.workdir)

    def keep(self, picture, what=None, crop=None):
        """Keeps a picture (or the part crop of it) in out as e2e-TEST[-WHAT].png."""
        path = os.path.join(self.out, f"e2e-{self.test}{'-' + what if what else ''}.png")
        picture.save(path, crop)
        return path

    def expected(self, step, seen, problems):
        """Whether what was seen after step is the sign of the fault known here (and
        nothing else): then it is an expected failure, told and counted."""
        if not (self.fault and self.fault.sign(seen)):
            return False
        print(f"EXPECTED FAILURE: {self.fault.what}\n  after {step}:\n  "
              + "\n  ".join(problems), flush=True)
        self.shown.append(step)
        return True


class Program:
    """The program under test, running on a desk, once its window is up and placed."""

    def __init__(self, run, binary=None, env=()):
        self.run, self.desk = run, run.desk
        self.workdir = run.workdir
        self.stderr_path = os.path.join(run.workdir, "huevane.stderr")
        self.runtime = private_dir("runtime")
        self.stderr = open(self.stderr_path, "wb")
        self.env = clean_env(**self.desk.program_env(self.runtime), **dict(env))
        self.pid = None
        self.proc = self.desk.launch([binary or run.binary], self.env, self.stderr)
        try:
            self.pid = self.desk.program_pid(self.proc)
            self.window = self.placed()
        except Failure:
            self.stop()
            raise

    def main_window(self):
        """The main window as the desk shows it now, or None."""
        self.check_running()
        windows = self.desk.top_windows("Huevane")
        if len(windows) > 1:
            raise Failure(f"{len(windows)} windows titled \"Huevane\", expected one")
        return windows[0] if windows else None

    def placed(self):
        """The main window, once it is placed and painted."""
        def placed():
            window = self.main_window()
            return window if window and window.client[2] > 1 else None

        return wait_for("the window titled \"Huevane\" to be placed", placed)

    def at(self, point):
        """Window-client point (logical pixels) in the desk's device pixels."""
        return [self.window.client[i] + device(point[i], self.desk.scale) for i in (0, 1)]

    def protocol_log(self):
        return ProtocolLog(self.stderr_path, self.stderr_text())

    def has_pointer(self):
        """Whether the program has been told the pointer is over its window, where it logs
        its Wayland protocol; elsewhere nothing tells, and it is taken as so."""
        self.check_running()
        return not self.desk.can("protocol_log") or self.protocol_log().pointer_inside()

    def check_running(self):
        rc = self.proc.poll()
        if rc is not None:
            raise Failure(f"the program ended unexpectedly with {describe_exit(rc)}; "
                          f"stderr: {self.stderr_tail()}")

    def stderr_tail(self, lines=20):
        """The program's stderr for a failure's message: whole, or where its protocol log
        makes it long, its last lines and where the rest is."""
        text = self.stderr_text().splitlines(keepends=True)
        if len(text) <= lines:
            return repr("".join(text))
        return f"(its last {lines} lines of {self.stderr_path}) {''.join(text[-lines:])!r}"

    def stderr_text(self):
        if not self.stderr.closed:
            self.stderr.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def wait_focused(self, window=None):
        """Waits until the keyboard focus is in the window (the main window by default),
        so keys reach it, where the desk tells."""
        if not self.desk.can("tells_focus"):
            return
        window = window or self.window
        where = [None]

        def focused():
            where[0] = self.desk.focus_elsewhere(window)
            return where[0] is None

        try:
            wait_for("the keyboard focus in the window", focused)
        except TimedOut as failure:
            raise Failure(f"{failure}: {where[0]}")

    def click(self, point):
        """A click at a window-client point (logical pixels)."""
        self.desk.click_at(*self.at(point), ready=self.has_pointer)

    def keys(self, *keys):
        self.check_running()
        self.desk.keys(*keys)

    def close(self):
        """Closes the window as a user of the desk does; the program ends with 0."""
        self.desk.close_window(self.window)
        try:
            rc = self.proc.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program was still running {DEADLINE:.0f} s after its "
                          f"window was asked to close{self.thread_dump()}")
        if rc != 0:
            raise Failure(f"closing the window: expected exit code 0, got {describe_exit(rc)}; "
                          f"stderr: {self.stderr_tail()}")
        print("ok: closed with exit code 0", flush=True)

    def thread_dump(self):
        """Where the program's threads stand, written beside its logs, for a program that
        does not end when it should; a note for the failure's message."""
        if not shutil.which("gdb"):
            return ""
        path = os.path.join(self.workdir, "threads.txt")
        with open(path, "wb") as out:
            try:
                subprocess.run(["gdb", "-p", str(self.pid), "-batch", "-ex",
                                "thread apply all bt"], stdin=subprocess.DEVNULL, stdout=out,
                               stderr=subprocess.STDOUT, timeout=DEADLINE * 3)
            except subprocess.TimeoutExpired:
                return ""
        return f"; its threads: {path}"

    def stop(self):
        if self.proc.poll() is None:
            if self.pid and self.pid != self.proc.pid:
                # Started by the desk's server, which then ends with it.
                with contextlib.suppress(ProcessLookupError):
                    os.kill(self.pid, signal.SIGKILL)
                with contextlib.suppress(subprocess.TimeoutExpired):
                    self.proc.wait(DEADLINE)
            self.proc.kill()
            self.proc.wait()
        self.stderr.close()
        shutil.rmtree(self.runtime, ignore_errors=True)


@contextlib.contextmanager
def program_on(run, binary=None, env=()):
    """The program started on the run's desk (which outlives it), with the variables env
    besides the desk's. On leaving, whatever happened, the program is stopped; if a check
    failed while it still ran, the desk's screen is first kept (e2e-TEST-failed.png)."""
    program = Program(run, binary, env)
    try:
        yield program
    except Failure:
        if program.proc.poll() is None:
            try:
                print(f"(the screen: {run.keep(run.desk.screenshot(), 'failed')})", flush=True)
            except Failure as failure:  # a desk that has died takes no picture
                print(f"(no picture of the screen: {failure})", flush=True)
        raise
    finally:
        program.stop()


def wait_gone(desk):
    """Waits until no window titled "Huevane" is left on the desk."""
    wait_for("the closed window to leave the desk", lambda: not desk.top_windows("Huevane"))


# Pixels -------------------------------------------------------------------------------

def swatch_centre(origin, scale, name):
    left, top = SWATCHES[name]
    return (origin[0] + device(left + SWATCH_SIZE / 2, scale),
            origin[1] + device(top + SWATCH_SIZE / 2, scale))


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


def frame_points(origin, scale, name):
    """Where a whole scale puts every device pixel: (label, x, y, expected-is-frame) round
    one swatch, its frame's corners and edges and the fill just inside each edge."""
    left, top = SWATCHES[name]
    x0, y0 = origin[0] + device(left, scale), origin[1] + device(top, scale)
    last = device(SWATCH_SIZE, scale) - 1
    mid = device(SWATCH_SIZE, scale) // 2
    frame = max(1, device(1, scale))
    return [
        ("top-left corner", x0, y0, True),
        ("bottom-right corner", x0 + last, y0 + last, True),
        ("left edge", x0, y0 + mid, True),
        ("right edge", x0 + last, y0 + mid, True),
        ("top edge", x0 + mid, y0, True),
        ("bottom edge", x0 + mid, y0 + last, True),
        ("just inside the left edge", x0 + frame, y0 + mid, False),
        ("just inside the right edge", x0 + last - frame, y0 + mid, False),
        ("just inside the top edge", x0 + mid, y0 + frame, False),
        ("just inside the bottom edge", x0 + mid, y0 + last - frame, False),
    ]


def frame_problems(picture, origin, scale, name, fill):
    """One swatch's frame: the same whole number of device pixels on all four sides,
    round(scale) and at least 1, round an even fill, the whole swatch its scaled size
    (within one pixel where halves may differ by one); at a whole scale, every pixel of
    its edges and just inside them where that scale puts it."""
    want = max(1, device(1, scale))
    size = device(SWATCH_SIZE, scale)
    problems = []
    runs = frame_runs(picture, swatch_centre(origin, scale, name), fill)
    frames = {side: frame for side, (_, frame) in runs.items()}
    if set(frames.values()) != {want}:
        problems.append(f"{name}: frame {frames} device pixels, expected {want} on every side")
    width = runs["left"][0] + runs["right"][0] - 1 + frames["left"] + frames["right"]
    height = runs["top"][0] + runs["bottom"][0] - 1 + frames["top"] + frames["bottom"]
    if abs(width - size) > 1 or abs(height - size) > 1:
        problems.append(f"{name}: {width} x {height} device pixels, expected {size} x {size} "
                        "within one")
    if scale == int(scale):
        for label, x, y, is_frame in frame_points(origin, scale, name):
            want_colour = BLACK if is_frame else fill
            got = picture.at(x, y)
            if got != want_colour:
                problems.append(f"{name} {label} at ({x},{y}): expected {want_colour}, "
                                f"got {got}")
    return problems


def swatch_problems(picture, origin, scale, colours, frames=False):
    """Where the swatches of a window whose client area's corner is at origin (device
    pixels), painted at scale, do not show colours (in SWATCHES' order, None: not looked
    at) at their centres, and with frames, where their frames are not right."""
    problems = []
    for name, colour in zip(SWATCHES, colours):
        if colour is None:
            continue
        got = picture.at(*swatch_centre(origin, scale, name))
        if got != colour:
            problems.append(f"{name} centre: expected {colour}, got {got}")
        elif frames:
            problems += frame_problems(picture, origin, scale, name, colour)
    return problems


def wait_shown(step, look, deadline=DEADLINE / 2):
    """Polls look() until it finds nothing wrong: look returns (problems, what it saw).
    What was seen; on time-out a TimedOut naming step and the last problems, carrying
    what was seen last."""
    last = [None, ["nothing was seen"]]

    def probe():
        problems, seen = look()
        last[:] = [seen, problems]
        return not problems

    try:
        wait_for(step, probe, deadline=deadline)
    except TimedOut:
        raise TimedOut(f"after {step}:\n  " + "\n  ".join(last[1]), last[0])
    return last[0]


def expect_swatches(program, step, colours, frames=False):
    """Polls screenshots until the swatches show colours, with frames their frames too;
    the screenshot."""
    desk = program.desk

    def look():
        program.check_running()
        picture = desk.screenshot()
        return swatch_problems(picture, program.window.client[:2], desk.scale, colours,
                               frames), picture

    picture = wait_shown(step, look)
    print(f"ok: {step}", flush=True)
    return picture


def expect_refusal(label, command, env, line, rest=""):
    """The command fails with exit code 1 and exactly one line on stderr: line, then what
    the regular expression rest matches."""
    try:
        got = subprocess.run(command, env=env, capture_output=True, stdin=subprocess.DEVNULL,
                             timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        raise Failure(f"{label}: still running after {DEADLINE:.0f} s")
    check_one_line(label, got.returncode, got.stderr.decode(errors="replace"), line, rest)


def check_one_line(label, rc, stderr, line, rest=""):
    """A program that failed ended with exit code rc and wrote stderr: exit code 1 and
    exactly one line, line then what the regular expression rest matches."""
    if rc != 1:
        raise Failure(f"{label}: expected exit code 1, got {describe_exit(rc)}; "
                      f"stderr: {stderr!r}")
    if not re.fullmatch(re.escape(line) + rest + "\n", stderr):
        raise Failure(f"{label}: expected the one line {line!r}{rest and ' then '}{rest} "
                      f"on stderr, got {stderr!r}")
    print(f"ok: {label}: exit code 1, stderr {stderr.strip()!r}", flush=True)


def selection_pixels(desk, box):
    """How many pixels inside the box are coloured (a selection's highlight): the text and
    the background are shades of grey."""
    picture = desk.screenshot()
    left, top, width, height = box
    return sum(1 for y in range(top, top + height, 2) for x in range(left, left + width, 2)
               if (p := picture.at(x, y)) and max(p) - min(p) > 60)


# Cases -------------------------------------------------------------------------------

def error_box(program):
    """The error box: a new window captioned with the program's title, "huevane"."""
    program.check_running()
    boxes = program.desk.top_windows("huevane")
    return boxes[0] if boxes else None


def case_input(run):
    """Keys, the error box and a click, on a desk that tells the focus and a dialog's
    owner."""
    with program_on(run) as program:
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
            expect_swatches(program, step, colours)

        # "12" reads as 12: the low three bytes as RGB again. "128" does not compose:
        # the error box comes up and every swatch keeps what "12" gave it.
        twelve = ((13, 0, 0), BLACK, BLACK, (13, 0, 0))
        program.keys("2")
        expect_swatches(program, "typing 2 (high byte 12)", twelve)
        if error_box(program):
            raise Failure("an error box is up after typing \"12\", expected none")
        program.keys("8")
        box = wait_for("the error box after typing \"128\"", lambda: error_box(program))
        if program.desk.owner(box) != program.window:
            raise Failure("the error box is not tied to the main window")
        program.wait_focused(box)
        program.check_running()
        expect_swatches(program, "the error box for \"128\" came up", twelve)
        program.keys("Return")
        wait_for("the error box to go away after Return", lambda: not error_box(program))
        # Without a window manager nobody hands the focus back when the box closes: the
        # user clicks into the high-byte box.
        program.click(HIGH_BYTE_BOX)
        program.wait_focused()

        # The program goes on: select the box's text and type 1 again (palette again),
        # then the sliders to 255 each: index 65535 lies past the palette, entry 0.
        program.keys("ctrl+a", "1")
        expect_swatches(program, "dismissing the error box, then ctrl+a and 1",
                        (RED, BLACK, BLACK, RED))
        program.keys("Tab", "End", "Tab", "End", "Tab", "End")
        expect_swatches(program, "End on each slider with high byte 1",
                        (BLACK, BLACK, BLACK, BLACK))
        program.keys("shift+Tab", "shift+Tab", "shift+Tab", "0")
        expect_swatches(program, "Shift+Tab back through blue and red to the high-byte box, "
                        "typing 0", (RED, LIME, BLUE, WHITE))
        program.close()


REPORT_LINES = [
    "Can do standard BLT", "Device requires banding support",
    "Device requires scaling support", "Device can support >64K bitmap",
    "has 2.0 output calls", "GDI20_STATE", "SAVEBITMAP", "supports DIB to memory",
    "supports a palette", "supports DIBitsToDevice", "supports >64K fonts",
    "supports StretchBlt", "supports FloodFill", "supports StretchDIBits", "OP_DX_OUTPUT",
    "DEVBITS"]


def report_summary(desk):
    """The report's first line on a true-colour desk: the screen's size in device
    pixels."""
    return ("True Color Device; Color Depth = 16777216 Colors; "
            "Pixels:  {} x {}".format(*desk.size))


def case_report(run):
    """The device report, every line of it."""
    with program_on(run) as program:
        program.wait_focused()
        picture = expect_swatches(program, "the window came up", (None, None, None, WHITE))
        left, top, width, height = MEMO
        origin = program.window.client[:2]
        # Anything dark inside the box (its scroll bar excluded) is text.
        if not any(max(picture.at(origin[0] + x, origin[1] + y)) < 128
                   for y in range(top + 3, top + height - 3)
                   for x in range(left + 3, left + width - 24)):
            raise Failure("the device report box is empty")
        program.click((left + 100, top + 20))
        program.keys("ctrl+a", "ctrl+c")
        text = wait_for("the report text on the clipboard",
                        lambda: program.check_running() or run.desk.clipboard())
        lines = text.replace("\r\n", "\n").rstrip("\n").split("\n")
        summary = report_summary(run.desk)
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
        for number, description in enumerate(REPORT_LINES, start=5):
            if len(lines) >= number and lines[number - 1] not in ("Yes:  " + description,
                                                                  "No:   " + description):
                problems.append(f"line {number}: expected a yes-or-no line for "
                                f"{description!r}, got {lines[number - 1]!r}")
        # A true-colour display has no palette, and says so on line 13.
        if len(lines) >= 13 and not lines[12].startswith("No:   "):
            problems.append("line 13: a true-colour display supports no palette, got "
                            f"{lines[12]!r}")
        if not text.endswith("\n"):
            problems.append("the report does not end with a line break")
        if problems:
            raise Failure("the device report:\n  " + "\n  ".join(problems) +
                          "\n  report as copied:\n    " + "\n    ".join(lines))
        program.close()


def centred_client(desk):
    """Where the client area of a window with no frame stands centred on the desk."""
    width, height = (device(CLIENT_W, desk.scale), device(CLIENT_H, desk.scale))
    return ((desk.size[0] - width) // 2, (desk.size[1] - height) // 2, width, height)


def case_command_line(run):
    """Qt's own options on the command line reach nothing: the window keeps its title,
    its layout reads left to right and no style sheet is read."""
    sheet = os.path.join(run.workdir, "green.qss")
    with open(sheet, "w") as f:
        f.write("* { background: rgb(0, 255, 0); }\n")
    # The harness starts the program with no arguments; this starter adds Qt's options.
    starter = os.path.join(run.workdir, "huevane-with-options")
    with open(starter, "w") as f:
        f.write("#!/bin/sh\nexec " + " ".join(shlex.quote(a) for a in [
            run.binary, "-qwindowtitle", "Elsewhere", "-reverse", "-stylesheet", sheet]) + "\n")
    os.chmod(starter, 0o755)
    # Started, the program has a window titled "Huevane".
    with program_on(run, starter) as program:
        if run.desk.top_windows("Elsewhere"):
            raise Failure("a window is titled \"Elsewhere\"")
        if program.window.client != centred_client(run.desk):
            raise Failure(f"window geometry: expected {centred_client(run.desk)}, "
                          f"got {program.window.client}")
        # Mirrored, the swatches would stand at the left edge.
        picture = expect_swatches(program, "the window came up with its swatches on the right",
                                  SHOWN_FIRST, frames=True)
        corner = picture.at(*program.at((3, 3)))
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


def case_no_display(run):
    """Each failure to start names its own cause in its one line, in its own words."""
    display = unused_display()
    runtime = os.path.join(run.workdir, "runtime")  # a runtime directory with no compositor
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
        expect_refusal(label, [run.binary], env, line, rest)


def case_refused(run):
    """The program refuses a desk it cannot run on (the desk's refusal: its one line, in
    which {DISPLAY} stands for the display it names, or the line's start and a regular
    expression for the rest, where its words are the program's to choose): exit code 1,
    and no window left."""
    desk = run.desk
    if desk.refusal is None:
        raise Skipped(f"the program is not refused on the {desk.name} desk")
    env = clean_env(**desk.program_env(run.workdir))
    line, rest = (desk.refusal, "") if isinstance(desk.refusal, str) else desk.refusal
    expect_refusal(f"on the {desk.name} desk", [run.binary], env, line.format(**env), rest)
    if desk.windows_left("Huevane"):
        raise Failure(f"on the {desk.name} desk the program left a window behind")


# The platform plugins the program may run on, by QT_QPA_PLATFORM: their libraries.
PLATFORM_PLUGINS = {"xcb": "libqxcb.so", "wayland": "libqwayland-generic.so"}


def case_qt_diagnostics(run):
    """Asked for them (QT_DEBUG_PLUGINS=1), Qt's own diagnostics reach stderr as in any Qt
    program, those of the start-up included: the lines on finding and loading the
    platform plugin."""
    with program_on(run, env={"QT_DEBUG_PLUGINS": "1"}) as program:
        program.close()
    platform = program.env["QT_QPA_PLATFORM"]
    plugin = re.escape(os.sep + PLATFORM_PLUGINS[platform])
    stderr = program.stderr_text()
    missing = [what for what, line in (
        ("finding", rf"Found metadata in lib \S*{plugin}\b"),
        ("loading", rf"\S*{plugin}\"? loaded library")) if not re.search(line, stderr)]
    if missing:
        raise Failure(f"with QT_DEBUG_PLUGINS=1, stderr has no line on {' or '.join(missing)} "
                      f"the {platform} platform plugin ({len(stderr.splitlines())} lines in "
                      f"{program.stderr_path})")
    print(f"ok: Qt's lines on finding and loading the {platform} platform plugin", flush=True)


# Left to itself, Qt 6.4's Wayland teardown hung after about one close in five here (a
# race between its reading threads); ten closes in a row caught it in 11 runs of 13.
EXIT_RUNS = 10


# Qt's Wayland client wrote its line on a compositor's death twice in about one run in
# seven here: ten deaths in a row catch it most of the time.
KILL_RUNS = 10


def case_killed(run):
    """The desk's server ends under the program (a compositor that crashes): the program
    ends too, with exit code 1 and one line on stderr, every time, KILL_RUNS times each on
    a desk of its own."""
    for i in range(KILL_RUNS):
        if i:
            run.fresh_desk()
        with program_on(run) as program:
            run.desk.kill()
            try:
                rc = program.proc.wait(DEADLINE)
            except subprocess.TimeoutExpired:
                raise Failure(f"the program was still running {DEADLINE:.0f} s after its "
                              f"display server ended{program.thread_dump()}")
            check_one_line(f"its display server ended ({i + 1} of {KILL_RUNS})", rc,
                           program.stderr_text(), *ONE_CAUSE)


def case_exit(run):
    """Closed as a user of the desk closes it, the program ends with exit code 0, every
    time: started and closed EXIT_RUNS times on one desk."""
    for _ in range(EXIT_RUNS):
        with program_on(run) as program:
            program.close()
        wait_gone(run.desk)


# The desk case -----------------------------------------------------------------------

def check_size(program):
    """The client area is the window's size at the desk's scale."""
    scale, client = program.desk.scale, program.window.client
    size = (device(CLIENT_W, scale), device(CLIENT_H, scale))
    if tuple(client[2:]) != size:
        raise Failure(f"window client size: expected {size[0]} x {size[1]} device "
                      f"pixels, got {client[2]} x {client[3]}")


def check_placement(program):
    """Without a frame the client area is centred, exactly at scale 1; under a window
    manager, the frame round it; within a pixel where halves may differ by one. A window
    manager that tells the frame only once the window is mapped (kwin) has the program
    move the window after it first appears: the place is polled until it is centred. The
    window where it settled."""
    desk = program.desk
    width, height = desk.size

    def look():
        window = program.main_window()
        if window is None:
            return ["the window is gone"], None
        outer = window.outer
        if outer is None:
            return ["the window manager set no _NET_FRAME_EXTENTS on the window"], window
        slack = 0 if outer == window.client and desk.scale == 1 else 1
        corner = ((width - outer[2]) // 2, (height - outer[3]) // 2)
        if abs(outer[0] - corner[0]) <= slack and abs(outer[1] - corner[1]) <= slack:
            return [], window
        return [f"the window's outer frame {outer} (client area {window.client}) is not "
                f"centred: expected its corner at {corner} within {slack} pixel"], window

    # The move after a frame told late comes from the program's event loop, which a busy
    # machine can hold up for seconds: the whole deadline, as for anything that must happen.
    window = wait_shown("the window's frame to be centred", look, deadline=DEADLINE)
    print(f"ok: outer frame {window.outer} centred on the {width} x {height} screen")
    return window


def check_icon(program):
    """The window's icon in every size a window manager uses; it arrives after the first
    frame. At other scales than 1 Qt scales the sizes."""
    wait_for(f"the window icon in sizes {ICON_SIZES}",
             lambda: program.desk.icon_sizes(program.window) == ICON_SIZES)
    print("ok: the window icon", flush=True)


def check_key_and_click(program):
    """Home on the red slider, which has the focus: red 0; then a click on the high-byte
    box's up button: high byte 1 paints palette entries, every one of them here black
    (entry 0 or past the palette)."""
    program.wait_focused()
    program.keys("Home")
    expect_swatches(program, "Home on the red slider", (BLACK, LIME, BLUE, CYAN))
    program.click(HIGH_BYTE_UP)
    expect_swatches(program, "a click on the high-byte box's up button",
                    (BLACK, BLACK, BLACK, BLACK))


def check_report_line(program):
    """The report's first line names the screen's size in device pixels. The clipboard is
    read only once the copy has certainly been made: the keys are seen to select the
    text, and a key after the copy is seen to clear the selection. (Reading the clipboard
    on Wayland briefly takes the keyboard focus: while a key is still on its way it would
    be lost.)"""
    desk, scale = program.desk, program.desk.scale
    left, top = program.at(MEMO[:2])
    memo = (left, top, device(MEMO[2] - 24, scale), device(MEMO[3], scale))
    program.click(REPORT_TEXT)
    program.keys("ctrl+a")
    wait_for("the report to be selected", lambda: selection_pixels(desk, memo) > 100)
    program.keys("ctrl+c", "ctrl+Home")
    wait_for("the selection to be cleared", lambda: selection_pixels(desk, memo) < 10)
    text = wait_for("the report text on the clipboard",
                    lambda: program.check_running() or desk.clipboard())
    first = text.split("\n")[0].rstrip("\r")
    if first != report_summary(desk):
        raise Failure(f"report line 1: expected {report_summary(desk)!r}, got {first!r}")
    print("ok: the report's first line", flush=True)


def case_desk(run):
    """The window on any desk: its size and (where the program places it) its place, its
    icon (where the desk shows it), every swatch's colour and frame in device pixels, the
    title bar (where it is read), a key and a click, the report's first line, minimising
    (under a window manager) and closing."""
    desk = run.desk
    with program_on(run) as program:
        check_size(program)
        if desk.can("program_places"):
            program.window = check_placement(program)
        if desk.can("icon") and desk.scale == 1:
            check_icon(program)
        picture = expect_swatches(program, "the window came up", SHOWN_FIRST, frames=True)
        run.keep(picture)
        run.keep(picture, "window", crop=program.window.client)
        check_idle(program, SHOWN_FIRST)
        if desk.can("title_bar"):
            program.window = check_title_bar(run, program)
        check_key_and_click(program)
        check_report_line(program)
        if desk.can("window_manager"):
            desk.minimise_and_restore(program.window)
            print("ok: minimised and restored in place", flush=True)
        program.close()


def case_kiosk(run):
    """The window on a kiosk, which maximises every window and offers no input: the window
    at its fixed size wherever the kiosk puts it, or, where the toolkit sizes a maximised
    window as the compositor says (Qt 6.8; a maximised xdg-shell window must take the
    size it is configured with), covering the output exactly; either way its swatches in
    their places, and the program idle though the kiosk insists on the maximise."""
    desk = run.desk
    with program_on(run) as program:
        window = program.window
        fixed = (device(CLIENT_W, desk.scale), device(CLIENT_H, desk.scale))
        if tuple(window.client[2:]) == fixed:
            how = f"at its fixed size, its client area {window.client}"
        elif tuple(window.outer) == (0, 0, *desk.size):
            how = f"maximised over the whole output, its client area {window.client}"
        else:
            raise Failure(f"the window is neither at its fixed size ({fixed[0]} x "
                          f"{fixed[1]} device pixels) nor over the whole "
                          f"{desk.size[0]} x {desk.size[1]} output: its outer frame "
                          f"{window.outer}, its client area {window.client}")
        print(f"ok: the window {how}", flush=True)
        picture = expect_swatches(program, "the window came up", SHOWN_FIRST, frames=True)
        run.keep(picture)
        run.keep(picture, "window", crop=window.client)
        check_idle(program, SHOWN_FIRST)


# The idle program ----------------------------------------------------------------------

# How many screenshots the program is watched over while nothing happens. A program that
# answers the compositor in a loop does so thousands of times a second: a few looks are
# plenty.
IDLE_LOOKS = 12
# The CPU ticks (of the system clock, utime and stime of /proc/PID/stat) an idle program
# may use over them. A tick is charged to whichever process the clock's interrupt finds
# running: a program woken once for a moment (a screenshot may have the desk repaint)
# may be charged one; a busy one is charged hundreds.
IDLE_TICKS = 2
# What the compositor and the program say to each other about the window's state (a
# message of xdg_toplevel, and whether the program sends it): once the window has
# settled, none of it may come while nothing happens.
SETTLING = (("configure", False), ("unset_maximized", True))


def cpu_ticks(pid):
    """The CPU time the process has used, in the system clock's ticks."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError as error:
        raise Failure(f"cannot read the program's CPU time: {error}")
    return int(fields[11]) + int(fields[12])


def settling(log):
    """How many of each message of SETTLING the protocol log holds."""
    return {name: sum(1 for message in log.messages
                      if message[1] == "xdg_toplevel" and message[3] == name
                      and message[0] == sent)
            for name, sent in SETTLING}


# Polls in a row over which the protocol log must hold as many of each message of
# SETTLING for the window to count as settled: a compositor answers a request within a
# poll, and one that ignores it (cage 0.2 an unset_maximized) never answers.
SETTLED_POLLS = 3


def window_settled(program):
    """The protocol log once the window has settled: the compositor's last configure has
    been acknowledged, and the log has held as many of each message of SETTLING over
    SETTLED_POLLS polls (a log read between the acknowledgement and a request made with
    it, or before the compositor's answer to that request, would read as settled)."""
    seen = []
    ticks = cpu_ticks(program.pid)

    def settled():
        program.check_running()
        log = program.protocol_log()
        last = max((i for i, message in enumerate(log.messages)
                    if message[3] == "configure" and not message[0]), default=-1)
        acked = log.find("ack_configure", last, sent=True) if last >= 0 else -1
        seen[:] = [*seen[-(SETTLED_POLLS - 1):], settling(log)]
        if acked < 0 or len(seen) < SETTLED_POLLS or any(c != seen[0] for c in seen):
            return None
        return log

    try:
        return wait_for("the window to settle", settled)
    except TimedOut:
        log = program.protocol_log()
        counts = settling(log)
        raise Failure(f"the window never settled: {counts['configure']} configure events "
                      f"and {counts['unset_maximized']} unset_maximized requests so far, "
                      f"{cpu_ticks(program.pid) - ticks} CPU ticks used while waiting "
                      f"(protocol log: {log.path})")


def check_idle(program, colours):
    """Once its window is up and settled, the program does nothing while nothing happens:
    over IDLE_LOOKS screenshots, each showing the swatches in colours, it uses at most
    IDLE_TICKS of CPU time and, where the desk logs its Wayland protocol, neither is
    told of a new configure nor sends an unset_maximized (a compositor that insists on a
    maximise answers each with another). The ticks are printed beside the result."""
    logged = program.desk.can("protocol_log")
    before = settling(window_settled(program)) if logged else None
    ticks = cpu_ticks(program.pid)
    for look in range(IDLE_LOOKS):
        expect_swatches(program, f"the window idle, look {look + 1} of {IDLE_LOOKS}",
                        colours)
    ticks = cpu_ticks(program.pid) - ticks
    problems = []
    if logged:
        log = program.protocol_log()
        after = settling(log)
        problems = [f"{after[name] - before[name]} {name} {'sent' if sent else 'received'} "
                    f"({before[name]} before)" for name, sent in SETTLING
                    if after[name] != before[name]]
    if ticks > IDLE_TICKS:
        problems.append(f"{ticks} CPU ticks used, at most {IDLE_TICKS} expected")
    if problems:
        raise Failure(f"the program is not idle over {IDLE_LOOKS} screenshots: "
                      + "; ".join(problems) + (f" (protocol log: {log.path})" if logged else ""))
    counts = (", no configure or unset_maximized (" + ", ".join(
        f"{before[name]} {name}" for name, _ in SETTLING) + " while it settled)") \
        if logged else ""
    print(f"ok: idle over {IDLE_LOOKS} screenshots: {ticks} CPU ticks{counts}", flush=True)


# The title bar Qt draws ----------------------------------------------------------------

def client_by_red_swatch(picture, outer, scale, anywhere=False):
    """The client area of the window whose outer edges (title bar and border included) are
    outer, all in device pixels, or None while its red swatch is not painted: a desk that
    knows the frame but not the client area inside it (GnomeShell) is given this. The
    title bar Qt draws has the colour of the window's contents, so the client area's
    corner is placed by the red swatch's frame, which lies at a known place in it; the
    border Qt draws is as wide on the left, the right and at the bottom. Only the right
    half is looked at (the icon in the title bar has red in it), or with anywhere, the
    whole, where a red pixel counts only right of a black one."""
    left, top, width, height = outer
    start = left if anywhere else left + width // 2
    red = bytes(RED)
    for y in range(top, top + height):
        row = picture.row(y)[3 * start:3 * (left + width)]
        at = row.find(red)
        while at >= 0 and (at % 3 or (anywhere and picture.at(start + at // 3 - 1, y) != BLACK)):
            at = row.find(red, at + 1)
        if at < 0:
            continue
        x = start + at // 3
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
        with open(f"/proc/{program.pid}/maps") as f:
            maps = f.read()
    except OSError as error:
        raise Failure(f"cannot read the program's mapped libraries: {error}")
    found = set(re.findall(r"/wayland-decoration-client/lib(\w+)\.so", maps))
    if len(found) != 1:
        raise Failure(f"the program has {sorted(found) or 'no'} title bar plugins loaded, "
                      "expected one")
    return found.pop()


def place(seen):
    """Where a window found on the desk stands, for a failure's message."""
    return f"at {seen.outer}, client {seen.client}" if seen else "nowhere"


def check_title_bar(run, program):
    """The title bar Qt draws where the compositor draws none, found where Qt draws it.
    Qt's GNOME-like one (its adwaita decoration plugin) offers the buttons the desktop's
    settings portal names, none here, where no portal runs; never maximise. Its plain one
    always offers minimise, maximise and close, whatever the window's hints and size
    limits say: on this fixed-size window pressing maximise must change nothing a user
    can see (check_maximise). The window as found after."""
    buttons = program.desk.title_bar_buttons(program.desk.screenshot(), program.window)
    names = [name for name, _ in buttons]
    if title_bar_plugin(program) == "adwaita":
        if not set(names) <= {"minimise", "close"}:
            raise Failure(f"Qt's GNOME-like title bar shows the buttons {names}")
        print(f"ok: Qt's GNOME-like title bar, with the buttons {names}", flush=True)
        return program.window
    if names != QT_TITLE_BAR_BUTTONS:
        raise Failure(f"the title bar shows the buttons {names}, expected "
                      f"{QT_TITLE_BAR_BUTTONS}")
    print(f"ok: the title bar shows the buttons {QT_TITLE_BAR_BUTTONS}", flush=True)
    return check_maximise(run, program, dict(buttons)["maximise"])


class Sightings:
    """Every place the window is seen at on the desk after a press: a jump that comes back
    is a move a user sees too. Once, on a busy machine, the desk held more than the window
    for a moment, a block reaching past its lower right corner while its corner stayed:
    such a sighting is kept apart (beside), its picture kept whatever the outcome, so
    that it can be told apart the next time it shows."""

    def __init__(self, program):
        self.program, self.window = program, program.window
        self.moved, self.beside = [], []

    def look(self):
        """The window as seen now (or None), noted where it is not as it was."""
        found = self.program.main_window()
        if found and found != self.window:
            seen = self.moved if found.client[:2] != self.window.client[:2] else self.beside
            if found not in seen:
                seen.append(found)
        return found


def maximise_settled(program, before, sightings):
    """After a press on maximise: the protocol log once the program has taken the request
    back (unset_maximized), the compositor's answer to it has been taken and a frame
    committed after it; a request never taken back fails, naming where the window went."""
    def settled():
        sightings.look()
        log = program.protocol_log()
        withdrawn = log.find("unset_maximized", len(before.messages), sent=True)
        answered = log.find("configure", withdrawn, sent=False) if withdrawn >= 0 else -1
        acked = log.find("ack_configure", answered, sent=True) if answered >= 0 else -1
        committed = log.find("commit", acked, sent=True) if acked >= 0 else -1
        return log if committed >= 0 else None

    try:
        return wait_for("the maximise request to be made and taken back", settled)
    except TimedOut:
        raise Failure(f"after a press on maximise the program did not take the request back "
                      f"(no unset_maximized answered and committed in {before.path}); the "
                      f"window is {place(sightings.look())}; it was {place(program.window)}")


def check_maximise(run, program, button):
    """A press on maximise changes nothing a user can see: no frame the program draws
    after it is larger than its window's (its protocol log's buffers), and the window is
    found where it was, as it was, having been seen nowhere else on the way. The window
    as found after the press."""
    before = program.protocol_log()
    made = [(w, h) for w, h, _ in before.buffers()]
    if not made:
        raise Failure(f"{before.path}: the program made no buffer")
    sightings = Sightings(program)
    program.desk.click_at(*button)
    log = maximise_settled(program, before, sightings)
    # The window's buffers are the largest it makes; the pointer's images are smaller.
    window_size = max(made)
    larger = {(w, h) for w, h, _ in log.buffers(len(before.messages))
              if w > window_size[0] or h > window_size[1]}
    if larger:
        raise Failure(f"after a press on maximise the program drew frames of "
                      f"{sorted(larger)} device pixels; its window is {window_size}")
    last = []

    def unchanged():
        last[:] = [sightings.look()]
        return last[0] == program.window

    try:
        wait_for("the window where it was after a press on maximise", unchanged,
                 deadline=DEADLINE / 4)
    except TimedOut:
        raise Failure(f"after a press on maximise the window is {place(last[0])}; "
                      f"it was {place(program.window)} (protocol log: {log.path})")
    if sightings.moved:
        kept = [run.keep(seen.picture, f"sighting-{i + 1}")
                for i, seen in enumerate(sightings.moved)]
        raise Failure(f"after a press on maximise the window was seen at "
                      f"{[seen.outer for seen in sightings.moved]} before it came back to "
                      f"{program.window.outer} (protocol log: {log.path}; pictures: {kept})")
    for i, seen in enumerate(sightings.beside):
        run.keep(seen.picture, f"beside-{i + 1}")
    if sightings.beside:
        print(f"note: for a moment the desk held more than the window, in place: "
              f"{[seen.outer for seen in sightings.beside]}", flush=True)
    print("ok: a press on maximise leaves the window as it was, and no frame of another size "
          "is drawn", flush=True)
    return last[0]


# Several outputs -----------------------------------------------------------------------

# Two outputs side by side, at scales 1 and 2 (logical width, height, scale).
OUTPUTS = ((1024, 768, 1), (1024, 768, 2))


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


def crispness(program):
    """The window crisp on its output: wholly on one, as the compositor should hold it,
    its client area its scaled size, its swatches their colours with frames round(scale)
    device pixels wide round an even fill, and painted at the output's scale. The last is
    read from the size of the buffer it last attached (its protocol log): a compositor
    that scales a buffer of another scale by repeating pixels (sway) makes it look
    right."""
    desk = program.desk
    window = program.main_window()
    if window is None:
        return Crispness()
    output = window.output
    if not output:
        return Crispness(problems=["the window is not wholly on one output"])
    problems = desk.window_problems(window)
    if problems:
        return Crispness(output, problems)
    scale = desk.output_scale(output)
    other = next(s for name, *_, s in desk.outputs if name != output)
    left, top, width, height = window.client
    picture = desk.screenshot()
    shown = swatch_problems(picture, (left, top), scale, SHOWN_FIRST)
    problems = [f"on {output} (scale {scale}): {problem}" for problem in
                shown or swatch_problems(picture, (left, top), scale, SHOWN_FIRST, frames=True)]
    size = (device(CLIENT_W, scale), device(CLIENT_H, scale))
    if (width, height) != size:
        problems.append(f"on {output} (scale {scale}): client area {width} x {height} "
                        f"device pixels, expected {size[0]} x {size[1]}")
    buffer, line = program.protocol_log().window_buffer()
    surface = desk.surface_size(window)
    painted = {s for s in (1, 2, 3, 4)
               if buffer == (device(surface[0], s), device(surface[1], s))}
    if painted != {scale}:
        problems.append(f"on {output} (scale {scale}): its last buffer is {buffer[0]} x "
                        f"{buffer[1]} pixels, expected {device(surface[0], scale)} x "
                        f"{device(surface[1], scale)} ({line})")
    program.check_running()
    if not problems:
        return Crispness(output, [])
    right = (width, height) == size and not shown
    return Crispness(output, problems, line if right and painted == {other} else None)


def expect_crisp(run, program, step, output, fault_here=True):
    """The window crisp on output after step. Where a fault is known on this test (and
    fault_here), its sign and nothing else is accepted in its place."""
    def look():
        seen = crispness(program)
        if seen.output != output:
            return [f"the window is on {seen.output}, expected on {output}"] + seen.problems, seen
        return seen.problems, seen

    try:
        wait_shown(step, look)
    except TimedOut as timed_out:
        seen = timed_out.seen
        if not (fault_here and seen and seen.output == output
                and run.expected(step, seen, seen.problems)):
            raise Failure(f"{timed_out}\n  (expected crisp on {output})")
        return
    print(f"ok: {step}: crisp on {output}", flush=True)


def check_moves(run, program, output):
    """Moves the window from output to the other and back; after each move, once the
    compositor has it on the other output and has told the program so (entered the new,
    left the old), its swatches must be crisp there."""
    desk = program.desk
    for _ in range(2):
        other = next(o[0] for o in desk.outputs if o[0] != output)
        before, _ = program.protocol_log().window_outputs()
        program.window = program.placed()
        try:
            desk.move_window(program.window, other)
        except TimedOut:
            program.check_running()  # the move may have failed because the program died
            raise
        wait_for(f"the window to move to {other}",
                 lambda: (w := program.main_window()) and w.output == other)
        # Outputs the log names by their globals alone (before wl_output 4) are told
        # apart from the one it was on.
        told, lines = set(), []

        def told_moved():
            program.check_running()
            now, said = program.protocol_log().window_outputs()
            told.clear()
            told.update(now)
            lines[:] = said
            return len(told) == 1 and told != before and (
                other in told or next(iter(told)).startswith("global "))

        try:
            wait_for(f"the program to be told its window entered {other} and left {output}",
                     told_moved, deadline=DEADLINE / 2)
        except TimedOut as timed_out:
            raise Failure(f"{timed_out}: after the move from {output} to {other}, the program "
                          f"was last told its window is on {sorted(told)} (it was on "
                          f"{sorted(before)}):\n  " + "\n  ".join(lines))
        expect_crisp(run, program, f"the move from {output} to {other}", other)
        output = other
    # Where the last move left it: what closes the window next goes there.
    program.window = program.placed()


def case_outputs(run):
    """On a desk of two outputs at scales 1 and 2, the window comes up crisp on either,
    and stays crisp when it is moved to the other output and back, once the compositor
    has it there and the program was told so. Where the compositor never tells the window
    it has left an output, a window painted at the other output's scale after a move would
    say nothing about the program: once the openings are checked, the moves are skipped."""
    desk = run.desk
    first, second = (o[0] for o in desk.outputs[:2])
    # Opened on the second output: mapped, the window moves from the primary screen to
    # it, a change of screen like any other.
    desk.open_on(second)
    with program_on(run) as program:
        expect_crisp(run, program, f"opening on {second}", second)
        program.close()
    wait_gone(desk)

    desk.open_on(first)
    with program_on(run) as program:
        expect_crisp(run, program, f"opening on {first}", first, fault_here=False)
        run.keep(desk.screenshot())
        if not desk.can("tells_leave"):
            if run.fault and not run.shown:
                raise Failure(f"UNEXPECTED PASS: {run.fault.what} is expected here, and "
                              "did not show on opening")
            desk.need("tells_leave", ": what a move does is not checked here")
        check_moves(run, program, first)
        program.close()


# Expected failures ----------------------------------------------------------------------

@dataclasses.dataclass(frozen=True)
class KnownFault:
    """A fault of a Qt release, known on some tests: there, with a Qt from qt[0] up to
    (not including) qt[1], what sign() accepts is an expected failure; anything else
    fails, and so does a test where the fault never shows."""
    tests: tuple
    qt: tuple      # ((major, minor) of the first Qt with the fault, of the first without)
    sign: object   # sign(seen): whether what was seen is this fault and nothing else
    what: str


def painted_behind(seen):
    """The window's buffer at the other output's scale, while the window stands wholly on
    one output, its size and colours right there, the program alive (Crispness.behind)."""
    return seen.behind is not None


# The faults expected, each on the tests and Qt releases where it is known, each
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


def known_fault(test, binary):
    """The fault known on the test with the Qt the binary runs with, or None."""
    faults = [fault for fault in KNOWN_FAULTS if test in fault.tests]
    if not faults:
        return None
    qt = qt_version(binary)
    version = tuple(int(n) for n in qt.split(".")[:2]) if qt else None
    return next((fault for fault in faults
                 if version and fault.qt[0] <= version < fault.qt[1]), None)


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


# The tables ----------------------------------------------------------------------------

def kwin_takes_alt_f4():
    """kwin closes a window on Alt+F4 before version 6; Plasma 6 moved the shortcut into its
    global shortcut service, which only a full session runs."""
    got = subprocess.run(["kwin_x11", "--version"], capture_output=True, text=True,
                         env=clean_env())
    version = re.search(r"(\d+)\.\d+", got.stdout + got.stderr)
    return not version or int(version.group(1)) < 6


@dataclasses.dataclass(frozen=True)
class DeskDefinition:
    """A desk: its kind (a Desk class of displays.py), the figures it starts with (keyword
    arguments of that class), and the tools it runs besides its kind's TOOLS."""
    kind: type
    figures: dict = dataclasses.field(default_factory=dict)
    tools: tuple = ()

    def start(self, name, workdir):
        return self.kind(workdir, name=name, **self.figures)


ONE_CAUSE = ("", r"[^\n]+")  # one line, the program's or its toolkit's

# Every desk the cases run on. The screens are large enough for the scaled window (436 x
# 498 logical pixels).
DESKS = {
    "x11": DeskDefinition(XServer),
    "x11-144dpi": DeskDefinition(XServer, dict(size=(1600, 1200), dpi=144)),
    "x11-192dpi": DeskDefinition(XServer, dict(size=(2048, 1536), dpi=192)),
    # An X server without RandR, as some remote and older ones are: the screen's size is
    # the core protocol's.
    "x11-no-randr": DeskDefinition(XServer, dict(size=(1280, 1024), without=("RANDR",))),
    # An X server of two screens, the program on the second (DISPLAY=:N.1): every figure,
    # the refusal and the centring are those of the screen it is on, whatever the other.
    "x11-second-screen": DeskDefinition(XServer, dict(screens=((640, 480, 8), (1600, 1200, 24)),
                                                      screen=1)),
    "8bit-second-screen": DeskDefinition(XServer, dict(
        screens=((640, 480, 24), (1024, 768, 8)), screen=1, refusal=(
            'huevane: the display "{DISPLAY}" offers only 8-bit visuals; at least 16 bits '
            'per pixel are needed'))),
    "openbox": DeskDefinition(XServer, dict(window_manager=("openbox", "--sm-disable"),
                                            alt_f4=True), ("openbox",)),
    # KDE's window manager with its Breeze frames (without the breeze package it draws no
    # title bar), on a session bus of its own, without compositing (Xvfb has no GL). It
    # never answers a request for a window's frame extents.
    "kwin": DeskDefinition(XServer, dict(window_manager=("dbus-run-session", "kwin_x11",
                                                         "--replace"),
                                         wm_env=(("KWIN_COMPOSE", "N"),),
                                         alt_f4=kwin_takes_alt_f4),
                           ("dbus-run-session", "kwin_x11")),
    # The tiling window manager i3, which floats a window of a fixed size at that size,
    # answers a request for the frame though its _NET_SUPPORTED does not list it (and
    # sets the frame on no window it manages), and neither minimises nor closes a window
    # on Alt+F4 unless told to.
    "i3": DeskDefinition(XServer, dict(
        window_manager=("i3", "-c", "{config}"), minimises=False, frame_request=True,
        frame_window=True,
        wm_config="# i3 config file (v4)\nfont pango:DejaVu Sans 8\n"), ("i3",)),
    # Qt platforms that cannot start here: EGL on a full-screen device (an X server
    # running does not help), a framebuffer device that is not there. The program says
    # why in its own line, which names no display it could not open.
    "eglfs": DeskDefinition(XServer, dict(platform="eglfs", refusal=(
        'huevane: the Qt platform plugin "eglfs" could not start: ', r"[^\n]+"))),
    "minimalegl": DeskDefinition(XServer, dict(platform="minimalegl", refusal=(
        'huevane: the Qt platform plugin "minimalegl" could not start: ', r"[^\n]+"))),
    "linuxfb": DeskDefinition(XServer, dict(platform="linuxfb:fb=/dev/fb9", refusal=(
        'huevane: cannot open the framebuffer "/dev/fb9" (No such file or directory)'))),
    # An X server that refuses the program's connection (it has no cookie for it).
    "x11-no-cookie": DeskDefinition(XServer, dict(cookie=True, refusal=(
        'huevane: the X server of display "{DISPLAY}" refused the connection: ',
        r"[^\n]+"))),
    # A compositor with only the fullscreen shell: no desktop shell protocol to open a
    # window with.
    "weston-fullscreen": DeskDefinition(Weston, dict(size=(1024, 768), scale=1,
                                                     shell="fullscreen-shell.so",
                                                     refusal=(
        'huevane: the Wayland compositor at "{XDG_RUNTIME_DIR}/{WAYLAND_DISPLAY}" offers no shell that a '
        'window can be shown in', r"[^\n]*"))),
    # A display the program cannot paint on, and the line it refuses it with.
    "8bit": DeskDefinition(XServer, dict(depth=8, refusal=(
        'huevane: the display "{DISPLAY}" offers only 8-bit visuals; at least 16 bits per '
        'pixel are needed'))),
    "wayland": DeskDefinition(Weston, dict(size=(1024, 768), scale=1)),
    "wayland-scale2": DeskDefinition(Weston, dict(size=(2048, 1536), scale=2)),
    # Two outputs side by side at scales 1 and 2 (OUTPUTS): weston's, and sway's, which
    # tells a window the outputs it leaves.
    "weston-outputs": DeskDefinition(WestonOutputs, dict(outputs=OUTPUTS)),
    "sway-outputs": DeskDefinition(Sway, dict(outputs=OUTPUTS)),
    # GNOME's shell, headless: its window list names the window, the pointer places it,
    # and its client area is found inside the frame by its red swatch.
    "gnome": DeskDefinition(GnomeShell, dict(size=(1024, 768), scale=1,
                                             client_area=client_by_red_swatch)),
    "gnome-scale2": DeskDefinition(GnomeShell, dict(size=(2048, 1536), scale=2,
                                                    client_area=client_by_red_swatch)),
    # The kiosk compositor cage, which maximises every window and starts the program
    # itself; its client area is found inside the title bar Qt draws by its red swatch.
    "cage": DeskDefinition(Cage, dict(client_area=client_by_red_swatch)),
}


@dataclasses.dataclass(frozen=True)
class Case:
    run: object          # run(Run): the checks
    desks: tuple = ()    # the desks it runs on, each started for it; none: no desk
    needs: tuple = ()    # the capabilities of its desk it cannot do without
    tools: tuple = ("convert",)  # what it runs besides its desk's (pictures: ImageMagick)
    deep: bool = False   # run from a directory LONG_PATH characters deep


# A socket's path holds at most 107 bytes: from a checkout this deep, sockets that lived
# beside the logs would not fit.
LONG_PATH = 100
ALL_DESKS = ("x11", "x11-144dpi", "x11-192dpi", "x11-no-randr", "x11-second-screen",
             "openbox", "kwin", "i3", "wayland", "wayland-scale2", "gnome", "gnome-scale2")

# Every case, with the desks it runs on. A case on several desks is one test per desk,
# "{desk}" in its name standing for the desk's.
CASES = {
    "desk-{desk}": Case(case_desk, ALL_DESKS, ("input", "clipboard")),
    "input": Case(case_input, ("x11",), ("input", "tells_focus", "tells_owner")),
    "report": Case(case_report, ("x11",), ("input", "clipboard")),
    "command-line": Case(case_command_line, ("x11",), ("program_places",)),
    "qt-diagnostics": Case(case_qt_diagnostics, ("x11",)),
    "no-display": Case(case_no_display, tools=()),
    "desk-8bit": Case(case_refused, ("8bit",), tools=()),
    "refused-{desk}": Case(case_refused, ("8bit-second-screen", "eglfs", "minimalegl",
                                          "linuxfb", "x11-no-cookie", "weston-fullscreen"),
                           tools=()),
    "wayland-exit": Case(case_exit, ("wayland",)),
    "{desk}-killed": Case(case_killed, ("wayland",), ("killable",)),
    "wayland-long-path": Case(case_desk, ("wayland",), ("input", "clipboard"), deep=True),
    "{desk}": Case(case_outputs, ("weston-outputs", "sway-outputs"),
                   ("outputs", "protocol_log")),
    "kiosk-{desk}": Case(case_kiosk, ("cage",)),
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


def missing_tools(case, desk):
    """The tools the test runs that are not on the search path."""
    needed = list(case.tools)
    if desk:
        definition = DESKS[desk]
        needed += [*definition.kind.TOOLS, *definition.tools]
    return sorted({tool for tool in needed if shutil.which(tool) is None})


def run_test(test, binary, out, workdir):
    """Runs one test in workdir, with its desk started for it and stopped after it,
    whatever happened. A test whose tools are missing, whose desk cannot run here, or
    which needs what its desk cannot do, is skipped."""
    case, desk = tests()[test]
    missing = missing_tools(case, desk)
    if missing:
        raise Skipped(f"missing tools: {' '.join(missing)} (scripts/test installs them)")
    if desk and not HAVE_XLIB:
        raise Skipped("the Python X library is missing (Debian package python3-xlib; "
                      "scripts/test installs it)")
    if case.deep:
        deep = os.path.join(workdir, "long-path-")
        deep = os.path.join(deep + "x" * max(0, LONG_PATH - len(deep)), "build")
        os.makedirs(deep)
        binary = shutil.copy2(binary, os.path.join(deep, "huevane"))
        print(f"from {deep} ({len(deep)} characters)", flush=True)
        out = workdir = deep
    run = Run(test, None, binary, out, workdir, known_fault(test, binary),
              definition=DESKS.get(desk))
    if desk is None:
        case.run(run)
    else:
        run.desk = run.definition.start(desk, workdir)
        try:
            for capability in case.needs:
                run.desk.need(capability)
            case.run(run)
        finally:
            if run.desk:
                run.desk.stop()
    if run.fault and not run.shown:
        raise Failure(f"UNEXPECTED PASS: {run.fault.what} is expected here, and never "
                      "showed. It is fixed: its row of KNOWN_FAULTS can go.")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", action=ListTests, help="list the tests and exit")
    parser.add_argument("--binary", required=True)
    parser.add_argument("--out", required=True, help="where screenshots and logs go")
    parser.add_argument("test", choices=sorted(tests()))
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix=f"e2e-{args.test}-", dir=args.out)
    began = time.monotonic()
    try:
        run_test(args.test, os.path.abspath(args.binary), args.out, workdir)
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
