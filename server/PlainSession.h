// Starts the WebSocket session of an upgraded plain connection (PlainSession.cpp
// instantiates the session for the bare TCP stream).
#pragma once

#include <boost/beast/core/tcp_stream.hpp>

#include "server/HttpAnswer.h"
#include "server/ServerCore.h"

namespace janggi::server {

void startPlainSession(ServerCore& core, boost::beast::tcp_stream&& stream, ConnectionSlot slot,
                       HttpRequest upgrade);

}  // namespace janggi::server
