/*
 * Spawns a program from an argument list with its output redirected to a log, then polls, stops or
 * collects it by process id. The methods share one flag that tells whether the child has been
 * collected. Once it is set, no signal or wait goes to that id, which the system may have given to
 * another process.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <stdexcept>
#include <thread>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::string& logPath)
{
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawnp finds the end of the arguments by this null pointer.
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Must follow the opening of descriptor 1, so that errors land in the same log as normal
    // output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int result = posix_spawnp(&process, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        throw std::runtime_error("cannot start " + command[0]);
}

ChildProcess::~ChildProcess()
{
    end();
}

pid_t ChildProcess::id() const
{
    return process;
}

bool ChildProcess::running()
{
    if (reaped)
        return false;
    int status = 0;
    // With WNOHANG the call returns 0 while the child still runs; returning its id means it has
    // ended and is now collected.
    if (waitpid(process, &status, WNOHANG) == process)
        reaped = true;
    return !reaped;
}

void ChildProcess::end()
{
    if (!running())
        return;
    kill(process, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (running()) {
        kill(process, SIGKILL);
        waitpid(process, nullptr, 0);
        reaped = true;
    }
}

int ChildProcess::wait()
{
    // The status went with the earlier collection, so none is left to return.
    if (reaped)
        return -1;
    int status = 0;
    waitpid(process, &status, 0);
    reaped = true;
    // An exit code of 3 gives 3; a child ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
