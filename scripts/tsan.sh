#!/usr/bin/env bash
# Builds the tests of the program's threads with ThreadSanitizer into
# ./build-tsan (or $QUILO_TSAN_DIR) and runs them: the picture cache's helper
# thread, SDL2_mixer's audio thread under the sound module, appends to one file
# and first starts from several threads at once (tests/CMakeLists.txt names
# them). Any ThreadSanitizer report fails the run. Extra arguments go to ctest.
#
# Only the program's code is instrumented, not Qt or SDL: scripts/tsan.supp
# holds the reports that lie wholly inside those libraries, each with its
# reason. The pictures, sounds and music are those of the plain build (./build
# or $QUILO_BUILD_DIR, brought up to date first) when it exists, as in
# scripts/sanitize.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILO_TSAN_DIR:-$root/build-tsan}
jobs=${QUILO_JOBS:-2}

reports=$build/tsan-reports
# Each process that reports writes its reports to a file of its own in
# $reports (log_path), so that one in a child process, or in a test that
# passes all the same, is counted too. halt_on_error=0: every report of a run,
# not only the first. second_deadlock_stack=1: a lock-order report names where
# both locks were taken.
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=0:second_deadlock_stack=1:exitcode=66:log_path=$reports/tsan:suppressions=$root/scripts/tsan.supp}

. "$root/scripts/sanitized_tree.sh"
configure_sanitized_tree QUILO_THREAD_SANITIZE
start=$(date +%s)
cmake --build "$build" -j "$jobs" --target quilo_thread_tests
echo "tsan: built in $(( $(date +%s) - start )) s"

# Whatever the runtime writes is a report (a race, a lock order, a signal
# handler's call, a thread left running) or its own failure.
status=0
run_sanitized_suite tsan '(WARNING|ERROR|FATAL): ThreadSanitizer' "$@" || status=$?
if [ "$status" -eq 0 ]; then
  echo "tsan: the tests of the threads clean under ThreadSanitizer"
else
  echo "tsan: FAILED (status $status)" >&2
fi
exit "$status"
