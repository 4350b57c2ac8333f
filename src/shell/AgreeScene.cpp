/*
 * Builds the consent screen and runs its two check boxes. init() lays out the panel, the texts and
 * two touch rows, each with a hidden tick. Clicks reach toggle() through onClick_Check(); it flips
 * one box and its tick, and once both are on it starts a keyed, delayed call to onBothChecked().
 * Clearing a box during the delay cancels that call, so m_checked, the ticks and the waiting call
 * have to change together.
 */
#include "shell/AgreeScene.h"

#include <cmath>
#include <numbers>

#include "engine2d/label/Label.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/Sprite.h"
#include "host/Host.h"
#include "shell/AppManager.h"

namespace {

// Layout (design pixels, origin bottom left) and texts. The scene is shown
// to Korean players only, so its texts are Korean.
constexpr e2d::Vec2 kPanel{360.0f, 640.0f};
constexpr e2d::Vec2 kTitle{360.0f, 910.0f};
constexpr e2d::Vec2 kIntro{360.0f, 810.0f};
// The rows are 140 apart and kRowSize is 104 high, which leaves a gap of 36 between them.
constexpr e2d::Vec2 kRows[2] = {{360.0f, 680.0f}, {360.0f, 540.0f}};
constexpr e2d::Vec2 kHint{360.0f, 380.0f};
constexpr e2d::Size kRowSize{560.0f, 104.0f};
// The white inside is 8 smaller, 52, and the stroke points in checkMark() are written for that
// size; they do not scale when this changes.
constexpr float kBoxSize = 60.0f;
constexpr float kBoxInset = 24.0f;
constexpr int kRowTags[2] = {1, 2};
constexpr e2d::Color4B kInk{70, 40, 20, 255};
constexpr e2d::Color4B kBackground{40, 26, 16, 255};
constexpr e2d::Color4B kRowFill{250, 238, 214, 255};
constexpr e2d::Color4B kRowPressed{236, 214, 176, 255};
constexpr e2d::Color4B kBoxEdge{120, 80, 40, 255};
constexpr e2d::Color4B kMarkFill{196, 40, 30, 255};
constexpr float kStrokeWidth = 9.0f;
constexpr const char* kTitleText = "이용약관 동의";
// The '|' marks a line break and works only for text passed through lines().
constexpr const char* kIntroText = "게임을 시작하려면 아래 두 항목에|모두 동의해 주세요.";
constexpr const char* kRowTexts[2] = {"서비스 이용약관 동의 (필수)",
                                      "개인정보 수집 및 이용 동의 (필수)"};
constexpr const char* kHintText = "두 항목을 모두 선택하면 게임이 시작됩니다.";
constexpr float kBothCheckedDelay = 0.5f;
constexpr float kFadeSeconds = 0.5f;
// Names the delayed call, so that toggle() can cancel it by the same key.
constexpr const char* kDoneKey = "agreeDone";

// Replacing single bytes is fine for Korean text in UTF-8: every byte of a Korean letter is 0x80
// or above, so none can equal '|'.
std::string lines(const char* text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '|') c = '\n';
    }
    return out;
}

// May return null when the label cannot be created, so callers test the result before placing it.
e2d::Label* label(const std::string& text, float size) {
    e2d::Label* l = e2d::Label::createWithSystemFont(text, "", size);
    if (l != nullptr) l->setTextColor(kInk);
    return l;
}

// A red tick in the box's 52 x 52 inside: a short and a long stroke, each a
// bar turned about its centre (degrees clockwise).
e2d::Node* checkMark() {
    e2d::Node* mark = e2d::Node::create();
    mark->setContentSize(e2d::Size{kBoxSize - 8.0f, kBoxSize - 8.0f});
    struct Stroke {
        e2d::Vec2 from;
        e2d::Vec2 to;
    };
    for (const Stroke& stroke :
         {Stroke{{9.0f, 27.0f}, {22.0f, 13.0f}}, Stroke{{20.0f, 13.0f}, {45.0f, 41.0f}}}) {
        const float dx = stroke.to.x - stroke.from.x;
        const float dy = stroke.to.y - stroke.from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        e2d::LayerColor* bar = e2d::LayerColor::create(kMarkFill, length, kStrokeWidth);
        // Puts the lower left corner where the unturned bar has its centre on the stroke's
        // midpoint. The short stroke from (9, 27) to (22, 13) is about 19.1 long, so its corner is
        // at about (5.9, 15.5) and its centre at (15.5, 20).
        bar->setPosition((stroke.from.x + stroke.to.x - length) / 2.0f,
                         (stroke.from.y + stroke.to.y - kStrokeWidth) / 2.0f);
        // atan2 counts anticlockwise with y upwards, hence the minus sign. The short stroke has dx
        // 13 and dy -14, which gives about 47 degrees clockwise, a bar falling to the right.
        bar->setRotation(-std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>);
        mark->addChild(bar);
    }
    mark->setVisible(false);
    return mark;
}

