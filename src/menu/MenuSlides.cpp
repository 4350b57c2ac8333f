/*
 * Runs two side panels that share one backdrop and one motion routine, moveSlide. Each panel has
 * an open flag and a moving flag: the moving flag rises at once, the open flag changes only when
 * the motion ends, and the panel's own buttons ignore input in between. Drags come in by two
 * routes, through the buttons in slideButtonDrag and through the layer's touch callbacks, and both
 * feed the same SlideDrag of that panel. A release then either closes the panel or puts it back.
 * buildSlides has to run before anything else here.
 */
#include "engine2d/label/Label.h"
#include "engine2d/scene/Actions.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/widgets/Scale9Sprite.h"
#include "engine2d/widgets/ScrollPhysics.h"
#include "menu/MenuLayout.h"
#include "menu/MenuLinks.h"
#include "menu/MenuScene.h"
#include "menu/MenuTrace.h"
#include "shell/AppManagerCore.h"
#include "ui/FrameSprite.h"
#include "ui/UiServices.h"

// The options slide (from the right) and the game-services panel (from the
// left): opening and closing by button, by a tap on the backdrop and by a
// quick swipe toward the hidden side, and the buttons inside them.

namespace {

namespace L = menu::layout;

// The slide's lacquer board, cut so its rounded corners stay round.
const e2d::Rect kSlideCapInsets{60, 60, 586, 950};

// Makes an empty, hidden panel whose origin is its lower-left corner, so its x position is its
// left edge and local points inside it run from 0 to the slide's width and height. The outside
// test in onTouchesEnded relies on this. The caller has to add the node to the scene.
e2d::Node* makeSlide(float hiddenX) {
    e2d::Node* slide = e2d::Node::create();
    slide->setAnchorPoint({0, 0});
    slide->setContentSize({L::kSlideWidth, L::kSlideHeight});
    slide->setPosition(hiddenX, L::kSlideY);
    slide->setVisible(false);
    // Lets the opacity of the slide apply to its children too, so the panel and its buttons change
    // together.
    slide->setCascadeOpacityEnabled(true);
    // If the board picture is missing, the slide still works, only without a background. The order
    // -1 keeps the board behind the buttons, whichever is added first.
    if (auto* panel = e2d::Scale9Sprite::createWithSpriteFrameName("bg/setting_board.webp",
                                                                   kSlideCapInsets)) {
        panel->setContentSize({L::kSlideWidth, L::kSlideHeight});
        panel->setPosition(L::kSlideWidth / 2, L::kSlideHeight / 2);
        slide->addChild(panel, -1);
    }
    return slide;
}

Json::Value slideFields(const char* name, const char* state) {
    Json::Value v(Json::objectValue);
    v["name"] = name;
    v["state"] = state;
    return v;
}

}  // namespace

