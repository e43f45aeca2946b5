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

# What building the program and its tests needs is declared once, as the package's build
# dependencies (debian/control): installs the missing ones as root (apt-get build-dep
# reads them from there), else says how. dpkg-checkbuilddeps (from dpkg-dev, which comes
# with build-essential) tells whether any is missing without asking the archive.
ensure_build_deps() {
    if command -v dpkg-checkbuilddeps >/dev/null && dpkg-checkbuilddeps 2>/dev/null; then
        return 0
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing build dependencies (debian/control). Install them with:" >&2
        echo "  sudo apt-get build-dep ./" >&2
        exit 1
    fi
    echo "Installing the build dependencies that debian/control declares"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get build-dep -y -qq --no-install-recommends ./
}

# What running the program adds: Qt's Wayland platform, so that a Wayland desktop gets a
# native window rather than one through XWayland (the package recommends it).
RUN_PACKAGES=(qt6-wayland)
# What the test suite adds: the tools the end-to-end cases use, listed once as the
# Depends of the package's own test (debian/tests/control; the installed program aside),
# the licence checker and git.
mapfile -t TEST_PACKAGES < <(awk '
    /^[^ #]/ { field = tolower($1) }
    field == "depends:" && !/^#/ {
        sub(/^Depends:/, "")
        n = split($0, items, ",")
        for (i = 1; i <= n; i++) {
            gsub(/^[ \t]+|[ \t]+$/, "", items[i])
            if (items[i] != "" && items[i] != "huevane" && items[i] !~ /^@/ && !seen[items[i]]++)
                print items[i]
        }
    }' debian/tests/control)
TEST_PACKAGES+=(reuse git)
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
