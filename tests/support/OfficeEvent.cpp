/*
 * Turns an event into one readable line for failure messages, passing its UTF-16 text through
 * narrow.
 */
#include "OfficeEvent.h"

std::string OfficeEvent::describe() const
{
    const std::string line = "line " + std::to_string(position);
    switch (kind) {
    case Kind::StatusText:
        return line + ": " + narrow(text);
    case Kind::ButtonText:
        return "button text: " + narrow(text);
    case Kind::ButtonDisabled:
        return "button disabled";
    case Kind::ButtonHidden:
        return "button hidden";
    case Kind::SleepBegan:
        return line + " sleeps " + std::to_string(duration.count()) + " ms";
    case Kind::SleepEnded:
        return line + " wakes after " + std::to_string(duration.count()) + " ms";
    }
    return "unknown event";
}

std::string OfficeEvent::narrow(std::u16string_view text)
{
    std::string result;
    // Works on UTF-16 units, so a character outside ASCII becomes one question mark, or two when
    // it is a surrogate pair.
    for (const char16_t character : text)
        result += character < 0x80 ? static_cast<char>(character) : '?';
    return result;
}
