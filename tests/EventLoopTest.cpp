/*
 * Checks which actions the program's loop takes for each kind of event. The loop gets callbacks
 * that log their names in a list instead of acting, and bare QObjects as event sources. The
 * parameterized cases hand one event straight to handle() and compare the log with the expected
 * one. The last test fills the queue and lets run() work through it until the end-of-process
 * callback throws.
 */
#include "EventLoop.h"
#include "QueuedEvents.h"
#include "ui/EventQueue.h"

#include <QObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands for a source object in the case table, which is built before any fixture, and so before
// the objects themselves; object() turns it into a pointer.
enum class Source { None, GoHome, StatusLine, Window, ExitItem, AboutItem };

struct HandlingCase {
    const char* name;
    EventKind kind;
    Source source;
    int data;
    std::vector<std::string> actions;
};

// Names the case alone in test output.
void PrintTo(const HandlingCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

// Thrown in place of ending the process, to carry control out of run().
struct ProcessEnded {
    int status;
};

class EventLoopTest : public ::testing::Test {
protected:
    const QObject* object(Source source) const
    {
        switch (source) {
        case Source::GoHome:
            return &goHome;
        case Source::StatusLine:
            return &statusLine;
        case Source::Window:
            return &window;
        case Source::ExitItem:
            return &exitItem;
        case Source::AboutItem:
            return &aboutItem;
        case Source::None:
            break;
        }
        // None gives a null source, as an AppTerminate event has.
        return nullptr;
    }

    Event event(EventKind kind, Source source, int data = 0) const
    {
        return {kind, object(source), data};
    }

    EventQueue queue;
    // Sources are compared by address alone, so plain QObjects serve as button, field, window and
    // menu items.
    QObject goHome, statusLine, window, exitItem, aboutItem;
    std::vector<std::string> actions;
    // The loop's callback looks this member up at each call, so a test can replace it after the
    // loop has been built.
    std::function<void(int)> endProcess = [this](int status) {
        actions.push_back("endProcess " + std::to_string(status));
    };
    // Declared last because its initializer uses the queue and goHome, which must already exist.
    EventLoop loop{queue,
                   &goHome,
                   {.shutDown =
                        [this] {
                            actions.push_back("shutDown");
                            return 0;
                        },
                    .showAbout = [this] { actions.push_back("showAbout"); },
                    .endProcess = [this](int status) { endProcess(status); }}};
};

class EventHandlingTest : public EventLoopTest, public ::testing::WithParamInterface<HandlingCase> {};

TEST_P(EventHandlingTest, ActsOnlyOnTheEndOfDayButtonCloseExitAndAbout)
{
    const HandlingCase& handling = GetParam();
    loop.handle(event(handling.kind, handling.source, handling.data));
    // Comparing whole lists also catches an extra, repeated or misordered action.
    EXPECT_EQ(actions, handling.actions);
}

const std::vector<std::string> none;
const std::vector<std::string> shutDownAndExit = {"shutDown", "endProcess 0"};

// For GadgetAction the source decides and the data is ignored; for MenuAction it is the reverse.
// MenuActsByDataAlone sends goHome with tag 1 and expects the full exit, not the lone shutDown of
// a button press. Tags 0, 2, 99 and -1 do nothing.
INSTANTIATE_TEST_SUITE_P(
    Events, EventHandlingTest,
    ::testing::Values(HandlingCase{"GoHomePressed", EventKind::GadgetAction, Source::GoHome, 0, {"shutDown"}},
                      HandlingCase{
                          "GoHomePressedDataNotRead", EventKind::GadgetAction, Source::GoHome, 1, {"shutDown"}},
                      HandlingCase{"StatusLineEdited", EventKind::GadgetAction, Source::StatusLine, 0, none},
                      HandlingCase{"ActionWithoutSource", EventKind::GadgetAction, Source::None, 1, none},
                      HandlingCase{"StatusLineLeft", EventKind::GadgetLostFocus, Source::StatusLine, 0, none},
                      HandlingCase{"GoHomeLostFocus", EventKind::GadgetLostFocus, Source::GoHome, 0, none},
                      HandlingCase{"WindowClosed", EventKind::WindowClose, Source::Window, 0, shutDownAndExit},
                      HandlingCase{"CloseFromAnySource", EventKind::WindowClose, Source::None, 3, shutDownAndExit},
                      HandlingCase{"ExitChosen", EventKind::MenuAction, Source::ExitItem, 1, shutDownAndExit},
                      HandlingCase{"MenuActsByDataAlone", EventKind::MenuAction, Source::GoHome, 1, shutDownAndExit},
                      HandlingCase{"AboutChosen", EventKind::MenuAction, Source::AboutItem, 3, {"showAbout"}},
                      HandlingCase{"FileMenuTag", EventKind::MenuAction, Source::None, 0, none},
                      HandlingCase{"HelpMenuTag", EventKind::MenuAction, Source::None, 2, none},
                      HandlingCase{"UnknownTag", EventKind::MenuAction, Source::None, 99, none},
                      HandlingCase{"NegativeTag", EventKind::MenuAction, Source::None, -1, none},
                      HandlingCase{"QuitRequested", EventKind::AppTerminate, Source::None, 0, none},
                      HandlingCase{"QuitRequestedWithExitTag", EventKind::AppTerminate, Source::None, 1, none}),
    [](const auto& info) { return info.param.name; });

TEST_F(EventLoopTest, RunTakesQueuedEventsOldestFirstUntilOneEndsTheProcess)
{
    endProcess = [this](int status) {
        actions.push_back("endProcess " + std::to_string(status));
        throw ProcessEnded{status};
    };
    // The line edit and AppTerminate log nothing, About logs showAbout, and goHome logs the first
    // shutDown. Exit logs the second shutDown and then endProcess 0.
    queue.post(event(EventKind::GadgetAction, Source::StatusLine));
    queue.post(event(EventKind::MenuAction, Source::AboutItem, 3));
    queue.post(event(EventKind::GadgetAction, Source::GoHome));
    queue.post(event(EventKind::AppTerminate, Source::None));
    queue.post(event(EventKind::MenuAction, Source::ExitItem, 1));
    // Stays queued behind Exit, so the queue is never empty before the throw and its survival
    // shows where run() stopped.
    queue.post(event(EventKind::WindowClose, Source::Window));

    EXPECT_THROW(loop.run(), ProcessEnded);

    EXPECT_EQ(actions, (std::vector<std::string>{"showAbout", "shutDown", "shutDown", "endProcess 0"}));
    const std::vector<Event> left = QueuedEvents::take(queue);
    // Must stop the test on failure, since front() on an empty vector is undefined.
    ASSERT_EQ(left.size(), 1u) << "the event after Exit must never be taken";
    EXPECT_EQ(left.front().kind, EventKind::WindowClose);
}

} // namespace
