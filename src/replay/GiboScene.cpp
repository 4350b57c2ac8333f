/*
 * Shows the saved records as a list of slots, opens or deletes the selected one, and runs the
 * scene from creation to exit. The slot number ties the data together: it indexes the list items,
 * the unreadable flags and the summaries, and it is the key into the index and the store.
 * checkRecords reads the used slots once and keeps the results, and fillItem draws an item from
 * them. Opening a record loads it into the stepper and swaps the list layer for the play layer;
 * showList swaps them back. The app pointer is required, while the callbacks and services in the
 * environment are optional.
 */
#include "replay/GiboScene.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine2d/label/Label.h"
#include "engine2d/scene/Actions.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/widgets/ListView.h"
#include "play/BoardGeometry.h"
#include "records/RecordSlots.h"
#include "replay/GiboLayout.h"
#include "shell/AppManagerCore.h"
#include "ui/FrameSprite.h"
#include "ui/PopLayer.h"
#include "ui/UiServices.h"
#include "util/Calendar.h"

namespace {

namespace L = replay::layout;
constexpr const char* kTag = "gibo";

e2d::Label* numberLabel(e2d::Node* parent, const std::string& text, const e2d::Vec2& at,
                        float scale) {
    e2d::Label* label = GiboScene::digitsLabel(text);
    label->setScale(scale);
    label->setPosition(at);
    parent->addChild(label, 2);
    return label;
}

// "%d-%02d-%02d %02d:%02d" of a save time; empty when the slot holds none.
std::string saveTimeText(const GiboInfoData& info, int slot) {
    std::int64_t ms = 0;
    if (!info.getTime(slot, ms)) return {};
    vkutils::_timeData t;
    vkutils::gettime(&t, ms);
    char text[40];
    // Months count from 0 here, so 1 is added. With a four-digit year the text is 16 characters,
    // well within the buffer.
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d", t.year, t.mon + 1, t.mday, t.hour,
                  t.min);
    return text;
}

std::string shortName(const std::string& name) {
    // At most 16 characters (UTF-8 sequences kept whole).
    std::size_t bytes = 0;
    int chars = 0;
    while (bytes < name.size() && chars < 16) {
        const auto b = static_cast<unsigned char>(name[bytes]);
        // The first byte of a UTF-8 sequence tells its length: below 0x80 it is one byte, from
        // 0xC0 two, from 0xE0 three, from 0xF0 four. A stray continuation byte counts as one
        // character, so the loop still moves on. For 20 Hangul syllables it stops after 16, at
        // byte 48.
        bytes += b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        ++chars;
    }
    // A name that breaks off inside its last sequence can push the count past the end, for example
    // to 6 in a name of 4 bytes; min brings it back.
    return name.substr(0, std::min(bytes, name.size()));
}

// What the list says of a record: the mode, who played (cho first), who won
// and in how many moves; only the moves for a record kept without its facts.
std::string summaryText(const records::GameRecord& record) {
    const records::RecordInfo& info = record.info;
    std::string moves = ui::getString("gibo_moves");
    // The number is put in by hand where the text has "%d", so each language decides its place:
    // "%d moves" with 84 turns becomes "84 moves". A text without the marker is used unchanged.
    const std::size_t at = moves.find("%d");
    if (at != std::string::npos) {
        moves = moves.substr(0, at) + std::to_string(record.moves.getTurnCount()) +
                moves.substr(at + 2);
    }
    if (info.mode == records::RecordMode::Unknown) return moves;
    // Any mode not named in the chain counts as imported; Unknown has already returned above.
    const char* modeKey = info.mode == records::RecordMode::Online       ? "gibo_mode_online"
                          : info.mode == records::RecordMode::Computer   ? "gibo_mode_computer"
                          : info.mode == records::RecordMode::TwoPlayers ? "gibo_mode_two"
                                                                         : "gibo_mode_imported";
    std::string text = ui::getString(modeKey);
    // The names are left out only when both are empty. With one missing, the colon stays, so it is
    // still clear which side the other name belongs to.
    if (!info.choName.empty() || !info.hanName.empty()) {
        text += " · " + shortName(info.choName) + " : " + shortName(info.hanName);
    }
    const char* resultKey = info.winner == records::Winner::Cho    ? "gibo_result_cho"
                            : info.winner == records::Winner::Han  ? "gibo_result_han"
                            : info.winner == records::Winner::Draw ? "gibo_result_draw"
                                                                   : nullptr;
    // A winner that is none of the three leaves the result out, and the line goes straight on to
    // the moves.
    if (resultKey != nullptr) text += " · " + ui::getString(resultKey);
    return text + " · " + moves;
}

}  // namespace

