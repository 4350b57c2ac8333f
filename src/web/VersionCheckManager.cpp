/*
 * Asks a list of servers in turn for a JSON document and decides from it whether this build is
 * recent enough. connect_cdn resets the outcome and sends a request to the first server; the
 * response callback then either hands the body to setJson or moves on through askNext. m_asking is
 * the cursor they share: the address asked and the choice of the next server both follow from it.
 * Servers have to be set before connect_cdn, and the outcome arrives later, when the HTTP client
 * runs the callback.
 */
#include "web/VersionCheckManager.h"

#include <json/json.h>

#include <utility>

#include "base/JsonText.h"
#include "base/Log.h"
#include "engine2d/network/HttpClient.h"

namespace {
constexpr const char* kTag = "version";
}

VersionCheckManager* VersionCheckManager::m_Instance_versioncheck = nullptr;

VersionCheckManager* VersionCheckManager::getInstance() {
    if (m_Instance_versioncheck == nullptr) m_Instance_versioncheck = new VersionCheckManager();
    return m_Instance_versioncheck;
}

void VersionCheckManager::closeInstance() {
    delete m_Instance_versioncheck;
    m_Instance_versioncheck = nullptr;
}

// Each request callback holds its own copy of the shared pointer, so the cell it points to
// outlives the manager. Nulling the cell is how a late callback learns that nobody is left to
// call.
VersionCheckManager::~VersionCheckManager() { *m_self = nullptr; }

void VersionCheckManager::setServer(std::string_view servers) {
    m_servers.clear();
    m_asking = 0;
    // Without a further comma, substr takes the whole rest and the loop ends. Empty pieces are
    // skipped, so "a/,,b" gives "a" and "b".
    while (true) {
        const std::size_t comma = servers.find(',');
        std::string server(servers.substr(0, comma));
        while (!server.empty() && server.back() == '/') server.pop_back();
        if (!server.empty()) m_servers.push_back(std::move(server));
        if (comma == std::string_view::npos) break;
        servers.remove_prefix(comma + 1);
    }
}

const std::string& VersionCheckManager::getServer() const {
    // Static because the result is a reference, which must stay valid after the call.
    static const std::string none;
    return m_asking < m_servers.size() ? m_servers[m_asking] : none;
}

std::string VersionCheckManager::documentUrl() const { return getServer() + kDocumentPath; }

void VersionCheckManager::connect_cdn(const std::string& appId, std::int32_t version) {
    m_done = false;
    m_ok = false;
    m_appId = appId;
    m_version = version;
    m_asking = 0;
    if (m_servers.empty()) {
        JLOG_WARN(kTag, "no version server is configured");
        return;
    }
    ask();
}

void VersionCheckManager::ask() {
    e2d::network::HttpRequest request;
    request.type = e2d::network::HttpRequest::Type::Get;
    request.url = documentUrl();
    request.tag = "versioncheck";
    request.callback = [self = m_self](const e2d::network::HttpResponse& response) {
        VersionCheckManager* manager = *self;
        if (manager == nullptr) return;
        if (!response.succeed || response.responseCode != 200) {
            JLOG_WARN(kTag, "no version document from %s (status %ld%s%s)",
                      manager->getServer().c_str(), response.responseCode,
                      response.errorBuffer.empty() ? "" : ": ", response.errorBuffer.c_str());
            manager->askNext();
            return;
        }
        manager->setJson(std::string_view(response.data.data(), response.data.size()));
        // A body that setJson refuses leaves m_done false, so a 200 with an unusable body also
        // leads to the next server.
        if (!manager->m_done) manager->askNext();
    };
    JLOG_INFO(kTag, "asking %s", request.url.c_str());
    e2d::network::HttpClient::getInstance().send(std::move(request));
}

void VersionCheckManager::askNext() {
    if (m_asking + 1 >= m_servers.size()) return;
    ++m_asking;
    ask();
}

void VersionCheckManager::setJson(std::string_view text) {
    Json::Value root;
    if (!parseJsonText(text, &root)) {
        JLOG_WARN(kTag, "the version document is not JSON");
        return;
    }
    Json::Int64 minimum = 0;
    if (root.isObject() && root["APPS"].isObject()) {
        // A missing id yields a null value, which is not integral, so the minimum stays 0, as it
        // does for a string.
        const Json::Value& entry = root["APPS"][m_appId];
        if (entry.isIntegral()) {
            // A whole number beyond the signed 64-bit range (18446744073709551615,
            // 1.5e19) names no build: the body is bad and the check stays not done.
            if (!entry.isInt64()) {
                JLOG_WARN(kTag, "the version document's lowest build is out of range");
                return;
            }
            minimum = entry.asInt64();
        }
    }
    m_done = true;
    m_ok = m_version >= minimum;
    JLOG_INFO(kTag, "build %d, lowest playable %lld: %s", m_version,
              static_cast<long long>(minimum), m_ok ? "ok" : "outdated");
}
