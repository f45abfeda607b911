/*
 * Polls a condition on the calling thread against a steady clock, which changes to the system time
 * do not affect.
 */
#include "WaitUntil.h"

#include <thread>

::testing::AssertionResult waitUntil(const std::function<bool()>& condition, std::string_view expectation,
                                     std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        // Checked only after the condition has failed, so even a zero timeout looks once.
        if (std::chrono::steady_clock::now() >= deadline)
            return ::testing::AssertionFailure()
                   << "gave up after " << timeout.count() << " ms waiting until " << expectation;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ::testing::AssertionSuccess();
}
