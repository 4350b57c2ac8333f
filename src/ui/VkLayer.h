// The base of every screen and overlay: a colour layer that owns its own touch
// (all at once) and key listeners, and a stack of the sub-layers pushed onto
// it. Pushing a modal sub-layer switches off the input of everything under it
// in the stack and of this layer; removing one recomputes who receives input.
// Buttons (TouchSprite) have their own listeners, so their click handlers ask
// their layer's `isInputEnabled()` first (see TouchSprite.h, `guardClick`).
//
// Input enabled means both listeners enabled; they are always switched
// together. The active flag is set from entering the scene (and when the entry
// transition ends) until the exit transition starts (or the layer leaves);
// back-key handlers test it with `isKeyEnabled()`. While a layer is the
// active one, Tab, the arrows, Enter and Space reach its buttons (KeyFocus.h)
// before its own key handlers see the other keys.
//
// Reference counted like every node: the engine's child list keeps a pushed
// sub-layer alive; the stack entries only point at it. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine2d/scene/EventListener.h"
#include "engine2d/scene/Scene.h"
#include "ui/KeyFocus.h"

// Notices a screen's main layer receives.
class LayerListener {
  public:
    virtual ~LayerListener() = default;
    // The app returns from the background.
    virtual void onResume() = 0;
    // The app goes to the background.
    virtual void onPause() = 0;
    // After each push of a sub-layer onto this layer.
    virtual void onAddedLayer() = 0;
    // After each removal of a sub-layer from this layer.
    virtual void onRemovedLayer() = 0;
};

class VkLayer;

// One entry of the sub-layer stack.
struct _LayerData {
    VkLayer* layer = nullptr;  // not owned: the engine's child list keeps it
    bool modal = false;
    int zOrder = 0;
};

class VkLayer : public e2d::LayerColor, public LayerListener {
  public:
    static VkLayer* create();

    // Transparent layer, input enabled.
    bool init() override;
    // The same; with scaleToScreen the layer is scaled by the full-screen
    // factors (fx, fy) so that it keeps its aspect ratio. (Not virtual: a
    // screen overrides init() and calls this one from it.)
    bool init(bool scaleToScreen);
    // A layer filled with the colour, input enabled.
    bool init(const e2d::Color4B& color);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    // Pushes a sub-layer as a child at zOrder; a modal one disables the input
    // of every layer already in the stack and of this one. Always true.
    bool addLayer(VkLayer* layer, bool modal, int zOrder);
    // Removes the sub-layer now (with clean-up) and recomputes input: a layer
    // receives input exactly when no modal entry lies above it (this layer:
    // when none is in the stack). False only when the stack is empty.
    bool removeLayer(VkLayer* layer);
    // Removes it about 0.01 s later, outside the current event (a popup's own
    // click handler asks for its removal this way). Always true.
    bool removeLayerLater(VkLayer* layer);
    // True when any entry of the stack is modal.
    bool isUpLayerExistAndModal() const;
    const std::vector<std::unique_ptr<_LayerData>>& getLayerStack() const { return stack_; }

    // The layer this one was pushed onto; null for a scene's main layer.
    VkLayer* getParentLayer() const { return parentLayer_; }
    bool isActive() const { return active_; }

    void setInputEnabled(bool enabled);
    bool isInputEnabled() const;
    // The back-key test: active and key input enabled.
    bool isKeyEnabled() const;
    e2d::EventListenerTouchAllAtOnce* getTouchListener() const { return touchListener_; }
    e2d::EventListenerKeyboard* getKeyListener() const { return keyListener_; }
    ui::KeyFocus& getKeyFocus() { return *focus_; }

    // LayerListener: nothing by default.
    void onResume() override {}
    void onPause() override {}
    void onAddedLayer() override {}
    void onRemovedLayer() override {}

    // Touch and key handlers: nothing by default.
    virtual void onTouchesBegan(const std::vector<e2d::Touch*>& touches, e2d::Event* event);
    virtual void onTouchesMoved(const std::vector<e2d::Touch*>& touches, e2d::Event* event);
    virtual void onTouchesEnded(const std::vector<e2d::Touch*>& touches, e2d::Event* event);
    virtual void onTouchesCancelled(const std::vector<e2d::Touch*>& touches, e2d::Event* event);
    virtual void onKeyPressed(e2d::KeyCode key, e2d::Event* event);
    virtual void onKeyReleased(e2d::KeyCode key, e2d::Event* event);

  protected:
    VkLayer();
    ~VkLayer() override;

  private:
    void removePendingLayers();

    std::vector<std::unique_ptr<_LayerData>> stack_;  // bottom first
    std::vector<VkLayer*> pending_;                   // retained until removed
    e2d::EventListenerTouchAllAtOnce* touchListener_ = nullptr;
    e2d::EventListenerKeyboard* keyListener_ = nullptr;
    VkLayer* parentLayer_ = nullptr;
    bool active_ = false;
    std::unique_ptr<ui::KeyFocus> focus_;
};
