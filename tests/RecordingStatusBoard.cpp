/*
 * Keeps the texts of each line with the writing thread's id, and the button's changes as strings
 * in a separate list. Workers write while the test reads, so readers get copies made under the
 * lock.
 */
#include "RecordingStatusBoard.h"

void RecordingStatusBoard::setStatusText(int position, const std::u16string& text)
{
    std::scoped_lock lock(mutex);
    lines[position].push_back({text, std::this_thread::get_id()});
}

void RecordingStatusBoard::setButtonText(const std::u16string& text)
{
    recordButtonChange("text " + std::string(text.begin(), text.end()));
}

void RecordingStatusBoard::disableButton()
{
    recordButtonChange("disabled");
}

void RecordingStatusBoard::hideButton()
{
    recordButtonChange("hidden");
}

std::vector<RecordingStatusBoard::Text> RecordingStatusBoard::lineHistory(int position) const
{
    std::scoped_lock lock(mutex);
    const auto line = lines.find(position);
    // Looks up without inserting, since an empty entry would make anyLineWritten report true.
    return line == lines.end() ? std::vector<Text>{} : line->second;
}

bool RecordingStatusBoard::anyLineWritten() const
{
    std::scoped_lock lock(mutex);
    return !lines.empty();
}

std::vector<std::string> RecordingStatusBoard::buttonChanges() const
{
    std::scoped_lock lock(mutex);
    return button;
}

void RecordingStatusBoard::recordButtonChange(std::string change)
{
    // Called before the lock is taken, so the callback may query this board without deadlocking.
    if (onButtonChange)
        onButtonChange();
    std::scoped_lock lock(mutex);
    button.push_back(std::move(change));
}
