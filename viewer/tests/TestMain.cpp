/*
 * Runs the tests on the headless display, unless VELURN_SDL_TESTS leaves the choice to the
 * fixtures.
 */
#include "platform/display/Display.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
  testing::InitGoogleTest(&argc, argv);
#ifndef VELURN_SDL_TESTS
  platform::select_display("headless");
#endif
  return RUN_ALL_TESTS();
}
