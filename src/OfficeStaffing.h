#pragma once

#include "office/CoffeeMachine.h"
#include "office/Developer.h"

#include <array>
#include <memory>
#include <string>

// The staffed office: the one coffee machine and the ten developers bound to
// it. It lives for the whole run; the program ends without destroying it.
struct Office {
    static constexpr int teamSize = 10;

    // Steps 6 and 7 of the start-up: the machine with its lock, then each
    // developer created and completed before the next.
    void createMachine(const OfficeServices& services);
    void createDevelopers(const OfficeServices& services);

    std::unique_ptr<CoffeeMachine> Luigi;
    std::array<std::unique_ptr<Developer>, teamSize> DevTeam;
    std::array<std::u16string, teamSize> devName;
};
