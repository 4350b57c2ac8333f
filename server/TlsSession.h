// Starts the WebSocket session of an upgraded TLS connection (TlsSession.cpp
// instantiates the session for the TLS stream).
#pragma once

#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include "server/HttpAnswer.h"
#include "server/ServerCore.h"

namespace janggi::server {

using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;

void startTlsSession(ServerCore& core, TlsStream&& stream, ConnectionSlot slot,
                     HttpRequest upgrade);

}  // namespace janggi::server
