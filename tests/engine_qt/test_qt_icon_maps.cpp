// Icons and cursors cut from XPM strips; the signal blocker and the number
// helpers of line edits.
#include "qt_test_app.h"

#include "XJQIconMaps.h"

#include <QImage>
#include <QLineEdit>

namespace test_qt_icon_maps
{

// Two 16 x 16 icons: the first light grey with one pixel a shade off and
// red bottom rows, the second blue.
const char* const kStrip[] = {
    "32 16 4 1",
    "a c #C0C0C0",
    "b c #C0C0C1",
    "c c #FF0000",
    "d c #0000FF",
    "abaaaaaaaaaaaaaadddddddddddddddd",
    "aaaaaaaaaaaaaaaadddddddddddddddd",
    "aaaaaaaaaaaaaaaadddddddddddddddd",
    "aaaaaaaaaaaaaaaadddddddddddddddd",
    "aaaaaaaaaaaaaaaadddddddddddddddd",
    "aaaaaaaaaaaaaaaadddddddddddddddd",
    "aaaaaaaaaaaaaaaadddddddddddddddd",
    "aaaaaaaaaaaaaaaadddddddddddddddd",
    "aaaaaaaaaaaaaaaadddddddddddddddd",
    "aaaaaaaaaaaaaaaadddddddddddddddd",
    "aaaaaaaaaaaaaaaadddddddddddddddd",
    "aaaaaaaaaaaaaaaadddddddddddddddd",
    "ccccccccccccccccdddddddddddddddd",
    "ccccccccccccccccdddddddddddddddd",
    "ccccccccccccccccdddddddddddddddd",
    "ccccccccccccccccdddddddddddddddd",
};

// One icon is 16 x 16, and the last three numbers are the transparent colour: 192 is 0xC0, the
// colour of the letter a in the strip.
const XJQIconMap kGreyStrip = {kStrip, 16, 16, 0, 192, 192, 192};
// The same data with another transparent colour: the first conversion rules.
const XJQIconMap kBlueStrip = {kStrip, 16, 16, 0, 0, 0, 255};

TEST(QtIconMaps, TransparentColourAndCutting)
{
    QT_TEST_REQUIRE_APP();
    const QImage first = XJQPixmapFromXPM({&kGreyStrip, 0}).toImage();
    ASSERT_EQ(first.size(), QSize(16, 16));
    // Only an exact match turns transparent. Pixel (0, 0) is the strip's a and clears; its
    // neighbour is b, one step bluer, and stays opaque.
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);
    EXPECT_EQ(first.pixel(1, 0), qRgba(192, 192, 193, 255));
    // Row 13 lies in the red rows 12 to 15.
    EXPECT_EQ(first.pixel(5, 13), qRgba(255, 0, 0, 255));

    // A limit from 1 to 15 cuts the icon to that many rows. Zero, a negative limit and one above
    // the icon's 16 rows leave it whole.
    const struct
    {
        int maxHeight;
        int height;
    } cases[] = {{12, 12}, {1, 1}, {15, 15}, {16, 16}, {0, 16}, {-1, 16}, {40, 16}};
    for (const auto& c : cases)
    {
        const QPixmap cut = XJQPixmapFromXPM({&kGreyStrip, 0}, c.maxHeight);
        EXPECT_EQ(cut.size(), QSize(16, c.height)) << c.maxHeight;
    }
    // The top rows, not a scaled icon.
    EXPECT_EQ(qAlpha(XJQPixmapFromXPM({&kGreyStrip, 0}, 12).toImage().pixel(5, 11)), 0);

    // The second icon sits 16 pixels on; its blue stays, since the grey
    // strip was converted first.
    const QImage second = XJQPixmapFromXPM({&kBlueStrip, 1}).toImage();
    EXPECT_EQ(second.pixel(3, 3), qRgba(0, 0, 255, 255));
}

