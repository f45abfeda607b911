#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

// One thing the office did on the board or the sleeper, and on which thread.
struct OfficeEvent {
    enum class Kind { StatusText, ButtonText, ButtonDisabled, ButtonHidden, SleepBegan, SleepEnded };

    Kind kind = Kind::StatusText;
    // The status line written, or for a sleep the line of the sleeping
    // thread; -1 for the button, or for a thread that has written no line.
    int position = -1;
    std::u16string text;
    std::chrono::milliseconds duration{0};
    std::thread::id thread;

    // A one-line account for failure messages, e.g. "line 3: Ada takes a cup.".
    std::string describe() const;

    // The text in 8-bit characters; the office writes ASCII only.
    static std::string narrow(std::u16string_view text);
};
