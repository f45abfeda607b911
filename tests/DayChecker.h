#pragma once

#include <array>
#include <string>

// Follows the status lines through a working day, every text in the order the
// lines showed them, and names the first text that no legal day allows: the
// steps of each developer, the cupboard, the pot and one developer at a time
// at the machine.
class DayChecker {
public:
    static constexpr int teamSize = 10;

    explicit DayChecker(const std::array<std::u16string, teamSize>& names);

    // Takes the next text shown on line position; returns what is wrong with
    // it, or an empty text when it is legal.
    std::string take(int position, const std::u16string& text);
    // What is wrong with the day as it stands at its end: a developer not at
    // home, or cups missing from the cupboard.
    std::string finish() const;

    int lastCupTexts() const;

private:
    // Working: a step has ended with coffee in the cup, so he may go home.
    enum class Stage { NoCup, HasCup, Thirsty, Brewing, Working, TurningOff, Returned, Home };
    struct Developer {
        std::u16string name;
        Stage stage = Stage::NoCup;
        int coffee = 0;
        int brewingStage = 0;
    };

    std::string takeMachineText(Developer& developer, int position, const std::u16string& what);
    std::string takeOwnText(Developer& developer, const std::u16string& what);

    std::array<Developer, teamSize> team;
    int cups = 10;
    int pot = 0;
    // The developer who is seen in the middle of a visit to the machine, or -1.
    int atMachine = -1;
    int lastCups = 0;
};
