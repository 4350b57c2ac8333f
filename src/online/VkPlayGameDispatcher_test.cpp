/*
 * Drives the dispatcher with literal JSON texts, directly or through a real queue, and compares
 * the calls that listeners write into one shared log. Because both fixture listeners use the same
 * log, its order shows who was called first as well as what was called. The cases cover command
 * choice, the signed-in flag, one text per tick, and changes to the list, also in the middle of a
 * dispatch.
 */
#include "online/VkPlayGameDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/GameMessageQueue.h"

namespace janggi::online {
namespace {

// Writes every call into a shared log as "<name>.<operation>[(text)]".
class LoggingListener : public VkPlayGameListener {
  public:
    // Keeps a reference to the log, which must outlive the listener.
    LoggingListener(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}
    void onLoginSuccess() override { add("loginSuccess"); }
    void onLoginFail() override { add("loginFail"); }
    void onLogoutSuccess() override { add("logoutSuccess"); }
    void onLogoutFail() override { add("logoutFail"); }
    void onLoginInvited() override { add("loginInvited"); }
    void onInvited() override { add("invited"); }
    void onError(const std::string& text) override { add("error(" + text + ")"); }
    void onMessage(const std::string& text) override {
        add("message(" + text + ")");
        // Runs after the call is logged, so the entry is there even when the hook changes the
        // listener list.
        if (onMessageHook) onMessageHook();
    }
    void onSetData(const std::string& text) override { add("setData(" + text + ")"); }

    // Empty unless a test sets it; lets a test act from inside a dispatch.
    std::function<void()> onMessageHook;

