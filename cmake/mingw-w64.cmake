# Cross-compiles Pellim for 64-bit Windows with Debian's MinGW-w64 (posix thread model), linked
# statically so the programs run anywhere without MinGW's DLLs. Tests run under Wine.
# Usage: cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PELLIM_MINGW_PREFIX x86_64-w64-mingw32)
# GoogleTest's project also enables C, so both compilers are set.
set(CMAKE_C_COMPILER ${PELLIM_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PELLIM_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PELLIM_MINGW_PREFIX}-windres)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Libraries and packages come from the MinGW sysroot only, never from the Linux system.
set(CMAKE_FIND_ROOT_PATH /usr/${PELLIM_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest (and test discovery) start the Windows test binary through Wine.
find_program(PELLIM_WINE NAMES wine64 wine)
if(PELLIM_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PELLIM_WINE})
endif()
