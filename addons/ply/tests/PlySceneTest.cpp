#include <gtest/gtest.h>
TEST(Ply, Placeholder) {}