  private:
    void add(const std::string& what) { m_log.push_back(m_name + "." + what); }
    std::string m_name;
    std::vector<std::string>& m_log;
};

// Registers "app" before "menu", the order the expected logs rely on.
class DispatcherTest : public ::testing::Test {
  protected:
    DispatcherTest() {
        dispatcher.addVkPlayGameListener(&app);
        dispatcher.addVkPlayGameListener(&menu);
    }
    // Declared before the listeners that refer to it, so it is built before them and destroyed
    // after them. The dispatcher comes last and goes first, before the listeners it points to.
    std::vector<std::string> log;
    LoggingListener app{"app", log};
    LoggingListener menu{"menu", log};
    VkPlayGameDispatcher dispatcher;
};

TEST_F(DispatcherTest, EachCommandReachesEveryListenerInOrder) {
    struct Case {
        const char* text;
        std::vector<std::string> calls;
        bool signedInAfter;
    };
    // The rows run in order on one dispatcher, so the flag carries over and moving a row can
    // change what is expected. Code "7" in the second row calls nobody and keeps the true left by
    // the first, while the failed sign-out turns false back into true. An object as "rmsg" arrives
    // as an empty text.
    const Case cases[] = {
        {R"({"cmd":"googlelogin","ret_code":"0"})",
         {"app.loginSuccess", "menu.loginSuccess"},
         true},
        {R"({"cmd":"GoogleLogin","ret_code":"7"})", {}, true},
        {R"({"cmd":"googlelogin","ret_code":"50001"})", {"app.loginFail", "menu.loginFail"}, false},
        {R"({"cmd":"googlelogout","ret_code":"1"})", {"app.logoutFail", "menu.logoutFail"}, true},
        {R"({"cmd":"googlelogout","ret_code":"0"})",
         {"app.logoutSuccess", "menu.logoutSuccess"},
         false},
        {R"({"cmd":"googlelogin","ret_code":"1"})", {"app.loginFail", "menu.loginFail"}, false},
        {R"({"cmd":"onerror","rmsg":"E1"})", {"app.error(E1)", "menu.error(E1)"}, false},
        {R"({"cmd":"gcminviteed"})", {"app.loginInvited", "menu.loginInvited"}, false},
        {R"({"cmd":"googleinviteed"})", {"app.invited", "menu.invited"}, false},
        {R"({"cmd":"OnMessage","ret_code":"0","rmsg":"T"})",
         {"app.message(T)", "menu.message(T)"},
         false},
        {R"({"cmd":"onsetdata","ret_code":"0","rmsg":"S"})",
         {"app.setData(S)", "menu.setData(S)"},
         false},
        {R"({"cmd":"onmessage","rmsg":{"nested":1}})", {"app.message()", "menu.message()"}, false},
        {R"({"cmd":"somethingelse"})", {}, false},
        {R"({"cmd":5})", {}, false},
        {R"(["cmd","onmessage"])", {}, false},
        {"not json at all", {}, false},
        {R"({"cmd":"onmessage","rmsg":"T"} trailing)", {}, false},
    };
    for (const Case& c : cases) {
        // Only the log starts afresh for each row; the signed-in flag is kept on purpose.
        log.clear();
        dispatcher.VkPlayGameMessageEnd(c.text);
        EXPECT_EQ(log, c.calls) << c.text;
        EXPECT_EQ(dispatcher.isSignedIn(), c.signedInAfter) << c.text;
    }
}

// Four texts need three ticks, because the two equal ones go together; a fourth tick finds the
// queue empty.
TEST_F(DispatcherTest, PumpHandlesOneTextPerTickAndDuplicatesOnce) {
    host::GameMessageQueue queue;
    const std::string text = R"({"cmd":"onmessage","rmsg":"move"})";
    queue.append(text);
    queue.append(text);
    queue.append("garbage");
    queue.append(R"({"cmd":"onsetdata","rmsg":"S"})");

    EXPECT_TRUE(dispatcher.pumpGameMessage(queue));
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(log, (std::vector<std::string>{"app.message(move)", "menu.message(move)"}));
    EXPECT_EQ(queue.size(), 2u) << "both copies of the text went with one dispatch";

    log.clear();
    // Handled means taken from the queue, not understood: the tick returns true although the text
    // is dropped. Otherwise a caller looping until false would stop before the report behind it.
    EXPECT_TRUE(dispatcher.pumpGameMessage(queue));
    EXPECT_TRUE(log.empty()) << "a text that is not JSON reaches no listener";
    EXPECT_TRUE(dispatcher.pumpGameMessage(queue));
    EXPECT_EQ(log, (std::vector<std::string>{"app.setData(S)", "menu.setData(S)"}));
    EXPECT_FALSE(dispatcher.pumpGameMessage(queue));
}

TEST_F(DispatcherTest, ListenersMayLeaveAndJoinDuringADispatch) {
    std::vector<std::string> otherLog;
    LoggingListener play{"play", log};
    // The app listener removes the menu and adds the play screen mid-dispatch.
    app.onMessageHook = [&] {
        // The app is first in the list, so the menu is gone before its turn comes and must not be
        // called.
        dispatcher.removeVkPlayGameListener(&menu);
        // Joins after the walk has taken its copy of the list, so this listener misses "a" and
        // first hears "b".
        dispatcher.addVkPlayGameListener(&play);
    };
    dispatcher.VkPlayGameMessageEnd(R"({"cmd":"onmessage","rmsg":"a"})");
    EXPECT_EQ(log, (std::vector<std::string>{"app.message(a)"}));
    // Without the hook, the second dispatch shows the list as the first one left it.
    app.onMessageHook = nullptr;
    log.clear();
    dispatcher.VkPlayGameMessageEnd(R"({"cmd":"onmessage","rmsg":"b"})");
    EXPECT_EQ(log, (std::vector<std::string>{"app.message(b)", "play.message(b)"}));
}

TEST_F(DispatcherTest, TheListIsKeptWithoutDuplicatesOrNulls) {
    dispatcher.addVkPlayGameListener(&app);
    dispatcher.addVkPlayGameListener(nullptr);
    EXPECT_EQ(dispatcher.getVkPlayGameListener(), (std::vector<VkPlayGameListener*>{&app, &menu}));
    // The first of two equal entries decides the place, so the menu now comes before the app, the
    // reverse of the fixture's order.
    dispatcher.setVkPlayGameListener({&menu, nullptr, &menu, &app});
    EXPECT_EQ(dispatcher.getVkPlayGameListener(), (std::vector<VkPlayGameListener*>{&menu, &app}));
    dispatcher.removeVkPlayGameListener(&menu);
    EXPECT_EQ(dispatcher.getVkPlayGameListener(), (std::vector<VkPlayGameListener*>{&app}));
}

}  // namespace
}  // namespace janggi::online
