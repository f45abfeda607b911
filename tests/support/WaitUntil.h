#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string_view>

// Waits until the condition holds, looking again every millisecond: for what
// signals nobody when it changes, such as a thread that ends or a thread that
// blocks on a lock. The failure names the expectation.
::testing::AssertionResult waitUntil(const std::function<bool()>& condition, std::string_view expectation,
                                     std::chrono::milliseconds timeout);
