// The Korean terms-consent scene, shown before the logo until the player
// agreed: two check boxes (terms of service, personal information). When both
// are marked the scene stores the consent ("agree") and fades to the logo;
// the back key quits.
//
// Owner: its scene (engine reference counting). Thread: main thread.
#pragma once

#include "Scene.h"

namespace e2d {
class Label;
class Touch;
}  // namespace e2d

class AgreeScene : public e2d::Layer {
  public:
    static e2d::Scene* scene();
    static AgreeScene* create();
    bool init() override;
    void onEnter() override;

    bool isTermsChecked() const { return m_checked[0]; }
    bool isPrivacyChecked() const { return m_checked[1]; }

  private:
    AgreeScene() = default;
    void toggle(int box);
    void onBothChecked();

    e2d::LayerColor* m_marks[2] = {nullptr, nullptr};
    bool m_checked[2] = {false, false};
    bool m_inputEnabled = true;
};
