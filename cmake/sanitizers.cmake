# CORVANE_SANITIZE builds everything with run-time checkers:
#   address  AddressSanitizer (with its leak checker) and UndefinedBehaviorSanitizer; any report
#            ends the program with a failure
#   thread   ThreadSanitizer; the test programs read cmake/tsan-suppressions.txt, which silences
#            reports inside Qt's uninstrumented code only
# The test programs carry their checkers' options (tests/support/sanitizer_defaults.cpp), so they
# behave the same under ctest and when started by hand.
#
# CORVANE_FUZZ (clang only) builds the fuzz targets of fuzz/, everything instrumented for
# libFuzzer and checked as with address.
option(CORVANE_FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)
set(CORVANE_SANITIZE "" CACHE STRING "Run-time checkers to build with: address, thread or empty")
set_property(CACHE CORVANE_SANITIZE PROPERTY STRINGS "" address thread)

if(CORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CORVANE_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  if(CORVANE_SANITIZE STREQUAL "thread")
    message(FATAL_ERROR "CORVANE_FUZZ checks with address, not with thread")
  endif()
  set(corvane_sanitizer_flags -fsanitize=fuzzer-no-link,address,undefined
                              -fno-sanitize-recover=all)
elseif(CORVANE_SANITIZE STREQUAL "address")
  set(corvane_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(CORVANE_SANITIZE STREQUAL "thread")
  set(corvane_sanitizer_flags -fsanitize=thread)
elseif(NOT CORVANE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "CORVANE_SANITIZE is address, thread or empty, not '${CORVANE_SANITIZE}'")
endif()

if(corvane_sanitizer_flags)
  # Frame pointers and line tables make the reports' stacks readable.
  add_compile_options(${corvane_sanitizer_flags} -fno-omit-frame-pointer -g1)
  add_link_options(${corvane_sanitizer_flags})
endif()
