// Values between engine types and Qt widgets.
#include "qt_test_app.h"

#include "XJQWidgetUtils.h"

#include <QApplication>
#include <QInputDialog>
#include <QDesktopWidget>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeWidget>

#include "XJOArray.h"
#include "XJOGeometryMath.h"

namespace test_qt_widget_utils
{

// A written vector is read back through the same edit, then the readers are tried on texts that do
// not hold exactly three numbers.
TEST(QtWidgetUtils, VectorsWriteAndReadBack)
{
    QT_TEST_REQUIRE_APP();
    QLineEdit edit;
    // The format is applied to each component. With the last argument true the parts are joined by
    // a comma and two spaces.
    XJQEditSetVector(&edit, XJVector(1, 2, 3), "%g", true);
    EXPECT_EQ(edit.text(), QStringLiteral("1,  2,  3"));
    XJVector v;
    // The fallback (9, 9, 9) shares no component with (1, 2, 3), so a failed parse cannot pass for
    // a good one.
    XJQEditGetVector(v, &edit, XJVector(9, 9, 9), true);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 3.0f);

    // Fewer than three numbers, or a word among them, gives the fallback: "1 x 3" yields 9. A
    // fourth number is ignored, so "1 2 3 4" still yields 1, and extra blanks before or between
    // the numbers do no harm.
    const struct
    {
        const char* text;
        float x; // 9: the fallback
    } cases[] = {{"1 2", 9}, {"1 x 3", 9}, {"", 9}, {"1 2 3 4", 1}, {"  4   5 6", 4}};
    for (const auto& c : cases)
    {
        edit.setText(QString::fromLatin1(c.text));
        // False reads numbers parted by blanks; true, used above and below, reads the comma form.
        XJQEditGetVector(v, &edit, XJVector(9, 9, 9), false);
        EXPECT_EQ(v.x, c.x) << c.text;
    }
    XJVectorD d;
    edit.setText(QStringLiteral("0.5, 1.5, 2.5"));
    XJQEditGetVectorD(d, &edit, XJVectorD(0, 0, 0), true);
    EXPECT_EQ(d.z, 2.5);
}

TEST(QtWidgetUtils, ColoursKeepTheLowByte)
{
    QT_TEST_REQUIRE_APP();
    QLineEdit edit;
    const unsigned char colour[3] = {10, 20, 30};
    XJQEditSetColor(&edit, colour);
    EXPECT_EQ(edit.text(), QStringLiteral("10 20 30"));
    // A component above 255 is not clamped but cut to its low byte: 300 - 256 = 44.
    edit.setText(QStringLiteral("300 0 0"));
    unsigned char out[3];
    const unsigned char fallback[3] = {1, 2, 3};
    XJQEditGetColor(out, &edit, fallback);
    EXPECT_EQ(out[0], 44);
    // With two numbers the colour is incomplete, so the first component comes from the fallback as
    // well, not from the 300 that could be read.
    edit.setText(QStringLiteral("300 0"));
    XJQEditGetColor(out, &edit, fallback);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(XJQRGBToColor(colour), QColor(10, 20, 30));
}

TEST(QtWidgetUtils, SplitterRatio)
{
    QT_TEST_REQUIRE_APP();
    // Not laid out yet: the panes must not collapse.
    QSplitter fresh;
    fresh.addWidget(new QLabel);
    fresh.addWidget(new QLabel);
    XJQSetSplitterRatio(&fresh, 1, 1);
    fresh.resize(400, 100);
    fresh.show();
    // The splitter gets its sizes once it is laid out in the event loop, so the check has to wait
    // for a first pane wider than zero.
    ASSERT_TRUE(qt_test_app::WaitFor([&] { return fresh.sizes()[0] > 0; }));
    EXPECT_GT(fresh.sizes()[1], 0);

    QSplitter splitter;
    // Without a handle the panes share the full 400 pixels, so 3 to 1 gives exactly 400 * 3 / 4 =
    // 300 and 100.
    splitter.setHandleWidth(0);
    splitter.addWidget(new QLabel);
    splitter.addWidget(new QLabel);
    splitter.resize(400, 100);
    splitter.show();
    splitter.setSizes({200, 200});
    ASSERT_EQ(splitter.sizes(), (QList<int>{200, 200}));
    XJQSetSplitterRatio(&splitter, 3, 1);
    EXPECT_EQ(splitter.sizes(), (QList<int>{300, 100}));
    splitter.setSizes({200, 200});
    // The ratio 0 to 0 has no sum to divide by; the call must leave the panes as they were.
    XJQSetSplitterRatio(&splitter, 0, 0);
    EXPECT_EQ(splitter.sizes(), (QList<int>{200, 200}));
}

