#pragma once

#include "platform/support/SupportDefs.h"

class TextureImage;
struct pTextureMap;

// Makes a GL texture of the image with its mipmap levels, from the first
// whose sides are at most maxSize (0: from the first), repeating or clamped
// to its edges as the map says, filtered linearly between levels. Call with
// a context current (the view's GL locked); returns the texture's name,
// bound to GL_TEXTURE_2D, or 0 when GL refused it. The caller deletes it
// with glDeleteTextures.
uint32 UploadTexture(const TextureImage& image, const pTextureMap& map, int32 maxSize = 0);

// GL_MAX_TEXTURE_SIZE of the current context.
int32 MaxTextureSize();
