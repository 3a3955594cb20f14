#include <gtest/gtest.h>
TEST(Lwo2Scene, Placeholder) {}
