/*
 * Runs a developer's day: fetch a cup, drink and refill until the office closes, then return the
 * cup. Workers share only the machine, the services and EOB, which SignalEOB() sets and each
 * worker polls once per round.
 */
#include "office/Developer.h"

#include "office/CoffeeMachine.h"

#include <chrono>

using namespace std::chrono_literals;

std::atomic<bool> Developer::EOB = false;

namespace {

std::u16string decimal(std::int32_t value)
{
    std::u16string digits;
    for (const char digit : std::to_string(value))
        digits += static_cast<char16_t>(digit);
    return digits;
}

} // namespace

Developer::Developer(const OfficeServices& services)
    : services(services)
{}

Developer& Developer::Create(const std::u16string& name, std::int32_t position, CoffeeMachine& machine)
{
    Name = name;
    Position = position;
    hasCoffee = 0;
    this->machine = &machine;
    return *this;
}

int Developer::SignalEOB(StatusBoard& board)
{
    board.setButtonText(u"Office is closing!");
    board.disableButton();
    EOB = true;
    return 0;
}

int Developer::Working()
{
    machine->giveCup(Name, Position);
    do {
        // The cup starts at 0, so the first round already sends him to the machine.
        hasCoffee -= services.random.between(1, 50);
        if (hasCoffee > 0) {
            // One mark per full 10 ml plus one, so 137 ml shows 14 marks and 5 ml still shows one.
            const std::u16string bar(static_cast<std::size_t>(hasCoffee / 10 + 1), u'#');
            services.board.setStatusText(Position, Name + u" is happily working. Coffee left: " + bar + u" ( "
                                                       + decimal(hasCoffee) + u" ml).");
        } else {
            services.board.setStatusText(Position, Name + u" needs coffee !!!");
            // Assigned, not added: a cup at -30 becomes 200, not 170.
            hasCoffee = machine->giveCoffee(Name, Position);
        }
        services.sleeper.sleepFor(600ms);
    } while (!EOB);
    machine->returnCup(Name, Position);
    services.board.setStatusText(Position, Name + u" went home.");
    return 0;
}
