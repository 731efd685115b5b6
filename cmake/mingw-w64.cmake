# Cross-builds the Windows program with Debian's MinGW-w64: 32-bit (i686) by default, or
# x86_64 with -DTABUVEX_WINDOWS_ARCH=x86_64. The runtime is linked in statically, so that
# tabuvex.exe runs on a bare Windows with no DLL beside it.
set(TABUVEX_WINDOWS_ARCH i686 CACHE STRING "i686 or x86_64")
set(triple ${TABUVEX_WINDOWS_ARCH}-w64-mingw32)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TABUVEX_WINDOWS_ARCH})
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# A 32-bit program may then use 4 GiB of address space on 64-bit Windows instead of 2, which a
# pane of a few hundred megabytes beside a long line needs.
if(TABUVEX_WINDOWS_ARCH STREQUAL "i686")
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--large-address-aware")
endif()
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
