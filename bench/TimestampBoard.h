#pragma once

#include "office/StatusBoard.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A status board that shows nothing: it keeps every status text with the
// steady-clock moment it was set, taken before anything else so that its own
// lock is not counted. entriesMutex guards the record.
class TimestampBoard final : public StatusBoard {
public:
    struct Entry {
        int position;
        std::u16string text;
        std::int64_t time;
        std::thread::id thread;
    };

    TimestampBoard();

    void setStatusText(int position, const std::u16string& text) override;
    void setButtonText(const std::u16string& text) override;
    void disableButton() override;
    void hideButton() override;

    std::vector<Entry> entries() const;

private:
    mutable std::mutex entriesMutex;
    std::vector<Entry> recorded;
};