e2d::Label* GiboScene::digitsLabel(const std::string& text) {
    if (e2d::Label* label = e2d::Label::createWithBMFont("fonts/num1.fnt", text)) return label;
    // Without the digits' bitmap font the labels still exist, so the screen
    // keeps working; they are drawn in the system font.
    return e2d::Label::createWithSystemFont(text, "", 41);
}

// [SECTION] Life cycle

GiboScene::GiboScene(GiboEnv env) : m_env(std::move(env)) {}

// The scene is returned even when the layer could not be created, so a caller gets an empty scene
// rather than null.
e2d::Scene* GiboScene::scene(GiboEnv env) {
    e2d::Scene* scene = e2d::Scene::create();
    if (GiboScene* layer = GiboScene::create(std::move(env))) scene->addChild(layer);
    return scene;
}

GiboScene* GiboScene::create(GiboEnv env) {
    // The other methods use m_env.app without testing it, so a scene without an app is refused
    // here.
    if (env.app == nullptr) return nullptr;
    auto* layer = new GiboScene(std::move(env));
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // The layer is handed out autoreleased: the caller has to add it to a parent or retain it to
    // keep it alive.
    layer->autorelease();
    return layer;
}

GiboScene::~GiboScene() {
    // On a normal exit this callback has already run in onExitTransitionDidStart, and it also runs
    // here for a layer whose init failed. It therefore has to accept a layer that is not the
    // current one.
    if (m_env.clearMainLayer) m_env.clearMainLayer(this);
}

void GiboScene::trace(const char* kind, const Json::Value& fields) const {
    if (m_env.trace) m_env.trace(kind, fields);
}

// Without services from the environment, one shared default object is returned, so callers need no
// null test.
janggi::shell::AppServices& GiboScene::services() const {
    static janggi::shell::AppServices s_none;
    return m_env.services != nullptr ? *m_env.services : s_none;
}

bool GiboScene::init() {
    if (!VkLayer::init(true)) return false;
    AppManagerCore* app = m_env.app;
    // A failed read is logged but does not stop the scene. The index has to be loaded before
    // checkRecords walks through it, and checkRecords has to run before buildListLayer, whose
    // items show its results.
    if (!app->loadGiboInfo()) JLOG_INFO(kTag, "no record index read; the list is empty");
    checkRecords();
    buildListLayer();
    buildPlayLayer();
    // This comes after buildPlayLayer because the pause layer is added to m_playLayer.
    buildPauseLayer();
    m_playLayer->setVisible(false);
    refreshUi();
    scheduleUpdate();
    Json::Value v(Json::objectValue);
    v["action"] = "list";
    v["count"] = app->getGiboInfoData().getCount();
    v["capacity"] = app->getGiboInfoData().getCapacity();
    int unreadable = 0;
    for (bool b : m_unreadable) unreadable += b ? 1 : 0;
    v["unreadable"] = unreadable;
    trace("gibo", v);
    return true;
}

void GiboScene::onEnterTransitionDidFinish() {
    VkLayer::onEnterTransitionDidFinish();
    services().showBanner(0);
    services().hideMediumAd();
    if (m_env.setMainLayer) m_env.setMainLayer(this);
}

void GiboScene::onExitTransitionDidStart() {
    VkLayer::onExitTransitionDidStart();
    stopReview();
    if (m_env.clearMainLayer) m_env.clearMainLayer(this);
    services().hideBanner();
    services().hideMediumAd();
}

