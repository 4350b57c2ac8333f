/*
 * Builds complete HTTP answers in memory and leaves sending them to the caller. answerHttp()
 * checks the method, then the path, then where the document comes from, and the first check that
 * fails decides the status. A set versionFile wins over versionDocument and is read anew for each
 * request that reaches it. Both functions turn keep-alive off in their answers.
 */
#include "server/HttpAnswer.h"

#include <fstream>

#include "base/Log.h"

namespace janggi::server {

namespace http = boost::beast::http;

namespace {

constexpr std::size_t kMaxVersionDocumentBytes = 1 << 20;
constexpr const char* kVersionPath = "/versioncheck/version.json";

}  // namespace

HttpResponse busyAnswer(const HttpRequest& req) {
    HttpResponse res{http::status::service_unavailable, req.version()};
    res.keep_alive(false);
    res.set(http::field::server, "janggi-server");
    res.set(http::field::content_type, "text/plain");
    res.set(http::field::retry_after, "5");
    res.body() = "service busy, try again later\n";
    res.prepare_payload();
    return res;
}

HttpResponse answerHttp(const ServerConfig& config, const HttpRequest& req) {
    HttpResponse res;
    res.version(req.version());
    res.keep_alive(false);
    res.set(http::field::server, "janggi-server");
    // prepare_payload() derives Content-Length from the body, so it has to run after the body is
    // set.
    const auto status = [&](http::status s, std::string body, const char* type) {
        res.result(s);
        res.set(http::field::content_type, type);
        res.body() = std::move(body);
        res.prepare_payload();
    };
    if (req.method() != http::verb::get) {
        status(http::status::method_not_allowed, "method not allowed\n", "text/plain");
        return res;
    }
    // The target is compared whole, so the right path with a query string after it also gets 404.
    if (req.target() != kVersionPath ||
        (config.versionFile.empty() && config.versionDocument.empty())) {
        status(http::status::not_found, "not found\n", "text/plain");
        return res;
    }
    if (config.versionFile.empty()) {
        status(http::status::ok, config.versionDocument, "application/json");
        res.set(http::field::cache_control, "no-cache");
        return res;
    }
    std::ifstream in(config.versionFile, std::ios::binary);
    std::string body;
    if (in) {
        // Room for one byte over the limit: a file of exactly 1048576 bytes passes, while a longer
        // one fills 1048577 and is refused below.
        body.resize(kMaxVersionDocumentBytes + 1);
        in.read(body.data(), static_cast<std::streamsize>(body.size()));
        body.resize(static_cast<std::size_t>(in.gcount()));
    }
    // A file shorter than the buffer ends the read with both eof and fail set, which is the normal
    // case. Fail without eof means that the file did not open or the read broke off.
    if (!in && !in.eof()) {
        JLOG_WARN("server", "version document %s cannot be read", config.versionFile.c_str());
        status(http::status::not_found, "not found\n", "text/plain");
    } else if (body.size() > kMaxVersionDocumentBytes) {
        JLOG_WARN("server", "version document %s is over 1 MiB", config.versionFile.c_str());
        status(http::status::internal_server_error, "version document too large\n", "text/plain");
    } else {
        status(http::status::ok, std::move(body), "application/json");
        res.set(http::field::cache_control, "no-cache");
    }
    return res;
}

}  // namespace janggi::server
