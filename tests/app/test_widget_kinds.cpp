// The property pane's widgets: push, change, commit and the undefined
// display, through the keys and clicks a user makes.
#include "NGPWBase.h"
#include "NGPWCompound.h"
#include "NGPWWidgets.h"
#include "NGPropInfo.h"
#include "XJQColorWell.h"
#include "XJQFloatEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QTreeWidget>
#include <utility>
#include <vector>
#include <QInputDialog>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>

namespace test_widget_kinds
{

// Qt's test module is not linked: keys go in as keyboard events.
void Key(QWidget* widget, int key, const QString& text = QString())
{
    // The events are sent, not posted, so the widget has handled both before Key returns. A line
    // edit inserts the text, while the key code decides for keys such as Return and End, which are
    // sent without text.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void Type(QWidget* widget, const char* text)
{
    // Qt numbers its letter keys by their capitals, so the code is raised to upper case while the
    // text keeps the character as typed. Digits and points are the same in both.
    for (const char* c = text; *c; ++c)
        Key(widget, QChar::fromLatin1(*c).toUpper().unicode(), QString(QChar::fromLatin1(*c)));
}

// A window holding the widget under test and a neutral field to move the
// focus to; commits are counted as the pane sees them (the pane clears the
// modified flag on each).
struct Bench
{
    // Owns the layout and both fields as their Qt parent, so the raw pointers below need no delete
    // and are valid as long as the Bench is.
    QWidget window;
    QLineEdit* outside = nullptr;
    // The widget as its base class; a test casts it to the kind it had made.
    NGPWBase* widget = nullptr;
    int commits = 0;

    // Takes a function instead of a finished widget, because the widget has to be made with this
    // window as its parent.
    explicit Bench(const std::function<NGPWBase*(QWidget*)>& make)
    {
        auto* column = new QVBoxLayout(&window);
        widget = make(&window);
        outside = new QLineEdit(&window);
        column->addWidget(widget);
        column->addWidget(outside);
        // The lambda holds the Bench's address, so a Bench must stay where it was built. The
        // connection ends with the widget, which goes with the window.
        QObject::connect(widget, &NGPWBase::signalWidgetValueChanged,
                         [this](NGPWBase* w)
                         {
                             // Compound widgets have inner widgets of their own. The signal must
                             // name the outer one, as that is the one the pane knows.
                             EXPECT_EQ(w, widget);
                             ++commits;
                             // Without this the widget would still count as changed after Return,
                             // and leaving the field would commit the same value again.
                             w->SetModified(false);
                         });
        // Keyboard focus moves only in a window that is shown and active, and the commits on
        // leaving depend on it.
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

bool NeedApp()
{
    return qApp != nullptr;
}

// A macro and not a function, as FAIL and GTEST_SKIP return from the function they stand in, which
// has to be the test itself. Without an application the test is skipped on a developer's machine
// but fails where CI is set, so a broken setup can't pass there unnoticed. The do-while makes it
// one statement.
#define PW_REQUIRE_APP()                                                                           \
    do                                                                                             \
    {                                                                                              \
        if (!NeedApp())                                                                            \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << "no Qt application under CI";                                            \
            GTEST_SKIP() << "no Qt application";                                                   \
        }                                                                                          \
    } while (0)

// One kind of widget with a line edit, described by functions so that a single test body serves
// them all.
struct LineCase
{
    const char* name;
    std::function<NGPWBase*(QWidget*)> make;
    // Sets a value from the program, as the pane does when it shows a property.
    std::function<void(NGPWBase*)> push;
    // Finds the line edit to type in, or one of them where the widget has several.
    std::function<QLineEdit*(NGPWBase*)> editor;
};

TEST(PropertyWidgets, LineEditorsCommitOnReturnAndOnLeaving)
{
    PW_REQUIRE_APP();
    // Sample values for the rows below. The lambdas capture the arrays by value, so each row holds
    // its own copy.
    const float plane[4] = {1, 2, 3, 4};
    const float v[3] = {1, 2, 3};
    const unsigned char color[3] = {1, 2, 3};
    const LineCase cases[] = {
        {"int", [](QWidget* p) { return new NGPWIntEdit(p); },
         [](NGPWBase* w) { static_cast<NGPWIntEdit*>(w)->SetValue(5); },
         [](NGPWBase* w)
         { return static_cast<QLineEdit*>(static_cast<NGPWIntEdit*>(w)->GetEdit()); }},
        {"float", [](QWidget* p) { return new NGPWFloatEdit(p); },
         [](NGPWBase* w) { static_cast<NGPWFloatEdit*>(w)->SetValue(1.5f); },
         [](NGPWBase* w)
         { return static_cast<QLineEdit*>(static_cast<NGPWFloatEdit*>(w)->GetEdit()); }},
        {"floatcheck", [](QWidget* p) { return new NGPWFloatCheck(p, XJString("")); },
         [](NGPWBase* w)
         {
             // The box is turned on before the value, so the row tests the field of a checked
             // widget.
             static_cast<NGPWFloatCheck*>(w)->SetChecked(true);
             static_cast<NGPWFloatCheck*>(w)->SetValue(2);
         },
         [](NGPWBase* w)
         { return static_cast<QLineEdit*>(static_cast<NGPWFloatCheck*>(w)->GetEdit()); }},
        {"string", [](QWidget* p) { return new NGPWStringEdit(p, XJString("L"), true); },
         [](NGPWBase* w) { static_cast<NGPWStringEdit*>(w)->SetValue(XJString("abc")); },
         [](NGPWBase* w) { return static_cast<NGPWStringEdit*>(w)->GetEdit(); }},
        {"vector", [](QWidget* p) { return new NGPWVectorEdit(p); },
         [v](NGPWBase* w) { static_cast<NGPWVectorEdit*>(w)->SetValue(v); },
         [](NGPWBase* w) { return static_cast<NGPWVectorEdit*>(w)->GetEdit(); }},
        {"vectorpick", [](QWidget* p) { return new NGPWVectorEditPick(p, true); },
         [v](NGPWBase* w) { static_cast<NGPWVectorEdit*>(w)->SetValue(v); },
         [](NGPWBase* w) { return static_cast<NGPWVectorEdit*>(w)->GetEdit(); }},
        {"color", [](QWidget* p) { return new NGPWColor(p, XJString("C")); },
         [color](NGPWBase* w) { static_cast<NGPWColor*>(w)->SetValue(color); },
         [](NGPWBase* w)
         { return static_cast<QLineEdit*>(static_cast<NGPWColor*>(w)->GetEdit(1)); }},
        {"range", [](QWidget* p) { return new NGPWFloatRange(p); },
         [](NGPWBase* w) { static_cast<NGPWFloatRange*>(w)->SetValue(0, 1); },
         [](NGPWBase* w) { return w->findChildren<QLineEdit*>().at(0); }},
        {"plane", [](QWidget* p) { return new NGPWPlane(p); },
         [plane](NGPWBase* w) { static_cast<NGPWPlane*>(w)->SetValue(plane); },
         [](NGPWBase* w) { return w->findChild<QLineEdit*>(QStringLiteral("m_pLineEditB")); }},
        {"itemspec", [](QWidget* p) { return new NGPWItemSpec(p, true, true, true); },
         [](NGPWBase* w) { static_cast<NGPWItemSpec*>(w)->SetText(XJString("1:#2")); },
         [](NGPWBase* w) { return static_cast<NGPWItemSpec*>(w)->GetEdit(); }},
        {"editslider", [](QWidget* p) { return new NGPWFloatEditSlider(p, true); },
         [](NGPWBase* w)
         {
             // The range comes first, so the 2 lies inside it when it is set.
             static_cast<NGPWFloatEditSlider*>(w)->SetRange(0, 10);
             static_cast<NGPWFloatEditSlider*>(w)->SetValue(2);
         },
         [](NGPWBase* w)
         { return static_cast<QLineEdit*>(static_cast<NGPWFloatEditSlider*>(w)->GetEdit()); }},
    };
    for (const LineCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row gets a window of its own, and with it a commit count that starts at 0.
        Bench bench(c.make);
        NGPWBase* w = bench.widget;
        QLineEdit* edit = c.editor(w);
        ASSERT_NE(edit, nullptr);
        // Set by hand, so the push has a flag to clear.
        w->SetModified(true);
        c.push(w);
        EXPECT_FALSE(w->IsModified()) << "a push clears modified";
        EXPECT_EQ(bench.commits, 0) << "a push emits nothing";

        // Return or leaving without a change emits nothing.
        edit->setFocus();
        // The field was just filled by the push and not edited, so neither Return nor the loss of
        // focus may commit.
        Key(edit, Qt::Key_Return);
        bench.outside->setFocus();
        EXPECT_EQ(bench.commits, 0);

        // A change sets modified and emits nothing yet; Return emits once.
        w->SetUndefined(true);
        edit->setFocus();
        // End drops any selection and puts the cursor last, so the digit is added to what the
        // field shows instead of replacing it.
        Key(edit, Qt::Key_End);
        Type(edit, "1");
        EXPECT_TRUE(w->IsModified());
        EXPECT_FALSE(w->IsUndefined()) << "a change clears undefined";
        EXPECT_EQ(bench.commits, 0);
        // Return commits and the Bench clears the modified flag. That is why leaving the field
        // right after adds nothing to the count.
        Key(edit, Qt::Key_Return);
        EXPECT_EQ(bench.commits, 1);
        bench.outside->setFocus();
        EXPECT_EQ(bench.commits, 1) << "already committed";

        // Leaving the widget after a change emits once.
        edit->setFocus();
        // Without the focus here, leaving below would send no focus event and the last check would
        // fail for the wrong reason.
        ASSERT_TRUE(edit->hasFocus());
        Key(edit, Qt::Key_End);
        Type(edit, "2");
        bench.outside->setFocus();
        // One commit came from Return and the second from leaving.
        EXPECT_EQ(bench.commits, 2);
    }
}

TEST(PropertyWidgets, MovingBetweenOwnFieldsCommitsNothing)
{
    PW_REQUIRE_APP();
    Bench bench([](QWidget* p) { return new NGPWColor(p, XJString("C")); });
    auto* color = static_cast<NGPWColor*>(bench.widget);
    QLineEdit* red = color->GetEdit(0);
    red->setFocus();
    Type(red, "7");
    // Focus goes from red to green and then to blue inside the same widget. The half-entered
    // colour is held back although each field is left with a change pending.
    color->GetEdit(1)->setFocus();
    EXPECT_EQ(bench.commits, 0);
    color->GetEdit(2)->setFocus();
    EXPECT_EQ(bench.commits, 0);
    // Tab from blue reaches "...": the colour is left, and applied once.
    auto* chooser = color->findChild<QPushButton*>();
    ASSERT_NE(chooser, nullptr);
    // The button is a child of the colour widget as well, yet going to it counts as leaving the
    // colour. It is the three number fields that belong together, not everything inside the
    // widget.
    chooser->setFocus();
    ASSERT_TRUE(chooser->hasFocus());
    EXPECT_EQ(bench.commits, 1);
    // The change was committed on the way to the button, so moving on has nothing left to apply.
    bench.outside->setFocus();
    EXPECT_EQ(bench.commits, 1);

    // The same rule for the plane: A to D stays inside and holds the commit, and leaving for the
    // outer field commits once.
    Bench plane([](QWidget* p) { return new NGPWPlane(p); });
    QLineEdit* a = plane.widget->findChild<QLineEdit*>(QStringLiteral("m_pLineEditA"));
    a->setFocus();
    Type(a, "3");
    plane.widget->findChild<QLineEdit*>(QStringLiteral("m_pLineEditD"))->setFocus();
    EXPECT_EQ(plane.commits, 0);
    plane.outside->setFocus();
    EXPECT_EQ(plane.commits, 1);
}

TEST(PropertyWidgets, ColorComponentIsClampedOnReturn)
{
    PW_REQUIRE_APP();
    Bench bench([](QWidget* p) { return new NGPWColor(p, XJString("C")); });
    auto* color = static_cast<NGPWColor*>(bench.widget);
    const unsigned char start[3] = {10, 20, 30};
    color->SetValue(start);
    QLineEdit* red = color->GetEdit(0);
    red->setFocus();
    // Selects the 10 that is shown, so the typed 300 replaces it instead of being added to it.
    red->selectAll();
    Type(red, "300");
    Key(red, Qt::Key_Return);
    EXPECT_EQ(bench.commits, 1);
    // 300 is above the largest colour component, so Return writes 255 back into the field as well
    // as into the value. The text on screen and the committed value agree.
    EXPECT_EQ(red->text(), QStringLiteral("255"));
    unsigned char shown[3] = {0, 0, 0};
    color->GetValue(shown);
    EXPECT_EQ(shown[0], 255);
    EXPECT_EQ(shown[1], 20);
    // The colour well has to follow the corrected number, not the typed one.
    color->GetColorWell()->GetColor(shown);
    EXPECT_EQ(shown[0], 255);

    // The undefined state puts 100 into the red field in place of the 255. That text is set by the
    // program, so the widget is neither modified nor committed and the count stays at 1.
    color->SetUndefined(true);
    EXPECT_EQ(red->text(), QStringLiteral("100"));
    EXPECT_TRUE(color->IsUndefined());
    EXPECT_FALSE(color->IsModified());
    EXPECT_EQ(bench.commits, 1);
}

TEST(PropertyWidgets, OneActionWidgetsCommitAtOnce)
{
    PW_REQUIRE_APP();
    // Labels and values belong together by index: "One" stands for 10 and "Two" for 20.
    XJStringArray labels;
    labels.Add(XJString("One"));
    labels.Add(XJString("Two"));
    XJIntArray values;
    values.Add(10);
    values.Add(20);
    // One row for each widget where a single action is a complete entry, so there is no Return or
    // leaving to wait for.
    struct ActionCase
    {
        const char* name;
        std::function<NGPWBase*(QWidget*)> make;
        std::function<void(NGPWBase*)> act;
    } cases[] = {
        {"check", [](QWidget* p) { return new NGPWCheckBox(p, XJString("On")); },
         [](NGPWBase* w) { static_cast<NGPWCheckBox*>(w)->GetCheckBox()->click(); }},
        {"spin", [](QWidget* p) { return new NGPWIntSpin(p, 0, 100, 5); },
         [](NGPWBase* w) { static_cast<NGPWIntSpin*>(w)->GetSpinBox()->stepUp(); }},
        {"button", [](QWidget* p) { return new NGPWPushButton(p, XJString("Go")); },
         [](NGPWBase* w) { static_cast<NGPWPushButton*>(w)->GetButton()->click(); }},
        {"floatcheck box", [](QWidget* p) { return new NGPWFloatCheck(p, XJString("")); },
         [](NGPWBase* w) { static_cast<NGPWFloatCheck*>(w)->GetCheckBox()->click(); }},
        {"radio",
         [&](QWidget* p)
         { return new NGPWRadioGroup(p, XJString("R"), labels, values, true, false); },
         [](NGPWBase* w) { w->findChildren<QRadioButton*>().at(1)->click(); }},
        {"combo",
         [&](QWidget* p)
         {
             // The entries are filled in before the Bench connects its counter, so filling them
             // can't be counted as a commit.
             auto* box = new NGPWComboBox(p, XJString("C"));
             box->SetItems(labels, values);
             return box;
         },
         [](NGPWBase* w)
         {
             QComboBox* box = static_cast<NGPWComboBox*>(w)->GetComboBox();
             // Qt sends activated when a user picks an entry, not when the program changes the
             // index, so the test sends the signal itself to play the user.
             emit box->activated(1);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bench bench(c.make);
        // Starts undefined, so the action has a state to clear as well as a value to commit.
        bench.widget->SetUndefined(true);
        c.act(bench.widget);
        EXPECT_EQ(bench.commits, 1);
        EXPECT_FALSE(bench.widget->IsUndefined());
    }
}

TEST(PropertyWidgets, UndefinedDisplays)
{
    PW_REQUIRE_APP();
    // Declared before the widgets it is parent of. Locals go in reverse order, so the widgets are
    // destroyed first and take themselves off the parent, which would otherwise delete objects on
    // the stack.
    QWidget parent;
    NGPWCheckBox check(&parent, XJString("x"));
    check.SetValue(false);
    check.SetUndefined(true);
    // The half-checked state stands for undefined, though the box was pushed as off just before.
    EXPECT_EQ(check.GetCheckBox()->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(check.GetValue()) << "the no-change state reads as on";
    // The third state has to go with the undefined display. A box left tristate would offer it to
    // the user on every round of clicks.
    check.SetUndefined(false);
    EXPECT_FALSE(check.GetCheckBox()->isTristate());

    XJStringArray labels;
    labels.Add(XJString("A"));
    labels.Add(XJString("B"));
    XJIntArray values;
    values.Add(3);
    values.Add(7);
    NGPWRadioGroup radio(&parent, XJString("R"), labels, values, false, false);
    radio.SetValue(7);
    EXPECT_EQ(radio.GetValue(), 7);
    radio.SetUndefined(true);
    // The undefined group answers -1 in place of the 7 it held, so -1 can't be told from a real
    // value if a group is given one with that number.
    EXPECT_EQ(radio.GetValue(), -1);
    // Setting a value is enough to leave the undefined state, without a call to
    // SetUndefined(false).
    radio.SetValue(3);
    EXPECT_EQ(radio.GetValue(), 3);

    NGPWVectorEdit vector(&parent);
    const float v[3] = {1, 2, 3};
    vector.SetValue(v);
    vector.SetUndefined(true);
    // The text is emptied instead of showing 0 0 0, which would look like a real vector. Emptying
    // it is not an edit, so modified stays off.
    EXPECT_TRUE(vector.GetEdit()->text().isEmpty());
    EXPECT_FALSE(vector.IsModified());
    EXPECT_TRUE(vector.IsUndefined());

    NGPWPushButton button(&parent, XJString("Go"));
    // A button shows no value, so the request is ignored and the button still reports itself as
    // defined.
    button.SetUndefined(true);
    EXPECT_FALSE(button.IsUndefined());
}

TEST(PropertyWidgets, ComboIdsAndTexts)
{
    PW_REQUIRE_APP();
    QWidget parent;
    NGPWComboBox combo(&parent, XJString("c"));
    XJStringArray texts;
    texts.Add(XJString("a"));
    texts.Add(XJString("b"));
    // The ids differ from the rows 0 and 1, so a mix-up of id and index would show.
    XJIntArray ids;
    ids.Add(4);
    ids.Add(9);
    combo.SetItems(texts, ids);
    combo.SetValue(9);
    EXPECT_EQ(combo.GetValue(), 9);
    EXPECT_EQ(XJString("b"), combo.GetValueText());
    // An id that is not listed makes the value -1, but row 1 stays on display. The value and the
    // shown row can therefore differ, and callers have to ask GetValue and not the index.
    combo.SetValue(5);
    EXPECT_EQ(combo.GetValue(), -1);
    EXPECT_EQ(combo.GetComboBox()->currentIndex(), 1) << "keeps showing what it showed";
    // The largest int is treated as one more id that isn't listed.
    combo.SetValue(2147483647);
    EXPECT_EQ(combo.GetValue(), -1);
    // Refilling keeps a current id that is still listed.
    combo.SetValue(4);
    // Id 4 moves from row 0 to row 1 in the new list. The combo has to find it again by id, since
    // keeping the row would turn the selection into id 1.
    XJIntArray more;
    more.Add(1);
    more.Add(4);
    combo.SetItems(texts, more);
    EXPECT_EQ(combo.GetValue(), 4);
    EXPECT_EQ(combo.GetComboBox()->currentIndex(), 1);
    // An empty list has no row to keep, so the current id is lost and the value is -1.
    combo.SetItems(XJStringArray(), XJIntArray());
    EXPECT_EQ(combo.GetValue(), -1);
    EXPECT_EQ(combo.GetComboBox()->count(), 0);
}

TEST(PropertyWidgets, VectorTextReading)
{
    PW_REQUIRE_APP();
    QWidget parent;
    NGPWVectorEdit vector(&parent);
    // Commas, blanks and tabs all separate. A missing or unreadable part reads as 0 without
    // shifting the others, so "1 a 3" gives 1, 0, 3. A part counts as a whole or not at all: "1x"
    // is 0, not 1. With four numbers the third comes out as 0, so "1 2 3 4" gives 1, 2, 0.
    const struct
    {
        const char* text;
        float x, y, z;
    } cases[] = {{"1,2", 1, 2, 0},       {"1 a 3", 1, 0, 3}, {"1 2 3 4", 1, 2, 0},
                 {" 4\t5 , 6", 4, 5, 6}, {"", 0, 0, 0},      {"1e2 -2 .5", 100, -2, 0.5f},
                 {"1x 2 3", 0, 2, 3}};
    for (const auto& c : cases)
    {
        vector.GetEdit()->setText(QString::fromLatin1(c.text));
        // Left unset on purpose of the check: GetValue has to fill in all three, even for an empty
        // text.
        float v[3];
        vector.GetValue(v);
        EXPECT_EQ(v[0], c.x) << c.text;
        EXPECT_EQ(v[1], c.y) << c.text;
        EXPECT_EQ(v[2], c.z) << c.text;
    }
}

TEST(PropertyWidgets, FlipShowsNegatedVectorAndEmits)
{
    PW_REQUIRE_APP();
    // The second argument asks for the flip button, as the plain widget at the end, made with
    // false, has none.
    Bench bench([](QWidget* p) { return new NGPWVectorEditPick(p, true); });
    auto* pick = static_cast<NGPWVectorEditPick*>(bench.widget);
    const float v[3] = {1, 0, -2};
    pick->SetValue(v);
    ASSERT_NE(pick->GetFlipButton(), nullptr);
    pick->GetFlipButton()->click();
    // Each component is negated as a float, so 0 becomes minus zero and is written as "-0".
    EXPECT_EQ(pick->GetEdit()->text(), QStringLiteral("-1 -0 2"));
    EXPECT_EQ(bench.commits, 1);

    int picks = 0;
    // Starts at a type that isn't expected, so the 11 below must have come with the signal. It is
    // the same type that an item selector with coordinates starts with in the next test.
    XJItemType asked = 0;
    QObject::connect(pick, &NGPWBase::signalWidgetPickButtonPressed,
                     [&](NGPWBase*, XJItemType t)
                     {
                         ++picks;
                         asked = t;
                     });
    // Pressing pick only asks for an item of that type; the value is left to whoever answers the
    // signal.
    pick->GetPickButton()->click();
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(asked, 11);
    NGPWVectorEditPick plain(nullptr, false);
    EXPECT_EQ(plain.GetFlipButton(), nullptr);
}

TEST(PropertyWidgets, ItemTypeChangeClearsTextWithoutCommit)
{
    PW_REQUIRE_APP();
    Bench bench([](QWidget* p) { return new NGPWItemSpec(p, false, true, false); });
    auto* spec = static_cast<NGPWItemSpec*>(bench.widget);
    EXPECT_EQ(spec->GetItemType(), 1) << "without coordinates Node is checked first";
    // The group numbers its buttons by item type, so a type that was not asked for has no button
    // and gives null.
    EXPECT_EQ(spec->GetButtonGroup()->button(11), nullptr);
    EXPECT_EQ(spec->GetButtonGroup()->button(5), nullptr);
    spec->SetText(XJString("2:#15"));
    // The text named an item of the old type and would mean another item under the new one, so it
    // is cleared. The widget counts as modified but doesn't commit, since there is no new item to
    // apply yet.
    spec->GetButtonGroup()->button(4)->click();
    EXPECT_EQ(spec->GetItemType(), 4);
    EXPECT_TRUE(spec->GetEdit()->text().isEmpty());
    EXPECT_TRUE(spec->IsModified());
    EXPECT_EQ(bench.commits, 0);
    // With coordinates offered, their type 11 is the one checked at the start.
    NGPWItemSpec coords(nullptr, true, true, true);
    EXPECT_EQ(coords.GetItemType(), 11);
}

TEST(PropertyWidgets, SliderPositionsAndSteps)
{
    PW_REQUIRE_APP();
    Bench bench([](QWidget* p) { return new NGPWFloatSlider(p); });
    auto* slider = static_cast<NGPWFloatSlider*>(bench.widget);
    slider->SetRange(0, 10);
    slider->SetValue(2.5f);
    // The slider works in whole positions from 0 to 100000 over the range. Here 2.5 of 10 is a
    // quarter, so position 25000.
    EXPECT_EQ(slider->GetSlider()->value(), 25000);
    EXPECT_EQ(slider->ValueAt(0), 0.0f);
    EXPECT_EQ(slider->ValueAt(100000), 10.0f);
    EXPECT_FLOAT_EQ(slider->ValueAt(50000), 5.0f);
    // Without a step from an info the step is a fiftieth of the range: 10 / 50 = 0.2, or 0.2 / 10
    // * 100000 = 2000 positions.
    EXPECT_FLOAT_EQ(slider->GetStep(), 0.2f);
    EXPECT_EQ(slider->GetSlider()->singleStep(), 2000);
    EXPECT_EQ(slider->GetSlider()->pageStep(), 2000);
    EXPECT_EQ(bench.commits, 0);

    // Bounds given the wrong way round are put in order, so lower is not above upper.
    slider->SetRange(10, 0);
    EXPECT_EQ(slider->GetLower(), 0.0f);
    EXPECT_EQ(slider->GetUpper(), 10.0f);

    // "<" at the lower bound changes nothing and emits nothing.
    slider->SetValue(0);
    QPushButton* left = nullptr;
    // The buttons are told apart by their text, and the assert below catches a changed label.
    for (QPushButton* b : slider->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("<"))
            left = b;
    ASSERT_NE(left, nullptr);
    left->click();
    EXPECT_EQ(bench.commits, 0);
    EXPECT_EQ(slider->GetValue(), 0.0f);
    // One step up from 0 is 0.2. The value really changes this time, so it commits, unlike the
    // step at the bound.
    slider->slotAddSmallStepRight();
    EXPECT_EQ(bench.commits, 1);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.2f);

    // Dragging the slider reads the value of the position.
    slider->GetSlider()->setValue(50000);
    // Moving the Qt slider from code sends the same change signal as a drag, so it counts as the
    // user's action. Position 50000 is the middle, 5 of 10.
    EXPECT_EQ(bench.commits, 2);
    EXPECT_FLOAT_EQ(slider->GetValue(), 5.0f);

    NGPWFloatSlider empty(nullptr);
    // A range without width has no share to work out, as that would divide by zero. The position
    // and the steps are 0 whatever value is set.
    empty.SetRange(3, 3);
    empty.SetValue(7);
    EXPECT_EQ(empty.GetSlider()->value(), 0);
    EXPECT_EQ(empty.GetSlider()->singleStep(), 0);

    // A step from the info larger than the range: no line or page step.
    NGPropInfoFloat* info = new NGPropInfoFloat();
    // Twice the width of the range set below.
    info->m_fSliderStep = 20;
    NGPWFloatSlider stepped(nullptr);
    stepped.SetPropInfo(info);
    stepped.SetRange(0, 10);
    // The step keeps the value from the info, but the slider's own steps become 0, so keys and
    // clicks in the groove don't jump across the whole range.
    EXPECT_EQ(stepped.GetStep(), 20.0f);
    EXPECT_EQ(stepped.GetSlider()->singleStep(), 0);
    EXPECT_EQ(stepped.GetSlider()->pageStep(), 0);
    stepped.SetPropInfo(nullptr);
}

TEST(PropertyWidgets, StepDialogOffersTheLegalRange)
{
    PW_REQUIRE_APP();
    NGPropInfoFloat* info = new NGPropInfoFloat();
    // Larger than the range of 10, so the dialog can't offer it as the starting value.
    info->m_fSliderStep = 20;
    NGPWFloatSlider slider(nullptr);
    slider.SetPropInfo(info);
    slider.SetRange(0, 10);
    int commits = 0;
    QObject::connect(&slider, &NGPWBase::signalWidgetValueChanged, [&] { ++commits; });
    double low = 0, high = 0, proposed = 0;
    QString caption;
    // The slot below opens a modal dialog and returns once it is closed, so the answer is arranged
    // beforehand. The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0,
                       [&]
                       {
                           // The slot hands out no pointer to its dialog, so it is looked for
                           // among the open windows by type.
                           for (QWidget* top : QApplication::topLevelWidgets())
                               if (auto* dialog = qobject_cast<QInputDialog*>(top))
                               {
                                   // The limits and the proposal are read before the new value is
                                   // put in, which would overwrite the proposal.
                                   low = dialog->doubleMinimum();
                                   high = dialog->doubleMaximum();
                                   proposed = dialog->doubleValue();
                                   caption = dialog->windowTitle();
                                   dialog->setDoubleValue(0.5);
                                   dialog->accept();
                               }
                       });
    slider.slotSetStepSize();
    EXPECT_EQ(caption, QStringLiteral("Enter new step size"));
    // The limits come from the range: the smallest step is 10 / 200 = 0.05 and the largest is the
    // whole range, 10.
    EXPECT_DOUBLE_EQ(low, 0.05);
    EXPECT_DOUBLE_EQ(high, 10.0);
    // This is a fiftieth of the distance between the two limits: (10 - 0.05) / 50 = 0.199.
    EXPECT_NEAR(proposed, 0.199, 1e-9) << "a stored step outside the range is not proposed";
    EXPECT_FLOAT_EQ(slider.GetStep(), 0.5f);
    // 0.5 of 10 is a twentieth of the 100000 positions, so 5000.
    EXPECT_EQ(slider.GetSlider()->singleStep(), 5000);
    // A new step changes how the slider moves and not the property's value, so there is nothing to
    // commit.
    EXPECT_EQ(commits, 0);
    slider.SetPropInfo(nullptr);
}

TEST(PropertyWidgets, EditSliderFollowsEachOther)
{
    PW_REQUIRE_APP();
    Bench bench([](QWidget* p) { return new NGPWFloatEditSlider(p, true); });
    auto* both = static_cast<NGPWFloatEditSlider*>(bench.widget);
    both->SetRange(0, 10);
    both->SetValue(4);
    // Setting the value moves both parts: 4 of 10 is position 40000.
    EXPECT_EQ(both->GetSliderWidget()->GetSlider()->value(), 40000);
    // From the slider to the field: position 10000 reads as 1, with one commit from the outer
    // widget.
    both->GetSliderWidget()->GetSlider()->setValue(10000);
    EXPECT_EQ(bench.commits, 1);
    EXPECT_FLOAT_EQ(both->GetValue(), 1.0f);
    both->GetEdit()->setFocus();
    both->GetEdit()->selectAll();
    Type(both->GetEdit(), "7");
    // From the field to the slider: 7 moves it to 70000. The inner slider's own change signal must
    // be held back here, or the one entry would commit twice.
    Key(both->GetEdit(), Qt::Key_Return);
    EXPECT_EQ(bench.commits, 2) << "the inner slider is moved without a second commit";
    EXPECT_EQ(both->GetSliderWidget()->GetSlider()->value(), 70000);
}

TEST(PropertyWidgets, RangeReadsEmptyFieldsInverted)
{
    PW_REQUIRE_APP();
    NGPWFloatRange range(nullptr);
    range.SetValue(1.5f, 2);
    float lo = 0, hi = 0;
    range.GetValue(&lo, &hi);
    EXPECT_EQ(lo, 1.5f);
    EXPECT_EQ(hi, 2.0f);
    // Empties both fields. The lower end then reads as 1e30 and the upper as -1e30, an inverted
    // range that no number lies in, so a caller can recognise it by lower being above upper.
    range.SetUndefined(true);
    range.GetValue(&lo, &hi);
    EXPECT_EQ(lo, 1e30f);
    EXPECT_EQ(hi, -1e30f);
}

TEST(PropertyWidgets, CheckListSingleAndAll)
{
    PW_REQUIRE_APP();
    XJStringArray texts;
    texts.Add(XJString("a"));
    texts.Add(XJString("b"));
    texts.Add(XJString("c"));
    XJIntArray values;
    values.Add(7);
    values.Add(8);
    values.Add(9);
    std::vector<std::pair<int, bool>> updates;
    // The last argument asks for a single check. Such a list has no box for checking everything,
    // hence the null below.
    NGPWCheckList single(nullptr, XJString("Parts"), texts, values, true);
    EXPECT_EQ(single.GetAllCheckBox(), nullptr);
    QObject::connect(&single, &NGPWCheckList::signalUpdateValue,
                     [&](int v, bool on) { updates.emplace_back(v, on); });
    // Changing an item's state sends Qt's item signal just as a click does, so these two lines
    // count as the user's actions.
    single.GetListView()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    single.GetListView()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    XJIntArray states;
    single.GetCheckedStates(states);
    ASSERT_EQ(states.GetNumItems(), 3);
    EXPECT_EQ(states[0], 0) << "single check: the other is unchecked";
    EXPECT_EQ(states[2], 1);
    // Checking the third item unchecks the first, but that is not reported on its own. A listener
    // hears (7, on) and then (9, on) and has to drop the 7 itself.
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[1], std::make_pair(9, true));

    NGPWCheckList many(nullptr, XJString("Parts"), texts, values, false);
    updates.clear();
    QObject::connect(&many, &NGPWCheckList::signalUpdateValue,
                     [&](int v, bool on) { updates.emplace_back(v, on); });
    // Addressed by the value 8, not by the row.
    many.SetChecked(8, true);
    EXPECT_TRUE(updates.empty()) << "setting emits nothing";
    many.GetAllCheckBox()->setChecked(true);
    many.GetCheckedStates(states);
    // The states are 0 or 1, so a sum of 3 means that all three are checked.
    EXPECT_EQ(states[0] + states[1] + states[2], 3);
    // While everything is checked, single items can't be changed and there is nothing to clear one
    // by one, so the list and the clear button are both disabled.
    EXPECT_FALSE(many.GetListView()->isEnabled());
    EXPECT_FALSE(many.GetClearButton()->isEnabled());
    ASSERT_EQ(updates.size(), 1u);
    // One update with the value -1 stands for the whole list, in place of three single ones.
    EXPECT_EQ(updates[0], std::make_pair(-1, true));
    many.GetAllCheckBox()->setChecked(false);
    EXPECT_TRUE(many.GetListView()->isEnabled());
    many.GetClearButton()->click();
    many.GetCheckedStates(states);
    EXPECT_EQ(states[0] + states[1] + states[2], 0);
    // Clearing is reported like the box above, as -1 with off.
    EXPECT_EQ(updates.back(), std::make_pair(-1, false));
    // The same values keep the list as it is.
    XJStringArray other;
    other.Add(XJString("x"));
    // The comparison is made on the values alone: the new text "x" is not taken over, and the
    // three rows remain.
    many.SetItems(other, values);
    EXPECT_EQ(many.GetListView()->topLevelItemCount(), 3);
}

TEST(PropertyWidgets, BindingRetainsTheInfo)
{
    PW_REQUIRE_APP();
    NGPropInfoInt* info = new NGPropInfoInt();
    info->m_iPropertyID = 42;
    info->m_iWidgetKind = 6;
    // The test takes a reference of its own, so it can give it up at a known moment below.
    XJRefCountClass::Retain(info);
    {
        // Lives in an inner block, so the widget and the reference it holds are gone before the
        // test ends.
        NGPWIntEdit edit(nullptr);
        edit.SetPropInfo(info);
        XJRefCountClass::Release(info); // the widget's reference keeps it
        // Read after the test's reference was given up. A widget that kept a bare pointer would be
        // reading a deleted object here.
        EXPECT_EQ(edit.GetPropertyID(), 42);
        EXPECT_TRUE(edit.HasPropertyID(42));
        EXPECT_EQ(edit.GetWidgetKind(), 6);
        EXPECT_EQ(edit.sizeHint().width(), 1);
    }
}

} // namespace test_widget_kinds