void GiboScene::onResume() { refreshUi(); }

void GiboScene::onKeyReleased(e2d::KeyCode key, e2d::Event*) {
    // Back does one thing per state: it leaves from the list, closes an open pause panel, and
    // otherwise opens the panel. From a replay the list is reached through the panel's list
    // button.
    if (key != e2d::KeyCode::Back || !isKeyEnabled() || m_leaving) return;
    if (!isReplayShown()) {
        leaveToMenu();
    } else if (m_pauseLayer->isVisible()) {
        hidePlayPauseLayer();
    } else {
        showPlayPauseLayer();
    }
}

void GiboScene::update(float dt) {
    // The list work returns early while a replay is shown and the replay work while the list is
    // shown, so both can be called on each frame.
    cullItems();
    updatePlayLayer(dt);
    updateReview();
}

// [SECTION] List

void GiboScene::checkRecords() {
    AppManagerCore* app = m_env.app;
    const GiboInfoData& info = app->getGiboInfoData();
    // A negative capacity would turn into a huge unsigned size, hence the lower limit of 0. Both
    // vectors start afresh, so flags and summaries from an earlier check do not survive.
    m_unreadable.assign(static_cast<std::size_t>(std::max(0, info.getCapacity())), false);
    m_summaries.assign(static_cast<std::size_t>(std::max(0, info.getCapacity())), std::string());
    for (int slot = 0; slot < info.getCapacity(); ++slot) {
        // A free slot keeps a false flag and an empty summary: it is not unreadable, only unused.
        if (!info.isUsed(slot)) continue;
        records::GameRecord record;
        // A slot passes only if it loads and its base position is valid. Finding this out now lets
        // the list mark a bad record before anyone tries to open it.
        const bool ok = records::loadSlotRecord(app->getGiboStore(), slot, record) &&
                        replay::validRecordBase(record.moves);
        if (ok) m_summaries[static_cast<std::size_t>(slot)] = summaryText(record);
        if (!ok) {
            JLOG_WARN(kTag, "record %d is listed but cannot be replayed", slot);
            m_unreadable[static_cast<std::size_t>(slot)] = true;
        }
    }
    app->getGiboData().init();
}

// recordsImported does not test this itself, so its caller has to ask first. The list must be on
// screen and the scene not about to leave.
bool GiboScene::canImportRecords() const {
    return !m_leaving && m_listLayer != nullptr && m_listLayer->isVisible();
}

void GiboScene::recordsImported() {
    // The check comes first because fillItem reads its flags and summaries. Items are refilled,
    // not added, which relies on the capacity being the same as when the list was built.
    checkRecords();
    for (int slot = 0; slot < static_cast<int>(m_items.size()); ++slot) fillItem(slot);
    refreshUi();
    cullItems();
}

bool GiboScene::isSlotReadable(int slot) const {
    // Readable needs both a used slot and no unreadable flag, so a free slot gives false. The
    // range test keeps an index such as -1 out of the vector.
    const GiboInfoData& info = m_env.app->getGiboInfoData();
    return info.isUsed(slot) && slot >= 0 && slot < static_cast<int>(m_unreadable.size()) &&
           !m_unreadable[static_cast<std::size_t>(slot)];
}

