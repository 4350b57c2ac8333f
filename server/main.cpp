// janggi-server: the room service for online play and the version document,
// as a stand-alone program, alone or (with --redis) as one node of several.
// Stops cleanly on SIGINT or SIGTERM.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "server/Server.h"
#include "server/ServerOptions.h"
#include "server/cluster/ClusterRooms.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    janggi::server::ServerConfig config;
    bool help = false;
    std::string error;
    if (!janggi::server::parseServerOptions(args, &config, &help, &error)) {
        std::fprintf(stderr, "janggi-server: %s\n%s", error.c_str(),
                     janggi::server::serverUsage().c_str());
        return 2;
    }
    if (help) {
        std::fputs(janggi::server::serverUsage().c_str(), stdout);
        return 0;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGPIPE, SIG_IGN);
    if (!config.cluster.redisUrl.empty()) {
        config.roomService = janggi::server::cluster::makeClusterRoomService;
    }
    janggi::server::Server server(config);
    if (!server.start()) return 1;
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    JLOG_INFO("server", "stopping");
    server.stop();
    return 0;
}
