#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the built program from outside, the way a user does, in a private X server.

Each case starts its own Xvfb (1024x768x24, no window manager), starts the program on
it, sends real key presses and clicks with xdotool, photographs the screen with xwd and
ImageMagick, and checks pixels. Waiting is always polling with a generous deadline: a
case fails on time only when something never happens.

The desk cases run one set of checks on each desk of DESKS: a bare X server at 96, 144
and 192 dpi, one under openbox, weston at output scale 1 and 2, and an 8-bit X server the
program must refuse. Each looks from outside at the window's size and place, the report's
first line (through the clipboard), every swatch's frame in device pixels, a key on the
red slider and a click on the high-byte box's up button.

    run_e2e.py --binary PATH --out DIR CASE     CASE: window, input, report, no-display,
                                                      command-line, desk-NAME (NAME from DESKS)

Exit codes: 0 passed, 1 failed, 77 skipped (CTest's SKIP_RETURN_CODE).
"""

import argparse
import dataclasses
import functools
import math
import os
import re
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

REQUIRED_TOOLS = ["Xvfb", "xdotool", "xwd", "convert", "xclip", "xrdb", "openbox", "weston",
                  "weston-debug", "weston-screenshooter", "wl-paste"]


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

    def __init__(self, workdir, size=(SCREEN_W, SCREEN_H), depth=24):
        self.size = size
        self.window_manager = None
        read_end, write_end = os.pipe()
        self.log = open(os.path.join(workdir, "xvfb.log"), "wb")
        # -noreset: X resources set with xrdb stay when the last client goes.
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             "{}x{}x{}".format(*size, depth), "-dpi", "96", "-nolisten", "tcp", "-noreset"],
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

    def client_env(self, runtime):
        """The environment a program needs to come up on this server."""
        return dict(DISPLAY=self.name, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)

    def set_resources(self, text):
        subprocess.run(["xrdb", "-merge", "-"], input=text.encode(), check=True,
                       env=clean_env(DISPLAY=self.name))

    def start_window_manager(self, command, workdir):
        """Starts a window manager and waits until it has announced itself."""
        log = open(os.path.join(workdir, "wm.log"), "wb")
        self.window_manager = subprocess.Popen(
            command, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            env=clean_env(DISPLAY=self.name), start_new_session=True)
        log.close()
        check = self.x.intern_atom("_NET_SUPPORTING_WM_CHECK")

        def announced():
            if self.window_manager.poll() is not None:
                raise Failure(f"{command[0]} ended at once (see wm.log)")
            return self.root.get_full_property(check, X.AnyPropertyType)

        wait_for(f"{command[0]} to take over the screen", announced)

    def stop(self):
        for proc in (self.window_manager, self.proc):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.log.close()

    # Windows. xdotool's name search ignores case, and the program's title ("huevane",
    # from its file name) differs from the window caption only in case, so windows are
    # told apart here by their exact name.
    def top_windows(self, name, viewable=True):
        net_name = self.x.intern_atom("_NET_WM_NAME")
        utf8 = self.x.intern_atom("UTF8_STRING")
        found = []
        for window in self.client_windows():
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

    def client_windows(self):
        """The top-level windows: the root's children, and, under a window manager, the
        windows it has put inside its frames."""
        windows = []
        for child in self.root.query_tree().children:
            windows.append(child)
            if self.window_manager:
                try:
                    windows += child.query_tree().children
                except Exception:  # the frame went away while we looked
                    pass
        return windows

    def geometry(self, window):
        """The window's client area on the screen, in device pixels."""
        g = window.get_geometry()
        pos = self.root.translate_coords(window, 0, 0)
        return pos.x, pos.y, g.width, g.height

    def frame_extents(self, window):
        """The window manager's frame round the window: left, right, top, bottom."""
        prop = window.get_full_property(self.x.intern_atom("_NET_FRAME_EXTENTS"),
                                        X.AnyPropertyType)
        return tuple(prop.value) if prop and len(prop.value) == 4 else None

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

    def click_at(self, x, y):
        """A left click at screen position x, y (device pixels)."""
        self.xdotool("mousemove", str(x), str(y), "click", "1")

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
        return Picture(rgb, self.size)

    def clipboard(self):
        """The clipboard's text, or None while nobody offers one."""
        got = subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                             capture_output=True, env=clean_env(DISPLAY=self.name))
        return got.stdout.decode(errors="replace") if got.returncode == 0 else None


