/*
 * Checks how a material's texture name becomes a decoded image, from cutting foreign paths down,
 * through finding the file beside the model, to decoding and caching it. Most tests share a
 * fixture that builds a temporary folder with a model in it, and they write small generated images
 * there. The cache tests then ask for the same name more than once, because what the cache
 * remembers, images and failures alike, shows in the second answer. Messages are collected through
 * the callback given to the cache, so the tests compare exact text and also how often it is sent.
 */
#include "viewer/render/TextureCache.h"
#include "viewer/render/tests/TextureFixtures.h"

#include "lib/sorvane/pMaterial.h"
#include "platform/storage/Entry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace texturetest;
namespace fs = std::filesystem;

namespace {

TEST(TextureLookupNames, OtherSystemsPathsAreCutToWhatLiesBesideTheModel)
{
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"wood.png", "wood.png"},
      {"maps/wood.png", "maps/wood.png"},
      {"maps\\wood.png", "maps/wood.png"},
      {"C:\\Models\\Maps\\Wood.PNG", "Wood.PNG"},
      {"Q:ASSIMP/models/earth.jpg", "earth.jpg"},
      {"Images:wood.iff", "wood.iff"},
      {"/home/someone/wood.png", "wood.png"},
      {"..\\textures\\wood.png", "wood.png"},
      {"maps/../../wood.png", "wood.png"},
  };
  // clang-format on
  for (const auto& [name, lookup] : cases)
    EXPECT_EQ(TextureLookupName(name), lookup) << name;
}

// A model's folder with its textures; the model itself need not be read.
class TextureFiles : public testing::Test {
protected:
  // The process id and the test's name make the folder's name, so tests running in parallel do not
  // share files. A folder left by an earlier run under the same name is emptied first. A failed
  // ASSERT here keeps the test body from running.
  void SetUp() override
  {
    fDir = fs::temp_directory_path()
           / ("velurn-texture-" + std::to_string(getpid()) + "-"
              + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(fDir);
    fs::create_directories(fDir / "Maps");
    Write("model.obj", "");
    BEntry entry((fDir / "model.obj").c_str());
    ASSERT_EQ(entry.GetRef(&fModel), B_OK);
  }
  // remove_all deletes a symbolic link itself and does not follow it, so the link out of the
  // folder made in one test leaves its target alone.
  void TearDown() override { fs::remove_all(fDir); }

  // Replaces a file of that name. The temporary stream closes at the end of the statement, so the
  // bytes are in the file before the next line reads it. A folder in the name must exist already,
  // as Maps does.
  void Write(const std::string& name, const std::string& bytes)
  {
    std::ofstream(fDir / name, std::ios::binary) << bytes;
  }

  fs::path fDir;
  entry_ref fModel;
};

TEST_F(TextureFiles, NamesDifferingInLetterCaseFindTheFile)
{
  Write("TEST.png", Png(Quarters()));
  Write("Maps/Wood.Png", Png(Quarters()));
  // The last name is cut to Test.png before the search, and the third needs its folder matched
  // without regard to case as well.
  for (const char* name : {"TEST.png", "test.PNG", "maps\\WOOD.png", "D:\\art\\Test.png"}) {
    SiblingFile file = FindTextureFile(fModel, name);
    EXPECT_TRUE(file.Found()) << name;
  }
  // The ref carries the name as it is on disk, not as it was asked for.
  EXPECT_STREQ(FindTextureFile(fModel, "maps/wood.png").ref.name, "Wood.Png");
}

TEST_F(TextureFiles, APathMissingBelowTheModelIsLookedForBesideIt)
{
  // There is no textures folder here, so the search has to fall back to the last part of the path.
  Write("wood.png", Png(Quarters()));
  SiblingFile file = FindTextureFile(fModel, "textures/wood.png");
  ASSERT_TRUE(file.Found());
  EXPECT_STREQ(file.ref.name, "wood.png");
}

TEST_F(TextureFiles, MissingBrokenAndOutsideTexturesAreOneLineEach)
{
  Write("broken.png", "\x89PNG not really");
  fs::create_symlink("/etc/passwd", fDir / "out.png");
  // A plain open of a pipe for reading waits for a writer, so the kind of file must be settled
  // before any such open, or this test would hang.
  ASSERT_EQ(mkfifo((fDir / "pipe.png").c_str(), 0600), 0);
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"x.png", "texture 'x.png' of material 'm': not found"},
      {"out.png", "texture 'out.png' of material 'm': a link out of the model's folder"},
      {"pipe.png", "texture 'pipe.png' of material 'm': not a regular file"},
      {"broken.png", "texture 'broken.png' of material 'm': not a readable PNG, JPEG, TGA, BMP or GIF image"},
      {"", "texture '' of material 'm': not a file name beside the model"},
  };
  // clang-format on
  for (const auto& [name, message] : cases) {
    TextureLoad load = LoadTexture(fModel, name, "m", TextureLimits{});
    EXPECT_FALSE(load.image);
    EXPECT_EQ(load.error, message);
  }
}

