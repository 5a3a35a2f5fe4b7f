#!/usr/bin/env bash
# Static analysis: clang-tidy with the checks of .clang-tidy over every C++ file
# of src, compiled as the build compiles it. Any finding fails the run (they are
# errors). Findings are reported for the files of src only: not for Qt's or the
# system's headers, nor for the tests, tools and media generator.
#
# clang-tidy reads CMake's unity batches (a library's files, up to eight at a
# time) rather than the files one by one: about a fifth of the processor time,
# and the same findings (one file at a time, the static analyzer also follows
# two paths into Qt's headers that end in false findings there). The batches
# need only what configuring makes (the compile commands, the batches, the
# layers' include roots), nothing compiled. So the script shares the plain
# build (./build or $QUILO_BUILD_DIR) when that is a unity build, as CI's is;
# otherwise it configures a folder of its own, ./build-tidy or $QUILO_TIDY_DIR,
# as one (a few seconds, no compile). It reads that folder only as it starts,
# and works on copies of the batches and of the include roots: a build or a
# configure there meanwhile changes nothing for it. QUILO_JOBS (2) batches at a
# time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILO_BUILD_DIR:-$root/build}
jobs=${QUILO_JOBS:-2}
for tool in clang-tidy python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "tidy: $tool is missing; install it with: bash scripts/install-deps.sh" >&2
    exit 1
  fi
done

db=$build
if ! grep -qs '/Unity/unity_' "$build/compile_commands.json"; then
  db=${QUILO_TIDY_DIR:-$root/build-tidy}
  echo "tidy: $build is not a unity build; configuring $db"
  mkdir -p "$db"
  cmake -S "$root" -B "$db" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILO_UNITY=ON >"$db/configure.log" 2>&1 ||
    { cat "$db/configure.log" >&2; exit 1; }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The batches made of files of src only (the media generator's also hold two of
# them; their own library's batches cover them), copied with their compile
# commands, and the include roots they name. Every file of src for this system
# must be in one, or the compile commands are older than the files (run
# scripts/build.sh).
git -C "$root" ls-files --cached --others --exclude-standard -- 'src/*.cpp' >"$work/sources" 2>/dev/null ||
  (cd "$root" && find src -name '*.cpp') >"$work/sources"
python3 - "$db" "$root" "$work" <<'EOF'
import json, os, re, shlex, sys
db, root, work = sys.argv[1:4]
src = os.path.join(root, "src") + os.sep
layers = os.path.join(db, "layers") + os.sep
os.makedirs(os.path.join(work, "batches"))
batches, covered = [], set()
for entry in json.load(open(os.path.join(db, "compile_commands.json"))):
    unity = re.search(r"CMakeFiles/([^/]+)\.dir/Unity/unity_(\d+)_cxx\.cxx$", entry["file"])
    if not unity:
        continue
    text = open(entry["file"]).read()
    files = re.findall(r'^#include "([^"]+)"', text, re.M)
    if not files or not all(f.startswith(src) for f in files):
        continue
    covered.update(files)
    copy = os.path.join(work, "batches", "%s-%s.cxx" % unity.groups())
    open(copy, "w").write(text)
    args = entry.get("arguments") or shlex.split(entry["command"])
    for i, arg in enumerate(args):
        if arg == entry["file"]:
            args[i] = copy
        elif arg.startswith("-I" + layers):
            # A layer's include root holds one link, to its folder of src.
            name = arg[len("-I" + layers):].rstrip("/")
            mine = os.path.join(work, "layers", name)
            if not os.path.isdir(mine):
                os.makedirs(mine)
                os.symlink(os.path.join(root, "src", name), os.path.join(mine, name))
            args[i] = "-I" + mine
    batches.append({"directory": entry["directory"], "file": copy, "arguments": args})
json.dump(batches, open(os.path.join(work, "compile_commands.json"), "w"), indent=1)
# The layers above first: they take longest, and the short ones fill in at the end.
with open(os.path.join(work, "batches.txt"), "w") as out:
    out.writelines(b["file"] + "\n" for b in reversed(batches))
# Another system's implementations (CONTRIBUTING.md, "Porting") are not built here.
wanted = [os.path.join(root, line.strip()) for line in open(os.path.join(work, "sources"))]
missing = [f for f in wanted if f not in covered and not re.search(r"_(win|mac)\.cpp$", f)]
for f in missing:
    print("tidy: %s is in no unity batch of %s (configured before it came: run scripts/build.sh)"
          % (os.path.relpath(f, root), db), file=sys.stderr)
sys.exit(1 if missing else 0)
EOF

# Headers are reached through the include roots as well as by their own names.
quote() { printf '%s' "$1" | sed 's/[].[\\*^$()+?{}|]/\\&/g'; }
filter="^($(quote "$root/src")|$(quote "$work/layers"))/"

# One batch: its findings go to a log of its own, printed once all are done.
# -Wno-unknown-warning-option: a warning option that only g++ knows (the
# compile commands are g++'s) is no finding. Every other flag the build passes
# is one clang knows.
analyse() {
  local batch=$1 status=0 start=$SECONDS
  clang-tidy --quiet -p "$work" --config-file="$root/.clang-tidy" --checks=-bugprone-suspicious-include \
    --header-filter="$filter" --extra-arg=-Wno-unknown-warning-option "$batch" >"${batch%.cxx}.log" 2>&1 ||
    status=$?
  echo "tidy: $(basename "$batch" .cxx) $((SECONDS - start)) s, exit $status"
  return "$status"
}
export -f analyse
export work root filter
status=0
xargs -a "$work/batches.txt" -d '\n' -n 1 -P "$jobs" bash -c 'analyse "$1"' _ || status=$?

# The findings, with a header's path as it is in src; clang's counts left out.
cat "$work"/batches/*.log | sed "s#$work/layers/[^/]*/#$root/src/#g" >"$work/findings"
grep -vE '^[0-9]+ warnings? (generated|treated as errors)\.$' "$work/findings" || true
findings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' "$work/findings" | sort -u | wc -l || true)
if [ "$findings" -ne 0 ]; then
  echo "tidy: FAILED: $findings finding(s) in the files of src, above (a header's once for each batch)" >&2
  exit 1
elif [ "$status" -ne 0 ]; then
  echo "tidy: FAILED: clang-tidy ended with an error, above" >&2
  exit 1
fi
echo "tidy: no findings in $(wc -l <"$work/batches.txt") batches, $(wc -l <"$work/sources") files of src"
