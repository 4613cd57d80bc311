# What the ARM cross builds share, included by each architecture's toolchain
# file once it has set wallnote_cross_triple: Debian's cross g++ and binutils
# for that triple (the strip step of the release build, .comment, needs the
# ARM objcopy), the triple's libraries and headers only, and programs linked
# fully static, so qemu-user runs the tests without a copy of the ARM
# libraries. No -L sysroot is given to qemu-user, since with one it looks up
# every absolute path ("/" too) in the sysroot first.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${wallnote_cross_triple}-g++)
set(CMAKE_OBJCOPY ${wallnote_cross_triple}-objcopy)
set(CMAKE_FIND_ROOT_PATH /usr/${wallnote_cross_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
