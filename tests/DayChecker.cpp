/*
 * Replays a day's status texts through one small state machine per developer, plus shared counts
 * of cups and coffee. Each text goes to take(), which strips the developer's name, decides whether
 * the rest concerns the kitchen or only the developer, and hands it to the matching method. That
 * method checks the text against the developer's stage and changes state only when it is legal, so
 * a refused text leaves everything as it was. Texts must arrive in display order, and finish() is
 * meant for after the last one.
 */
#include "DayChecker.h"

#include <string_view>

namespace {

constexpr int freshPot = 1600;
constexpr int cupSize = 200;
constexpr int brewingStages = 8;
constexpr int mostDrunk = 50;

std::string narrow(std::u16string_view text)
{
    return std::string(text.begin(), text.end());
}

// The millilitres of a working text, or -1 when the text is not one or its
// bar does not fit the amount.
int workingCoffee(std::u16string_view what)
{
    constexpr std::u16string_view opening = u" is happily working. Coffee left: ";
    constexpr std::u16string_view amountOpening = u" ( ";
    constexpr std::u16string_view closing = u" ml).";
    if (!what.starts_with(opening) || !what.ends_with(closing))
        return -1;
    what.remove_prefix(opening.size());
    what.remove_suffix(closing.size());
    const std::size_t barLength = what.find_first_not_of(u'#');
    if (barLength == std::u16string_view::npos || !what.substr(barLength).starts_with(amountOpening))
        return -1;
    const std::u16string_view digits = what.substr(barLength + amountOpening.size());
    // A cup holds at most 200 ml, so three digits suffice; refusing a leading zero also refuses an
    // amount of 0.
    if (digits.empty() || digits.size() > 3 || digits.front() == u'0')
        return -1;
    int coffee = 0;
    for (const char16_t digit : digits) {
        if (digit < u'0' || digit > u'9')
            return -1;
        coffee = coffee * 10 + (digit - u'0');
    }
    // The bar has one mark per full 10 ml plus one: 200 ml needs 21 marks, 45 ml needs 5.
    return static_cast<int>(barLength) == coffee / 10 + 1 ? coffee : -1;
}

// Three plus signs for each stage reached, so stage 2 gives six.
std::u16string brewingRun(int stage)
{
    std::u16string run;
    for (int i = 0; i < stage; ++i)
        run += u"+++";
    return run;
}

} // namespace

DayChecker::DayChecker(const std::array<std::u16string, teamSize>& names)
{
    for (int i = 0; i < teamSize; ++i)
        team[i].name = names[i];
}

std::string DayChecker::take(int position, const std::u16string& text)
{
    // The position is used as an index without a check, so it must be 0 to 9.
    Developer& developer = team[position];
    const std::string where = "line " + std::to_string(position) + " \"" + narrow(text) + "\": ";
    if (!std::u16string_view(text).starts_with(developer.name))
        return where + "does not begin with " + narrow(developer.name);
    const std::u16string what = text.substr(developer.name.size());

    // The brewing text varies with its stage, so only its beginning is matched here;
    // takeMachineText compares it in full.
    const bool machineText = what == u" takes a cup." || what == u" takes coffee."
                             || what == u" returns his cup to the kitchen."
                             || what == u" is last, he turns off the coffee machine."
                             || std::u16string_view(what).starts_with(u" is cooking fresh coffee: ");
    // A developer's own texts skip this test, as the others may work and go home while someone is
    // at the machine.
    if (machineText && atMachine != -1 && atMachine != position)
        return where + "shown while line " + std::to_string(atMachine) + " is at the machine";
    const std::string wrong = machineText ? takeMachineText(developer, position, what) : takeOwnText(developer, what);
    return wrong.empty() ? wrong : where + wrong;
}

