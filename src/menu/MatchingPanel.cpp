// [SECTION] Layout
// [SECTION] Building
// [SECTION] Node
// [SECTION] MatchingView
// [SECTION] Reel
// [SECTION] Cancel button and notices
#include "menu/MatchingPanel.h"

#include "base/Log.h"
#include "engine2d/label/Label.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/scene/SpriteFrameCache.h"
#include "engine2d/widgets/ClippingNode.h"
#include "online/VkPlayGameDispatcher.h"
#include "ui/PopLayer.h"
#include "ui/UiServices.h"
#include "ui/VkLayer.h"
#include "util/Random.h"

namespace menu {

namespace {

constexpr const char* kTag = "menu";

// [SECTION] Layout
// The panel in the menu's coordinates; everything else in the panel's.
constexpr e2d::Vec2 kPanel{360, 536};
// The button is added to this node beside the picture, so it is measured from the same origin as
// kPanel. The flags and names below are children of the picture and use its coordinates.
constexpr e2d::Vec2 kCancel{360, 280};
constexpr e2d::Vec2 kMyFlag{138, 145};
constexpr e2d::Vec2 kOppFlag{487, 145};
constexpr float kFlagScale = 1.5f;
constexpr e2d::Vec2 kMyName{140, 70};
constexpr e2d::Vec2 kOppName{490, 70};
constexpr float kNameFontSize = 28.0f;
// The strip's resting offset and its speed in flags per second.
constexpr float kReelBaseY = 98.0f;
// With a tick of 0.1 s the strip moves 0.4 of a flag at a time.
constexpr float kReelFlagsPerSecond = 4.0f;
constexpr float kReelTick = 0.1f;
constexpr int kNoticeZ = 1000;
// Stands in for an unknown country and is also the picture both flags and the reel's stencil are
// built from; without it build() fails.
constexpr const char* kNoFlag = "country/none.webp";

bool hasFrame(const std::string& name) {
    return e2d::SpriteFrameCache::getInstance().getSpriteFrameByName(name) != nullptr;
}

}  // namespace

// Lower case, to match the picture names. The size is written out, so a shorter list would still
// compile and leave null entries, which buildReel() would then join into a string.
const std::array<const char*, 249> MatchingPanel::kCountryCodes = {
    "ad", "ae", "af", "ag", "ai", "al", "am", "ao", "aq", "ar", "as", "at", "au", "aw", "ax", "az",
    "ba", "bb", "bd", "be", "bf", "bg", "bh", "bi", "bj", "bl", "bm", "bn", "bo", "bq", "br", "bs",
    "bt", "bv", "bw", "by", "bz", "ca", "cc", "cd", "cf", "cg", "ch", "ci", "ck", "cl", "cm", "cn",
    "co", "cr", "cu", "cv", "cw", "cx", "cy", "cz", "de", "dj", "dk", "dm", "do", "dz", "ec", "ee",
    "eg", "eh", "er", "es", "et", "fi", "fj", "fk", "fm", "fo", "fr", "ga", "gb", "gd", "ge", "gf",
    "gg", "gh", "gi", "gl", "gm", "gn", "gp", "gq", "gr", "gs", "gt", "gu", "gw", "gy", "hk", "hm",
    "hn", "hr", "ht", "hu", "id", "ie", "il", "im", "in", "io", "iq", "ir", "is", "it", "je", "jm",
    "jo", "jp", "ke", "kg", "kh", "ki", "km", "kn", "kp", "kr", "kw", "ky", "kz", "la", "lb", "lc",
    "li", "lk", "lr", "ls", "lt", "lu", "lv", "ly", "ma", "mc", "md", "me", "mf", "mg", "mh", "mk",
    "ml", "mm", "mn", "mo", "mp", "mq", "mr", "ms", "mt", "mu", "mv", "mw", "mx", "my", "mz", "na",
    "nc", "ne", "nf", "ng", "ni", "nl", "no", "np", "nr", "nu", "nz", "om", "pa", "pe", "pf", "pg",
    "ph", "pk", "pl", "pm", "pn", "pr", "ps", "pt", "pw", "py", "qa", "re", "ro", "rs", "ru", "rw",
    "sa", "sb", "sc", "sd", "se", "sg", "sh", "si", "sj", "sk", "sl", "sm", "sn", "so", "sr", "ss",
    "st", "sv", "sx", "sy", "sz", "tc", "td", "tf", "tg", "th", "tj", "tk", "tl", "tm", "tn", "to",
    "tr", "tt", "tv", "tw", "tz", "ua", "ug", "um", "us", "uy", "uz", "va", "vc", "ve", "vg", "vi",
    "vn", "vu", "wf", "ws", "ye", "yt", "za", "zm", "zw",
};

// [SECTION] Building

MatchingPanel::MatchingPanel(VkLayer* owner, janggi::online::GameServices& services,
                             PlayerDataInfo& me, PlayerDataInfo& opponent, Hooks hooks)
    : m_owner(owner),
      m_me(me),
      m_opponent(opponent),
      m_hooks(std::move(hooks)),
      m_flow(std::make_unique<MatchingFlow>(services, *this, me, opponent)) {}

// Returns null when a required part is missing, after deleting the half-built panel. On success
// the panel is autoreleased, so the caller must add it to a parent or retain it to keep it.
MatchingPanel* MatchingPanel::create(VkLayer* owner, janggi::online::GameServices& services,
                                     PlayerDataInfo& me, PlayerDataInfo& opponent, Hooks hooks) {
    auto* panel = new MatchingPanel(owner, services, me, opponent, std::move(hooks));
    if (!panel->init() || !panel->build()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// Covers a panel destroyed while still registered, since the dispatcher was given its bare
// pointer.
MatchingPanel::~MatchingPanel() { detach(); }

// [SECTION] Node

void MatchingPanel::onEnter() {
    e2d::Node::onEnter();
    // A node can enter the scene more than once; without this check it would be registered twice,
    // while detach() removes it once.
    if (m_registered) return;
    // With no hook or no dispatcher the flag stays false, so a later entry tries again.
    if (auto* dispatcher = m_hooks.dispatcher ? m_hooks.dispatcher() : nullptr) {
        dispatcher->addVkPlayGameListener(this);
        m_registered = true;
    }
}

void MatchingPanel::onExitTransitionDidStart() {
    e2d::Node::onExitTransitionDidStart();
    // Stops listening as soon as the scene begins to leave, so no report is acted on during the
    // transition. onExit() repeats the call for a removal without a transition.
    detach();
}

void MatchingPanel::onExit() {
    e2d::Node::onExit();
    detach();
}

void MatchingPanel::detach() {
    if (!m_registered) return;
    // Cleared before the dispatcher is asked for, so the later calls from onExit() and the
    // destructor do nothing. The dispatcher is looked up afresh and may be gone by then.
    m_registered = false;
    if (auto* dispatcher = m_hooks.dispatcher ? m_hooks.dispatcher() : nullptr) {
        dispatcher->removeVkPlayGameListener(this);
    }
}

void MatchingPanel::update(float dt) { m_flow->update(dt); }

// Reduces the country to two letters or "none" before it becomes part of a name, then checks that
// the picture exists. "KR" gives "country/kr.webp" if that is loaded, and "../../x" gives
// "country/none.webp".
std::string MatchingPanel::flagImage(const std::string& country) {
    const std::string code = MatchingFlow::flagCode(country);
    const std::string name = "country/" + code + ".webp";
    return hasFrame(name) ? name : kNoFlag;
}

// Only the two flags and the two names are required. A missing background is replaced by an empty
// sprite, because the other parts need a parent, and the panel works without a cancel button or a
// reel, which is why other methods check those for null.
bool MatchingPanel::build() {
    m_panel = e2d::Sprite::createWithSpriteFrameName("menuui/multi_img_matchingpanel.webp");
    if (m_panel == nullptr) {
        JLOG_WARN(kTag, "the matching panel's picture is missing");
        m_panel = e2d::Sprite::create();
    }
    m_panel->setPosition(kPanel);
    addChild(m_panel);

    m_cancel = TouchSprite::createWithSpriteFrameName(
        "menuui/multi_img_cancle.webp", nullptr, nullptr, this,
        click_selector(MatchingPanel::onClick_MultiPopClose));
    if (m_cancel != nullptr) {
        m_cancel->setSelectedImageAutoCreate();
        m_cancel->setDisabledImageAutoCreate();
        m_cancel->setPosition(kCancel);
        addChild(m_cancel, 2);
    }

    m_myFlag = e2d::Sprite::createWithSpriteFrameName(kNoFlag);
    m_oppFlag = e2d::Sprite::createWithSpriteFrameName(kNoFlag);
    if (m_myFlag == nullptr || m_oppFlag == nullptr) return false;
    m_myFlag->setPosition(kMyFlag);
    m_oppFlag->setPosition(kOppFlag);
    m_myFlag->setScale(kFlagScale);
    m_oppFlag->setScale(kFlagScale);
    m_panel->addChild(m_myFlag, 1);
    m_panel->addChild(m_oppFlag, 1);
    // The reel's spacing and speed are multiples of this height, so a zero size keeps the member's
    // earlier value; zero would pile the flags up and stop the strip.
    m_flagHeight =
        m_oppFlag->getContentSize().height > 0 ? m_oppFlag->getContentSize().height : m_flagHeight;

    // The player's own label gets its text once, here; refreshFlags() changes only its visibility.
    m_myName =
        e2d::Label::createWithSystemFont(ui::getDisplayString("playerme"), "", kNameFontSize);
    m_oppName = e2d::Label::createWithSystemFont("", "", kNameFontSize);
    for (auto [label, at] : {std::pair{m_myName, kMyName}, std::pair{m_oppName, kOppName}}) {
        if (label == nullptr) return false;
        label->setPosition(at);
        label->setVisible(false);
        m_panel->addChild(label, 1);
    }
    // Comes after the flags because it uses the picture as parent and the height measured above.
    buildReel();
    setVisible(false);
    // Runs for the panel's whole life, with tickReel() skipping the work while nothing shows. The
    // frame update scheduled next drives the flow's timers.
    schedule([this](float dt) { tickReel(dt); }, kReelTick, "matching_reel");
    scheduleUpdate();
    return true;
}

void MatchingPanel::buildReel() {
    e2d::Sprite* stencil = e2d::Sprite::createWithSpriteFrameName(kNoFlag);
    if (stencil == nullptr) return;
    // The stencil lies exactly over the opponent's flag, so the moving strip can be seen only
    // through that spot.
    stencil->setPosition(kOppFlag);
    stencil->setScale(kFlagScale);
    m_reel = e2d::ClippingNode::create(stencil);
    m_reel->setAlphaThreshold(0.5f);
    m_reel->setInverted(false);
    m_panel->addChild(m_reel, 2);

    // The strip is scaled like the wells; its flags stand on top of each other.
    m_strip = e2d::Node::create();
    m_strip->setScale(kFlagScale);
    m_reel->addChild(m_strip);
    const float width = stencil->getContentSize().width;
    for (int i = 0; i < kReelFlags; ++i) {
        std::string name = kNoFlag;
        // A code without a picture is drawn again (a few times at most).
        for (int tries = 0; tries < 8; ++tries) {
            const std::string candidate = std::string("country/") +
                                          kCountryCodes[vkutils::rand() % kCountryCodes.size()] +
                                          ".webp";
            if (hasFrame(candidate)) {
                name = candidate;
                break;
            }
        }
        e2d::Sprite* flag = e2d::Sprite::createWithSpriteFrameName(name);
        // The position depends on i, so a skipped flag leaves a gap and does not shift those after
        // it.
        if (flag == nullptr) continue;
        flag->setAnchorPoint(e2d::Vec2(0.5f, 0.0f));
        // Flag i starts i + 1 heights above the strip's origin. The last one reaches the origin
        // after kReelFlags heights, which is where tickReel() wraps.
        flag->setPosition(width * 0.5f, m_flagHeight * static_cast<float>(i + 1));
        m_strip->addChild(flag);
    }
    // The strip's own origin: its flags' centre line through the well's.
    m_strip->setPosition(kOppFlag.x - width * 0.5f * kFlagScale, kReelBaseY);
}

// [SECTION] Reel

void MatchingPanel::tickReel(float dt) {
    if (m_strip == nullptr || m_reel == nullptr || !m_reel->isVisible() || !isVisible()) return;
    // The strip is scaled but its position is in its parent's units, so one flag is its height
    // times the scale.
    const float h = m_flagHeight * kFlagScale;
    // c is the distance from the resting offset, running from 0 downwards. If h were 60, a tick of
    // 0.1 s would take 4 * 60 * 0.1 = 24 from it.
    float c = m_strip->getPositionY() - kReelBaseY - kReelFlagsPerSecond * h * dt;
    // Adding a full round keeps the overshoot, so the speed stays even across the wrap. With ten
    // flags of 60, an offset of -612 becomes -12.
    if (c <= -static_cast<float>(kReelFlags) * h) c += static_cast<float>(kReelFlags) * h;
    m_strip->setPositionY(c + kReelBaseY);
}

float MatchingPanel::reelY() const { return m_strip != nullptr ? m_strip->getPositionY() : 0.0f; }

// [SECTION] MatchingView

void MatchingPanel::showPanel() {
    trace("search");
    // Runs while the panel is still hidden, whereas shownChanged comes after it is visible. The
    // reel and the flags are left to setReelVisible() and refreshFlags().
    if (m_hooks.beforeShow) m_hooks.beforeShow();
    setVisible(true);
    if (m_hooks.shownChanged) m_hooks.shownChanged(true);
}

void MatchingPanel::hidePanel() {
    // Only a panel that was showing leaves a trace, but shownChanged(false) is called even if it
    // was already hidden, so its receiver must accept repeats.
    if (isVisible()) trace("closed");
    setVisible(false);
    if (m_hooks.shownChanged) m_hooks.shownChanged(false);
}

void MatchingPanel::setCancelVisible(bool visible) {
    if (m_cancel != nullptr) m_cancel->setVisible(visible);
    if (visible) trace("connected");
}

void MatchingPanel::trace(const char* step, const std::string& detail) const {
    // With no trace hook the fields are not even built. An empty detail is left out of them.
    if (!m_hooks.trace) return;
    Json::Value fields(Json::objectValue);
    fields["step"] = step;
    if (!detail.empty()) fields["detail"] = detail;
    m_hooks.trace(fields);
}

bool MatchingPanel::isCancelVisible() const { return m_cancel != nullptr && m_cancel->isVisible(); }

void MatchingPanel::setReelVisible(bool visible) {
    // Has to be tested before the reel is hidden, or the step would never be traced; a second call
    // to hide it then adds nothing.
    if (!visible && isReelVisible()) trace("opponent");
    if (m_reel != nullptr) m_reel->setVisible(visible);
    // The opponent's own flag shows once the reel stops.
    if (m_oppFlag != nullptr) m_oppFlag->setVisible(!visible);
}

bool MatchingPanel::isReelVisible() const { return m_reel != nullptr && m_reel->isVisible(); }

void MatchingPanel::refreshFlags() {
    m_myFlag->setSpriteFrame(flagImage(m_me.country));
    m_oppFlag->setSpriteFrame(flagImage(m_opponent.country));
    // The names follow the flow's own state, so the flow must have marked the opponent as known
    // before it asks for a refresh. Until then both names stay hidden, though the flags are
    // already set.
    const bool known = m_flow->opponentKnown();
    m_myName->setVisible(known);
    m_oppName->setString(m_opponent.name);
    m_oppName->setVisible(known);
}

void MatchingPanel::setMenuTouch(bool enabled) {
    if (!enabled) trace("accepted");
    // The panel's button is switched here and the menu's buttons through the hook, so both are
    // needed to block or restore all touch.
    if (m_cancel != nullptr) m_cancel->setEnabled(enabled);
    if (m_hooks.setMenuTouch) m_hooks.setMenuTouch(enabled);
}

void MatchingPanel::startOnlineGame() {
    trace("start");
    if (m_hooks.startOnlineGame) m_hooks.startOnlineGame();
}

// [SECTION] Cancel button and notices

bool MatchingPanel::onClick_MultiPopClose(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                          bool inside) {
    // A hidden panel leaves the touch unclaimed.
    if (!isVisible()) return false;
    const ClickGuard g = guardClick(m_owner, id, inside);
    // Only Perform goes on to cancel. Track claims the touch without acting yet, and any other
    // answer lets it go.
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    // The panel is not hidden here: the flow decides whether the cancel counts and then calls
    // hidePanel(). After an accepted record it ignores the request.
    m_flow->cancel();
    return true;
}

void MatchingPanel::showNotice(const std::string& key) {
    trace("notice", key);
    notice(key, true);
}

void MatchingPanel::showErrorNotice(const std::string& text) { notice(text, false); }

// With isKey the text is looked up in the string table, otherwise it is shown as it came. Without
// an owner or a popup the notice is dropped silently.
void MatchingPanel::notice(const std::string& keyOrText, bool isKey) {
    if (m_owner == nullptr) return;
    PopLayer* pop = PopLayer::create();
    if (pop == nullptr) return;
    if (isKey) {
        pop->setMessageKey(keyOrText);
    } else {
        pop->setMessage(keyOrText);
    }
    pop->addOkBtnFrame("common/btn_yes.webp", pop->getPopWidth() * 0.5f, 80.0f, this,
                       callfunc_selector(MatchingPanel::onNoticeOk));
    pop->hide_Back_Btn();
    // The popup goes to the owner and not to this node, so it shows even when the panel is hidden.
    m_owner->addLayer(pop, true, kNoticeZ);
    ui::playSound("POP_WARN");
}

}  // namespace menu
