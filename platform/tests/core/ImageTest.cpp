/*
 * Checks how add-on images are loaded, searched for symbols and unloaded, using prebuilt add-ons
 * from TEST_ADDON_DIR. A load gives an id of 0 or more, or a negative error, and the id serves
 * lookups until unload_add_on ends it. The later tests work on private copies of an add-on, made
 * by AddOnCopy, so that they can shorten or overwrite a file without harming the original.
 */
#include "platform/kernel/image.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
  // The address is that of the symbol itself, so handlerName is read as a character array and not
  // through a pointer.
  EXPECT_STREQ(static_cast<const char*>(address), "Test Velurn add-on");
  EXPECT_EQ(get_image_symbol(image, "handlerVersion", B_SYMBOL_TYPE_DATA, &address), B_OK);
  EXPECT_EQ(*static_cast<const int32*>(address), 95);
  EXPECT_EQ(get_image_symbol(image, "instantiate_parser", B_SYMBOL_TYPE_TEXT, &address), B_OK);

  // The same names as above with the classes swapped: a symbol that exists is still refused when
  // its kind does not match.
  EXPECT_NE(get_image_symbol(image, "handlerName", B_SYMBOL_TYPE_TEXT, &address), B_OK);
  EXPECT_NE(get_image_symbol(image, "instantiate_parser", B_SYMBOL_TYPE_DATA, &address), B_OK);
  EXPECT_EQ(get_image_symbol(image, "instantiate_parser", B_SYMBOL_TYPE_ANY, &address), B_OK);
  // handlerName exists, so it is the class value 3 that is refused.
  EXPECT_NE(get_image_symbol(image, "handlerName", 3, &address), B_OK);
  EXPECT_NE(get_image_symbol(image, "noSuchSymbol", B_SYMBOL_TYPE_ANY, &address), B_OK);
  EXPECT_NE(get_image_symbol(image, "system_time", B_SYMBOL_TYPE_TEXT, &address), B_OK)
      << "a symbol of a library the image uses is not the image's";
  EXPECT_EQ(unload_add_on(image), B_OK);
  // Once unloaded, the id is dead for lookups and for a second unload alike.
  EXPECT_EQ(get_image_symbol(image, "handlerName", B_SYMBOL_TYPE_DATA, &address), B_BAD_IMAGE_ID);
  EXPECT_EQ(unload_add_on(image), B_BAD_IMAGE_ID);
}

// Uses an add-on whose handlerName is a function, which shows that the symbol's real kind decides
// and not its name.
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

std::string ReadAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An add-on in a folder of its own beside the real ones' libraries.
class AddOnCopy {
public:
  explicit AddOnCopy(const std::string& bytes)
  {
    // The process id separates parallel runs and the counter separates copies within one run.
    static int counter = 0;
    fPath = std::filesystem::path(TEST_ADDON_DIR)
            / ("copy-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before Path is used.
    std::ofstream(fPath, std::ios::binary) << bytes;
  }
  ~AddOnCopy() { std::filesystem::remove(fPath); }
  const char* Path() const { return fPath.c_str(); }

private:
  std::filesystem::path fPath;
};

// An interrupted copy into add-ons/: dlopen of such a file faulted with
// SIGBUS on the pages past its end.
TEST(Images, AnImageCutShortIsRefused)
{
  std::string whole = ReadAll(Addon("test-reader"));
  // Makes sure that the fixed sizes below really cut the file short.
  ASSERT_GT(whole.size(), 8192u);
  for (size_t size :
       {size_t(0), size_t(16), size_t(64), size_t(4096), whole.size() / 2, whole.size() - 1}) {
    AddOnCopy copy(whole.substr(0, size));
    EXPECT_LT(load_add_on(copy.Path()), 0) << size << " bytes";
  }
  // The control case: a full copy in the same place loads, so the refusals above come from the
  // missing bytes.
  AddOnCopy complete(whole);
  image_id image = load_add_on(complete.Path());
  EXPECT_GE(image, 0);
  unload_add_on(image);
}

// A reader copied over in place while loaded (cp truncates, then writes):
// the code and data in use come from a private copy and stay as loaded.
TEST(Images, WritingOverALoadedImageDoesNotReachIt)
{
  AddOnCopy copy(ReadAll(Addon("test-reader")));
  image_id image = load_add_on(copy.Path());
  ASSERT_GE(image, 0);
  void* name = nullptr;
  ASSERT_EQ(get_image_symbol(image, "handlerName", B_SYMBOL_TYPE_DATA, &name), B_OK);
  // Truncating and appending change the same file in place, whereas a rename would leave the old
  // contents intact for whoever has them open.
  ASSERT_EQ(truncate(copy.Path(), 0), 0);
  std::ofstream(copy.Path(), std::ios::binary | std::ios::app) << std::string(100, 'x');
  // name was looked up before the overwrite, so this reads the loaded data and not the file.
  EXPECT_STREQ(static_cast<const char*>(name), "Test Velurn add-on");
  image_id other = load_add_on(Addon("test-reader-name-is-text").c_str());
  EXPECT_GE(other, 0);
  EXPECT_EQ(unload_add_on(image), B_OK);
  EXPECT_EQ(unload_add_on(other), B_OK);
}

}  // namespace
