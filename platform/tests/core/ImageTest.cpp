#include "platform/kernel/image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Addon(const char* variant)
{
  return std::string(TEST_ADDON_DIR) + "/" + variant;
}

TEST(Images, SymbolClassIsChecked)
{
  image_id image = load_add_on(Addon("test-reader").c_str());
  ASSERT_GE(image, 0);
  void* address = nullptr;
  EXPECT_EQ(get_image_symbol(image, "handlerName", B_SYMBOL_TYPE_DATA, &address), B_OK);
  EXPECT_STREQ(static_cast<const char*>(address), "Test Velurn add-on");
  EXPECT_EQ(get_image_symbol(image, "handlerVersion", B_SYMBOL_TYPE_DATA, &address), B_OK);
  EXPECT_EQ(*static_cast<const int32*>(address), 95);
  EXPECT_EQ(get_image_symbol(image, "instantiate_parser", B_SYMBOL_TYPE_TEXT, &address), B_OK);

  EXPECT_NE(get_image_symbol(image, "handlerName", B_SYMBOL_TYPE_TEXT, &address), B_OK);
  EXPECT_NE(get_image_symbol(image, "instantiate_parser", B_SYMBOL_TYPE_DATA, &address), B_OK);
  EXPECT_EQ(get_image_symbol(image, "instantiate_parser", B_SYMBOL_TYPE_ANY, &address), B_OK);
  EXPECT_NE(get_image_symbol(image, "handlerName", 3, &address), B_OK);
  EXPECT_NE(get_image_symbol(image, "noSuchSymbol", B_SYMBOL_TYPE_ANY, &address), B_OK);
  EXPECT_NE(get_image_symbol(image, "system_time", B_SYMBOL_TYPE_TEXT, &address), B_OK)
      << "a symbol of a library the image uses is not the image's";
  EXPECT_EQ(unload_add_on(image), B_OK);
  EXPECT_EQ(get_image_symbol(image, "handlerName", B_SYMBOL_TYPE_DATA, &address), B_BAD_IMAGE_ID);
  EXPECT_EQ(unload_add_on(image), B_BAD_IMAGE_ID);
}

TEST(Images, DataSymbolThatIsAFunctionIsRefused)
{
  image_id image = load_add_on(Addon("test-reader-name-is-text").c_str());
  ASSERT_GE(image, 0);
  void* address = nullptr;
  EXPECT_NE(get_image_symbol(image, "handlerName", B_SYMBOL_TYPE_DATA, &address), B_OK);
  EXPECT_EQ(get_image_symbol(image, "handlerName", B_SYMBOL_TYPE_TEXT, &address), B_OK);
  unload_add_on(image);
}

TEST(Images, WhatIsNoImageDoesNotLoad)
{
  EXPECT_LT(load_add_on("/etc/hostname"), 0);
  EXPECT_LT(load_add_on("/"), 0);
  EXPECT_LT(load_add_on("/no/such/file"), 0);
  EXPECT_LT(load_add_on("libc.so.6"), 0) << "a bare name is not searched for";
  EXPECT_LT(load_add_on(nullptr), 0);
}

}  // namespace
