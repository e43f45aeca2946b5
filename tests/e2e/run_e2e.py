#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the built program from outside, the way a user does, in a private X server.

Each case starts its own Xvfb (1024x768x24, no window manager), starts the program on
it, sends real key presses and clicks with xdotool, photographs the screen with xwd and
ImageMagick, and checks pixels. Waiting is always polling with a generous deadline: a
case fails on time only when something never happens.

    run_e2e.py --binary PATH --out DIR CASE     CASE: window, input, report, no-display,
                                                command-line

Exit codes: 0 passed, 1 failed, 77 skipped (CTest's SKIP_RETURN_CODE).
"""

import argparse
import os
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

try:
    from Xlib import X, display as xdisplay, protocol
except ImportError:
    sys.exit("e2e: the Python X library is missing (Debian package python3-xlib; "
             "scripts/test installs it)")

SKIP = 77
SCREEN_W, SCREEN_H = 1024, 768
CLIENT_W, CLIENT_H = 436, 498
# Without a window manager the window has no frame, so centring it places the client
# area itself.
WIN_LEFT, WIN_TOP = (SCREEN_W - CLIENT_W) // 2, (SCREEN_H - CLIENT_H) // 2
DEADLINE = 20.0  # seconds; reached only when something never happens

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

REQUIRED_TOOLS = ["Xvfb", "xdotool", "xwd", "convert", "xclip"]


class Failure(Exception):
    pass


class Skipped(Exception):
    pass


def wait_for(what, probe, deadline=DEADLINE, interval=0.05):
    """Polls probe() until it returns something true; fails naming what never came."""
    end = time.monotonic() + deadline
    last = None
    while True:
        last = probe()
        if last:
            return last
        if time.monotonic() > end:
            raise Failure(f"timed out after {deadline:.0f} s waiting for {what}")
        time.sleep(interval)


def clean_env(**extra):
    """The caller's environment without anything that would move the program elsewhere."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                 "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI",
                 "QT_ENABLE_HIGHDPI_SCALING", "XAUTHORITY"):
        env.pop(name, None)
    env.update(extra)
    return env


class XServer:
    """A private Xvfb on the first free display number, which it picks itself."""

    def __init__(self, workdir):
        read_end, write_end = os.pipe()
        self.log = open(os.path.join(workdir, "xvfb.log"), "wb")
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{SCREEN_W}x{SCREEN_H}x24", "-dpi", "96", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=self.log, stderr=subprocess.STDOUT,
            start_new_session=True)
        os.close(write_end)
        number = b""
        end = time.monotonic() + DEADLINE
        while not number.endswith(b"\n"):
            left = end - time.monotonic()
            ready, _, _ = select.select([read_end], [], [], max(left, 0))
            if not ready:
                self.stop()
                raise Failure("Xvfb did not report a display number")
            chunk = os.read(read_end, 16)
            if not chunk:
                self.stop()
                raise Failure("Xvfb exited before it was ready (see xvfb.log)")
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        self.x = xdisplay.Display(self.name)
        self.root = self.x.screen().root

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()

    # Windows. xdotool's name search ignores case, and the program's title ("huevane",
    # from its file name) differs from the window caption only in case, so windows are
    # told apart here by their exact name.
    def top_windows(self, name, viewable=True):
        net_name = self.x.intern_atom("_NET_WM_NAME")
        utf8 = self.x.intern_atom("UTF8_STRING")
        found = []
        for window in self.root.query_tree().children:
            try:
                prop = window.get_full_property(net_name, utf8)
                if prop is None or prop.value.decode() != name:
                    continue
                if viewable and window.get_attributes().map_state != X.IsViewable:
                    continue
            except Exception:  # the window went away while we looked
                continue
            found.append(window)
        return found

    def geometry(self, window):
        g = window.get_geometry()
        pos = window.translate_coords(self.root, 0, 0)
        return -pos.x, -pos.y, g.width, g.height

    def close_politely(self, window):
        """Asks the window to close the way a window manager's close button does."""
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        offered = window.get_full_property(protocols, X.AnyPropertyType)
        if offered is None or delete not in offered.value:
            raise Failure("the main window does not take WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=0)
        self.x.flush()

    def icon_sizes(self, window):
        """The sizes in the window's _NET_WM_ICON, each with at least one opaque pixel."""
        prop = window.get_full_property(self.x.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
        data, sizes = list(prop.value) if prop else [], []
        while len(data) >= 2:
            width, height = data[0], data[1]
            pixels, data = data[2:2 + width * height], data[2 + width * height:]
            if len(pixels) == width * height and any(p >> 24 for p in pixels):
                sizes.append((width, height))
        return sorted(sizes)

    def focused(self):
        focus = self.x.get_input_focus().focus
        return focus.id if hasattr(focus, "id") else focus

    # Input and pictures.
    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], check=True, env=clean_env(DISPLAY=self.name))

    def screenshot(self, png=None, crop=None):
        """The whole screen as rows of RGB bytes; optionally also saved as a PNG."""
        xwd = subprocess.run(["xwd", "-root", "-silent", "-display", self.name],
                             check=True, capture_output=True).stdout
        if png:
            cmd = ["convert", "xwd:-"]
            if crop:
                cmd += ["-crop", "{}x{}+{}+{}".format(*crop), "+repage"]
            subprocess.run(cmd + [png], input=xwd, check=True)
        rgb = subprocess.run(["convert", "xwd:-", "-depth", "8", "rgb:-"], input=xwd,
                             check=True, capture_output=True).stdout
        return Picture(rgb)


