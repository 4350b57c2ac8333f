// The fixture of the play screen's unit tests: a unit built into a layer of a
// running scene under the headless engine, with the trace lines it writes
// kept in order. Tests only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine2d/scene/Scene.h"
#include "play/PlayTestSupport.h"
#include "play/PlayTrace.h"

namespace playtest {

// A unit of the play screen built into a layer of a running scene, with the
// trace lines it writes kept in order.
class UnitTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        scene_ = runScene();
        layer_ = e2d::Layer::create();
        scene_->addChild(layer_);
    }
    play::PlayTrace tracer() {
        return [this](const std::string& kind, const Json::Value& fields) {
            traced_.emplace_back(kind, fields);
        };
    }
    int count(const std::string& kind) const {
        int n = 0;
        for (const auto& [k, f] : traced_) n += k == kind ? 1 : 0;
        return n;
    }
    const Json::Value* last(const std::string& kind) const {
        for (auto it = traced_.rbegin(); it != traced_.rend(); ++it) {
            if (it->first == kind) return &it->second;
        }
        return nullptr;
    }

    e2d::Scene* scene_ = nullptr;
    e2d::Node* layer_ = nullptr;
    std::vector<std::pair<std::string, Json::Value>> traced_;
};

}  // namespace playtest
