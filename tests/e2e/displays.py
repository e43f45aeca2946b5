# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Private desks for the real program, shared by the end-to-end tests (run_e2e.py) and
the window benchmarks (bench/window_bench.py).

Every desk derives from Desk, a context manager ("with Desk(...) as desk:" stops it on
leaving, whatever happened), and answers the same questions: the top-level windows by
title (Window: outer frame, client area and output in device pixels, and a handle of the
desk's own that no case reads), a screenshot as a Picture in the same pixels, the
environment a program needs to come up there, and how a user of that desk closes a window.
What else a desk offers it says in its capabilities (CAPABILITIES; Desk.can, Desk.need):
input, the clipboard, the focus, the window's icon, a window manager that minimises, Qt's
title bar read, several outputs, a leave told, the program's protocol logged. A question a
desk cannot answer fails, saying what the desk cannot do; a case asks first, and skips
what the desk lacks.

The desks: XServer, an Xvfb of its own, optionally under a window manager (openbox, kwin);
Weston, a Wayland compositor whose output is a window on an Xvfb of its own, and
WestonOutputs the same with several outputs side by side; Sway on sway's headless
outputs; GnomeShell, GNOME's shell on Wayland, headless (gnome_headless.py); Cage, the
kiosk compositor, which starts the program itself. Each says the programs it runs (TOOLS).

A new desk is a class here deriving from Desk (or from the desk it resembles), which
starts in __init__ and ends in stop(), names its TOOLS and its capabilities (CAN), and
implements client_env, top_windows, screenshot and close_window, and the questions of
each capability it claims; a desk whose server starts the program itself starts it in
launch(). It finds the program's window by its own means (the X
server's window tree, the compositor's scene graph or its IPC, its pixels), and no case
knows how. Desks that differ only by figures are rows of run_e2e.py's DESKS.

clean_env() builds the whole environment of everything they start from a short list:
nothing of the desktop the tests are run from (its session bus, its compositor, its
theme) reaches the program. ProtocolLog reads a Wayland client's protocol log, and fails
when it finds none. Sockets and runtime directories live in short private directories
(private_dir), never beside the logs: a socket's path holds at most 107 bytes, and the
checkout may lie deep.

Waiting is always polling with a generous deadline (wait_for): something fails on time
only when it never happens.
"""

import atexit
import dataclasses
import glob
import json
import math
import os
import pwd
import re
import select
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import time

try:
    from Xlib import X, Xatom, display as xdisplay, protocol
except ImportError:
    # Each script reports it in its own words; run_e2e.py --list needs no X library.
    X = Xatom = xdisplay = protocol = None

HAVE_XLIB = xdisplay is not None
DEADLINE = 20.0  # seconds; reached only when something never happens


class Failure(Exception):
    pass


class TimedOut(Failure):
    """What was waited for never came; any other Failure is something that went wrong.
    seen: what the wait saw last, where it tells."""

    def __init__(self, message, seen=None):
        super().__init__(message)
        self.seen = seen


class Skipped(Exception):
    """The test cannot run here (a tool missing, a desk without what the case needs, a
    desktop that no longer runs nested); it says why."""


def wait_for(what, probe, deadline=DEADLINE, interval=0.05):
    """Polls probe() until it returns something true; fails (TimedOut) naming what never
    came. A Failure that probe() raises goes through at once."""
    end = time.monotonic() + deadline
    last = None
    while True:
        last = probe()
        if last:
            return last
        if time.monotonic() > end:
            raise TimedOut(f"timed out after {deadline:.0f} s waiting for {what}")
        time.sleep(interval)


def device(value, scale):
    """A length of value logical pixels in device pixels at scale, as Qt rounds it."""
    return math.floor(value * scale + 0.5)


def end_process(proc):
    """Asks proc (a Popen, or None) to end, and kills it if it has not within 5 s."""
    if proc and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def private_dir(prefix):
    """A new directory only we may enter (mode 0700), for what holds a socket: weston's
    runtime directory, the program's. A socket's path holds at most 107 bytes, so it is
    made in the system's short temporary directory, never beside the logs, wherever the
    checkout lives. The caller removes it."""
    parent = tempfile.gettempdir()
    if len(parent) > 40:  # a long TMPDIR would bring the problem back
        parent = "/tmp"
    return tempfile.mkdtemp(prefix=f"huevane-e2e-{prefix}-", dir=parent)


# What of the caller's environment reaches anything the tests start: the search path, and
# the sanitizers' settings (a sanitized build's tests set them). Nothing else: a session
# bus, a compositor's socket, a desktop's name or a platform theme of the caller's would
# change what the program shows, or show it on the caller's desktop.
PASSED_THROUGH = ("PATH", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")
_home = None


def private_home():
    """A home directory of the tests' own, empty at the start, removed when they end: no
    program they start reads or writes the user's settings."""
    global _home
    if _home is None:
        _home = private_dir("home")
        atexit.register(shutil.rmtree, _home, ignore_errors=True)
    return _home


def clean_env(**extra):
    """A whole environment built from nothing: the search path, the sanitizers' settings,
    a private home, the C locale in UTF-8, and extra, which says where to show a window
    (DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR, QT_QPA_PLATFORM...). Nothing else of the
    caller's gets through, whatever desktop the tests are run from."""
    env = {name: os.environ[name] for name in PASSED_THROUGH if name in os.environ}
    env.update(HOME=private_home(), LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.update(extra)
    return env


@dataclasses.dataclass
class Window:
    """A top-level window as a desk shows it, in the device pixels of its screenshot: outer,
    the whole window with the frame, title bar and border that its window manager or the
    program draws round it (None while a window manager has not told its frame); client,
    its client area; output, the one output it stands wholly on on a desk of several (None
    while it spans two, or on a desk of one). Two sightings are equal when these are.
    handle is the desk's own (an X window, a compositor's record of it), read by the desk
    alone; logical, the outer frame in logical pixels where the desk counts in them;
    picture, the screenshot it was found in, where it was found by its pixels."""
    outer: tuple
    client: tuple
    output: str = None
    handle: object = dataclasses.field(default=None, compare=False)
    logical: tuple = dataclasses.field(default=None, compare=False)
    picture: object = dataclasses.field(default=None, compare=False, repr=False)


# What a case may ask of a desk (Desk.can), each with what a desk without it says.
CAPABILITIES = {
    "input": "sends no keys or clicks",
    "clipboard": "does not read the clipboard",
    "program_places": "places the window itself: the program's own placement is not seen",
    "tells_focus": "does not tell which window has the keyboard focus",
    "tells_owner": "does not tell which window a dialog belongs to",
    "icon": "shows no window icon that can be read",
    "alt_f4": "closes no window on Alt+F4",
    "window_manager": "has no window manager that minimises and restores a window",
    "title_bar": "has no title bar of Qt's that is read",
    "outputs": "has a single output",
    "tells_leave": "never tells a surface that it has left an output",
    "protocol_log": "does not log the program's Wayland protocol",
    "killable": "cannot be ended under the program",
}


class Desk:
    """What every desk is and answers. A subclass names the programs it runs (TOOLS) and
    its capabilities (CAN, names of CAPABILITIES), starts in __init__ and stops, whatever
    it started, in stop(). Every question of a capability it lacks fails here, saying so.
    size: the screen (the screenshot) in device pixels; scale: the one scale of its
    output, None on a desk of several; outputs: (name, logical x, width, height, scale) of
    each, from the left."""

    TOOLS = ()
    CAN = frozenset()
    scale = 1
    outputs = ()
    # The one line the program refuses the desk with (a format of its environment's
    # variables), on a desk it must refuse; None where it comes up.
    refusal = None

    def __init__(self, name):
        self.name = name
        self.capabilities = set(self.CAN)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()

    def stop(self):
        raise NotImplementedError

    def can(self, capability):
        if capability not in CAPABILITIES:
            raise ValueError(f"no capability {capability!r}")
        return capability in self.capabilities

    def need(self, capability, why=""):
        """Skips the test unless the desk has the capability."""
        if not self.can(capability):
            raise Skipped(f"the {self.name} desk {CAPABILITIES[capability]}{why}")

    def cannot(self, capability):
        return Failure(f"the {self.name} desk {CAPABILITIES[capability]}")

    # Every desk answers these.
    def client_env(self, runtime):
        """What a program needs to come up on this desk (its display, its platform), with
        runtime its own runtime directory where the desk does not impose one."""
        raise NotImplementedError

    def program_env(self, runtime):
        """The program's environment here: the desk's, its protocol logged to its stderr
        where the desk reads it."""
        env = self.client_env(runtime)
        if self.can("protocol_log"):
            env["WAYLAND_DEBUG"] = "client"
        return env

    def launch(self, command, env, stderr):
        """Starts a program on the desk (command, with the whole environment env, its
        stderr to the file stderr) in a session of its own, which the desk outlives: the
        process to wait for and end. A desk whose server runs one client, which it starts
        itself, starts here."""
        return subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=stderr, start_new_session=True, env=env)

    def program_pid(self, proc):
        """The process id of the program launch() started as proc."""
        return proc.pid

    def top_windows(self, title):
        """The shown top-level windows titled title, as Window each."""
        raise NotImplementedError

    def windows_left(self, title):
        """The windows titled title, shown or not: what a program that ended left behind."""
        return self.top_windows(title)

    def screenshot(self):
        raise NotImplementedError

    def close_window(self, window):
        """Closes the window as a user of this desk does."""
        raise NotImplementedError

    # Each capability's questions.
    def keys(self, *keys):
        """Key presses (xdotool's names), to the window that has the keyboard."""
        raise self.cannot("input")

    def click_at(self, x, y, ready=None):
        """A left click at x, y (device pixels); ready, if given, is waited for between
        the motion and the button (the program's own word that it has the pointer)."""
        raise self.cannot("input")

    def clipboard(self):
        """The clipboard's text, or None while nobody offers one."""
        raise self.cannot("clipboard")

    def focus_elsewhere(self, window):
        """None where the window has the keyboard focus, else where the focus is."""
        raise self.cannot("tells_focus")

    def owner(self, dialog):
        """The window the dialog belongs to, or None."""
        raise self.cannot("tells_owner")

    def icon_sizes(self, window):
        """The sizes of the window's icon, each with at least one opaque pixel."""
        raise self.cannot("icon")

    def minimise_and_restore(self, window):
        """Minimises the window and restores it, as a user of the window manager does;
        fails unless it comes back in its place and state, and unless the window manager
        offers minimising but neither maximising nor resizing."""
        raise self.cannot("window_manager")

    def title_bar_buttons(self, picture, window):
        """The buttons of the title bar Qt draws, left to right: (name, centre) each."""
        raise self.cannot("title_bar")

    def output_scale(self, name):
        return next(scale for output, *_, scale in self.outputs if output == name)

    def open_on(self, output):
        """Has the next window open on the output."""
        raise self.cannot("outputs")

    def move_window(self, window, output):
        """Moves the window onto the output."""
        raise self.cannot("outputs")

    def window_problems(self, window):
        """What is wrong with the window as the compositor holds it, besides its pixels."""
        return []

    def surface_size(self, window):
        """The window's surface in logical pixels: its buffer (in its protocol log) is
        that times the scale it is painted at."""
        raise self.cannot("protocol_log")

    def kill(self):
        """Ends the desk's display server at once, as a crash does."""
        raise self.cannot("killable")