class Picture:
    """The screen as raw RGB bytes, row by row."""

    def __init__(self, rgb):
        if len(rgb) != 3 * SCREEN_W * SCREEN_H:
            raise Failure(f"the screenshot has {len(rgb)} bytes, expected "
                          f"{3 * SCREEN_W * SCREEN_H}")
        self.data = rgb

    def at_window(self, x, y):
        """The pixel at window-client coordinates x, y."""
        i = 3 * ((WIN_TOP + y) * SCREEN_W + WIN_LEFT + x)
        return tuple(self.data[i:i + 3])


class Program:
    """The program under test, running on a private X server."""

    def __init__(self, binary, server, workdir):
        self.server = server
        self.stderr_path = os.path.join(workdir, "huevane.stderr")
        runtime = tempfile.mkdtemp(prefix="runtime-", dir=workdir)
        os.chmod(runtime, 0o700)
        self.stderr = open(self.stderr_path, "wb")
        self.proc = subprocess.Popen(
            [binary], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=self.stderr, start_new_session=True,
            env=clean_env(DISPLAY=server.name, QT_QPA_PLATFORM="xcb",
                          XDG_RUNTIME_DIR=runtime))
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

    def check_running(self):
        rc = self.proc.poll()
        if rc is not None:
            raise Failure(f"the program ended unexpectedly with {describe_exit(rc)}; "
                          f"stderr: {self.stderr_text()!r}")

    def stderr_text(self):
        self.stderr.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def wait_focused(self):
        """Waits until the keyboard focus is in the main window, so keys reach it."""
        try:
            wait_for("the keyboard focus in the main window",
                     lambda: self.server.focused() == self.window.id)
        except Failure as failure:
            raise Failure(f"{failure}: it is in window {self.server.focused():#x}, "
                          f"the main window is {self.window.id:#x}")

    def click(self, x, y):
        self.server.xdotool("mousemove", str(WIN_LEFT + x), str(WIN_TOP + y), "click", "1")

    def keys(self, *keys):
        self.check_running()
        self.server.xdotool("key", "--delay", "20", *keys)

    def close(self):
        self.server.close_politely(self.window)
        try:
            rc = self.proc.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program was still running {DEADLINE:.0f} s after its "
                          "window was asked to close")
        if rc != 0:
            raise Failure(f"closing the window: expected exit code 0, got {describe_exit(rc)}; "
                          f"stderr: {self.stderr_text()!r}")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.stderr.close()


def describe_exit(rc):
    if rc < 0:
        return f"signal {signal.Signals(-rc).name}"
    return f"exit code {rc}"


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


