# Sourced by ./play, ./test and .ci/run: installs the Debian packages the
# project needs when they are missing (as root), or says what to install.
KESTRAFIN_PACKAGES=(
  build-essential cmake pkg-config clang libclang-rt-14-dev clang-format-14
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  rapidjson-dev libpugixml-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin sox libsox-fmt-all python3 python3-matplotlib
  openjdk-17-jdk-headless
  xvfb xdotool
  x11-apps kobodeluxe starfighter # tools/window_figures.py: xwd, and the two games it measures beside ours
  android-sdk-build-tools android-framework-res
  android-liblog-dev android-libnativehelper-dev android-platform-frameworks-native-headers
  libc6-dev-arm64-cross libc++-14-dev libc++abi-14-dev
)

# The web build (./web) and its browser test: emscripten (its optimiser needs Debian's acorn), dpkg-dev
# to unpack the libraries' source packages, and Debian's chromium.
KESTRAFIN_WEB_PACKAGES=(emscripten node-acorn dpkg-dev chromium)

kestrafin_ensure_deps() {
  kestrafin_ensure_packages "${KESTRAFIN_PACKAGES[@]}"
}

kestrafin_ensure_web_deps() {
  kestrafin_ensure_packages "${KESTRAFIN_WEB_PACKAGES[@]}"
}

kestrafin_ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    return 1
  fi
}

# The two pieces of the Android SDK that Debian's current release no longer
# has, the API 23 android.jar (libandroid-23-java) and dx (dalvik-exchange),
# come from the previous release on the same mirror. apt-get reads a sources
# list and keeps its lists and cache in DIR/apt, so the machine's own sources
# and state are never touched; dpkg-deb unpacks the two packages into DIR/root.
# Done once: skipped when DIR/root has both. A failure (no mirror) is reported
# and leaves DIR/unavailable.txt, which the APK build and its test read.
KESTRAFIN_ANDROID_OLD_SUITE=bullseye
KESTRAFIN_ANDROID_OLD_PACKAGES=(libandroid-23-java dalvik-exchange)

kestrafin_debian_mirror() {
  # The mirror the machine already uses for Debian, else the usual one.
  local uri=""
  if [ -r /etc/apt/sources.list.d/debian.sources ]; then
    uri=$(awk '/^URIs:/ && $2 ~ /\/debian\/?$/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -z "$uri" ] && [ -r /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" && $0 !~ /security/ {for (i = 2; i <= NF; i++) if ($i ~ /^https?:/) {print $i; exit}}' /etc/apt/sources.list)
  fi
  echo "${KESTRAFIN_DEBIAN_MIRROR:-${uri:-http://deb.debian.org/debian}}"
}

kestrafin_ensure_android_sdk() {
  mkdir -p "$1" || return 0
  local dir
  dir=$(cd "$1" && pwd) # apt-get reads Dir:: options as absolute paths
  local root=$dir/root
  if [ -f "$root/usr/share/java/com.android.android-23.jar" ] && [ -f "$root/usr/share/java/com.android.dx.jar" ]; then
    return 0
  fi
  local apt=$dir/apt
  rm -rf "$apt" "$root" "$dir/unavailable.txt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/debs" "$root"
  : >"$apt/status"
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(kestrafin_debian_mirror) $KESTRAFIN_ANDROID_OLD_SUITE main" \
    >"$apt/sources.list"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State=$apt" -o "Dir::State::Lists=$apt/lists" -o "Dir::State::Status=$apt/status"
    -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1 -o "APT::Sandbox::User=$(id -un)"
    -o Acquire::Retries=2 -qq)
  local why=""
  echo "Fetching ${KESTRAFIN_ANDROID_OLD_PACKAGES[*]} from Debian $KESTRAFIN_ANDROID_OLD_SUITE into $dir"
  if ! apt-get "${opts[@]}" update >"$apt/log" 2>&1; then
    why="apt-get update of Debian $KESTRAFIN_ANDROID_OLD_SUITE failed"
  elif ! (cd "$apt/debs" && apt-get "${opts[@]}" download "${KESTRAFIN_ANDROID_OLD_PACKAGES[@]}") >>"$apt/log" 2>&1; then
    why="apt-get download of ${KESTRAFIN_ANDROID_OLD_PACKAGES[*]} from Debian $KESTRAFIN_ANDROID_OLD_SUITE failed"
  else
    local deb
    for deb in "$apt"/debs/*.deb; do
      dpkg-deb -x "$deb" "$root" || why="dpkg-deb -x $deb failed"
    done
  fi
  if [ -z "$why" ] && [ ! -f "$root/usr/share/java/com.android.android-23.jar" ]; then
    why="the unpacked packages hold no API 23 android.jar"
  fi
  if [ -n "$why" ]; then
    local said
    said=$(grep -m1 -E '^(E|W|Err):' "$apt/log" 2>/dev/null || true)
    echo "$why${said:+ ($said)}; see $apt/log" >"$dir/unavailable.txt"
    echo "$(cat "$dir/unavailable.txt"): the APK skeleton is not built" >&2
    rm -rf "$root"
  fi
  rm -rf "$apt/lists" "$apt/cache" "$apt/debs" # lists and packages, needed no more
  return 0
}

# A pugixml source for the clang/libc++ build (KESTRAFIN_LIBCXX=ON): Debian's
# libpugixml-dev holds only a library built against libstdc++, whose std types
# a libc++ program cannot share. The copy Debian ships for header-only use
# (pugixml 1.12 inside libopenimageio-dev, in that library's namespace with a
# pugi alias) is downloaded with the machine's own sources and unpacked into
# DIR/root, not installed. Done once; prints the include folder, or nothing.
kestrafin_ensure_pugixml_source() {
  mkdir -p "$1" || return 0
  local dir
  dir=$(cd "$1" && pwd)
  local include=$dir/root/usr/include
  if [ ! -f "$include/OpenImageIO/detail/pugixml/pugixml.cpp" ]; then
    rm -rf "$dir/root" "$dir/debs"
    mkdir -p "$dir/debs" "$dir/root"
    if (cd "$dir/debs" && apt-get -o "APT::Sandbox::User=$(id -un)" -qq download libopenimageio-dev) >"$dir/log" 2>&1; then
      dpkg-deb -x "$dir"/debs/libopenimageio-dev_*.deb "$dir/root" >>"$dir/log" 2>&1 || true
    fi
    rm -rf "$dir/debs"
  fi
  if [ -f "$include/OpenImageIO/detail/pugixml/pugixml.cpp" ]; then
    echo "$include"
  else
    echo "no pugixml source for the libc++ build: see $dir/log" >&2
  fi
}
