// The engine's number fields, validators, slider field and colour well.
#include "qt_test_app.h"

#include "XJQColorWell.h"
#include "XJQFloatEdit.h"
#include "XJQSliderIntEdit.h"
#include "XJQValidators.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>

#include <vector>

namespace test_qt_edits
{

// The test programs do not link Qt's test module: keys go in as the
// events a keyboard sends, and signals are counted by hand.
void Key(QWidget* widget, int key, const QString& text = QString())
{
    // Press and release go straight to the widget, with the text that a line edit inserts.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void Type(QWidget* widget, const char* text)
{
    for (const char* c = text; *c; ++c)
        Key(widget, QChar::fromLatin1(*c).toUpper().unicode(), QString(QChar::fromLatin1(*c)));
}

// Counts signals; args keeps their values in the order of arrival, for signals that carry one.
struct Count
{
    int n = 0;
    std::vector<int> args;
};

// Calls fixup directly, without a field, so these tests need no application.
QString FixedInt(int bottom, int top, const char* text)
{
    XJQIntValidator checker(bottom, top, nullptr);
    QString s = QString::fromLatin1(text);
    checker.fixup(s);
    return s;
}

QString FixedDouble(float bottom, float top, const char* text)
{
    XJQDoubleValidator checker(bottom, top, 2, nullptr);
    QString s = QString::fromLatin1(text);
    checker.fixup(s);
    return s;
}

TEST(QtEdits, IntFixupPullsToTheNearerBound)
{
    // Text that is no number counts as 0: inside 0..10 it is left alone, below 1..10 it becomes
    // "1". Equal bounds such as 5..5 mean no range, and nothing is changed.
    const struct
    {
        int bottom, top;
        const char* text;
        const char* fixed;
    } cases[] = {{0, 10, "25", "10"}, {0, 10, "-3", "0"}, {0, 10, "abc", "abc"},
                 {1, 10, "abc", "1"}, {5, 5, "25", "25"}, {5, 5, "-3", "-3"}};
    for (const auto& c : cases)
        EXPECT_EQ(FixedInt(c.bottom, c.top, c.text), QString::fromLatin1(c.fixed))
            << c.bottom << ".." << c.top << " " << c.text;
}

TEST(QtEdits, DoubleFixupRewritesBoundsCanonically)
{
    // A value on a bound is rewritten too, "1.0" to "1", while one strictly inside keeps its text.
    const struct
    {
        const char* text;
        const char* fixed;
    } cases[] = {{"1.5", "1"}, {"1.0", "1"}, {"-0.5", "0"}, {"0.5", "0.5"}};
    for (const auto& c : cases)
        EXPECT_EQ(FixedDouble(0, 1, c.text), QString::fromLatin1(c.fixed)) << c.text;
    EXPECT_EQ(FixedDouble(1, 1, "7"), QStringLiteral("7"));
    XJQDoubleValidator checker(0, 1, 2, nullptr);
    // The 2 passed to the constructor does not become Qt's limit on decimals.
    EXPECT_EQ(checker.decimals(), 42);
}

TEST(QtEdits, NoZeroValidatorNeverAcceptsZero)
{
    XJQNoZeroIntValidator checker(nullptr);
    checker.setRange(1, 10);
    for (const char* text : {"0", "00", "abc", "", "  "})
    {
        QString s = QString::fromLatin1(text);
        int pos = 0;
        // Intermediate and not Invalid, even for "abc": a line edit refuses input that is Invalid,
        // but lets the user go on from Intermediate.
        EXPECT_EQ(checker.validate(s, pos), QValidator::Intermediate) << '"' << text << '"';
    }
    QString five = QStringLiteral("5");
    int pos = 0;
    EXPECT_EQ(checker.validate(five, pos), QValidator::Acceptable);
    QString big = QStringLiteral("50");
    // Qt may call a number above the range Intermediate or Invalid; it only must not be accepted.
    EXPECT_NE(checker.validate(big, pos), QValidator::Acceptable);
}

TEST(QtEdits, FloatEditTextAndSignals)
{
    QT_TEST_REQUIRE_APP();
    XJQFloatEdit big(nullptr, false, 0, 0, 1234567.0f, 2);
    // Six significant digits, after which the exponent form takes over. The same format shows 0.1f
    // as "0.1" and not as 0.100000001.
    EXPECT_EQ(big.text(), QStringLiteral("1.23457e+06"));
    XJQFloatEdit edit(nullptr, true, 0, 10, 0.1f, 2);
    EXPECT_EQ(edit.text(), QStringLiteral("0.1"));
    Count changed;
    QObject::connect(&edit, &XJQFloatEdit::signalFloatValueChanged, [&] { ++changed.n; });
    edit.SetValue(2.5f);
    edit.ClearValue();
    // Values set by code emit nothing; only typing does.
    EXPECT_EQ(changed.n, 0);
    edit.SetValue(2.5f);
    EXPECT_FLOAT_EQ(edit.GetValue(), 2.5f);
    // Typed text goes in at the cursor, so it is moved to the end first: "2.5" and "5" make 2.55.
    Key(&edit, Qt::Key_End);
    Type(&edit, "5");
    EXPECT_EQ(changed.n, 1);
    EXPECT_FLOAT_EQ(edit.GetValue(), 2.55f);
    // setText goes past the validator, so GetValue has to cope with any text. No number reads as
    // 0, and so does 1e60, which does not fit a float.
    edit.setText(QStringLiteral("nonsense"));
    EXPECT_EQ(edit.GetValue(), 0.0f);
    edit.setText(QStringLiteral("1e60"));
    EXPECT_EQ(edit.GetValue(), 0.0f);
}

TEST(QtEdits, FloatEditRangeFallsBackWhenEmpty)
{
    QT_TEST_REQUIRE_APP();
    XJQFloatEdit edit(nullptr, true, 0, 1, 0, 2);
    const auto* checker = qobject_cast<const QDoubleValidator*>(edit.validator());
    ASSERT_NE(checker, nullptr);
    edit.SetRange(2, 4);
    EXPECT_EQ(checker->bottom(), 2.0);
    EXPECT_EQ(checker->top(), 4.0);
    edit.SetRange(5, 5);
    // An empty range opens the field to plus or minus 1e30. The casts matter: 1e30f widened to
    // double differs from the double 1e30.
    EXPECT_EQ(checker->bottom(), static_cast<double>(-1e30f));
    EXPECT_EQ(checker->top(), static_cast<double>(1e30f));
    edit.setValidator(nullptr);
    edit.SetRange(2, 4); // nothing to set, and no crash
    EXPECT_EQ(edit.validator(), nullptr);
}

TEST(QtEdits, IntEditReadsAndEmits)
{
    QT_TEST_REQUIRE_APP();
    XJQIntEdit edit(nullptr, false, 0, 0, 7);
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
    Count changed;
    QObject::connect(&edit, &XJQIntEdit::signalIntValueChanged, [&] { ++changed.n; });
    edit.SetValue(-12);
    EXPECT_EQ(changed.n, 0);
    EXPECT_EQ(edit.GetValue(), -12);
    Key(&edit, Qt::Key_End);
    Type(&edit, "3");
    EXPECT_EQ(changed.n, 1);
    // "-12" with "3" typed at the end.
    EXPECT_EQ(edit.GetValue(), -123);
    edit.setText(QStringLiteral("x"));
    EXPECT_EQ(edit.GetValue(), 0);
    const auto* checker = qobject_cast<const QIntValidator*>(edit.validator());
    ASSERT_NE(checker, nullptr);
    // A field without a range still has a validator. Its bottom lies two above the smallest 32-bit
    // int.
    EXPECT_EQ(checker->bottom(), -2147483646);
}

TEST(QtEdits, SliderFieldTracksTyping)
{
    QT_TEST_REQUIRE_APP();
    XJQSliderIntEdit widget(nullptr, true, 40);
    widget.SetRange(0, 100);
    EXPECT_EQ(widget.GetRange().min, 0);
    EXPECT_EQ(widget.GetRange().max, 100);
    Count changed;
    QObject::connect(&widget, &XJQSliderIntEdit::signalValueChanged,
                     [&](int v)
                     {
                         ++changed.n;
                         changed.args.push_back(v);
                     });
    widget.GetLineEdit()->clear();
    Type(widget.GetLineEdit(), "42");
    // One signal for each digit, 4 and then 42. Clearing the field was silent.
    ASSERT_EQ(changed.n, 2);
    EXPECT_EQ(changed.args[0], 4);
    EXPECT_EQ(changed.args[1], 42);
    EXPECT_EQ(widget.GetValue(), 42);
    changed = Count();
    widget.GetSlider()->setValue(7);
    // Slider and field follow each other, yet one move gives one signal and no echo from the
    // field.
    ASSERT_EQ(changed.n, 1);
    EXPECT_EQ(changed.args[0], 7);
    EXPECT_EQ(widget.GetLineEdit()->text(), QStringLiteral("7"));
    changed = Count();
    widget.SetValue(55, false, false);
    EXPECT_EQ(changed.n, 0);
    EXPECT_EQ(widget.GetLineEdit()->text(), QStringLiteral("55"));
    widget.GetLineEdit()->setText(QStringLiteral("abc"));
    // Reset after setText, so that only what Return causes is counted.
    changed = Count();
    Key(widget.GetLineEdit(), Qt::Key_Return);
    // Return on a text that is no number: the validator holds it back, or
    // it reads 0; never a crash or a stale value.
    EXPECT_LE(changed.n, 1);
}

TEST(QtEdits, SliderFieldKeepsTypingWhileFocused)
{
    QT_TEST_REQUIRE_APP();
    XJQSliderIntEdit widget(nullptr, false, -1);
    widget.SetRange(0, 100);
    widget.show();
    // Without an active window the field does not get the focus on which this test depends.
    QApplication::setActiveWindow(&widget);
    widget.GetLineEdit()->setFocus();
    ASSERT_TRUE(widget.GetLineEdit()->hasFocus());
    widget.GetLineEdit()->setText(QStringLiteral("3"));
    widget.SetValue(60, true, true);
    EXPECT_EQ(widget.GetValue(), 60);
    // The value changes, but the text under the user's cursor is left alone. With both flags
    // false, as below, the text is replaced in spite of the focus.
    EXPECT_EQ(widget.GetLineEdit()->text(), QStringLiteral("3"));
    widget.SetValue(61, false, false);
    EXPECT_EQ(widget.GetLineEdit()->text(), QStringLiteral("61"));
}

TEST(QtEdits, ColorWellRoundTrip)
{
    QT_TEST_REQUIRE_APP();
    XJQColorWell well(nullptr);
    Count changed;
    QObject::connect(&well, &XJQColorWell::signalColorChanged, [&] { ++changed.n; });
    // Three different values, so that swapped channels would show.
    const unsigned char set[3] = {10, 20, 30};
    well.SetColor(set);
    unsigned char got[3] = {0, 0, 0};
    well.GetColor(got);
    EXPECT_EQ(got[0], 10);
    EXPECT_EQ(got[1], 20);
    EXPECT_EQ(got[2], 30);
    EXPECT_EQ(changed.n, 0);
    EXPECT_GE(well.minimumWidth(), 25);
    const unsigned char other[3] = {200, 0, 7};
    // A colour given to the constructor must read back like one that was set.
    XJQColorWell second(nullptr, other);
    second.GetColor(got);
    EXPECT_EQ(got[0], 200);
    EXPECT_EQ(got[2], 7);
}

} // namespace test_qt_edits
