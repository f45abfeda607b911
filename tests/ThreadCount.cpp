#include "ThreadCount.h"

#include "WaitUntil.h"

#include <filesystem>
#include <iterator>
#include <string>

int runningThreadCount()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

::testing::AssertionResult waitForThreadCount(int count, std::chrono::milliseconds timeout)
{
    // A thread that ends signals nobody, so the list is looked at again and
    // again until the deadline.
    auto result = waitUntil([count] { return runningThreadCount() == count; },
                            "the process's thread count is " + std::to_string(count), timeout);
    if (!result)
        result << " (it is " << runningThreadCount() << ")";
    return result;
}
