/*
 * Switches a sprite to the shared grey program from the shader cache, leaving it untouched when
 * the sprite or the program is null.
 */
#include "GraySprite.h"

#include "GLProgram.h"
#include "ShaderCache.h"
#include "Sprite.h"
#include "util/Log.h"

namespace vkutils {

void graySprite(e2d::Sprite* sprite) {
    if (sprite == nullptr) return;
    e2d::GLProgram* program = e2d::ShaderCache::getInstance().getGrayProgram();
    if (program == nullptr) {
        JLOG_WARN("widgets", "grey shader files are missing; the sprite keeps its colours");
        return;
    }
    sprite->setGLProgram(program);
}

}  // namespace vkutils