class Weston:
    """A Wayland compositor (weston's desktop shell, CPU rendering) whose output is a window
    on a private Xvfb of the output's device size. Weston hands that server's input, made
    with xdotool, to its Wayland clients: Debian's weston has no other way to inject input.
    The compositor itself says where the windows are (its scene graph, with --debug) and
    photographs its output (weston-screenshooter, also --debug), both in device pixels.

    It answers the questions an XServer answers, so the cases work with either."""

    SOCKET = "wayland-e2e"

    def __init__(self, workdir, size, scale):
        self.size, self.scale = size, scale
        self.outer = XServer(workdir, size)
        self.proc = None
        try:
            self.runtime = tempfile.mkdtemp(prefix="weston-runtime-", dir=workdir)
            os.chmod(self.runtime, 0o700)
            self.shots = tempfile.mkdtemp(prefix="weston-shots-", dir=workdir)
            # No on-screen keyboard (weston's own would pop up over the window whenever
            # a text box takes the focus) and no panel, whose launcher a stray click
            # would turn into a terminal over the window.
            config = os.path.join(workdir, "weston.ini")
            with open(config, "w") as f:
                f.write("[input-method]\npath=\n[shell]\npanel-position=none\n")
            with open(os.path.join(workdir, "weston.log"), "wb") as log:
                self.proc = subprocess.Popen(
                    ["weston", f"--config={config}", "--backend=x11-backend.so", "--use-pixman", "--debug",
                     f"--scale={scale}", f"--width={size[0] // scale}",
                     f"--height={size[1] // scale}", "--idle-time=0",
                     f"--socket={self.SOCKET}"],
                    stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                    env=clean_env(DISPLAY=self.outer.name, XDG_RUNTIME_DIR=self.runtime),
                    start_new_session=True)
            wait_for("weston's desktop shell to come up",
                     lambda: "background for output" in self.scene_graph())
        except Exception:
            self.stop()
            raise

    def wayland_env(self, **extra):
        return clean_env(WAYLAND_DISPLAY=self.SOCKET, XDG_RUNTIME_DIR=self.runtime, **extra)

    def client_env(self, runtime):
        return dict(WAYLAND_DISPLAY=self.SOCKET, XDG_RUNTIME_DIR=self.runtime,
                    QT_QPA_PLATFORM="wayland")

    def scene_graph(self):
        if self.proc.poll() is not None:
            raise Failure(f"weston ended with {describe_exit(self.proc.returncode)} "
                          "(see weston.log)")
        got = subprocess.run(["weston-debug", "scene-graph"], capture_output=True,
                             env=self.wayland_env(), timeout=DEADLINE)
        return got.stdout.decode(errors="replace") if got.returncode == 0 else ""

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.outer.stop()

    # Windows: the top-level views of the scene graph, by title.
    def top_windows(self, name, viewable=True):
        found = []
        view = None
        for line in self.scene_graph().splitlines():
            line = line.strip()
            if line.startswith("View "):
                view = None
                match = re.search(r"role xdg_toplevel, .*top-level window '(.*)' of ", line)
                if match and match.group(1) == name:
                    view = WaylandView(line)
                    found.append(view)
            elif view and (m := re.match(r"\[?(position|opaque): \((-?\d+), (-?\d+)\) -> "
                                         r"\((-?\d+), (-?\d+)\)", line)):
                x0, y0, x1, y1 = (int(v) for v in m.groups()[1:])
                setattr(view, m.group(1), (x0, y0, x1 - x0, y1 - y0))
        return found

    def geometry(self, window):
        """The client area in device pixels: what the program paints opaque, which is its
        window without the title bar and border it draws itself."""
        x, y, width, height = (window.opaque or (0, 0, 0, 0))
        return tuple(round(v * self.scale) for v in (x, y, width, height))

    def frame_extents(self, window):
        return None

    def focused(self):
        return None

    def xdotool(self, *args):
        self.outer.xdotool(*args)

    def cursor(self):
        """Where weston shows the pointer's image (device pixels), or None: the cursor
        view of its scene graph, whose corner lies a hotspot away from the pointer."""
        for view in self.scene_graph().split("View ")[1:]:
            if "wl_pointer-cursor" in view.split("\n", 1)[0]:
                m = re.search(r"position: \((-?\d+), (-?\d+)\)", view)
                if m:
                    return int(m.group(1)) * self.scale, int(m.group(2)) * self.scale
        return None

    def pointer_near(self, x, y, reach=40):
        at = self.cursor()
        return at is not None and abs(at[0] - x) <= reach and abs(at[1] - y) <= reach

    def click_at(self, x, y):
        """A left click at x, y (device pixels), once weston has seen the pointer arrive
        there. Under load it can miss the first motion of the nested server's pointer
        and would take the click at its old place; the pointer is moved again, never
        clicked twice."""
        def arrived():
            self.xdotool("mousemove", str(x + 1), str(y + 1), "mousemove", str(x), str(y))
            return self.pointer_near(x, y)
        try:
            wait_for(f"weston's pointer at {x},{y}", arrived, interval=0.2)
        except Failure as failure:
            raise Failure(f"{failure}; its cursor image is at {self.cursor()}")
        self.xdotool("click", "1")

    def screenshot(self, png=None):
        for old in os.listdir(self.shots):
            os.remove(os.path.join(self.shots, old))
        subprocess.run(["weston-screenshooter"], cwd=self.shots, check=True,
                       capture_output=True, env=self.wayland_env(), timeout=DEADLINE)
        taken = [f for f in os.listdir(self.shots) if f.endswith(".png")]
        if len(taken) != 1:
            raise Failure(f"weston-screenshooter left {taken!r}, expected one picture")
        path = os.path.join(self.shots, taken[0])
        if png:
            shutil.copyfile(path, png)
        rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                             capture_output=True).stdout
        return Picture(rgb, self.size)

    def clipboard(self):
        try:
            got = subprocess.run(["wl-paste", "--no-newline"], capture_output=True,
                                 env=self.wayland_env(), timeout=5)
        except subprocess.TimeoutExpired:
            return None
        return got.stdout.decode(errors="replace") if got.returncode == 0 else None


