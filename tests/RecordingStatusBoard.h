#pragma once

#include "office/StatusBoard.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A board that records every change and the thread that made it. The mutex
// guards the records.
class RecordingStatusBoard final : public StatusBoard {
public:
    struct Text {
        std::u16string text;
        std::thread::id thread;
    };

    void setStatusText(int position, const std::u16string& text) override;
    void setButtonText(const std::u16string& text) override;
    void disableButton() override;
    void hideButton() override;

    std::vector<Text> lineHistory(int position) const;
    bool anyLineWritten() const;
    // "text <label>", "disabled" and "hidden", in the order made.
    std::vector<std::string> buttonChanges() const;

    // Runs at every change of the button, before it is recorded.
    std::function<void()> onButtonChange;

private:
    void recordButtonChange(std::string change);

    mutable std::mutex mutex;
    std::map<int, std::vector<Text>> lines;
    std::vector<std::string> button;
};
