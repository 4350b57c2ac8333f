// BC3 (DXT5) block decoding: sheet textures are stored as BC3 blocks, which a
// GPU with S3TC samples directly at a quarter of the memory of RGBA8888. A
// device without S3TC uploads the pixels this decoder gives back instead.
// Any thread.
#pragma once

#include "engine2d/base/Image.h"

namespace e2d {

// Bytes BC3 needs for an image of that size (0 unless both sides are positive
// multiples of 4).
std::size_t bc3Size(int width, int height);

// Decodes a Bc3 image into Rgba8888 (the premultiplied flag carries over).
// False when the image is not a well-formed Bc3 image.
[[nodiscard]] bool decodeBc3(const Image& blocks, Image& out);

}  // namespace e2d
