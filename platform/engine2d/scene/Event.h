// Input events and touches. A Touch carries its location in design space
// (origin lower-left, y up) and in the frame (window pixels, y down); the view
// converts between them. Events live for one dispatch; a listener can stop an
// event from reaching the listeners after it.
//
// Touch is reference counted (the view keeps one per finger from press to
// release); events are plain objects on the stack. Main thread only.
#pragma once

#include <vector>

#include "engine2d/base/Geometry.h"
#include "engine2d/base/Ref.h"

namespace e2d {

class Touch : public Ref {
  public:
    static Touch* create(int id, const Vec2& location, const Vec2& locationInView);

    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    Vec2 getLocationInView() const { return inView_; }
    void moveTo(const Vec2& location, const Vec2& locationInView);

  private:
    Touch() = default;
    int id_ = 0;
    Vec2 location_, previous_, start_, inView_;
};

// Key codes. The back key is 6; desktop Esc and Backspace both send it.
enum class KeyCode : int {
    None = 0,
    Pause = 1,
    ScrollLock = 2,
    Print = 3,
    SysReq = 4,
    Break = 5,
    Back = 6,
    Escape = 6,
    Backspace = 7,
    Tab = 8,
    Enter = 35,
    Menu = 15,
    Space = 59,
    LeftArrow = 26,
    RightArrow = 27,
    UpArrow = 28,
    DownArrow = 29,
};

class Event {
  public:
    enum class Type { Touch, Keyboard, MouseScroll };
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

  private:
    Type type_;
    bool stopped_ = false;
};

class EventTouch : public Event {
  public:
    enum class EventCode { Began, Moved, Ended, Cancelled };
    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::Touch), code_(code), touches_(std::move(touches)) {}
    EventCode getEventCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

  private:
    EventCode code_;
    std::vector<Touch*> touches_;
};

// The mouse wheel turned over a design point: `lines` is positive when the
// wheel turns away from the player (the page should move down, showing what
// is above), as desktop lists do.
class EventMouseScroll : public Event {
  public:
    EventMouseScroll(const Vec2& location, float lines)
        : Event(Type::MouseScroll), location_(location), lines_(lines) {}
    Vec2 getLocation() const { return location_; }
    float getLines() const { return lines_; }

  private:
    Vec2 location_;
    float lines_;
};

class EventKeyboard : public Event {
  public:
    EventKeyboard(KeyCode code, bool pressed)
        : Event(Type::Keyboard), code_(code), pressed_(pressed) {}
    KeyCode getKeyCode() const { return code_; }
    bool isPressed() const { return pressed_; }

  private:
    KeyCode code_;
    bool pressed_;
};

}  // namespace e2d
