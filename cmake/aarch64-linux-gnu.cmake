# Cross build for 64-bit ARM (a Raspberry Pi 3, 4 or 5 running a 64-bit
# system) with Debian's g++-aarch64-linux-gnu.
set(wallnote_cross_triple aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
set(WALLNOTE_DEB_ARCHITECTURE arm64)