void GiboScene::buildListLayer() {
    AppManagerCore* app = m_env.app;
    auto* layer = e2d::LayerColor::create(e2d::Color4B{0, 0, 0, 0}, 720.0f, 1280.0f);
    layer->setPositionY(L::kLayerShift);
    addChild(layer, 1);
    m_listLayer = layer;
    // The background is added to the scene and not to the list layer, so it is not moved by the
    // shift and stays when the list is hidden.
    e2d::Sprite* bg = ui::addFrameSprite(this, "bg/bg.webp", {360, 640}, -10);
    bg->setScale(m_env.fullScreenScaleX, m_env.fullScreenScaleY);

    e2d::Sprite* board = ui::addFrameSprite(layer, "bg/setting_board.webp", L::kListBoard);
    board->setScale(m_env.fullScreenScaleX, m_env.fullScreenScaleY);
    // The text is a placeholder until refreshUi writes the real count at the end of init.
    m_countLabel = numberLabel(board, "0/250", L::kCountLabel, L::kCountScale);
    ui::addFrameSprite(board, "menuui/setting_txt_gibolist.webp", L::kListTitle, 1);
    ui::frameButton(board, "common/btn_close.webp", L::kListClose, this,
                    click_selector(GiboScene::onClick_GiboClose), 0, 3);
    e2d::Sprite* panel = ui::addFrameSprite(board, "bg/setting_panel_gibo.webp", L::kListPanel, 1);

    m_list = e2d::ListView::create();
    m_list->setContentSize({L::kListWidth, L::kListHeight});
    m_list->setPosition(L::kListArea);
    m_list->setGravity(e2d::ListView::Gravity::CENTER_HORIZONTAL);
    m_list->setScrollBarEnabled(true);
    m_list->setScrollBarPositionFromCorner({5, 10});
    m_list->setScrollBarAutoHideEnabled(true);
    m_list->setBounceEnabled(true);
    m_list->setItemsMargin(L::kItemMargin);
    m_list->setSwallowTouches(false);
    m_list->setPropagateTouchEvents(false);
    m_list->addEventListener([this](e2d::Ref* sender, e2d::ListView::EventType type) {
        selectedGiboItemEvent(sender, static_cast<int>(type));
    });
    panel->addChild(m_list, 1);

    const int capacity = app->getGiboInfoData().getCapacity();
    m_items.assign(static_cast<std::size_t>(std::max(0, capacity)), nullptr);
    // The items are pushed in slot order, so a list index is also a slot number;
    // selectedGiboItemEvent depends on this.
    for (int slot = 0; slot < capacity; ++slot) buildItem(slot);
    // The cursor lives inside an item's picture and so scrolls and hides with it. It is made after
    // the items, which is why fillItem tests m_cursor for null.
    m_cursor = e2d::Sprite::createWithSpriteFrameName("menuui/setting_img_gibo_cursor.webp");
    if (m_cursor == nullptr) m_cursor = e2d::Sprite::create();
    m_cursor->setPosition(L::kCursor);
    m_cursor->retain();
    if (!m_items.empty()) {
        if (e2d::Node* image = m_items[0]->getChildByName("giboItem")) image->addChild(m_cursor, 5);
    }
    m_cursor->release();

    m_viewButton = ui::frameButton(board, "menuui/setting_btn_giboview.webp", L::kViewButton, this,
                                   click_selector(GiboScene::onClick_GiboView), 0, 3);
    m_deleteButton = ui::frameButton(board, "menuui/setting_btn_giboremove.webp", L::kDeleteButton,
                                     this, click_selector(GiboScene::onClick_GiboDelete), 0, 3);
    for (TouchSprite* b : {m_viewButton, m_deleteButton}) {
        if (b != nullptr) b->setDisabledImageAutoCreate();
    }
}

void GiboScene::buildItem(int slot) {
    e2d::ListViewItem* item = e2d::ListViewItem::create({L::kItemWidth, L::kItemHeight});
    item->setTag(slot);
    m_list->pushBackCustomItem(item);
    // The item has to be stored before fillItem is called, because fillItem finds it through
    // m_items.
    m_items[static_cast<std::size_t>(slot)] = item;
    fillItem(slot);
}

