// The command line of a cluster node.
#include <gtest/gtest.h>

#include "server/ServerOptions.h"

namespace janggi::server {
namespace {

// Checks the values stored for a valid command line, then a table of command lines that must be
// refused.
TEST(ClusterOptions, ANodeNeedsRedisAndAPlainNodeId) {
    ServerConfig config;
    bool help = false;
    std::string error;
    ASSERT_TRUE(parseServerOptions(
        {"--redis", "redis://127.0.0.1:6379", "--node-id", "kr-1", "--heartbeat-ms", "1500"},
        &config, &help, &error))
        << error;
    EXPECT_EQ(config.cluster.redisUrl, "redis://127.0.0.1:6379");
    EXPECT_EQ(config.cluster.nodeId, "kr-1");
    EXPECT_EQ(config.cluster.heartbeatTimeout.count(), 1500);

    // Each row breaks one rule: no node id, a colon in it, an empty one, 33 characters, and a 10
    // ms heartbeat beside a valid id.
    const std::vector<std::vector<std::string>> refused{
        {"--redis", "redis://127.0.0.1"},  // no node id
        {"--redis", "redis://h", "--node-id", "a:b"},
        {"--redis", "redis://h", "--node-id", ""},
        {"--redis", "redis://h", "--node-id", std::string(33, 'a')},
        {"--redis", "redis://h", "--node-id", "a", "--heartbeat-ms", "10"},
    };
    for (const auto& args : refused) {
        // A fresh config and message for each row, so that no row sees what an earlier one stored.
        ServerConfig c;
        std::string why;
        EXPECT_FALSE(parseServerOptions(args, &c, &help, &why)) << args.back();
        // A refusal must also say why.
        EXPECT_FALSE(why.empty());
    }
}

TEST(ClusterOptions, WithoutRedisTheServiceStaysSingle) {
    ServerConfig config;
    bool help = false;
    std::string error;
    ASSERT_TRUE(parseServerOptions({"--port", "0"}, &config, &help, &error));
    // An empty redisUrl is how the config shows that the node runs without a cluster.
    EXPECT_TRUE(config.cluster.redisUrl.empty());
    EXPECT_FALSE(config.roomService);
}

}  // namespace
}  // namespace janggi::server