def swatch_mismatches(picture, expected, frames=False):
    wrong = []
    for name, colour in expected.items():
        left, top = SWATCHES[name]
        points = [("centre", left + SWATCH_SIZE // 2, top + SWATCH_SIZE // 2, False)]
        if frames:
            points += frame_points(name)
        for label, x, y, is_frame in points:
            want = BLACK if is_frame else colour
            got = picture.at_window(x, y)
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
    except Failure:
        raise Failure(f"after {step}:\n  " + "\n  ".join(last))
    print(f"ok: {step}", flush=True)


# Cases -------------------------------------------------------------------------------

def case_window(binary, out, workdir):
    server = XServer(workdir)
    program = None
    try:
        program = Program(binary, server, workdir)
        left, top, width, height = wait_for(
            "the window to be placed",
            lambda: g if (g := server.geometry(program.window))[2] > 1 else None)
        if (width, height) != (CLIENT_W, CLIENT_H):
            raise Failure(f"window client size: expected {CLIENT_W} x {CLIENT_H}, "
                          f"got {width} x {height}")
        if (left, top) != (WIN_LEFT, WIN_TOP):
            raise Failure(f"window position: expected centred at {WIN_LEFT},{WIN_TOP}, "
                          f"got {left},{top}")
        expect_swatches(program, "the window came up",
                        {"ShapeRed": RED, "ShapeGreen": LIME, "ShapeBlue": BLUE,
                         "ShapeRGB": WHITE}, frames=True)
        # The window icon arrives after the first frame, every size a window manager uses.
        icons = [(n, n) for n in (16, 32, 48, 64, 128)]
        wait_for(f"the window icon in sizes {icons}",
                 lambda: server.icon_sizes(program.window) == icons)
        print("ok: the window icon", flush=True)
        server.screenshot(os.path.join(out, "e2e-screen.png"))
        server.screenshot(os.path.join(out, "screenshot.png"),
                          crop=(CLIENT_W, CLIENT_H, WIN_LEFT, WIN_TOP))
        program.close()
    finally:
        if program:
            program.stop()
        server.stop()


def error_box(program):
    """The error box: a new window captioned with the program's title, "huevane"."""
    program.check_running()
    boxes = program.server.top_windows("huevane")
    return boxes[0] if boxes else None


def case_input(binary, out, workdir):
    server = XServer(workdir)
    program = None
    try:
        program = Program(binary, server, workdir)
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
    finally:
        if program:
            program.stop()
        server.stop()


def case_report(binary, out, workdir):
    server = XServer(workdir)
    program = None
    try:
        program = Program(binary, server, workdir)
        program.wait_focused()
        expect_swatches(program, "the window came up", {"ShapeRGB": WHITE})
        picture = server.screenshot()
        left, top, width, height = MEMO
        # Anything dark inside the box (its scroll bar excluded) is text.
        has_text = any(max(picture.at_window(x, y)) < 128
                       for y in range(top + 3, top + height - 3)
                       for x in range(left + 3, left + width - 24))
        if not has_text:
            raise Failure("the device report box is empty")
        program.click(left + 100, top + 20)
        program.keys("ctrl+a", "ctrl+c")

        def clipboard():
            program.check_running()
            got = subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                                 capture_output=True, env=clean_env(DISPLAY=server.name))
            return got.stdout.decode(errors="replace") if got.returncode == 0 else None

        text = wait_for("the report text on the clipboard", clipboard)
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
    finally:
        if program:
            program.stop()
        server.stop()


def case_command_line(binary, out, workdir):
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
    server = XServer(workdir)
    program = None
    try:
        program = Program(starter, server, workdir)  # waits for the window titled "Huevane"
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
        corner = server.screenshot().at_window(3, 3)
        if corner == LIME:
            raise Failure("the window's background is the style sheet's green")
        program.close()
    finally:
        if program:
            program.stop()
        server.stop()


def unused_display():
    """A display number with no server behind it."""
    for number in range(987, 1100):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and \
                not os.path.exists(f"/tmp/.X{number}-lock"):
            return f":{number}"
    raise Failure("found no unused display number")


def case_no_display(binary, out, workdir):
    runs = [
        ("with no DISPLAY", clean_env()),
        ("with DISPLAY naming no server", clean_env(DISPLAY=unused_display())),
    ]
    for label, env in runs:
        try:
            got = subprocess.run([binary], env=env, capture_output=True,
                                 stdin=subprocess.DEVNULL, timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure(f"{label}: still running after {DEADLINE:.0f} s")
        stderr = got.stderr.decode(errors="replace")
        lines = stderr.splitlines()
        if got.returncode != 1:
            raise Failure(f"{label}: expected exit code 1, got {describe_exit(got.returncode)}; "
                          f"stderr: {stderr!r}")
        if len(lines) != 1 or not lines[0].strip():
            raise Failure(f"{label}: expected one non-empty line on stderr, got {stderr!r}")
        print(f"{label}: exit code 1, stderr {lines[0]!r}")


CASES = {
    "window": case_window,
    "input": case_input,
    "report": case_report,
    "no-display": case_no_display,
    "command-line": case_command_line,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--out", required=True, help="where screenshots and logs go")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()

    missing = [tool for tool in REQUIRED_TOOLS if shutil.which(tool) is None]
    if missing:
        print("e2e: missing tools: " + " ".join(missing) + " (scripts/test installs them)")
        return 1
    os.makedirs(args.out, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix=f"e2e-{args.case}-", dir=args.out)
    started = time.monotonic()
    try:
        CASES[args.case](os.path.abspath(args.binary), args.out, workdir)
    except Skipped as skipped:
        print(f"SKIP {args.case}: {skipped}")
        shutil.rmtree(workdir, ignore_errors=True)
        return SKIP
    except Failure as failure:
        print(f"FAIL {args.case}: {failure}\n(logs in {workdir})")
        return 1
    print(f"PASS {args.case} in {time.monotonic() - started:.1f} s")
    shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
