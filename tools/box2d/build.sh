#!/usr/bin/env bash
# Builds the Box2D the native program links: Debian's source package (the one the browser
# build uses), as a static library whose step clock reads nothing (no-step-clock.patch). Its
# code is position-independent, so the test builds' shared platform library can hold it.
#
# The result is kept outside the build tree, keyed by the source version, the compiler and
# these files, so only the first build pays for it. Prints the install prefix, and only that,
# on standard output.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${CROWNKEEP_BOX2D_CACHE:-$HOME/.cache/crownkeep-box2d}"
# A few seconds of work: a handful of jobs is enough on a shared machine.
jobs="${JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}"
# The system compiler, whatever the project is built with: one build serves them all.
cxx=c++

uris="$(apt-get source --print-uris box2d 2>/dev/null | grep "^'" || true)"
if [ -z "$uris" ]; then
  echo "box2d: apt-get knows no source package for box2d; run tools/install-deps.sh" >&2
  exit 1
fi
key="$({
  echo "$uris" | awk '{print $2}' | sort
  "$cxx" --version | head -1
  echo "${CXXFLAGS:-} ${CPPFLAGS:-} ${LDFLAGS:-}"  # CMake starts from these
  cat "$0" "$here/no-step-clock.patch"
} | sha256sum | cut -c1-16)"
root="$cache/$key"
prefix="$root/prefix"
if [ -f "$root/done" ]; then
  echo "$prefix"
  exit 0
fi

echo "box2d: building the physics library into $root (once)" >&2
rm -rf "$root"
mkdir -p "$root/src"
log="$root/build.log"
fail() { tail -30 "$log" >&2; exit 1; }
cd "$root/src"
{ apt-get source --download-only box2d && dpkg-source --no-check -x ./*.dsc; } >"$log" 2>&1 || fail
src="$(find "$root/src" -maxdepth 1 -type d -name "box2d-[0-9]*" | head -1)"
patch -d "$src" -p1 <"$here/no-step-clock.patch" >>"$log" 2>&1 || fail
CXX="$cxx" cmake -S "$src" -B "$root/build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF \
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
  -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF -Wno-dev \
  >>"$log" 2>&1 || fail
cmake --build "$root/build" -j "$jobs" --target install >>"$log" 2>&1 || fail
rm -rf "$root/build" "$root/src"
touch "$root/done"
echo "$prefix"
