#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file names its licence in its first lines; a new file
# without it is found here (scripts/spdx-headers adds the line).
#   spdx-headers.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if ! git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: the files to check are not known"
  exit 77
fi
"$root/scripts/spdx-headers" --check
