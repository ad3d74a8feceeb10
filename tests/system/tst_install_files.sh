#!/bin/sh
# tst_install_files.sh CMAKE BUILD_DIR
#
# Installs the build into a scratch prefix as `cmake --install` does for a packager, checks that
# every file lands where the desktop looks for it, and runs the desktop's own validators on the
# installed desktop entry and AppStream metainfo, and man's own checks on the manual pages.
set -u

cmake=$1
build=$2
. "$(dirname "$0")/../support/required_tools.sh"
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
sizes="16 32 64 128 256"

# Every installed file, and nothing else.
expected="bin/zener
bin/zener-animations
share/applications/$id.desktop
share/doc/zener/changelog.gz
share/doc/zener/copyright
share/icons/hicolor/128x128/apps/$id.png
share/icons/hicolor/16x16/apps/$id.png
share/icons/hicolor/256x256/apps/$id.png
share/icons/hicolor/32x32/apps/$id.png
share/icons/hicolor/64x64/apps/$id.png
share/man/cs/man1/zener-animations.1.gz
share/man/cs/man1/zener.1.gz
share/man/man1/zener-animations.1.gz
share/man/man1/zener.1.gz
share/metainfo/$id.metainfo.xml"
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$installed" != "$expected" ]; then
    fail "installed files differ:"
    printf '%s\n' "$installed"
fi
[ -x "$prefix/bin/zener" ] || fail "bin/zener is not executable"
[ -x "$prefix/bin/zener-animations" ] || fail "bin/zener-animations is not executable"

# The icon at every size: an N x N PNG with an alpha channel (IHDR width, height, bit depth 8,
# colour type 6).
for size in $sizes; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
    [ -f "$icon" ] || continue
    signature=$(od -An -tx1 -N8 "$icon" | tr -d ' \n')
    [ "$signature" = 89504e470d0a1a0a ] || fail "$size px icon is not a PNG file"
    header=$(od -An -tu1 -j16 -N10 "$icon" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
    want="0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256)) 8 6"
    [ "$header" = "$want" ] ||
        fail "$size px icon header is '$header', not $size x $size, 8-bit RGBA"
done

# The changelog and manual pages: gzip files without a stored name or time (flags 0, time 0),
# and man renders each page without a warning.
for gz in share/doc/zener/changelog.gz share/man/man1/zener.1.gz share/man/cs/man1/zener.1.gz \
    share/man/man1/zener-animations.1.gz share/man/cs/man1/zener-animations.1.gz; do
    [ -f "$prefix/$gz" ] || continue
    gzip -t "$prefix/$gz" || fail "$gz is not a gzip file"
    head=$(od -An -tu1 -j3 -N5 "$prefix/$gz" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
    [ "$head" = "0 0 0 0 0" ] || fail "$gz stores a name or a time stamp ('$head')"
done
for page in share/man/man1/zener.1.gz share/man/cs/man1/zener.1.gz; do
    [ -f "$prefix/$page" ] || continue
    if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/$page" \
        >"$scratch/man.txt" 2>"$scratch/man.log"; then
        fail "man cannot render $page"
    fi
    if [ -s "$scratch/man.log" ]; then
        cat "$scratch/man.log"
        fail "man warns about $page"
    fi
    grep -q 'QT_SCALE_FACTOR=2 zener' "$scratch/man.txt" || fail "$page lacks the projector zoom"
    grep -q 'zener-animations(1)' "$scratch/man.txt" || fail "$page does not name zener-animations"
done
for page in share/man/man1/zener-animations.1.gz share/man/cs/man1/zener-animations.1.gz; do
    [ -f "$prefix/$page" ] || continue
    if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/$page" \
        >"$scratch/man.txt" 2>"$scratch/man.log"; then
        fail "man cannot render $page"
    fi
    if [ -s "$scratch/man.log" ]; then
        cat "$scratch/man.log"
        fail "man warns about $page"
    fi
    for text in 'zener-animations --scale 2' zener-3v.gif zener-detail.gif zener-steps.gif; do
        grep -qF -- "$text" "$scratch/man.txt" || fail "$page lacks $text"
    done
done
# The English pages are what a plain ASCII terminal shows too: no warning there either.
for page in zener zener-animations; do
    if ! LC_ALL=C MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" \
        >/dev/null 2>"$scratch/man.log" || [ -s "$scratch/man.log" ]; then
        cat "$scratch/man.log"
        fail "man warns about the English page $page.1 in the C locale"
    fi
done

# The desktop entry: valid, and naming the installed program, icon and window class.
if [ -f "$desktop" ]; then
    if ! desktop-file-validate "$desktop" >"$scratch/desktop.log" 2>&1; then
        fail "desktop-file-validate"
    fi
    # Errors, warnings and hints (two main categories, for one) all fail.
    if grep -E ': (error|warning|hint):' "$scratch/desktop.log"; then
        fail "desktop-file-validate reported errors, warnings or hints"
    fi
    cat "$scratch/desktop.log"
    for line in 'Type=Application' 'Name=Zener effect' 'Name[cs]=Zenerův jev' 'Exec=zener' \
        "Icon=$id" 'Terminal=false' 'StartupWMClass=zener' 'Categories=Education;Physics;'; do
        grep -qxF "$line" "$desktop" || fail "desktop entry lacks the line '$line'"
    done
    grep -q '^Comment=' "$desktop" || fail "desktop entry has no English comment"
    grep -q '^Comment\[cs\]=' "$desktop" || fail "desktop entry has no Czech comment"
    # The projector's start, twice the size, in the menu's right-click, named in both languages.
    projector=$(sed -n '/^\[Desktop Action projector\]$/,/^\[/p' "$desktop")
    grep -qxF 'Actions=projector;' "$desktop" || fail "desktop entry offers no projector action"
    printf '%s\n' "$projector" | grep -qxF 'Exec=env QT_SCALE_FACTOR=2 zener' ||
        fail "the projector action does not start the program at twice the size"
    printf '%s\n' "$projector" | grep -q '^Name=' || fail "the projector action has no English name"
    printf '%s\n' "$projector" | grep -q '^Name\[cs\]=' || fail "the projector action has no Czech name"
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
