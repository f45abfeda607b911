#include "TimestampBoard.h"

#include "BenchClock.h"

TimestampBoard::TimestampBoard()
{
    // Room for a long day, so that no text waits for the record to grow.
    recorded.reserve(100'000);
}

void TimestampBoard::setStatusText(int position, const std::u16string& text)
{
    const std::int64_t time = BenchClock::now();
    std::scoped_lock lock(entriesMutex);
    recorded.push_back({position, text, time, std::this_thread::get_id()});
}

void TimestampBoard::setButtonText(const std::u16string&)
{}

void TimestampBoard::disableButton()
{}

void TimestampBoard::hideButton()
{}

std::vector<TimestampBoard::Entry> TimestampBoard::entries() const
{
    std::scoped_lock lock(entriesMutex);
    return recorded;
}
