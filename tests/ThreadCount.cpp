#include "ThreadCount.h"

#include <filesystem>
#include <iterator>
#include <thread>

int runningThreadCount()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

bool waitForThreadCount(int count, std::chrono::milliseconds timeout)
{
    // A thread that ends signals nobody, so the list is looked at again and
    // again until the deadline.
    return waitUntil([count] { return runningThreadCount() == count; }, timeout);
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               const std::function<void()>& whileWaiting)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        if (whileWaiting)
            whileWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
