# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""GNOME's shell as a headless Wayland compositor, one way on every release: a virtual
monitor of the given size in device pixels at the given scale, its settings in a keyfile
of its own, on a session bus and a stand-in system bus of its own.

Everything it is asked goes through the D-Bus interfaces the shell and mutter offer the
desktop's own tools, without the shell's unsafe mode:
- screenshots from org.gnome.Shell.Screenshot, which answers only a caller that owns one
  of the bus names it trusts (the settings daemon's media keys, which takes screenshots
  on a key press): the desk owns that name on its private session bus;
- the windows from org.gnome.Shell.Introspect (their titles, frame sizes and focus), which
  answers only the desktop portal's backend: the desk owns its name too;
- keys and the pointer through a session of org.gnome.Mutter.RemoteDesktop. Without a
  screen-cast stream the pointer moves only by relative motions (in logical pixels), so
  the desk keeps its place itself: it first pushes the pointer into the output's top left corner, where
  mutter holds it, and counts from there (the hot corner there is off). A new session
  drops its first key, so a key that does nothing is sent first.

Where a window stands the shell tells no caller; it tells the window, as the pointer's
place on its surface when the pointer is over it. locate() puts the pointer at a known
place over the window (new windows are centred, so the middle of the desk below the top
bar is on it) and reads that place from the client's Wayland protocol log.

The shell starts in its overview; Escape leaves it, which its OverviewActive property
tells. Banners, animations and the hot corner are off, the background is plain, and the
notice of a disabled screen lock is marked as already shown.
"""

import os
import shutil
import signal
import subprocess

from displays import (DEADLINE, Failure, Picture, ProtocolLog, Skipped, TimedOut, clean_env,
                      describe_exit, private_dir, wait_for)

try:
    import dbus
except ImportError:
    dbus = None  # HeadlessShell skips, saying so
try:
    from Xlib import XK
except ImportError:
    XK = None

SCREENSHOT = ("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot")
INTROSPECT = ("org.gnome.Shell.Introspect", "/org/gnome/Shell/Introspect")
SHELL = ("org.gnome.Shell", "/org/gnome/Shell")
REMOTE_DESKTOP = ("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
DISPLAY_CONFIG = ("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig")
LAYOUT_LOGICAL = 1  # DisplayConfig's layout-mode: the desk in logical pixels; 2: in device pixels
# Names whose owner the shell trusts with screenshots and with its window list.
TRUSTED_NAMES = ("org.gnome.SettingsDaemon.MediaKeys",
                 "org.freedesktop.impl.portal.desktop.gnome")
BUTTON_LEFT = 0x110  # evdev's BTN_LEFT
MODIFIERS = {"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L", "super": "Super_L"}


class HeadlessShell:
    """gnome-shell --headless on a virtual monitor of size (device pixels) at scale."""

    SOCKET = "wayland-gnome"
    BACKGROUND = (0x34, 0x65, 0xA4)

    SETTINGS = """[org/gnome/desktop/background]
picture-uri=''
picture-uri-dark=''
picture-options='none'
color-shading-type='solid'
primary-color='{background}'

[org/gnome/desktop/notifications]
show-banners=false

[org/gnome/desktop/interface]
enable-animations=false
enable-hot-corners=false
scaling-factor=uint32 {scale}

