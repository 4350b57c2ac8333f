// The desktop stand-in for the platform's game services: sign-in as the local
// user, achievements and the win leaderboard kept in "game_services.json", and
// the cloud copy of the save data kept in "cloud_save.json", both in the
// writable folder. It answers the game's JSON commands with the same replies
// and later reports (through the game-message queue) as the phone's services:
// {"ret_code": "0"} now, then e.g. {"cmd":"googlelogin","ret_code":"0"}.
// Signing in hands the stored cloud copy back to the game as a "checksavedata"
// session report, so a save restored on another launch is offered the same way.
//
// Owner: the desktop host. Thread: main thread (the command function's thread).
#pragma once

#include <functional>
#include <map>
#include <string>

namespace janggi::desktop {

class LocalGameServices {
  public:
    // Where later reports go; the game-message queue in the program.
    using Poster = std::function<void(std::string text)>;

    // `folder` ends in '/' (empty: nothing is kept on disk); `userName` is the
    // name signed in as.
    LocalGameServices(std::string folder, std::string userName, Poster post);

    // One command (JSON text) in, the reply (JSON text) out; empty when the
    // command is not a JSON object, so the caller answers "50001".
    std::string handle(const std::string& commandJson);

    bool signedIn() const { return m_signedIn; }
    // Unlocked achievements with their latest count or grade.
    const std::map<std::string, int>& achievements() const { return m_achievements; }
    int leaderboardWins() const { return m_leaderboardWins; }

  private:
    void loadState();
    bool saveState() const;
    void post(const std::string& text) const;

    std::string m_folder;
    std::string m_userName;
    Poster m_post;
    bool m_signedIn = false;
    bool m_loaded = false;
    std::map<std::string, int> m_achievements;
    int m_leaderboardWins = 0;
};

}  // namespace janggi::desktop
