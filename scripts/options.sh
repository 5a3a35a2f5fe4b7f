# Sourced by the build scripts: the build options taken from the environment
# (CI sets them), as CMake arguments in the array build_options.
#   QUILO_WERROR=ON       compiler warnings are errors
#   QUILO_UNITY=ON        each library compiled in batches (a unity build)
#   QUILO_LINE_TABLES=ON  debug information as line tables only
build_options=()
for option in QUILO_WERROR QUILO_UNITY QUILO_LINE_TABLES; do
  [ -z "${!option:-}" ] || build_options+=("-D$option=${!option}")
done