class WaylandView:
    """A top-level window as weston's scene graph shows it, in logical coordinates."""

    def __init__(self, heading):
        self.id = heading
        self.position = None  # the whole surface, with the title bar the client draws
        self.opaque = None


class Picture:
    """The screen as raw RGB bytes, row by row, in device pixels."""

    def __init__(self, rgb, size=(SCREEN_W, SCREEN_H)):
        self.width, self.height = size
        if len(rgb) != 3 * self.width * self.height:
            raise Failure(f"the screenshot has {len(rgb)} bytes, expected "
                          f"{3 * self.width * self.height}")
        self.data = rgb

    def at(self, x, y):
        """The pixel at screen coordinates x, y; None outside the screen."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def at_window(self, x, y):
        """The pixel at window-client coordinates x, y of the plain desk."""
        return self.at(WIN_LEFT + x, WIN_TOP + y)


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
            env=clean_env(**server.client_env(runtime)))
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
        self.expect_exit_zero()

    def expect_exit_zero(self):
        """Waits for the program to end after its window was closed: exit code 0."""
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


# The desks -------------------------------------------------------------------------

@dataclasses.dataclass(frozen=True)
class Desk:
    size: tuple                # the screen in device pixels
    scale: float = 1           # device pixels per logical pixel the program should use
    wayland: bool = False      # weston nested in an Xvfb, the program on its Wayland socket
    xft_dpi: int = None        # X resource Xft.dpi, from which Qt takes its scale on X11
    window_manager: tuple = None
    depth: int = 24            # 8: nothing Qt can paint on


# The screens are large enough for the scaled window (436 x 498 logical pixels).
DESKS = {
    "x11": Desk((1024, 768)),
    "x11-144dpi": Desk((1600, 1200), scale=1.5, xft_dpi=144),
    "x11-192dpi": Desk((2048, 1536), scale=2, xft_dpi=192),
    "openbox": Desk((1024, 768), window_manager=("openbox", "--sm-disable")),
    "wayland": Desk((1024, 768), wayland=True),
    "wayland-scale2": Desk((2048, 1536), scale=2, wayland=True),
    "8bit": Desk((1024, 768), depth=8),
}

# Client coordinates (logical pixels) of what the desk case aims at.
HIGH_BYTE_UP = (392, 9)      # the high-byte box's up button
REPORT_TEXT = (111, 451)     # inside the device report box


def start_desk(desk, workdir):
    if desk.wayland:
        return Weston(workdir, desk.size, desk.scale)
    server = XServer(workdir, desk.size, desk.depth)
    try:
        if desk.xft_dpi:
            server.set_resources(f"Xft.dpi: {desk.xft_dpi}\n")
        if desk.window_manager:
            server.start_window_manager(list(desk.window_manager), workdir)
    except Exception:
        server.stop()
        raise
    return server


def device(value, scale):
    return math.floor(value * scale + 0.5)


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


def frame_problems(picture, origin, scale, colours):
    """Every swatch's frame: the same whole number of device pixels on all four sides,
    round(scale) and at least 1, round an even fill, the whole swatch its scaled size."""
    want = max(1, device(1, scale))
    size = device(SWATCH_SIZE, scale)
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


def centre_colours(server, origin, scale, colours):
    """Polls screenshots until the four swatches' centres show the colours; the last
    screenshot."""
    shown = {}

    def probe():
        picture = server.screenshot()
        shown.update({name: picture.at(origin[0] + device(left + SWATCH_SIZE / 2, scale),
                                       origin[1] + device(top + SWATCH_SIZE / 2, scale))
                      for name, (left, top) in SWATCHES.items()})
        return picture if list(shown.values()) == list(colours) else None

    try:
        return wait_for("the swatches' colours", probe, deadline=DEADLINE / 2)
    except Failure:
        raise Failure(f"the swatches show {shown}, expected {list(colours)}")


def check_refused(binary, server, workdir):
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


def check_placement(desk, server, window, client):
    """Without a window manager the client area is centred; under one, the frame round
    it. Wayland leaves the place to the compositor."""
    if desk.wayland:
        return
    width, height = desk.size
    left, top, w, h = client
    extents = server.frame_extents(window) if desk.window_manager else (0, 0, 0, 0)
    if extents is None:
        raise Failure("the window manager set no _NET_FRAME_EXTENTS on the window")
    el, er, et, eb = extents
    outer = (left - el, top - et, w + el + er, h + et + eb)
    centred = ((width - outer[2]) // 2, (height - outer[3]) // 2)
    if abs(outer[0] - centred[0]) > 1 or abs(outer[1] - centred[1]) > 1:
        raise Failure(f"the window's outer frame {outer} (frame {extents}) is not centred: "
                      f"expected its corner at {centred} within one pixel")
    print(f"ok: outer frame {outer} centred on the {width} x {height} screen")


def case_desk(binary, out, workdir, name):
    desk = DESKS[name]
    server = start_desk(desk, workdir)
    program = None
    try:
        if desk.depth < 16:
            check_refused(binary, server, workdir)
            return
        program = Program(binary, server, workdir)
        scale = desk.scale

        def placed():
            windows = server.top_windows("Huevane")
            return (windows[0], g) if windows and (g := server.geometry(windows[0]))[2] > 1 \
                else None

        window, client = wait_for("the window to be placed", placed)
        size = (device(CLIENT_W, scale), device(CLIENT_H, scale))
        if tuple(client[2:]) != size:
            raise Failure(f"window client size: expected {size[0]} x {size[1]} device "
                          f"pixels, got {client[2]} x {client[3]}")
        check_placement(desk, server, window, client)
        origin = client[:2]

        picture = centre_colours(server, origin, scale, (RED, LIME, BLUE, WHITE))
        server.screenshot(os.path.join(out, f"e2e-desk-{name}.png"))
        problems = frame_problems(picture, origin, scale, (RED, LIME, BLUE, WHITE))

        def aim(point):
            return [origin[i] + device(point[i], scale) for i in (0, 1)]

        # Home on the red slider, which has the focus: red 0.
        if not desk.wayland:
            program.wait_focused()
        program.keys("Home")
        centre_colours(server, origin, scale, (BLACK, LIME, BLUE, CYAN))
        print("ok: Home on the red slider", flush=True)
        # The high-byte box's up button: high byte 1 paints palette entries, every one
        # of them here black (entry 0 or past the palette).
        server.click_at(*aim(HIGH_BYTE_UP))
        centre_colours(server, origin, scale, (BLACK, BLACK, BLACK, BLACK))
        print("ok: a click on the high-byte box's up button", flush=True)

        # The report's first line names the screen's size in device pixels. The clipboard
        # is read only once the copy has certainly been made: the keys are seen to select
        # the text, and a key after the copy is seen to clear the selection. (Reading
        # the clipboard on Wayland briefly takes the keyboard focus: while a key is still
        # on its way it would be lost.)
        memo = (origin[0] + device(MEMO[0], scale), origin[1] + device(MEMO[1], scale),
                device(MEMO[2] - 24, scale), device(MEMO[3], scale))
        server.click_at(*aim(REPORT_TEXT))
        program.keys("ctrl+a")
        wait_for("the report to be selected", lambda: selection_pixels(server, memo) > 100)
        program.keys("ctrl+c", "ctrl+Home")
        wait_for("the selection to be cleared", lambda: selection_pixels(server, memo) < 10)
        text = wait_for("the report text on the clipboard",
                        lambda: program.check_running() or server.clipboard())
        first = text.split("\n")[0].rstrip("\r")
        summary = ("True Color Device; Color Depth = 16777216 Colors; "
                   "Pixels:  {} x {}".format(*desk.size))
        if first != summary:
            problems.append(f"report line 1: expected {summary!r}, got {first!r}")

        if desk.window_manager:
            keep_place_when_minimised(server, window, client)
        close_on_desk(desk, server, program, window)
        if problems:
            raise Failure("\n  ".join([f"on the {name} desk:"] + problems))
    except Failure:
        if program and program.proc.poll() is None:
            server.screenshot(os.path.join(out, f"e2e-desk-{name}-failed.png"))
        raise
    finally:
        if program:
            program.stop()
        server.stop()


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
    except Failure:
        raise Failure(f"minimised and restored, the window moved from {client} to "
                      f"{server.geometry(window)}")
    state = window.get_full_property(server.x.intern_atom("_NET_WM_STATE"), X.AnyPropertyType)
    names = [server.x.get_atom_name(atom) for atom in (state.value if state else [])]
    if any(name in ("_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_VERT",
                    "_NET_WM_STATE_MAXIMIZED_HORZ") for name in names):
        raise Failure(f"minimised and restored, the window's state is {names}")
    print("ok: minimised and restored in place", flush=True)


def close_on_desk(desk, server, program, window):
    """Closes the window the way a user of that desk does; the program ends with 0."""
    if desk.wayland:
        # The close button of the title bar the program draws itself.
        x, y, width, _ = window.position
        server.click_at(device(x + width - 18, desk.scale), device(y + 14, desk.scale))
    elif desk.window_manager:
        program.keys("alt+F4")
    else:
        server.close_politely(window)
    program.expect_exit_zero()
    print("ok: closed with exit code 0", flush=True)


CASES = {
    "window": case_window,
    "input": case_input,
    "report": case_report,
    "no-display": case_no_display,
    "command-line": case_command_line,
}
CASES.update({f"desk-{name}": functools.partial(case_desk, name=name) for name in DESKS})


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