// The item's picture and labels from the index: a used slot shows its number
// and save time (and the "new" mark for the last save), a free one only its
// number; an unreadable record shows as used but dimmed.
void GiboScene::fillItem(int slot) {
    auto* item = static_cast<e2d::ListViewItem*>(m_items[static_cast<std::size_t>(slot)]);
    e2d::Node* old = item->getChildByName("giboItem");
    // The cursor is a child of the picture that is about to be replaced. It is detached first, and
    // the extra reference keeps it alive until it hangs on the new picture; the release at the end
    // balances it.
    const bool hadCursor = old != nullptr && m_cursor != nullptr && m_cursor->getParent() == old;
    if (hadCursor) {
        m_cursor->retain();
        m_cursor->removeFromParentAndCleanup(false);
    }
    if (old != nullptr) item->removeChild(old);
    const GiboInfoData& info = m_env.app->getGiboInfoData();
    const bool used = info.isUsed(slot);
    const bool readable = isSlotReadable(slot);
    // An unreadable record gets the same picture as a free slot; its time label, in a reddish
    // colour, tells the two apart.
    e2d::Sprite* image = ui::addFrameSprite(
        item, used && readable ? "menuui/setting_btn_gibo0.webp" : "menuui/setting_btn_gibo1.webp",
        L::kItemImage);
    image->setName("giboItem");
    e2d::Label* index =
        numberLabel(image, std::to_string(slot + 1), L::kIndexLabel, L::kIndexScale);
    index->setName("indexLabel");
    if (used) {
        e2d::Label* time =
            numberLabel(image, saveTimeText(info, slot), L::kTimeLabel, L::kTimeScale);
        time->setName("timeLabel");
        if (!readable) time->setColor({230, 120, 100});
        if (slot == info.getLastSaved()) {
            ui::addFrameSprite(image, "menuui/setting_img_new.webp", L::kNewMark, 3)
                ->setName("newMark");
        }
        // The conditional gives a temporary copy of the summary, and binding it to a const
        // reference keeps it alive to the end of the block.
        const std::string& summary = slot < static_cast<int>(m_summaries.size())
                                         ? m_summaries[static_cast<std::size_t>(slot)]
                                         : std::string();
        if (!summary.empty()) {
            // The time moves up by 16 to make room for the summary line below it.
            time->setPositionY(L::kTimeLabel.y + 16);
            e2d::Label* about = e2d::Label::createWithSystemFont(summary, "", 18);
            about->setPosition(L::kTimeLabel.x - 10, 24);
            about->setColor({70, 48, 30});
            about->setName("summaryLabel");
            image->addChild(about, 2);
        }
    }
    // Free slots take no touches, so a tap can select only a used one. The selected slot can still
    // become free through deletion, and so the buttons test it again.
    item->setTouchEnabled(used);
    if (hadCursor) {
        image->addChild(m_cursor, 5);
        m_cursor->release();
    }
}

// Items outside the view are hidden, so a frame draws only the few on screen.
void GiboScene::cullItems() {
    if (m_list == nullptr || !m_listLayer->isVisible()) return;
    const float offset = m_list->getScrollOffset();
    // One item takes its height plus the margin. An item stays visible while it is within one
    // pitch of the view on either side, which gives scrolling a spare row. With a pitch of 100, a
    // view of 500 and an offset of 250, the view touches rows 2 to 7 and rows 1 to 8 are shown.
    const float pitch = L::kItemHeight + L::kItemMargin;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const float top = static_cast<float>(i) * pitch - offset;
        m_items[i]->setVisible(top < L::kListHeight + pitch && top + pitch > -pitch);
    }
}

void GiboScene::refreshUi() {
    // Nothing is updated while the list is hidden, for instance on resume during a replay. Whoever
    // shows the list has to make it visible first and then call this, as showList does.
    if (!m_listLayer->isVisible()) return;
    const GiboInfoData& info = m_env.app->getGiboInfoData();
    const bool used = info.isUsed(m_selected);
    if (m_viewButton != nullptr) m_viewButton->setEnabled(used);
    if (m_deleteButton != nullptr) m_deleteButton->setEnabled(used);
    m_cursor->setVisible(used);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", info.getCount(), info.getCapacity());
    m_countLabel->setString(text);
}

