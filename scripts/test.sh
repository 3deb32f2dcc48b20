#!/usr/bin/env bash
# The test command: builds the trees and runs every quick test, the native
# tree plain and sanitized, the Windows trees under Wine and Xvfb (the 32-bit
# program in a 32-bit and a 64-bit prefix, the 64-bit one in a 64-bit
# prefix), and a brief fuzzing run; exits non-zero when anything fails. Run as root, it runs the
# tests as the account twinprimes-tester (scripts/common.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"

start_session
build_trees
quick_checks
