#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Window-level benchmarks of the built program, run by scripts/bench.

Start-up and peak memory: the program's start-up (huevane_bench_startup: its own main()
with a hook that ends the event loop on the first paint of the window), from the build
tree and installed, against two bare Qt windows of the same size doing the same
(huevane_bench_bare_label shows one QLabel, huevane_bench_bare_window no text). The
installed program runs with XDG_DATA_DIRS leading to its installation's share folder, so
an icon theme lookup would find its icon. Each run is a fresh process, timed wall-clock
from spawn to exit; its CPU time (user and system, from wait4) moves less than the wall
clock when other work shares the machine; peak resident memory is the child's ru_maxrss.
Every round runs each program once, the order rotating and reversing from round to round;
each ratio is the median of the per-round ratios. Runs on one private Xvfb, then offscreen.

Idle: the real program shown in the same Xvfb, its CPU time (utime + stime from
/proc/<pid>/stat, in clock ticks) and its wake-ups (context switches of all its threads)
over a stretch with no input.

Figures only: nothing here passes or fails on a time.

    window_bench.py --startup PATH --bare-label PATH --bare PATH --program PATH
                    [--installed PATH --installed-share DIR] [--rounds N] [--idle-seconds S]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# The private X server and the clean environment are the end-to-end tests' own.
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                "tests", "e2e"))
from displays import HAVE_XLIB, Failure, XServer, clean_env, wait_for


def run_once(path, env):
    """Spawns path, waits for it; returns (seconds from spawn to exit, peak RSS in KiB,
    seconds of CPU time, user and system, of all its threads)."""
    start = time.perf_counter()
    pid = os.posix_spawn(path, [path], env)
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"window_bench: {path} ended with status {status:#x}")
    return elapsed, usage.ru_maxrss, usage.ru_utime + usage.ru_stime


def startup(runs, rounds, label):
    """runs: (name, path, env) with the two baselines first. Every round runs each once."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    saved = os.dup(2)
    os.dup2(devnull, 2)  # Qt's chatter from the children (e.g. "does not support raise()")
    results = {name: [] for name, _, _ in runs}
    try:
        for _ in range(2):  # warm the file cache and the font cache
            for _, path, env in runs:
                run_once(path, env)
        for i in range(rounds):
            k = i % len(runs)
            order = runs[k:] + runs[:k]
            if (i // len(runs)) % 2:
                order.reverse()
            for name, path, env in order:
                results[name].append(run_once(path, env))
    finally:
        os.dup2(saved, 2)
        os.close(saved)
        os.close(devnull)

    (no_text, _, _), (one_label, _, _) = runs[:2]
    for title, unit, scale, index in (("start-up to first paint", "ms", 1000.0, 0),
                                      ("CPU time to first paint", "ms", 1000.0, 2),
                                      ("peak resident memory", "MiB", 1 / 1024, 1)):
        print(f"{title + ', ' + label:<40} {unit:>8} {'vs label':>9} {'vs no text':>11} "
              f"{'rounds':>7}", flush=True)
        for name, _, _ in runs:
            own = results[name]
            line = f"  {name:<38} {statistics.median(r[index] for r in own) * scale:8.1f}"
            if name not in (no_text, one_label):
                ratios = [statistics.median(o[index] / b[index] for o, b in
                                            zip(own, results[base]))
                          for base in (one_label, no_text)]
                line += f" {ratios[0]:8.2f}x {ratios[1]:10.2f}x {len(own):7d}"
            print(line, flush=True)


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
    print(f"idle, xcb: {ticks} clock ticks of CPU ({1000 * ticks / hz:.0f} ms, {hz} ticks/s) "
          f"and {switches} context switches in {args.idle_seconds:g} s with the window shown "
          f"and no input (goal: 0 ticks)", flush=True)


def measure(args, server, runtime):
    xcb = clean_env(DISPLAY=server.name, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)
    offscreen = clean_env(QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime)
    for label, env in (("xcb", xcb), ("offscreen", offscreen)):
        runs = [("bare window, no text", args.bare, env),
                ("bare window, one label", args.bare_label, env),
                ("program, build tree", args.startup, env)]
        if args.installed:
            share = os.path.abspath(args.installed_share)
            system = env.get("XDG_DATA_DIRS") or "/usr/local/share:/usr/share"
            runs.append(("program, installed", args.installed,
                         dict(env, XDG_DATA_DIRS=f"{share}:{system}")))
        startup(runs, args.rounds, label)
    print("(medians; a ratio is the median of the per-round ratios; "
          "Xvfb {}x{}x{} on {})\n".format(*server.size, server.depth, server.name), flush=True)
    idle(args, server, xcb)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--startup", required=True)
    parser.add_argument("--bare-label", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--installed", help="the start-up program, installed")
    parser.add_argument("--installed-share", help="its installation's share folder")
    parser.add_argument("--rounds", "--pairs", dest="rounds", type=int, default=20,
                        help="rounds of start-up runs, each running every program once")
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--settle", type=float, default=1.0,
                        help="seconds between the window showing and the idle measure")
    args = parser.parse_args()

    if not HAVE_XLIB:
        sys.exit("window_bench: the Python X library is missing (Debian package python3-xlib)")
    workdir = tempfile.mkdtemp(prefix="huevane-bench-")  # the server's log, the runtime folder
    runtime = os.path.join(workdir, "runtime")
    os.mkdir(runtime, 0o700)
    try:
        with XServer(workdir) as server:
            measure(args, server, runtime)
    except Failure as failure:
        sys.exit(f"window_bench: {failure}")
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