void MenuScene::buildSlides() {
    auto* backdrop = e2d::LayerColor::create(e2d::Color4B{0, 0, 0, 140}, 720.0f, 1280.0f);
    // With the anchor point in force and set to the middle, the centre position places the middle
    // of the layer, and the full-screen scale widens it equally to both sides.
    backdrop->setIgnoreAnchorPointForPosition(false);
    backdrop->setAnchorPoint({0.5f, 0.5f});
    backdrop->setPosition(L::kCentre);
    backdrop->setScale(m_env.fullScreenScaleX, m_env.fullScreenScaleY);
    backdrop->setVisible(false);
    addChild(backdrop, L::kSlideBackdropZ);
    m_slideBackdrop = backdrop;

    const SEL_ClickHandler opt = click_selector(MenuScene::onClick_Options);
    m_options = makeSlide(L::kOptionsHiddenX);
    addChild(m_options, L::kSlideZ);
    ui::frameButton(m_options, "menuui/top_btn_option.webp", L::kOptionsClose, this, opt,
                    kTagSlideClose, 1);
    // Each switch is a pair of buttons on the same spot with the same tag. refreshOptionImages
    // shows the one for the current state, and the handler toggles the setting without asking
    // which of them was tapped.
    m_effectOn = ui::frameButton(m_options, "menuui/slide_effecton.webp", L::kEffectSwitch, this,
                                 opt, kTagEffect, 1);
    m_effectOff = ui::frameButton(m_options, "menuui/slide_effectoff.webp", L::kEffectSwitch, this,
                                  opt, kTagEffect, 1);
    m_musicOn = ui::frameButton(m_options, "menuui/slide_bgmon.webp", L::kMusicSwitch, this, opt,
                                kTagMusic, 1);
    m_musicOff = ui::frameButton(m_options, "menuui/slide_bgmoff.webp", L::kMusicSwitch, this, opt,
                                 kTagMusic, 1);
    // These two also share a spot and a tag; which one is visible, and where a tap leads, both
    // depend on getYoutubeShowOn.
    m_facebook = ui::frameButton(m_options, "menuui/slide_facebook.webp", L::kLinkButton, this, opt,
                                 kTagLink, 1);
    m_youtube = ui::frameButton(m_options, "menuui/slide_youtube.webp", L::kLinkButton, this, opt,
                                kTagLink, 1);
    ui::frameButton(m_options, "menuui/slide_review.webp", L::kReviewButton, this, opt,
                    kTagStoreReview, 1);
    ui::frameButton(m_options, "menuui/slide_help.webp", L::kSupportButton, this, opt, kTagSupport,
                    1);
    ui::frameButton(m_options, "menuui/slide_share.webp", L::kShareButton, this, opt,
                    kTagSlideShare, 1);
    if (TouchSprite* consent = ui::frameButton(m_options, "gdpr/bt_option_gdpr.webp",
                                               L::kConsentButton, this, opt, kTagConsent, 1)) {
        consent->setScale(L::kConsentScale);
    }
    ui::frameButton(m_options, "menuui/slide_btn_language.webp", L::kLanguageButton, this, opt,
                    kTagLanguage, 1);
    ui::frameButton(m_options, "menuui/slide_guide.webp", L::kGuideButton, this, opt, kTagGuide, 1);
    ui::frameButton(m_options, "menuui/slide_reset.webp", L::kResetButton, this, opt, kTagReset, 1);
    auto* version = bitmapLabel("fonts/vkarial.fnt", "Ver 1.1.2GG", 32);
    version->setScale(0.5625f);
    // The version text is anchored at its left edge and the sound credit at its right edge, so
    // longer text grows inward from each fixed point.
    version->setAnchorPoint({0, 0.5f});
    version->setPosition(L::kVersionLabel);
    m_options->addChild(version);
    auto* source = e2d::Label::createWithSystemFont(ui::getString("soundsource"), "", 15);
    source->setAnchorPoint({1, 0.5f});
    source->setPosition(L::kSoundSourceLabel);
    m_options->addChild(source);

    const SEL_ClickHandler svc = click_selector(MenuScene::onClick_Services);
    m_services = makeSlide(L::kServicesHiddenX);
    addChild(m_services, L::kSlideZ);
    ui::frameButton(m_services, "menuui/top_btn_google.webp", L::kServicesClose, this, svc,
                    kTagSlideClose, 1);
    m_servicesAchieve = ui::frameButton(m_services, "menuui/slide_achieve.webp",
                                        L::kServicesAchieve, this, svc, kTagAchieve, 1);
    m_servicesLeader = ui::frameButton(m_services, "menuui/slide_leader.webp", L::kServicesLeader,
                                       this, svc, kTagLeader, 1);
    for (TouchSprite* b : {m_servicesAchieve, m_servicesLeader}) {
        if (b != nullptr) b->setDisabledImageAutoCreate();
    }
    // Sign-in and sign-out share one place as well, but carry different tags, so the handler can
    // tell which of them was tapped.
    m_signIn = ui::frameButton(m_services, "menuui/slide_signin.webp", L::kServicesSign, this, svc,
                               kTagSignIn, 1);
    m_signOut = ui::frameButton(m_services, "menuui/slide_signout.webp", L::kServicesSign, this,
                                svc, kTagSignOut, 1);
}

// Matches the button pairs to the stored settings, so it must follow every change of those. A null
// m_effectOn stands for the whole set not being built yet.
void MenuScene::refreshOptionImages() {
    if (m_effectOn == nullptr) return;
    const bool sound = AppManagerCore::getSoundOn();
    const bool music = AppManagerCore::getMusicOn();
    const bool youtube = AppManagerCore::getYoutubeShowOn();
    m_effectOn->setVisible(sound);
    m_effectOff->setVisible(!sound);
    m_musicOn->setVisible(music);
    m_musicOff->setVisible(!music);
    m_facebook->setVisible(!youtube);
    m_youtube->setVisible(youtube);
}

