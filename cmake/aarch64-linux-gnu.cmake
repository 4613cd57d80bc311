# Cross build for 64-bit ARM (a Raspberry Pi 3, 4 or 5 running a 64-bit
# system) with Debian's g++-aarch64-linux-gnu. Programs are linked fully
# static, so qemu-user runs the tests without a copy of the ARM libraries;
# no -L sysroot is given, since with one qemu-user
# looks up every absolute path ("/" too) in the sysroot first.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The strip step of the release build (.comment) needs ARM binutils.
set(CMAKE_OBJCOPY aarch64-linux-gnu-objcopy)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
set(WALLNOTE_DEB_ARCHITECTURE arm64)
