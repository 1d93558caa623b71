#!/usr/bin/env bash
# Installs the browser build's tools from Debian and builds its libraries for WebAssembly
# from Debian's own source packages (emscripten's ports would need a download).
# Usage: install-web-deps.sh [cache dir, default build-web/deps]. Safe to run again: a
# library already built is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
deps=${1:-$root/build-web/deps}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)
src=$deps/src
prefix=$deps/prefix
jobs=${JOBS:-4}
mkdir -p "$src" "$prefix"

start=$SECONDS
say() { echo "install-web-deps: [$((SECONDS - start))s] $*"; }
# Debian's emscripten finds its JavaScript helpers (acorn) only here.
export NODE_PATH=/usr/share/nodejs

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  sudo=(false)
fi
export DEBIAN_FRONTEND=noninteractive

# --- Tools: the compiler, a browser for the tests, what the native sprite step uses, and
# what makes the page small (precompression, palette sprites, the font cut to its letters).
tools=(emscripten chromium dpkg-dev tcl python3 nlohmann-json3-dev libcli11-dev fonts-dejavu-core
  brotli pngquant fonttools)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# node and npm may come from another node packaging; any working pair will do.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)

# --- Source packages need a deb-src line.
srclist=/etc/apt/sources.list.d/curbside-web-src.sources
need_update=0
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  say "adding the Debian source archive ($srclist)"
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$suite" "$suite" | "${sudo[@]}" tee "$srclist" >/dev/null
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  say "apt-get update"
  "${sudo[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# --- Sources: one unpacked tree per package, fetched once.
fetch() { # package -> prints the unpacked directory
  local pkg=$1 dir
  dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" | head -1)
  if [ -z "$dir" ]; then
    say "fetching the source of $pkg" >&2
    (cd "$src" && apt-get source -qq --download-only "$pkg" >/dev/null 2>&1 &&
      dpkg-source --no-check -x "$(ls -t "$pkg"_*.dsc | head -1)" >/dev/null)
    dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" | head -1)
  fi
  [ -n "$dir" ] || { echo "install-web-deps: no source for $pkg" >&2; exit 1; }
  echo "$dir"
}

stamp() { [ -f "$prefix/.built-$1" ]; }
done_() { touch "$prefix/.built-$1"; say "$1 built"; }

# Without threads, so the page needs no shared memory (and no special server headers).
cflags="-O2"
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags")
command -v ninja >/dev/null || cmake_common[1]="Unix Makefiles"

build_cmake() { # name source-dir extra-args...
  local name=$1 dir=$2
  shift 2
  say "building $name"
  rm -rf "$deps/build-$name"
  emcmake cmake -S "$dir" -B "$deps/build-$name" "${cmake_common[@]}" "$@" >"$deps/$name.log" 2>&1 ||
    { tail -30 "$deps/$name.log"; exit 1; }
  cmake --build "$deps/build-$name" -j "$jobs" >>"$deps/$name.log" 2>&1 &&
    cmake --install "$deps/build-$name" >>"$deps/$name.log" 2>&1 ||
    { tail -30 "$deps/$name.log"; exit 1; }
}

if ! stamp sdl2; then
  d=$(fetch libsdl2)
  build_cmake sdl2 "$d" -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  done_ sdl2
fi

if ! stamp freetype; then
  d=$(fetch freetype)
  build_cmake freetype "$d" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  done_ freetype
fi

if ! stamp sdl2-ttf; then
  d=$(fetch libsdl2-ttf)
  build_cmake sdl2-ttf "$d" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON
  done_ sdl2-ttf
fi

if ! stamp sdl2-image; then
  d=$(fetch libsdl2-image)
  # PNG through the decoder SDL_image carries itself: no libpng or zlib to build.
  build_cmake sdl2-image "$d" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_INSTALL=ON
  # Its package file asks for libpng even when the library does not use it.
  sed -i 's/^\( *\)find_dependency(PNG)/\1# find_dependency(PNG): decoded with stb here/' \
    "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
  done_ sdl2-image
fi

if ! stamp sdl2-mixer; then
  d=$(fetch libsdl2-mixer)
  # The game plays its own synthesised PCM: only the built-in WAV path.
  build_cmake sdl2-mixer "$d" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_INSTALL=ON
  done_ sdl2-mixer
fi

if ! stamp box2d; then
  d=$(fetch box2d)
  build_cmake box2d "$d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
  done_ box2d
fi

if ! stamp sqlite3; then
  d=$(fetch sqlite3)
  say "building sqlite3"
  b=$deps/build-sqlite3
  rm -rf "$b" && mkdir -p "$b"
  (
    cd "$b"
    # The amalgamation is made on the host (it needs tclsh), then compiled for the browser.
    "$d/configure" >"$deps/sqlite3.log" 2>&1
    make sqlite3.c >>"$deps/sqlite3.log" 2>&1
    emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 \
      -c sqlite3.c -o sqlite3.o >>"$deps/sqlite3.log" 2>&1
    emar rcs libsqlite3.a sqlite3.o
    mkdir -p "$prefix/include" "$prefix/lib"
    cp sqlite3.h sqlite3ext.h "$prefix/include/"
    cp libsqlite3.a "$prefix/lib/"
  ) || { tail -30 "$deps/sqlite3.log"; exit 1; }
  done_ sqlite3
fi

# Header-only libraries come straight from the Debian packages, with their CMake files.
if ! stamp headers; then
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann /usr/include/CLI "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"
  done_ headers
fi

# The browser test's driver (from npm), driving Debian's chromium: no browser download.
driver=$deps/driver
if [ ! -f "$driver/node_modules/puppeteer-core/package.json" ]; then
  say "installing the browser test driver (npm puppeteer-core)"
  mkdir -p "$driver"
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$driver" --no-audit --no-fund --silent \
    puppeteer-core@26.3.0 >/dev/null
fi

say "ready in $prefix"
