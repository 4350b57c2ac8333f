/*
 * Turns the opponent's texts and the session's reports into calls on the match controller, and
 * traces traffic in both directions. Incoming text is decoded in `onMessage` and reaches the
 * controller as a packet or as a message with its record clamped; what cannot be decoded ends in
 * `refuse`. Outgoing calls pass through `TracedMatchLink`, which writes its trace line before
 * forwarding. `PlayOnlineNode` owns both ends and ties the listener's registration to the scene's
 * enter and exit callbacks. Controller and dispatcher are fetched through getters at each use, so
 * neither pointer is kept between calls.
 */
#include "play/PlayOnline.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "base/JsonText.h"
#include "base/Log.h"
#include "match/MatchLink.h"
#include "match/MatchPacket.h"
#include "match/StageSolver.h"
#include "online/SessionMessages.h"
#include "online/VkPlayGameDispatcher.h"

namespace play {

namespace {

constexpr const char* kTag = "play";
constexpr int kTopGrade = 17;

}  // namespace

// Uses the system clock, which can jump when the device time is adjusted: good for lining up
// traces, not for measuring durations.
std::int64_t wallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void PlayOnline::trace(const char* kind, Json::Value fields) const {
    if (!m_trace) return;
    fields["wall_ms"] = static_cast<Json::Int64>(wallClockMs());
    m_trace(kind, std::move(fields));
}

void PlayOnline::refuse(const char* what) {
    ++m_refused;
    JLOG_WARN(kTag, "the opponent's %s; dropped", what);
    Json::Value f(Json::objectValue);
    f["what"] = what;
    trace("online_refused", std::move(f));
}

// Without a controller, or in another game mode, the text is ignored and not counted as refused.
// Otherwise `mg_byte` carries a hex packet and every other command goes on as a parsed message.
void PlayOnline::onMessage(const std::string& text) {
    StageSolver* solver = m_solver ? m_solver() : nullptr;
    if (solver == nullptr || solver->gamemode() != MODE_ONLINE) return;
    PeerMessage message;
    std::string packetHex;
    if (!janggi::online::parsePeerMessage(text, &message, &packetHex)) {
        refuse("message is not one of ours");
        return;
    }
    Json::Value f(Json::objectValue);
    if (message.cmd == "mg_byte") {
        const auto packet = decodeMatchPacketHex(packetHex);
        if (!packet) {
            refuse("packet is damaged");
            return;
        }
        // Traced before `onPacket`, so the line shows the state in which the packet arrived, not
        // the one it led to.
        f["code"] = packet->code;
        f["state"] = static_cast<int>(solver->state());
        trace("online_recv", std::move(f));
        solver->onPacket(*packet);
        return;
    }
    // The opponent chooses this text, so its share of the trace line is capped: a 40-character
    // command is logged as its first 16, while the controller still gets it whole.
    f["cmd"] = message.cmd.size() <= 16 ? message.cmd : message.cmd.substr(0, 16);
    trace("online_recv", std::move(f));
    // The record is shown on this screen: keep it within what the screen draws.
    if (message.level) message.level = std::clamp(*message.level, 0, kTopGrade);
    // Totals have a lower bound only: -5 wins become 0 and 5000 stay 5000. A field the message
    // lacks stays absent.
    if (message.wins) message.wins = std::max(*message.wins, 0);
    if (message.losses) message.losses = std::max(*message.losses, 0);
    solver->onPeerMessage(message);
}

// Unreadable reports are skipped without touching `m_refused`, which counts the opponent's
// messages only. Codes other than the two below are traced and go no further.
void PlayOnline::onSetData(const std::string& text) {
    StageSolver* solver = m_solver ? m_solver() : nullptr;
    if (solver == nullptr || solver->gamemode() != MODE_ONLINE) return;
    Json::Value report;
    if (!parseJsonText(text, &report) || !report.isObject()) return;
    std::string code;
    if (!readString(report, "setdatacom", &code)) return;
    Json::Value f(Json::objectValue);
    f["report"] = code.size() <= 16 ? code : code.substr(0, 16);
    trace("online_report", std::move(f));
    if (code == "oppout") {
        solver->onOpponentLeft();
    } else if (code == "disconroom") {
        solver->onDisconnected();
    }
}

// `trace` is copied into both the link and the listener; moving it into the first would leave the
// second without a usable trace.
PlayOnlineNode::PlayOnlineNode(DispatcherGetter dispatcher, std::unique_ptr<MatchLink> link,
                               std::function<StageSolver*()> solver, OnlineTrace trace)
    : m_dispatcher(std::move(dispatcher)),
      m_link(std::make_unique<TracedMatchLink>(std::move(link), trace)),
      m_listener(std::move(solver), trace) {}

// The dispatcher was given the address of `m_listener`, so it has to be unregistered before the
// members are destroyed.
PlayOnlineNode::~PlayOnlineNode() { detach(); }

PlayOnlineNode* PlayOnlineNode::create(DispatcherGetter dispatcher, std::unique_ptr<MatchLink> link,
                                       std::function<StageSolver*()> solver, OnlineTrace trace) {
    auto* node = new PlayOnlineNode(std::move(dispatcher), std::move(link), std::move(solver),
                                    std::move(trace));
    // Deleted directly, because the node has not been handed to autorelease yet.
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// With no dispatcher the flag stays false, so a later enter tries again; once it is set, a
// repeated enter does not register twice.
void PlayOnlineNode::onEnter() {
    e2d::Node::onEnter();
    if (m_registered) return;
    if (auto* dispatcher = m_dispatcher ? m_dispatcher() : nullptr) {
        dispatcher->addVkPlayGameListener(&m_listener);
        m_registered = true;
    }
}

// Stops delivery as soon as the leaving transition starts. `onExit` and the destructor call
// `detach` again for paths that skip this callback, and the flag makes the repeats harmless.
void PlayOnlineNode::onExitTransitionDidStart() {
    e2d::Node::onExitTransitionDidStart();
    detach();
}

void PlayOnlineNode::onExit() {
    e2d::Node::onExit();
    detach();
}

void PlayOnlineNode::detach() {
    if (!m_registered) return;
    m_registered = false;
    if (auto* dispatcher = m_dispatcher ? m_dispatcher() : nullptr) {
        dispatcher->removeVkPlayGameListener(&m_listener);
    }
}

// The packet is decoded only to put its code in the trace. Bytes that do not decode are logged as
// -1 and still sent unchanged.
void TracedMatchLink::sendMultiByte(const std::uint8_t* bytes, std::size_t length) {
    if (m_trace) {
        Json::Value f(Json::objectValue);
        const auto packet = decodeMatchPacket(bytes, length);
        f["code"] = packet ? packet->code : -1;
        f["wall_ms"] = static_cast<Json::Int64>(wallClockMs());
        m_trace("online_send", std::move(f));
    }
    if (m_link) m_link->sendMultiByte(bytes, length);
}

void TracedMatchLink::sendPeerMessage(const PeerMessage& message) {
    if (m_trace) {
        Json::Value f(Json::objectValue);
        f["cmd"] = message.cmd;
        f["wall_ms"] = static_cast<Json::Int64>(wallClockMs());
        m_trace("online_send", std::move(f));
    }
    if (m_link) m_link->sendPeerMessage(message);
}

void TracedMatchLink::leaveMatch() {
    if (m_trace) {
        Json::Value f(Json::objectValue);
        f["cmd"] = "leavematch";
        f["wall_ms"] = static_cast<Json::Int64>(wallClockMs());
        m_trace("online_send", std::move(f));
    }
    if (m_link) m_link->leaveMatch();
}

}  // namespace play
