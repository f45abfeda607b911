/*
 * Checks the shared random source for three things: its range, its repeatable sequence and its use
 * from several threads. The threaded test builds on the repeatable sequence, because it compares
 * what the threads drew together with what a second, fresh source yields on one thread.
 */
#include "office/SharedRandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <thread>
#include <vector>

namespace {

// The two bounds as passed to between, and the inclusive range expected from them whichever bound
// is larger.
struct RangeCase {
    int first;
    int second;
    int lowest;
    int highest;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RangeCase; failures then show the call instead of raw bytes.
void PrintTo(const RangeCase& rangeCase, std::ostream* stream)
{
    *stream << "between(" << rangeCase.first << ", " << rangeCase.second << ")";
}

class SharedRandomRangeTest : public ::testing::TestWithParam<RangeCase> {};

// Enough draws that every value of a range of 50 turns up; the source is
// never seeded, so the run is the same every time.
TEST_P(SharedRandomRangeTest, DrawsEveryValueOfTheRangeAndNothingElse)
{
    const RangeCase& range = GetParam();
    SharedRandomSource random;
    std::set<int> seen;
    for (int draw = 0; draw < 5000; ++draw) {
        const int value = random.between(range.first, range.second);
        ASSERT_GE(value, range.lowest);
        ASSERT_LE(value, range.highest);
        seen.insert(value);
    }
    // Lowest, highest and count together prove that no value is missing: for 1 to 50 the set must
    // hold 50 - 1 + 1 = 50 numbers, for 7 to 7 just one.
    EXPECT_EQ(*seen.begin(), range.lowest);
    EXPECT_EQ(*seen.rbegin(), range.highest);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(range.highest - range.lowest + 1));
}

INSTANTIATE_TEST_SUITE_P(SharedRandomSource, SharedRandomRangeTest,
                         ::testing::Values(RangeCase{1, 50, 1, 50}, RangeCase{50, 1, 1, 50}, RangeCase{7, 7, 7, 7}),
                         [](const auto& info) {
                             // Suite names may hold only letters, digits and underscores and must
                             // differ, which From1To50 and From50To1 do.
                             return "From" + std::to_string(info.param.first) + "To"
                                    + std::to_string(info.param.second);
                         });

std::vector<int> draws(SharedRandomSource& random, int count)
{
    std::vector<int> values;
    for (int draw = 0; draw < count; ++draw)
        values.push_back(random.between(1, 50));
    return values;
}

TEST(SharedRandomSourceTest, FreshSourcesDrawTheSameSequence)
{
    SharedRandomSource one;
    SharedRandomSource other;
    EXPECT_EQ(draws(one, 200), draws(other, 200));
}

// The threads share one generator, so together they draw exactly the numbers
// one thread would, in some order; a race on the generator would corrupt it.
TEST(SharedRandomSourceTest, SeveralThreadsShareOneSequence)
{
    constexpr int threadCount = 8;
    constexpr int drawsEach = 2000;
    SharedRandomSource shared;
    // The outer vector has its full size before a thread starts, so the references the threads
    // hold stay valid and each thread writes to its own element.
    std::vector<std::vector<int>> drawn(threadCount);
    std::vector<std::thread> threads;
    for (auto& values : drawn)
        threads.emplace_back([&shared, &values] { values = draws(shared, drawsEach); });
    for (auto& thread : threads)
        thread.join();

    std::vector<int> together;
    for (const auto& values : drawn)
        together.insert(together.end(), values.begin(), values.end());
    SharedRandomSource alone;
    std::vector<int> sequential = draws(alone, threadCount * drawsEach);
    // How the threads interleave varies from run to run, so both lists of 8 * 2000 = 16000 numbers
    // are sorted and compared as multisets.
    std::sort(together.begin(), together.end());
    std::sort(sequential.begin(), sequential.end());
    EXPECT_EQ(together, sequential);
}

} // namespace
