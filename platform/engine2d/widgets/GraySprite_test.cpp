// vkutils::graySprite: null is ignored, the grey program is set when the
// shader files are found, and a sprite keeps its program when they are not.
#include "engine2d/widgets/GraySprite.h"

#include <gtest/gtest.h>

#include "engine2d/renderer/ShaderCache.h"
#include "engine2d/scene/EngineTestSupport.h"
#include "engine2d/scene/Sprite.h"

namespace e2d {
namespace {

// The tests point the resource root at different folders, so the shader cache is destroyed after
// each one; the next test then looks up its shaders afresh.
class GraySpriteTest : public testing::EngineTest {
  protected:
    void TearDown() override {
        ShaderCache::destroyInstance();
        testing::EngineTest::TearDown();
    }
};

TEST_F(GraySpriteTest, GivesTheSpriteTheGreyProgram) {
    // Passes if the call simply returns.
    vkutils::graySprite(nullptr);
    FileUtils::getInstance().setDefaultResourceRootPath(E2D_ASSETS_DIR "/");
    Sprite* sprite = Sprite::createWithTexture(testing::solidTexture(4, 4));
    vkutils::graySprite(sprite);
    GLProgram* program = sprite->getGLProgram();
    // An ASSERT, because the program is dereferenced just below.
    ASSERT_EQ(program, ShaderCache::getInstance().getGrayProgram());
    const auto& attributes = program->attributes();
    const std::pair<std::string, int> expected[] = {
        {"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}};
    for (const auto& e : expected) {
        // The pairs are searched for one by one, so neither their order nor further attributes
        // matter.
        EXPECT_NE(std::find(attributes.begin(), attributes.end(), e), attributes.end()) << e.first;
    }
}

TEST_F(GraySpriteTest, MissingShaderFilesLeaveTheSpriteAsItWas) {
    FileUtils::getInstance().setDefaultResourceRootPath("/nonexistent/");
    Sprite* sprite = Sprite::createWithTexture(testing::solidTexture(4, 4));
    vkutils::graySprite(sprite);
    // A new sprite starts with the default program, so finding it here shows that graySprite did
    // not replace it.
    EXPECT_EQ(sprite->getGLProgram(), ShaderCache::getInstance().getDefaultProgram());
}

}  // namespace
}  // namespace e2d
