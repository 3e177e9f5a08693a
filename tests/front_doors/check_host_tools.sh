#!/usr/bin/env bash
# The web build makes its form compiler with this machine's own compiler. On a machine set up with
# only the `web` list of scripts/setup.sh (no Qt, no compiler but the one that list installs) its
# host tools must build, and a run that failed before that compiler was there must not spoil the next.
# Usage: check_host_tools.sh SOURCE-DIR SCRATCH
set -euo pipefail
source=$1
. "$(dirname "$0")/lib.sh"
need_emscripten
start_scratch "$2"

# The native C++ compilers the web list brings.
web_list=$(sed -n '/^web_packages=(/,/^)/{/^ /p}' "$source/scripts/setup.sh" | tr -d ' ')
[ -n "$web_list" ] || fail "no web_packages list in scripts/setup.sh"
compilers=()
for package in $web_list; do
  case $package in
    build-essential | g++) compilers+=(g++ c++) ;;
    clang) compilers+=(clang++) ;;
  esac
done
[ ${#compilers[@]} -gt 0 ] || fail "the web list of scripts/setup.sh installs no native C++ compiler: $(echo $web_list)"

# This machine's programs with no C++ compiler among them (emscripten's em++ is the target's).
bin=$scratch/bin
mkdir -p "$bin"
IFS=: read -ra path_dirs <<<"$PATH"
for dir in "${path_dirs[@]}"; do
  [ -d "$dir" ] || continue
  find "$dir" -maxdepth 1 ! -type d \
       ! \( -name 'c++' -o -name 'g++' -o -name 'g++-*' -o -name '*-g++' -o -name '*-g++-*' -o -name '*-c++' \
            -o -name '*-c++-*' -o -name 'clang++' -o -name 'clang++-*' -o -name 'icpx' -o -name 'icx' -o -name 'CC' \) \
       -print0 | xargs -0 -r ln -s -t "$bin" 2>/dev/null || true  # the first of a name on PATH wins
done
# Qt unfindable in every CMake run the build starts, the host tools' own included.
cat >"$scratch/no-qt.cmake" <<'CMAKE'
set(CMAKE_DISABLE_FIND_PACKAGE_Qt6 ON)
CMAKE
build=$scratch/build
host_build() { env PATH="$bin" CMAKE_TOOLCHAIN_FILE="$scratch/no-qt.cmake" cmake --build "$build" --target host_tools; }

(cd "$source" && env PATH="$bin" cmake --preset play-web -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON) \
  >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; fail "the web build does not configure without Qt"; }

# First as on a machine without the compiler yet: it must fail, and for that reason.
! host_build >"$scratch/first.log" 2>&1 || fail "the host tools built with no C++ compiler on PATH"
grep -q "No CMAKE_CXX_COMPILER could be found" "$scratch/first.log" ||
  { cat "$scratch/first.log"; fail "the run without a compiler failed for another reason"; }

# Then with the web list's compiler, in the same build tree.
for name in "${compilers[@]}"; do
  real=$(command -v "$name") || fail "$name (from the web list) is not installed here"
  ln -sf "$real" "$bin/$name"
done
host_build >"$scratch/second.log" 2>&1 ||
  { cat "$scratch/second.log"; fail "the host tools do not build with only the web list's compiler, after a failed run"; }
cache=$build/host-tools/CMakeCache.txt
grep -qx "CMAKE_TOOLCHAIN_FILE:FILEPATH=$scratch/no-qt.cmake" "$cache" ||
  fail "the host tools' configure did not take the no-Qt settings, so this test proves nothing"
grep -q "^CMAKE_CXX_COMPILER:FILEPATH=$bin/" "$cache" || fail "the host tools used another compiler: $(grep '^CMAKE_CXX_COMPILER:' "$cache")"
[ -x "$build/host-tools/tools/forms/make_forms" ] || fail "no make_forms in the host tools' build"
echo "the host tools build with only the web list's compiler and no Qt, after a run that failed"
