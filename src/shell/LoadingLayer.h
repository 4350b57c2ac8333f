// The loading screen: one layer, owned by the application manager, through
// which every change between the menu and the play or record screens passes.
// It dims the screen under a turning spinner while the next screen's sprite
// sheets load, then replaces the running scene with the target scene through
// a 0.5 s fade. Sheets that never finish (60 s) make it remove itself and
// leave the current scene where it was.
//
// Owner: `AppManager` (created at its initialisation, retained for its life);
// while loading it is also a child of the layer it was shown on.
// Thread: main thread.
#pragma once

#include <string>

#include "ui/VkLayer.h"

namespace e2d {
class Sprite;
}

class LoadingLayer : public VkLayer {
  public:
    static constexpr int kKindNone = -1;
    static constexpr int kKindMenu = 0;
    static constexpr int kKindPlay = 1;

    static LoadingLayer* create();
    bool init() override;

    // Shows the loading screen on `from` and loads towards kind 0 (the menu)
    // or 1 (the play screen). The kind already loading: nothing happens.
    void loadScene(VkLayer* from, int kind);
    int getTargetKind() const { return m_kind; }
    // The scene name of a kind ("MenuScene", "PlayScene"), empty for others.
    static std::string sceneNameOf(int kind);

  private:
    LoadingLayer() = default;
    void startLoading();
    void poll(float dt);
    void finish();
    void removeFromOwner();

    VkLayer* m_owner = nullptr;

    int m_kind = kKindNone;
    e2d::Sprite* m_spinner = nullptr;
    float m_elapsed = 0.0f;
    bool m_sheetsLoaded = false;
    bool m_finished = false;
    bool m_stopped = false;
};
