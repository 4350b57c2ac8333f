// The janggi-server command line: what it accepts, and the one line each
// refusal gets.
#include "server/ServerOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace janggi::server {
namespace {

// Each row pairs a command line with the exact message expected, so rewording a refusal means
// changing the rows too.
TEST(ServerOptionsTable, RefusalsNameTheOptionAtFault) {
    // The numeric rows sit just outside their ranges: 65536, 65, 1023, 1048577 and 99 are each one
    // step past a limit. "--por" shows that a shortened name is not completed, and "--port=1" that
    // a value cannot be joined with an equals sign. The row ending in --help shows that a bad
    // value before it is still refused.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--port"}, "--port needs a value"},
        {{"--port", "x"}, "bad value for --port: x"},
        {{"--port", "-1"}, "bad value for --port: -1"},
        {{"--port", "65536"}, "bad value for --port: 65536"},
        {{"--threads", "65"}, "bad value for --threads: 65"},
        {{"--max-queued-bytes", "1023"}, "bad value for --max-queued-bytes: 1023"},
        {{"--max-frame-bytes", "1048577"}, "bad value for --max-frame-bytes: 1048577"},
        {{"--idle-timeout-ms", "99"}, "bad value for --idle-timeout-ms: 99"},
        {{"--regions", ""}, "bad value for --regions: "},
        {{"--redis", ""}, "bad value for --redis: "},
        {{"--nonsense", "1"}, "unknown option --nonsense"},
        {{"--por", "1"}, "unknown option --por"},
        {{"--port=1", "x"}, "unknown option --port=1"},
        {{"stray"}, "unknown option stray"},
        {{"stray", "x"}, "unknown option stray"},
        {{"--port", "1", "extra"}, "unknown option extra"},
        {{"--port", "x", "--help"}, "bad value for --port: x"},
        {{"--redis", "redis://h"}, "--redis needs --node-id"},
    };
    for (const auto& [args, message] : cases) {
        // A fresh config for each row keeps the values stored by one row from affecting the next,
        // as a leftover node id would for the --redis row.
        ServerConfig config;
        bool help = false;
        std::string error;
        // The expected message is printed on failure because it tells which row of the table went
        // wrong.
        EXPECT_FALSE(parseServerOptions(args, &config, &help, &error)) << message;
        EXPECT_EQ(error, message);
        // Holds for the row containing --help as well: the refusal returns before the flag is set.
        EXPECT_FALSE(help);
    }
}

TEST(ServerOptionsTable, HelpEndsTheCommandLineWhereAnOptionStands) {
    // The first vector is spelled out so that the element type of the list can be deduced; the
    // bare braces after it then convert to the same type. In the fourth row the scan stops at
    // index 2, so the "x" behind -h is never looked at. The last row has no node id and passes
    // because help is answered before that check.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-h"},
                                                 {"--help"},
                                                 {"--help", "--nonsense"},
                                                 {"--port", "1", "-h", "x"},
                                                 {"--redis", "redis://h", "--help"}}) {
        ServerConfig config;
        bool help = false;
        std::string error;
        EXPECT_TRUE(parseServerOptions(args, &config, &help, &error)) << args.back();
        EXPECT_TRUE(help) << args.back();
    }
    // As a value, --help is just text.
    ServerConfig config;
    // Starts as true to prove that the parser clears the flag itself.
    bool help = true;
    std::string error;
    // Here --help and -h stand at indexes 1 and 3. The scan looks at 0, 2 and then 4, which is the
    // end, so both are taken as values.
    ASSERT_TRUE(parseServerOptions({"--app-id", "--help", "--bind", "-h"}, &config, &help, &error))
        << error;
    EXPECT_FALSE(help);
    EXPECT_EQ(config.appId, "--help");
    EXPECT_EQ(config.bindAddress, "-h");
}

// Many of the values are the very ends of their ranges, which must be accepted: 64 threads, 1024
// queued bytes, 256 frame bytes, 0 refused messages and a heartbeat of 200.
TEST(ServerOptionsTable, EveryOptionIsReadAndTheLaterOfTwoWins) {
    ServerConfig config;
    bool help = false;
    std::string error;
    // ASSERT rather than EXPECT, since the field checks below mean little when parsing has stopped
    // halfway.
    ASSERT_TRUE(parseServerOptions({"--bind",
                                    "0.0.0.0",
                                    "--port",
                                    "1",
                                    "--port",
                                    "2",
                                    "--threads",
                                    "64",
                                    "--app-id",
                                    "a",
                                    "--regions",
                                    ",kr,,eu,",
                                    "--tls-cert",
                                    "c.pem",
                                    "--tls-key",
                                    "k.pem",
                                    "--max-connections",
                                    "7",
                                    "--handshakes-per-address",
                                    "3",
                                    "--max-queued-bytes",
                                    "1024",
                                    "--max-frame-bytes",
                                    "256",
                                    "--burst",
                                    "5",
                                    "--max-refused",
                                    "0",
                                    "--max-rooms",
                                    "8",
                                    "--rooms-per-connection",
                                    "2",
                                    "--redis",
                                    "redis://h",
                                    "--node-id",
                                    "n_1",
                                    "--heartbeat-ms",
                                    "200"},
                                   &config, &help, &error))
        << error;
    EXPECT_EQ(config.bindAddress, "0.0.0.0");
    // --port was given as 1 and then as 2; the items are applied in order, so the second value
    // overwrites the first.
    EXPECT_EQ(config.port, 2);
    EXPECT_EQ(config.threads, 64);
    EXPECT_EQ(config.appId, "a");
    // The value was ",kr,,eu,": the empty pieces at both ends and in the middle are dropped, and
    // the order of the names is kept.
    EXPECT_EQ(config.regions, (std::vector<std::string>{"kr", "eu"}));
    EXPECT_EQ(config.tlsCertificateFile, "c.pem");
    EXPECT_EQ(config.tlsPrivateKeyFile, "k.pem");
    EXPECT_EQ(config.maxConnections, 7u);
    EXPECT_EQ(config.maxHandshakesPerSource, 3u);
    EXPECT_EQ(config.maxQueuedBytes, 1024u);
    EXPECT_EQ(config.maxFrameBytes, 256u);
    // The whole number 5 is stored as a double, which holds it exactly, so comparing with == is
    // sound.
    EXPECT_EQ(config.messageBurst, 5.0);
    // Zero is a real setting here and must be stored as given, not taken to mean that the option
    // was left out.
    EXPECT_EQ(config.maxRefusedMessages, 0u);
    EXPECT_EQ(config.rooms.maxRooms, 8u);
    EXPECT_EQ(config.rooms.maxRoomsCreatedPerConnection, 2u);
    // The underscore is one of the two signs a node id may hold besides letters and digits.
    EXPECT_EQ(config.cluster.nodeId, "n_1");
    // count() gives the bare number of ticks, so this also fails if the field stops counting in
    // milliseconds.
    EXPECT_EQ(config.cluster.heartbeatTimeout.count(), 200);
}

}  // namespace
}  // namespace janggi::server
