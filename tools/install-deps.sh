#!/usr/bin/env bash
# Installs the Debian packages that building and playing the game need, when any is missing;
# with --dev also what the tests, the benchmarks, the fuzzers and the package's checks need;
# with --web what the browser build and its test need. Apt is given Debian's source packages.
# As root it runs apt-get; otherwise it prints the exact command and stops.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev fonts-noto-cjk fonttools dpkg-dev
)
if [ "${1:-}" = "--dev" ]; then
  packages+=(clang clang-format libclang-rt-14-dev python3 python3-numpy libgtest-dev
    libgmock-dev libbenchmark-dev desktop-file-utils appstream lintian
    xvfb xauth)
fi
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten nodejs tcl vorbis-tools chromium python3 brotli librsvg2-bin)
  # Some nodejs builds carry npm themselves and conflict with Debian's.
  command -v npm >/dev/null || packages+=(npm)
fi
# Box2D, and the browser's libraries, are built from Debian's sources: apt needs their index too.
sources=/etc/apt/sources.list.d/crownkeep-src.sources
if ! grep -rqs "^Types:.*deb-src\|^deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "No deb-src entry in apt's sources: as root, run $0" >&2
    exit 1
  fi
  sed -n '/^Types: deb$/,/^$/p' /etc/apt/sources.list.d/debian.sources |
    sed 's/^Types: deb$/Types: deb-src/' >"$sources"
  [ -s "$sources" ] || printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
    "Suites: bookworm bookworm-updates" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" >"$sources"
  apt-get update
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
line="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run as root:  $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
