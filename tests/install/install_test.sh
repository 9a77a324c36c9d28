#!/usr/bin/env bash
# Installs the build as a user or a package would and checks the result.
#
#   install_test.sh layout <build>   cmake --install into a scratch DESTDIR with prefix /usr:
#                                    the layout, the desktop entry, and the installed player
#                                    started from there with its program folder read-only,
#                                    keeping its settings and data under ~/.config/velmaris
#   install_test.sh deb <build>      cpack -G DEB, and the package's list of files
set -euo pipefail

mode=${1:?mode}
build=$(cd "${2:?build folder}" && pwd)
scratch=$(mktemp -d)
cleanup() {
    [ -n "${player_pid:-}" ] && kill -KILL "$player_pid" 2>/dev/null || true
    chmod -R u+w "$scratch" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.2
    done
}

# Files every install holds, relative to the prefix.
expected_files=(
    bin/velmaris
    lib/velmaris/velmaris
    lib/velmaris/tool
    lib/velmaris/sysversion
    lib/velmaris/background.png
    lib/velmaris/installed
    lib/velmaris/guide/index.html
    lib/velmaris/skins/jade.SKN
    lib/velmaris/skins/night.SKN
    lib/velmaris/skins/ink.SKN
    share/applications/velmaris.desktop
    share/doc/velmaris/copyright
    share/doc/velmaris/changelog.Debian.gz
    share/man/man1/velmaris.1.gz
    share/icons/hicolor/scalable/apps/velmaris.svg
    share/mime/packages/velmaris.xml
)
for size in 16 22 24 32 48 64 128 256; do
    expected_files+=("share/icons/hicolor/${size}x${size}/apps/velmaris.png")
done

check_desktop_entry() {
    local entry=$1 mime_xml=$2
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    grep -qx 'Exec=velmaris %F' "$entry" || fail "Exec line"
    grep -qx 'Categories=AudioVideo;Player;' "$entry" || fail "Categories line"
    grep -q '^Name\[zh_CN\]=.*媒体播放器' "$entry" || fail "Chinese name"
    grep -q '^GenericName\[zh_CN\]=' "$entry" || fail "Chinese generic name"
    grep -q '^Name=Velmaris$' "$entry" || fail "English name"
    local types
    types=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' '\n' | sed '/^$/d')
    for listed in audio/x-mpegurl audio/x-scpls audio/x-velmaris-mls audio/mpeg video/x-msvideo; do
        grep -qx "$listed" <<<"$types" || fail "MimeType lacks $listed"
    done
    # Every type must be one the desktop knows, or ours: a misspelt type is silently useless.
    local known
    known=$( (cat /usr/share/mime/types; cut -d' ' -f1 /usr/share/mime/aliases;
              grep -o 'mime-type type="[^"]*"' "$mime_xml" | cut -d'"' -f2) | sort -u)
    while read -r type; do
        grep -qxF "$type" <<<"$known" || fail "MimeType names an unknown type $type"
    done <<<"$types"
    grep -q '<glob pattern="\*.mls"/>' "$mime_xml" || fail "no *.mls glob"
}

