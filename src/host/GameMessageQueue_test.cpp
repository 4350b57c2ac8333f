/*
 * Checks that equal texts are removed together, that a handler may append, and that texts from a
 * second thread arrive in order. Each test builds its own queue, so nothing carries over.
 */
#include "host/GameMessageQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/WaitUntil.h"

namespace janggi::host {
namespace {

TEST(GameMessageQueue, HandlesOneTextPerCallAndDropsItsRepeats) {
    GameMessageQueue queue;
    queue.append("a");
    queue.append("a");
    queue.append("b");
    queue.append("a");
    std::vector<std::string> handled;
    auto handler = [&](const std::string& text) { handled.push_back(text); };

    // The last "a" goes too, although "b" stands between: a, a, b, a becomes b.
    EXPECT_TRUE(queue.handleFirst(handler));
    EXPECT_EQ(queue.size(), 1u);  // every "a" went with the first
    EXPECT_TRUE(queue.handleFirst(handler));
    EXPECT_FALSE(queue.handleFirst(handler));
    EXPECT_EQ(handled, (std::vector<std::string>{"a", "b"}));
}

TEST(GameMessageQueue, HandlerMayQueueAReply) {
    GameMessageQueue queue;
    queue.append("command");
    // The handler appends while handleFirst holds the lock, which needs the recursive mutex; the
    // reply stays queued because it differs from "command".
    EXPECT_TRUE(queue.handleFirst([&](const std::string&) { queue.append("reply"); }));
    std::string next;
    EXPECT_TRUE(queue.handleFirst([&](const std::string& text) { next = text; }));
    EXPECT_EQ(next, "reply");
}

TEST(GameMessageQueue, TextsAppendedFromAnotherThreadAllArrive) {
    GameMessageQueue queue;
    constexpr int kTexts = 500;
    std::thread producer([&] {
        // Distinct numbers matter: a repeat could be dropped with its twin, leaving the count
        // short of 500.
        for (int i = 0; i < kTexts; ++i) queue.append(std::to_string(i));
    });
    std::vector<std::string> handled;
    auto handler = [&](const std::string& text) { handled.push_back(text); };
    const bool all = vkutils::waitUntil([&] {
        while (queue.handleFirst(handler)) {
        }
        return handled.size() >= static_cast<std::size_t>(kTexts);
    });
    // Joined before the assertion, since returning with a joinable thread would terminate the
    // program.
    producer.join();
    ASSERT_TRUE(all) << handled.size() << " of " << kTexts << " texts arrived";
    for (int i = 0; i < kTexts; ++i)
        ASSERT_EQ(handled[static_cast<std::size_t>(i)], std::to_string(i));
    EXPECT_EQ(queue.size(), 0u);
}

}  // namespace
}  // namespace janggi::host