std::string DayChecker::takeMachineText(Developer& developer, int position, const std::u16string& what)
{
    if (what == u" takes a cup.") {
        if (developer.stage != Stage::NoCup)
            return "a second cup";
        --cups;
        developer.stage = Stage::HasCup;
        return {};
    }
    if (std::u16string_view(what).starts_with(u" is cooking fresh coffee: ")) {
        // The expected stage is one past the last one shown, or 1 for a developer who is just
        // starting to brew.
        const int stage = developer.stage == Stage::Brewing ? developer.brewingStage + 1 : 1;
        if (developer.stage != Stage::Thirsty && developer.stage != Stage::Brewing)
            return "brewing without having asked for coffee";
        // Checking at the first stage is enough: the pot cannot change until the brewer takes his
        // coffee, because he holds the machine.
        if (stage == 1 && pot > 0)
            return "brewing while the pot holds " + std::to_string(pot) + " ml";
        if (stage > brewingStages || what != u" is cooking fresh coffee: " + brewingRun(stage))
            return "not brewing stage " + std::to_string(stage);
        developer.stage = Stage::Brewing;
        developer.brewingStage = stage;
        atMachine = position;
        return {};
    }
    if (what == u" takes coffee.") {
        if (developer.stage == Stage::Brewing && developer.brewingStage != brewingStages)
            return "coffee before the eighth brewing stage";
        if (developer.stage == Stage::Thirsty && pot <= 0)
            return "coffee from an empty pot";
        if (developer.stage != Stage::Thirsty && developer.stage != Stage::Brewing)
            return "coffee without having asked for it";
        // The pot is filled only when the brewer takes his own cup: 1600 - 200 leaves 1400 ml,
        // enough for seven more.
        if (developer.stage == Stage::Brewing)
            pot = freshPot;
        pot -= cupSize;
        developer.stage = Stage::Working;
        developer.coffee = cupSize;
        atMachine = -1;
        return {};
    }
    if (what == u" returns his cup to the kitchen.") {
        if (developer.stage != Stage::Working)
            return "returning the cup before a working step has ended";
        ++cups;
        // The return that fills the cupboard keeps the machine claimed until the turning-off text.
        // It can happen more than once a day, since the cups of developers who have not started
        // yet are still in the cupboard.
        developer.stage = cups == teamSize ? Stage::TurningOff : Stage::Returned;
        atMachine = developer.stage == Stage::TurningOff ? position : -1;
        return {};
    }
    // The last cup's text.
    if (developer.stage != Stage::TurningOff)
        return "turning the machine off while the cupboard holds " + std::to_string(cups) + " cups";
    ++lastCups;
    developer.stage = Stage::Returned;
    atMachine = -1;
    return {};
}

std::string DayChecker::takeOwnText(Developer& developer, const std::u16string& what)
{
    if (what == u" went home.") {
        if (developer.stage == Stage::TurningOff)
            return "going home without turning the machine off";
        if (developer.stage != Stage::Returned)
            return "going home without having returned the cup";
        developer.stage = Stage::Home;
        return {};
    }
    if (developer.stage != Stage::HasCup && developer.stage != Stage::Working)
        return "a working step without a cup in hand";
    if (what == u" needs coffee !!!") {
        // Before the first coffee the amount is 0, so a developer with a new cup may ask at once;
        // later he may ask from 50 ml down, as one sip can then empty the cup.
        if (developer.coffee > mostDrunk)
            return "needing coffee with " + std::to_string(developer.coffee) + " ml left";
        developer.stage = Stage::Thirsty;
        return {};
    }
    const int coffee = workingCoffee(what);
    if (coffee <= 0)
        return "not a status text, or its bar does not fit";
    // From 200 ml the next text may show 150 to 199 ml. With a new cup the amount is 0, so every
    // working text is refused.
    if (coffee >= developer.coffee || coffee < developer.coffee - mostDrunk)
        return "from " + std::to_string(developer.coffee) + " ml to " + std::to_string(coffee)
               + " ml is no sip of 1 to 50 ml";
    developer.coffee = coffee;
    return {};
}

std::string DayChecker::finish() const
{
    for (int i = 0; i < teamSize; ++i) {
        if (team[i].stage != Stage::Home)
            return "line " + std::to_string(i) + ": " + narrow(team[i].name) + " has not gone home";
    }
    if (cups != teamSize)
        return "the cupboard holds " + std::to_string(cups) + " cups";
    return {};
}

int DayChecker::lastCupTexts() const
{
    return lastCups;
}
