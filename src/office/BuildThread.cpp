#include "office/BuildThread.h"

#include "office/Developer.h"

Object* BuildThread(Object* data)
{
    // Anything but a developer has no working day to run.
    if (auto* developer = dynamic_cast<Developer*>(data))
        developer->Working();
    return nullptr;
}