// One row: a filled plate with a check box at its left and the text after it.
e2d::Node* rowImage(const char* text, const e2d::Color4B& fill) {
    e2d::LayerColor* plate = e2d::LayerColor::create(fill, kRowSize.width, kRowSize.height);
    const float boxY = (kRowSize.height - kBoxSize) / 2.0f;
    e2d::LayerColor* edge = e2d::LayerColor::create(kBoxEdge, kBoxSize, kBoxSize);
    edge->setPosition(kBoxInset, boxY);
    plate->addChild(edge);
    e2d::LayerColor* inside =
        e2d::LayerColor::create(e2d::Color4B{255, 255, 255, 255}, kBoxSize - 8.0f, kBoxSize - 8.0f);
    inside->setPosition(4.0f, 4.0f);
    edge->addChild(inside);
    if (e2d::Label* words = label(text, 28.0f)) {
        // Anchored at its left middle, the text starts at 24 + 60 + 24 = 108 however long it is.
        words->setAnchorPoint(e2d::Vec2{0.0f, 0.5f});
        words->setPosition(kBoxInset + kBoxSize + 24.0f, kRowSize.height / 2.0f);
        plate->addChild(words);
    }
    return plate;
}

}  // namespace

e2d::Scene* AgreeScene::scene() {
    e2d::Scene* scene = e2d::Scene::create();
    if (AgreeScene* layer = AgreeScene::create()) scene->addChild(layer);
    return scene;
}

AgreeScene* AgreeScene::create() {
    auto* layer = new AgreeScene();
    // A failed init() gives the object up at once; otherwise autorelease() leaves it to the parent
    // that adds it.
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool AgreeScene::init() {
    if (!VkLayer::init(kBackground)) return false;
    // The panel is optional: when its sprite cannot be created, the texts and rows are still
    // built.
    if (e2d::Sprite* panel = e2d::Sprite::createWithSpriteFrameName("gdpr/board.webp")) {
        panel->setPosition(kPanel);
        addChild(panel);
    }
    if (e2d::Label* title = label(kTitleText, 44.0f)) {
        title->setPosition(kTitle);
        addChild(title);
    }
    if (e2d::Label* intro = label(lines(kIntroText), 28.0f)) {
        intro->setAlignment(e2d::TextHAlignment::CENTER);
        intro->setPosition(kIntro);
        addChild(intro);
    }
    for (int i = 0; i < 2; ++i) {
        e2d::Node* normal = rowImage(kRowTexts[i], kRowFill);
        e2d::Node* pressed = rowImage(kRowTexts[i], kRowPressed);
        TouchSprite* row = TouchSprite::createWithNodes(normal, pressed, nullptr, this,
                                                        click_selector(AgreeScene::onClick_Check));
        row->setTag(kRowTags[i]);
        row->setPosition(kRows[i]);
        addChild(row);
        // The mark shows over the pressed plate too.
        m_marks[i] = checkMark();
        // The mark is a child of the row, not of a plate, so the box's offsets are added again: x
        // = 24 + 4 = 28, y = 22 + 4 = 26.
        m_marks[i]->setPosition(kBoxInset + 4.0f, (kRowSize.height - kBoxSize) / 2.0f + 4.0f);
        row->addChild(m_marks[i], 1);
    }
    if (e2d::Label* hint = label(kHintText, 24.0f)) {
        hint->setPosition(kHint);
        addChild(hint);
    }
    auto& host = janggi::host::Host::getInstance();
    host.sendTrackerScreenInfo("AGREE");
    host.sendScreenname("AGREE");
    return true;
}

// The row's tag picks the box: the first tag means box 0, and any other value box 1.
bool AgreeScene::onClick_Check(TouchSprite* sender, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                               bool inside) {
    CLICK_GUARD("BTN_CLICK")
    toggle(sender->getTag() == kRowTags[0] ? 0 : 1);
    return true;
}

void AgreeScene::toggle(int box) {
    m_checked[box] = !m_checked[box];
    m_marks[box]->setVisible(m_checked[box]);
    Json::Value fields(Json::objectValue);
    fields["box"] = box == 0 ? "terms" : "privacy";
    fields["checked"] = m_checked[box];
    AppManager::trace("agree_box", fields);
    if (m_checked[0] && m_checked[1]) {
        // The delay starts anew each time the second box is completed. With both on at 0 s, one
        // cleared at 0.3 s and set again at 0.4 s, the call comes at 0.9 s.
        scheduleOnce([this](float) { onBothChecked(); }, kBothCheckedDelay, kDoneKey);
    } else {
        unschedule(kDoneKey);
    }
}

void AgreeScene::onBothChecked() {
    // Input goes off first, because the fade takes time and a click during it would change boxes
    // whose consent is already stored.
    setInputEnabled(false);
    AppManager::setAgree(true);
    AppManager::replaceScene("Logo", kFadeSeconds);
}

void AgreeScene::onKeyReleased(e2d::KeyCode key, e2d::Event*) {
    // Leaving with the back key stores no consent.
    if (key != e2d::KeyCode::Back || !isKeyEnabled()) return;
    e2d::Director::getInstance().end();
}
