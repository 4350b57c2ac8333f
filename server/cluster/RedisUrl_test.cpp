/*
 * Checks parseRedisUrl() with tables of accepted and refused addresses, and that describe() shows
 * just host, port and database.
 */
#include "server/cluster/RedisUrl.h"

#include <gtest/gtest.h>

namespace janggi::server::cluster {
namespace {

TEST(RedisUrl, ReadsEveryPart) {
    struct Case {
        const char* text;
        const char* host;
        int port;
        const char* user;
        const char* password;
        int db;
    };
    // The rows also cover defaults: a missing port gives 6379, and a slash with nothing after it
    // leaves database 0.
    const Case cases[] = {
        {"redis://127.0.0.1", "127.0.0.1", 6379, "", "", 0},
        {"redis://cache.local:7000", "cache.local", 7000, "", "", 0},
        {"redis://:s3cret@10.0.0.2:6380/3", "10.0.0.2", 6380, "", "s3cret", 3},
        {"redis://node:pw@h/", "h", 6379, "node", "pw", 0},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto url = parseRedisUrl(c.text, &error);
        ASSERT_TRUE(url) << c.text << ": " << error;
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->user, c.user);
        EXPECT_EQ(url->password, c.password);
        EXPECT_EQ(url->database, c.db);
    }
}

TEST(RedisUrl, RefusesOtherForms) {
    // Each text breaks one rule, such as port 0 and 70000 just outside 1 to 65535, credentials
    // without a colon, or ';' in the host. A refusal must also give a reason.
    for (const char* text :
         {"", "127.0.0.1:6379", "http://h", "redis://", "redis://h:0", "redis://h:70000",
          "redis://h:x", "redis://h/db", "redis://pw@h", "redis://h;rm"}) {
        std::string error;
        EXPECT_FALSE(parseRedisUrl(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(RedisUrl, DescriptionLeavesThePasswordOut) {
    // The reason is optional, so null is passed here.
    const auto url = parseRedisUrl("redis://:hunter2@h:1/2", nullptr);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->describe(), "h:1/2");
}

}  // namespace
}  // namespace janggi::server::cluster
