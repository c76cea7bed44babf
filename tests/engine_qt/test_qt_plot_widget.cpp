// The plot widget base: its context menu, the plot saved as an image under
// the dialog's filter, axis limits and steps, curve ranges, the position
// marker, and printing to a PDF file.
#include "qt_test_app.h"

#include "XJQwtPlot.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_widget.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QTimer>

#include <fstream>
#include <iterator>

namespace test_qt_plot_widget
{

// The parts are joined by plain concatenation, which works because TempDir() ends in a path
// separator.
std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + name;
}

// Returns at most n leading bytes. A shorter file gives a shorter string and a missing one an
// empty string, so a comparison with an expected signature then fails instead of reading padding.
std::string Head(const std::string& path, size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(&bytes[0], std::streamsize(n));
    // gcount() is what the read really delivered: a 3-byte file asked for 8 leaves 3 characters
    // here, not 3 followed by five zero bytes.
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// Attaching hands the curve to the plot, which by Qwt's default deletes its attached items when it
// is destroyed. Callers may use the returned pointer while the plot lives but must not delete it.
QwtPlotCurve* AddCurve(XJQwtPlot& plot, const QVector<double>& x, const QVector<double>& y)
{
    auto* curve = new QwtPlotCurve("c");
    curve->setSamples(x, y);
    curve->attach(&plot);
    return curve;
}

TEST(QtPlotWidget, MenuHoldsTheDesignedEntries)
{
    // Stands before the first widget because Qt aborts when a QWidget is built without a
    // QApplication.
    QT_TEST_REQUIRE_APP();
    XJQwtPlot plot;
    QStringList texts;
    for (QAction* action : plot.GetMenu()->actions())
        texts << (action->isSeparator() ? QString("-") : action->text());
    // Separators are written as "-", so one string comparison checks the texts, their order and
    // the separator's place together.
    EXPECT_EQ(texts.join("|").toStdString(),
              "Print...|Copy|Save...|-|Export Plot Data...|Properties...");
}

TEST(QtPlotWidget, RightClickOnAnAxisOpensTheMenu)
{
    QT_TEST_REQUIRE_APP();
    XJQwtPlot plot;
    plot.resize(300, 200);
    plot.show();
    QWidget* axis = plot.axisWidget(QwtPlot::yLeft);
    bool opened = false;
    // Queued before the filter is called, because an open menu runs its own event loop and holds
    // the caller. The timer fires inside that loop, notes which popup is up and closes it so that
    // the call can return. If no loop ran, opened would still be false.
    QTimer::singleShot(0,
                       [&]()
                       {
                           opened = QApplication::activePopupWidget() == plot.GetMenu();
                           plot.GetMenu()->close();
                       });
    // The event goes straight to the filter rather than through Qt's delivery, so the return value
    // can be checked: true means the press was consumed.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    EXPECT_TRUE(plot.eventFilter(axis, &right));
    EXPECT_TRUE(opened);
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    // A left press must be passed on, so that the axis widget still receives it.
    EXPECT_FALSE(plot.eventFilter(axis, &left));
}

TEST(QtPlotWidget, SaveTakesTheFiltersExtensionAndFormat)
{
    QT_TEST_REQUIRE_APP();
    XJQwtPlot plot;
    plot.resize(200, 150);
    struct Case
    {
        std::string typed;
        std::string written;
    } cases[] = {
        {"plot", "plot.png"},
        {"plot2.png", "plot2.png"},
        {"a.png.bak", "a.png.bak"},
    };
    // The three names cover no extension (added), the right extension (kept) and the extension in
    // the middle of a name. The last one, "a.png.bak", is neither extended nor cut, yet still
    // receives PNG data.
    for (const Case& c : cases)
    {
        const std::string typed = TempPath(c.typed);
        const std::string written = TempPath(c.written);
        // A file left by an earlier run would otherwise satisfy the checks below even if nothing
        // had been written.
        QFile::remove(QString::fromStdString(written));
        ASSERT_TRUE(plot.SaveImageWithFilter(typed.c_str(), "*.png")) << c.typed;
        // The eight-byte PNG signature proves the format from the content, which matters for
        // "a.png.bak", whose ending says nothing about it.
        EXPECT_EQ(Head(written, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << c.typed;
        // Catches an extension added twice, such as "plot2.png.png".
        EXPECT_FALSE(QFile::exists(QString::fromStdString(written + ".png")));
        QImage image(QString::fromStdString(written), "PNG");
        // The image has the widget's own size, 200 by 150 here, with no scaling.
        EXPECT_EQ(image.size(), plot.size());
    }
    // A format without a writer: false, no file.
    EXPECT_FALSE(plot.SaveImage(TempPath("none.xyz").c_str(), "XYZ"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(TempPath("none.xyz"))));
}

TEST(QtPlotWidget, TheSavedImageShowsTheCurve)
{
    QT_TEST_REQUIRE_APP();
    XJQwtPlot plot;
    plot.resize(300, 200);
    QwtPlotCurve* curve = AddCurve(plot, {0, 1, 2}, {0, 2, 1});
    curve->setPen(QPen(QColor(225, 0, 0), 3));
    plot.replot();
    const std::string path = TempPath("curve_drawn.png");
    ASSERT_TRUE(plot.SaveImage(path.c_str(), "PNG"));
    const QImage image(QString::fromStdString(path), "PNG");
    ASSERT_FALSE(image.isNull());
    // Counts clearly red pixels. The pen's (225, 0, 0) passes all three limits, while white fails
    // on green and blue. The limits leave room for edge pixels blended slightly with the
    // background, and a line three pixels thick across a 300-pixel plot gives far more than the
    // 100 required.
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QRgb p = image.pixel(x, y);
            red += qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
        }
    // A line across the canvas, not a blank picture.
    EXPECT_GT(red, 100);
}

TEST(QtPlotWidget, AxisLimitsAndSteps)
{
    QT_TEST_REQUIRE_APP();
    XJQwtPlot plot;
    plot.SetXScale(0, 10, 0);
    // Moves the lower limit alone: 0 to 10 becomes 2 to 10.
    plot.SetXMin(2);
    EXPECT_DOUBLE_EQ(plot.GetXMin(), 2);
    EXPECT_DOUBLE_EQ(plot.GetXMax(), 10);
    plot.SetYScale(-1, 1, 0.5);
    EXPECT_DOUBLE_EQ(plot.GetYStep(), 0.5);

    // A step read back stays with the axis after a copy, which ends
    // automatic scaling.
    plot.SetXScale(0, 4, 0.5);
    EXPECT_DOUBLE_EQ(plot.GetXStep(), 0.5);
    plot.SetAutoScale();
    // Checked before the copy, so that the change seen after it can only come from SlotCopy().
    EXPECT_TRUE(plot.axisAutoScale(QwtPlot::xBottom));
    plot.SlotCopy();
    EXPECT_FALSE(plot.axisAutoScale(QwtPlot::xBottom));
    EXPECT_DOUBLE_EQ(plot.GetXStep(), 0.5);
    EXPECT_FALSE(QApplication::clipboard()->pixmap().isNull());
}

TEST(QtPlotWidget, CurveRangesAndMarker)
{
    QT_TEST_REQUIRE_APP();
    XJQwtPlot plot;
    // Without curves the range comes back inverted, with min above max. Code that uses it as a
    // scale has to test for that first.
    XJFloatRange none = plot.GetCurvesXRange();
    EXPECT_FLOAT_EQ(none.min, 1e30f);
    EXPECT_FLOAT_EQ(none.max, -1e30f);
    // The extremes are split between the two curves: x takes its minimum -4 from the second and
    // its maximum 3 from the first, y its minimum -1 from the first and its maximum 7 from the
    // second. A result taken from one curve alone fails.
    AddCurve(plot, {1, 2, 3}, {5, -1, 0});
    AddCurve(plot, {-4, 0}, {2, 7});
    const XJFloatRange x = plot.GetCurvesXRange();
    const XJFloatRange y = plot.GetCurvesYRange();
    EXPECT_FLOAT_EQ(x.min, -4);
    EXPECT_FLOAT_EQ(x.max, 3);
    EXPECT_FLOAT_EQ(y.min, -1);
    EXPECT_FLOAT_EQ(y.max, 7);

    // The marker is there before ShowMarker() is called, and showing it again must not attach a
    // second one.
    EXPECT_EQ(plot.itemList(QwtPlotItem::Rtti_PlotMarker).size(), 1);
    plot.ShowMarker(true);
    EXPECT_EQ(plot.itemList(QwtPlotItem::Rtti_PlotMarker).size(), 1);
    EXPECT_EQ(plot.GetMarker()->linePen().color(), QColor(127, 127, 127));
    plot.SetMarkerPosition(2.5f);
    EXPECT_DOUBLE_EQ(plot.GetMarker()->xValue(), 2.5);
    // A position this close to the largest float is ignored, and the marker stays at 2.5.
    plot.SetMarkerPosition(3e38f);
    EXPECT_DOUBLE_EQ(plot.GetMarker()->xValue(), 2.5);
    // Hiding takes the marker out of the plot's item list instead of only making it invisible.
    plot.ShowMarker(false);
    EXPECT_EQ(plot.itemList(QwtPlotItem::Rtti_PlotMarker).size(), 0);
    // Without a marker, setting a position does nothing: it neither fails nor creates a new
    // marker.
    plot.SetMarkerPosition(1.0f);
    EXPECT_EQ(plot.GetMarker(), nullptr);
}

TEST(QtPlotWidget, SymbolsAndLegend)
{
    QT_TEST_REQUIRE_APP();
    XJQwtPlot plot;
    QwtPlotCurve* curve = AddCurve(plot, {0, 1}, {0, 1});
    plot.SetCurveSymbolStyle(curve,
                             QwtSymbol(QwtSymbol::Diamond, QBrush(Qt::red), QPen(), QSize(3, 3)));
    plot.SetCurveSymbolSize(curve, 9);
    // The colour goes to the symbol's pen only, so the brush stays red. Size and colour are
    // changed one after the other, and each must keep what the earlier calls set, including the
    // diamond style.
    plot.SetCurveSymbolColor(curve, Qt::blue);
    ASSERT_NE(curve->symbol(), nullptr);
    EXPECT_EQ(curve->symbol()->style(), QwtSymbol::Diamond);
    EXPECT_EQ(curve->symbol()->size(), QSize(9, 9));
    EXPECT_EQ(curve->symbol()->pen().color(), QColor(Qt::blue));
    EXPECT_EQ(curve->symbol()->brush().color(), QColor(Qt::red));
    // The legend is on without being asked for. Disabling it removes the legend object, so
    // legend() may return null.
    EXPECT_TRUE(plot.IsLegendEnabled());
    EXPECT_NE(plot.legend(), nullptr);
    plot.EnableLegend(false);
    EXPECT_EQ(plot.legend(), nullptr);
    EXPECT_FALSE(plot.IsLegendEnabled());
}

TEST(QtPlotWidget, PrintsToPdf)
{
    QT_TEST_REQUIRE_APP();
    XJQwtPlot plot;
    plot.setTitle("Title");
    AddCurve(plot, {0, 1, 2}, {1, 3, 2});
    const std::string path = TempPath("plot.pdf");
    QFile::remove(QString::fromStdString(path));
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    // The file is read right after this call, so PrintTo() must have ended its painting by the
    // time it returns.
    plot.PrintTo(printer);
    EXPECT_EQ(Head(path, 5), "%PDF-");
    // Printing leaves the plot's own title unchanged.
    EXPECT_STREQ(~plot.GetTitle(), "Title");
}

} // namespace test_qt_plot_widget