class XServer(Desk):
    """A private Xvfb on the first free display number, which it picks itself; with dpi,
    Qt's scale there is dpi / 96 (the X resource Xft.dpi); without: the extensions it
    does not offer (RANDR); screens: its screens, (width, height, depth) each, where it
    has several, the program shown on screen, which DISPLAY names (size and depth are
    then that screen's). The program places its window itself here, and the focus, a
    dialog's owner and the window's icon can be read.

    Under window_manager (a command, with its own variables wm_env) it is that window
    manager's desk: it frames the window, with minimises minimises and restores it, and
    with alt_f4 closes it on Alt+F4. wm_config: the text of its configuration, in a file
    whose path stands for "{config}" in its command; frame_request: whether it answers a
    request for a window's frame extents (None: as its _NET_SUPPORTED says);
    frame_window: whether its frame is to be read from its frame window, where it sets no
    frame extents on a window it manages.

    platform: the Qt platform the program is started with (QT_QPA_PLATFORM). cookie: the
    server lets in only clients that show its cookie (an authority file of its own, which
    the tools the desk runs are given), and the program is given an authority file that
    is not there: its connection is refused.

    Everything but the input (xdotool) goes through the X connection itself: the
    screenshot, the resources, the clipboard."""

    TOOLS = ("Xvfb", "xdotool")
    CAN = frozenset({"input", "clipboard", "program_places", "tells_focus", "tells_owner",
                     "icon"})

    def __init__(self, workdir, size=(1024, 768), depth=24, dpi=None, window_manager=None,
                 wm_env=(), alt_f4=False, wm_config=None, minimises=True, frame_request=None,
                 frame_window=False, refusal=None, without=(), screens=None, screen=0,
                 platform="xcb", cookie=False, name="x11"):
        super().__init__(name)
        self.platform = platform
        self.authority = self.write_authority(workdir) if cookie else None
        self.frame_window = frame_window
        self.refusal = refusal
        screens = screens or [(*size, depth)]
        self.screen = screen
        self.size, self.depth = tuple(screens[screen][:2]), screens[screen][2]
        self.scale = (dpi or 96) / 96
        self.window_manager = self.wm_runtime = None
        read_end, write_end = os.pipe()
        self.log = open(os.path.join(workdir, "xvfb.log"), "wb")
        # -noreset: X resources set stay when the last client goes.
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end),
             *(arg for i, figures in enumerate(screens)
               for arg in ("-screen", str(i), "{}x{}x{}".format(*figures))),
             "-dpi", "96", "-nolisten", "tcp", "-noreset",
             *(("-auth", self.authority) if self.authority else ()),
             *(arg for extension in without for arg in ("-extension", extension))],
            pass_fds=(write_end,), stdout=self.log, stderr=subprocess.STDOUT,
            env=clean_env(), start_new_session=True)
        os.close(write_end)
        try:
            self.name_display(read_end)
            if dpi:
                self.set_resources(f"Xft.dpi:\t{dpi}\n")
            if window_manager:
                command = list(window_manager)
                if wm_config is not None:
                    config = os.path.join(workdir, "wm.config")
                    with open(config, "w") as f:
                        f.write(wm_config)
                    command = [arg.format(config=config) for arg in command]
                self.start_window_manager(command, workdir, wm_env, frame_request)
                if minimises:
                    self.capabilities.add("window_manager")
                if alt_f4() if callable(alt_f4) else alt_f4:
                    self.capabilities.add("alt_f4")
        except BaseException:
            self.stop()
            raise

    @staticmethod
    def write_authority(workdir):
        """An authority file holding one new cookie for any display of this host, the
        display number left open: once for any address (as xauth writes a wildcard, which
        libxcb reads), once for this host's local connections (the Python X library reads
        no wildcard)."""
        path = os.path.join(workdir, "xauthority")
        cookie = os.urandom(16)

        def field(data):
            return struct.pack(">H", len(data)) + data

        with open(path, "wb") as f:
            for family, address in ((0xFFFF, b""), (256, socket.gethostname().encode())):
                f.write(struct.pack(">H", family) + field(address) + field(b"")
                        + field(b"MIT-MAGIC-COOKIE-1") + field(cookie))
        return path

    def tool_env(self, **extra):
        """The environment of a tool the desk runs on its server."""
        return clean_env(DISPLAY=self.display, **({"XAUTHORITY": self.authority}
                                                  if self.authority else {}), **extra)

    def connect(self):
        """A connection of our own to the server, with its cookie where it asks for one."""
        saved = os.environ.get("XAUTHORITY")
        if self.authority:
            os.environ["XAUTHORITY"] = self.authority
        try:
            return xdisplay.Display(self.display)
        finally:
            if self.authority:
                if saved is None:
                    del os.environ["XAUTHORITY"]
                else:
                    os.environ["XAUTHORITY"] = saved

    def name_display(self, read_end):
        """Reads the display number Xvfb picked and connects to it."""
        number = b""
        end = time.monotonic() + DEADLINE
        try:
            while not number.endswith(b"\n"):
                left = end - time.monotonic()
                ready, _, _ = select.select([read_end], [], [], max(left, 0))
                if not ready:
                    raise Failure("Xvfb did not report a display number")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise Failure("Xvfb exited before it was ready (see xvfb.log)")
                number += chunk
        finally:
            os.close(read_end)
        self.display = ":" + number.decode().strip() + (f".{self.screen}" if self.screen else "")
        try:
            self.x = self.connect()
        except Exception as error:
            raise Failure(f"cannot connect to Xvfb on {self.display}: {error}")
        self.root = self.x.screen().root

    def client_env(self, runtime):
        env = dict(DISPLAY=self.display, QT_QPA_PLATFORM=self.platform, XDG_RUNTIME_DIR=runtime)
        if self.authority:
            env["XAUTHORITY"] = os.path.join(runtime, "no-such-authority")
        return env

    def atom(self, name):
        return self.x.intern_atom(name)

    def set_resources(self, text):
        """The X resources a client reads from the screen (its root's RESOURCE_MANAGER)."""
        self.root.change_property(self.atom("RESOURCE_MANAGER"), Xatom.STRING, 8,
                                  text.encode())
        self.x.sync()

    def start_window_manager(self, command, workdir, env=(), frame_request=None):
        """Starts a window manager and waits until it has announced itself and manages
        windows. Its settings, caches and runtime files are its own, in workdir and a
        private directory: the user's are never read nor touched."""
        log = open(os.path.join(workdir, "wm.log"), "wb")
        self.wm_runtime = private_dir("wm")
        self.window_manager = subprocess.Popen(
            command, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            env=self.tool_env(XDG_CONFIG_HOME=os.path.join(workdir, "wm-config"),
                          XDG_CACHE_HOME=os.path.join(workdir, "wm-cache"),
                          XDG_RUNTIME_DIR=self.wm_runtime, **dict(env)),
            start_new_session=True)
        log.close()
        check = self.atom("_NET_SUPPORTING_WM_CHECK")

        def announced():
            if self.window_manager.poll() is not None:
                raise Failure(f"{command[0]} ended at once (see wm.log)")
            return self.root.get_full_property(check, X.AnyPropertyType)

        name = os.path.basename(command[-1] if command[0] == "dbus-run-session" else command[0])
        wait_for(f"{name} to take over the screen", announced)
        self.wait_window_manager_answers(name, frame_request)

    def wait_window_manager_answers(self, name, frame_request=None):
        """Waits until the window manager answers a request for a window's frame extents,
        where it offers them. It announces itself before it listens: a request sent in
        between is never answered, and a program started then would place its window
        without knowing the frame. The request is sent again until the answer comes."""
        supported = self.root.get_full_property(self.atom("_NET_SUPPORTED"),
                                                X.AnyPropertyType)
        request = self.atom("_NET_REQUEST_FRAME_EXTENTS")
        if frame_request is None:
            frame_request = bool(supported) and request in supported.value
        if not frame_request:
            self.wait_window_manager_frames(name)
            return
        extents = self.atom("_NET_FRAME_EXTENTS")
        probe = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        event = protocol.event.ClientMessage(window=probe, client_type=request,
                                             data=(32, [0] * 5))

        def answered():
            if probe.get_full_property(extents, X.AnyPropertyType):
                return True
            self.root.send_event(event, event_mask=X.SubstructureNotifyMask
                                 | X.SubstructureRedirectMask)
            self.x.flush()
            return False

        try:
            wait_for(f"{name} to answer a request for a window's frame", answered)
        finally:
            probe.destroy()
            self.x.flush()

    def wait_window_manager_frames(self, name):
        """Waits until the window manager frames a window, for one that does not offer to
        answer a request for the frame (kwin): a probe window is mapped until the frame's
        extents appear on it."""
        extents = self.atom("_NET_FRAME_EXTENTS")
        probe = self.root.create_window(0, 0, 16, 16, 0, X.CopyFromParent)
        probe.map()
        self.x.flush()
        try:
            wait_for(f"{name} to frame a window",
                     lambda: probe.get_full_property(extents, X.AnyPropertyType))
        finally:
            probe.destroy()
            self.x.flush()

    def stop(self):
        if self.window_manager and self.window_manager.poll() is None:
            # The whole session: a manager started through dbus-run-session has children.
            try:
                os.killpg(self.window_manager.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for proc in (self.window_manager, self.proc):
            end_process(proc)
        self.log.close()
        if self.wm_runtime:
            shutil.rmtree(self.wm_runtime, ignore_errors=True)

    # Windows. xdotool's name search ignores case, and the program's title ("huevane",
    # from its file name) differs from the window caption only in case, so windows are
    # told apart here by their exact name.
    def top_windows(self, title):
        return self.find_windows(title, viewable=True)

    def windows_left(self, title):
        return self.find_windows(title, viewable=False)

    def find_windows(self, title, viewable):
        net_name = self.atom("_NET_WM_NAME")
        utf8 = self.atom("UTF8_STRING")
        found = []
        for window in self.client_windows():
            try:
                prop = window.get_full_property(net_name, utf8)
                if prop is None or prop.value.decode() != title:
                    continue
                if viewable and window.get_attributes().map_state != X.IsViewable:
                    continue
                found.append(self.sighting(window))
            except Exception:  # the window went away while we looked
                continue
        return found

    def sighting(self, window):
        """The X window as a Window: its client area where it stands on the screen, its
        outer frame with the frame the window manager tells (_NET_FRAME_EXTENTS), or,
        where it tells none on the window itself (i3) and frame_window says so, the
        window manager's frame window round it (the root's child that holds it)."""
        g = window.get_geometry()
        pos = self.root.translate_coords(window, 0, 0)
        client = (pos.x, pos.y, g.width, g.height)
        outer = client
        if self.window_manager:
            prop = window.get_full_property(self.atom("_NET_FRAME_EXTENTS"),
                                            X.AnyPropertyType)
            if prop and len(prop.value) == 4:
                el, er, et, eb = prop.value
                outer = (client[0] - el, client[1] - et, client[2] + el + er,
                         client[3] + et + eb)
            elif self.frame_window and (frame := self.frame_of(window)):
                outer = frame
            else:
                outer = None
        return Window(outer, client, handle=window)

    def frame_of(self, window):
        """Where the root's child that holds the window stands, or None for a window of
        the root's own."""
        while (parent := window.query_tree().parent) != self.root:
            window = parent
        g = window.get_geometry()
        return (g.x, g.y, g.width + 2 * g.border_width, g.height + 2 * g.border_width) \
            if window != self.root else None

    def client_windows(self):
        """The top-level windows: the root's children, and, under a window manager, the
        windows it has put inside its frames (kwin puts a wrapper between the two)."""
        windows = []
        for child in self.root.query_tree().children:
            windows.append(child)
            if self.window_manager:
                try:
                    inside = child.query_tree().children
                    windows += inside
                    for window in inside:
                        windows += window.query_tree().children
                except Exception:  # the frame went away while we looked
                    pass
        return windows

    def property_names(self, window, name):
        """The atoms' names in the window's property name (a list of atoms)."""
        prop = window.handle.get_full_property(self.atom(name), X.AnyPropertyType)
        return [self.x.get_atom_name(atom) for atom in (prop.value if prop else [])]

    def close_window(self, window):
        """Closes the window as a user does: Alt+F4 under a window manager that takes it,
        otherwise the request its close button sends."""
        if self.can("alt_f4"):
            # Alt+F4 closes the window the window manager holds active; after a restore on a
            # busy machine it may not have made ours active yet.
            def active():
                if self.active_window() == window.handle.id:
                    return True
                self.xdotool("windowactivate", str(window.handle.id))
                return False

            wait_for("the window manager to hold the window active", active, interval=0.5)
            self.xdotool("key", "alt+F4")
        else:
            self.close_politely(window.handle)

    def active_window(self):
        """The window the window manager holds active, or None."""
        prop = self.root.get_full_property(self.atom("_NET_ACTIVE_WINDOW"),
                                           X.AnyPropertyType)
        return prop.value[0] if prop and len(prop.value) else None

    def close_politely(self, window):
        """Asks the window to close the way a window manager's close button does."""
        protocols = self.atom("WM_PROTOCOLS")
        delete = self.atom("WM_DELETE_WINDOW")
        offered = window.get_full_property(protocols, X.AnyPropertyType)
        if offered is None or delete not in offered.value:
            raise Failure("the main window does not take WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=0)
        self.x.flush()

    def icon_sizes(self, window):
        """The sizes in the window's _NET_WM_ICON, each with at least one opaque pixel."""
        prop = window.handle.get_full_property(self.atom("_NET_WM_ICON"), X.AnyPropertyType)
        data, sizes = list(prop.value) if prop else [], []
        while len(data) >= 2:
            width, height = data[0], data[1]
            pixels, data = data[2:2 + width * height], data[2 + width * height:]
            if len(pixels) == width * height and any(p >> 24 for p in pixels):
                sizes.append((width, height))
        return sorted(sizes)

    def focus_elsewhere(self, window):
        focus = self.x.get_input_focus().focus
        focus = focus.id if hasattr(focus, "id") else focus
        if focus == window.handle.id:
            return None
        return f"it is in window {focus:#x}, the window is {window.handle.id:#x}"

    def owner(self, dialog):
        """The window the dialog is transient for (WM_TRANSIENT_FOR), or None."""
        transient = dialog.handle.get_wm_transient_for()
        return transient and self.sighting(transient)

    def minimise_and_restore(self, window):
        """The window manager offers minimising and neither maximising nor resizing (the
        window's _NET_WM_ALLOWED_ACTIONS); minimised and restored, the window keeps its
        place, and its state says it is neither hidden nor maximised."""
        actions = self.property_names(window, "_NET_WM_ALLOWED_ACTIONS")
        if "_NET_WM_ACTION_MINIMIZE" not in actions or any(
                action.startswith(("_NET_WM_ACTION_MAXIMIZE", "_NET_WM_ACTION_RESIZE"))
                for action in actions):
            raise Failure(f"the window manager allows {actions}: expected minimising, and "
                          "neither maximising nor resizing")
        self.xdotool("windowminimize", "--sync", str(window.handle.id))
        self.xdotool("windowactivate", str(window.handle.id))
        wait_for("the window to come back",
                 lambda: window.handle.get_attributes().map_state == X.IsViewable)
        # openbox animates the restoring: the frame passes through other places on its way.
        try:
            wait_for("the window back in its place",
                     lambda: self.sighting(window.handle).client == window.client,
                     deadline=DEADLINE / 4)
        except TimedOut:
            raise Failure(f"minimised and restored, the window moved from {window.client} to "
                          f"{self.sighting(window.handle).client}")
        names = self.property_names(window, "_NET_WM_STATE")
        if any(name in ("_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_VERT",
                        "_NET_WM_STATE_MAXIMIZED_HORZ") for name in names):
            raise Failure(f"minimised and restored, the window's state is {names}")

    # Input and pictures.
    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], check=True, env=self.tool_env())

    def click_at(self, x, y, ready=None):
        # On a server of several screens the pointer is moved onto the program's.
        move = ["mousemove", *(("--screen", str(self.screen)) if self.screen else ()),
                str(x), str(y)]
        if ready is None:
            self.xdotool(*move, "click", "1")
            return
        self.xdotool(*move)
        wait_for("the program to have the pointer", ready)
        self.xdotool("click", "1")

    def keys(self, *keys):
        self.xdotool("key", "--delay", "20", *keys)

    def screenshot(self):
        """The whole screen as rows of RGB bytes, read straight from the server (a desk is
        photographed often: at 2048 x 1536 a conversion by ImageMagick costs a second or
        two on a busy machine)."""
        width, height = self.size
        visual = self.x.screen().root_visual
        visuals = [v for d in self.x.screen().allowed_depths for v in d.visuals
                   if v.visual_id == visual]
        formats = {f.depth: f.bits_per_pixel for f in self.x.display.info.pixmap_formats}
        step = formats.get(self.x.screen().root_depth, 0) // 8
        if (not visuals or (visuals[0].red_mask, visuals[0].green_mask, visuals[0].blue_mask)
                != (0xFF0000, 0xFF00, 0xFF) or step != 4
                or self.x.display.info.image_byte_order != X.LSBFirst):
            raise Failure("the X server's screen is not BGRX of 8 bits a colour")
        pixels = self.root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
        if len(pixels) != step * width * height:
            raise Failure(f"the X server gave {len(pixels)} bytes for a {width} x {height} "
                          "screen")
        rgb = bytearray(3 * width * height)
        rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::step], pixels[1::step], pixels[0::step]
        return Picture(bytes(rgb), self.size)

    def clipboard(self):
        """The clipboard's text as UTF-8, asked of its owner through a window of our own,
        or None while nobody offers one."""
        x = self.connect()
        try:
            window = x.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
            prop = x.intern_atom("HUEVANE_E2E_CLIPBOARD")
            window.convert_selection(x.intern_atom("CLIPBOARD"), x.intern_atom("UTF8_STRING"),
                                     prop, X.CurrentTime)
            x.flush()
            end = time.monotonic() + 5
            while time.monotonic() < end:
                while x.pending_events():
                    event = x.next_event()
                    if event.type == X.SelectionNotify:
                        if event.property == X.NONE:
                            return None
                        got = window.get_full_property(prop, X.AnyPropertyType)
                        return got.value.decode(errors="replace") if got else None
                time.sleep(0.02)
            return None
        finally:
            x.close()


