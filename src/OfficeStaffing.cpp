/*
 * Builds the machine first and then the team, because each developer is bound to *Luigi, which
 * createDevelopers() dereferences without a check.
 */
#include "OfficeStaffing.h"

void Office::createMachine(const OfficeServices& services)
{
    Luigi = std::make_unique<CoffeeMachine>(services);
    Luigi->Create();
}

void Office::createDevelopers(const OfficeServices& services)
{
    devName = {u"Vendel", u"Quobin",   u"Trazzler", u"Mirrowen", u"Felgar",
               u"Oskrit", u"Palveyor", u"Zunder",   u"Drumbel",  u"Kestl"};
    for (int i = 0; i < teamSize; ++i) {
        DevTeam[i] = std::make_unique<Developer>(services);
        DevTeam[i]->Create(devName[i], i, *Luigi);
    }
}
