# The Windows cross build with mingw-w64's win32 threading model (no winpthread), which
# scripts/soak measures beside the POSIX model the product is built with.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
set(CMAKE_C_COMPILER ${QOR_MINGW_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${QOR_MINGW_PREFIX}-g++-win32)