TEST_F(TextureFiles, TheCacheDecodesOnceAndReportsAFailureOnce)
{
  Write("wood.png", Png(Quarters()));
  std::vector<std::string> lines;
  TextureCache cache(fModel, {}, [&](const std::string& line) { lines.push_back(line); });
  const TextureImage* first = cache.Get("wood.png", "a");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 8);
  // Replaced on disk: the cached image is the one drawn.
  Write("wood.png", "");
  EXPECT_EQ(cache.Get("wood.png", "b"), first);
  EXPECT_EQ(cache.Get("gone.png", "a"), nullptr);
  // The failure is remembered under the name, so material b adds no line and the one line names a,
  // which asked first.
  EXPECT_EQ(cache.Get("gone.png", "b"), nullptr);
  EXPECT_EQ(cache.Get(nullptr, "a"), nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"texture 'gone.png' of material 'a': not found"}));
}

// The image a file carries is decoded in place of any file of its name, and
// two carried images of one name are two textures.
TEST_F(TextureFiles, CarriedImagesAreDecodedByTheirBytesNotTheirName)
{
  Write("same.png", Png(Quarters()));
  std::vector<std::string> lines;
  TextureCache cache(fModel, {}, [&](const std::string& line) { lines.push_back(line); });
  auto bytes = [](const std::string& s) {
    return std::make_shared<const std::vector<uint8>>(s.begin(), s.end());
  };
  Picture wide{16, 2, std::vector<Rgba>(32, Rgba{1, 2, 3, 255})};
  pTextureMap small, large, broken, named;
  // With one name for all four, a difference in the results can come only from the data.
  for (pTextureMap* map : {&small, &large, &broken, &named})
    map->name = const_cast<char*>("same.png");
  small.data = bytes(Png(Picture{2, 2, std::vector<Rgba>(4, Rgba{9, 9, 9, 255})}));
  // TGA bytes under a .png name: the format has to be found from the content.
  large.data = bytes(Tga(wide));
  broken.data = bytes("not an image");
  ASSERT_NE(cache.Get(small, "m"), nullptr);
  EXPECT_EQ(cache.Get(small, "m")->Width(), 2);
  EXPECT_EQ(cache.Get(large, "m")->Width(), 16);
  // Without data of its own, this map falls back to the file on disk. The widths 2, 16 and 8 tell
  // the three sources apart.
  EXPECT_EQ(cache.Get(named, "m")->Width(), 8);
  EXPECT_EQ(cache.Get(broken, "m"), nullptr);
  EXPECT_EQ(cache.Get(broken, "n"), nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"texture 'same.png' of material 'm': not a readable "
                                             "PNG, JPEG, TGA, BMP or GIF image"}));
}

// Past what all of a model's images may take, the next is refused whole,
// with its line, and those kept before still draw; one that fits still
// comes.
TEST_F(TextureFiles, TheCacheKeepsNoMoreThanItsTotal)
{
  Write("a.png", Png(Quarters()));
  Write("b.png", Png(Quarters()));
  Write("small.png", Png(Picture{1, 1, {Rgba{1, 2, 3, 255}}}));
  TextureLimits limits;
  // Quarters with its mipmaps: 8 x 8, 4 x 4, 2 x 2 and 1 x 1 pixels.
  limits.maxTotalBytes = (64 + 16 + 4 + 1) * 4 + 4;
  std::vector<std::string> lines;
  TextureCache cache(fModel, limits, [&](const std::string& line) { lines.push_back(line); });
  // Takes 85 pixels of 4 bytes, 340 of the 344 allowed. The second image would bring the total to
  // 680 and is refused, while the single pixel's 4 bytes fill the limit exactly.
  const TextureImage* a = cache.Get("a.png", "m");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cache.Get("b.png", "n"), nullptr);
  EXPECT_EQ(cache.Get("a.png", "m"), a);
  EXPECT_NE(cache.Get("small.png", "m"), nullptr);
  // Asked again, the refused image stays refused without a second line.
  EXPECT_EQ(cache.Get("b.png", "n"), nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"texture 'b.png' of material 'n': the model's "
                                             "textures would take more than the 344 bytes taken"}));
}

// A reload looks again for what was missing.
TEST_F(TextureFiles, AForgettingCacheFindsTexturesAfresh)
{
  TextureCache cache(fModel, {}, [](const std::string&) {});
  EXPECT_EQ(cache.Get("late.png", "a"), nullptr);
  Write("late.png", Png(Quarters()));
  // The file exists by now, but the earlier miss still answers until Forget clears it.
  EXPECT_EQ(cache.Get("late.png", "a"), nullptr);
  cache.Forget();
  EXPECT_NE(cache.Get("late.png", "a"), nullptr);
}

TEST_F(TextureFiles, TheCacheScalesToTheLargestTextureSet)
{
  Write("wood.png", Png(Quarters()));
  TextureCache cache(fModel, {}, [](const std::string&) {});
  // Set before the first Get, so the image 8 pixels wide is scaled to 4 when it is loaded.
  cache.SetMaxTextureSize(4);
  const TextureImage* image = cache.Get("wood.png", "a");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width(), 4);
}

}  // namespace
