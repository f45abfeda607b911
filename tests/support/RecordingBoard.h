#pragma once

#include "EventLog.h"

#include "office/StatusBoard.h"

#include <functional>

// A status board that writes every call into an event log, from whichever
// thread makes it, instead of showing anything.
class RecordingBoard final : public StatusBoard {
public:
    explicit RecordingBoard(EventLog& log);

    void setStatusText(int position, const std::u16string& text) override;
    void setButtonText(const std::u16string& text) override;
    void disableButton() override;
    void hideButton() override;

    // Runs on the calling thread before the call is logged, so a test can
    // look at the state the call is made in. Set it before any worker starts.
    std::function<void(const OfficeEvent&)> onCall;

private:
    void handle(OfficeEvent event);

    EventLog& log;
};
