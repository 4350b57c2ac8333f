// The message box: a dimmed full-screen backdrop, a nine-slice panel in the
// middle of the design area, a close button in the panel's top-right corner,
// a centred multi-line message and up to three buttons (yes, no, OK) placed
// by the caller in panel coordinates. The caller fills it and pushes it with
// `owner->addLayer(popup, true, z)`; any button, or the back key, runs its
// callback and then asks the owner to `removeLayerLater` the popup (once).
//
// Back key: the no callback, then the close callback when the close button is
// visible (else the OK callback), then close. Enter presses the default
// button: OK where the popup has one, else yes (with its click sound); a
// popup with neither ignores it. A popup that leaves the screen
// without having closed itself (its screen was torn down) runs only the
// dismiss callback (`setNoClickFunc`).
//
// The message is cream on the dark panel (`setMessageColor` changes it).
// Panel children by z: background picture 5, message 7, yes 20, no 30, OK 40,
// close button 100. Reference counted like every node; main thread only.
#pragma once

#include <string>

#include "engine2d/label/Label.h"
#include "ui/TouchSprite.h"
#include "ui/VkLayer.h"

using SEL_CallFunc = void (e2d::Ref::*)();
#define callfunc_selector(_SELECTOR) static_cast<SEL_CallFunc>(&_SELECTOR)

class PopLayer : public VkLayer {
  public:
    static constexpr int kBackgroundZ = 5;
    static constexpr int kMessageZ = 7;
    static constexpr int kYesZ = 20;
    static constexpr int kNoZ = 30;
    static constexpr int kOkZ = 40;
    static constexpr int kExtraZ = 50;
    static constexpr int kCloseZ = 100;
    static constexpr float kDefaultWidth = 584.0f;
    static constexpr float kDefaultHeight = 413.0f;

    static PopLayer* create();
    // A new scene holding one popup.
    static e2d::Scene* scene();
    // The consent screens' look: panel "gdpr/board.webp" at its own size,
    // close button "gdpr/bt_close.webp" at (585, 580). Everything else is the
    // same popup (the extra button below is what those screens add).
    static PopLayer* createConsent();
    bool init() override;

    void setPopSize(float width, float height);
    float getPopWidth() const { return width_; }
    float getPopHeight() const { return height_; }
    void setMessage(const std::string& text);
    // The string-table text of key ("|" becomes a line break); the key is kept
    // for the trace.
    void setMessageKey(const std::string& key);
    const std::string& getMessageKey() const { return messageKey_; }
    std::string getMessage() const;
    void setMessageColor(const e2d::Color3B& color);
    void setMessageDimension(float width, float height);
    // t in 0..1 (clamped) across the panel.
    void setMessagePositionX(float t);
    void setMessagePositionY(float t);
    e2d::Label* getMessageLabel() const { return label_; }
    void setMessageLabel(e2d::Label* label);

    void hide_Back_Btn();
    void hide_Back_Img();
    void setBackground(e2d::Node* sprite, float fx, float fy);
    e2d::Node* getPanel() const { return panel_; }
    TouchSprite* getCloseButton() const { return closeButton_; }
    bool isClosing() const { return closing_; }

