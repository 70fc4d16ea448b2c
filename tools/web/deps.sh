#!/usr/bin/env bash
# Builds the browser versions of the game's native libraries from Debian's own source packages
# with Debian's emscripten, into one prefix in a cache outside the clone:
#   ${GLINTMOOR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glintmoor-web}/deps-KEY
# KEY covers the emcc version, every source package's version and this script, so a new clone
# reuses the prefix and any change builds a new one. The prefix holds include/, lib/*.a,
# lib/pkgconfig and the CMake config files the libraries' builds install.
#
# The last line on stdout is the prefix; everything else goes to stderr and to a log file in the
# cache. Emscripten's own ports (-sUSE_SDL=2 and the like) download at build time, which the
# project does not allow, so nothing here uses them.
#
# Usage: tools/web/deps.sh            build what is missing, print the prefix
#        tools/web/deps.sh --key      print the prefix this tree would use, build nothing
#                                     (needs the private source lists, fetched when missing)
set -euo pipefail

script="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cache="${GLINTMOOR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glintmoor-web}"
jobs="${GLINTMOOR_WEB_JOBS:-3}"
((jobs > 3)) && jobs=3

PACKAGES=(
  emscripten node-acorn dpkg-dev chromium
  cmake ninja-build make perl pkg-config tcl xz-utils util-linux
  libglm-dev nlohmann-json3-dev libstb-dev
)
# Header-only libraries: the same headers as the native build, from the installed packages.
HEADER_PACKAGES=(libglm-dev nlohmann-json3-dev libstb-dev)

# The libraries in build order: a later one finds the earlier ones in the prefix.
SOURCES=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-mixer bullet sqlite3 openssl)

say() { echo "deps: $*" >&2; }

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  say "installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -q >&2
  $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}" >&2
fi

# Emscripten's JavaScript tools need Debian's acorn, which a node that is not Debian's own does
# not look for.
# Every line is read: a reader that stops at the first match can leave dpkg writing to a closed
# pipe, and pipefail then stops the script with status 141 now and then.
acorn="$(dpkg -L node-acorn | awk '/\/acorn\/package\.json$/ && !found { print; found = 1 }')"
export NODE_PATH="$(dirname "$(dirname "$acorn")")${NODE_PATH:+:$NODE_PATH}"

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9

# A private apt configuration that knows only the deb-src entries of the machine's sources: the
# machine's lists and caches are left alone.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/parts/$(basename "$f")"
done
if [ -s /etc/apt/sources.list ]; then
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list"
else
  : >"$apt_dir/sources.list"
fi
APT=(-o Dir::Etc::SourceParts="$apt_dir/parts" -o Dir::Etc::SourceList="$apt_dir/sources.list"
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
  -o Debug::NoLocking=1)
# The lists are refreshed once a day so a security update reaches the next build; without a
# network the old lists still name sources that are in the cache.
if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 -print -quit)" ]; then
  if ! apt-get "${APT[@]}" update -q >&2; then
    [ -n "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -print -quit)" ] ||
      { say "cannot fetch the source lists"; exit 1; }
    say "source lists not refreshed; using the old ones"
  fi
fi

declare -A version dsc_name
for s in "${SOURCES[@]}"; do
  line="$(apt-get "${APT[@]}" source --print-uris -q "$s" 2>/dev/null | grep -m1 "\.dsc' ")" ||
    { say "no source package $s in the lists"; exit 1; }
  dsc="$(echo "$line" | awk '{print $2}')"
  dsc_name[$s]="$dsc"
  version[$s]="${dsc#*_}"
  version[$s]="${version[$s]%.dsc}"
done

key_text="$(emcc --version 2>/dev/null | awk 'NR == 1')"
for s in "${SOURCES[@]}"; do key_text+=$'\n'"$s ${version[$s]}"; done
for p in "${HEADER_PACKAGES[@]}"; do key_text+=$'\n'"$p $(dpkg-query -W -f='${Version}' "$p")"; done
key_text+=$'\n'"$(sha256sum "$script" | cut -d' ' -f1)"
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$cache/deps-$key"

if [ "${1:-}" = "--key" ] || [ -d "$prefix" ]; then
  echo "$prefix"
  exit 0
fi

# A build killed earlier left only its temporary folder: nobody else builds now (the lock).
rm -rf "$cache"/tmp.deps-*
work="$(mktemp -d "$cache/tmp.deps-$key.XXXXXX")"
trap 'rm -rf "$work"' EXIT
stage="$work/prefix"
mkdir -p "$stage" "$cache/logs" "$cache/src"
log="$cache/logs/deps-$key.log"
: >"$log"
say "building into $prefix (log: $log)"
printf '%s\n' "$key_text" >>"$log"
started=$SECONDS

