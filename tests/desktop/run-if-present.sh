#!/bin/sh
# Runs a checker, or reports the test skipped (exit 77) when the checker is not installed.
command -v "$1" >/dev/null 2>&1 || { echo "$1 is not installed: skipped"; exit 77; }
exec "$@"
