#!/usr/bin/env bash
# Installs the web toolchain (Debian's emscripten, chromium, node) and builds Bullet and SDL2
# from Debian's source packages as static WebAssembly libraries, once, into a cache folder
# keyed by the package versions. Prints the prefix folder on its last line.
#   LONGHAND_WEB_CACHE=DIR   where the built libraries are kept (default ~/.cache/longhand-web)
set -euo pipefail
cache="${LONGHAND_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/longhand-web}"
packages=(emscripten chromium dpkg-dev cmake ninja-build python3)
missing=()
# A node the machine already has (any packaging) serves; Debian's otherwise.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}" >&2
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}" >&2
fi
export NODE_PATH=/usr/share/nodejs

# A private apt state with source entries, so the system's own lists stay as they are.
apt_state="$cache/apt"
mkdir -p "$apt_state/lists/partial" "$apt_state/sources"
if [ ! -f "$apt_state/sources/debian.sources" ]; then
  sed 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources > "$apt_state/sources/debian.sources"
fi
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_state/sources"
          -o "Dir::State::Lists=$apt_state/lists")
version_of() { apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'; }
bullet_version="$(version_of bullet || true)"
sdl_version="$(version_of libsdl2 || true)"
if [ -z "$bullet_version" ] || [ -z "$sdl_version" ]; then
  apt-get "${apt_opts[@]}" update -qq >&2
  bullet_version="$(version_of bullet)"
  sdl_version="$(version_of libsdl2)"
fi
prefix="$cache/prefix-bullet_${bullet_version}-sdl2_${sdl_version}"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/src"
rm -rf "$work" "$prefix"
mkdir -p "$work"
(cd "$work" && apt-get "${apt_opts[@]}" source --download-only "bullet=$bullet_version" "libsdl2=$sdl_version" >&2 \
  && for d in *.dsc; do dpkg-source -x "$d" >&2; done)
bullet_src="$(find "$work" -maxdepth 1 -type d -name 'bullet-*' | head -1)"
sdl_src="$(find "$work" -maxdepth 1 -type d -name 'libsdl2-*' | head -1)"

echo "building Bullet for the web" >&2
emcmake cmake -G Ninja -S "$bullet_src" -B "$work/bullet-build" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_EGL=OFF -DUSE_GLUT=OFF \
  -DINSTALL_LIBS=ON -DCMAKE_INSTALL_PREFIX="$prefix" >&2
ninja -C "$work/bullet-build" install >&2

echo "building SDL2 for the web (its configure takes a few minutes)" >&2
emcmake cmake -G Ninja -S "$sdl_src" -B "$work/sdl-build" -DCMAKE_BUILD_TYPE=Release \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
  -DCMAKE_INSTALL_PREFIX="$prefix" >&2
ninja -C "$work/sdl-build" install >&2

# Header-only libraries from the machine's packages, one folder each: the web build must never
# see /usr/include as a whole.
mkdir -p "$prefix/include"
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
ln -sfn /usr/include/stb "$prefix/include/stb"
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
