# Dependencies of the Windows cross build (cmake/mingw-w64.cmake). Debian packages neither {fmt}
# nor GoogleTest for MinGW, so {fmt} is used header-only from libfmt-dev's headers and
# GoogleTest is built from the sources the googletest package installs.

set(PELLIM_FMT_HEADERS /usr/include/fmt CACHE PATH "{fmt} headers for the cross build")
set(PELLIM_GTEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")

# A copy of the headers alone, so that /usr/include never reaches the cross compiler.
file(COPY ${PELLIM_FMT_HEADERS}/ DESTINATION ${CMAKE_BINARY_DIR}/cross-include/fmt)
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE ${CMAKE_BINARY_DIR}/cross-include)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)

if(PELLIM_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Defines the same GTest::gtest, GTest::gtest_main, GTest::gmock targets as find_package.
  add_subdirectory(${PELLIM_GTEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
