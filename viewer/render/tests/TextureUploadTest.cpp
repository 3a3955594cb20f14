#include "viewer/render/TextureImage.h"
#include "viewer/render/TextureUpload.h"

#include "lib/sorvane/pMaterial.h"
#include "platform/opengl/GLView.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Red, green / blue, white, given bottom row first as the decoder gives them.
TextureImage Quarters()
{
  TextureImage image;
  image.levels.push_back(
      TextureLevel{2, 2, {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255}});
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
  map.repeatS = false;
  uint32 texture = UploadTexture(image, map);
  ASSERT_NE(texture, 0u);
  for (GLint level = 0; level < 2; level++) {
    std::vector<uint8> read(image.levels[size_t(level)].pixels.size());
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    EXPECT_EQ(read, image.levels[size_t(level)].pixels) << "level " << level;
  }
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

}  // namespace
