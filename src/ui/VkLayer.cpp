/*
 * Ties a layer's touch and key listeners to its time in the scene and decides, from its stack of
 * sub-layers, who receives input. The constructor makes the listeners, the init overloads switch
 * them on, onEnter registers them and onExit takes them out again. addLayer switches off what a
 * modal push covers, while removeLayer works out the whole answer afresh from the entries left.
 * removeLayerLater only queues a layer; a timer then passes the queue through removeLayer.
 */
#include "ui/VkLayer.h"

#include <algorithm>

#include "engine2d/scene/Director.h"
#include "ui/UiServices.h"

namespace {
constexpr const char* kPendingRemovalKey = "VkLayer.removeLayerLater";
constexpr float kPendingRemovalInterval = 0.01f;
}  // namespace

VkLayer* VkLayer::create() {
    auto* layer = new VkLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

VkLayer::VkLayer() {
    touchListener_ = e2d::EventListenerTouchAllAtOnce::create();
    // This reference keeps the listener alive while it is out of the dispatcher, so a layer can
    // leave the scene and enter again with the same one.
    touchListener_->retain();
    touchListener_->onTouchesBegan = [this](const auto& touches, e2d::Event* event) {
        onTouchesBegan(touches, event);
    };
    touchListener_->onTouchesMoved = [this](const auto& touches, e2d::Event* event) {
        onTouchesMoved(touches, event);
    };
    touchListener_->onTouchesEnded = [this](const auto& touches, e2d::Event* event) {
        onTouchesEnded(touches, event);
    };
    touchListener_->onTouchesCancelled = [this](const auto& touches, e2d::Event* event) {
        onTouchesCancelled(touches, event);
    };
    keyListener_ = e2d::EventListenerKeyboard::create();
    keyListener_->retain();
    keyListener_->onKeyPressed = [this](e2d::KeyCode key, e2d::Event* event) {
        onKeyPressed(key, event);
    };
    keyListener_->onKeyReleased = [this](e2d::KeyCode key, e2d::Event* event) {
        // The focus gets the released key first; when it takes it, the event stops here and the
        // virtual handler is not called.
        if (isKeyEnabled() && isInputEnabled() && focus_->handleKey(key)) {
            if (event != nullptr) event->stopPropagation();
            return;
        }
        onKeyReleased(key, event);
    };
    focus_ = std::make_unique<ui::KeyFocus>(this);
}

VkLayer::~VkLayer() {
    // The node's destructor unregisters the listeners; the stack entries go
    // with the vector. Pending layers are children, released by the node.
    for (VkLayer* layer : pending_) layer->release();
    pending_.clear();
    if (auto* director = e2d::Director::peekInstance()) {
        director->getEventDispatcher().removeEventListener(touchListener_);
        director->getEventDispatcher().removeEventListener(keyListener_);
    }
    touchListener_->release();
    keyListener_->release();
}

bool VkLayer::init() {
    if (!LayerColor::init()) return false;
    setInputEnabled(true);
    return true;
}

bool VkLayer::init(bool scaleToScreen) {
    // The qualified name bypasses virtual dispatch: a subclass whose init() calls init(true) would
    // otherwise be called back from here without end.
    if (!VkLayer::init()) return false;
    if (scaleToScreen) setScale(ui::uiServices().fx, ui::uiServices().fy);
    return true;
}

bool VkLayer::init(const e2d::Color4B& color) {
    if (!initWithColor(color)) return false;
    setInputEnabled(true);
    return true;
}

void VkLayer::onEnter() {
    LayerColor::onEnter();
    auto& dispatcher = e2d::Director::getInstance().getEventDispatcher();
    dispatcher.addEventListenerWithSceneGraphPriority(touchListener_, this);
    dispatcher.addEventListenerWithSceneGraphPriority(keyListener_, this);
    active_ = true;
}

void VkLayer::onEnterTransitionDidFinish() {
    LayerColor::onEnterTransitionDidFinish();
    active_ = true;
}

void VkLayer::onExitTransitionDidStart() {
    active_ = false;
    LayerColor::onExitTransitionDidStart();
}

void VkLayer::onExit() {
    focus_->clear();
    auto& dispatcher = e2d::Director::getInstance().getEventDispatcher();
    dispatcher.removeEventListener(touchListener_);
    dispatcher.removeEventListener(keyListener_);
    LayerColor::onExit();
    active_ = false;
}

void VkLayer::setInputEnabled(bool enabled) {
    touchListener_->setEnabled(enabled);
    keyListener_->setEnabled(enabled);
}

bool VkLayer::isInputEnabled() const {
    return touchListener_->isEnabled() && keyListener_->isEnabled();
}

bool VkLayer::isKeyEnabled() const { return active_ && keyListener_->isEnabled(); }

bool VkLayer::addLayer(VkLayer* layer, bool modal, int zOrder) {
    assert(layer != nullptr && "push a layer, not null");
    layer->parentLayer_ = this;
    if (modal) {
        // Runs before the push, so the new layer itself is not switched off. Pushing modal B over
        // A turns off A and this layer; a non-modal push changes no input.
        for (const auto& entry : stack_) entry->layer->setInputEnabled(false);
        setInputEnabled(false);
    }
    stack_.push_back(std::make_unique<_LayerData>(_LayerData{layer, modal, zOrder}));
    addChild(layer, zOrder);
    onAddedLayer();
    return true;
}

bool VkLayer::removeLayer(VkLayer* layer) {
    if (stack_.empty()) return false;
    bool detached = false;
    for (auto it = stack_.begin(); it != stack_.end();) {
        if ((*it)->layer != layer) {
            ++it;
            continue;
        }
        it = stack_.erase(it);
        // A layer pushed twice is one child; detach it once (it may be freed).
        if (!detached) {
            detached = true;
            // Must precede removeChild, which may free the layer; after that the loop only
            // compares the pointer. The test keeps the link of a layer that has since been pushed
            // onto another one.
            if (layer->parentLayer_ == this) layer->parentLayer_ = nullptr;
            removeChild(layer, true);
        }
        onRemovedLayer();
    }
    // Top-most entry first: a layer receives input exactly when no modal
    // entry lies above it, and so does this layer under the whole stack.
    bool blocked = false;
    // With A, modal B and C from bottom to top, C and B get input, A and this layer do not. The
    // loop overwrites any input setting made by hand on a stacked layer.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        (*it)->layer->setInputEnabled(!blocked);
        blocked = blocked || (*it)->modal;
    }
    setInputEnabled(!blocked);
    return true;
}

