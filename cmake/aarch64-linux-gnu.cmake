# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for arm64 (the phones' CPU) with Debian's cross compiler and the arm64 -dev
# packages of a multiarch system (dpkg --add-architecture arm64; scripts/install-arm64-deps).
# Debian keeps arm64 libraries in /usr/lib/aarch64-linux-gnu and shares /usr/include, so no
# sysroot is needed: the library architecture alone steers find_library and pkg-config.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE /usr/bin/aarch64-linux-gnu-pkg-config CACHE FILEPATH "arm64 pkg-config")
# Programs built here run under qemu-user; the arm64 loader sits in /lib (libc6:arm64).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
