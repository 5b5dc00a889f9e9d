# Android only: the tests are not built for Android (Gradle builds the targets
# it names, libkestrafin_native.so and the SDL libraries). Empty targets let
# the root's test folders configure.
foreach(name gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${name})
    add_library(GTest::${name} INTERFACE IMPORTED)
  endif()
endforeach()
set(GTest_FOUND TRUE)
set(GTEST_FOUND TRUE)
