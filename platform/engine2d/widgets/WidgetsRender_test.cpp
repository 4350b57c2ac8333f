// Widgets drawn through the offscreen GL view: nine-slice corners keep their
// colours at any size, the clipping node honours its alpha threshold and the
// inverted flag through the stencil buffer, and a list view clips its items.
#include <gtest/gtest.h>

#include "engine2d/label/OffscreenTestSupport.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/scene/SpriteFrame.h"
#include "engine2d/widgets/ClippingNode.h"
#include "engine2d/widgets/ListView.h"
#include "engine2d/widgets/Scale9Sprite.h"

namespace e2d {
namespace {

// A 30 x 30 image: 10 x 10 corners red (top left), green (top right), blue
// (bottom left), yellow (bottom right); grey elsewhere.
Texture2D* cornerTexture() {
    Image image;
    image.width = image.height = 30;
    image.premultiplied = true;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            std::uint8_t px[4] = {128, 128, 128, 255};
            const bool left = x < 10, right = x >= 20, top = y < 10, bottom = y >= 20;
            if (top && left) px[0] = 255, px[1] = px[2] = 0;
            if (top && right) px[1] = 255, px[0] = px[2] = 0;
            if (bottom && left) px[2] = 255, px[0] = px[1] = 0;
            if (bottom && right) px[0] = px[1] = 255, px[2] = 0;
            image.rgba.insert(image.rgba.end(), px, px + 4);
        }
    }
    return Texture2D::createWithImage(std::move(image));
}

// Opaque white on the left half, alpha 60 on the right half.
Texture2D* halfTexture() {
    Image image;
    image.width = image.height = 20;
    image.premultiplied = true;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const std::uint8_t a = x < 10 ? 255 : 60;
            image.rgba.insert(image.rgba.end(), {a, a, a, a});
        }
    }
    return Texture2D::createWithImage(std::move(image));
}

Texture2D* solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image image;
    image.width = image.height = 4;
    image.premultiplied = true;
    for (int i = 0; i < 16; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, 255});
    return Texture2D::createWithImage(std::move(image));
}

class WidgetsRenderTest : public testing::OffscreenTest {};

TEST_F(WidgetsRenderTest, NineSliceClippingAndListAreDrawnRight) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{0, 0, 0, 255}));

    // Nine-slice panel 400 x 200, lower-left corner at (40, 1000); each
    // corner stays 10 x 10 design units.
    SpriteFrame* frame = SpriteFrame::createWithTexture(cornerTexture(), Rect(0, 0, 30, 30));
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame, Rect(10, 10, 10, 10));
    ASSERT_NE(panel, nullptr);
    panel->setContentSize(Size(400, 200));
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(40, 1000);
    scene->addChild(panel);

    // Alpha-threshold clip at (200, 700): a 200 x 200 stencil whose right
    // half is faint; the green child fills 300 x 300 around it.
    Sprite* stencil = Sprite::createWithTexture(halfTexture());
    stencil->setScale(10.0f);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(200, 700);
    Sprite* green = Sprite::createWithTexture(solid(0, 255, 0));
    green->setScale(75.0f);
    clip->addChild(green);
    scene->addChild(clip);

    // Inverted clip at (540, 700): red everywhere around a 100 x 100 hole.
    Sprite* hole = Sprite::createWithTexture(solid(255, 255, 255));
    hole->setScale(25.0f);
    ClippingNode* inverted = ClippingNode::create(hole);
    inverted->setInverted(true);
    inverted->setPosition(540, 700);
    Sprite* red = Sprite::createWithTexture(solid(255, 0, 0));
    red->setScale(50.0f);
    inverted->addChild(red);
    scene->addChild(inverted);

    // A 300 x 200 list at (200, 200) with blue items of 300 x 150.
    ListView* list = ListView::create();
    list->setContentSize(Size(300, 200));
    list->setPosition(200, 200);
    list->setItemsMargin(20);
    for (int i = 0; i < 3; ++i) {
        Sprite* item = Sprite::createWithTexture(solid(0, 0, 255));
        item->setScale(75.0f, 37.5f);
        list->pushBackCustomItem(item);
    }
    scene->addChild(list);

    Director::getInstance().runWithScene(scene);
    ASSERT_TRUE(capture("e2d_widgets_render"));

    struct Probe {
        const char* what;
        float x, y;
        int r, g, b;
    };
    const Probe probes[] = {
        {"nine-slice top left", 45, 1195, 255, 0, 0},
        {"nine-slice top right", 435, 1195, 0, 255, 0},
        {"nine-slice bottom left", 45, 1005, 0, 0, 255},
        {"nine-slice bottom right", 435, 1005, 255, 255, 0},
        {"nine-slice top edge", 240, 1195, 128, 128, 128},
        {"nine-slice centre", 240, 1100, 128, 128, 128},
        {"outside the panel", 460, 1100, 0, 0, 0},
        {"clip: opaque half of the stencil", 150, 700, 0, 255, 0},
        {"clip: faint half is cut by the threshold", 250, 700, 0, 0, 0},
        {"clip: outside the stencil", 200, 830, 0, 0, 0},
        {"inverted: around the hole", 540, 780, 255, 0, 0},
        {"inverted: inside the hole", 540, 700, 0, 0, 0},
        {"list: first item", 350, 330, 0, 0, 255},
        {"list: margin", 350, 240, 0, 0, 0},
        {"list: second item is cut at the bottom", 350, 210, 0, 0, 255},
        {"list: below the view", 350, 180, 0, 0, 0},
    };
    for (const Probe& p : probes) {
        const std::uint8_t* px = at(p.x, p.y);
        EXPECT_NEAR(px[0], p.r, 4) << p.what;
        EXPECT_NEAR(px[1], p.g, 4) << p.what;
        EXPECT_NEAR(px[2], p.b, 4) << p.what;
    }
}

}  // namespace
}  // namespace e2d