// Moves either panel in or out. The slide, its target x and the options flag must belong together,
// since the flag picks which state is changed and which hidden position is restored.
void MenuScene::moveSlide(e2d::Node* slide, float toX, bool opening, bool options) {
    bool& moving = options ? m_optionsMoving : m_servicesMoving;
    const char* name = options ? "options" : "services";
    moving = true;
    if (opening) {
        // Backdrop and slide must be visible before the motion starts, or the slide would jump in
        // at its end. When closing they stay visible until the motion is over.
        m_slideBackdrop->setVisible(true);
        slide->setOpacity(255);
        slide->setVisible(true);
    }
    // Drops a motion that is still running together with its final callback, so an older move
    // cannot set the flags after this one has begun.
    slide->stopAllActions();
    // Runs when the motion is finished and looks the flags up again through this, because the
    // local reference moving ends with the call. The name is a string literal and may be kept.
    auto* done = e2d::CallFunc::create([this, slide, opening, options, name] {
        bool& isOpen = options ? m_optionsOpen : m_servicesOpen;
        bool& isMoving = options ? m_optionsMoving : m_servicesMoving;
        isMoving = false;
        isOpen = opening;
        if (!opening) {
            // The backdrop serves both panels, so it goes only when neither is open. The open flag
            // of this slide was cleared just above, and the test depends on that order.
            if (!m_optionsOpen && !m_servicesOpen) m_slideBackdrop->setVisible(false);
            slide->setVisible(false);
            slide->setPositionX(options ? L::kOptionsHiddenX : L::kServicesHiddenX);
        }
        trace("slide", slideFields(name, opening ? "open" : "closed"));
    });
    // The move starts from wherever the slide is, so one that was partly dragged out closes from
    // that point. It takes kSlideSeconds whatever the distance.
    slide->runAction(
        e2d::Sequence::create({e2d::MoveTo::create(L::kSlideSeconds, {toX, L::kSlideY}),
                               e2d::DelayTime::create(0.01f), done}));
    trace("slide", slideFields(name, opening ? "opening" : "closing"));
}

void MenuScene::openOptions() {
    ui::playSound("SND_SLIDEPOP");
    // Each opening flips the link button before the slide is seen. With the flag at false, this
    // opening sets it to true and shows the YouTube button, and the next one shows the Facebook
    // button again.
    AppManagerCore::setYoutubeShowOn(!AppManagerCore::getYoutubeShowOn());
    refreshOptionImages();
    moveSlide(m_options, L::kOptionsShownX, true, true);
}

void MenuScene::closeOptions() {
    ui::playSound("SND_SLIDEPOP");
    moveSlide(m_options, L::kOptionsHiddenX, false, true);
}

void MenuScene::openServices() {
    ui::playSound("SND_SLIDEPOP");
    // The login check runs on every opening, before the slide becomes visible.
    checkGoogleLogin();
    moveSlide(m_services, L::kServicesShownX, true, false);
}

void MenuScene::closeServices() {
    ui::playSound("SND_SLIDEPOP");
    moveSlide(m_services, L::kServicesHiddenX, false, false);
}

// The new state is stored before the click is played, so turning the sound on is heard and turning
// it off is not. onClick_Options passes no click sound for this button, which would otherwise play
// twice.
void MenuScene::setOptionSound(bool on) {
    AppManagerCore::setSoundOn(on);
    if (on) ui::playSound("BTN_CLICK");
    refreshOptionImages();
    Json::Value v(Json::objectValue);
    v["name"] = "sound";
    v["value"] = on;
    trace("option", v);
}

void MenuScene::setOptionMusic(bool on) {
    AppManagerCore::setMusicOn(on);
    // The music callback may be unset; the setting is stored and shown even then.
    if (m_env.setMusic) m_env.setMusic(on);
    refreshOptionImages();
    Json::Value v(Json::objectValue);
    v["name"] = "music";
    v["value"] = on;
    trace("option", v);
}

