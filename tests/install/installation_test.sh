#!/usr/bin/env bash
# What `cmake --install` puts under a prefix, or what the Debian package that `cpack -G DEB`
# makes holds: the programs, their files, the manual pages, the desktop entry, the file types,
# the icons and the completion; and the installed programs find their files and draw.
#   installation_test.sh prefix|package BUILD_DIR VERSION
set -uo pipefail
mode=$1 build=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

if [ "$mode" = prefix ]; then
  root=$work/prefix
  cmake --install "$build" --prefix "$root" >/dev/null || { echo "cmake --install failed"; exit 1; }
  prefix=$root
else
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
  deb=$work/package/tracelin_${version}_$(dpkg --print-architecture).deb
  [ -f "$deb" ] || { echo "no $deb"; ls "$work/package"; exit 1; }
  control=$(dpkg-deb -f "$deb")
  for field in "Package: tracelin" "Version: $version" "Section: graphics"; do
    grep -qx "$field" <<<"$control" || fail "the control file lacks '$field'"
  done
  grep -q '^Maintainer: .*<.*@.*>' <<<"$control" || fail "no Maintainer with an address"
  depends=$(grep '^Depends:' <<<"$control")
  names=$(sed -e 's/^Depends://' -e 's/([^)]*)//g' -e 's/[ ,|]\+/\n/g' <<<"$depends")
  for library in libc6 libstdc++6 libsdl2-2.0-0 libpng16-16 libcairo2; do
    grep -qxF "$library" <<<"$names" || fail "Depends lacks $library: $depends"
  done
  listing=$(dpkg-deb -c "$deb")
  strange=$(grep -vE '^[-d]rw[-x]r-[-x]r-[-x] root/root ' <<<"$listing")
  [ -z "$strange" ] || fail "not owned by root, or writable by others:"$'\n'"$strange"
  root=$work/root
  dpkg-deb -x "$deb" "$root" || { echo "dpkg-deb -x failed"; exit 1; }
  prefix=$root/usr
fi

# Every file that has to be there, relative to the prefix.
for file in bin/tracelin bin/qpe bin/tracelin-batch lib/tracelin/tracelin-window.so \
  share/tracelin/TRCL_DIA.DIA share/tracelin/TRCL_ERR.DIA share/tracelin/TRCL_INI.DIA \
  share/tracelin/TRCL_HLP.DIA share/tracelin/QPE_DIA.DIA share/tracelin/QPE_HLP.DIA \
  share/tracelin/TRACELIN.FON share/tracelin/LARGE.FON share/tracelin/NARROW.FON \
  share/tracelin/DOT9.RDV share/tracelin/PLOTTER.VDV share/tracelin/MACROS/LOGO.OBY \
  share/tracelin/MACROS/LOGO.MSP \
  share/man/man1/tracelin.1.gz share/man/man1/qpe.1.gz share/man/man1/tracelin-batch.1.gz \
  share/applications/tracelin.desktop share/mime/packages/tracelin.xml \
  share/icons/hicolor/48x48/apps/tracelin.png share/icons/hicolor/128x128/apps/tracelin.png \
  share/icons/hicolor/256x256/apps/tracelin.png share/icons/hicolor/scalable/apps/tracelin.svg \
  share/bash-completion/completions/tracelin-batch share/doc/tracelin/copyright \
  share/doc/tracelin/changelog.gz; do
  [ -s "$prefix/$file" ] || fail "missing: $file"
done
for program in tracelin qpe tracelin-batch; do
  [ -x "$prefix/bin/$program" ] || fail "$program is not executable"
done
for size in 48 128 256; do
  file "$prefix/share/icons/hicolor/${size}x$size/apps/tracelin.png" |
    grep -q "PNG image data, $size x $size," || fail "the ${size}x$size icon is not that size"
done
zcat "$prefix/share/doc/tracelin/changelog.gz" | head -n 1 | grep -q "^tracelin ($version) " ||
  fail "the changelog has no entry for version $version first (packaging/changelog.in)"
for page in "$prefix"/share/man/man1/*.1.gz; do
  gzip -t "$page" || fail "$page is not gzipped"
done
desktop=$prefix/share/applications/tracelin.desktop
desktop-file-validate "$desktop" || fail "the desktop entry"
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$prefix/bin/$program" ] || fail "the desktop entry starts '$program', which is not installed"
grep -qx 'Icon=tracelin' "$desktop" || fail "the desktop entry names another icon"
# A file manager opens a drawing script or a picture with the program, which takes the file.
grep -qx 'Exec=tracelin %f' "$desktop" || fail "the desktop entry does not pass the file"
grep -q '^MimeType=.*application/x-tracelin-script;' "$desktop" ||
  fail "the desktop entry does not take drawing scripts"
grep -q '^MimeType=.*image/x-tracelin-picture;' "$desktop" ||
  fail "the desktop entry does not take picture files"

# The file types, read as the shared MIME database reads them: the scripts by their names, the
# pictures by their names and by the first bytes of both forms.
mkdir -p "$work/share/mime/packages"
cp "$prefix/share/mime/packages/tracelin.xml" "$work/share/mime/packages/"
said=$(XDG_DATA_DIRS=$work/share update-mime-database "$work/share/mime" 2>&1) ||
  fail "update-mime-database refuses tracelin.xml"
[ -z "$said" ] || fail "update-mime-database says: $said"
for glob in 'application/x-tracelin-script:*.oby' 'image/x-tracelin-picture:*.msp'; do
  grep -qxF "50:$glob" "$work/share/mime/globs2" || fail "no file type $glob"
done
for start in DanM LinS; do
  grep -qa "$start" "$work/share/mime/magic" || fail "pictures starting $start are not recognised"
done
grep -qxF 'application/x-tracelin-script text/plain' "$work/share/mime/subclasses" ||
  fail "a drawing script is not text"

# The programs as installed: their version, and a drawing in the large font of the installation
# (no file of the build is reached: the build tree is not beside them).
for program in tracelin qpe tracelin-batch; do
  shown=$(env -u DISPLAY "$prefix/bin/$program" --version)
  [ "$shown" = "$program $version" ] || fail "$program --version says '$shown'"
done
mkdir -p "$work/c" "$work/out"
if XDG_DATA_HOME=$work/data "$prefix/bin/tracelin-batch" --drive "C=$work/c" render \
  "$prefix/share/tracelin/MACROS/LOGO.OBY" -o "$work/out/logo.png" --user-dir "$work/out"; then
  file "$work/out/logo.png" | grep -q 'PNG image data, 512 x 446' || fail "the render made no PNG"
else
  fail "the installed tracelin-batch cannot render LOGO.OBY"
fi
# The default drive C: gets the installed shipped files.
XDG_DATA_HOME=$work/data "$prefix/bin/tracelin-batch" convert \
  "$prefix/share/tracelin/MACROS/LOGO.MSP" "$work/out/logo-picture.png" ||
  fail "the installed tracelin-batch cannot convert LOGO.MSP"
cmp -s "$prefix/share/tracelin/TRCL_DIA.DIA" "$work/data/tracelin/C/TRCL_DIA.DIA" ||
  fail "drive C: did not get the installed TRCL_DIA.DIA"
exit $failed
