# Sourced by scripts/sanitize.sh and scripts/tsan.sh, with root, build and jobs
# set: configure_sanitized_tree OPTION configures the build folder $build with
# the CMake option OPTION on (QUILO_SANITIZE, QUILO_THREAD_SANITIZE) and the
# options of scripts/options.sh. A new folder is built with clang (as the fuzz
# targets are): it compiles instrumented code in half the time g++ takes. The
# pictures, sounds and music are those of the plain build (./build or
# $QUILO_BUILD_DIR, brought up to date first) when it exists; otherwise the
# media generator is built there without the sanitizers.
#
# run_sanitized_suite NAME PATTERN [CTEST ARGS...] runs the tests in $build,
# their log in $build/NAME-ctest.log, with the runtime's reports going to files
# of their own in $reports (log_path): any file there is a finding, and so is a
# line of the log that matches PATTERN (for options of one's own without
# log_path). It prints them and returns non-zero when a test failed or
# anything was reported.
configure_sanitized_tree() {
  local sanitizer=$1 plain=${QUILO_BUILD_DIR:-$root/build} media_from=
  . "$root/scripts/ccache.sh"
  . "$root/scripts/options.sh"
  if [ -f "$plain/CMakeCache.txt" ]; then
    cmake --build "$plain" -j "$jobs" --target quilo_assets
    media_from=$plain
  fi
  if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-D$sanitizer=ON" \
      "${compiler_cache[@]}"
  fi
  cmake -S "$root" -B "$build" -DQUILO_MEDIA_FROM="$media_from" "${build_options[@]}" >/dev/null
}

run_sanitized_suite() {
  local name=$1 pattern=$2 log=$build/$1-ctest.log status=0 findings
  shift 2
  rm -rf "$reports"
  mkdir -p "$reports"
  # A test without a timeout of its own gets 15 minutes: a hang fails, not stalls.
  (cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 900 "$@") 2>&1 | tee "$log" || status=$?
  if [ -n "$(ls -A "$reports")" ] || grep -qE "$pattern" "$log"; then
    cat "$reports"/* >&2 2>/dev/null || true
    findings=$(cat "$log" "$reports"/* 2>/dev/null | grep -cE "$pattern" || true)
    echo "$name: $findings finding(s), in $reports and $log" >&2
    [ "$status" -ne 0 ] || status=1
  fi
  return "$status"
}
