#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses it as a person's desktop would: the installed
# programs find their data with KELDRAY_HOME unset, the desktop files validate, a model file gets the
# model type, one program per display takes a second start's file, and the Debian package holds it all.
# Usage: install_test.sh BUILD-DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share

# A person with nothing yet: no profile, no documents, the program's folder not named.
unset KELDRAY_HOME KELDRAY_INI XDG_CONFIG_HOME
export HOME=$work/home XDG_DOCUMENTS_DIR=$work/home/Documents XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The command-line program reads an installed sample, and its import finds the import profiles in
# the installed default profile, which it copies for the person.
out=$("$prefix/bin/keldray-cli" show "$share/keldray/DEMO1.FIN")
grep -q "Demo: Fernhollow Print & Design" <<<"$out" || fail "keldray-cli show did not print the sample's title"
"$prefix/bin/keldray-cli" export "$share/keldray/DEMO1.FIN" "$work/Export.TXT" >/dev/null
"$prefix/bin/keldray-cli" import "$work/Export.TXT" "$work/Imported.FIN" >/dev/null 2>&1 ||
  fail "the installed keldray-cli could not import through the installed profile"
cmp -s "$HOME/.config/keldray/KELDRAY.INI" "$share/keldray/KELDRAY.INI" ||
  fail "the profile was not seeded from the installed default"

# The desktop program's first run copies the installed samples into the documents folder.
export QT_QPA_PLATFORM=offscreen
"$prefix/bin/keldray" >"$work/first.log" 2>&1 &
pids+=($!)
first=$!
for _ in $(seq 300); do [ -f "$XDG_DOCUMENTS_DIR/Keldray/Models/DEMO1.FIN" ] && break; sleep 0.1; done
[ -f "$XDG_DOCUMENTS_DIR/Keldray/Models/DEMO1.FIN" ] || fail "the installed keldray did not copy its samples"
for _ in $(seq 300); do ls "$XDG_RUNTIME_DIR"/keldray-*/*.socket >/dev/null 2>&1 && break; sleep 0.1; done

# A second start with a file hands it over and ends; so does one without a file.
timeout 60 "$prefix/bin/keldray" "$share/keldray/SAMPLE1.FIN" || fail "a second start with a file did not end with 0"
timeout 60 "$prefix/bin/keldray" || fail "a second start without a file did not end with 0"
kill -0 "$first" 2>/dev/null || fail "the running program ended"

# A crash leaves the socket behind; the next start replaces it and is the program from then on.
kill -9 "$first"
wait "$first" 2>/dev/null || true
ls "$XDG_RUNTIME_DIR"/keldray-*/*.socket >/dev/null 2>&1 || fail "no socket left behind to test with"
"$prefix/bin/keldray" >"$work/again.log" 2>&1 &
pids+=($!)
again=$!
sleep 3
kill -0 "$again" 2>/dev/null || fail "a start after a crash did not take over: $(cat "$work/again.log")"
timeout 60 "$prefix/bin/keldray" || fail "a second start after the takeover did not hand over"

# The desktop's files.
desktop-file-validate "$share/applications/org.keldray.Keldray.desktop"
appstreamcli validate --no-net "$share/metainfo/org.keldray.Keldray.metainfo.xml" >/dev/null
[ -s "$share/man/man1/keldray.1" ] && [ -s "$share/man/man1/keldray-cli.1" ] || fail "man pages missing"
for size in 16 32 48 64 128 256; do
  [ -s "$share/icons/hicolor/${size}x${size}/apps/org.keldray.Keldray.png" ] || fail "no ${size}px icon"
done

# A model file is a Keldray model by its name and, named otherwise, by its first bytes.
update-mime-database "$share/mime" >/dev/null 2>&1
cp "$share/keldray/DEMO1.FIN" "$work/Plan.fin"
cp "$share/keldray/DEMO1.FIN" "$work/plan-copy"
for file in "$share/keldray/DEMO1.FIN" "$work/Plan.fin" "$work/plan-copy"; do
  type=$(XDG_DATA_DIRS="$share" XDG_DATA_HOME="$work/none" xdg-mime query filetype "$file")
  [ "$type" = application/x-keldray-model ] || fail "$file is $type"
done
type=$(XDG_DATA_DIRS="$share" XDG_DATA_HOME="$work/none" xdg-mime query filetype "$work/Export.TXT")
[ "$type" = application/x-keldray-text ] || fail "a Keldray Text export is $type"

# The Debian package.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/keldray_*.deb)
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/keldray ./usr/bin/keldray-cli ./usr/share/keldray/KELDRAY.INI ./usr/share/keldray/DEMO1.FIN \
  ./usr/share/applications/org.keldray.Keldray.desktop ./usr/share/mime/packages/org.keldray.Keldray.xml \
  ./usr/share/metainfo/org.keldray.Keldray.metainfo.xml ./usr/share/man/man1/keldray-cli.1 \
  ./usr/share/icons/hicolor/48x48/apps/org.keldray.Keldray.png ./usr/share/bash-completion/completions/keldray-cli; do
  grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
depends=$(dpkg-deb --field "$deb" Depends)
for package in libqt6widgets6 xdg-utils fonts-liberation2; do
  grep -q "$package" <<<"$depends" || fail "the package does not depend on $package"
done
echo "install test passed"
