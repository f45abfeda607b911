#pragma once

#include "office/RandomSource.h"
#include "office/Sleeper.h"
#include "office/StatusBoard.h"

// What the office needs from outside: the board it shows its state on, a way
// to sleep and the shared random source. The program binds the real ones.
struct OfficeServices {
    StatusBoard& board;
    Sleeper& sleeper;
    RandomSource& random;
};
