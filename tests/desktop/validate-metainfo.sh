#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Huevane developers
# SPDX-License-Identifier: GPL-3.0-or-later

# appstreamcli validate --no-net FILE, with the validator's own exit code and report (77
# when it is not installed), fitted to two things it cannot know:
# - Huevane has no web page, so the validator's demand for a homepage URL (appstream 1.0
#   on) cannot be met honestly: that one check is moved to the pedantic level, which the
#   report leaves out.
# - appstream before 1.0 does not know the <developer> element yet (1.0 deprecates the
#   <developer_name> it replaced): its note about that one tag is left out of the report.
command -v appstreamcli >/dev/null 2>&1 || { echo "appstreamcli is not installed: skipped"; exit 77; }
version=$(appstreamcli --version | sed -n 's/^[^0-9]*\([0-9][0-9]*\)\..*/\1/p' | head -n1)
if [ "${version:-0}" -ge 1 ]; then
    set -- --override=url-homepage-missing=pedantic "$@"
fi
status=0
report=$(appstreamcli validate --no-net "$@" 2>&1) || status=$?
printf '%s\n' "$report" | grep -v '^I: [^ ]*: unknown-tag developer$'
exit "$status"
