# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers, the
# posix-thread variant (std::thread and std::mutex need it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KELDRUM_MINGW_HOST x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KELDRUM_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELDRUM_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${KELDRUM_MINGW_HOST}-windres)

# Libraries and headers come from the compiler's own folder and from the
# folder of the cross-built libraries (KELDRUM_WINDOWS_PREFIX, set by
# tools/build-windows); programs run during the build come from this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${KELDRUM_MINGW_HOST})
if(DEFINED ENV{KELDRUM_WINDOWS_PREFIX})
  list(APPEND CMAKE_FIND_ROOT_PATH $ENV{KELDRUM_WINDOWS_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH $ENV{KELDRUM_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
