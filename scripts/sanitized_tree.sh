# Sourced by scripts/sanitize.sh and scripts/tsan.sh, with root, build and jobs
# set: configure_sanitized_tree OPTION configures the build folder $build with
# the CMake option OPTION on (QUILO_SANITIZE, QUILO_THREAD_SANITIZE) and the
# options of scripts/options.sh. A new folder is built with clang (as the fuzz
# targets are): it compiles instrumented code in half the time g++ takes. The pictures, sounds and music are those of
# the plain build (./build or $QUILO_BUILD_DIR, brought up to date first) when
# it exists; otherwise the media generator is built there without the
# sanitizers.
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
