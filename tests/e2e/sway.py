# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""sway with headless outputs side by side, each at a scale of its own, for the program's
window to move between. Unlike weston 10, sway tells a surface both which outputs it has
entered and which it has left, so a move is something the program is told about.

Sway answers through its IPC (swaymsg): where each window is, in logical pixels, and on
which output; grim photographs one output at a time in that output's device pixels.
Everything sway and the program see comes from a whitelist, never from the caller's
environment: a desk run from inside a desktop session tests the same thing as one run
from a bare shell.

Sway refuses to run as root; run by root, it runs as the unprivileged user "nobody", in a
runtime directory and home of its own that this user owns.
"""

import json
import os
import pwd
import re
import shutil
import subprocess

from displays import DEADLINE, Failure, Picture, describe_exit, private_dir, wait_for


def whitelist_env(**extra):
    """An environment of nothing but a PATH, the sanitizers' settings when the caller
    has them, and the names given."""
    env = {"PATH": os.environ.get("PATH") or "/usr/local/bin:/usr/bin:/bin"}
    for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    env.update(extra)
    return env


class SwayOutput:
    def __init__(self, name, x, width, height, scale):
        self.name, self.x, self.width, self.height, self.scale = name, x, width, height, scale

    def holds(self, x, y, width, height):
        """Whether the logical rectangle lies wholly on this output."""
        return (self.x <= x and x + width <= self.x + self.width
                and 0 <= y and y + height <= self.height)


class SwayWindow:
    """A window as sway's tree shows it: its client area in logical pixels (sway draws
    the title bar and border around it), the output sway has it on, floating or tiled."""

    def __init__(self, node, output):
        outer, inner = node["rect"], node["window_rect"]
        self.client = (outer["x"] + inner["x"], outer["y"] + inner["y"],
                       inner["width"], inner["height"])
        self.output = output
        self.floating = node["type"] == "floating_con"
        self.pid = node.get("pid")


class Sway:
    """sway on headless outputs (wlroots' headless backend, CPU rendering), given as
    (width, height, scale) in logical pixels and placed side by side from the left; they
    are named HEADLESS-1, HEADLESS-2, ... by wlroots."""

    def __init__(self, workdir, outputs):
        self.outputs = []
        x = 0
        for number, (width, height, scale) in enumerate(outputs, 1):
            self.outputs.append(SwayOutput(f"HEADLESS-{number}", x, width, height, scale))
            x += width
        self.proc = None
        self.runtime = private_dir("sway")
        self.home = private_dir("sway-home")
        try:
            self.start(workdir)
        except Exception:
            self.stop()
            raise

    def start(self, workdir):
        # No bar, no Xwayland; a device mode for each output, for the scale to make
        # the logical size given (a headless output takes any mode as a custom one).
        config = os.path.join(self.home, "config")
        with open(config, "w") as f:
            f.write("xwayland disable\n")
            for o in self.outputs:
                f.write(f"output {o.name} mode --custom {o.width * o.scale}x"
                        f"{o.height * o.scale} position {o.x} 0 scale {o.scale}\n")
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
                env=whitelist_env(HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                                  WLR_BACKENDS="headless",
                                  WLR_HEADLESS_OUTPUTS=str(len(self.outputs)),
                                  WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1"))
        self.ipc = wait_for("sway's IPC socket", lambda: self.socket(r"sway-ipc\..*\.sock"))
        self.display = wait_for("sway's Wayland socket", lambda: self.socket(r"wayland-\d+"))
        want = {o.name: (o.x, 0, o.width, o.height, float(o.scale)) for o in self.outputs}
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

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        for path in (self.runtime, self.home):
            shutil.rmtree(path, ignore_errors=True)

    def client_env(self, runtime):
        """The program's whole environment: Qt's Wayland platform on this sway, with the
        Wayland protocol logged to stderr (which outputs the window is told it is on).
        Its runtime directory is its own: sway's belongs to another user when run by
        root, so the socket is named by its full path."""
        return whitelist_env(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=self.display,
                             XDG_RUNTIME_DIR=runtime, WAYLAND_DEBUG="client")

    def swaymsg(self, *args):
        self.check_running()
        got = subprocess.run(["swaymsg", "--raw", "--socket", self.ipc, *args],
                             capture_output=True, env=whitelist_env(), timeout=DEADLINE)
        if got.returncode != 0:
            raise Failure(f"swaymsg {' '.join(args)}: exit code {got.returncode}: "
                          f"{(got.stdout + got.stderr).decode(errors='replace').strip()}")
        return json.loads(got.stdout)

    def command(self, text):
        """Runs a sway command; fails unless sway says it succeeded."""
        replies = self.swaymsg(text)
        if not all(reply.get("success") for reply in replies):
            raise Failure(f"sway refused {text!r}: {replies}")

    def output(self, name):
        return next(o for o in self.outputs if o.name == name)

    def top_windows(self, title):
        """The windows titled so, each with the output sway has it on."""
        found = []

        def walk(node, output):
            if node.get("type") == "output":
                output = node["name"]
            if node.get("name") == title and node.get("type") in ("con", "floating_con") \
                    and "window_rect" in node and not node.get("nodes"):
                found.append(SwayWindow(node, output))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child, output)

        walk(self.swaymsg("-t", "get_tree"), None)
        return found

    def screenshot(self, output, ppm=None):
        """One output in its device pixels; the picture is also saved to ppm if given."""
        o = self.output(output)
        got = subprocess.run(["grim", "-t", "ppm", "-s", str(o.scale), "-o", o.name, "-"],
                             capture_output=True, timeout=DEADLINE,
                             env=whitelist_env(WAYLAND_DISPLAY=self.display,
                                               XDG_RUNTIME_DIR=self.runtime))
        if got.returncode != 0:
            raise Failure(f"grim -o {o.name}: exit code {got.returncode}: "
                          f"{got.stderr.decode(errors='replace').strip()}")
        if ppm:
            with open(ppm, "wb") as f:
                f.write(got.stdout)
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", got.stdout)
        if not match:
            raise Failure(f"grim -o {o.name} gave no 8-bit PPM picture")
        size = (int(match.group(1)), int(match.group(2)))
        if size != (o.width * o.scale, o.height * o.scale):
            raise Failure(f"grim -o {o.name} gave {size[0]} x {size[1]} pixels, expected "
                          f"the output's {o.width * o.scale} x {o.height * o.scale}")
        return Picture(got.stdout[match.end():], size)


# The protocol log ------------------------------------------------------------------------
# libwayland's debug lines, e.g. "[ 1234.567]  -> wl_registry@2.bind(38, "wl_output", 4,
# new id [unknown]@17)" and "[ 1234.789] wl_surface@9.enter(wl_output@17)"; later
# libwayland writes "#" for "@" and may name the queue in braces after the time.
_OBJ = r"[@#](\d+)"
_BIND = re.compile(r'wl_registry' + r'[@#]\d+\.bind\((\d+), "wl_output", \d+, new id '
                   r'(?:\[unknown\]|wl_output)' + _OBJ + r'\)')
_NAME = re.compile(r'\] (?:\{[^}]*\} )?wl_output' + _OBJ + r'\.name\("([^"]*)"\)')
_TOPLEVEL = re.compile(r'get_xdg_surface\(new id xdg_surface[@#]\d+, wl_surface' + _OBJ)


def outputs_told(protocol_log):
    """From the program's protocol log: the names of the outputs the compositor last told
    its first top-level surface it is on (wl_surface.enter, less wl_surface.leave).

    The log may hold several connections (the program asks the compositor for its figures
    on connections of its own), whose object numbers can coincide; an output is named
    through the global it was bound from, which every connection shares. Fails, saying
    why, when the log cannot answer: no top-level surface, or an output it cannot name."""
    first = _TOPLEVEL.search(protocol_log)
    if not first:
        raise Failure("the protocol log shows no top-level surface (get_xdg_surface): "
                      "is WAYLAND_DEBUG=client set, and the log's format one this reader "
                      "knows?")
    bound = {}  # wl_output object number: the globals it was bound from
    for glob, obj in _BIND.findall(protocol_log):
        bound.setdefault(obj, set()).add(glob)
    names = {}  # global: the names its objects were given
    for obj, name in _NAME.findall(protocol_log):
        if len(bound.get(obj, ())) == 1:
            names.setdefault(next(iter(bound[obj])), set()).add(name)
    told = {}
    events = re.findall(r"\] (?:\{[^}]*\} )?wl_surface[@#]" + first.group(1)
                        + r"\.(enter|leave)\(wl_output" + _OBJ + r"\)", protocol_log)
    for event, obj in events:
        globs = bound.get(obj, set())
        if len(globs) != 1 or len(names.get(next(iter(globs)), ())) != 1:
            raise Failure(f"the protocol log cannot name wl_output {obj} that the window "
                          f"was told to {event}: bound from globals {sorted(globs)}, "
                          f"named {sorted(names.get(next(iter(globs)), ())) if globs else []}")
        name = next(iter(names[next(iter(globs))]))
        if event == "enter":
            told[name] = True
        else:
            told.pop(name, None)
    return set(told)


def last_buffer(protocol_log):
    """The width and height of the buffer last attached to the program's first top-level
    surface, in the buffer's own pixels: divided by the window's logical size, the scale
    the window was painted at, whichever way the toolkit tells the compositor about it
    (a buffer scale, or a viewport). Fails when the log shows none it can size."""
    first = _TOPLEVEL.search(protocol_log)
    if not first:
        raise Failure("the protocol log shows no top-level surface (get_xdg_surface)")
    sizes, last = {}, None
    for line in protocol_log.splitlines():
        made = re.search(r"\.create_buffer\(new id wl_buffer" + _OBJ + r", -?\d+, (\d+), (\d+),",
                         line)
        if made:
            sizes[made.group(1)] = (int(made.group(2)), int(made.group(3)))
            continue
        attached = re.search(r"wl_surface[@#]" + first.group(1)
                             + r"\.attach\(wl_buffer" + _OBJ, line)
        if attached:
            if attached.group(1) not in sizes:
                raise Failure(f"the protocol log shows the window's wl_buffer "
                              f"{attached.group(1)} attached, but not made")
            last = sizes[attached.group(1)]
    if last is None:
        raise Failure("the protocol log shows no buffer attached to the window")
    return last
