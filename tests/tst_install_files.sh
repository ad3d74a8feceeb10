#!/bin/sh
# tst_install_files.sh CMAKE BUILD_DIR
#
# Installs the build into a scratch prefix as `cmake --install` does for a packager, checks that
# every file lands where the desktop looks for it, and runs the desktop's own validators on the
# installed desktop entry and AppStream metainfo.
set -u

cmake=$1
build=$2
id=cz.zenerjev.Zener
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/usr

if ! "$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
icon=$prefix/share/icons/hicolor/32x32/apps/$id.png

# Every installed file, and nothing else.
expected="bin/zener
share/applications/$id.desktop
share/doc/zener/copyright
share/icons/hicolor/32x32/apps/$id.png
share/metainfo/$id.metainfo.xml"
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$installed" != "$expected" ]; then
    fail "installed files differ:"
    printf '%s\n' "$installed"
fi
[ -x "$prefix/bin/zener" ] || fail "bin/zener is not executable"

# The icon: a 32 x 32 PNG with an alpha channel (IHDR width, height, bit depth 8, colour type 6).
if [ -f "$icon" ]; then
    signature=$(od -An -tx1 -N8 "$icon" | tr -d ' \n')
    [ "$signature" = 89504e470d0a1a0a ] || fail "icon is not a PNG file"
    header=$(od -An -tu1 -j16 -N10 "$icon" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
    [ "$header" = "0 0 0 32 0 0 0 32 8 6" ] ||
        fail "icon header is '$header', not 32 x 32, 8-bit RGBA"
fi

# The desktop entry: valid, and naming the installed program, icon and window class.
if [ -f "$desktop" ]; then
    if ! desktop-file-validate "$desktop" >"$scratch/desktop.log" 2>&1; then
        fail "desktop-file-validate"
    fi
    # Hints are advice; errors and warnings fail.
    if grep -E ': (error|warning):' "$scratch/desktop.log"; then
        fail "desktop-file-validate reported errors or warnings"
    fi
    cat "$scratch/desktop.log"
    for line in 'Type=Application' 'Name=Zener effect' 'Name[cs]=Zenerův jev' 'Exec=zener' \
        "Icon=$id" 'Terminal=false' 'StartupWMClass=zener' 'Categories=Education;Science;Physics;'; do
        grep -qxF "$line" "$desktop" || fail "desktop entry lacks the line '$line'"
    done
    grep -q '^Comment=' "$desktop" || fail "desktop entry has no English comment"
    grep -q '^Comment\[cs\]=' "$desktop" || fail "desktop entry has no Czech comment"
fi

# The metainfo: valid on its own and together with the installed tree (its launchable must be
# the installed desktop entry).
if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
    appstreamcli validate-tree --no-net "$scratch" || fail "appstreamcli validate-tree"
    for text in "<id>$id</id>" "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
        '<metadata_license>CC0-1.0</metadata_license>' '<project_license>MIT</project_license>'; do
        grep -qF "$text" "$metainfo" || fail "metainfo lacks $text"
    done
    grep -qF '<summary xml:lang="cs">' "$metainfo" || fail "metainfo has no Czech summary"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all install checks passed"
