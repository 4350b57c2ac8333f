// One UCI engine as a child process: started through /bin/sh -c with the
// command line given (which the person running the match wrote), spoken to
// over its standard input and output.
#pragma once

#include <sys/types.h>

#include <string>

namespace janggi::match {

class EngineProcess {
  public:
    EngineProcess() = default;
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    bool start(const std::string& command);
    bool send(const std::string& line);
    // The next line within the time; false on timeout or end of output.
    bool read_line(std::string& line, double seconds);
    // Reads lines until one starts with the word; the line goes to line.
    bool wait_for(const std::string& word, std::string& line, double seconds);
    void stop();

  private:
    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
    std::string buffer_;
};

}  // namespace janggi::match
