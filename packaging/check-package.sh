#!/usr/bin/env bash
# Checks the Debian package of build/release: lintian finds nothing but the notes kept in
# packaging/lintian-kept.txt, its desktop entry and metainfo validate (the metainfo with and
# without the network), each library is depended on once, it installs into a scratch root
# beside a system that satisfies its dependencies, nothing in it names a placeholder address
# or the build path, and it plays half a minute from the scratch root, far from the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
deb="$(ls build/release/crownkeep_*.deb)"
dpkg --dry-run -i "$deb" >/dev/null
lintian -I --pedantic --suppress-tags-from-file packaging/lintian-kept.txt \
  --fail-on error,warning,info,pedantic "$deb" 2> >(grep -v 'root privileges' >&2)
depends="$(dpkg-deb -f "$deb" Depends)"
echo "$depends" | grep -q 'libsqlite3-0 (>= 3.37)'
if [ "$(echo "$depends" | tr ',' '\n' | sed 's/ *(.*//; s/^ *//' | sort | uniq -d)" ]; then
  echo "check-package: a library is listed twice in Depends: $depends" >&2
  exit 1
fi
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
appstreamcli validate "$root"/usr/share/metainfo/*.metainfo.xml
if grep -rqi 'example\.\(com\|org\|net\)' "$root" || dpkg-deb -f "$deb" | grep -qi 'example\.'; then
  echo "check-package: the package names a placeholder address" >&2
  exit 1
fi
if grep -q "$PWD" "$root/usr/games/crownkeep"; then
  echo "check-package: the program contains the build path $PWD" >&2
  exit 1
fi
(cd "$root" && HOME="$root/home" SDL_VIDEODRIVER=offscreen \
  ./usr/games/crownkeep --headless --autoplay --seconds 30 --report "$root/report.json")
grep -q '"matches"' "$root/report.json"
echo "check-package: $(basename "$deb") installs and plays"
