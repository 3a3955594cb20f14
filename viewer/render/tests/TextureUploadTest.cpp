/*
 * Checks on a real GL context that images become textures unchanged, and that ViewTextures makes
 * each one once and deletes it. The upload tests read pixels and parameters back from GL; the last
 * test follows a material's embedded bytes through TextureCache and ViewTextures to a GL name.
 * Each test keeps its view locked around its GL calls, which need a current context.
 */
#include "viewer/render/TextureCache.h"
#include "viewer/render/TextureImage.h"
#include "viewer/render/TextureUpload.h"
#include "viewer/render/ViewTextures.h"
#include "viewer/render/tests/TextureFixtures.h"

#include "lib/sorvane/pMaterial.h"
#include "platform/opengl/GLView.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Red, green / blue, white, given bottom row first as the decoder gives them.
TextureImage Quarters()
{
  TextureImage image;
  image.levels.push_back(
      TextureLevel{2, 2, {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255}});
  // One pixel completes the chain of a 2 x 2 image.
  image.levels.push_back(ScaleTexture(image.levels[0], 1, 1));
  return image;
}

TEST(TextureUpload, EveryLevelReachesGLAsGivenWithTheMapsWrapModes)
{
  BGLView view(BRect(0, 0, 15, 15), "gl", 0, 0, BGL_RGB | BGL_DEPTH);
  ASSERT_EQ(view.InitCheck(), B_OK);
  view.LockGL();
  EXPECT_GE(MaxTextureSize(), 64);
  TextureImage image = Quarters();
  pTextureMap map;
  // Only S is changed, so the checks below would notice the two axes being swapped.
  map.repeatS = false;
  uint32 texture = UploadTexture(image, map);
  ASSERT_NE(texture, 0u);
  // Nothing is bound here, so these reads rely on UploadTexture() leaving its texture bound.
  for (GLint level = 0; level < 2; level++) {
    std::vector<uint8> read(image.levels[size_t(level)].pixels.size());
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    EXPECT_EQ(read, image.levels[size_t(level)].pixels) << "level " << level;
  }
  // GL's own default for the top level is 1000, so the 1 expected below can only come from the
  // upload.
  GLint s = 0, t = 0, top = -1;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &top);
  EXPECT_EQ(s, GL_CLAMP_TO_EDGE);
  EXPECT_EQ(t, GL_REPEAT);
  EXPECT_EQ(top, 1);
  GLuint name = texture;
  glDeleteTextures(1, &name);
  view.UnlockGL();
}

TEST(TextureUpload, ALargerImageStartsAtItsFirstLevelThatFits)
{
  BGLView view(BRect(0, 0, 15, 15), "gl", 0, 0, BGL_RGB | BGL_DEPTH);
  ASSERT_EQ(view.InitCheck(), B_OK);
  view.LockGL();
  TextureImage image = Quarters();
  // With a limit of 1 the 2 x 2 level is passed over, and the 1 x 1 level becomes GL's level 0 and
  // its last.
  GLuint texture = UploadTexture(image, pTextureMap(), 1);
  ASSERT_NE(texture, 0u);
  GLint width = 0, top = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &top);
  EXPECT_EQ(width, 1);
  EXPECT_EQ(top, 0);
  glDeleteTextures(1, &texture);
  view.UnlockGL();
}

std::shared_ptr<const std::vector<uint8>> carried(const std::string& bytes)
{
  return std::make_shared<const std::vector<uint8>>(bytes.begin(), bytes.end());
}

// A material whose map carries its image.
std::unique_ptr<pMaterial> carrying(const char* name,
                                    std::shared_ptr<const std::vector<uint8>> data,
                                    bool repeatS = true)
{
  // The name serves as both material and texture name, so two calls can give materials that differ
  // in wrapping alone.
  auto m = std::make_unique<pMaterial>(name);
  m->SetTextureName(name);
  m->texture.data = std::move(data);
  m->texture.repeatS = repeatS;
  return m;
}

// One GL texture a map, made once; none for a material without one or with
// an image that cannot be drawn; all gone when the view's world changes.
TEST(ViewTextures, TexturesAreMadeOnceAMapAndDeletedWithTheirWorld)
{
  BGLView view(BRect(0, 0, 15, 15), "gl", 0, 0, BGL_RGB | BGL_DEPTH);
  ASSERT_EQ(view.InitCheck(), B_OK);
  view.LockGL();
  // The cache's callback holds a reference to this, so it is declared first and outlives the
  // cache.
  std::vector<std::string> lines;
  TextureCache cache(entry_ref(), {}, [&](const std::string& line) { lines.push_back(line); });
  auto png = carried(texturetest::Png(texturetest::Quarters()));
  auto wrapping = carrying("a", png);
  auto clamped = carrying("a", png, false);
  // A GIF signature with no size or pixels behind it.
  auto broken = carrying("", carried("GIF89a"));
  pMaterial plain("plain");
  ViewTextures textures;
  // This miss must not be remembered: the same material has to give a texture once a source is
  // set.
  EXPECT_EQ(textures.Find(*wrapping), 0u) << "no world's images yet";
  textures.SetSource(&cache);
  GLuint a = textures.Find(*wrapping);
  GLuint b = textures.Find(*clamped);
  EXPECT_TRUE(glIsTexture(a));
  EXPECT_TRUE(glIsTexture(b));
  // The image bytes are shared, but the wrap mode belongs to the GL texture, so each map needs its
  // own.
  EXPECT_NE(a, b);
  EXPECT_EQ(textures.Find(*wrapping), a);
  EXPECT_EQ(textures.Find(plain), 0u);
  EXPECT_EQ(textures.Find(*broken), 0u);
  // Asked twice so that the count below shows the failure is reported only once.
  EXPECT_EQ(textures.Find(*broken), 0u);
  ASSERT_EQ(lines.size(), 1u);
  // Finding the text at position 0 makes this a prefix test; the reason after it is left open.
  EXPECT_EQ(lines[0].rfind("embedded texture of material '': ", 0), 0u) << lines[0];
  // Done while the view is still locked, since deleting textures needs the context too.
  textures.SetSource(nullptr);
  EXPECT_FALSE(glIsTexture(a));
  EXPECT_FALSE(glIsTexture(b));
  EXPECT_EQ(textures.Count(), 0);
  view.UnlockGL();
}

}  // namespace
