#!/usr/bin/env bash
# Checks the Debian package of build/release: its desktop entry and metainfo validate, it
# installs into a scratch root beside a system that satisfies its dependencies, the program
# holds no build path, and it plays half a minute from the scratch root, far from the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
deb="$(ls build/release/crownkeep_*.deb)"
dpkg --dry-run -i "$deb" >/dev/null
dpkg-deb -f "$deb" Depends | grep -q 'libsqlite3-0 (>= 3.37)'
# Box2D is built into the program (tools/box2d/build.sh): the system's is neither used nor needed.
if dpkg-deb -f "$deb" Depends | grep -q box2d; then
  echo "check-package: the package depends on a system Box2D" >&2
  exit 1
fi
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
if grep -q "$PWD" "$root/usr/bin/crownkeep"; then
  echo "check-package: the program contains the build path $PWD" >&2
  exit 1
fi
(cd "$root" && HOME="$root/home" SDL_VIDEODRIVER=offscreen \
  ./usr/bin/crownkeep --headless --autoplay --seconds 30 --report "$root/report.json")
grep -q '"matches"' "$root/report.json"
echo "check-package: $(basename "$deb") installs and plays"
