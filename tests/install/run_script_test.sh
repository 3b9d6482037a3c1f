#!/usr/bin/env bash
# scripts/run against the built tree with a scratch HOME: it replaces an
# older copy of each bundle with an exact copy of the build's, says where
# each went, leaves no temporary copy behind, and without a display says so
# in one line and exits 0 instead of opening the standalone.
# Usage: run_script_test.sh SOURCE_DIR BUILD_DIR LV2_BUNDLE VST3_BUNDLE
set -euo pipefail
source_dir=$1 build=$2 lv2_bundle=$3 vst3_bundle=$4

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
run() {
    HOME=$home "$source_dir/scripts/run" --build-dir "$build" "$@"
}

# An older install, with a file the new one does not have.
mkdir -p "$home/.lv2/Velmora.lv2" "$home/.vst3/Velmora.vst3"
touch "$home/.lv2/Velmora.lv2/stale" "$home/.vst3/Velmora.vst3/stale"

installed="Installed the LV2 bundle in $home/.lv2/Velmora.lv2
Installed the VST3 bundle in $home/.vst3/Velmora.vst3"

output=$(run --no-open) || fail "--no-open exited $?"
[ "$output" = "$installed" ] || fail "--no-open printed: $output"
for pair in "$lv2_bundle:$home/.lv2" "$vst3_bundle:$home/.vst3"; do
    bundle=${pair%%:*} folder=${pair#*:}
    name=$(basename "$bundle")
    diff -r "$bundle" "$folder/$name" >/dev/null || fail "$folder/$name differs from $bundle"
    left=$(ls -A "$folder")
    [ "$left" = "$name" ] || fail "$folder holds: $left"
done

no_display="No display (DISPLAY and WAYLAND_DISPLAY are unset): the standalone is not opened"
output=$(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" "$source_dir/scripts/run" --build-dir "$build") ||
    fail "without a display it exited $?"
[ "$output" = "$installed
$no_display" ] || fail "without a display it printed: $output"

# A display that no server answers, found out through the X tools (without
# them the script would trust DISPLAY and start the standalone).
if ! command -v xset >/dev/null && ! command -v xdpyinfo >/dev/null; then
    fail "neither xset nor xdpyinfo is installed (x11-utils)"
    exit 1
fi
display=1999
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
output=$(env -u WAYLAND_DISPLAY DISPLAY=":$display" HOME="$home" "$source_dir/scripts/run" --build-dir "$build") ||
    fail "with no X server at :$display it exited $?"
[ "$output" = "$installed
No display (the X server :$display cannot be reached): the standalone is not opened" ] ||
    fail "with no X server at :$display it printed: $output"

[ "$failures" -eq 0 ] || exit 1
echo "scripts/run installed both bundles and declined to open without a display"
