// The version gate of start-up: fetches the version document once, compares
// the lowest build number it names for this app with this build's number and
// keeps the outcome in three flags that the logo scene polls.
//
// The document is a JSON object {"APPS": {"<app id>": <lowest build>}} served
// at "/versioncheck/version.json" of the configured version server. A missing
// "APPS" or a missing app id counts as minimum 0 (the check passes). No answer,
// another status than 200 or a body that is not JSON from every server given
// leaves the check not done.
//
// Owner: the process; `getInstance()` creates it on first use, `closeInstance()`
// destroys it at teardown. Thread: main thread (the response arrives there
// through the engine's HTTP dispatch).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class VersionCheckManager {
  public:
    static constexpr const char* kDocumentPath = "/versioncheck/version.json";

    static VersionCheckManager* getInstance();
    static void closeInstance();

    // The server the document is fetched from: "http://host:port" or
    // "https://host:port" (a trailing '/' is dropped), or several separated by
    // commas, asked in order until one answers. Set before connect_cdn.
    void setServer(std::string_view server);
    // The server asked now (the first before connect_cdn).
    const std::string& getServer() const;
    // The full address of the document on the server asked now.
    std::string documentUrl() const;

    // Clears done and ok, keeps both arguments and sends the request.
    void connect_cdn(const std::string& appId, std::int32_t version);
    // Reads a response body.
    void setJson(std::string_view text);

    bool isVersionCheckDone() const { return m_done; }
    bool isVersionCheckOk() const { return m_ok; }
    bool isVersionCheckEnd() const { return m_end; }
    void setVersionCheckEnd(bool end) { m_end = end; }
    const std::string& getAppId() const { return m_appId; }
    std::int32_t getVersion() const { return m_version; }

    VersionCheckManager() = default;
    ~VersionCheckManager();
    VersionCheckManager(const VersionCheckManager&) = delete;
    VersionCheckManager& operator=(const VersionCheckManager&) = delete;

  private:
    // Sends the request to the server at m_asking.
    void ask();
    // That server gave no usable answer: the next one is asked, if any.
    void askNext();

    std::vector<std::string> m_servers;
    std::size_t m_asking = 0;
    std::string m_appId;
    std::int32_t m_version = 0;
    bool m_done = false;
    bool m_ok = false;
    bool m_end = false;
    // Shared with the request's callback, which may run after the manager is
    // gone (closed at teardown while a request is in flight): it then does nothing.
    std::shared_ptr<VersionCheckManager*> m_self = std::make_shared<VersionCheckManager*>(this);

    static VersionCheckManager* m_Instance_versioncheck;
};
