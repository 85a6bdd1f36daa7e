#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates assets/; needs Debian's python3 (it alone sees python3-pil).
set -e
exec /usr/bin/python3 "$(dirname "$0")/generate.py" "$@"
