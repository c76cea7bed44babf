/*
 * Extends a Qwt plot with a context menu, image output, printing, scale access, curve symbol
 * changes and a vertical marker line. The event filter set on the plot's parts opens the menu,
 * whose actions run the slots, and these pass the work on to ordinary methods. The scale setters
 * meet in SetScaleKeeping and read the bounds they keep from the scale in force, so each change
 * must be applied before the next. The steps last read by GetXStep and GetYStep stay in m_xStep
 * and m_yStep, and are applied again after an image is saved or copied.
 */
#include "XJQwtPlot.h"

#include "XJQRGBImage.h"
#include "XJQSaveFileDialog.h"

#include <qwt_legend.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_text_label.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace xjq_qwt_plot
{

// Axis labels in the "g" format with six digits.
class LabelDraw : public QwtScaleDraw
{
  public:
    // Six digits hide rounding noise in tick values: 0.30000000000000004 shows as 0.3, while
    // 1234567 becomes 1.23457e+06.
    QwtText label(double value) const override { return QString::number(value, 'g', 6); }
};

const int kAxes[4] = {QwtPlot::xBottom, QwtPlot::yLeft, QwtPlot::xTop, QwtPlot::yRight};

} // namespace xjq_qwt_plot

XJQwtPlot::XJQwtPlot(QWidget* parent, const char* name)
    : QwtPlot(parent), m_xStep(0), m_yStep(0), m_bLegend(true), m_pMarker(nullptr)
{
    if (name)
        setObjectName(name);
    QFont titleFont("Helvetica", 10, 75);
    // The title comes as a copy that carries its own font, so it has to be set again after the
    // change; the axis titles below work the same way.
    QwtText titleText = title();
    titleText.setFont(titleFont);
    setTitle(titleText);
    for (int axis : xjq_qwt_plot::kAxes)
    {
        QwtText text = axisTitle(axis);
        text.setFont(QFont("Helvetica", 8, QFont::Normal));
        setAxisTitle(axis, text);
    }
    for (int axis : xjq_qwt_plot::kAxes)
        setAxisFont(axis, QFont("Helvetica", 7, QFont::Normal));

    // Qwt 6 has no plot margin of its own: the layout's is it.
    plotLayout()->setCanvasMargin(0);
    setContentsMargins(0, 0, 0, 0);

    // The menu must exist before the first filter is installed below, since eventFilter uses it
    // without a check.
    m_pMenu = new QMenu(this);
    auto* copy = new QAction(this);
    copy->setText("Copy");
    copy->setToolTip("Copy to clipboard");
    auto* save = new QAction(this);
    save->setText("Save...");
    save->setToolTip("Save to file");
    auto* properties = new QAction(this);
    properties->setText("Properties...");
    properties->setToolTip("Show Plot Properties");
    auto* exportData = new QAction(this);
    exportData->setText("Export Plot Data...");
    exportData->setToolTip("Export Plot");
    connect(copy, SIGNAL(triggered()), this, SLOT(SlotCopy()));
    connect(save, SIGNAL(triggered()), this, SLOT(SlotSave()));
    connect(properties, SIGNAL(triggered()), this, SLOT(SlotProperties()));
    connect(exportData, SIGNAL(triggered()), this, SLOT(SlotExportPlot()));
    m_pMenu->addAction("Print...", this, SLOT(SlotPrint()));
    m_pMenu->addAction(copy);
    m_pMenu->addAction(save);
    m_pMenu->addSeparator();
    m_pMenu->addAction(exportData);
    m_pMenu->addAction(properties);

    // The mouse press goes to the child under the cursor, so each part needs the filter. The
    // legend gets its own in EnableLegend, because it is made anew there.
    canvas()->installEventFilter(this);
    titleLabel()->installEventFilter(this);
    for (int axis : {QwtPlot::yLeft, QwtPlot::yRight, QwtPlot::xBottom, QwtPlot::xTop})
        axisWidget(axis)->installEventFilter(this);

    EnableLegend(true);
    // The plot takes ownership of a scale draw, so the two axes must not share one object.
    setAxisScaleDraw(QwtPlot::xBottom, new xjq_qwt_plot::LabelDraw);
    setAxisScaleDraw(QwtPlot::yLeft, new xjq_qwt_plot::LabelDraw);
    ShowMarker(true);
}

// Nothing to free by hand: the menu and actions are children of the plot, and Qwt deletes the
// legend and, by default, attached items such as the marker.
XJQwtPlot::~XJQwtPlot() = default;

bool XJQwtPlot::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
    {
        // exec runs until the menu closes, actions included. Returning true then keeps the right
        // press from the part that was clicked.
        m_pMenu->exec(QCursor::pos());
        return true;
    }
    return QwtPlot::eventFilter(object, event);
}

