#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Window-level benchmarks of the built program, run by scripts/bench.

Start-up and peak memory: the program's start-up (huevane_bench_startup: its own main()
with a hook that ends the event loop on the first paint of the window) against two
floors doing the same: huevane_bench_same_widgets, a window of the same size built of the
same Qt widgets in the same fonts with no logic (the toolkit's floor for this window), and
huevane_bench_bare_label, a window of the same size showing one QLabel (the floor for any
window that shows text). Each run is a fresh process, timed wall-clock from spawn to exit;
its CPU time (user and system, from wait4) moves less than the wall clock when other work
shares the machine; peak resident memory is the child's ru_maxrss. Every round runs each
program once on each platform, the order rotating and reversing from round to round; each
ratio is the median of the per-round ratios. The platforms: X11 on a private Xvfb, and
Wayland on a private weston with its headless backend.

Instructions (--instructions): each program once on each platform under callgrind, its
instructions counted up to its first frame; exact where the clock moves with the load.

Idle: the real program shown in the same Xvfb, its CPU time (utime + stime from
/proc/<pid>/stat, in clock ticks) and its wake-ups (context switches of all its threads)
over a stretch with no input.

Figures only: nothing here passes or fails on a time.

    window_bench.py --startup PATH --same-widgets PATH --bare-label PATH
                    [--program PATH] [--rounds N] [--platforms x11,wayland]
                    [--instructions] [--idle-seconds S] [--settle S]
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

# The private X server, the X library's presence and ending a process are the end-to-end
# tests' own; the compositor, the environment and the waiting are this script's.
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                "tests", "e2e"))
from displays import HAVE_XLIB, XServer, end_process  # noqa: E402

DEADLINE = 20.0  # seconds; reached only when something never comes up
# What the children see of the caller's environment: nothing that could send them to
# another display, load other plugins or change their fonts.
PASSED_ON = ("PATH", "HOME", "LANG", "LC_ALL", "LC_CTYPE")
PLATFORMS = {"x11": "X11 (Xvfb)", "wayland": "Wayland (weston, headless)"}


class Failure(Exception):
    pass


def wait_for(what, probe):
    end = time.monotonic() + DEADLINE
    while not probe():
        if time.monotonic() > end:
            raise Failure(f"timed out after {DEADLINE:.0f} s waiting for {what}")
        time.sleep(0.05)


def child_env(**extra):
    env = {name: os.environ[name] for name in PASSED_ON if name in os.environ}
    env.update(extra)
    return env


def private_dir(prefix):
    """A short directory only we may enter, for a runtime directory and its sockets (a
    socket's path holds at most 107 bytes, wherever TMPDIR points)."""
    return tempfile.mkdtemp(prefix=f"hv-{prefix}-", dir="/tmp")


class Weston:
    """weston with its headless backend (no output anywhere, default renderer), its desktop
    shell without panel or on-screen keyboard, on a socket in a private runtime directory."""

    SOCKET = "wayland-bench"

    def __init__(self, workdir, size):
        self.runtime = private_dir("weston")
        os.chmod(self.runtime, 0o700)
        config = os.path.join(workdir, "weston.ini")
        with open(config, "w") as f:
            f.write("[core]\nidle-time=0\n[input-method]\npath=\n[shell]\npanel-position=none\n")
        self.log = open(os.path.join(workdir, "weston.log"), "wb")
        self.proc = subprocess.Popen(
            ["weston", f"--config={config}", "--backend=headless-backend.so",
             f"--socket={self.SOCKET}", f"--width={size[0]}", f"--height={size[1]}"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            env=child_env(XDG_RUNTIME_DIR=self.runtime), start_new_session=True)
        socket = os.path.join(self.runtime, self.SOCKET)

        def ready():
            if self.proc.poll() is not None:
                raise Failure(f"weston ended with exit code {self.proc.returncode} "
                              f"(its log: {self.log.name})")
            return os.path.exists(socket)

        try:
            wait_for("weston's socket", ready)
        except Exception:
            self.stop()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()

    def client_env(self):
        return child_env(WAYLAND_DISPLAY=self.SOCKET, XDG_RUNTIME_DIR=self.runtime,
                         QT_QPA_PLATFORM="wayland")

    def stop(self):
        end_process(self.proc)
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)


def load_average():
    return " ".join(f"{x:.2f}" for x in os.getloadavg())


