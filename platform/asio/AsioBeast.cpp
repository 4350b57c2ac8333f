// The compiled parts of Boost.Asio (with its TLS streams) and Boost.Beast,
// built once here instead of in every unit that uses them: the targets that
// link janggi_asio compile against the headers only.
#include <boost/asio/impl/src.hpp>
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/beast/src.hpp>
