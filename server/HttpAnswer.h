// The answer to a plain HTTP request on the service's port: the version
// document at its one fixed path, 404 for any other path, 405 for other
// methods. No part of the request names a file. Pure; any thread.
#pragma once

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include "server/ServerConfig.h"

namespace janggi::server {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

HttpResponse answerHttp(const ServerConfig& config, const HttpRequest& request);
// The answer to any request, WebSocket upgrades included, while the service
// is at a connection limit: 503, try again later.
HttpResponse busyAnswer(const HttpRequest& request);

}  // namespace janggi::server