def run_once(path, env):
    """Spawns path, waits for it; returns (seconds from spawn to exit, peak RSS in KiB,
    seconds of CPU time, user and system, of all its threads), or None when it had not
    ended after DEADLINE and was killed. Qt 6.4's Wayland client now and then never ends:
    its main thread waits at exit for its event thread, which waits in libwayland for a
    read that never comes. Such a run is left out; it does not stop the benchmark."""
    start = time.perf_counter()
    pid = os.posix_spawn(path, [path], env)
    watchdog = threading.Timer(DEADLINE, os.kill, (pid, signal.SIGKILL))
    watchdog.start()
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    watchdog.cancel()
    if os.WIFSIGNALED(status) and os.WTERMSIG(status) == signal.SIGKILL and elapsed >= DEADLINE:
        return None
    if os.waitstatus_to_exitcode(status) != 0:
        raise Failure(f"{path} ended with status {status:#x} "
                      f"(QT_QPA_PLATFORM={env.get('QT_QPA_PLATFORM')})")
    return elapsed, usage.ru_maxrss, usage.ru_utime + usage.ru_stime


PROGRAMS = ("one-label window", "same-widgets window", "program")
MEASURES = (("start-up to first frame", "ms", 1000.0, 0),
            ("CPU time to first frame", "ms", 1000.0, 2),
            ("peak resident memory", "MiB", 1 / 1024, 1))


