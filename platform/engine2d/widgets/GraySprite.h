// Grey images for disabled buttons and captured-piece ghosts: gives a sprite
// the grey shader program ("raw/vertex.vsh" with "raw/gray.fsh"; position,
// colour and texture coordinate bound to locations 0, 1 and 2). A null sprite
// is ignored, and so is a missing shader file (one log line): the sprite then
// keeps its colours.
//
// Lives with the engine's widgets because it needs the engine's sprites and
// shader cache, while the game's utility folder may not include the platform.
// Main thread only.
#pragma once

namespace e2d {
class Sprite;
}

namespace vkutils {

void graySprite(e2d::Sprite* sprite);

}  // namespace vkutils
