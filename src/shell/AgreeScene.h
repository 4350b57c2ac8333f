// The Korean terms-consent scene, shown before the logo until the player
// agreed: two check boxes (terms of service, personal information). Each
// click toggles its mark; when both are marked, half a second later the scene
// stores the consent ("agree") and fades to the logo. The back key quits.
//
// Owner: its scene (engine reference counting). Thread: main thread.
#pragma once

#include "engine2d/scene/Scene.h"
#include "ui/TouchSprite.h"
#include "ui/VkLayer.h"

class AgreeScene : public VkLayer {
  public:
    static e2d::Scene* scene();
    static AgreeScene* create();
    bool init() override;

    bool isTermsChecked() const { return m_checked[0]; }
    bool isPrivacyChecked() const { return m_checked[1]; }

    void onKeyReleased(e2d::KeyCode key, e2d::Event* event) override;

  private:
    AgreeScene() = default;
    bool onClick_Check(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id, int tag,
                       bool inside);
    void toggle(int box);
    void onBothChecked();

    e2d::Node* m_marks[2] = {nullptr, nullptr};
    bool m_checked[2] = {false, false};
};
