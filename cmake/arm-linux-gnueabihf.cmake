# Cross build for 32-bit ARM with hardware floating point (Raspberry Pi OS
# 32-bit, armhf) with Debian's g++-arm-linux-gnueabihf.
set(wallnote_cross_triple arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
set(CMAKE_SYSTEM_PROCESSOR arm)
# 64-bit time_t and file offsets, as on the 64-bit systems: dates after 2038
# and history files past 2 GiB work the same on a 32-bit Raspberry Pi.
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
set(WALLNOTE_DEB_ARCHITECTURE armhf)
