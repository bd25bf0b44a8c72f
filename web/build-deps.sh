#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_image, SDL2_ttf with FreeType,
# SDL2_mixer, Box2D, SQLite) as static WebAssembly libraries from Debian's source packages.
# Emscripten's own library ports download their sources, which these machines cannot do.
#
# The result is kept outside the build tree, keyed by the source versions, the compiler and
# this script, so only the first build pays for it. Prints the install prefix, and only that,
# on standard output.
set -euo pipefail
cache="${CROWNKEEP_WEB_CACHE:-$HOME/.cache/crownkeep-web}"
jobs="${JOBS:-$(nproc)}"
# Debian's emscripten finds its JavaScript tools (acorn) only through Debian's node folder.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
packages=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer box2d sqlite3 freetype)

uris="$(apt-get source --print-uris "${packages[@]}" 2>/dev/null | grep "^'" || true)"
if [ -z "$uris" ]; then
  echo "build-deps: apt-get knows no source packages; run tools/install-deps.sh --web" >&2
  exit 1
fi
key="$({
  echo "$uris" | awk '{print $2}' | sort
  emcc --version | head -1
  cat "$0"
} | sha256sum | cut -c1-16)"
root="$cache/$key"
prefix="$root/prefix"
if [ -f "$root/done" ]; then
  echo "$prefix"
  exit 0
fi

echo "build-deps: building the browser libraries into $root (once)" >&2
rm -rf "$root"
mkdir -p "$root/src" "$prefix/lib/pkgconfig" "$prefix/include"
cd "$root/src"
apt-get source --download-only "${packages[@]}" >&2
for dsc in *.dsc; do
  dpkg-source --no-check -x "$dsc" >/dev/null
done
src() { find "$root/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -Wno-dev)
build() { # build NAME SOURCE_DIR CMAKE_ARGS...
  local name="$1" dir="$2"
  shift 2
  echo "build-deps: $name" >&2
  emcmake cmake -S "$dir" -B "$root/build/$name" "${common[@]}" "$@" >"$root/$name.log" 2>&1 ||
    { tail -30 "$root/$name.log" >&2; exit 1; }
  cmake --build "$root/build/$name" -j "$jobs" --target install >>"$root/$name.log" 2>&1 ||
    { tail -30 "$root/$name.log" >&2; exit 1; }
}

build sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype "$(src freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
build sdl2_image "$(src libsdl2-image)" "${sdl[@]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF
build sdl2_ttf "$(src libsdl2-ttf)" "${sdl[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
build sdl2_mixer "$(src libsdl2-mixer)" "${sdl[@]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_CMD=OFF
build box2d "$(src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

# SQLite: the single-file amalgamation is generated from the source tree by a host build.
echo "build-deps: sqlite" >&2
sqlite="$(src sqlite3)"
mkdir -p "$root/build/sqlite"
(cd "$root/build/sqlite" && "$sqlite/configure" >"$root/sqlite.log" 2>&1 &&
  make sqlite3.c >>"$root/sqlite.log" 2>&1) || { tail -30 "$root/sqlite.log" >&2; exit 1; }
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$root/build/sqlite/sqlite3.c" \
  -o "$root/build/sqlite/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$root/build/sqlite/sqlite3.o"
cp "$root/build/sqlite/sqlite3.h" "$prefix/include/"
sqlite_version="$(cat "$sqlite/VERSION")"

# The static SDL builds install no pkg-config files; the game's build finds its libraries by them.
pc() { # pc NAME VERSION CFLAGS LIBS [REQUIRES]
  cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
Name: $1
Description: $1 built for the browser
Version: $2
Requires: ${5:-}
Cflags: $3
Libs: $4
EOF
}
sdl_version="$(sed -n 's/^libsdl2 (\([0-9.]*\).*/\1/p;q' "$(src libsdl2)/debian/changelog")"
# Whole paths, not -l: emcc takes some -l names (-lSDL2_mixer) as a request for its own ports.
lib='${prefix}/lib'
pc sdl2 "$sdl_version" "-I\${prefix}/include/SDL2" "$lib/libSDL2.a"
pc SDL2_image 2 "-I\${prefix}/include/SDL2" "$lib/libSDL2_image.a" sdl2
pc SDL2_ttf 2 "-I\${prefix}/include/SDL2" "$lib/libSDL2_ttf.a $lib/libfreetype.a" sdl2
pc SDL2_mixer 2 "-I\${prefix}/include/SDL2" "$lib/libSDL2_mixer.a" sdl2
pc sqlite3 "$sqlite_version" "-I\${prefix}/include" "$lib/libsqlite3.a"

rm -rf "$root/build" "$root/src"
touch "$root/done"
echo "$prefix"
