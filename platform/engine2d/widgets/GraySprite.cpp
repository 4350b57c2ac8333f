/*
 * Switches a sprite to the grey shader program shared through the shader cache, and leaves it
 * unchanged when there is no sprite or no program to give it.
 */
#include "engine2d/widgets/GraySprite.h"

#include "base/Log.h"
#include "engine2d/renderer/GLProgram.h"
#include "engine2d/renderer/ShaderCache.h"
#include "engine2d/scene/Sprite.h"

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
