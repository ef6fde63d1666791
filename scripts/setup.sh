#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages, when it is missing: the
# machine's own width, and the 32-bit x86 target through Debian's multiarch i386 packages.
set -euo pipefail
packages=(cmake g++ g++-multilib make openjdk-17-jdk-headless junit5 libgtest-dev googletest
          libopenblas-dev libfftw3-dev libtbb-dev libmd-dev clang libclang-rt-14-dev)
i386_packages=(openjdk-17-jdk-headless libopenblas-dev libfftw3-dev libtbb-dev libmd-dev libgtest-dev)

# One query of what is installed, as name:architecture.
native=$(dpkg --print-architecture)
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}:${Architecture}\n' 2>/dev/null |
            awk '$1 == "ii" { print $2 }')
has() { grep -qxF "$1" <<<"$installed"; }

missing=()
for p in "${packages[@]}"; do
  has "$p:$native" || has "$p:all" || missing+=("$p")
done
for p in "${i386_packages[@]}"; do
  has "$p:i386" || missing+=("$p:i386")
done
[ ${#missing[@]} -gt 0 ] || exit 0

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
dpkg --print-foreign-architectures | grep -qx i386 || $sudo_cmd dpkg --add-architecture i386
$sudo_cmd apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
