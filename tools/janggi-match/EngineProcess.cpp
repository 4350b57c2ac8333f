/*
 * Runs an engine as a child process and exchanges text lines with it over two pipes. start() keeps
 * one end of each pipe; send() writes to one, and read_line() gathers bytes from the other in
 * buffer_ until a whole line is there. wait_for() is a loop over read_line(). stop() closes both
 * ends and reaps the child, and the destructor calls it, so the process does not outlive its
 * object.
 */
#include "tools/janggi-match/EngineProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

namespace janggi::match {

EngineProcess::~EngineProcess() { stop(); }

// True means that the fork worked; a command the shell cannot run shows up later, as end of output
// in read_line().
bool EngineProcess::start(const std::string& command) {
    // Close-on-exec, so that no other engine inherits this one's pipe ends
    // (an inherited write end would keep the engine from ever seeing the
    // end of its input when the runner goes).
    int in_pipe[2];
    int out_pipe[2];
    if (pipe2(in_pipe, O_CLOEXEC) != 0) return false;
    if (pipe2(out_pipe, O_CLOEXEC) != 0) {
        close(in_pipe[0]);
        close(in_pipe[1]);
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(in_pipe[0]);
        close(in_pipe[1]);
        close(out_pipe[0]);
        close(out_pipe[1]);
        return false;
    }
    if (pid == 0) {
        // Copies made by dup2 do not carry close-on-exec, so these two survive execl.
        dup2(in_pipe[0], STDIN_FILENO);
        dup2(out_pipe[1], STDOUT_FILENO);
        close(in_pipe[0]);
        close(in_pipe[1]);
        close(out_pipe[0]);
        close(out_pipe[1]);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // _exit leaves out the exit handlers and buffered output copied from the parent.
        _exit(127);
    }
    // The child's ends must go: with a write end of the output pipe still open here, read() would
    // never report end of output.
    close(in_pipe[0]);
    close(out_pipe[1]);
    pid_ = pid;
    to_ = in_pipe[1];
    from_ = out_pipe[0];
    return true;
}

bool EngineProcess::send(const std::string& line) {
    if (to_ < 0) return false;
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take just part of the text, so the loop goes on from what was taken.
        const ssize_t n = write(to_, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool EngineProcess::read_line(std::string& line, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Lines already held are served before the clock or the pipe is looked at, since one read
        // may bring several.
        const std::size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            buffer_.erase(0, nl + 1);
            return true;
        }
        if (from_ < 0) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{from_, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        // A timeout or an interrupted wait goes back to the deadline check above, which ends the
        // loop.
        if (ready <= 0) continue;
        char chunk[4096];
        const ssize_t n = read(from_, chunk, sizeof chunk);
        // 0 is end of output; an unfinished last line stays in buffer_ and is not returned.
        if (n <= 0) return false;
        // An engine that never ends a line cannot grow the buffer for ever.
        if (buffer_.size() > (1u << 20)) return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

bool EngineProcess::wait_for(const std::string& word, std::string& line, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (;;) {
        // One time limit covers all lines read, so a stream of other lines cannot extend it.
        const double left = seconds - std::chrono::duration<double>(Clock::now() - start).count();
        if (left <= 0.0 || !read_line(line, left)) return false;
        // The word must be followed by a space or the line's end, so "uciokay" is no match for
        // "uciok". Lines that do not match are dropped.
        if (line.compare(0, word.size(), word) == 0 &&
            (line.size() == word.size() || line[word.size()] == ' ')) {
            return true;
        }
    }
}

void EngineProcess::stop() {
    // Lets the destructor run after an explicit stop() without closing or reaping twice.
    if (pid_ < 0) return;
    send("quit");
    close(to_);
    to_ = -1;
    // A short grace, then the engine is ended.
    for (int i = 0; i < 50; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        // 50 waits of 20 ms make the grace about one second.
        usleep(20000);
    }
    if (pid_ >= 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    close(from_);
    from_ = -1;
}

}  // namespace janggi::match
