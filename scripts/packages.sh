# shellcheck shell=bash
# The package lists below are read by the scripts that source this file.
# shellcheck disable=SC2034
# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the scripts: makes sure the Debian packages they need are installed.
# Usage: ensure_packages pkg...   (installs the missing ones as root, else says how)

ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and running the program needs (Qt's Wayland platform, so that a Wayland
# desktop gets a native window rather than one through XWayland).
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config
                qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
                libxkbcommon-dev libxcb1-dev libxcb-randr0-dev libwayland-dev qt6-wayland
                fonts-dejavu-core fonts-dejavu-extra)
# What the test suite adds: GoogleTest for the Qt-free libraries, a real X server, the
# tool that drives it and ImageMagick for the pictures (the end-to-end script runs on
# Debian's Python with its X library, which photographs the X server and reads its
# clipboard), the other desks it runs on (window managers: openbox, the tiling i3, KDE's
# with its Breeze frames; Wayland compositors: weston, GNOME's shell, sway with grim to
# photograph its outputs; their clipboard tool, the D-Bus daemon both desktops need,
# and Python's D-Bus binding that drives GNOME's shell), the desktop metadata checkers,
# the licence checker, and gdb for the threads of a program that does not end.
TEST_PACKAGES=(libgtest-dev xvfb xauth xdotool x11-utils imagemagick
               openbox kwin-x11 breeze i3-wm dbus-daemon weston gnome-shell
               wl-clipboard sway grim python3-dbus
               python3 python3-xlib appstream desktop-file-utils reuse git
               gdb)
# The gates scripts/test runs before building: the C++ code's formatting, the shell
# scripts and the Python scripts, each checked by Debian's own tool.
LINT_PACKAGES=(clang-format shellcheck pyflakes3 git)
# The major version of the compiler that Debian's clang package brings: its runtimes
# (libFuzzer, the sanitizers) come in a package named after it. Known for the releases the
# commands are made for; on any other, apt tells.
clang_major() {
    local codename
    codename=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release 2>/dev/null | tr -d '"')
    case "$codename" in
    bookworm) echo 14 ;;
    trixie) echo 19 ;;
    *)
        if [ -z "$(apt-cache depends clang 2>/dev/null)" ] && [ "$(id -u)" -eq 0 ]; then
            apt-get update -qq >&2
        fi
        apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' |
            head -n1
        ;;
    esac
}

# The fuzz targets (scripts/fuzz): clang with libFuzzer and its sanitizer runtimes.
FUZZ_PACKAGES=(cmake ninja-build clang)
clang_version=$(clang_major)
if [ -n "$clang_version" ]; then
    FUZZ_PACKAGES+=("libclang-rt-$clang_version-dev")
else
    echo "warning: cannot tell which clang this release brings; its runtimes are not installed" >&2
fi
# The benchmarks (scripts/bench): Google Benchmark, and the window benchmarks' X server.
BENCH_PACKAGES=(libbenchmark-dev xvfb python3 python3-xlib)