bool VkLayer::removeLayerLater(VkLayer* layer) {
    // Keeps the layer alive until the timer runs, even if it is removed by other means first.
    // Asking twice retains twice, and each queue entry gets its own release.
    layer->retain();
    pending_.push_back(layer);
    schedule([this](float) { removePendingLayers(); }, kPendingRemovalInterval, kPendingRemovalKey);
    return true;
}

void VkLayer::removePendingLayers() {
    // Makes the timer fire once. It comes before the removals so that it cannot cancel a timer
    // they start.
    unschedule(kPendingRemovalKey);
    // Taken first: a removal's notice may ask for another later removal.
    std::vector<VkLayer*> pending;
    pending.swap(pending_);
    for (VkLayer* layer : pending) {
        removeLayer(layer);
        layer->release();
    }
}

bool VkLayer::isUpLayerExistAndModal() const {
    // Asks the stack rather than the input flags, so calls to setInputEnabled do not change the
    // answer; an empty stack gives false.
    return std::any_of(stack_.begin(), stack_.end(),
                       [](const auto& entry) { return entry->modal; });
}

void VkLayer::onTouchesBegan(const std::vector<e2d::Touch*>&, e2d::Event*) {}
void VkLayer::onTouchesMoved(const std::vector<e2d::Touch*>&, e2d::Event*) {}
void VkLayer::onTouchesEnded(const std::vector<e2d::Touch*>&, e2d::Event*) {}
void VkLayer::onTouchesCancelled(const std::vector<e2d::Touch*>&, e2d::Event*) {}
void VkLayer::onKeyPressed(e2d::KeyCode, e2d::Event*) {}
void VkLayer::onKeyReleased(e2d::KeyCode, e2d::Event*) {}
