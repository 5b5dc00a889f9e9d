#!/usr/bin/env bash
# Builds the C libraries the game links, for the web, from Debian's source packages:
#   tools/web_deps.sh DIR
# SDL2, SDL2_image (its own stb decoder), SDL2_ttf on FreeType, SDL2_mixer (its own WAV, OGG and MP3
# decoders), pugixml and RapidJSON's headers. emscripten's own ports download at build time, which these
# machines cannot, so nothing of them is used. apt-get reads a deb-src list of the mirror the machine uses
# and keeps its lists in DIR/apt (the machine's apt state is never touched); the sources unpack into
# DIR/src and install into DIR/prefix, which the web build reads. Done once: DIR/prefix/done.txt says so.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
mkdir -p "$1"
DIR=$(cd "$1" && pwd)
PREFIX=$DIR/prefix
STAMP=$PREFIX/done.txt
SOURCES=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype pugixml rapidjson)
# What a change here must rebuild: the list and the options below.
RECIPE=$(sha1sum "$0" | cut -c1-12)
if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$RECIPE" ]; then
  exit 0
fi
started=$(date +%s)
rm -rf "$DIR/src" "$DIR/build" "$PREFIX"
mkdir -p "$DIR/src" "$DIR/build" "$PREFIX"
LOG=$DIR/log.txt
: >"$LOG"

apt=$DIR/apt
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
: >"$apt/status"
# The sources of the release the machine runs, so they match its emscripten.
suite=$( (. /etc/os-release && echo "${VERSION_CODENAME:-}") 2>/dev/null || true)
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(kestrafin_debian_mirror) ${suite:-bookworm} main" \
  >"$apt/sources.list"
opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State=$apt" -o "Dir::State::Lists=$apt/lists" -o "Dir::State::Status=$apt/status"
  -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1 -o "APT::Sandbox::User=$(id -un)"
  -o Acquire::Retries=2 -qq)
echo "Fetching the sources of ${SOURCES[*]} into $DIR/src"
apt-get "${opts[@]}" update >>"$LOG" 2>&1 || { echo "apt-get update of the deb-src list failed: $LOG" >&2; exit 1; }
(cd "$DIR/src" && apt-get "${opts[@]}" source --download-only "${SOURCES[@]}") >>"$LOG" 2>&1 ||
  { echo "apt-get source failed: $LOG" >&2; exit 1; }
for dsc in "$DIR"/src/*.dsc; do
  (cd "$DIR/src" && dpkg-source --no-check -x "$(basename "$dsc")") >>"$LOG" 2>&1
done
rm -rf "$apt/lists" "$apt/cache" "$DIR"/src/*.tar.* "$DIR"/src/*.dsc "$DIR"/src/*.asc

src() { find "$DIR/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1; }

# emcmake configures for emscripten; each library static, without its samples and tests.
build() {
  local name=$1 source=$2
  shift 2
  echo "Building $name for the web"
  emcmake cmake -S "$source" -B "$DIR/build/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >>"$LOG" 2>&1 &&
    cmake --build "$DIR/build/$name" -j"${KESTRAFIN_JOBS:-8}" >>"$LOG" 2>&1 &&
    cmake --install "$DIR/build/$name" >>"$LOG" 2>&1 ||
    { tail -n 30 "$LOG" >&2; echo "building $name for the web failed: $LOG" >&2; exit 1; }
}

build sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype "$(src freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_image "$(src libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_JPG_SAVE=OFF
build sdl2_ttf "$(src libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"
build sdl2_mixer "$(src libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
  -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
build pugixml "$(src pugixml)" -DPUGIXML_BUILD_TESTS=OFF
mkdir -p "$PREFIX/include"
cp -r "$(src rapidjson)/include/rapidjson" "$PREFIX/include/"
rm -rf "$DIR/build" "$DIR/src"
echo "$RECIPE" >"$STAMP"
echo "The web's libraries are in $PREFIX ($(($(date +%s) - started)) s)"
