#!/usr/bin/env bash
# Builds Quilo with AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-asan (or $QUILO_ASAN_DIR) and runs the whole test suite there. Any
# sanitizer finding (memory error, undefined behaviour, leak) fails the run.
# Extra arguments go to ctest (e.g. -L core).
#
# The pictures, sounds and music are those of the plain build (./build or
# $QUILO_BUILD_DIR, brought up to date first) when it exists; otherwise the
# media generator is built there without the sanitizers. The benchmarks, the
# table generator and the generators' tests (label tools) are not built: the
# plain build checks them (QUILO_TOOLS).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILO_ASAN_DIR:-$root/build-asan}
jobs=${QUILO_JOBS:-2}

supp=$root/fuzz/lsan.supp
# intercept_strndup=0: the X keyboard library (libxkbcommon-x11, a system
# library the real-window test loads) hands strndup a buffer that is not
# terminated; the interceptor would report that read in the system library.
# intercept_tls_get_addr=0: the runtime (seen with GCC 12's) takes a dynamic
# TLS block that malloc placed 16 bytes past a page boundary for an old glibc's
# block with a header, reads a made-up range from it, and the leak check at
# exit dies ("Tracer caught signal 11") after the test has passed; a test that
# loads Qt plugins met this in about one run of three.
# malloc_context_size=2: where a block was taken and given back is told in two
# frames (the finding's own stack stays whole), which takes a fifth off the
# suite's time; run a failing test again with ASAN_OPTIONS=malloc_context_size=30
# for whole ones. Leaks in the system's libraries are still told by their module.
# log_path: each process that reports writes its report to a file of its own
# in $reports, so that one in a child process, or in a test that passes all the
# same (ctest keeps a passing test's output nowhere), is counted too.
reports=$build/sanitizer-reports
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:intercept_strndup=0:intercept_tls_get_addr=0:malloc_context_size=2:exitcode=86:log_path=$reports/report}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:exitcode=87:log_path=$reports/report}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$supp:print_suppressions=0}

. "$root/scripts/sanitized_tree.sh"
configure_sanitized_tree QUILO_SANITIZE
start=$(date +%s)
cmake --build "$build" -j "$jobs"
echo "sanitize: built in $(( $(date +%s) - start )) s"

status=0
run_sanitized_suite sanitize 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$@" || status=$?
if [ "$status" -eq 0 ]; then
  echo "sanitize: whole suite clean under AddressSanitizer + UndefinedBehaviorSanitizer"
else
  echo "sanitize: FAILED (status $status)" >&2
fi
exit "$status"