void XJQwtPlot::resizeEvent(QResizeEvent* event)
{
    QwtPlot::resizeEvent(event);
}

void XJQwtPlot::ShowProperties() {}

void XJQwtPlot::ExportPlotData() {}

void XJQwtPlot::SaveToFile()
{
    QString selectedFilter;
    // The question whether to replace a file is about the name written,
    // its extension added.
    const QString name = XJQGetSaveFileName(this, "Save plot to file", QString(),
                                            "*.bmp;;*.png;;*.xbm;;*.xpm;;*.pnm", &selectedFilter,
                                            &XJQwtPlot::FileNameForFilter, "save file dialog");
    if (name.isEmpty())
        return;
    // The extension is applied a second time in here, which changes nothing, as the name already
    // contains it.
    SaveImageWithFilter(XJString(name.toLocal8Bit().constData()), selectedFilter);
}

QString XJQwtPlot::FileNameForFilter(const QString& fileName, const QString& selectedFilter)
{
    // The filter must have the form "*.png": without its first character it is the extension, so
    // "plot" becomes "plot.png" and "plot.png" stays.
    const QString extension = selectedFilter.mid(1);
    return fileName.contains(extension, Qt::CaseSensitive) ? fileName : fileName + extension;
}

bool XJQwtPlot::SaveImageWithFilter(const XJString& fileName, const QString& selectedFilter)
{
    const XJString name(FileNameForFilter(QString::fromLocal8Bit(~fileName), selectedFilter)
                            .toLocal8Bit()
                            .constData());
    // "*.png" without its first two characters and in capitals gives the format name "PNG".
    const QString format = selectedFilter.mid(2).toUpper();
    return SaveImage(name, XJString(format.toLatin1().constData()));
}

// Renders the plot on white, without its raised frame, by changing the live widget and setting it
// back afterwards. Signals are blocked meanwhile, so listeners don't hear of these passing
// changes.
QPixmap XJQwtPlot::GrabPlotImage(QwtPlot* plot)
{
    // Updates stay on: a widget whose updates are off renders nothing.
    const bool blocked = plot->blockSignals(true);
    const bool visible = plot->isVisible();
    QPalette palette = plot->palette();
    const QColor background = palette.color(QPalette::Window);
    palette.setColor(QPalette::Window, QColor(255, 255, 255));
    plot->setPalette(palette);
    plot->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    // A canvas need not be a QFrame; one that isn't keeps its look.
    auto* canvas = qobject_cast<QFrame*>(plot->canvas());
    const int canvasStyle = canvas ? canvas->frameStyle() : 0;
    if (canvas)
        canvas->setFrameStyle(QFrame::Panel | QFrame::Plain);

    const QPixmap pixmap = plot->grab();

    palette.setColor(QPalette::Window, background);
    plot->setPalette(palette);
    // The plot ends with this fixed frame style whatever it had before, while the canvas gets back
    // the style saved above.
    plot->setFrameStyle(QFrame::Panel | QFrame::Raised);
    if (canvas)
        canvas->setFrameStyle(canvasStyle);
    plot->blockSignals(blocked);
    plot->setVisible(visible);
    return pixmap;
}

bool XJQwtPlot::SaveImage(const XJString& fileName, const XJString& format, XJString* errorText)
{
    const QPixmap pixmap = GrabPlotImage(this);
    // A failed write returns here, before the steps are applied and the plot is redrawn.
    if (!XJQWriteImageFile(pixmap.toImage(), fileName, format, -1, errorText))
        return false;
    // The step is 0 until GetXStep has been called, and with 0 Qwt picks the step itself.
    SetXStep(m_xStep);
    SetYStep(m_yStep);
    replot();
    return true;
}

void XJQwtPlot::SlotCopy()
{
    QApplication::clipboard()->setPixmap(GrabPlotImage(this));
    SetXStep(m_xStep);
    SetYStep(m_yStep);
    replot();
}

void XJQwtPlot::SlotSave()
{
    SaveToFile();
}

void XJQwtPlot::SlotProperties()
{
    ShowProperties();
}

void XJQwtPlot::SlotExportPlot()
{
    ExportPlotData();
}

void XJQwtPlot::PrintTo(QPrinter& printer)
{
    // Draws the plot afresh for the printer instead of using the pixmap of GrabPlotImage, so lines
    // and text aren't tied to the screen's pixels.
    QwtPlotRenderer renderer;
    renderer.renderTo(this, printer);
}