# The sources are kept in the cache: a rebuild with the same versions downloads nothing.
for s in "${SOURCES[@]}"; do
  dsc="${dsc_name[$s]}"
  mkdir -p "$cache/src/$s"
  if [ ! -e "$cache/src/$s/$dsc.ok" ]; then
    say "fetching $s ${version[$s]}"
    # The version found above is the one apt picks (its name in the .dsc lacks any epoch).
    (cd "$cache/src/$s" && apt-get "${APT[@]}" source --download-only -q "$s") >>"$log" 2>&1 ||
      { say "cannot fetch $s; see $log"; exit 1; }
    [ -e "$cache/src/$s/$dsc" ] || { say "apt fetched another version of $s than $dsc"; exit 1; }
    touch "$cache/src/$s/$dsc.ok"
  fi
  dpkg-source --no-check -x "$cache/src/$s/$dsc" "$work/$s" >>"$log" 2>&1
done

export EM_PKG_CONFIG_PATH="$stage/lib/pkgconfig"
export CFLAGS="-O2 -DNDEBUG" CXXFLAGS="-O2 -DNDEBUG"
CMAKE_COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG"
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_INSTALL_LIBDIR=lib
  -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_ROOT_PATH="$stage")

cmake_build() { # NAME SOURCE_SUBDIR OPTIONS...
  local name="$1" src="$2"
  shift 2
  emcmake cmake -S "$src" -B "$work/build-$name" "${CMAKE_COMMON[@]}" "$@" >>"$log" 2>&1
  cmake --build "$work/build-$name" -j "$jobs" >>"$log" 2>&1
  cmake --install "$work/build-$name" >>"$log" 2>&1
}

step() { # NAME: runs build_NAME, timing it
  local t=$SECONDS
  say "building $1 ${version[$1]}"
  echo "== $1 ${version[$1]}" >>"$log"
  # A subshell outside any condition, so that errexit holds in the build functions.
  set +e
  (set -e; "build_${1//[-.]/_}")
  local rc=$?
  set -e
  if ((rc != 0)); then
    say "$1 failed; the end of $log:"
    tail -c 4000 "$log" >&2
    exit 1
  fi
  say "  $1 took $((SECONDS - t)) s"
}

build_zlib() {
  (cd "$work/zlib" && emconfigure ./configure --static --prefix="$stage" &&
    emmake make -j "$jobs" libz.a && emmake make install) >>"$log" 2>&1
}

build_libpng1_6() {
  cmake_build libpng "$work/libpng1.6" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_FRAMEWORK=OFF -DZLIB_ROOT="$stage"
}

# PNG for the colour emoji font's bitmaps; no HarfBuzz, Brotli or bzip2.
build_freetype() {
  cmake_build freetype "$work/freetype" -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON
}

