/*
 * Packs each board call into an event and sends it through handle, which stamps the thread, runs
 * the hook and then logs.
 */
#include "RecordingBoard.h"

RecordingBoard::RecordingBoard(EventLog& log)
    : log(log)
{}

void RecordingBoard::setStatusText(int position, const std::u16string& text)
{
    handle({OfficeEvent::Kind::StatusText, position, text, {}, {}});
}

void RecordingBoard::setButtonText(const std::u16string& text)
{
    handle({OfficeEvent::Kind::ButtonText, -1, text, {}, {}});
}

void RecordingBoard::disableButton()
{
    handle({OfficeEvent::Kind::ButtonDisabled, -1, {}, {}, {}});
}

void RecordingBoard::hideButton()
{
    handle({OfficeEvent::Kind::ButtonHidden, -1, {}, {}, {}});
}

void RecordingBoard::handle(OfficeEvent event)
{
    event.thread = std::this_thread::get_id();
    // The hook runs before record takes the log's mutex, so it may query the log, which does not
    // yet hold this event.
    if (onCall)
        onCall(event);
    log.record(std::move(event));
}
