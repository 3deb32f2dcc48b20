#!/usr/bin/env bash
# The test command: builds both trees and runs every quick test, the native
# tree plain and sanitized, the Windows tree under Wine and Xvfb, and a brief
# fuzzing run; exits non-zero when anything fails. Run as root, it runs the
# tests as the account twinprimes-tester (scripts/common.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"

start_session
build_trees
quick_checks