TEST(QtIconMaps, IconSetsAndCursors)
{
    QT_TEST_REQUIRE_APP();
    // The third value is the index of the icon for the disabled state. With -1 none is stored, so
    // the Disabled list stays empty.
    const QIcon plain = XJQMakeIconSet({&kGreyStrip, 0, -1});
    EXPECT_EQ(plain.availableSizes(QIcon::Normal, QIcon::Off).size(), 1);
    EXPECT_TRUE(plain.availableSizes(QIcon::Disabled, QIcon::Off).isEmpty());
    const QIcon withDisabled = XJQMakeIconSet({&kGreyStrip, 0, 1});
    // Index 1 is the blue icon, so a blue pixel shows that the disabled picture came from the
    // strip and was not greyed from the normal one.
    const QImage disabled = withDisabled.pixmap(16, QIcon::Disabled).toImage();
    EXPECT_EQ(disabled.pixel(3, 3), qRgba(0, 0, 255, 255));

    // The last two values are the hot spot, and the cursor keeps the icon's transparency.
    const QCursor cursor = XJQCursorFromXPM({&kGreyStrip, 0, 4, 5});
    EXPECT_EQ(cursor.hotSpot(), QPoint(4, 5));
    const QImage shape = cursor.pixmap().toImage();
    ASSERT_EQ(shape.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(shape.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shape.pixel(1, 0)), 255);
}

TEST(QtIconMaps, UnreadableXPMGivesEmptyResults)
{
    QT_TEST_REQUIRE_APP();
    static const char* const broken[] = {"not an xpm", "at all"};
    const XJQIconMap strip = {broken, 16, 16, 0, 192, 192, 192};
    // Data that can't be parsed gives null objects from all three functions, so callers can test
    // the result with isNull.
    EXPECT_TRUE(XJQPixmapFromXPM({&strip, 0}).isNull());
    EXPECT_TRUE(XJQMakeIconSet({&strip, 0, 1}).isNull());
    EXPECT_TRUE(XJQCursorFromXPM({&strip, 0, 0, 0}).pixmap().isNull());
    // A missing map is accepted as well and gives a null pixmap.
    EXPECT_TRUE(XJQPixmapFromXPM({nullptr, 0}).isNull());
}

TEST(QtIconMaps, SignalBlockerUnblocksOnlyWhatItBlocked)
{
    QT_TEST_REQUIRE_APP();
    QObject free, already, removed;
    // Blocked before the blocker exists, so the blocker must leave this one blocked when it ends.
    already.blockSignals(true);
    const QList<QObject*> all = {&free, &already, &removed};
    {
        XJQSignalBlocker blocker(&all);
        EXPECT_TRUE(free.signalsBlocked() && already.signalsBlocked() && removed.signalsBlocked());
        // Remove unblocks the object at once and drops it from the blocker's care. It is then
        // blocked by hand, so a blocker that still touched it on destruction would be caught
        // below.
        blocker.Remove(&removed);
        EXPECT_FALSE(removed.signalsBlocked());
        removed.blockSignals(true);
    }
    EXPECT_FALSE(free.signalsBlocked());
    EXPECT_TRUE(already.signalsBlocked());
    EXPECT_TRUE(removed.signalsBlocked());
}

TEST(QtIconMaps, EditNumbers)
{
    QT_TEST_REQUIRE_APP();
    QLineEdit edit;
    // The whole text has to be a number, apart from blanks around it. "12abc" and "0x10" give the
    // caller's default, here -1, and "2.5" is a double but no int.
    const struct
    {
        const char* text;
        int asInt;
        double asDouble;
    } cases[] = {{"12", 12, 12.0}, {"12abc", -1, -1.0}, {"0x10", -1, -1.0},
                 {"", -1, -1.0},   {" 7 ", 7, 7.0},     {"2.5", -1, 2.5}};
    for (const auto& c : cases)
    {
        edit.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(XJQEditGetInt(&edit, -1), c.asInt) << c.text;
        EXPECT_EQ(XJQEditGetDouble(&edit, -1.0), c.asDouble) << c.text;
        EXPECT_EQ(XJQEditGetFloat(&edit, -1.0f), static_cast<float>(c.asDouble)) << c.text;
    }
    // The setters take printf formats: three decimals turn 0.5 into 0.500.
    XJQEditSetFloat(&edit, "%.3f", 0.5f);
    EXPECT_EQ(edit.text(), QStringLiteral("0.500"));
    XJQEditSetText(&edit, "%d of %s", 3, "five");
    EXPECT_EQ(edit.text(), QStringLiteral("3 of five"));
}

} // namespace test_qt_icon_maps
