/*
 * Copies bytes between room clients and the service and decodes the client side on the way. An
 * accept thread gives each client a Link with two sockets and two copying threads, one per
 * direction. Bytes from the client are forwarded first, then cut into WebSocket frames, and
 * decoded binary payloads are stored under m_lock, where the accessors read them. When either
 * copying thread ends it shuts both sockets, which ends the other; the descriptors of a link are
 * closed only in the destructor, after both threads are joined.
 */
#include "online/RoomServiceTap.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "util/Log.h"

namespace janggi::online {

namespace {

// The largest payload taken, 1 MiB; a frame announcing more ends its link, which bounds what
// `pending` must hold.
constexpr std::size_t kMaxFramePayload = 1 << 20;

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error return instead of a SIGPIPE that would end the test
        // process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

int connectLoopback(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// One relayed connection. It is held by unique_ptr because its threads keep a reference to it,
// which must stay valid while m_links grows.
struct RoomServiceTap::Link {
    int clientFd = -1;
    int serviceFd = -1;
    std::thread up;
    std::thread down;

    // Shutting down wakes a thread blocked in recv but keeps the descriptor numbers taken, so a
    // thread still running cannot touch a new socket that was given the same number.
    void shut() const {
        ::shutdown(clientFd, SHUT_RDWR);
        ::shutdown(serviceFd, SHUT_RDWR);
    }
};

// On any failure m_listenFd stays -1, listening() is false and no thread is started. Port 0 lets
// the system choose a free port, which getsockname then reads back.
RoomServiceTap::RoomServiceTap(std::uint16_t servicePort) : m_servicePort(servicePort) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = 0;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        ::close(fd);
        return;
    }
    m_listenFd = fd;
    m_port = ntohs(addr.sin_port);
    // Started last, because the accept thread reads m_listenFd without a lock.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

RoomServiceTap::~RoomServiceTap() {
    m_stopping.store(true);
    // The accept thread must be gone before the links are walked: it adds to m_links and starts
    // their threads, and this loop takes no lock.
    if (m_acceptor.joinable()) m_acceptor.join();
    if (m_listenFd >= 0) ::close(m_listenFd);
    for (auto& link : m_links) {
        link->shut();
        if (link->up.joinable()) link->up.join();
        if (link->down.joinable()) link->down.join();
        ::close(link->clientFd);
        ::close(link->serviceFd);
    }
}

void RoomServiceTap::acceptLoop() {
    while (!m_stopping.load()) {
        pollfd p{m_listenFd, POLLIN, 0};
        // The 20 ms limit lets the loop look at m_stopping again when no client comes; without it
        // the destructor's join could wait forever.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int clientFd = ::accept(m_listenFd, nullptr, nullptr);
        if (clientFd < 0) continue;
        const int serviceFd = connectLoopback(m_servicePort);
        if (serviceFd < 0) {
            ::close(clientFd);
            continue;
        }
        auto link = std::make_unique<Link>();
        link->clientFd = clientFd;
        link->serviceFd = serviceFd;
        // Taken before the move below, since `link` is empty afterwards; the Link itself stays
        // where it is.
        Link& l = *link;
        {
            const std::lock_guard lock(m_lock);
            m_links.push_back(std::move(link));
        }
        l.up = std::thread([this, &l] { relayUp(l); });
        l.down = std::thread([&l] {
            std::uint8_t buffer[4096];
            for (;;) {
                const ssize_t n = ::recv(l.serviceFd, buffer, sizeof buffer, 0);
                if (n <= 0 || !writeAll(l.clientFd, buffer, static_cast<std::size_t>(n))) break;
            }
            l.shut();
        });
    }
}

void RoomServiceTap::relayUp(Link& link) {
    std::vector<std::uint8_t> pending;
    bool upgraded = false;
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(link.clientFd, buffer, sizeof buffer, 0);
        // The bytes go on exactly as received, still masked, and before they are parsed. The
        // service can therefore answer a request slightly before requests() shows it.
        if (n <= 0 || !writeAll(link.serviceFd, buffer, static_cast<std::size_t>(n))) break;
        pending.insert(pending.end(), buffer, buffer + n);
        if (!upgraded) {
            static constexpr char kEnd[] = "\r\n\r\n";
            // The header may arrive in several reads, so the search runs over all bytes gathered
            // so far. kEnd + 4 leaves out the literal's closing zero.
            const auto end = std::search(pending.begin(), pending.end(), kEnd, kEnd + 4);
            if (end == pending.end()) continue;
            pending.erase(pending.begin(), end + 4);
            // Bytes behind the header may already be the first frame, so control goes on into the
            // frame loop.
            upgraded = true;
        }
        // WebSocket frames from a client: masked, one message per frame.
        for (;;) {
            // Every break in this loop means the frame is not complete yet. Nothing has been
            // erased, so the next read starts again at the frame's first byte.
            if (pending.size() < 2) break;
            const int opcode = pending[0] & 0x0F;
            const bool masked = (pending[1] & 0x80) != 0;
            std::uint64_t length = pending[1] & 0x7F;
            std::size_t pos = 2;
            // Lengths up to 125 stand in the 7 bits themselves; 126 means that two length bytes
            // follow and 127 that eight do, highest first. For 126, 0x01, 0x2C the length is 256 +
            // 44 = 300 and `pos` is 4; a mask key then moves the payload's start to 8.
            if (length == 126) {
                if (pending.size() < 4) break;
                length = (std::uint64_t{pending[2]} << 8) | pending[3];
                pos = 4;
            } else if (length == 127) {
                if (pending.size() < 10) break;
                length = 0;
                for (std::size_t i = 2; i < 10; ++i) length = (length << 8) | pending[i];
                pos = 10;
            }
            // Tested before the length is added to `pos`, so a huge 64-bit value cannot wrap the
            // sum.
            if (length > kMaxFramePayload) return link.shut();
            std::uint8_t key[4] = {};
            if (masked) {
                if (pending.size() < pos + 4) break;
                std::memcpy(key, pending.data() + pos, 4);
                pos += 4;
            }
            const auto size = static_cast<std::size_t>(length);
            if (pending.size() < pos + size) break;
            std::vector<std::uint8_t> payload(
                pending.begin() + static_cast<std::ptrdiff_t>(pos),
                pending.begin() + static_cast<std::ptrdiff_t>(pos + size));
            if (masked) {
                // Undoes the client's mask, whose four key bytes repeat along the payload.
                for (std::size_t i = 0; i < size; ++i) payload[i] ^= key[i % 4];
            }
            // Opcode 2 is a binary message. Other frames, such as ping or close, are only removed
            // from `pending`.
            if (opcode == 2) record(payload);
            pending.erase(pending.begin(),
                          pending.begin() + static_cast<std::ptrdiff_t>(pos + size));
        }
    }
    link.shut();
}

void RoomServiceTap::record(const std::vector<std::uint8_t>& payload) {
    auto frame = wire::decodeFrame(payload);
    // A payload that does not decode is left out of the record, and the relay goes on.
    if (!frame) return;
    const std::lock_guard lock(m_lock);
    m_requests.push_back(std::move(*frame));
}

std::vector<wire::Frame> RoomServiceTap::requests() const {
    // The caller gets a copy made under the lock, so it can read it while relay threads add more.
    const std::lock_guard lock(m_lock);
    return m_requests;
}

std::vector<std::string> RoomServiceTap::joinFilters() const {
    std::vector<std::string> filters;
    for (const auto& frame : requests()) {
        if (const auto* join = std::get_if<wire::JoinRandom>(&frame.message)) {
            filters.push_back(join->sqlFilter);
        }
    }
    return filters;
}

std::vector<wire::CreateRoom> RoomServiceTap::roomsCreated() const {
    std::vector<wire::CreateRoom> rooms;
    for (const auto& frame : requests()) {
        if (const auto* create = std::get_if<wire::CreateRoom>(&frame.message)) {
            rooms.push_back(*create);
        }
    }
    return rooms;
}

}  // namespace janggi::online
