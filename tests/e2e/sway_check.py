#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program's window on sway with two headless outputs at scales 1 and 2: it comes up
crisp on each, and stays crisp when sway moves it to the other output and back. Crisp:
each swatch's frame round(scale) device pixels wide on every side round an even fill of
its colour, the swatch and the client area their scaled sizes, and the window painted
at the output's scale. The last needs the program's protocol log: sway shows a buffer
painted for the other scale by repeating or dropping its pixels, and at a whole scale
the frames then measure right. After each move the case waits until sway's tree has the
window on the other output and the protocol log shows the program was told so
(wl_surface.enter for the new output, leave for the old one), then photographs that
output.

--expect-behind marks a known fault of the toolkit: after a change of output the window
is painted at the other output's scale. Only that sign is then an expected failure
(printed; the case goes on): the buffer last attached is the window's size at the other
output's scale, while the window stands wholly on its one output, its size and its
swatches' sizes right there, the colours right, the program alive. Anything else fails,
and so does a case where the marked fault never shows (the mark must go).

    sway_check.py --binary PATH --out DIR [--expect-behind]

Exit codes: 0 passed, 1 failed.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from displays import DEADLINE, Failure, describe_exit, private_dir, wait_for
from run_e2e import (BLUE, CLIENT_H, CLIENT_W, LIME, RED, SWATCH_SIZE, SWATCHES, WHITE,
                     device, frame_problems, frame_runs)
from sway import Sway, last_buffer, outputs_told

OUTPUTS = ((1024, 768, 1), (1024, 768, 2))
COLOURS = (RED, LIME, BLUE, WHITE)
BEHIND = ("the window is painted at the other output's scale after a change of output: "
          "the toolkit takes the scale from the output it was on before")


class Program:
    """The program on the desk, its protocol log in its stderr."""

    def __init__(self, binary, desk, workdir, name):
        self.stderr_path = os.path.join(workdir, f"huevane-{name}.stderr")
        self.runtime = private_dir("runtime")
        self.stderr = open(self.stderr_path, "wb")
        self.proc = subprocess.Popen(
            [binary], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=self.stderr, start_new_session=True, env=desk.client_env(self.runtime))

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.stderr.close()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def check_running(self):
        rc = self.proc.poll()
        if rc is not None:
            raise Failure(f"the program ended unexpectedly with {describe_exit(rc)}; its "
                          f"last words: {self.log()[-600:]!r}")

    def log(self):
        self.stderr.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")


def the_window(desk, program):
    program.check_running()
    windows = desk.top_windows("Huevane")
    if len(windows) > 1:
        raise Failure(f"{len(windows)} windows titled \"Huevane\", expected one")
    return windows[0] if windows else None


def frames(picture, origin, scale):
    """Each swatch's frame in device pixels (left, right, top, bottom) and the swatch's
    width and height, measured from its centre outward."""
    measured = {}
    for name, (left, top) in SWATCHES.items():
        centre = (origin[0] + device(left + SWATCH_SIZE / 2, scale),
                  origin[1] + device(top + SWATCH_SIZE / 2, scale))
        runs = frame_runs(picture, centre, picture.at(*centre))
        sides = tuple(runs[side][1] for side in ("left", "right", "top", "bottom"))
        measured[name] = (sides, (runs["left"][0] + runs["right"][0] - 1 + sides[0] + sides[1],
                                  runs["top"][0] + runs["bottom"][0] - 1 + sides[2] + sides[3]))
    return measured


def widths_text(measured):
    return ", ".join(f"{name[5:]} " + "/".join(map(str, sides))
                     for name, (sides, _) in measured.items())


def look(desk, program, output, shot=None):
    """What the window shows on the output: (its problems at the output's scale, whether
    they are the sign of a window painted at the other output's scale, what was
    measured)."""
    window = the_window(desk, program)
    if window is None:
        raise Failure("the window has gone from sway's tree")
    here = desk.output(output)
    other = next(o for o in desk.outputs if o.name != output)
    if window.output != output or not here.holds(*window.client):
        return [f"the window is on {window.output} at {window.client} (logical), not "
                f"wholly on {output}"], False, ""
    if not window.floating:
        return ["sway tiles the window: its fixed size does not make it float"], False, ""
    if window.client[2:] != (CLIENT_W, CLIENT_H):
        return [f"client area {window.client[2]} x {window.client[3]} logical pixels, "
                f"expected {CLIENT_W} x {CLIENT_H}"], False, ""
    picture = desk.screenshot(output, shot)
    buffer = last_buffer(program.log())
    origin = (device(window.client[0] - here.x, here.scale),
              device(window.client[1], here.scale))
    centres = [picture.at(origin[0] + device(left + SWATCH_SIZE / 2, here.scale),
                          origin[1] + device(top + SWATCH_SIZE / 2, here.scale))
               for left, top in SWATCHES.values()]
    measured = frames(picture, origin, here.scale)
    seen = (f"frames (left/right/top/bottom device pixels): {widths_text(measured)}; "
            f"painted {buffer[0]} x {buffer[1]}")
    if centres != list(COLOURS):
        return [f"the swatches show {centres}, expected {list(COLOURS)}"], False, seen
    problems = frame_problems(picture, origin, here.scale, COLOURS)
    # Sway scales a buffer painted for another scale to the window's logical size; at
    # a whole scale it may do so by repeating or dropping pixels, and the frames look
    # right. The buffer's own size says at which scale the window was painted.
    painted = {s for s in (1, 2, 3, 4) if buffer == (CLIENT_W * s, CLIENT_H * s)}
    if painted != {here.scale}:
        problems.append(f"painted as a buffer of {buffer[0]} x {buffer[1]} pixels, expected "
                        f"{device(CLIENT_W, here.scale)} x {device(CLIENT_H, here.scale)}")
    # The sign: painted at the other output's scale, the swatches their size on this
    # output; the place, the size and the colours were right above.
    size = device(SWATCH_SIZE, here.scale)
    behind = painted == {other.scale} and all(
        abs(width - size) <= 1 and abs(height - size) <= 1
        for _, (width, height) in measured.values())
    program.check_running()
    return problems, behind, seen


