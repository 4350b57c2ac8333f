#include "shell/AgreeScene.h"

#include "Actions.h"
#include "Director.h"
#include "EventDispatcher.h"
#include "EventListener.h"
#include "Label.h"
#include "Sprite.h"
#include "Transition.h"
#include "host/Host.h"
#include "shell/AppManager.h"

namespace {

// Layout in design pixels (origin bottom left).
constexpr e2d::Vec2 kPanel{360.0f, 640.0f};
constexpr e2d::Vec2 kTitle{360.0f, 900.0f};
constexpr e2d::Vec2 kBoxes[2] = {{140.0f, 700.0f}, {140.0f, 560.0f}};
constexpr float kBoxSize = 64.0f;
constexpr float kBothCheckedDelay = 0.5f;
constexpr float kFadeSeconds = 0.5f;

const char* const kBoxTexts[2] = {"서비스 이용약관에 동의합니다",
                                  "개인정보 수집 및 이용에 동의합니다"};

}  // namespace

e2d::Scene* AgreeScene::scene() {
    e2d::Scene* scene = e2d::Scene::create();
    if (AgreeScene* layer = AgreeScene::create()) scene->addChild(layer);
    return scene;
}

AgreeScene* AgreeScene::create() {
    auto* layer = new AgreeScene();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool AgreeScene::init() {
    if (!e2d::Layer::init()) return false;
    addChild(e2d::LayerColor::create(e2d::Color4B{40, 26, 16, 255}));
    if (e2d::Sprite* panel = e2d::Sprite::createWithSpriteFrameName("gdpr/board.webp")) {
        panel->setPosition(kPanel);
        addChild(panel);
    }
    if (e2d::Label* title = e2d::Label::createWithSystemFont("이용약관 동의", "", 40)) {
        title->setTextColor(e2d::Color4B{60, 30, 10, 255});
        title->setPosition(kTitle);
        addChild(title);
    }
    for (int i = 0; i < 2; ++i) {
        auto* box = e2d::LayerColor::create(e2d::Color4B{90, 60, 30, 255}, kBoxSize, kBoxSize);
        box->setPosition(kBoxes[i].x - kBoxSize / 2, kBoxes[i].y - kBoxSize / 2);
        addChild(box);
        auto* inner =
            e2d::LayerColor::create(e2d::Color4B{250, 240, 220, 255}, kBoxSize - 8, kBoxSize - 8);
        inner->setPosition(4, 4);
        box->addChild(inner);
        m_marks[i] =
            e2d::LayerColor::create(e2d::Color4B{200, 40, 30, 255}, kBoxSize - 24, kBoxSize - 24);
        m_marks[i]->setPosition(8, 8);
        m_marks[i]->setVisible(false);
        inner->addChild(m_marks[i]);
        if (e2d::Label* text = e2d::Label::createWithSystemFont(kBoxTexts[i], "", 28)) {
            text->setTextColor(e2d::Color4B{60, 30, 10, 255});
            text->setAnchorPoint(e2d::Vec2{0.0f, 0.5f});
            text->setPosition(kBoxes[i].x + kBoxSize / 2 + 20, kBoxes[i].y);
            addChild(text);
        }
    }
    auto& host = janggi::host::Host::getInstance();
    host.sendTrackerScreenInfo("AGREE");
    host.sendScreenname("AGREE");
    return true;
}

void AgreeScene::onEnter() {
    e2d::Layer::onEnter();
    auto* touch = e2d::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](e2d::Touch*, e2d::Event*) { return true; };
    touch->onTouchEnded = [this](e2d::Touch* t, e2d::Event*) {
        if (!m_inputEnabled) return;
        const e2d::Vec2 p = convertTouchToNodeSpace(t);
        for (int i = 0; i < 2; ++i) {
            // The whole row is the check box's target.
            if (p.y > kBoxes[i].y - 50 && p.y < kBoxes[i].y + 50 && p.x > 80 && p.x < 680) {
                toggle(i);
            }
        }
    };
    auto* keys = e2d::EventListenerKeyboard::create();
    keys->onKeyReleased = [](e2d::KeyCode code, e2d::Event*) {
        if (code == e2d::KeyCode::Back) e2d::Director::getInstance().end();
    };
    auto& dispatcher = e2d::Director::getInstance().getEventDispatcher();
    dispatcher.addEventListenerWithSceneGraphPriority(touch, this);
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
}

void AgreeScene::toggle(int box) {
    m_checked[box] = !m_checked[box];
    m_marks[box]->setVisible(m_checked[box]);
    Json::Value fields(Json::objectValue);
    fields["box"] = box == 0 ? "terms" : "privacy";
    fields["checked"] = m_checked[box];
    AppManager::trace("agree_box", fields);
    if (m_checked[0] && m_checked[1]) {
        scheduleOnce([this](float) { onBothChecked(); }, kBothCheckedDelay, "agreeDone");
    } else {
        unschedule("agreeDone");
    }
}

void AgreeScene::onBothChecked() {
    m_inputEnabled = false;
    AppManager::setAgree(true);
    AppManager::replaceScene("Logo", kFadeSeconds);
}
