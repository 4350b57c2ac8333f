/*
 * Wraps one hiredis context: opens and prepares it, queues commands and copies the replies into
 * plain values. command() is append() followed by readReply(); a subscriber instead waits on fd(),
 * calls readAvailable() and then drains nextBuffered(). They share m_context: a call that fails on
 * the connection closes it and leaves null behind, so later calls fail at once until connect()
 * runs again.
 */
#include "server/cluster/RedisConnection.h"

#include <hiredis/hiredis.h>
#include <pthread.h>

#include <csignal>
#include <ctime>

#include <sys/time.h>

namespace janggi::server::cluster {
namespace {

// tv_usec must stay below one million, so whole seconds are split off: 1500 ms becomes 1 s and
// 500000 us.
timeval toTimeval(std::chrono::milliseconds ms) {
    timeval tv{};
    tv.tv_sec = static_cast<decltype(tv.tv_sec)>(ms.count() / 1000);
    tv.tv_usec = static_cast<decltype(tv.tv_usec)>((ms.count() % 1000) * 1000);
    return tv;
}

// hiredis writes with write(2): a Redis that went away would raise SIGPIPE
// and end the process. For the time of one call the signal is blocked in
// this thread, and one it raised is taken back before unblocking.
class NoPipeSignal {
  public:
    NoPipeSignal() {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        // A SIGPIPE pending before this call was not raised by it, so the destructor must leave
        // that one in place.
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_set, &m_old);
    }
    ~NoPipeSignal() {
        if (!m_wasPending) {
            const timespec zero{};
            // The zero time-out makes this a poll that ends once no SIGPIPE is left. It must run
            // before the old mask returns, or the signal would be delivered at that moment.
            while (sigtimedwait(&m_set, nullptr, &zero) > 0) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    NoPipeSignal(const NoPipeSignal&) = delete;
    NoPipeSignal& operator=(const NoPipeSignal&) = delete;

  private:
    sigset_t m_set;
    sigset_t m_old;
    bool m_wasPending = false;
};

// Copies the whole tree, calling itself for array elements, so the hiredis object can be freed
// right after. Null, a nil reply and types without a case come out as Nil.
RedisReply convert(const redisReply* r) {
    RedisReply out;
    if (!r) return out;
    switch (r->type) {
        case REDIS_REPLY_STRING:
            out.type = RedisReply::Type::String;
            out.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_STATUS:
            out.type = RedisReply::Type::Status;
            out.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_ERROR:
            out.type = RedisReply::Type::Error;
            out.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_INTEGER:
            out.type = RedisReply::Type::Integer;
            out.integer = r->integer;
            break;
        case REDIS_REPLY_ARRAY:
            out.type = RedisReply::Type::Array;
            out.items.reserve(r->elements);
            for (std::size_t i = 0; i < r->elements; ++i)
                out.items.push_back(convert(r->element[i]));
            break;
        default:
            break;
    }
    return out;
}

}  // namespace

RedisConnection::~RedisConnection() { close(); }

void RedisConnection::close() {
    if (m_context) redisFree(m_context);
    m_context = nullptr;
}

bool RedisConnection::connect(const RedisUrl& url, std::chrono::milliseconds timeout,
                              std::string* error) {
    close();
    m_context = redisConnectWithTimeout(url.host.c_str(), url.port, toTimeval(timeout));
    // hiredis gives null when it cannot allocate, otherwise a context with err set. That one still
    // has to be freed, after errstr is copied out of it.
    if (!m_context || m_context->err) {
        if (error) {
            *error = m_context ? std::string(m_context->errstr) : std::string("out of memory");
        }
        close();
        return false;
    }
    if (redisSetTimeout(m_context, toTimeval(timeout)) != REDIS_OK) {
        if (error) *error = "cannot set the Redis time-out";
        close();
        return false;
    }
    const auto expectOk = [&](const std::vector<std::string>& args, const char* what) {
        const auto reply = command(args);
        if (reply && !reply->isError()) return true;
        if (error) *error = what;
        close();
        return false;
    };
    if (!url.password.empty()) {
        std::vector<std::string> auth{"AUTH"};
        // AUTH with a single argument logs in the default user; a named user goes before the
        // password.
        if (!url.user.empty()) auth.push_back(url.user);
        auth.push_back(url.password);
        if (!expectOk(auth, "Redis refused the credentials")) return false;
    }
    if (url.database != 0 &&
        !expectOk({"SELECT", std::to_string(url.database)}, "Redis refused the database")) {
        return false;
    }
    return true;
}

// Only fills hiredis's output buffer; readReply() or flush() sends it. The pointers into args need
// to last just for this call, and the lengths let an argument hold spaces or zero bytes.
bool RedisConnection::append(const std::vector<std::string>& args) {
    if (!m_context) return false;
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    argv.reserve(args.size());
    lengths.reserve(args.size());
    for (const auto& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    if (redisAppendCommandArgv(m_context, static_cast<int>(argv.size()), argv.data(),
                               lengths.data()) != REDIS_OK) {
        close();
        return false;
    }
    return true;
}

// Blocks until the oldest outstanding reply is complete, so read one per appended command. A
// time-out closes the connection as well; otherwise a late reply would be taken for the answer to
// the next command.
std::optional<RedisReply> RedisConnection::readReply() {
    if (!m_context) return std::nullopt;
    const NoPipeSignal noPipe;  // sends what was appended first
    void* raw = nullptr;
    if (redisGetReply(m_context, &raw) != REDIS_OK || !raw) {
        if (raw) freeReplyObject(raw);
        close();
        return std::nullopt;
    }
    auto out = convert(static_cast<redisReply*>(raw));
    freeReplyObject(raw);
    return out;
}

std::optional<RedisReply> RedisConnection::command(const std::vector<std::string>& args) {
    if (!append(args)) return std::nullopt;
    return readReply();
}

bool RedisConnection::flush() {
    if (!m_context) return false;
    const NoPipeSignal noPipe;
    int done = 0;
    // One write may take just part of the buffer; done becomes 1 when it is empty.
    while (!done) {
        if (redisBufferWrite(m_context, &done) != REDIS_OK) {
            close();
            return false;
        }
    }
    return true;
}

int RedisConnection::fd() const { return m_context ? m_context->fd : -1; }

// Makes one read on a blocking socket, so call it when fd() is readable. Otherwise it waits, and
// reaching the time-out closes the connection.
bool RedisConnection::readAvailable() {
    if (!m_context) return false;
    if (redisBufferRead(m_context) != REDIS_OK) {
        close();
        return false;
    }
    return true;
}

// Parses what has been read without touching the socket. One read can bring several replies, so
// repeat until nothing comes back; *broken then tells "not complete yet" from a lost connection.
std::optional<RedisReply> RedisConnection::nextBuffered(bool* broken) {
    *broken = false;
    if (!m_context) {
        *broken = true;
        return std::nullopt;
    }
    void* raw = nullptr;
    if (redisGetReplyFromReader(m_context, &raw) != REDIS_OK) {
        *broken = true;
        close();
        return std::nullopt;
    }
    if (!raw) return std::nullopt;
    auto out = convert(static_cast<redisReply*>(raw));
    freeReplyObject(raw);
    return out;
}

}  // namespace janggi::server::cluster
