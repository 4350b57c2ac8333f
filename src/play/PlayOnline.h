// What the play screen of an online match hears from the opponent and the
// session, handed to its match controller: the opponent's text messages
// (giving up, rematch, its record) and binary packets (moves, readiness,
// sides, the hour, pauses), and the session's reports that the opponent left
// the room or the connection dropped.
//
// The opponent is not trusted: texts go through the guarded JSON reader, a
// damaged packet is dropped, and the record's grade and totals are kept in
// range before the screen shows them. What the controller itself refuses (a
// move out of turn or against the rules) ends the match there.
//
// `PlayOnline` is the listener, testable without a screen; `PlayOnlineNode`
// puts one in a scene: it registers with the game-message dispatcher while the
// scene is on screen and owns the controller's link to the opponent.
//
// Owner: the online play screen's scene (PlayOnlineNode). Thread: main thread.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine2d/scene/Node.h"
#include "match/MatchLink.h"
#include "online/VkPlayGameListener.h"

class StageSolver;

namespace janggi::online {
class VkPlayGameDispatcher;
}

namespace play {

// One trace line: its kind and fields (the wall clock in ms is added, so
// that two games' traces can be laid side by side).
using OnlineTrace = std::function<void(const std::string& kind, Json::Value fields)>;

class PlayOnline final : public janggi::online::VkPlayGameListener {
  public:
    // `solver`: the running match's controller, or null between matches.
    explicit PlayOnline(std::function<StageSolver*()> solver, OnlineTrace trace = {})
        : m_solver(std::move(solver)), m_trace(std::move(trace)) {}

    void setSolver(std::function<StageSolver*()> solver) { m_solver = std::move(solver); }

    void onMessage(const std::string& text) override;
    void onSetData(const std::string& text) override;

    // Texts from the opponent that were dropped as damaged or hostile.
    int refused() const { return m_refused; }

  private:
    void trace(const char* kind, Json::Value fields) const;
    void refuse(const char* what);

    std::function<StageSolver*()> m_solver;
    OnlineTrace m_trace;
    int m_refused = 0;
};

// The controller's link with every packet and text it sends traced.
class TracedMatchLink final : public MatchLink {
  public:
    TracedMatchLink(std::unique_ptr<MatchLink> link, OnlineTrace trace)
        : m_link(std::move(link)), m_trace(std::move(trace)) {}
    void sendMultiByte(const std::uint8_t* bytes, std::size_t length) override;
    void sendPeerMessage(const PeerMessage& message) override;
    void leaveMatch() override;

  private:
    std::unique_ptr<MatchLink> m_link;
    OnlineTrace m_trace;
};

// Wall-clock milliseconds since the epoch.
std::int64_t wallClockMs();

class PlayOnlineNode final : public e2d::Node {
  public:
    // The dispatcher the listener registers with, or null once the
    // application is torn down (the scene may outlive it).
    using DispatcherGetter = std::function<janggi::online::VkPlayGameDispatcher*()>;

    // Takes the link the controller sends through; `solver` as above.
    static PlayOnlineNode* create(DispatcherGetter dispatcher, std::unique_ptr<MatchLink> link,
                                  std::function<StageSolver*()> solver, OnlineTrace trace = {});
    MatchLink* link() const { return m_link.get(); }
    PlayOnline& listener() { return m_listener; }

    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

  private:
    PlayOnlineNode(DispatcherGetter dispatcher, std::unique_ptr<MatchLink> link,
                   std::function<StageSolver*()> solver, OnlineTrace trace);
    ~PlayOnlineNode() override;
    void detach();

    DispatcherGetter m_dispatcher;
    std::unique_ptr<MatchLink> m_link;
    PlayOnline m_listener;
    bool m_registered = false;
};

}  // namespace play
