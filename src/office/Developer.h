#pragma once

#include "office/Object.h"
#include "office/OfficeServices.h"

#include <atomic>
#include <cstdint>
#include <string>

class CoffeeMachine;

// One member of the team. His fields are written before his thread starts and
// afterwards touched by that thread alone, so they need no lock. EOB is the
// one flag the GUI thread hands to every worker.
class Developer : public Object {
public:
    explicit Developer(const OfficeServices& services);

    // Binds the developer to his name, his status line and the machine, and
    // empties his cup. Returns the developer himself.
    Developer& Create(const std::u16string& name, std::int32_t position, CoffeeMachine& machine);

    // Relabels and disables the end-of-day button, then sets EOB. Returns 0.
    static int SignalEOB(StatusBoard& board);

    // The developer's whole working day, on the calling thread. Returns 0
    // once he has gone home.
    int Working();

    static std::atomic<bool> EOB;

    std::u16string Name;
    std::int32_t Position = 0;
    std::int32_t hasCoffee = 0;
    CoffeeMachine* machine = nullptr;

private:
    OfficeServices services;
};
