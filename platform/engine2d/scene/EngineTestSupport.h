// Test helpers for the headless engine: a fixture that tears the engine down
// after each test (so LeakSanitizer sees a clean process), textures made in
// memory, and a node that records its notifications.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine2d/base/FileUtils.h"
#include "engine2d/renderer/Texture2D.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/Node.h"
#include "engine2d/scene/Scene.h"

namespace e2d::testing {

class EngineTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Director::destroyInstance();
        FileUtils::destroyInstance();
        AutoreleasePool::drain();
    }
    // Runs a scene and lets its first frame happen.
    Scene* runScene() {
        Scene* scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        Director::getInstance().step(0.0f);
        return scene;
    }
    static void steps(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) Director::getInstance().step(dt);
    }
};

inline Texture2D* solidTexture(int w, int h, std::uint8_t r = 255, std::uint8_t g = 255,
                               std::uint8_t b = 255, std::uint8_t a = 255) {
    Image image;
    image.width = w;
    image.height = h;
    image.premultiplied = true;
    for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, a});
    return Texture2D::createWithImage(std::move(image));
}

// Records "enter:name" etc. into a shared log.
class RecordingNode : public Node {
  public:
    static RecordingNode* create(std::string name, std::vector<std::string>* log) {
        auto* node = new RecordingNode(std::move(name), log);
        node->init();
        node->autorelease();
        return node;
    }
    void onEnter() override {
        Node::onEnter();
        log_->push_back("enter:" + name_);
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log_->push_back("entered:" + name_);
    }
    void onExitTransitionDidStart() override {
        log_->push_back("exiting:" + name_);
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->push_back("exit:" + name_);
        Node::onExit();
    }

  private:
    RecordingNode(std::string name, std::vector<std::string>* log)
        : name_(std::move(name)), log_(log) {}
    std::string name_;
    std::vector<std::string>* log_;
};

}  // namespace e2d::testing