// Handles both the top-bar button, which has the tag 0, and the buttons inside the slide, so no
// inner button may use 0.
bool MenuScene::onClick_Options(TouchSprite*, e2d::Touch* touch, tagCLICK_EVENT_ID id, int tag,
                                bool inside) {
    if (tag == 0) {
        // The top-bar button opens the slide, and closes it when it is open.
        if (m_optionsOpen && !m_optionsMoving) {
            // No click sound is passed on either path of this button, because openOptions and
            // closeOptions play the slide sound themselves.
            const ClickGuard g = guardClick(this, id, inside, nullptr);
            if (g != ClickGuard::Perform) return g == ClickGuard::Track;
            closeOptions();
            return true;
        }
        if (mainButtonsBlocked()) return false;
        const ClickGuard g = guardClick(this, id, inside, nullptr);
        if (g != ClickGuard::Perform) return g == ClickGuard::Track;
        trace("menu", menu::menuAction("options"));
        openOptions();
        return true;
    }
    if (!m_optionsOpen || m_optionsMoving) return false;
    // Comes before the click guard so that a release ending a drag moves or closes the slide and
    // does not also press the button under the finger.
    if (slideButtonDrag(true, touch, id)) return true;
    const bool silent = tag == kTagSlideClose || tag == kTagEffect;
    const ClickGuard g = guardClick(this, id, inside, silent ? nullptr : "BTN_CLICK");
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    janggi::shell::AppServices& app = services();
    Json::Value fields(Json::objectValue);
    switch (tag) {
        case kTagSlideClose:
            closeOptions();
            return true;
        case kTagEffect:
            setOptionSound(!AppManagerCore::getSoundOn());
            return true;
        case kTagMusic:
            setOptionMusic(!AppManagerCore::getMusicOn());
            return true;
        case kTagLink:
            // Reads the same flag that refreshOptionImages used, so the target agrees with the
            // button on view.
            if (AppManagerCore::getYoutubeShowOn()) {
                trace("menu", menu::menuAction("video_channel"));
                app.openVideoChannel();
            } else {
                fields["url"] = menu::socialPageUrl();
                trace("menu", menu::menuAction("social_page", fields));
                app.openUrl(menu::socialPageUrl());
            }
            return true;
        case kTagStoreReview:
            trace("menu", menu::menuAction("store_page"));
            app.openStorePage();
            return true;
        case kTagSupport:
            fields["url"] = menu::supportUrl(language());
            trace("menu", menu::menuAction("support", fields));
            // Opens the very address that was traced, so the language is looked up only once.
            app.openUrl(fields["url"].asString());
            return true;
        case kTagSlideShare:
            trace("menu", menu::menuAction("share"));
            app.share(4);
            return true;
        case kTagConsent:
            openConsentPopup();
            return true;
        case kTagGuide:
            // The help pages replace the slide.
            closeOptions();
            showHelpPage(0);
            showPop(kPopHelp);
            return true;
        case kTagReset:
            openResetPopup();
            return true;
        case kTagLanguage:
            // The language list replaces the slide.
            closeOptions();
            openLanguagePopup();
            return true;
        default:
            return true;
    }
}

// Works like onClick_Options: tag 0 is the top-bar button, the others lie in the panel and react
// only when it is open and at rest. The account commands leave the panel open.
bool MenuScene::onClick_Services(TouchSprite*, e2d::Touch* touch, tagCLICK_EVENT_ID id, int tag,
                                 bool inside) {
    if (tag == 0) {
        if (m_servicesOpen && !m_servicesMoving) {
            const ClickGuard g = guardClick(this, id, inside, nullptr);
            if (g != ClickGuard::Perform) return g == ClickGuard::Track;
            closeServices();
            return true;
        }
        if (mainButtonsBlocked()) return false;
        const ClickGuard g = guardClick(this, id, inside, nullptr);
        if (g != ClickGuard::Perform) return g == ClickGuard::Track;
        trace("menu", menu::menuAction("services"));
        openServices();
        return true;
    }
    if (!m_servicesOpen || m_servicesMoving) return false;
    if (slideButtonDrag(false, touch, id)) return true;
    const ClickGuard g =
        guardClick(this, id, inside, tag == kTagSlideClose ? nullptr : "BTN_CLICK");
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    switch (tag) {
        case kTagSlideClose:
            closeServices();
            break;
        case kTagAchieve:
            sendServicesCommand("googleachivement");
            break;
        case kTagLeader:
            sendServicesCommand("googleleaderboard");
            break;
        case kTagSignIn:
            sendServicesCommand("googlelogin");
            break;
        case kTagSignOut:
            sendServicesCommand("googlelogout");
            break;
        default:
            break;
    }
    return true;
}

