#pragma once

#include <QString>

// One change to the status board's controls, as a worker hands it to the GUI
// thread: which control, and the text where the change sets one.
struct BoardChange {
    enum class Kind { StatusText, ButtonText, DisableButton, HideButton };
    Kind kind;
    int position = 0;
    QString text;
};