def check(desk, program, output, step, expect_behind, shot):
    """Waits for the window to be crisp on the output; returns whether the marked fault
    showed instead. Fails on anything else."""
    scale = desk.output(output).scale
    try:
        wait_for(f"{step}: crisp on {output}",
                 lambda: not look(desk, program, output)[0], deadline=DEADLINE / 2)
    except Failure:
        pass
    # One more look, its picture kept: a program that died, a window gone, fail here.
    problems, behind, seen = look(desk, program, output, shot)
    report = f"{step}: on {output} (scale {scale}); {seen}"
    if not problems:
        print(f"ok: {report}", flush=True)
        return False
    report = "\n  ".join([report] + problems)
    if behind and expect_behind:
        print(f"EXPECTED FAILURE: {BEHIND}:\n  {report}", flush=True)
        return True
    raise Failure(report)


def moved(desk, program, to, before):
    """Moves the window to the output; waits until sway has it there and the program
    was told so."""
    desk.command(f'[title="Huevane"] move container to output {to}')
    wait_for(f"sway's tree to have the window on {to}",
             lambda: (w := the_window(desk, program)) and w.output == to)
    told = set()

    def told_new():
        program.check_running()
        told.clear()
        told.update(outputs_told(program.log()))
        return told == {to}

    try:
        wait_for(f"the program to be told it entered {to} and left {before}", told_new)
    except Failure:
        program.check_running()
        told = outputs_told(program.log())  # a log it cannot read says so itself
        raise Failure(f"moved to {to}, the program was last told it is on {sorted(told)}")


def close(desk, program):
    desk.command('[title="Huevane"] kill')
    try:
        rc = program.proc.wait(DEADLINE)
    except subprocess.TimeoutExpired:
        raise Failure(f"the program was still running {DEADLINE:.0f} s after sway "
                      "asked its window to close")
    if rc != 0:
        raise Failure(f"closed by sway: expected exit code 0, got {describe_exit(rc)}")
    print("ok: closed by sway, exit code 0", flush=True)


def case_sway_outputs(binary, out, workdir, expect_behind):
    shown = []  # the steps at which the marked fault showed
    with Sway(workdir, OUTPUTS) as desk:
        first, second = (o.name for o in desk.outputs)
        for start in (second, first):
            # Sway opens a window on the focused output.
            desk.command(f"focus output {start}")
            with Program(binary, desk, workdir, start) as program:
                wait_for("the window titled \"Huevane\"", lambda: the_window(desk, program))
                step = f"opened on {start}"
                if check(desk, program, start, step, expect_behind,
                         os.path.join(out, f"sway-{start}.ppm")):
                    shown.append(step)
                if start == first:
                    for to, before in ((second, first), (first, second)):
                        moved(desk, program, to, before)
                        step = f"moved from {before} to {to}"
                        if check(desk, program, to, step, expect_behind,
                                 os.path.join(out, f"sway-to-{to}.ppm")):
                            shown.append(step)
                close(desk, program)
    if expect_behind and not shown:
        raise Failure(f"UNEXPECTED PASS: the window stayed crisp from output to output, "
                      f"although marked: {BEHIND}. The mark must go.")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--out", required=True, help="where screenshots and logs go")
    parser.add_argument("--expect-behind", action="store_true",
                        help="the window painted at the other output's scale after a "
                             "change of output is a known fault")
    args = parser.parse_args()
    missing = [tool for tool in ("sway", "swaymsg", "grim") if shutil.which(tool) is None]
    if missing:
        print("sway desk: missing tools: " + " ".join(missing))
        return 1
    os.makedirs(args.out, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix="e2e-sway-outputs-", dir=args.out)
    try:
        case_sway_outputs(os.path.abspath(args.binary), args.out, workdir,
                          args.expect_behind)
    except Failure as failure:
        print(f"FAIL sway-outputs: {failure}\n(logs in {workdir})")
        return 1
    print("PASS sway-outputs")
    shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
