#!/usr/bin/env bash
# Configures and builds Quilo into ./build (or $QUILO_BUILD_DIR), through ccache
# when it is installed (QUILO_NO_CCACHE=1 leaves it out of a new build folder).
# The options of scripts/options.sh (QUILO_WERROR=ON, ...) come from the
# environment, as CI sets them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILO_BUILD_DIR:-$root/build}
jobs=${QUILO_JOBS:-$(nproc)}
. "$root/scripts/ccache.sh"
. "$root/scripts/options.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${QUILO_BUILD_TYPE:-RelWithDebInfo} \
    "${compiler_cache[@]}" "$@"
fi
if [ ${#build_options[@]} -gt 0 ]; then
  cmake -S "$root" -B "$build" "${build_options[@]}" >/dev/null
fi
cmake --build "$build" -j "$jobs"