void XJQwtPlot::SlotPrint()
{
    QPrinter printer(QPrinter::ScreenResolution);
    // An empty name means there is no printer to start from, so the user is told before a dialog
    // opens.
    if (printer.printerName().isEmpty())
    {
        QMessageBox::information(this, "Printing...", "Can't print. Is the printer installed?");
        return;
    }
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}

// The text is converted to the local 8-bit encoding, as in the axis title getters, so characters
// outside it are lost.
XJString XJQwtPlot::GetTitle() const
{
    return XJString(title().text().toLocal8Bit().constData());
}

XJString XJQwtPlot::GetXAxisTitle() const
{
    return XJString(axisTitle(QwtPlot::xBottom).text().toLocal8Bit().constData());
}

XJString XJQwtPlot::GetYAxisTitle() const
{
    return XJString(axisTitle(QwtPlot::yLeft).text().toLocal8Bit().constData());
}

void XJQwtPlot::EnableLegend(bool on)
{
    m_bLegend = on;
    if (on)
    {
        // insertLegend takes ownership and deletes the legend before it, so font and event filter
        // must be set on each new one. A null legend just removes the old.
        auto* legend = new QwtLegend;
        legend->setFont(QFont("Helvetica", 7));
        insertLegend(legend);
        legend->installEventFilter(this);
    }
    else
    {
        insertLegend(nullptr);
    }
}

void XJQwtPlot::SetScaleKeeping(int axis, double lower, double upper, double step)
{
    // Ends auto-scaling of this axis until SetAutoScale; a step of 0 leaves the step to Qwt. If
    // the range is 5 to 20, SetXMin(0) followed by SetXMax(10) gives 0 to 10 only because
    // updateAxes has run between them: otherwise SetXMax would read 5 and bring it back.
    setAxisScale(axis, lower, upper, step);
    // Qwt 6 divides the scale only when the axes are updated; readers of
    // the bounds expect the new ones at once.
    updateAxes();
    if (autoReplot())
        replot();
}

// Changing a bound passes step 0, so a step fixed earlier gives way to one Qwt picks for the new
// range. The other bound setters do the same.
void XJQwtPlot::SetXMin(double value)
{
    SetScaleKeeping(QwtPlot::xBottom, value, GetXMax(), 0);
}

void XJQwtPlot::SetXMax(double value)
{
    SetScaleKeeping(QwtPlot::xBottom, GetXMin(), value, 0);
}

// Keeps the bounds and doesn't touch m_xStep, which holds what GetXStep last measured.
void XJQwtPlot::SetXStep(double value)
{
    SetScaleKeeping(QwtPlot::xBottom, GetXMin(), GetXMax(), value);
}

void XJQwtPlot::SetYMin(double value)
{
    SetScaleKeeping(QwtPlot::yLeft, value, GetYMax(), 0);
}

void XJQwtPlot::SetYMax(double value)
{
    SetScaleKeeping(QwtPlot::yLeft, GetYMin(), value, 0);
}

void XJQwtPlot::SetYStep(double value)
{
    SetScaleKeeping(QwtPlot::yLeft, GetYMin(), GetYMax(), value);
}

void XJQwtPlot::SetXScale(double lower, double upper, double step)
{
    SetScaleKeeping(QwtPlot::xBottom, lower, upper, step);
}

void XJQwtPlot::SetYScale(double lower, double upper, double step)
{
    SetScaleKeeping(QwtPlot::yLeft, lower, upper, step);
}

// Read from the scale division, so it holds for a range set by hand as well as for one Qwt worked
// out.
double XJQwtPlot::GetXMin() const
{
    return axisScaleDiv(QwtPlot::xBottom).lowerBound();
}

double XJQwtPlot::GetXMax() const
{
    return axisScaleDiv(QwtPlot::xBottom).upperBound();
}

double XJQwtPlot::GetYMin() const
{
    return axisScaleDiv(QwtPlot::yLeft).lowerBound();
}

double XJQwtPlot::GetYMax() const
{
    return axisScaleDiv(QwtPlot::yLeft).upperBound();
}

double XJQwtPlot::AxisStep(int axis) const
{
    // A scale division keeps its ticks, not its step: the distance of the
    // first two major ticks is it.
    const QList<double> ticks = axisScaleDiv(axis).ticks(QwtScaleDiv::MajorTick);
    // Major ticks at 0, 2 and 4 give 2. With fewer than two ticks the result is 0, which the step
    // setters take as a free choice for Qwt.
    return ticks.size() >= 2 ? ticks[1] - ticks[0] : 0.0;
}

// Not a plain getter: it stores the step that SaveImage and SlotCopy apply afterwards.
double XJQwtPlot::GetXStep()
{
    m_xStep = AxisStep(QwtPlot::xBottom);
    return m_xStep;
}

