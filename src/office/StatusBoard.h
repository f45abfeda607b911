#pragma once

#include <string>

// What the office may change on screen: the developers' status lines and the
// end-of-day button. Any thread may call it; an implementation hands changes
// made on other threads to the thread that owns the controls, in order, and
// never makes the caller wait.
class StatusBoard {
public:
    virtual ~StatusBoard() = default;

    virtual void setStatusText(int position, const std::u16string& text) = 0;
    virtual void setButtonText(const std::u16string& text) = 0;
    virtual void disableButton() = 0;
    virtual void hideButton() = 0;
};
