/*
 * Records status-line requests on their way to another board, so that tests can later ask what was
 * requested and by which threads. Button changes go straight through unrecorded.
 */
#include "ForwardingStatusBoard.h"

#include <unistd.h>

ForwardingStatusBoard::ForwardingStatusBoard(StatusBoard& target)
    : target(target)
{}

void ForwardingStatusBoard::setStatusText(int position, const std::u16string& text)
{
    {
        // The inner block releases the mutex before the target is called, so a slow target does
        // not hold up other writers or readers.
        std::scoped_lock lock(mutex);
        recorded.emplace_back(position, text);
        writers.insert(gettid());
    }
    target.setStatusText(position, text);
}

void ForwardingStatusBoard::setButtonText(const std::u16string& text)
{
    target.setButtonText(text);
}

void ForwardingStatusBoard::disableButton()
{
    target.disableButton();
}

void ForwardingStatusBoard::hideButton()
{
    target.hideButton();
}

std::vector<std::pair<int, std::u16string>> ForwardingStatusBoard::requests() const
{
    std::scoped_lock lock(mutex);
    // The copy is made before the lock is released, so callers get a snapshot.
    return recorded;
}

std::vector<std::u16string> ForwardingStatusBoard::lineRequests(int position) const
{
    std::scoped_lock lock(mutex);
    std::vector<std::u16string> texts;
    for (const auto& [line, text] : recorded) {
        if (line == position)
            texts.push_back(text);
    }
    return texts;
}

std::set<pid_t> ForwardingStatusBoard::writerThreads() const
{
    std::scoped_lock lock(mutex);
    return writers;
}
