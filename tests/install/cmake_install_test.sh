#!/usr/bin/env bash
# `cmake --install` of the built tree into a scratch prefix lays out the LV2
# bundle, the VST3 bundle and the standalone, each with the build's two
# resource packages, and nothing else, and the installed libraries load.
# Usage: cmake_install_test.sh CMAKE BUILD_DIR BUNDLE_PROBE LV2_URI
set -euo pipefail
cmake=$1 build=$2 probe=$3 uri=$4

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

lv2=$prefix/lib/lv2/Velmora.lv2
vst3=$prefix/lib/vst3/Velmora.vst3
standalone=$prefix/bin/Velmora

# Exactly these files: no other install rule (JUCE's, GoogleTest's, our
# libraries' or tools') adds any.
arch=$(uname -m)-linux
expected="./bin/Velmora
./lib/lv2/Velmora.lv2/dsp.ttl
./lib/lv2/Velmora.lv2/framework.vrb
./lib/lv2/Velmora.lv2/libVelmora.so
./lib/lv2/Velmora.lv2/manifest.ttl
./lib/lv2/Velmora.lv2/plugin.vrb
./lib/lv2/Velmora.lv2/ui.ttl
./lib/vst3/Velmora.vst3/Contents/Resources/framework.vrb
./lib/vst3/Velmora.vst3/Contents/Resources/plugin.vrb
./lib/vst3/Velmora.vst3/Contents/$arch/Velmora.so
./share/velmora/framework.vrb
./share/velmora/plugin.vrb"
installed=$(cd "$prefix" && find . ! -type d | LC_ALL=C sort)
[ "$installed" = "$(LC_ALL=C sort <<<"$expected")" ] || fail "installed files:
$installed"

# The packages are the build's, wherever each format looks for them.
for folder in "$lv2" "$vst3/Contents/Resources" "$prefix/share/velmora"; do
    for package in framework.vrb plugin.vrb; do
        cmp -s "$build/resources/$package" "$folder/$package" ||
            fail "$folder/$package is not the build's $package"
    done
done

if ! [ -f "$standalone" ] || ! [ -x "$standalone" ]; then
    fail "no executable $standalone"
fi

manifest=$lv2/manifest.ttl
if [ -f "$manifest" ]; then
    grep -qF "<$uri>" "$manifest" || fail "$manifest does not name <$uri>"
    binary=$(sed -n 's/.*lv2:binary <\([^>]*\)>.*/\1/p' "$manifest" | head -n 1)
    if [ -z "$binary" ]; then
        fail "$manifest names no lv2:binary"
    else
        # Loading runs the plug-in's static set-up: keep it off the real HOME.
        HOME=$prefix "$probe" lv2 "$lv2/$binary" "$uri" || fail "the LV2 library fails the probe"
    fi
else
    fail "no $manifest"
fi

vst3_library=$vst3/Contents/$(uname -m)-linux/Velmora.so
if [ -f "$vst3_library" ]; then
    HOME=$prefix "$probe" vst3 "$vst3_library" || fail "the VST3 library fails the probe"
else
    fail "no $vst3_library"
fi

[ "$failures" -eq 0 ] || exit 1
echo "installed and loadable: $lv2, $vst3, $standalone"