[org/gnome/mutter]
center-new-windows=true
"""

    def __init__(self, workdir, size, scale, log_name="gnome-shell.log"):
        if dbus is None or XK is None:
            raise Skipped("the headless GNOME desk needs Python's D-Bus and X libraries "
                          "(Debian packages python3-dbus, python3-xlib; scripts/test "
                          "installs them)")
        self.size, self.scale, self.log_name = tuple(size), scale, log_name
        self.log = os.path.join(workdir, log_name)
        self.procs = []
        self.bus = self.session = None
        self.pointer = None
        self.stage_scale = 1
        self.shots = 0
        self.home = private_dir("gnome")
        try:
            self.runtime = os.path.join(self.home, "run")
            os.mkdir(self.runtime, 0o700)
            settings = os.path.join(self.home, "config", "glib-2.0", "settings")
            os.makedirs(settings)
            with open(os.path.join(settings, "keyfile"), "w") as f:
                f.write(self.SETTINGS.format(background="#%02x%02x%02x" % self.BACKGROUND,
                                             scale=int(scale)))
            shown = os.path.join(self.home, "data", "gnome-shell")
            os.makedirs(shown)
            open(os.path.join(shown, "lock-warning-shown"), "w").close()
            system_bus = self.start_bus(workdir, "system-bus")
            session_bus = self.start_bus(workdir, "session-bus")
            self.shell = self.start(
                workdir, log_name,
                ["gnome-shell", "--headless", "--wayland", "--no-x11",
                 "--virtual-monitor", "{}x{}".format(*self.size),
                 "--wayland-display", self.SOCKET],
                DBUS_SYSTEM_BUS_ADDRESS=system_bus, DBUS_SESSION_BUS_ADDRESS=session_bus,
                XDG_SESSION_TYPE="wayland", GSETTINGS_BACKEND="keyfile")
            self.bus = dbus.bus.BusConnection(session_bus)
            for name in TRUSTED_NAMES:
                if self.bus.request_name(name, dbus.bus.NAME_FLAG_DO_NOT_QUEUE) != \
                        dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
                    raise Failure(f"cannot own {name} on the shell's session bus")
            self.wait_started()
            self.stage_scale = self.layout_scale()
            self.start_input()
            self.leave_overview()
        except Exception:
            self.stop()
            raise

    # Processes -------------------------------------------------------------------------

    def env(self, **extra):
        """The environment of everything the desk starts: nothing of the caller's desktop,
        a home and runtime directory of the shell's own."""
        return clean_env(HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                         XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                         XDG_DATA_HOME=os.path.join(self.home, "data"),
                         XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                         XDG_STATE_HOME=os.path.join(self.home, "state"), **extra)

    def start(self, workdir, log_name, command, **extra):
        """Starts a process of the desk's in a process group of its own, its output in
        workdir/log_name."""
        with open(os.path.join(workdir, log_name), "wb") as log:
            proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log,
                                    stderr=subprocess.STDOUT, env=self.env(**extra),
                                    start_new_session=True)
        self.procs.append(proc)
        return proc

    def start_bus(self, workdir, name):
        """A private bus (the session bus's configuration, which starts services on
        demand) on a socket in the runtime directory; its address."""
        socket = os.path.join(self.runtime, name)
        proc = self.start(workdir, f"{name}.log",
                          ["dbus-daemon", "--session", "--nofork", f"--address=unix:path={socket}"])

        def up():
            if proc.poll() is not None:
                raise Failure(f"the {name} ended with {describe_exit(proc.returncode)} "
                              f"(see {name}.log)")
            return os.path.exists(socket)

        wait_for(f"the {name}", up)
        return f"unix:path={socket}"

    def check_running(self):
        rc = self.shell.poll()
        if rc is not None:
            raise Failure(f"gnome-shell ended with {describe_exit(rc)} (see {self.log_name})")

    def stop(self):
        """Stops the shell, then the buses, each with its process group (the services a bus
        started on demand are in its group)."""
        if self.session is not None:
            try:
                self.session.Stop()
            except dbus.DBusException:
                pass
            self.session = None
        if self.bus is not None:
            self.bus.close()
            self.bus = None
        for proc in reversed(self.procs):
            # A group is signalled only while its leader is not yet reaped: the id of one
            # that has been may already be another process's, on a busy machine.
            for sig in (signal.SIGTERM, signal.SIGKILL):
                if proc.poll() is not None:
                    break
                os.killpg(proc.pid, sig)
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    continue
        self.procs = []
        shutil.rmtree(self.home, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()

    def client_env(self):
        """Where a Wayland client finds the shell."""
        return dict(WAYLAND_DISPLAY=self.SOCKET, XDG_RUNTIME_DIR=self.runtime,
                    XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="GNOME")

    # Start-up ----------------------------------------------------------------------------

    def wait_started(self):
        """Until the shell says it has started, and its screenshot, window list and remote
        desktop services are on the bus."""
        names = (SCREENSHOT[0], INTROSPECT[0], SHELL[0], REMOTE_DESKTOP[0])

        def started():
            self.check_running()
            with open(self.log, "rb") as f:
                if b"GNOME Shell started at " not in f.read():
                    return False
            return all(self.bus.name_has_owner(name) for name in names)

        # The shell's start is the heaviest thing the tests wait for: a busy machine takes
        # a while.
        wait_for(f"gnome-shell to start ({self.log_name})", started, deadline=DEADLINE * 3,
                 interval=0.1)

    def call(self, service, interface, method, *args):
        try:
            return getattr(dbus.Interface(self.bus.get_object(*service), interface), method)(*args)
        except dbus.DBusException as error:
            self.check_running()
            raise Failure(f"{interface}.{method}: {error.get_dbus_message()}")

    def layout_scale(self):
        """How many device pixels a pixel of the shell's window list holds: mutter lays the
        desk out in logical pixels (mutter 51 by default) or in device pixels (43, 48)."""
        properties = self.call(DISPLAY_CONFIG, DISPLAY_CONFIG[0], "GetCurrentState")[3]
        return self.scale if int(properties.get("layout-mode", 0)) == LAYOUT_LOGICAL else 1

    def start_input(self):
        path = self.call(REMOTE_DESKTOP, REMOTE_DESKTOP[0], "CreateSession")
        self.session = dbus.Interface(self.bus.get_object(REMOTE_DESKTOP[0], path),
                                      "org.gnome.Mutter.RemoteDesktop.Session")
        self.session.Start()
        # A new session drops its first key.
        self.keysym("Shift_L", True)
        self.keysym("Shift_L", False)
        self.home_pointer()

    def overview_active(self):
        return bool(self.call(SHELL, "org.freedesktop.DBus.Properties", "Get", SHELL[0],
                              "OverviewActive"))

    def leave_overview(self):
        def left():
            if not self.overview_active():
                return True
            self.keys("Escape")
            return False

        wait_for("gnome-shell to leave its overview", left, interval=0.5)

    # Input -------------------------------------------------------------------------------

    def home_pointer(self):
        """Pushes the pointer into the output's top left corner, where mutter holds it."""
        width, height = self.size
        self.session.NotifyPointerMotionRelative(-2.0 * width, -2.0 * height)
        self.pointer = (0, 0)

    def move_pointer(self, x, y):
        """Moves the pointer to x, y (device pixels on the output). A relative motion is
        in logical pixels: mutter multiplies it by the output's scale."""
        px, py = self.pointer
        if (x, y) != (px, py):
            self.session.NotifyPointerMotionRelative((x - px) / self.scale, (y - py) / self.scale)
        self.pointer = (x, y)

    def click(self, x, y):
        """A left click at x, y: the motion and the button go through one device, in
        order."""
        self.move_pointer(x, y)
        self.session.NotifyPointerButton(BUTTON_LEFT, True)
        self.session.NotifyPointerButton(BUTTON_LEFT, False)

    def keysym(self, name, pressed):
        sym = XK.string_to_keysym(name)
        if not sym:
            raise Failure(f"no key named {name!r}")
        self.session.NotifyKeyboardKeysym(dbus.UInt32(sym), pressed)

    def keys(self, *keys):
        """Presses and releases each key in turn, as xdotool names them ("ctrl+a",
        "Escape", "alt+F4"): the modifiers held while the last one is pressed."""
        for key in keys:
            names = [MODIFIERS.get(part.lower(), part) for part in key.split("+")]
            for name in names:
                self.keysym(name, True)
            for name in reversed(names):
                self.keysym(name, False)

    # Questions ---------------------------------------------------------------------------

    def screenshot(self):
        """The output as a Picture, in device pixels, without the pointer."""
        self.check_running()
        self.shots += 1
        png = os.path.join(self.home, f"shot-{self.shots}.png")
        ok, written = self.call(SCREENSHOT, SCREENSHOT[0], "Screenshot", False, False, png)
        if not ok:
            raise Failure(f"gnome-shell took no screenshot ({written})")
        try:
            got = subprocess.run(["convert", str(written), "-depth", "8", "rgb:-"],
                                 capture_output=True, check=True, env=clean_env())
        finally:
            os.unlink(str(written))
        picture = Picture(got.stdout, self.size)
        return picture

    def windows(self, title=None):
        """The shell's windows (of that title), shown: each a dict with its id, title,
        frame width and height (device pixels) and whether it has the focus."""
        found = self.call(INTROSPECT, INTROSPECT[0], "GetWindows")
        k = self.stage_scale
        return [dict(id=int(wid), title=str(props.get("title", "")),
                     width=k * int(props["width"]), height=k * int(props["height"]),
                     focus=bool(props.get("has-focus", False)))
                for wid, props in found.items()
                if title in (None, str(props.get("title", "")))
                and not props.get("is-hidden", False)]

    def work_area_middle(self):
        """The middle of the desk below the top bar, where a new window's middle is."""
        width, height = self.size
        top_bar = round(32 * self.scale)
        return width // 2, (top_bar + height) // 2

    def locate(self, protocol_log, near=None):
        """The frame (left, top, width, height in device pixels) of the client's top-level
        window, whose protocol log is at protocol_log, or None when the pointer at near (the
        window's last known middle, else the desk's) is not over it.

        The pointer is put there and two device pixels further, and the places on its
        surface that the shell tells the client each give the surface's corner; its window
        geometry (set_window_geometry) places the frame on it. An event still on its way
        from an earlier motion would give a corner that the next one contradicts, so the
        two are taken again until they agree."""
        x, y = near or self.work_area_middle()
        step = 2 * self.scale  # a whole number of logical pixels
        points = [(x, y), (x + step, y + step)]
        if self.pointer == points[0]:
            points.reverse()  # the first is a motion too

        def told(before):
            self.check_running()
            log = ProtocolLog(protocol_log)
            for sent, interface, _, name, args, _ in reversed(log.messages[before:]):
                if sent or interface != "wl_pointer" or name not in ("enter", "motion", "leave"):
                    continue
                if name == "leave":
                    return None
                fields = [a.strip() for a in args.split(",")]
                return log, float(fields[-2]), float(fields[-1])
            return None

        def corner(point):
            before = len(ProtocolLog(protocol_log).messages)
            self.move_pointer(*point)
            try:
                # A pointer that lands on the window is always told; one that misses it
                # never is, so this waits out its deadline only when the window is not there.
                log, sx, sy = wait_for("the shell to tell the program where the pointer is on "
                                       "its window", lambda: told(before), deadline=DEADLINE / 4)
            except TimedOut:
                return None
            return log, (point[0] - round(sx * self.scale), point[1] - round(sy * self.scale))

        def agreed():
            seen = [corner(point) for point in points]
            if None in seen:
                return ("missed",)
            return seen[1] if seen[0][1] == seen[1][1] else None

        got = wait_for("two places of the pointer on the window that agree", agreed)
        if got == ("missed",):
            return None
        log, (left, top) = got
        geometry = log.arguments("set_window_geometry", r"(-?\d+), (-?\d+), (\d+), (\d+)")
        if not geometry:
            raise Failure(f"{protocol_log}: the program never set its window geometry")
        gx, gy, gw, gh = (int(v) for v in geometry[-1])
        scale = self.scale
        return (left + gx * scale, top + gy * scale, gw * scale, gh * scale)

    def clipboard(self):
        """The clipboard's text, or None; wl-paste takes the keyboard focus a moment to
        read it."""
        try:
            got = subprocess.run(["wl-paste", "--no-newline"], capture_output=True, timeout=5,
                                 env=clean_env(**self.client_env()))
        except subprocess.TimeoutExpired:
            return None
        return got.stdout.decode(errors="replace") if got.returncode == 0 else None
