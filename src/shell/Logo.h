// The logo scene: the maker's logo on white while the version check runs. It
// lets the player in (through the loading screen towards the menu) once the
// check said this build may be played and the logo has been up 3.1 s; an
// outdated build gets the update popup once, no answer within 3 s the error
// popup, whose only button quits.
//
// Owner: its scene (engine reference counting). Thread: main thread.
#pragma once

#include "engine2d/scene/Scene.h"
#include "ui/VkLayer.h"

class Logo : public VkLayer {
  public:
    static e2d::Scene* scene();
    static Logo* create();
    bool init() override;

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // The product id and build number the version check is asked about.
    static constexpr const char* kAppId = "com.velkor.hexaplay";
    static constexpr int kBuildNumber = 12;

    // Touches do nothing on the logo.
    void onTouchesBegan(const std::vector<e2d::Touch*>&, e2d::Event*) override {}

  private:
    Logo() = default;
    void onTimer(float dt);
    void showUpdatePopup();
    void showErrorPopup();
    // Popup actions.
    void onUpdate();
    void onQuit();

    float m_elapsed = 0.0f;
    bool m_continued = false;
};
