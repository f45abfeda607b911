#include "WorkerThreads.h"

#include "office/BuildThread.h"

#include <system_error>

void StartWorkerThreads(const Office& office, ThreadHandles& handles)
{
    for (int i = 0; i < Office::teamSize; ++i) {
        Object* developer = office.DevTeam[i].get();
        try {
            handles[i] = std::thread(BuildThread, developer);
        } catch (const std::system_error&) {
            // A thread the system refuses leaves its entry empty, so that no
            // handle that names no thread is ever detached.
        }
    }
}

int ShutDown(StatusBoard& board, ThreadHandles& handles)
{
    Developer::SignalEOB(board);
    // Nobody waits for a worker: each one ends by itself once he has gone home,
    // or with the process.
    for (std::thread& handle : handles) {
        if (handle.joinable())
            handle.detach();
    }
    return 0;
}
