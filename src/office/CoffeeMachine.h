#pragma once

#include "office/Object.h"
#include "office/OfficeServices.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// The office's one coffee machine, shared by every developer. myMutex guards
// hasCups and hasCoffee: each operation holds it from its first step to its
// last, sleeps included, so one developer at a time is at the machine.
class CoffeeMachine : public Object {
public:
    explicit CoffeeMachine(const OfficeServices& services);

    // Empties the pot and makes the lock. Returns 0.
    int Create();

    // Pours a cup, brewing a fresh pot first when it is empty. Returns the
    // millilitres poured, 200.
    int giveCoffee(const std::u16string& name, int position);
    // Hands out a cup, even when the cupboard is empty. Returns 0.
    int giveCup(const std::u16string& name, int position);
    // Takes a cup back; the return that fills the cupboard turns the machine
    // off and hides the end-of-day button. Returns 0.
    int returnCup(const std::u16string& name, int position);

    std::int32_t hasCups = 10;
    std::int32_t hasCoffee = 0;
    std::unique_ptr<std::mutex> myMutex;

private:
    OfficeServices services;
};