    // Buttons at (x, y) in the panel. Without a pressed image the popup makes
    // one (a slightly smaller, darker copy).
    TouchSprite* addYesBtn(const char* file, float x, float y, e2d::Ref* target, SEL_CallFunc fn);
    TouchSprite* addYesBtn(const char* file, const char* pressedFile, float x, float y,
                           e2d::Ref* target, SEL_CallFunc fn);
    TouchSprite* addYesBtnFrame(const char* frame, float x, float y, e2d::Ref* target,
                                SEL_CallFunc fn);
    TouchSprite* addYesBtnFrame(const char* frame, const char* pressedFrame, float x, float y,
                                e2d::Ref* target, SEL_CallFunc fn);
    TouchSprite* addNoBtn(const char* file, float x, float y, e2d::Ref* target, SEL_CallFunc fn);
    TouchSprite* addNoBtn(const char* file, const char* pressedFile, float x, float y,
                          e2d::Ref* target, SEL_CallFunc fn);
    TouchSprite* addNoBtnFrame(const char* frame, float x, float y, e2d::Ref* target,
                               SEL_CallFunc fn);
    TouchSprite* addNoBtnFrame(const char* frame, const char* pressedFrame, float x, float y,
                               e2d::Ref* target, SEL_CallFunc fn);
    TouchSprite* addOkBtn(const char* file, float x, float y, e2d::Ref* target, SEL_CallFunc fn);
    TouchSprite* addOkBtn(const char* file, const char* pressedFile, float x, float y,
                          e2d::Ref* target, SEL_CallFunc fn);
    TouchSprite* addOkBtnFrame(const char* frame, float x, float y, e2d::Ref* target,
                               SEL_CallFunc fn);
    TouchSprite* addOkBtnFrame(const char* frame, const char* pressedFrame, float x, float y,
                               e2d::Ref* target, SEL_CallFunc fn);

    // A fourth button with its own callback (z 50), used by the consent look.
    TouchSprite* addExtraBtn(const char* file, float x, float y, e2d::Ref* target, SEL_CallFunc fn);
    TouchSprite* addExtraBtnFrame(const char* frame, float x, float y, e2d::Ref* target,
                                  SEL_CallFunc fn);

    // Called when the popup leaves without having closed itself.
    void setNoClickFunc(e2d::Ref* target, SEL_CallFunc fn);
    // Called by the close button, and by the back key while it is visible.
    void setHideClickFunc(e2d::Ref* target, SEL_CallFunc fn);

    // Asks the owner to remove the popup shortly (once).
    void close();

    void onEnter() override;
    void onExit() override;
    void onKeyReleased(e2d::KeyCode key, e2d::Event* event) override;

  protected:
    PopLayer() = default;
    ~PopLayer() override;

  private:
    struct Callback {
        e2d::Ref* target = nullptr;
        SEL_CallFunc fn = nullptr;
        void operator()() const {
            if (target != nullptr && fn != nullptr) (target->*fn)();
        }
    };
    enum class Which { Yes, No, Ok, Extra };

    TouchSprite* addButton(Which which, e2d::Node* normal, e2d::Node* pressed, float x, float y,
                           e2d::Ref* target, SEL_CallFunc fn);
    TouchSprite* addButtonFile(Which which, const char* file, const char* pressedFile, float x,
                               float y, e2d::Ref* target, SEL_CallFunc fn);
    TouchSprite* addButtonFrame(Which which, const char* frame, const char* pressedFrame, float x,
                                float y, e2d::Ref* target, SEL_CallFunc fn);
    bool handleButton(const Callback& callback, tagCLICK_EVENT_ID eventId, bool inside);
    bool onClick_Yes(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID eventId, int tag,
                     bool inside);
    bool onClick_No(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID eventId, int tag,
                    bool inside);
    bool onClick_Ok(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID eventId, int tag,
                    bool inside);
    bool onClick_Extra(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID eventId, int tag,
                       bool inside);
    bool initConsent();
    bool onClick_Close(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID eventId, int tag,
                       bool inside);
    void dismissIfNeverClosed();

    float width_ = 0.0f;
    float height_ = 0.0f;
    e2d::Node* panel_ = nullptr;
    TouchSprite* closeButton_ = nullptr;
    bool closing_ = false;
    bool consentLook_ = false;
    bool dismissed_ = false;
    TouchSprite* yesButton_ = nullptr;
    TouchSprite* okButton_ = nullptr;
    Callback yes_, no_, ok_, extra_;
    Callback dismiss_;
    Callback hide_;
    e2d::Label* label_ = nullptr;
    std::string messageKey_;
};
