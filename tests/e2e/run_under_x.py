# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs a command with a private X server of its own (displays.XServer) and stops the
server when the command ends, whatever happened. The command finds the server in DISPLAY;
the server's log goes to WORKDIR/xvfb.log.

    run_under_x.py WORKDIR COMMAND [ARGUMENT...]

Exits with the command's exit code, or 1 when the server does not start.
"""

import os
import subprocess
import sys

from displays import HAVE_XLIB, Failure, XServer


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: run_under_x.py WORKDIR COMMAND [ARGUMENT...]")
    if not HAVE_XLIB:
        sys.exit("run_under_x.py: the Python X library is missing (Debian package python3-xlib)")
    workdir, command = sys.argv[1], sys.argv[2:]
    try:
        with XServer(workdir) as server:
            return subprocess.run(command, env=dict(os.environ, DISPLAY=server.display)).returncode
    except Failure as failure:
        print(f"run_under_x.py: {failure}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
