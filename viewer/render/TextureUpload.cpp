/*
 * Turns a decoded mipmap chain into a GL texture. The leading levels too large for the caller's
 * limit are left out, the rest are renumbered from 0, and one GL error anywhere means no texture.
 */
#include "viewer/render/TextureUpload.h"

#include "lib/sorvane/pMaterial.h"
#include "viewer/render/TextureImage.h"

#include <GL/gl.h>

uint32 UploadTexture(const TextureImage& image, const pTextureMap& map, int32 maxSize)
{
  // With maxSize 1024, a 4096 x 512 image starts at level 2, 1024 x 128; the last level is kept
  // whatever its size.
  size_t first = 0;
  while (maxSize > 0 && first + 1 < image.levels.size()
         && (image.levels[first].width > maxSize || image.levels[first].height > maxSize))
    first++;
  // Errors left by earlier calls are not this upload's.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; i++) {
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  for (size_t i = first; i < image.levels.size(); i++) {
    const TextureLevel& level = image.levels[i];
    glTexImage2D(GL_TEXTURE_2D, GLint(i - first), GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, level.pixels.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(image.levels.size() - first) - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, map.repeatS ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, map.repeatT ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  // GL keeps an error until it is read, so one check covers the calls since glGenTextures.
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    return 0;
  }
  return texture;
}

int32 MaxTextureSize()
{
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}