# No threads: the game's page runs on one thread (docs/web.md says why).
build_libsdl2() {
  cmake_build sdl2 "$work/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

build_libsdl2_ttf() {
  cmake_build sdl2-ttf "$work/libsdl2-ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_INSTALL=ON
  # SDL_ttf finds FreeType through CMake's module, which knows nothing of a static FreeType's
  # own libraries: a program linking SDL_ttf would miss libpng and zlib.
  local targets="$stage/lib/cmake/SDL2_ttf/SDL2_ttf-static-targets.cmake"
  sed -i 's|\$<LINK_ONLY:Freetype::Freetype>|&;\\$<LINK_ONLY:'"$stage"'/lib/libpng16.a>;\\$<LINK_ONLY:'"$stage"'/lib/libz.a>|' "$targets"
  grep -q 'libpng16.a>' "$targets"
  library_pc SDL2_ttf "$work/libsdl2-ttf" "freetype2"
}

# SDL_ttf and SDL_mixer write their pkg-config files only for shared builds: the same templates,
# filled in for the static ones. They name the archive by its path: emcc takes -lSDL2_mixer for a
# request of its own SDL_mixer port, which it would download.
library_pc() { # NAME SOURCE REQUIRES_PRIVATE
  local name="$1" src="$2" requires="$3" v sdl
  v="${version[$(basename "$src")]%%[+-]*}"
  sdl="$(sed -n 's/^set(SDL_REQUIRED_VERSION \([0-9.]*\))/\1/p' "$src/CMakeLists.txt")"
  sed -e "s|@prefix@|$stage|; s|@exec_prefix@|\${prefix}|; s|@libdir@|\${exec_prefix}/lib|" \
    -e "s|@includedir@|\${prefix}/include|; s|@VERSION@|$v|; s|@SDL_VERSION@|${sdl:-2.0.0}|" \
    -e "s|@PC_REQUIRES@|$requires|; s|@PC_LIBS@||" \
    -e "s|-l$name\\b|\${libdir}/lib$name.a|" "$src/$name.pc.in" >"$stage/lib/pkgconfig/$name.pc"
  ! grep -q @ "$stage/lib/pkgconfig/$name.pc"
}

# The game's clips are WAV: every other codec is off.
build_libsdl2_mixer() {
  cmake_build sdl2-mixer "$work/libsdl2-mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_INSTALL=ON
  library_pc SDL2_mixer "$work/libsdl2-mixer" ""
}

# Single precision, like Debian's native package; the libraries only, no demos or extras.
build_bullet() {
  cmake_build bullet "$work/bullet" -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF
}

# Debian ships SQLite's full tree: its own tools (built for this machine) make the amalgamation,
# which emcc then compiles.
# The page is one process with one connection: emscripten's file system maps the WAL index in
# memory and its locks always succeed, so the first open rebuilds the index from the log. The
# saved game's folder is copied whole to the browser's storage after each write, so the log is
# checkpointed and cut back early to keep each copy small.
SQLITE_OPTIONS=(-DSQLITE_DEFAULT_WAL_AUTOCHECKPOINT=16 -DSQLITE_DEFAULT_JOURNAL_SIZE_LIMIT=65536
  -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_USE_URI=1
  -DSQLITE_DEFAULT_FOREIGN_KEYS=0 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_SECURE_DELETE
  -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_MAX_VARIABLE_NUMBER=250000)
build_sqlite3() {
  local src="$work/sqlite3" b="$work/build-sqlite3"
  mkdir -p "$b"
  (cd "$b" && "$src/configure" --disable-tcl >/dev/null && make sqlite3.c) >>"$log" 2>&1
  (cd "$b" && emcc -O2 -DNDEBUG "${SQLITE_OPTIONS[@]}" -c sqlite3.c -o sqlite3.o &&
    emar rcs libsqlite3.a sqlite3.o) >>"$log" 2>&1
  mkdir -p "$stage/include" "$stage/lib/pkgconfig"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$stage/include/"
  cp "$b/libsqlite3.a" "$stage/lib/"
  local v="${version[sqlite3]%%-*}"
  cat >"$stage/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$stage
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine (browser build: ${SQLITE_OPTIONS[*]})
Version: $v
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
}

# libcrypto only: the game needs the EVP cipher and digest calls and Base64 blocks.
build_openssl() {
  local src="$work/openssl"
  (cd "$src" && CC=emcc AR=emar RANLIB=emranlib perl ./Configure linux-generic32 \
    --prefix="$stage" --libdir=lib --openssldir=/etc/ssl -O2 -DNDEBUG \
    no-asm no-threads no-shared no-tests no-dso no-engine no-async no-sock \
    no-ui-console no-afalgeng no-ktls no-autoload-config no-stdio no-module &&
    make -j "$jobs" build_generated && make -j "$jobs" libcrypto.a) >>"$log" 2>&1
  mkdir -p "$stage/include/openssl" "$stage/lib/pkgconfig"
  cp "$src"/include/openssl/*.h "$stage/include/openssl/"
  cp "$src/libcrypto.a" "$stage/lib/"
  local v="${version[openssl]%%-*}"
  cat >"$stage/lib/pkgconfig/libcrypto.pc" <<EOF
prefix=$stage
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: OpenSSL-libcrypto
Description: OpenSSL cryptography library (browser build, no threads, no assembly)
Version: $v
Libs: -L\${libdir} -lcrypto
Cflags: -I\${includedir}
EOF
}

build_headers() {
  mkdir -p "$stage/include" "$stage/share/cmake" "$stage/lib/pkgconfig"
  cp -r /usr/include/glm /usr/include/nlohmann /usr/include/stb "$stage/include/"
  # Their CMake files find the headers relative to themselves.
  cp -r /usr/share/cmake/glm /usr/share/cmake/nlohmann_json "$stage/share/cmake/"
  cat >"$stage/lib/pkgconfig/stb.pc" <<EOF
prefix=$stage
includedir=\${prefix}/include

Name: stb
Description: single-file image libraries (headers; the game compiles what it uses)
Version: 0.0
Cflags: -I\${includedir}/stb -I\${includedir}
EOF
}

for s in "${SOURCES[@]}"; do step "$s"; done
version[headers]="${HEADER_PACKAGES[*]}"
step headers

# Every installed text file names the temporary folder: point them at the final one.
grep -rlI --null -F "$stage" "$stage" | xargs -0 -r sed -i "s|$stage|$prefix|g"
printf '%s\n' "$key_text" >"$stage/KEY"
say "all built in $((SECONDS - started)) s"
echo "cold build: $((SECONDS - started)) s with -j$jobs" >>"$log"
mv -T "$stage" "$prefix"
echo "$prefix"