TEST(QtWidgetUtils, SelectedRows)
{
    QT_TEST_REQUIRE_APP();
    QTreeWidget list;
    // In this mode selecting row 3 does not drop row 1; a single selection list would keep just
    // the last.
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    for (int i = 0; i < 4; ++i)
        list.addTopLevelItem(new QTreeWidgetItem(QStringList(QString::number(i))));
    list.topLevelItem(1)->setSelected(true);
    list.topLevelItem(3)->setSelected(true);
    XJIntArray rows(7);
    EXPECT_TRUE(XJQListViewGetSelected(rows, &list));
    // The array must equal exactly the two selected indices, in row order, whatever it was
    // constructed with.
    EXPECT_EQ(rows, XJIntArray(1, 3));
}

TEST(QtWidgetUtils, PlaceWidgetBesideItsReference)
{
    QT_TEST_REQUIRE_APP();
    QWidget reference;
    reference.setGeometry(100, 300, 200, 100);
    reference.show();
    QWidget widget;
    widget.resize(200, 100);
    widget.show();
    // Frame geometry is compared below, so both windows have to be on the screen first.
    ASSERT_TRUE(qt_test_app::WaitFor([&] { return widget.isVisible() && reference.isVisible(); }));
    const QRect screen = QApplication::desktop()->geometry();
    // Left edge on the reference's right edge; bottom edge on its top edge.
    XJQPlaceWidget(&widget, 0x20 | 0x40, &reference, 0x10 | 0x80);
    // QRect::right() is left + width - 1, the last pixel inside, so the two frames share one pixel
    // column here, and one pixel row in the check of the bottom edge.
    EXPECT_EQ(widget.frameGeometry().left(), reference.frameGeometry().right());
    EXPECT_EQ(widget.frameGeometry().bottom(), reference.frameGeometry().top());
    // Pushed past the screen's right edge: moved back inside.
    reference.move(screen.right() - 150, 300);
    // The reference now starts 150 pixels before the right edge and is 200 wide, so a widget at
    // its right side would lie outside the screen. With no vertical flag given, the top becomes 0;
    // it follows neither the reference nor the earlier position.
    XJQPlaceWidget(&widget, 0x20, &reference, 0x10);
    EXPECT_EQ(widget.frameGeometry().right(), screen.right());
    EXPECT_EQ(widget.frameGeometry().top(), 0);
}

// Answers the next modal input dialog with the text, or cancels it.
void AnswerDialog(const QString& text, bool ok)
{
    // The prompt blocks in its own event loop, so the answer must be queued before the prompt is
    // opened. The timer then fires inside that loop, when the dialog is the active modal widget.
    QTimer::singleShot(0,
                       [text, ok]
                       {
                           auto* dialog =
                               qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                           // A fatal assertion in the lambda leaves just the lambda, not the test
                           // that queued it.
                           ASSERT_NE(dialog, nullptr);
                           EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Password);
                           // The text is set before a cancel too, so that the caller can check
                           // that a cancelled entry does not reach its string.
                           dialog->setTextValue(text);
                           if (ok)
                               dialog->accept();
                           else
                               dialog->reject();
                       });
}

TEST(QtWidgetUtils, PasswordPrompt)
{
    QT_TEST_REQUIRE_APP();
    XJString password("old");
    // Without a string to fill the call returns false. No answer is queued here, so a dialog
    // opened by this call would wait for input.
    EXPECT_FALSE(XJQGetPassword(XJString("Open"), XJString("Password:"), nullptr, nullptr));
    AnswerDialog(QStringLiteral("secret"), true);
    EXPECT_TRUE(XJQGetPassword(XJString("Open"), XJString("Password:"), &password, nullptr));
    EXPECT_STREQ(~password, "secret");
    AnswerDialog(QStringLiteral("other"), false);
    EXPECT_FALSE(XJQGetPassword(XJString("Open"), XJString("Password:"), &password, nullptr));
    EXPECT_STREQ(~password, "secret");
    // Accepting an empty entry counts as success and overwrites "secret"; it is not treated like a
    // cancel.
    AnswerDialog(QString(), true);
    EXPECT_TRUE(XJQGetPassword(XJString("Open"), XJString("Password:"), &password, nullptr));
    EXPECT_STREQ(~password, "");
}

} // namespace test_qt_widget_utils