class NestedCompositor(Desk):
    """A Wayland compositor whose output is a window on a private Xvfb (nested): it takes
    that server's input, made with xdotool. socket and runtime: its Wayland socket's name
    and the runtime directory that holds it; the clipboard is read there with wl-paste."""

    def xdotool(self, *args):
        self.nested.xdotool(*args)

    def keys(self, *keys):
        self.nested.keys(*keys)

    def wayland_env(self, **extra):
        return clean_env(WAYLAND_DISPLAY=self.SOCKET, XDG_RUNTIME_DIR=self.runtime, **extra)

    def clipboard(self):
        try:
            got = subprocess.run(["wl-paste", "--no-newline"], capture_output=True,
                                 env=self.wayland_env(), timeout=5)
        except subprocess.TimeoutExpired:
            return None
        return got.stdout.decode(errors="replace") if got.returncode == 0 else None


class Weston(NestedCompositor):
    """A Wayland compositor (weston's desktop shell, CPU rendering) whose output is a window
    in the top left corner of a private Xvfb. Weston hands that server's input, made with
    xdotool, to its Wayland clients: Debian's weston has no other way to inject input.
    The compositor itself says where the windows are (its scene graph, with --debug) and
    photographs its output (weston-screenshooter, also --debug), both in device pixels.

    Weston places its pointer where the nested server's pointer enters the output window,
    and from then on follows only the pointer's relative motion. So the nested server is
    larger than the output window by MARGIN each way: the pointer can leave the window
    and enter it again, which puts weston's pointer back in its place.

    The compositor places the window, tells nobody where the focus is, and the title bar
    is the one Qt draws (closed by its close button). shell: weston's shell (its desktop
    shell, or one that offers no desktop shell protocol, where no input is sent); refusal:
    the line the program refuses the compositor with, where it must (Desk.refusal)."""

    TOOLS = ("Xvfb", "xdotool", "weston", "weston-debug", "weston-screenshooter", "convert",
             "wl-paste")
    CAN = frozenset({"input", "clipboard", "killable"})
    SOCKET = "wayland-e2e"
    MARGIN = 64

    def __init__(self, workdir, size, scale, shell="desktop-shell.so", refusal=None,
                 name="wayland"):
        super().__init__(name)
        self.size, self.scale, self.refusal = size, scale, refusal
        self.proc = self.runtime = self.nested = None
        # Weston's shells are modules, and a release may drop one (Debian unstable's weston
        # has no fullscreen shell): a desk without its shell is not this desk.
        if not glob.glob(f"/usr/lib/*/weston/{shell}") + glob.glob(f"/usr/lib/weston/{shell}"):
            raise Skipped(f"this system's weston has no {shell} module")
        try:
            self.nested = XServer(workdir, (size[0] + self.MARGIN, size[1] + self.MARGIN))
            self.start_weston(workdir, [f"--scale={scale}", f"--width={size[0] // scale}",
                                        f"--height={size[1] // scale}", f"--shell={shell}"])
            # Its one output window, named by the X backend after the X screen.
            self.output_windows = [("screen0", 0, *size)]
            if shell != "desktop-shell.so":
                self.capabilities -= {"input", "clipboard"}
                wait_for(f"weston's {shell} to come up", self.scene_graph)
                return
            wait_for("weston's desktop shell to come up",
                     lambda: "background for output" in self.scene_graph())
            wait_for("weston's output window on the nested X server", self.output_window_shown)
            self.point_at(size[0] // 2, size[1] // 2)
        except BaseException:
            self.stop()
            raise

    def start_weston(self, workdir, options, outputs=""):
        """Starts weston on the nested server with the options and [output] sections
        given; its runtime directory, with the socket, is private and short, its log and
        configuration go to workdir. No on-screen keyboard (weston's own would pop up over
        the window whenever a text box takes the focus) and no panel, whose launcher a
        stray click would turn into a terminal over the window."""
        self.runtime = private_dir("weston")
        self.shots = tempfile.mkdtemp(prefix="weston-shots-", dir=workdir)
        config = os.path.join(workdir, "weston.ini")
        with open(config, "w") as f:
            f.write("[input-method]\npath=\n[shell]\npanel-position=none\n" + outputs)
        with open(os.path.join(workdir, "weston.log"), "wb") as log:
            self.proc = subprocess.Popen(
                ["weston", f"--config={config}", "--backend=x11-backend.so", "--use-pixman",
                 "--debug", "--idle-time=0", f"--socket={self.SOCKET}", *options],
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                env=clean_env(DISPLAY=self.nested.display, XDG_RUNTIME_DIR=self.runtime),
                start_new_session=True)

    def client_env(self, runtime):
        return dict(WAYLAND_DISPLAY=self.SOCKET, XDG_RUNTIME_DIR=self.runtime,
                    QT_QPA_PLATFORM="wayland")

    def kill(self):
        self.proc.kill()
        self.proc.wait()

    def scene_graph(self):
        if self.proc.poll() is not None:
            raise Failure(f"weston ended with {describe_exit(self.proc.returncode)} "
                          "(see weston.log)")
        got = subprocess.run(["weston-debug", "scene-graph"], capture_output=True,
                             env=self.wayland_env(), timeout=DEADLINE)
        return got.stdout.decode(errors="replace") if got.returncode == 0 else ""

    def stop(self):
        end_process(self.proc)
        if self.nested:
            self.nested.stop()
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)

    # Windows: the top-level views of the scene graph, by title, in logical pixels.
    def views(self, title):
        """(position, opaque) of each top-level view titled title: the whole surface with
        the title bar the client draws, and what it paints opaque, its client area."""
        found = []
        view = None
        for line in self.scene_graph().splitlines():
            line = line.strip()
            if line.startswith("View "):
                view = None
                match = re.search(r"role xdg_toplevel, .*top-level window '(.*)' of ", line)
                if match and match.group(1) == title:
                    view = {"heading": line}
                    found.append(view)
            elif view and (m := re.match(r"\[?(position|opaque): \((-?\d+), (-?\d+)\) -> "
                                         r"\((-?\d+), (-?\d+)\)", line)):
                x0, y0, x1, y1 = (int(v) for v in m.groups()[1:])
                view[m.group(1)] = (x0, y0, x1 - x0, y1 - y0)
        return [(view.get("position"), view.get("opaque") or (0, 0, 0, 0)) for view in found]

    def top_windows(self, title):
        return [self.sighting(position, opaque) for position, opaque in self.views(title)]

    def sighting(self, position, opaque):
        """A view as a Window, in device pixels of its one output."""
        def scaled(box):
            return box and tuple(round(v * self.scale) for v in box)

        return Window(scaled(position), scaled(opaque), logical=position)

    def at_device(self, x, y):
        """Logical point x, y of the output in device pixels."""
        return round(x * self.scale), round(y * self.scale)

    def close_window(self, window):
        """Closes the window with the close button of the title bar Qt draws."""
        x, y, width, _ = window.logical
        self.click_at(*self.at_device(x + width - 18, y + 14))

    def cursor(self):
        """Where weston shows the pointer's image (device pixels), or None: the cursor
        view of its scene graph on an output, whose corner lies a hotspot away from the
        pointer."""
        for view in self.scene_graph().split("View ")[1:]:
            if "wl_pointer-cursor" in view.split("\n", 1)[0]:
                m = re.search(r"position: \((-?\d+), (-?\d+)\)", view)
                if m and self.shows(int(m.group(1)), int(m.group(2))):
                    return self.at_device(int(m.group(1)), int(m.group(2)))
        return None

    def shows(self, x, y):
        """Whether logical point x, y lies on an output: on weston's one output, wherever
        its cursor may be."""
        return True

    @staticmethod
    def near(at, x, y, reach=40):
        """Whether a cursor image at `at` belongs to a pointer at x, y (its hotspot lies
        within reach)."""
        return at is not None and abs(at[0] - x) <= reach and abs(at[1] - y) <= reach

    def output_window_shown(self):
        """Whether every output's window (output_windows: name, x, width and height in
        device pixels) is mapped at its output's place on the nested server, so that the
        nested server's coordinates are the desk's; moves those that are not (weston opens
        them all in the corner)."""
        placed = 0
        net_name = self.nested.atom("_NET_WM_NAME")
        for window in self.nested.root.query_tree().children:
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    continue
                title = window.get_full_property(net_name, X.AnyPropertyType)
                title = title.value.decode() if title else ""
                for name, left, width, height in self.output_windows:
                    if title.endswith(f" - {name}"):
                        if self.nested.sighting(window).client == (left, 0, width, height):
                            placed += 1
                        else:
                            window.configure(x=left, y=0)
                            self.nested.x.flush()
            except Exception:  # the window went away while we looked
                continue
        return placed == len(self.output_windows)

    def point_at(self, x, y):
        """Moves the pointer to x, y of the output (device pixels) and waits until weston
        shows it there. If weston keeps showing it elsewhere, it has missed the pointer
        entering its window (it races the window's mapping, and under load it loses):
        the pointer is taken off the output window and brought back in until weston has
        it in place. It ends inside: on a bare X server the keys go to the window under
        the pointer."""
        away = [str(v - self.MARGIN // 2) for v in self.nested.size]
        here = [str(x), str(y)]
        # Moved off its place and back, so that weston sees a motion even when the
        # pointer already stands at x, y.
        self.xdotool("mousemove", str(x + 1), str(y + 1), "mousemove", *here)
        seen = []

        def arrived():
            at = self.cursor()
            if self.near(at, x, y):
                return True
            # The same wrong place twice: weston has taken the motion, not the place.
            if seen and seen[-1] == at:
                print(f"weston shows the pointer's image at {at}, not near {x},{y}: the "
                      "pointer leaves the output window and comes back", flush=True)
                self.xdotool("mousemove", *away, "mousemove", *here)
                at = None
            seen.append(at)
            return False

        try:
            wait_for(f"weston's pointer at {x},{y}", arrived, interval=0.2)
        except Failure as failure:
            raise Failure(f"{failure}; its cursor image is at {self.cursor()}")

    def click_at(self, x, y, ready=None):
        """A left click at x, y (device pixels), once weston has the pointer there:
        otherwise it would take the click at the pointer's old place."""
        self.point_at(x, y)
        if ready is not None:
            wait_for("the program to have the pointer", ready)
        self.xdotool("click", "1")

    def screenshot(self):
        """The outputs as weston draws them, photographed by weston itself."""
        for old in os.listdir(self.shots):
            os.remove(os.path.join(self.shots, old))
        subprocess.run(["weston-screenshooter"], cwd=self.shots, check=True,
                       capture_output=True, env=self.wayland_env(), timeout=DEADLINE)
        taken = [f for f in os.listdir(self.shots) if f.endswith(".png")]
        if len(taken) != 1:
            raise Failure(f"weston-screenshooter left {taken!r}, expected one picture")
        path = os.path.join(self.shots, taken[0])
        rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                             capture_output=True).stdout
        return Picture(rgb, self.size)


def weston_major():
    """The major version of the weston on the search path (0 where it does not say)."""
    got = subprocess.run(["weston", "--version"], capture_output=True, text=True,
                         env=clean_env(), timeout=DEADLINE)
    version = re.search(r"weston (\d+)\.", got.stdout + got.stderr)
    return int(version.group(1)) if version else 0


class SideBySide:
    """What a desk of several outputs side by side shares: outputs, each (name, logical x,
    logical width, logical height, scale), placed from the left at y 0, and the desk's
    device pixels, those of its screenshot: each output starts at its logical x and spans
    its own device pixels, so a point of an output at scale s lies at its corner plus s
    times its offset within it. A desk says besides whether its compositor tells a
    surface which outputs it has left (tells_leave), moves a window to an output
    (move_window), and has the next window open on an output (open_on)."""

    scale = None  # no one scale: see at_device()

    def side_by_side(self, outputs, names):
        """Places outputs, (width, height, scale) each, side by side under names."""
        self.outputs, x = [], 0
        for name, (width, height, scale) in zip(names, outputs):
            self.outputs.append((name, x, width, height, scale))
            x += width
        self.size = (max(x + w * s for _, x, w, _, s in self.outputs),
                     max(h * s for _, _, _, h, s in self.outputs))

    def output_at(self, x, y):
        """The output (name, x, width, height, scale) that holds logical point x, y."""
        for output in self.outputs:
            _, left, width, height, _ = output
            if left <= x < left + width and 0 <= y < height:
                return output
        return None

    def at_device(self, x, y):
        """Logical point x, y in device pixels of the output that holds it."""
        output = self.output_at(x, y)
        if output is None:
            raise Failure(f"no output holds the point {x},{y}")
        _, left, _, _, scale = output
        return left + round((x - left) * scale), round(y * scale)

    def on_device(self, box):
        """A box in logical pixels (x, y, width, height) in the device pixels of the
        output its corner is on; (0, 0, 0, 0) off every output."""
        x, y, width, height = box
        output = self.output_at(x, y)
        if output is None:
            return (0, 0, 0, 0)
        return (*self.at_device(x, y), round(width * output[4]), round(height * output[4]))

    def sighting(self, position, client, handle=None):
        """A window whose whole (title bar included) is position and whose client area is
        client, both in logical pixels, as a Window on the desk."""
        if position is None:  # not placed yet
            return Window(None, self.on_device(client), handle=handle)
        x, y, width, height = position
        first, last = self.output_at(x, y), self.output_at(x + width - 1, y + height - 1)
        return Window(self.on_device(position), self.on_device(client),
                      first[0] if first and first == last else None, handle, position)

    def surface_size(self, window):
        return window.logical[2:]


class WestonOutputs(SideBySide, Weston):
    """Weston with several outputs side by side, each at a scale of its own: one window
    per output on the nested Xvfb, each moved to where its output lies in the compositor's
    logical space (weston opens them all in the corner). Outputs are (width, height,
    scale), the size in logical pixels. The desk's device pixels are those of the nested
    server, which weston-screenshooter draws alike. It opens a window on the output under
    the pointer and moves it by a drag; weston 10 (Debian 12's) never tells a surface it
    has left an output, a later one (Debian 13's weston 14) does. The program logs its
    Wayland protocol here: it shows which outputs the compositor told its window it is
    on."""

    CAN = frozenset({"input", "clipboard", "outputs", "protocol_log"})

    def __init__(self, workdir, outputs, name="weston-outputs"):
        Desk.__init__(self, name)
        if weston_major() > 10:
            self.capabilities.add("tells_leave")
        # The desk as weston-screenshooter draws it.
        self.side_by_side(outputs, [f"X{n}" for n in range(1, len(outputs) + 1)])
        self.output_windows = [(name, left, width * scale, height * scale)
                               for name, left, width, height, scale in self.outputs]
        self.proc = self.runtime = self.nested = None
        try:
            self.nested = XServer(workdir, (self.size[0] + self.MARGIN,
                                            self.size[1] + self.MARGIN))
            self.start_weston(
                workdir, [f"--output-count={len(self.outputs)}"],
                "".join(f"[output]\nname={name}\nmode={width}x{height}\nscale={scale}\n"
                        for name, _, width, height, scale in self.outputs))
            wait_for("weston's desktop shell to come up on every output",
                     lambda: all(f"background for output {name}" in self.scene_graph()
                                 for name, *_ in self.outputs))
            wait_for("weston's output windows in place on the nested X server",
                     self.output_window_shown)
            name, x, width, height, scale = self.outputs[0]
            self.point_at(*self.at_device(x + width // 2, height // 2))
        except BaseException:
            self.stop()
            raise

    def sighting(self, position, opaque):
        return SideBySide.sighting(self, position, opaque)

    def shows(self, x, y):
        return self.output_at(x, y) is not None

    def open_on(self, output):
        """The next window opens on the output: the pointer is put in its middle."""
        _, left, width, height, _ = next(o for o in self.outputs if o[0] == output)
        self.point_at(*self.at_device(left + width // 2, height // 2))

    def move_window(self, window, output):
        """Moves the window onto the output named, to the middle of it."""
        _, left, width, _, _ = next(o for o in self.outputs if o[0] == output)
        self.drag_window(window, left + (width - window.logical[2]) // 2)

    def drag_window(self, window, target, title="Huevane"):
        """Moves the window sideways until its left edge stands at logical x target, the
        way weston offers to: the super key held, dragged with the left button. Weston
        follows the pointer only within the output window where a drag began, so it
        takes a drag on each output on the way, each gripping the window where it lies on
        that output and going no further than its edge."""
        for _ in range(2 * len(self.outputs)):
            x, y, width, _ = window.logical
            if abs(x - target) <= 2:
                return
            best = None
            for _, left, size, _, _ in self.outputs:
                part = (max(x, left), min(x + width, left + size))
                if part[0] >= part[1] - 10:
                    continue
                if target > x:
                    grip = part[0] + 5
                    travel = min(target - x, left + size - 2 - grip)
                else:
                    grip = part[1] - 5
                    travel = max(target - x, left + 1 - grip)
                if best is None or abs(travel) > abs(best[1]):
                    best = (grip, travel)
            grip, travel = best
            start = self.at_device(grip, y + 60)  # below the title bar
            scale = self.output_at(grip, y + 60)[4]
            self.point_at(*start)
            self.xdotool("keydown", "super", "mousedown", "1")
            try:
                end = start[0] + round(travel * scale)
                # A hand's drag ends in small motions, and weston needs them: it tells a
                # window which outputs it is on one motion late.
                for step in [start[0] + round(travel * scale * k / 4) for k in (1, 2, 3)] \
                        + [end, end + scale, end]:
                    self.xdotool("mousemove", str(step), str(start[1]))
            finally:
                self.xdotool("mouseup", "1", "keyup", "super")
            window = wait_for("the window to follow the drag", lambda: next(
                (w for w in self.top_windows(title) if w.logical[0] != x), None))
        raise Failure(f"dragged, the window stands at {window.logical}, not at x {target}")


@dataclasses.dataclass(frozen=True)
class SwayNode:
    """What sway's tree says of a window besides its place: its container's id, the
    output the tree has it on, its client surface in logical pixels, whether it floats."""
    id: int
    output: str
    client: tuple
    floating: bool


class Sway(SideBySide, Desk):
    """sway on headless outputs side by side (wlroots' headless backend, CPU rendering),
    named HEADLESS-1, HEADLESS-2... by wlroots. Unlike weston 10, sway tells a surface both
    which outputs it has entered and which it has left. It says through its IPC (swaymsg)
    where each window is and on which output; it opens a window on the focused output,
    draws the title bar itself, and moves and closes a window by command; grim
    photographs one output at a time in that output's device pixels, and the desk's
    screenshot puts them side by side. Sway scales a buffer painted for another scale by
    repeating or dropping its pixels, so at a whole scale such a window looks right: the
    scale a window is painted at is read from its buffers' size in its protocol log.
    There are no input devices: keys and clicks are not sent here, nor is the clipboard
    read.

    Sway refuses to run as root; run by root, it runs as the unprivileged user "nobody",
    in a runtime directory and home of its own that this user owns, and the program gets
    a runtime directory of its own with the socket named by its full path."""

    TOOLS = ("sway", "swaymsg", "grim")
    CAN = frozenset({"outputs", "tells_leave", "protocol_log"})

    def __init__(self, workdir, outputs, name="sway-outputs"):
        Desk.__init__(self, name)
        self.side_by_side(outputs, [f"HEADLESS-{n}" for n in range(1, len(outputs) + 1)])
        self.proc = None
        self.runtime = private_dir("sway")
        self.home = private_dir("sway-home")
        try:
            self.start(workdir)
        except BaseException:
            self.stop()
            raise

    def start(self, workdir):
        # No bar, no Xwayland; a device mode for each output, for the scale to make the
        # logical size given (a headless output takes any mode as a custom one).
        config = os.path.join(self.home, "config")
        with open(config, "w") as f:
            f.write("xwayland disable\n")
            for name, x, width, height, scale in self.outputs:
                f.write(f"output {name} mode --custom {width * scale}x{height * scale} "
                        f"position {x} 0 scale {scale}\n")
        user = {}
        if os.getuid() == 0:
            nobody = pwd.getpwnam("nobody")
            for path in (self.runtime, self.home, config):
                os.chown(path, nobody.pw_uid, nobody.pw_gid)
            user = dict(user=nobody.pw_uid, group=nobody.pw_gid, extra_groups=[])
        with open(os.path.join(workdir, "sway.log"), "wb") as log:
            self.proc = subprocess.Popen(
                ["sway", "--config", config], stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT, start_new_session=True, **user,
                env=clean_env(HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                              WLR_BACKENDS="headless", WLR_HEADLESS_OUTPUTS=str(len(self.outputs)),
                              WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1"))
        self.ipc = wait_for("sway's IPC socket", lambda: self.socket(r"sway-ipc\..*\.sock"))
        self.display = wait_for("sway's Wayland socket", lambda: self.socket(r"wayland-\d+"))
        want = {name: (x, 0, width, height, float(scale))
                for name, x, width, height, scale in self.outputs}
        shown = {}

        def configured():
            shown.clear()
            shown.update({o["name"]: (o["rect"]["x"], o["rect"]["y"], o["rect"]["width"],
                                      o["rect"]["height"], o["scale"])
                          for o in self.swaymsg("-t", "get_outputs") if o.get("active")})
            return shown == want

        try:
            wait_for("sway's outputs as configured", configured)
        except Failure:
            raise Failure(f"sway's outputs (x, y, width, height, scale): {shown}, "
                          f"expected {want} (see sway.log)")

    def socket(self, pattern):
        self.check_running()
        names = [n for n in os.listdir(self.runtime) if re.fullmatch(pattern, n)]
        return os.path.join(self.runtime, names[0]) if len(names) == 1 else None

    def check_running(self):
        if self.proc.poll() is not None:
            raise Failure(f"sway ended with {describe_exit(self.proc.returncode)} "
                          "(see sway.log)")

    def stop(self):
        end_process(self.proc)
        for path in (self.runtime, self.home):
            shutil.rmtree(path, ignore_errors=True)

    def client_env(self, runtime):
        """The program's Wayland platform on this sway, in a runtime directory of its own."""
        return dict(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=self.display,
                    XDG_RUNTIME_DIR=runtime)

    def swaymsg(self, *args):
        self.check_running()
        got = subprocess.run(["swaymsg", "--raw", "--socket", self.ipc, *args],
                             capture_output=True, env=clean_env(), timeout=DEADLINE)
        if got.returncode != 0:
            raise Failure(f"swaymsg {' '.join(args)}: exit code {got.returncode}: "
                          f"{(got.stdout + got.stderr).decode(errors='replace').strip()}")
        return json.loads(got.stdout)

    def command(self, text):
        """Runs a sway command; fails unless sway says it succeeded."""
        replies = self.swaymsg(text)
        if not all(reply.get("success") for reply in replies):
            raise Failure(f"sway refused {text!r}: {replies}")

    def top_windows(self, title):
        """The windows titled title, as sway's tree places them: the whole of each with
        the title bar and border sway draws round it, and its client surface."""
        found = []

        def walk(node, output):
            if node.get("type") == "output":
                output = node["name"]
            if node.get("name") == title and node.get("type") in ("con", "floating_con") \
                    and "window_rect" in node and not node.get("nodes"):
                outer, inner = node["rect"], node["window_rect"]
                client = (outer["x"] + inner["x"], outer["y"] + inner["y"],
                          inner["width"], inner["height"])
                found.append(self.sighting(
                    (outer["x"], outer["y"], outer["width"], outer["height"]), client,
                    SwayNode(node["id"], output, client, node["type"] == "floating_con")))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child, output)

        walk(self.swaymsg("-t", "get_tree"), None)
        return found

    def surface_size(self, window):
        return window.handle.client[2:]

    def window_problems(self, window):
        problems = []
        if not window.handle.floating:
            problems.append("sway tiles the window: its fixed size does not make it float")
        if window.handle.output != window.output:
            problems.append(f"sway's tree has the window on {window.handle.output}, its "
                            f"place {window.logical} on {window.output}")
        return problems

    def open_on(self, output):
        """The next window opens on the output: sway opens it on the focused one."""
        self.command(f"focus output {output}")

    def move_window(self, window, output):
        self.command(f"[con_id={window.handle.id}] move container to output {output}")

    def close_window(self, window):
        """Closes the window as sway's own binding for it does (kill)."""
        self.command(f"[con_id={window.handle.id}] kill")

    def screenshot(self):
        """Every output photographed by grim in its own device pixels, placed side by
        side as at_device() counts."""
        width, height = self.size
        rgb = bytearray(3 * width * height)
        for name, x, w, h, scale in self.outputs:
            got = subprocess.run(["grim", "-t", "ppm", "-s", str(scale), "-o", name, "-"],
                                 capture_output=True, timeout=DEADLINE,
                                 env=clean_env(WAYLAND_DISPLAY=self.display,
                                               XDG_RUNTIME_DIR=self.runtime))
            if got.returncode != 0:
                raise Failure(f"grim -o {name}: exit code {got.returncode}: "
                              f"{got.stderr.decode(errors='replace').strip()}")
            match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", got.stdout)
            if not match:
                raise Failure(f"grim -o {name} gave no 8-bit PPM picture")
            size = (int(match.group(1)), int(match.group(2)))
            if size != (w * scale, h * scale):
                raise Failure(f"grim -o {name} gave {size[0]} x {size[1]} pixels, expected "
                              f"the output's {w * scale} x {h * scale}")
            pixels = got.stdout[match.end():]
            if len(pixels) != 3 * size[0] * size[1]:
                raise Failure(f"grim -o {name} gave {len(pixels)} bytes of pixels")
            row = 3 * size[0]
            for y in range(size[1]):
                start = 3 * (y * width + x)
                rgb[start:start + row] = pixels[y * row:(y + 1) * row]
        return Picture(bytes(rgb), self.size)


class Cage(Desk):
    """The kiosk compositor cage on wlroots' one headless output (CPU rendering). It runs
    one client, which it starts itself, and maximises every window: the desk's server
    starts when the program is launched on it (launch), and ends when the program does,
    always with exit code 0 (the program's own is not known here). There are no input
    devices and no IPC: grim photographs the output, and the window is found by its title
    in the program's protocol log and by its pixels on the plain desk, the box of what is
    not the desk's colour being its outer frame (with the title bar Qt draws), its client
    area placed inside it by client_area(picture, outer, scale), which the desk's
    definition gives. Nothing closes it but its program's end.

    Cage refuses to run as root; run by root, it runs as the unprivileged user "nobody",
    as Sway does, and so does the program it starts, in a runtime directory and home of
    their own that this user owns. The program is then run from a copy in that home,
    which this user can reach wherever the build lives (a checkout in root's home is
    closed to it); it needs no library from the build tree."""

    TOOLS = ("cage", "grim", "sh")
    CAN = frozenset({"protocol_log"})

    def __init__(self, workdir, client_area, name="cage"):
        super().__init__(name)
        # The size of wlroots' headless output, at scale 1, as the first screenshot shows.
        self.workdir, self.client_area, self.size = workdir, client_area, None
        self.proc = self.log = self.program_log = None
        self.runtime = private_dir("cage")
        self.home = private_dir("cage-home")
        self.user = {}
        if os.getuid() == 0:
            nobody = pwd.getpwnam("nobody")
            for path in (self.runtime, self.home):
                os.chown(path, nobody.pw_uid, nobody.pw_gid)
            self.user = dict(user=nobody.pw_uid, group=nobody.pw_gid, extra_groups=[])

    def client_env(self, runtime):
        """Cage's runtime directory, where it tells its client the socket's name."""
        return dict(QT_QPA_PLATFORM="wayland", XDG_RUNTIME_DIR=self.runtime, HOME=self.home)

    def launch(self, command, env, stderr):
        """Starts cage with the program as its client. The program's stderr stays apart
        from cage's log: the shell that starts it hands it the file, then becomes it."""
        if self.proc:
            raise Failure("cage runs one client, and this desk's has been started")
        if self.user:
            command = [shutil.copy2(command[0], self.home), *command[1:]]
        fd = stderr.fileno()
        self.program_log = stderr.name
        self.log = open(os.path.join(self.workdir, "cage.log"), "wb")
        self.proc = subprocess.Popen(
            ["cage", "--", "sh", "-c", f'exec "$@" 2>&{fd} {fd}>&-', "sh", *command],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            pass_fds=(fd,), start_new_session=True, **self.user,
            env=dict(env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                     WLR_RENDERER="pixman"))
        return self.proc

    def program_pid(self, proc):
        """Cage's one child."""
        def child():
            self.check_running()
            try:
                with open(f"/proc/{proc.pid}/task/{proc.pid}/children") as f:
                    children = f.read().split()
            except OSError:
                return None
            return int(children[0]) if len(children) == 1 else None

        return wait_for("cage to start the program", child)

    def check_running(self):
        if self.proc.poll() is not None:
            raise Failure(f"cage ended with {describe_exit(self.proc.returncode)} "
                          "(see cage.log)")

    def stop(self):
        end_process(self.proc)
        if self.log:
            self.log.close()
        for path in (self.runtime, self.home):
            shutil.rmtree(path, ignore_errors=True)

    def top_windows(self, title):
        """The program's window, once its last title is title and it is painted."""
        if not self.proc:
            return []
        with open(self.program_log, "rb") as f:
            text = f.read().decode(errors="replace")
        titles = re.findall(r"xdg_toplevel[@#]\d+\.set_title\(\"(.*)\"\)$", text, re.M)
        if not titles or titles[-1] != title:
            return []
        picture = self.screenshot()
        # The desk's own colour, in the corner farthest from where cage puts a window.
        plain = bytes(picture.at(picture.width - 1, picture.height - 1)) * picture.width
        rows = [y for y in range(picture.height) if picture.row(y) != plain]
        if not rows:
            return []
        left, right = picture.width, 0
        for row in map(picture.row, rows):
            left = min(left, len(os.path.commonprefix([row, plain])) // 3)
            right = max(right, picture.width - len(os.path.commonprefix([row[::-1],
                                                                          plain])) // 3)
        outer = (left, rows[0], right - left, rows[-1] + 1 - rows[0])
        # A toolkit that sizes a maximised window as the compositor says covers the output:
        # its red swatch is then looked for anywhere in it.
        client = (self.client_area(picture, outer, self.scale)
                  or self.client_area(picture, outer, self.scale, anywhere=True))
        return [Window(outer, tuple(client), picture=picture)] if client else []

    def close_window(self, window):
        raise Failure("a kiosk offers no way to close its window: it closes when its "
                      "program ends")

    def screenshot(self):
        """The output, photographed by grim."""
        self.check_running()
        sockets = [n for n in os.listdir(self.runtime) if re.fullmatch(r"wayland-\d+", n)]
        if len(sockets) != 1:
            raise Failure(f"cage's runtime directory holds the sockets {sockets}, "
                          "expected one")
        got = subprocess.run(["grim", "-t", "ppm", "-"], capture_output=True,
                             timeout=DEADLINE, env=clean_env(WAYLAND_DISPLAY=sockets[0],
                                                             XDG_RUNTIME_DIR=self.runtime))
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", got.stdout)
        if got.returncode != 0 or not match:
            raise Failure(f"grim: exit code {got.returncode}, no 8-bit PPM picture: "
                          f"{got.stderr.decode(errors='replace').strip()}")
        size = (int(match.group(1)), int(match.group(2)))
        self.size = self.size or size
        if size != self.size:
            raise Failure(f"grim gave {size[0]} x {size[1]} pixels, where it gave "
                          f"{self.size[0]} x {self.size[1]} before")
        return Picture(got.stdout[match.end():], size)


# Qt draws the title bar itself where the compositor draws none. Its plain title bar
# (Qt 6.4) always offers minimise, maximise and close, whatever the window's hints and size
# limits say: on this fixed-size window the maximise button must do nothing a user can see.
# Its GNOME-like title bar (Qt 6.8 on GNOME) offers the buttons the desktop's settings
# portal names (close alone by default; none where no portal runs, as on this desk).
QT_TITLE_BAR_BUTTONS = ["minimise", "maximise", "close"]


class GnomeShell(Desk):
    """GNOME's shell as a headless Wayland compositor on a virtual monitor of size (device
    pixels) at scale (gnome_headless.HeadlessShell), driven through the D-Bus services the
    desktop's own tools use: screenshots, its window list, keys and the pointer.

    A window is found by its title in the shell's window list, which gives its frame's
    size and whether it has the focus; where it stands the shell tells the program, as the
    pointer's place on its surface when the desk puts the pointer over it
    (HeadlessShell.locate, from the program's protocol log, PROGRAM_LOG in workdir, where
    the cases' Program writes its stderr). Its client area is placed by
    client_area(picture, outer, scale), which the desk's definition gives: the title bar
    the program draws has the colour of its contents."""

    TOOLS = ("gnome-shell", "dbus-daemon", "wl-paste", "convert")
    CAN = frozenset({"input", "clipboard", "title_bar", "protocol_log", "tells_focus"})
    LOG = "gnome-shell.log"  # the shell's own output, in workdir
    PROGRAM_LOG = "huevane.stderr"  # the program's stderr, with its protocol log

    def __init__(self, workdir, size, scale, client_area, name="gnome"):
        from gnome_headless import HeadlessShell  # it builds on this module

        super().__init__(name)
        self.size, self.scale, self.client_area = size, scale, client_area
        self.program_log = os.path.join(workdir, self.PROGRAM_LOG)
        self.middle = None  # the middle of the window last located
        self.shell = HeadlessShell(workdir, size, scale, log_name=self.LOG)

    def check_running(self):
        self.shell.check_running()

    def client_env(self, runtime):
        return dict(**self.shell.client_env(), QT_QPA_PLATFORM="wayland")

    def stop(self):
        """Stops the shell with everything it started."""
        self.shell.stop()

    def top_windows(self, title):
        """The windows titled title in the shell's list, each located, once its client
        area is found and it is located in the same place again after the screenshot."""
        found = []
        for listed in self.shell.windows(title):
            if not os.path.exists(self.program_log):
                continue
            outer = self.shell.locate(self.program_log, self.middle)
            if outer is None and self.middle is not None:
                # Not where it was: a window that moved is looked for on the desk's middle.
                outer = self.shell.locate(self.program_log)
            if outer is None:
                raise Failure(f"the window titled {title!r} ({listed['width']} x "
                              f"{listed['height']} in the shell's list) is not under the "
                              f"pointer at {self.shell.pointer}, the desk's middle, "
                              + (f"nor where its middle was, {self.middle}: it moved"
                                 if self.middle else "where the shell centres a window"))
            if outer[2:] != (listed["width"], listed["height"]):
                raise Failure(f"the window titled {title!r} is {listed['width']} x "
                              f"{listed['height']} in the shell's list, but its protocol log "
                              f"makes its frame {outer}")
            self.middle = (outer[0] + outer[2] // 2, outer[1] + outer[3] // 2)
            picture = self.shell.screenshot()
            client = self.client_area(picture, outer, self.scale)
            # Found where it stands, not in passing: in the same place again after the
            # screenshot.
            if client and self.shell.locate(self.program_log, self.middle) == outer:
                found.append(Window(outer, tuple(client), handle=listed["id"], picture=picture,
                                    logical=tuple(v / self.scale for v in outer)))
        return found

    def focus_elsewhere(self, window):
        focused = [listed for listed in self.shell.windows() if listed["focus"]]
        if any(listed["id"] == window.handle for listed in focused):
            return None
        return (f"it is in {focused[0]['title']!r} (window {focused[0]['id']})" if focused
                else "no window has it")

    def title_bar_buttons(self, picture, window):
        """The buttons of the title bar the program draws on GNOME, left to right, each named by
        its shape, with its centre: the shapes drawn on the strip above the client area (as
        wide as it, below the title bar's rounded corners), right of the title (the shape
        over the window's middle), told apart by gaps wider than 4 logical pixels. The strip is
        plain; whatever differs from it is drawn, whether the window is active (black) or not
        (grey)."""
        scale = self.scale
        left, top, width, _ = window.outer
        client_left, bottom, client_width, _ = window.client
        plain = picture.at(left + width // 4, top + device(2, scale))

        def drawn(x, y):
            return max(abs(a - b) for a, b in zip(picture.at(x, y), plain)) > 40

        # Below the rounded top corners, whose curve would read as a shape at the edges.
        ink = [[y for y in range(top + device(10, scale), bottom) if drawn(x, y)]
                for x in range(client_left, client_left + client_width)]
        shapes = []  # [first column, last column, top row, bottom row]
        for i, rows in enumerate(ink):
            if not rows:
                continue
            x = client_left + i
            if shapes and x - shapes[-1][1] <= device(4, scale):
                shape = shapes[-1]
                shape[1], shape[2], shape[3] = x, min(shape[2], rows[0]), max(shape[3], rows[-1])
            else:
                shapes.append([x, x, rows[0], rows[-1]])
        middle = left + width // 2
        title = min(range(len(shapes)), default=None,
                    key=lambda i: max(shapes[i][0] - middle, middle - shapes[i][1], 0))
        if title is None:
            raise Failure(f"no title bar found above the window's client area {window.client}")
        buttons = []
        for x0, x1, y0, y1 in shapes[title + 1:]:
            centre = ((x0 + x1) // 2, (y0 + y1) // 2)
            if (y1 - y0) * 3 < x1 - x0:
                buttons.append(("minimise", centre))   # a bar
            elif drawn(*centre):
                buttons.append(("close", centre))      # a cross
            else:
                buttons.append(("maximise", centre))   # a hollow box
        return buttons

    def close_window(self, window):
        """The close button of Qt's plain title bar; the shell's own Alt+F4 where Qt draws
        its GNOME-like one, whose buttons depend on the desktop's settings portal."""
        buttons = self.title_bar_buttons(self.screenshot(), window)
        if [name for name, _ in buttons] == QT_TITLE_BAR_BUTTONS:
            self.click_at(*dict(buttons)["close"])
        else:
            self.keys("alt+F4")

    def keys(self, *keys):
        self.shell.keys(*keys)

    def click_at(self, x, y, ready=None):
        """A left click at x, y (device pixels). The motion and the button go through one
        input device, in order; ready (the program's own word that it has the pointer) is
        waited for before the button goes down, the pointer nudged off its place and back
        while it is not."""
        self.shell.move_pointer(x, y)
        if ready is not None:
            def handed():
                if ready():
                    return True
                self.shell.move_pointer(x + 1, y + 1)
                self.shell.move_pointer(x, y)
                return False

            wait_for("the program to have the pointer", handed, interval=0.2)
        self.shell.click(x, y)

    def screenshot(self):
        return self.shell.screenshot()

    def clipboard(self):
        return self.shell.clipboard()


class ProtocolLog:
    """A Wayland client's protocol log, as libwayland writes it with WAYLAND_DEBUG=client to
    the client's stderr: one line a message, "[time]  -> object@id.request(arguments)" for
    what the client sends, "[time] object@id.event(arguments)" for what it is sent; a later
    libwayland writes "#" for "@" and may name the event queue in braces after the time
    ("[time] {Default Queue}  -> object#id..."), read here as the first. A log with no such
    line, or a question whose messages are not in it, fails loudly: a change in the lines'
    shape must not read as "nothing happened".

    The log may hold several connections (the program asks the compositor for its figures
    on connections of its own, or on Qt's through a queue of its own), whose object numbers
    can coincide, and a connection gives the number of an output it released to the next
    object it makes; an output is therefore named through the registry's global it was
    bound from, which every connection shares, for as long as its object held the number."""

    LINE = re.compile(r"^\[\s*[\d:]+\.\d+\]\s+(?:\{[^}]*\}\s+)?(-> )?\s*(\w+)[@#](\d+)\.(\w+)"
                      r"\((.*)\)\s*$", re.M)
    OBJECT = re.compile(r"(\w+|\[unknown\])#(\d+)")

    def __init__(self, path, text=None):
        self.path = path
        if text is None:
            try:
                with open(path, "rb") as f:
                    text = f.read().decode(errors="replace")
            except OSError as error:
                raise Failure(f"cannot read the Wayland protocol log {path}: {error}")
        # (sent, interface, object id, message name, arguments, the line); objects in the
        # arguments are written "interface@id" whatever the log's own form.
        self.messages = [(bool(m[1]), m[2], m[3], m[4], self.OBJECT.sub(r"\1@\2", m[5]),
                          m[0].strip()) for m in self.LINE.finditer(text)]
        if not self.messages:
            raise Failure(f"{path} holds no line of a Wayland protocol log "
                          "(WAYLAND_DEBUG=client not set, or its lines changed shape)")

    def pointer_inside(self):
        """Whether the compositor last told the client that the pointer entered one of its
        surfaces (rather than left it)."""
        for sent, interface, _, name, _, _ in reversed(self.messages):
            if not sent and interface == "wl_pointer" and name in ("enter", "leave"):
                return name == "enter"
        return False

    def find(self, name, start=0, sent=None):
        """The index of the first message called name from start on, or -1."""
        for i in range(start, len(self.messages)):
            message = self.messages[i]
            if message[3] == name and sent in (None, message[0]):
                return i
        return -1

    def arguments(self, name, pattern, start=0):
        """The groups of pattern matched on the arguments of every message called name."""
        return [m.groups() for message in self.messages[start:]
                if message[3] == name and (m := re.fullmatch(pattern, message[4]))]

    def window_surface(self):
        """The object id of the client's first top-level surface: its main window's."""
        surface = self.arguments("get_xdg_surface", r"new id xdg_surface@\d+, wl_surface@(\d+)")
        if not surface:
            raise Failure(f"{self.path}: no get_xdg_surface request, the window's surface "
                          "is not known")
        return surface[0][0]

    OUTPUT_BIND = r'(\d+), "wl_output", \d+, new id (?:\[unknown\]|wl_output)@(\d+)'

    def output_bindings(self):
        """For each message that concerns a wl_output (an event to one, a surface's enter
        or leave naming one), by its index: the output's object id and the registry
        globals it may have been bound from then. An object id names an output from its
        bind to its release, after which the connection may give the id to another
        output; a bind while the id is still held comes from another connection, and
        while both hold it, and after a release that either may have sent, the id stands
        for every global bound to it."""
        if getattr(self, "_output_bindings", None) is None:
            live, at = {}, {}
            for i, (sent, interface, number, name, arguments, _) in enumerate(self.messages):
                if sent and name == "bind" and (m := re.fullmatch(self.OUTPUT_BIND, arguments)):
                    live.setdefault(m[2], []).append(m[1])
                elif sent and interface == "wl_output" and name == "release":
                    if len(live.get(number, ())) == 1:
                        del live[number]
                elif not sent and interface == "wl_output":
                    at[i] = (number, set(live.get(number, ())))
                elif not sent and interface == "wl_surface" and name in ("enter", "leave") \
                        and (m := re.fullmatch(r"wl_output@(\d+)", arguments)):
                    at[i] = (m[1], set(live.get(m[1], ())))
            self._output_bindings = at
        return self._output_bindings

    def output_name(self, index):
        """What names the output message index concerns: the name the compositor gave
        the output (wl_output.name, from version 4 on), else the registry global it was
        bound from ("global 13"). Fails when the log cannot tell which global that was,
        or which output a name was given to."""
        number, bound = self.output_bindings()[index]
        if len(bound) != 1:
            raise Failure(f"{self.path}: wl_output@{number} was bound from the globals "
                          f"{sorted(bound)}, expected one ({self.messages[index][5]!r})")
        glob = next(iter(bound))
        names = set()
        for i, (obj, globs) in self.output_bindings().items():
            message = self.messages[i]
            if message[3] != "name" or glob not in globs:
                continue
            if len(globs) > 1:
                raise Failure(f"{self.path}: cannot tell which output was named in "
                              f"{message[5]!r}: wl_output@{obj} was bound from the globals "
                              f"{sorted(globs)}")
            names.add(message[4][1:-1])
        if len(names) > 1:
            raise Failure(f"{self.path}: the output of global {glob} was named {sorted(names)}")
        return names.pop() if names else f"global {glob}"

    def window_outputs(self):
        """The outputs the compositor last told the main window's surface it is on
        (wl_surface.enter, less wl_surface.leave), each named by output_name(), with the
        lines that say so."""
        surface = self.window_surface()
        told, lines = set(), []
        for i, (sent, interface, number, name, arguments, line) in enumerate(self.messages):
            if (not sent and interface == "wl_surface" and number == surface
                    and name in ("enter", "leave")):
                if i not in self.output_bindings():
                    raise Failure(f"{self.path}: cannot read the output in {line!r}")
                (told.add if name == "enter" else told.discard)(self.output_name(i))
                lines.append(line)
        if not lines:
            raise Failure(f"{self.path}: the window's surface wl_surface@{surface} was "
                          "never told it entered an output")
        return told, lines

    BUFFER = r"new id wl_buffer@(\d+), -?\d+, (\d+), (\d+), .*"

    def buffers(self, start=0):
        """(width, height, buffer id) of every buffer the client made (create_buffer),
        from message start on."""
        return [(int(w), int(h), number)
                for number, w, h in self.arguments("create_buffer", self.BUFFER, start)]

    def window_buffer(self):
        """The width and height of the buffer last attached to the main window's surface,
        in the buffer's own pixels, with the line that made it: over the surface's logical
        size, the scale the window was painted at, whichever way the toolkit tells the
        compositor of it (a buffer scale, or a viewport). Fails when the log shows none
        it can size."""
        surface = self.window_surface()
        made, last = {}, None
        for sent, interface, number, name, arguments, line in self.messages:
            if sent and name == "create_buffer":
                size = re.fullmatch(self.BUFFER, arguments)
                if size:
                    made[size.group(1)] = ((int(size.group(2)), int(size.group(3))), line)
            elif sent and (interface, number, name) == ("wl_surface", surface, "attach"):
                buffer = re.match(r"wl_buffer@(\d+),", arguments)
                if buffer and buffer.group(1) not in made:
                    raise Failure(f"{self.path}: the window's wl_buffer@{buffer.group(1)} is "
                                  f"attached ({line!r}) but was never made")
                if buffer:
                    last = made[buffer.group(1)]
        if last is None:
            raise Failure(f"{self.path}: no buffer attached to the window's surface "
                          f"wl_surface@{surface}")
        return last


class Picture:
    """The screen as raw RGB bytes, row by row, in device pixels."""

    def __init__(self, rgb, size):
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

    def row(self, y):
        """Row y as RGB bytes."""
        return self.data[3 * y * self.width:3 * (y + 1) * self.width]

    def save(self, png, crop=None):
        """Saves the picture, or the part crop (left, top, width, height) of it, as a PNG."""
        command = ["convert", "-size", f"{self.width}x{self.height}", "-depth", "8", "rgb:-"]
        if crop:
            command += ["-crop", "{2}x{3}+{0}+{1}".format(*crop), "+repage"]
        subprocess.run(command + [png], input=self.data, check=True, env=clean_env())




def describe_exit(rc):
    if rc < 0:
        return f"signal {signal.Signals(-rc).name}"
    return f"exit code {rc}"

