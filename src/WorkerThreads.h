#pragma once

#include "OfficeStaffing.h"

#include <array>
#include <thread>

class StatusBoard;

// One handle per developer, entry i for developer i; an entry is empty before
// its thread starts and after the thread has been detached. Only the GUI
// thread touches them.
using ThreadHandles = std::array<std::thread, Office::teamSize>;

// Starts one worker thread per developer, in index order, waiting for none.
void StartWorkerThreads(const Office& office, ThreadHandles& handles);

// Ends the working day: relabels and disables the end-of-day button, sets the
// end-of-business flag and, the first time, detaches every worker thread.
// Never waits for a worker or for the coffee machine. Returns 0.
int ShutDown(StatusBoard& board, ThreadHandles& handles);
