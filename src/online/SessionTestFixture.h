// Test fixture for online sessions: a real room service on a free loopback
// port whose room requests the test watches as they arrive, and "sides" — a
// session manager with its own
// game-message queue, installation UUID and master flag — whose reports the
// test reads as the game's pump would, one text at a time.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/GameMessageQueue.h"
#include "online/PhotonManager.h"
#include "online/SessionMessages.h"
#include "server/Server.h"

namespace janggi::online::testing {

using namespace std::chrono_literals;

// One device: its session manager and what reached its game-message queue.
class Side {
  public:
    Side(const std::string& address, std::string uuid) : m_uuid(std::move(uuid)) {
        SessionHooks hooks;
        hooks.installationUuid = [this] { return m_uuid; };
        hooks.masterFlags = [this](bool master) { m_master.store(master ? 1 : 0); };
        hooks.post = [this](std::string text) { m_queue.append(std::move(text)); };
        manager = std::make_unique<PhotonManager>(hooks);
        manager->setServerAddress(address);
    }

    // Takes every queued text, as the pump would (one per call, equal texts
    // once).
    void drain() {
        while (m_queue.handleFirst([this](const std::string& text) { texts.push_back(text); })) {
        }
    }

    // The session reports ("setdatacom" codes) received so far, in order.
    std::vector<std::string> reports() {
        drain();
        std::vector<std::string> codes;
        for (const std::string& text : texts) {
            Json::Value envelope;
            Json::Value report;
            if (parseJsonText(text, &envelope) && envelope["cmd"] == "onsetdata" &&
                parseJsonText(envelope["rmsg"].asString(), &report)) {
                codes.push_back(report["setdatacom"].asString());
            }
        }
        return codes;
    }
    // The "rmsg" texts of the "onmessage" envelopes received so far.
    std::vector<std::string> messages() {
        drain();
        std::vector<std::string> found;
        for (const std::string& text : texts) {
            Json::Value envelope;
            if (parseJsonText(text, &envelope) && envelope["cmd"] == "onmessage") {
                found.push_back(envelope["rmsg"].asString());
            }
        }
        return found;
    }
    bool hasReport(const std::string& code) {
        for (const auto& r : reports()) {
            if (r == code) return true;
        }
        return false;
    }
    // -1 until a player entered the room, then 1 (master) or 0.
    int masterFlag() const { return m_master.load(); }

    std::unique_ptr<PhotonManager> manager;
    std::vector<std::string> texts;

  private:
    std::string m_uuid;
    std::atomic<int> m_master{-1};
    host::GameMessageQueue m_queue;
};

// Polls `done` every 5 ms; false after `timeout`.
inline bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The room requests a service received, in order.
class ServiceWatch {
  public:
    server::RoomObserver observer() {
        server::RoomObserver o;
        o.joinRandom = [this](const std::string&, const wire::JoinRandom& join) {
            const std::lock_guard lock(m_lock);
            m_joins.push_back(join);
        };
        o.createRoom = [this](const std::string&, const wire::CreateRoom& create) {
            const std::lock_guard lock(m_lock);
            m_creates.push_back(create);
        };
        return o;
    }
    std::vector<wire::JoinRandom> joins() const {
        const std::lock_guard lock(m_lock);
        return m_joins;
    }
    std::vector<std::string> joinFilters() const {
        std::vector<std::string> filters;
        for (const auto& join : joins()) filters.push_back(join.sqlFilter);
        return filters;
    }
    std::vector<wire::CreateRoom> roomsCreated() const {
        const std::lock_guard lock(m_lock);
        return m_creates;
    }

  private:
    mutable std::mutex m_lock;
    std::vector<wire::JoinRandom> m_joins;
    std::vector<wire::CreateRoom> m_creates;
};

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server::ServerConfig config;
        config.port = 0;
        config.regions = {"kr", "eu"};
        config.threads = 1;
        config.observer = watch.observer();
        configure(config);
        server = std::make_unique<server::Server>(config);
        ASSERT_TRUE(server->start());
        address = "ws://127.0.0.1:" + std::to_string(server->port());
    }

    void TearDown() override {
        // The threads post into the sides, so they end before the sides go.
        for (auto& side : sides) side->manager->stopServiceThread();
        EXPECT_TRUE(PhotonManager::waitForServiceThreads(5s)) << "a service thread kept running";
        sides.clear();
        if (server) server->stop();
    }

    // A fixture's own limits for its service.
    virtual void configure(server::ServerConfig&) {}

    Side& addSide(std::string uuid) {
        sides.push_back(std::make_unique<Side>(address, std::move(uuid)));
        return *sides.back();
    }

    std::unique_ptr<server::Server> server;
    ServiceWatch watch;
    std::string address;
    std::vector<std::unique_ptr<Side>> sides;
};

}  // namespace janggi::online::testing
