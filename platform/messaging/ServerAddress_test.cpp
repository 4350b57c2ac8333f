/*
 * Checks address parsing from three sides: accepted spellings with the exact fields they give,
 * texts that must be refused, and comma-separated lists with their order and size limit. The first
 * two walk tables and print the failing text, so a new form needs one more entry.
 */
#include "messaging/ServerAddress.h"

#include <gtest/gtest.h>

namespace janggi::messaging {
namespace {

TEST(ServerAddress, ParsesTheForms) {
    // The rows also pin the defaults: 9090 without a scheme, 80 for ws and 443 for wss, and the
    // brackets of an IPv6 host are dropped from the result.
    struct Case {
        const char* text;
        bool tls;
        const char* host;
        std::uint16_t port;
        const char* target;
    };
    const Case cases[] = {
        {"127.0.0.1:9090", false, "127.0.0.1", 9090, "/"},
        {"localhost", false, "localhost", ServerAddress::kDefaultPort, "/"},
        {"ws://example.org", false, "example.org", 80, "/"},
        {"wss://example.org", true, "example.org", 443, "/"},
        {"wss://example.org:8443/rooms", true, "example.org", 8443, "/rooms"},
        {"ws://[::1]:7000/", false, "::1", 7000, "/"},
    };
    for (const auto& c : cases) {
        const auto a = ServerAddress::parse(c.text);
        ASSERT_TRUE(a.has_value()) << c.text;
        EXPECT_EQ(a->tls, c.tls) << c.text;
        EXPECT_EQ(a->host, c.host) << c.text;
        EXPECT_EQ(a->port, c.port) << c.text;
        EXPECT_EQ(a->target, c.target) << c.text;
    }
}

TEST(ServerAddress, RefusesWhatIsNotAnAddress) {
    for (const char* text :
         {"", "http://example.org", "ws://", "ws://:80", "host:0", "host:65536",
          "host:", "host:80x", "ws://user@host", "wss://[::1", "a b:1", "host\n:1", "[::1]x"}) {
        EXPECT_FALSE(ServerAddress::parse(text).has_value()) << text;
    }
}

TEST(ServerAddress, ListsAreTriedInTheirOrder) {
    const auto list = ServerAddress::parseList("ws://a:9091,b:9092,wss://c");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].host, "a");
    EXPECT_EQ((*list)[1].port, 9092);
    EXPECT_TRUE((*list)[2].tls);
    EXPECT_EQ(ServerAddress::parseList("solo:1")->size(), 1u);
    std::string many = "h:1";
    // Counting starts at 1 because many already holds one entry, so the loop ends at exactly
    // kMaxListed; the extra ",h:1" below goes one over.
    for (std::size_t i = 1; i < ServerAddress::kMaxListed; ++i) many += ",h:1";
    EXPECT_TRUE(ServerAddress::parseList(many).has_value());
    for (const std::string& text :
         {std::string(""), std::string("a:1,"), std::string(",a:1"), std::string("a:1,,b:2"),
          std::string("a:1,gopher://b"), many + ",h:1"}) {
        EXPECT_FALSE(ServerAddress::parseList(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace janggi::messaging