def startup(paths, platforms, rounds):
    """paths: the three programs in PROGRAMS' order; platforms: (key, env). Every round runs
    each program once on each platform, the order rotating by one every round and reversed
    in every other block of three rounds, after two warm-up rounds."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    saved = os.dup(2)
    os.dup2(devnull, 2)  # Qt's chatter from the children
    results = {(key, name): [] for key, _ in platforms for name in PROGRAMS}
    runs = list(zip(PROGRAMS, paths))
    try:
        for _ in range(2):  # the file cache, the font cache, the compositor's shell
            for _, env in platforms:
                for _, path in runs:
                    run_once(path, env)
        for i in range(rounds):
            k = i % len(runs)
            order = runs[k:] + runs[:k]
            if (i // len(runs)) % 2:
                order.reverse()
            for key, env in platforms:
                for name, path in order:
                    results[key, name].append(run_once(path, env))
    finally:
        os.dup2(saved, 2)
        os.close(saved)
        os.close(devnull)
    return results


def report(results, platforms):
    for key, _ in platforms:
        print(PLATFORMS[key], flush=True)
        # A round counts when every program ended on its own in it.
        rounds = [i for i in range(len(results[key, PROGRAMS[0]]))
                  if all(results[key, name][i] for name in PROGRAMS)]
        if not rounds:
            print("  no round in which every program ended", flush=True)
            continue
        for title, unit, scale, index in MEASURES:
            print(f"  {title:<30} {unit:>8} {'vs same widgets':>16} {'vs one label':>13} "
                  f"{'rounds':>7}")
            for name in PROGRAMS:
                own = [results[key, name][i][index] for i in rounds]
                against = []
                for base in ("same-widgets window", "one-label window"):
                    if PROGRAMS.index(name) <= PROGRAMS.index(base):
                        against.append("")
                        continue
                    ratios = (o / results[key, base][i][index] for o, i in zip(own, rounds))
                    against.append(f"{statistics.median(ratios):.2f}x")
                print(f"    {name:<28} {statistics.median(own) * scale:8.1f} {against[0]:>16} "
                      f"{against[1]:>13} {len(rounds):7d}", flush=True)
        hung = sum(r is None for name in PROGRAMS for r in results[key, name])
        if hung:
            print(f"  ({hung} run(s) had not ended after {DEADLINE:.0f} s and were killed; "
                  "their rounds are left out)", flush=True)
    print("(medians; a ratio is the median of the per-round ratios)", flush=True)


def instructions(paths, platforms, workdir):
    """Instructions each program runs up to its first frame, counted by callgrind: exact
    where the clock is not. Counted up to the end of the first paint-and-flush of a window
    (callgrind dumps its counts there), the dynamic loading before main() included."""
    print("instructions to first frame (callgrind)  millions  vs same widgets  vs one label",
          flush=True)
    for key, env in platforms:
        counts = {}
        for name, path in zip(PROGRAMS, paths):
            out = os.path.join(workdir, f"callgrind-{key}-{PROGRAMS.index(name)}.out")
            subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                            "--dump-after=QWidgetRepaintManager::paintAndFlush*", path],
                           env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=True, timeout=600)
            first = out + ".1"
            if not os.path.exists(first):
                raise Failure(f"callgrind saw no paint-and-flush in {path}")
            with open(first) as f:
                counts[name] = next(int(line.split()[1]) for line in f
                                    if line.startswith("summary:"))
        print(f"  {PLATFORMS[key]}", flush=True)
        for name in PROGRAMS:
            against = [f"{counts[name] / counts[base]:.2f}x"
                       if PROGRAMS.index(name) > PROGRAMS.index(base) else ""
                       for base in ("same-widgets window", "one-label window")]
            print(f"    {name:<34} {counts[name] / 1e6:8.1f} {against[0]:>16} "
                  f"{against[1]:>12}".rstrip(), flush=True)


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime (fields 14 and 15)


def context_switches(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(line.split()[1])
    return total


def idle(args, server, env):
    """The real program, shown and left alone."""
    proc = subprocess.Popen([args.program], env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        def shown():
            if proc.poll() is not None:
                raise Failure("the program ended before its window came up")
            return server.top_windows("Huevane")

        wait_for("the program's window", shown)
        # From here on nothing talks to the server but the program.
        time.sleep(args.settle)
        ticks, switches = cpu_ticks(proc.pid), context_switches(proc.pid)
        time.sleep(args.idle_seconds)
        ticks = cpu_ticks(proc.pid) - ticks
        switches = context_switches(proc.pid) - switches
    finally:
        proc.terminate()
        proc.wait()
    hz = os.sysconf("SC_CLK_TCK")
    print(f"idle, X11: {ticks} clock ticks of CPU ({1000 * ticks / hz:.0f} ms, {hz} ticks/s) "
          f"and {switches} context switches in {args.idle_seconds:g} s with the window shown "
          f"and no input (goal: 0 ticks)", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--startup", required=True, help="the program's start-up benchmark")
    parser.add_argument("--same-widgets", required=True)
    parser.add_argument("--bare-label", required=True)
    parser.add_argument("--program", help="the program itself, for the idle measure")
    parser.add_argument("--rounds", "--pairs", dest="rounds", type=int, default=20,
                        help="rounds of start-up runs, each running every program once")
    parser.add_argument("--platforms", default="x11,wayland",
                        help="comma-separated, of: " + ", ".join(PLATFORMS))
    parser.add_argument("--instructions", action="store_true",
                        help="also count each program's instructions to its first frame "
                             "with callgrind (Debian package valgrind), once per platform")
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--settle", type=float, default=1.0,
                        help="seconds between the window showing and the idle measure")
    args = parser.parse_args()
    keys = args.platforms.split(",")
    if not keys or any(key not in PLATFORMS for key in keys):
        parser.error(f"--platforms: a comma-separated list of {', '.join(PLATFORMS)}")
    if not HAVE_XLIB:  # the private X server is reached through it
        sys.exit("window_bench: the Python X library is missing (Debian package python3-xlib)")
    if args.instructions and not shutil.which("valgrind"):
        sys.exit("window_bench: valgrind is missing (Debian package valgrind)")
    load_before = load_average()
    paths = [os.path.abspath(p) for p in (args.bare_label, args.same_widgets, args.startup)]

    workdir = tempfile.mkdtemp(prefix="huevane-bench-")  # the servers' logs
    runtime = private_dir("runtime")  # the X11 clients' runtime directory
    size = (1024, 768)
    server = weston = None
    try:
        server = XServer(workdir, size)
        platforms = [("x11", child_env(DISPLAY=server.display, QT_QPA_PLATFORM="xcb",
                                       XDG_RUNTIME_DIR=runtime))]
        if "wayland" in keys:
            if not shutil.which("weston"):
                raise Failure("weston is missing (Debian package weston)")
            weston = Weston(workdir, size)
            platforms.append(("wayland", weston.client_env()))
        measured = [p for p in platforms if p[0] in keys]
        report(startup(paths, measured, args.rounds), measured)
        print(f"(X11: Xvfb {size[0]}x{size[1]}x24 on {server.display}; Wayland: weston "
              f"{size[0]}x{size[1]}, headless backend; load average before the run "
              f"{load_before}, after it {load_average()})\n", flush=True)
        if args.instructions:
            instructions(paths, measured, workdir)
            print(flush=True)
        if args.program:
            idle(args, server, platforms[0][1])
    except Exception as failure:  # the X server's own failures included
        sys.exit(f"window_bench: {failure}")
    finally:
        for display in (weston, server):
            if display:
                display.stop()
        shutil.rmtree(runtime, ignore_errors=True)
        shutil.rmtree(workdir, ignore_errors=True)

if __name__ == "__main__":
    main()
