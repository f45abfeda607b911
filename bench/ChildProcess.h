#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A program started by a benchmark, its output sent to a log file. It is
// ended by its own process id when it is no longer needed.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& command, const std::string& logPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t id() const;
    bool running();
    // Sends SIGTERM, then SIGKILL if it is still there after two seconds,
    // and reaps it.
    void end();
    // Waits for it to end by itself; returns its exit status, or -1.
    int wait();

private:
    pid_t process = -1;
    bool reaped = false;
};
