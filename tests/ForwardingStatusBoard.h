#pragma once

#include "office/StatusBoard.h"

#include <sys/types.h>

#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Passes every change on to the board that shows it, after recording each
// status-line text in the order asked for, and which threads asked. The mutex
// guards the records; the calls are passed on outside it.
class ForwardingStatusBoard final : public StatusBoard {
public:
    explicit ForwardingStatusBoard(StatusBoard& target);

    void setStatusText(int position, const std::u16string& text) override;
    void setButtonText(const std::u16string& text) override;
    void disableButton() override;
    void hideButton() override;

    // Every status-line text in the order asked for, as (position, text).
    std::vector<std::pair<int, std::u16string>> requests() const;
    std::vector<std::u16string> lineRequests(int position) const;
    // The kernel's thread ids of the threads that set a status text.
    std::set<pid_t> writerThreads() const;

private:
    StatusBoard& target;
    mutable std::mutex mutex;
    std::vector<std::pair<int, std::u16string>> recorded;
    std::set<pid_t> writers;
};
