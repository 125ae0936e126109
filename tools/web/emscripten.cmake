# Building for the browser with Debian's Emscripten. Libraries and headers
# come from Emscripten's own folder and from the folder of the cross-built
# libraries (KELDRUM_WEB_PREFIX, set by tools/build-web); programs run during
# the build come from this machine.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(DEFINED ENV{KELDRUM_WEB_PREFIX})
  list(APPEND CMAKE_FIND_ROOT_PATH $ENV{KELDRUM_WEB_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH $ENV{KELDRUM_WEB_PREFIX})
endif()
# SDL's sound calls these from its own script; a static SDL does not pull
# them in by itself. (Set here: CMake would double the dollar signs of a
# target's link options.)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall")