// Lets a drag begin on a button. True means that the gesture is used up and the caller must stop;
// false passes the event on as a normal click. Without a touch there is nothing to measure, so the
// click goes on.
bool MenuScene::slideButtonDrag(bool options, e2d::Touch* touch, int eventId) {
    if (touch == nullptr) return false;
    menu::SlideDrag& drag = options ? m_optionsDrag : m_servicesDrag;
    e2d::Node* slide = options ? m_options : m_services;
    const float x = touch->getLocation().x;
    const std::int64_t now = m_env.app->clockNowMs();
    switch (eventId) {
        case CLICK_EVENT_BEGAN:
            drag.press(x, now);
            return false;
        case CLICK_EVENT_MOVED: {
            float slideX = 0;
            // The slide follows the finger only when drag.move accepts the movement. The button
            // still gets the event, since false is returned either way.
            if (drag.move(x, slideX)) slide->setPositionX(slideX);
            return false;
        }
        // Takes in the end of the touch and any other event. There are three outcomes: a swipe
        // closes the slide, a longer movement puts it back in place, and a short one counts as a
        // tap on the button.
        default: {
            const bool swipe = drag.release(x, now);
            const float moved = (touch->getLocation() - touch->getStartLocation()).length();
            if (swipe) {
                options ? closeOptions() : closeServices();
                return true;
            }
            if (moved > e2d::ScrollPhysics::kTapSlop) {
                slide->setPositionX(drag.shownX());
                return true;
            }
            return false;
        }
    }
}

// Dragging and the backdrop: the layer's own touches, while a slide is open.

void MenuScene::onTouchesBegan(const std::vector<e2d::Touch*>& touches, e2d::Event*) {
    // Follows one finger at a time: m_dragTouch holds its id, and -1 means none. Further fingers
    // are ignored until that one is lifted, and no drag starts while either slide is moving.
    if (touches.empty() || m_dragTouch != -1) return;
    if (!(m_optionsOpen || m_servicesOpen) || m_optionsMoving || m_servicesMoving) return;
    e2d::Touch* t = touches.front();
    m_dragTouch = t->getID();
    const std::int64_t now = m_env.app->clockNowMs();
    (m_optionsOpen ? m_optionsDrag : m_servicesDrag).press(t->getLocation().x, now);
}

void MenuScene::onTouchesMoved(const std::vector<e2d::Touch*>& touches, e2d::Event*) {
    for (e2d::Touch* t : touches) {
        // Other fingers must not pull the slide, so only the followed id counts.
        if (t->getID() != m_dragTouch) continue;
        float x = 0;
        if (m_optionsOpen && !m_optionsMoving && m_optionsDrag.move(t->getLocation().x, x)) {
            m_options->setPositionX(x);
        } else if (m_servicesOpen && !m_servicesMoving &&
                   m_servicesDrag.move(t->getLocation().x, x)) {
            m_services->setPositionX(x);
        }
    }
}

void MenuScene::onTouchesEnded(const std::vector<e2d::Touch*>& touches, e2d::Event*) {
    for (e2d::Touch* t : touches) {
        if (t->getID() != m_dragTouch) continue;
        // Freed before the checks below, so that the early return cannot leave a finished touch
        // registered and block every later drag.
        m_dragTouch = -1;
        const bool options = m_optionsOpen;
        if (!options && !m_servicesOpen) return;
        menu::SlideDrag& drag = options ? m_optionsDrag : m_servicesDrag;
        e2d::Node* slide = options ? m_options : m_services;
        const std::int64_t now = m_env.app->clockNowMs();
        const e2d::Vec2 at = t->getLocation();
        const bool swipe = drag.release(at.x, now);
        // Straight distance from start to end: from (100, 200) to (103, 204) is 5 and counts as a
        // tap, while exactly 10 is still not a movement.
        const bool moved = (at - t->getStartLocation()).length() > 10.0f;
        // In the slide's own coordinates the panel covers 0 to its width and height wherever it
        // stands, so a partly dragged slide is tested at its present place.
        const e2d::Vec2 local = slide->convertToNodeSpace(at);
        const bool outside =
            local.x < 0 || local.y < 0 || local.x > L::kSlideWidth || local.y > L::kSlideHeight;
        // A tap closes only when it falls beside the panel. A tap on the board between the
        // buttons, or a drag too weak to be a swipe, returns the slide to its shown position.
        if (swipe || (!moved && outside)) {
            options ? closeOptions() : closeServices();
        } else {
            slide->setPositionX(drag.shownX());
        }
    }
}

// A cancelled touch is treated as a release, which frees m_dragTouch and keeps the slide from
// staying half dragged.
void MenuScene::onTouchesCancelled(const std::vector<e2d::Touch*>& touches, e2d::Event* event) {
    onTouchesEnded(touches, event);
}