double XJQwtPlot::GetYStep()
{
    m_yStep = AxisStep(QwtPlot::yLeft);
    return m_yStep;
}

void XJQwtPlot::SetAutoScale()
{
    setAxisAutoScale(QwtPlot::xBottom);
    setAxisAutoScale(QwtPlot::yLeft);
    // The new ranges are worked out from the attached items during this replot, so the bounds are
    // current when the method returns.
    replot();
}

void XJQwtPlot::Replot()
{
    replot();
}

XJFloatRange XJQwtPlot::GetCurvesXRange() const
{
    XJFloatRange range;
    // Starts undefined so that no made-up value such as 0 widens the range; it stays so when no
    // curve has points.
    range.SetUndefined();
    for (QwtPlotItem* item : itemList(QwtPlotItem::Rtti_PlotCurve))
    {
        const QRectF box = static_cast<QwtPlotCurve*>(item)->boundingRect();
        // Qwt gives a curve without points a rectangle of negative size. A width of 0 is valid, as
        // for a single point, and counts.
        if (box.width() < 0)
            continue;
        range.Add(float(box.left()));
        range.Add(float(box.right()));
    }
    return range;
}

XJFloatRange XJQwtPlot::GetCurvesYRange() const
{
    XJFloatRange range;
    range.SetUndefined();
    for (QwtPlotItem* item : itemList(QwtPlotItem::Rtti_PlotCurve))
    {
        const QRectF box = static_cast<QwtPlotCurve*>(item)->boundingRect();
        if (box.height() < 0)
            continue;
        // In plot coordinates top() is the smallest y and bottom() the largest, so nothing has to
        // be turned over.
        range.Add(float(box.top()));
        range.Add(float(box.bottom()));
    }
    return range;
}

namespace xjq_qwt_plot
{

// A curve hands out its symbol as const and deletes it when given another, so a change needs a new
// object. Style, brush, pen and size are carried over; without an old symbol the Qwt defaults
// stay. The caller owns the result until it passes it to setSymbol.
QwtSymbol* CopySymbol(const QwtPlotCurve* curve)
{
    const QwtSymbol* old = curve->symbol();
    auto* symbol = new QwtSymbol;
    if (old)
    {
        symbol->setStyle(old->style());
        symbol->setBrush(old->brush());
        symbol->setPen(old->pen());
        symbol->setSize(old->size());
    }
    return symbol;
}

} // namespace xjq_qwt_plot

void XJQwtPlot::SetCurveSymbolStyle(QwtPlotCurve* curve, const QwtSymbol& symbol)
{
    if (!curve)
        return;
    QwtSymbol* copy = xjq_qwt_plot::CopySymbol(curve);
    // Only brush and style come from the given symbol; the curve keeps its pen and size.
    copy->setBrush(symbol.brush());
    copy->setStyle(symbol.style());
    curve->setSymbol(copy);
}

void XJQwtPlot::SetCurveSymbolSize(QwtPlotCurve* curve, int size)
{
    if (!curve)
        return;
    QwtSymbol* copy = xjq_qwt_plot::CopySymbol(curve);
    copy->setSize(size, size);
    curve->setSymbol(copy);
}

void XJQwtPlot::SetCurveSymbolColor(QwtPlotCurve* curve, const QColor& colour)
{
    if (!curve)
        return;
    QwtSymbol* copy = xjq_qwt_plot::CopySymbol(curve);
    // Colours the outline only, as the brush stays. Width 0 is a cosmetic pen, one pixel wide at
    // any scale.
    copy->setPen(QPen(colour, 0, Qt::SolidLine));
    curve->setSymbol(copy);
}

void XJQwtPlot::ShowMarker(bool show)
{
    if (show)
    {
        // Showing twice keeps the marker and its position. Hiding deletes it, so the next one
        // starts at Qwt's default position.
        if (m_pMarker)
            return;
        m_pMarker = new QwtPlotMarker;
        m_pMarker->setLineStyle(QwtPlotMarker::VLine);
        m_pMarker->setXAxis(QwtPlot::xBottom);
        m_pMarker->setLinePen(QPen(QColor(127, 127, 127), 0, Qt::SolidLine));
        m_pMarker->attach(this);
        return;
    }
    if (m_pMarker)
    {
        m_pMarker->detach();
        delete m_pMarker;
        // Both the test above and SetMarkerPosition take null as "no marker".
        m_pMarker = nullptr;
    }
}

void XJQwtPlot::SetMarkerPosition(float x)
{
    // A value above this limit leaves the marker where it is and skips the redraw.
    if (!m_pMarker || x > 2.99e38f)
        return;
    m_pMarker->setXValue(x);
    replot();
}
