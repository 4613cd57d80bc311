# Cross build for 32-bit ARM with hardware floating point (Raspberry Pi OS
# 32-bit, armhf) with Debian's g++-arm-linux-gnueabihf. Programs are linked
# fully static, so qemu-user runs the tests without a copy of the ARM
# libraries; no -L sysroot is given, since with one qemu-user looks up
# every absolute path ("/" too) in the sysroot first.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
# The strip step of the release build (.comment) needs ARM binutils.
set(CMAKE_OBJCOPY arm-linux-gnueabihf-objcopy)
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# 64-bit time_t and file offsets, as on the 64-bit systems: dates after 2038
# and history files past 2 GiB work the same on a 32-bit Raspberry Pi.
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
set(WALLNOTE_DEB_ARCHITECTURE armhf)