void GiboScene::selectedGiboItemEvent(e2d::Ref*, int type) {
    // Only the end of a touch selects; the list's other events are ignored.
    if (type != static_cast<int>(e2d::ListView::EventType::ON_SELECTED_ITEM_END)) return;
    // Touches are off on the list while a dialog is up and input is off during the wait before a
    // record opens, so the selection cannot change under either.
    if (!m_list->isTouchEnabled() || !isInputEnabled() || m_leaving) return;
    const long index = m_list->getCurSelectedIndex();
    if (index < 0 || index >= static_cast<long>(m_items.size())) return;
    m_selected = static_cast<int>(index);
    // Removing the cursor from its parent may drop the last reference, so one is held until the
    // new picture has taken it.
    m_cursor->retain();
    m_cursor->removeFromParentAndCleanup(false);
    if (e2d::Node* image = m_items[static_cast<std::size_t>(index)]->getChildByName("giboItem")) {
        image->addChild(m_cursor, 5);
    }
    m_cursor->release();
    refreshUi();
    Json::Value v(Json::objectValue);
    v["action"] = "select";
    v["slot"] = m_selected;
    v["readable"] = isSlotReadable(m_selected);
    trace("gibo", v);
}

bool GiboScene::onClick_GiboView(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                 bool inside) {
    const ClickGuard g = guard(id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    AppManagerCore* app = m_env.app;
    // With a free slot selected the click is used up without any effect.
    if (!app->getGiboInfoData().isUsed(m_selected)) return true;
    // An unreadable record gets a message instead of a replay. The list stays untouchable until
    // OnClick_UnreadableOk.
    if (!isSlotReadable(m_selected)) {
        Json::Value v(Json::objectValue);
        v["action"] = "unreadable";
        v["slot"] = m_selected;
        trace("gibo", v);
        PopLayer* pop = PopLayer::create();
        pop->setMessageKey("gibo_unreadable");
        pop->setMessageColor({255, 255, 255});
        pop->addOkBtnFrame("common/btn_done.webp", L::kPopupWidth / 2, 107, this,
                           callfunc_selector(GiboScene::OnClick_UnreadableOk));
        pop->hide_Back_Btn();
        m_list->setTouchEnabled(false);
        addLayer(pop, true, L::kModalZ);
        ui::playSound("POP_WARN");
        return true;
    }
    if (!app->getSaveData().getReviewClicked()) {
        openSelected();
        return true;
    }
    // openSelected reads m_selected only when the timer fires, so input is off for the half second
    // to keep the selection as it was.
    setInputEnabled(false);
    services().showFullAd();
    scheduleOnce(
        [this](float) {
            // Input comes back before the record is opened, so the list can be used again if
            // opening fails.
            setInputEnabled(true);
            openSelected();
        },
        0.5f, "open_record");
    return true;
}

void GiboScene::OnClick_UnreadableOk() { m_list->setTouchEnabled(true); }

void GiboScene::openSelected() {
    AppManagerCore* app = m_env.app;
    stopReview();
    app->getGiboData().init();
    records::GameRecord record;
    // The record is read again because checkRecords kept only its summary. The stepper can also
    // reject a record that passed that check; the slot is then marked unreadable, redrawn, and the
    // list stays on screen.
    if (!records::loadSlotRecord(app->getGiboStore(), m_selected, record) ||
        !m_stepper.load(record.moves, record.info.removals)) {
        JLOG_WARN(kTag, "record %d could not be opened", m_selected);
        m_unreadable[static_cast<std::size_t>(m_selected)] = true;
        fillItem(m_selected);
        return;
    }
    m_openSlot = m_selected;
    m_openInfo = record.info;
    // A review kept with the record is shown as it is, not computed again.
    m_reviewPoints.clear();
    // A stored review counts only if it has exactly one point for each position. With 40 points
    // for 41 positions it is ignored and the points stay empty.
    if (m_openInfo.review.size() == m_stepper.positions().size())
        m_reviewPoints = m_openInfo.review;
    // This reads the record from the stepper, so it has to follow the load above.
    janggi_init();
    m_listLayer->setVisible(false);
    showPlayLayer();
    GiboInfoData& info = app->getGiboInfoData();
    // Opening the last saved record uses up its "new" mark. No slot is -1, so that value means
    // none, and saving the index keeps the mark from returning with the next load.
    if (info.getLastSaved() == m_selected) {
        info.setLastSaved(-1);
        if (!app->saveGiboInfo()) JLOG_WARN(kTag, "record index not written");
        if (e2d::Node* image =
                m_items[static_cast<std::size_t>(m_selected)]->getChildByName("giboItem")) {
            if (e2d::Node* mark = image->getChildByName("newMark")) mark->setVisible(false);
        }
    }
}

bool GiboScene::onClick_GiboDelete(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                   bool inside) {
    // No click sound is passed; the dialog's own warning sound is played below.
    const ClickGuard g = guard(id, inside, nullptr);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    if (!m_env.app->getGiboInfoData().isUsed(m_selected)) return true;
    // The list stays untouchable while the question is up, so the answer applies to the slot it
    // was asked about. Both answers turn touches on again.
    m_list->setTouchEnabled(false);
    PopLayer* pop = PopLayer::create();
    if (e2d::Sprite* text =
            e2d::Sprite::createWithSpriteFrameName("common/popup_txt_delete.webp")) {
        pop->setBackground(text, 0.5f, 280.0f / L::kPopupHeight);
    }
    pop->addYesBtnFrame("common/btn_yes.webp", L::kPopupWidth * 3 / 4, 107, this,
                        callfunc_selector(GiboScene::OnClick_GiboDelete_OK));
    pop->addNoBtnFrame("common/btn_no.webp", L::kPopupWidth / 4, 107, this,
                       callfunc_selector(GiboScene::OnClick_GiboDelete_Cancel));
    pop->setNoClickFunc(this, callfunc_selector(GiboScene::OnClick_GiboDelete_Cancel));
    pop->hide_Back_Btn();
    pop->setMessagePositionY(0.55f);
    pop->setMessageColor({255, 255, 255});
    addLayer(pop, true, L::kModalZ);
    ui::playSound("POP_WARN");
    Json::Value v(Json::objectValue);
    v["action"] = "delete_ask";
    v["slot"] = m_selected;
    trace("gibo", v);
    return true;
}

void GiboScene::OnClick_GiboDelete_OK() {
    AppManagerCore* app = m_env.app;
    GiboInfoData& info = app->getGiboInfoData();
    // The deletion works on the index and stands in memory even if writing it fails; the failure
    // is logged and goes into the trace.
    info.deleteIndex(m_selected);
    if (info.getLastSaved() == m_selected) info.setLastSaved(-1);
    const bool written = app->saveGiboInfo();
    if (!written) JLOG_WARN(kTag, "record index not written after deleting %d", m_selected);
    if (m_selected < static_cast<int>(m_unreadable.size())) {
        // The slot is free now, so an old unreadable flag must not cling to it.
        m_unreadable[static_cast<std::size_t>(m_selected)] = false;
    }
    fillItem(m_selected);
    m_list->setTouchEnabled(true);
    // The selection stays on the slot just freed, so this hides the cursor and disables the view
    // and delete buttons.
    refreshUi();
    Json::Value v(Json::objectValue);
    v["action"] = "delete";
    v["slot"] = m_selected;
    v["count"] = info.getCount();
    v["written"] = written;
    trace("gibo", v);
}

void GiboScene::OnClick_GiboDelete_Cancel() {
    if (m_list != nullptr) m_list->setTouchEnabled(true);
}

bool GiboScene::onClick_GiboClose(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                  bool inside) {
    if (!m_listLayer->isVisible()) return false;
    const ClickGuard g = guard(id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    leaveToMenu();
    return true;
}

void GiboScene::showList() {
    stopReview();
    m_pauseLayer->setVisible(false);
    m_playLayer->setVisible(false);
    // The layer has to be visible before refreshUi, which returns early for a hidden list. The
    // selection is kept, so the cursor is still on the record just viewed.
    m_listLayer->setVisible(true);
    setAutoPlay(false);
    refreshUi();
    Json::Value v(Json::objectValue);
    v["action"] = "list";
    v["count"] = m_env.app->getGiboInfoData().getCount();
    trace("gibo", v);
}
