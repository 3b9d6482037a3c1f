# The Debian packages that building the plug-in needs (fonts-lato gives the
# three faces packed into plugin.vrb), and those that only its tests add:
# GoogleTest, Google Benchmark, LV2 and lilv for the test hosts, x11-utils,
# whose xdpyinfo lets scripts/run see in its test that no X server answers, and
# locales, whose character maps let the tests make a locale with a decimal comma.
# shellcheck shell=bash disable=SC2034 # the arrays are read by the scripts that source this
build_packages=(g++ cmake ninja-build pkg-config juce-modules-source libpng-dev libjpeg-dev fonts-lato)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev lv2-dev liblilv-dev x11-utils xvfb xauth openbox xdotool locales)

# ensure_packages NAME...: installs the Debian packages that are missing,
# through sudo when not root.
ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # sudo clears the environment, so the frontend is set on the far side of it: else debconf
    # tries to ask its questions on the terminal.
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
