#include <cstdio>

#include "engine2d/scene/Sprite.h"
#include "menu/MenuLayout.h"
#include "menu/MenuScene.h"
#include "shell/LanguageFolder.h"
#include "ui/FrameSprite.h"

// The language choice of the options slide: a popup with the sixteen
// languages, each by its own name, the current one framed. A choice is kept
// in the settings and applied at once: the menu is built again in the new
// language.

namespace {

namespace L = menu::layout;

e2d::Vec2 languageButtonAt(int index) {
    return {L::kLanguageColumnX[index % 2],
            L::kLanguageTopRowY - L::kLanguageRowStep * static_cast<float>(index / 2)};
}

}  // namespace

void MenuScene::buildLanguagePopup() {
    e2d::Node* root = e2d::Node::create();
    root->setVisible(false);
    addChild(root, L::kPopupZ);
    m_pops[kPopLanguage] = root;
    ui::addFrameSprite(root, "bg/setting_board.webp", L::kLanguageBoard);
    ui::addFrameSprite(root, "menuui/lang_txt_title.webp", L::kLanguageTitle, 1);
    const SEL_ClickHandler choose = click_selector(MenuScene::onClick_Language);
    for (int i = 0; i < janggi::shell::kLanguageChoiceCount; ++i) {
        char frame[48];
        std::snprintf(frame, sizeof frame, "menuui/lang_btn_%s.webp",
                      janggi::shell::languageChoice(i).folder);
        m_languageButtons[static_cast<std::size_t>(i)] =
            ui::frameButton(root, frame, languageButtonAt(i), this, choose, i, 1);
    }
    m_languageCursor =
        ui::addFrameSprite(root, "menuui/lang_btn_cursor.webp", languageButtonAt(0), 2);
    ui::frameButton(root, "common/btn_close.webp", L::kLanguageClose, this, choose, -1, 3);
}

void MenuScene::openLanguagePopup() {
    if (m_pops[kPopLanguage] == nullptr) buildLanguagePopup();
    const int current = janggi::shell::languageChoiceIndexFor(language());
    if (m_languageCursor != nullptr) m_languageCursor->setPosition(languageButtonAt(current));
    showPop(kPopLanguage);
}

bool MenuScene::onClick_Language(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                                 bool inside) {
    if (m_shownPop != kPopLanguage) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    if (tag < 0 || tag >= janggi::shell::kLanguageChoiceCount) {
        hidePop();
        return true;
    }
    const janggi::shell::LanguageChoice& choice = janggi::shell::languageChoice(tag);
    Json::Value v(Json::objectValue);
    v["name"] = "language";
    v["value"] = choice.code;
    trace("option", v);
    hidePop();
    if (m_env.switchLanguage) m_env.switchLanguage(choice.code);
    // The menu is built again with the new language's pictures and texts.
    setInputEnabled(false);
    if (m_env.changeScene) m_env.changeScene("MenuScene", 0.3f);
    return true;
}
