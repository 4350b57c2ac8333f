#include "web/VersionCheckManager.h"

#include <json/json.h>

#include <utility>

#include "HttpClient.h"
#include "util/JsonText.h"
#include "util/Log.h"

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

VersionCheckManager::~VersionCheckManager() { *m_self = nullptr; }

void VersionCheckManager::setServer(std::string_view server) {
    m_server = std::string(server);
    while (!m_server.empty() && m_server.back() == '/') m_server.pop_back();
}

std::string VersionCheckManager::documentUrl() const { return m_server + kDocumentPath; }

void VersionCheckManager::connect_cdn(const std::string& appId, std::int32_t version) {
    m_done = false;
    m_ok = false;
    m_appId = appId;
    m_version = version;
    if (m_server.empty()) {
        JLOG_WARN(kTag, "no version server is configured");
        return;
    }
    e2d::network::HttpRequest request;
    request.type = e2d::network::HttpRequest::Type::Get;
    request.url = documentUrl();
    request.tag = "versioncheck";
    request.callback = [self = m_self](const e2d::network::HttpResponse& response) {
        VersionCheckManager* manager = *self;
        if (manager == nullptr) return;
        if (!response.succeed || response.responseCode != 200) {
            JLOG_WARN(kTag, "no version document (status %ld%s%s)", response.responseCode,
                      response.errorBuffer.empty() ? "" : ": ", response.errorBuffer.c_str());
            return;
        }
        manager->setJson(std::string_view(response.data.data(), response.data.size()));
    };
    JLOG_INFO(kTag, "asking %s", request.url.c_str());
    e2d::network::HttpClient::getInstance().send(std::move(request));
}

void VersionCheckManager::setJson(std::string_view text) {
    Json::Value root;
    if (!parseJsonText(text, &root)) {
        JLOG_WARN(kTag, "the version document is not JSON");
        return;
    }
    Json::Int64 minimum = 0;
    if (root.isObject() && root["APPS"].isObject()) {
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
