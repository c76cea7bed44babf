// What the status bar shows once a busy operation ends: the operation's own
// progress texts go with it, while the message for the user that stood when
// it began, or one shown for something else while it ran (a pick ended by a
// reload, say), stands again, even where a progress text covered it.
#include "qt_test_app.h"

#include "XJQStatusBar.h"

#include "XJOString.h"

#include <QMainWindow>

#include <string>
#include <vector>

namespace test_qt_status_bar_standing
{

// One step inside or around the operation.
struct Step
{
    enum Kind
    {
        kMessage,      // a message for the user
        kTimedMessage, // the same that goes by its own clock (a minute)
        kProgress,     // the operation's progress text
        kInner,        // a nested operation showing the message inside it
    };
    Kind kind;
    const char* text;
};

struct Case
{
    const char* name;
    const char* before; // shown before the operation, or null
    bool messages;      // whether the operation reports progress texts
    std::vector<Step> steps;
    const char* after; // what the bar shows once it ended
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"progress only", nullptr, true, {{Step::kProgress, "Reading 40"}}, ""},
        {"before the operation",
         "Pick a node",
         true,
         {{Step::kProgress, "Reading 40"}},
         "Pick a node"},
        {"replaced during it",
         "Pick a node",
         true,
         {{Step::kMessage, "The pick was ended"}, {Step::kProgress, "Reading 40"}},
         "The pick was ended"},
        {"message during it",
         nullptr,
         true,
         {{Step::kMessage, "The pick was ended"}},
         "The pick was ended"},
        {"covered by progress",
         nullptr,
         true,
         {{Step::kProgress, "Reading 10"},
          {Step::kMessage, "The pick was ended"},
          {Step::kProgress, "Reading 90"}},
         "The pick was ended"},
        {"the later of two",
         nullptr,
         true,
         {{Step::kMessage, "first"}, {Step::kMessage, "second"}, {Step::kProgress, "Reading"}},
         "second"},
        {"no progress texts",
         "Pick a node",
         false,
         {{Step::kMessage, "The pick was ended"}},
         "The pick was ended"},
        {"in a nested operation",
         nullptr,
         true,
         {{Step::kInner, "The pick was ended"}, {Step::kProgress, "Reading 90"}},
         "The pick was ended"},
        {"timed, still showing", nullptr, true, {{Step::kTimedMessage, "Saved"}}, "Saved"},
        {"timed, covered",
         nullptr,
         true,
         {{Step::kTimedMessage, "Saved"}, {Step::kProgress, "Reading 90"}},
         ""},
    };
    return cases;
}

TEST(QtStatusBarStanding, TheUsersMessageStandsAfterAnOperation)
{
    QT_TEST_REQUIRE_APP();
    QMainWindow window;
    auto* bar = new XJQStatusBar(&window, "status");
    window.setStatusBar(bar);
    qt_test_app::App()->setMainWidget(&window);
    window.show();
    for (const Case& c : Cases())
    {
        SCOPED_TRACE(c.name);
        bar->clearMessage();
        if (c.before)
            bar->Message(c.before);
        {
            XJQBusyOperation busy(true, true, false, c.messages);
            for (const Step& step : c.steps)
            {
                switch (step.kind)
                {
                case Step::kMessage:
                    bar->Message(step.text);
                    break;
                case Step::kTimedMessage:
                    bar->Message(step.text, 60000);
                    break;
                case Step::kProgress:
                    XJProgress::MessageText(busy.GetProgress(), XJString(step.text));
                    break;
                case Step::kInner:
                {
                    XJQBusyOperation inner;
                    XJProgress::MessageText(inner.GetProgress(), XJString("Reading 50"));
                    bar->Message(step.text);
                    break;
                }
                }
            }
        }
        EXPECT_EQ(bar->currentMessage().toStdString(), std::string(c.after));
    }
    // A progress text left from work before the operation is no message
    // for the user.
    bar->clearMessage();
    bar->ProgressText(XJString("Reading 100"));
    {
        XJQBusyOperation busy;
        XJProgress::MessageText(busy.GetProgress(), XJString("Reading 50"));
    }
    EXPECT_EQ(bar->currentMessage().toStdString(), std::string());
    qt_test_app::App()->setMainWidget(nullptr);
}

} // namespace test_qt_status_bar_standing
