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
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (runningThreadCount() != count) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