# Under X: the installed player plays a file given on its command line, a favourite is added
# through the list window as a user would, and a normal end saves.
run_installed_player() {
    local prefix=$1 home=$scratch/home config=$scratch/config runtime=$scratch/run
    mkdir -p "$home" "$config" "$runtime" "$scratch/media"
    chmod 700 "$runtime"
    python3 - "$scratch/media/quiet.wav" <<'PY'
import sys, wave
w = wave.open(sys.argv[1], 'wb')
w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000)
w.writeframes(b'\0\0' * 8000 * 60)
w.close()
PY
    local program_folder=$prefix/lib/velmaris
    chmod -R a-w "$program_folder"
    local before
    before=$(cd "$program_folder" && find . -printf '%p %s %T@\n' | sort)

    HOME=$home XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$runtime LC_ALL=C.UTF-8 \
        QT_QPA_PLATFORM=xcb "$prefix/bin/velmaris" "$scratch/media/quiet.wav" \
        >"$scratch/player.log" 2>&1 &
    player_pid=$!

    # The title names the medium once it plays.
    wait_for 30 xdotool search --onlyvisible --name '^Velmaris<quiet' ||
        fail "the installed player shows no main window playing the file"
    local main
    main=$(xdotool search --onlyvisible --name '^Velmaris<quiet' | head -1)
    # The list window's button, bottom left of the 270 x 103 main window.
    xdotool mousemove --window "$main" 13 89 click 1
    wait_for 10 xdotool search --onlyvisible --name '^当前媒体列表' || fail "no list window"
    # The play list's first row (the list window docks under the main window, its right edge
    # under the main window's, kept on the screen), then its popup menu; "收藏" is the menu's
    # last entry.
    xdotool mousemove --window "$main" 200 160 click 1
    local shown
    shown=$(xdotool search --onlyvisible --name '' | wc -l)
    xdotool click 3
    wait_for 10 bash -c "[ \$(xdotool search --onlyvisible --name '' | wc -l) -gt $shown ]" ||
        fail "no popup menu"
    xdotool key Up Return
    wait_for 10 xdotool search --onlyvisible --name '^收藏网络媒体' || fail "no favourite window"
    xdotool key Return
    wait_for 10 bash -c "! xdotool search --onlyvisible --name '^收藏网络媒体'" ||
        fail "the favourite window stays open"
    # The box that says the favourite was added.
    wait_for 10 xdotool search --onlyvisible --name '^Velmaris *$' || fail "no box for the favourite"
    xdotool key Return
    wait_for 10 bash -c "! xdotool search --onlyvisible --name '^Velmaris *\$'" ||
        fail "the box stays open"

    kill -TERM "$player_pid"
    local ended=0
    wait_for 20 bash -c "! kill -0 $player_pid" && ended=1
    [ $ended -eq 1 ] || fail "the player does not end on SIGTERM"
    wait "$player_pid" || fail "the player ended with code $?"
    player_pid=

    local settings=$config/velmaris/plyset.ini favourites=$config/velmaris/data/Favr.dxb
    [ -f "$settings" ] || { cat "$scratch/player.log" >&2; fail "no $settings"; }
    grep -q '^\[bgImage\]' "$settings" || fail "$settings holds no settings"
    [ -f "$favourites" ] || fail "no $favourites"
    grep -q 'quiet' "$favourites" || fail "$favourites lacks the favourite added"
    [ ! -e "$home/.config/velmaris" ] || fail "XDG_CONFIG_HOME was not followed"
    local after
    after=$(cd "$program_folder" && find . -printf '%p %s %T@\n' | sort)
    [ "$before" = "$after" ] || fail "the player changed its program folder: $(diff <(echo "$before") <(echo "$after"))"
}

case $mode in
layout)
    root=$scratch/root
    DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
    for file in "${expected_files[@]}"; do
        [ -e "$root/usr/$file" ] || fail "the install lacks usr/$file"
    done
    [ -L "$root/usr/bin/velmaris" ] && [ -x "$root/usr/bin/velmaris" ] ||
        fail "bin/velmaris is not a launcher of the player"
    [ "$(readlink -f "$root/usr/bin/velmaris")" = "$(readlink -f "$root/usr/lib/velmaris/velmaris")" ] ||
        fail "bin/velmaris does not lead to lib/velmaris/velmaris"
    # Nothing of the build's tests or benchmarks goes along.
    extra=$(cd "$root/usr/lib/velmaris" && ls | grep -vxE 'velmaris|tool|sysversion|background.png|installed|guide|skins' || true)
    [ -z "$extra" ] || fail "the program folder holds more than the programs' files: $extra"
    check_desktop_entry "$root/usr/share/applications/velmaris.desktop" \
        "$root/usr/share/mime/packages/velmaris.xml"
    [ "$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/48x48/apps/velmaris.png")" = 48x48 ] ||
        fail "the 48 px icon is not 48 px"
    xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" installed-player "$build" "$root/usr" ||
        fail "the installed player"
    echo "install layout and installed player: passed"
    ;;
deb)
    (cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
        { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB"; }
    deb=$(ls "$scratch"/out/*.deb 2>/dev/null | head -1)
    [ -n "$deb" ] || fail "cpack made no .deb"
    contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||')
    for file in "${expected_files[@]}"; do
        grep -qx "usr/$file" <<<"$contents" || fail "the package lacks usr/$file"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    for needed in libmpv2 libqt6widgets6 libqt6svg6 libqt6sql6-sqlite; do
        grep -q "$needed" <<<"$depends" || fail "Depends does not name $needed: $depends"
    done
    # Debian's own checks of a package: no error and no warning. (Run as root, lintian says
    # it should not be; that remark is no finding.)
    lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 ||
        { cat "$scratch/lintian.log" >&2; fail "lintian found errors or warnings"; }
    echo "package $(basename "$deb"): passed"
    ;;
installed-player)
    run_installed_player "${3:?prefix}"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
