/*
 * Plays out each visit to the machine as status texts and timed sleeps under one lock. A developer
 * takes a cup once, comes back for coffee whenever his runs out, and finally returns the cup. The
 * two counters carry over between visits and decide who has to brew and who switches the machine
 * off.
 */
#include "office/CoffeeMachine.h"

#include <chrono>

using namespace std::chrono_literals;

namespace {
constexpr std::int32_t cupboardSize = 10;
// One pot fills 1600 / 200 = 8 cups, so the ninth pour brews again.
constexpr std::int32_t freshPot = 1600;
constexpr std::int32_t cupSize = 200;
constexpr int brewingStages = 8;
} // namespace

CoffeeMachine::CoffeeMachine(const OfficeServices& services)
    : services(services)
{}

int CoffeeMachine::Create()
{
    hasCoffee = 0;
    // Every other operation dereferences this mutex, so Create() has to run before the first
    // visit.
    myMutex = std::make_unique<std::mutex>();
    return 0;
}

// Every sleep below happens with the lock held: a developer at the machine
// keeps everybody else waiting for the whole of his visit.

int CoffeeMachine::giveCoffee(const std::u16string& name, int position)
{
    std::scoped_lock lock(*myMutex);
    // Whoever finds the pot empty brews for 8 x 300 ms = 2.4 s while the others wait.
    if (hasCoffee <= 0) {
        std::u16string run;
        for (int stage = 1; stage <= brewingStages; ++stage) {
            run += u"+++";
            services.board.setStatusText(position, name + u" is cooking fresh coffee: " + run);
            services.sleeper.sleepFor(300ms);
        }
        hasCoffee = freshPot;
    }
    services.board.setStatusText(position, name + u" takes coffee.");
    hasCoffee -= cupSize;
    services.sleeper.sleepFor(750ms);
    return cupSize;
}

int CoffeeMachine::giveCup(const std::u16string& name, int position)
{
    std::scoped_lock lock(*myMutex);
    services.board.setStatusText(position, name + u" takes a cup.");
    --hasCups;
    services.sleeper.sleepFor(400ms);
    return 0;
}

int CoffeeMachine::returnCup(const std::u16string& name, int position)
{
    std::scoped_lock lock(*myMutex);
    services.board.setStatusText(position, name + u" returns his cup to the kitchen.");
    ++hasCups;
    services.sleeper.sleepFor(1000ms);
    // Ten developers take the count from 10 to 0, and the tenth return brings it back to 10.
    if (hasCups == cupboardSize) {
        services.board.setStatusText(position, name + u" is last, he turns off the coffee machine.");
        services.sleeper.sleepFor(3000ms);
        services.board.hideButton();
    }
    return 0;
}
