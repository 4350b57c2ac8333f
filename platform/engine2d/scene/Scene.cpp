/*
 * Builds scene roots, full-screen layers and colour-filled layers. Each `create` runs the matching
 * init on a new node and passes the result to `finish`, which decides whether the caller gets the
 * node or null. The colour layer's inits chain from no arguments to a colour, then to a colour
 * with a size. Its `draw` turns the node's displayed colour and opacity into one quad for the
 * render queue.
 */
#include "engine2d/scene/Scene.h"

#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/renderer/ShaderCache.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/Director.h"

namespace e2d {
namespace {

// Drops the creation reference when init failed. On success the reference goes to the autorelease
// pool, so a caller that keeps the node must retain it or add it to a parent.
template <typename T>
T* finish(T* node, bool ok) {
    if (!ok) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

// The window size is read once, at init; nothing here follows a later change of it.
void fullScreen(Node* node) {
    node->setIgnoreAnchorPointForPosition(true);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setContentSize(Director::getInstance().getWinSize());
}

}  // namespace

Scene* Scene::create() {
    auto* scene = new Scene();
    return finish(scene, scene->init());
}

bool Scene::init() {
    fullScreen(this);
    return true;
}

Layer* Layer::create() {
    auto* layer = new Layer();
    return finish(layer, layer->init());
}

bool Layer::init() {
    fullScreen(this);
    return true;
}

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    return finish(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    return finish(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return finish(layer, layer->initWithColor(color, width, height));
}

// Starts as transparent black, and `draw` queues nothing while the displayed opacity is 0.
bool LayerColor::init() { return initWithColor(Color4B{0, 0, 0, 0}); }

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance().getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Must come before the size is set, because `Layer::init` sets the window size and would
    // overwrite the caller's.
    if (!Layer::init()) return false;
    setContentSize(Size(width, height));
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }

void LayerColor::changeHeight(float height) {
    setContentSize(Size(getContentSize().width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& transform) {
    const std::uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0) return;
    // Example for the scaling below: a channel of 200 at alpha 128 becomes 200 * 128 / 255 = 100,
    // rounded down.
    const Color3B c = getDisplayedColor();
    // The white texture is premultiplied, so the vertex colour is too.
    const auto pm = [alpha](std::uint8_t v) { return static_cast<std::uint8_t>(v * alpha / 255); };
    const Size size = getContentSize();
    const Vec2 corners[4] = {transform.apply({0, 0}), transform.apply({size.width, 0}),
                             transform.apply({0, size.height}),
                             transform.apply({size.width, size.height})};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        // All four corners sample the middle of the white texture, so the fill comes from the
        // vertex colour alone.
        quad[i] = Vertex{corners[i].x, corners[i].y, pm(c.r), pm(c.g), pm(c.b), alpha, 0.5f, 0.5f};
    }
    queue.addQuad(TextureCache::getInstance().getWhiteTexture(),
                  ShaderCache::getInstance().getDefaultProgram(), blend_, quad);
}

}  // namespace e2d
