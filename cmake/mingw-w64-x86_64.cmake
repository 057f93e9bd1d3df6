# Cross build for 64-bit Windows with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix; the POSIX thread model gives std::thread and
# std::mutex). Used by scripts/windows-tests.sh for the core and its tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GLEBE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GLEBE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GLEBE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${GLEBE_MINGW_PREFIX}-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${GLEBE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes linked in, so a program runs on its own (and under
# Wine) without the toolchain's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
