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
)

kestrafin_ensure_deps() {
  local missing=()
  local p
  for p in "${KESTRAFIN_PACKAGES[@]}"; do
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
