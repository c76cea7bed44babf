/*
 * Draws one plot window and keeps it in step with the objects behind it: a plot object and its
 * curve objects, which hold the values. AddCurve makes the Qwt curve and leaves its key in the
 * curve object; UpdateCurve and RemoveCurve later find the Qwt curve by that key. The dock window
 * and the plot object are attached after construction, so methods that use them allow for null.
 * Saving and capturing first make this plot the selected and active one, because the commands
 * behind them work on the current plot.
 */
#include "NGPlot.h"

#include "NGDialogHooks.h"
#include "NGGlobals.h"
#include "NGPlotCommands.h"
#include "NGObjectClass.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGUILink.h"

#include "XJOGlobals.h"
#include "XJOPlot.h"
#include "XJQImageSave.h"
#include "XJQSaveFileDialog.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_symbol.h>

#include <QApplication>
#include <QBuffer>
#include <QDockWidget>
#include <QEvent>
#include <QFileDialog>
#include <QHelpEvent>
#include <QMenu>
#include <QPixmap>
#include <QToolTip>

#include <cfloat>
#include <vector>

namespace ng_plot
{
const unsigned char kCurveColors[6][3] = {{225, 0, 0},   {64, 64, 255},  {0, 175, 0},
                                          {255, 0, 255}, {0, 175, 175}, {255, 128, 0}};
// Values above this, near the top of the float range (about 3.4e38), count as undefined. The test
// is one-sided: large negative values stay in the curve.
constexpr float kUndefinedAbove = 2.99e38f;

// Selects the plot object alone and makes it the active plot.
void SelectAndActivate(NGPOPlot* plot)
{
    NGObjectClass* plots = NGGetGlobalObjectClass(1024);
    // Callers pass their plot object unchecked, so a null one ends here and leaves selection and
    // active plot as they were.
    if (!plot || !plots)
        return;
    XJIntArray ids;
    ids.Add(plot->GetID());
    plots->SetSelectedObjectIDs(ids);
    // This inner name is the command object and hides the object class above. Selection goes by
    // id, activation by name.
    if (NGPlotCommands* plots = NGGetPlotCommands())
        plots->Activate(plot->GetName());
}
} // namespace ng_plot

NGPlot::NGPlot(QDockWidget* parent, int id, const XJString& name, const char* objectName)
    : XJQwtPlot(parent, objectName), m_iID(id), m_name(name), m_3DViewBackground{0, 0, 200},
      m_3DViewLegend{100, 100, 255}, m_pPlotObject(nullptr), m_pDockWindow(nullptr), m_iNextKey(1),
      m_iImageWidth(0), m_iImageHeight(0)
{
    // Tool tips show at once; the canvas hands its tool-tip events here.
    if (QWidget* c = canvas())
        c->setMouseTracking(true);
    // The dock pointer is still null here, so only the plot's own title is set. The dock gets its
    // caption in SetDockWindow.
    SetDisplayTitle(QString::fromLocal8Bit(~name));
    setCanvasBackground(QColor(255, 255, 255));
    QMenu* menu = GetMenu();
    menu->addSeparator();
    QAction* image = menu->addAction(tr("Capture Image..."));
    image->setToolTip(tr("Capture as image to Report Builder"));
    connect(image, &QAction::triggered, this, &NGPlot::slotCaptureImage);
    QAction* table = menu->addAction(tr("Capture Plot Data..."));
    table->setToolTip(tr("Capture as tabular data to Report Builder"));
    connect(table, &QAction::triggered, this, &NGPlot::slotCaptureTable);
}

// The curves in the map need no deletion here: AddCurve attached them, and a Qwt plot by default
// deletes its attached items.
NGPlot::~NGPlot() = default;

void NGPlot::PassMarkerTo(XJPlot* embedded) const
{
    if (embedded && GetMarker())
        embedded->SetMarkerX(static_cast<float>(GetMarker()->xValue()));
}

void NGPlot::replot()
{
    // The window has its plot's id, as has the plot the view shows.
    XJPlotManager* engine = XJAPIGetPlotManager();
    // Without a plot manager the plot passed is null, which PassMarkerTo ignores.
    PassMarkerTo(engine ? engine->Find(m_iID) : nullptr);
    XJQwtPlot::replot();
}

void NGPlot::SetName(const XJString& name)
{
    m_name = name;
    SetDisplayTitle(QString::fromLocal8Bit(~name));
}

void NGPlot::SetDisplayTitle(const QString& title)
{
    // Starting from the current QwtText keeps its font and colour; only the words change. The axis
    // titles are set the same way. The stored name is untouched, so a display title can differ
    // from GetName.
    QwtText text = this->title();
    text.setText(title);
    setTitle(text);
    if (m_pDockWindow)
        m_pDockWindow->setWindowTitle(tr("Plt: ") + title);
}

void NGPlot::SetDockWindow(QDockWidget* dock)
{
    m_pDockWindow = dock;
    if (dock)
        dock->setWindowTitle(QStringLiteral("Plt: ") + QString::fromLocal8Bit(~m_name));
}

void NGPlot::SetXAxisTitle(const XJString& title)
{
    // The stored title is what ShowDerivedAxisTitles checks. Setting a blank one clears the axis
    // now, and a derived title appears only at the next call of that method.
    m_xAxisTitle = title;
    QwtText text = axisTitle(QwtPlot::xBottom);
    text.setText(QString::fromLocal8Bit(~title));
    setAxisTitle(QwtPlot::xBottom, text);
}

void NGPlot::SetYAxisTitle(const XJString& title)
{
    m_yAxisTitle = title;
    QwtText text = axisTitle(QwtPlot::yLeft);
    text.setText(QString::fromLocal8Bit(~title));
    setAxisTitle(QwtPlot::yLeft, text);
}

void NGPlot::ShowDerivedAxisTitles(const XJString& x, const XJString& y)
{
    const XJString* titles[2] = {&x, &y};
    const XJString* user[2] = {&m_xAxisTitle, &m_yAxisTitle};
    const int axes[2] = {QwtPlot::xBottom, QwtPlot::yLeft};
    for (int i = 0; i < 2; ++i)
    {
        if (!user[i]->IsBlank())
            continue;
        QwtText text = axisTitle(axes[i]);
        // The derived title is shown but not stored as the user's, so a later call can replace it.
        text.setText(QString::fromLocal8Bit(~*titles[i]));
        setAxisTitle(axes[i], text);
    }
}

void NGPlot::Set3DViewBackgroundColor(unsigned char r, unsigned char g, unsigned char b)
{
    m_3DViewBackground[0] = r;
    m_3DViewBackground[1] = g;
    m_3DViewBackground[2] = b;
}

void NGPlot::Get3DViewBackgroundColor(unsigned char rgb[3]) const
{
    for (int i = 0; i < 3; ++i)
        rgb[i] = m_3DViewBackground[i];
}

void NGPlot::Set3DViewLegendColor(unsigned char r, unsigned char g, unsigned char b)
{
    m_3DViewLegend[0] = r;
    m_3DViewLegend[1] = g;
    m_3DViewLegend[2] = b;
}

void NGPlot::Get3DViewLegendColor(unsigned char rgb[3]) const
{
    for (int i = 0; i < 3; ++i)
        rgb[i] = m_3DViewLegend[i];
}

void NGPlot::SetWindowSize(int width, int height)
{
    QWidget* window = m_pDockWindow ? static_cast<QWidget*>(m_pDockWindow) : this;
    const QRect now = window->geometry();
    // With the right edge at 999, the top at 50 and a size of 400 by 300, the new corners are
    // (599, 50) and (999, 350).
    const int right = now.right();
    const int top = now.top();
    // Inclusive corners, as the window system takes them.
    QRect next(QPoint(right - width, top), QPoint(right, top + height));
    // With the right edge at 299 and a width of 400 the left edge would be at -101. The window
    // then starts at 0 and its right edge moves to 400 instead.
    if (right - width < 0)
        next = QRect(QPoint(0, top), QPoint(width, top + height));
    window->setGeometry(next);
    m_iImageWidth = width;
    m_iImageHeight = height;
}

bool NGPlot::EncodeImage(const XJString& format, QByteArray& bytes)
{
    QPixmap pixmap;
    if (m_iImageWidth <= 0 || m_iImageHeight <= 0)
        pixmap = GrabPlotImage(this);
    else
    {
        // The dock answers a resize only once the window system has drawn
        // it, and a dock not drawn yet holds a large minimum: the plot is
        // laid out at the set size for the grab itself, then handed back.
        const QRect before = geometry();
        resize(m_iImageWidth, m_iImageHeight);
        // Qt holds back the resize event of a hidden widget, so the layout is recomputed directly
        // before the grab.
        updateLayout();
        pixmap = GrabPlotImage(this);
        setGeometry(before);
        updateLayout();
    }
    // Into memory first: a file written by Qt does not tell a short write.
    QBuffer buffer(&bytes);
    // Saving fails for an empty pixmap or a format Qt cannot write.
    if (!buffer.open(QIODevice::WriteOnly) || !pixmap.save(&buffer, ~format))
        return false;
    SetXStep(GetRememberedXStep());
    SetYStep(GetRememberedYStep());
    replot();
    return true;
}

QColor NGPlot::CurveColor(int key)
{
    // In C++ the remainder of a negative number is negative, hence the added 6 and second
    // remainder. Key 1 gives entry 0, key 7 gives 0 again, and key 0 gives 5.
    const int entry = ((key - 1) % 6 + 6) % 6;
    const unsigned char* c = ng_plot::kCurveColors[entry];
    return QColor(c[0], c[1], c[2]);
}

int NGPlot::AddCurve(NGPOCurve* curve)
{
    if (!curve)
        return -1;
    // Keys are not reused: after adding 1, 2, 3 and removing 2, the next curve gets 4 and its
    // colour.
    const int key = m_iNextKey++;
    auto* made = new QwtPlotCurve(QString::fromLocal8Bit(~curve->GetName()));
    made->setXAxis(QwtPlot::xBottom);
    made->setYAxis(QwtPlot::yLeft);
    made->setItemAttribute(QwtPlotItem::Legend, IsLegendEnabled());
    // Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
    made->setPen(QPen(CurveColor(key), 0, Qt::SolidLine));
    // The marker as the curve's values read it before one is chosen (no
    // symbol, size 1, black): a marker style chosen alone then draws at the
    // size and colour the values show and a project gives back.
    auto* symbol = new QwtSymbol(QwtSymbol::NoSymbol, Qt::NoBrush, QPen(Qt::black, 0), QSize(1, 1));
    // The curve takes ownership of the symbol.
    made->setSymbol(symbol);
    made->attach(this);
    m_curves[key] = made;
    curve->SetCurveKey(key);
    return key;
}

void NGPlot::UpdateCurve(NGPOCurve* curve)
{
    // A key this window does not hold, such as that of a removed curve, gives null and the update
    // does nothing.
    QwtPlotCurve* target = curve ? GetCurve(curve->GetCurveKey()) : nullptr;
    if (!target)
        return;
    const XJFloatArray& x = curve->GetXValues();
    const XJFloatArray& y = curve->GetYValues();
    const int n = x.GetNumItems();
    if (n != y.GetNumItems())
        return;
    // Undefined points are left out; the line joins their neighbours.
    QVector<double> xs, ys;
    xs.reserve(n);
    ys.reserve(n);
    for (int i = 0; i < n; ++i)
    {
        // One undefined coordinate drops the whole point, which keeps both vectors equally long.
        // With x 0, 1, 2 and y 5, 3e38, 7, the points left are (0, 5) and (2, 7).
        if (x[i] > ng_plot::kUndefinedAbove || y[i] > ng_plot::kUndefinedAbove)
            continue;
        xs.append(double(x[i]));
        ys.append(double(y[i]));
    }
    target->setSamples(xs, ys);
    // A legend that shows the curve's extremes or average follows its
    // values.
    curve->UpdateLegendText();
    if (m_pPlotObject)
        m_pPlotObject->ApplyAxisRanges();
    else
        Replot();
}

bool NGPlot::RemoveCurve(int key)
{
    auto it = m_curves.find(key);
    if (it == m_curves.end())
        return false;
    // The map entry goes together with the curve, so GetCurve cannot return a deleted pointer. The
    // curve object still holds the old key.
    it->second->detach();
    delete it->second;
    m_curves.erase(it);
    return true;
}

QwtPlotCurve* NGPlot::GetCurve(int key) const
{
    auto it = m_curves.find(key);
    return it == m_curves.end() ? nullptr : it->second;
}

QString NGPlot::NearestPointText(const QPoint& position) const
{
    const QwtPlotCurve* best = nullptr;
    int bestIndex = -1;
    double bestDistance = DBL_MAX;
    for (const auto& entry : m_curves)
    {
        double distance = DBL_MAX;
        // The index is negative for a curve without samples. Distances are in pixels, with no
        // upper limit, so a far point still counts. On a tie the lower key wins, since the map
        // runs in key order.
        const int index = entry.second->closestPoint(position, &distance);
        if (index >= 0 && distance < bestDistance)
        {
            best = entry.second;
            bestIndex = index;
            bestDistance = distance;
        }
    }
    if (!best)
        return QString();
    const QPointF p = best->sample(static_cast<size_t>(bestIndex));
    // Six significant digits: 1234567 shows as 1.23457e+06.
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 6).arg(p.y(), 0, 'g', 6);
}

bool NGPlot::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && object == canvas())
    {
        auto* help = static_cast<QHelpEvent*>(event);
        // The event position is relative to the canvas, as closestPoint expects. The tip is bound
        // to a one-pixel rectangle, so it goes once the mouse moves and the next one is worked out
        // afresh.
        const QString text = NearestPointText(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, canvas(), QRect(help->pos(), QSize(1, 1)));
        return true;
    }
    return XJQwtPlot::eventFilter(object, event);
}

void NGPlot::ShowProperties()
{
    // Without a plot object the selection stays as it is, but the page still opens.
    ng_plot::SelectAndActivate(m_pPlotObject);
    if (NGUILink* link = NGGetUILink())
        link->ShowProjectWorkspacePage(2);
}

void NGPlot::ExportPlotData()
{
    if (NGGetDialogHooks().exportPlotData)
        NGGetDialogHooks().exportPlotData(m_pPlotObject);
}

XJString NGPlot::FileNameForFilter(const XJString& fileName, const QString& filter,
                                   XJString* format)
{
    // For a filter "PNG (*.png)" the extension is ".png": "plot" becomes "plot.png" and the format
    // "png". The text up to the bracket is taken whole, so a filter should hold one pattern.
    // Without a star, the name stays unchanged and the format is empty.
    const int star = filter.indexOf(QLatin1Char('*'));
    const int close = filter.indexOf(QLatin1Char(')'), star + 1);
    const QString extension =
        star < 0 ? QString() : filter.mid(star + 1, close < 0 ? -1 : close - star - 1);
    XJString name = fileName;
    // The extension may stand anywhere in the name: "a.png.old" is left alone, while "plot.PNG"
    // becomes "plot.PNG.png".
    if (!extension.isEmpty() &&
        !QString::fromLocal8Bit(~name).contains(extension, Qt::CaseSensitive))
        name += extension.toLocal8Bit().constData();
    if (format)
        *format = XJString(extension.mid(1).toLatin1().constData());
    return name;
}

QString NGPlot::SaveFilters()
{
    return QString::fromLocal8Bit(~XJQImageSaveFilter(XJString()));
}

void NGPlot::SaveToFile()
{
    QString selected;
    // The question whether to replace a file is about the name written,
    // its extension added.
    const QString chosen = XJQGetSaveFileName(
        this, tr("Save plot to file"), QString(), SaveFilters(), &selected,
        [](const QString& typed, const QString& filter)
        {
            return QString::fromLocal8Bit(
                ~FileNameForFilter(XJString(typed.toLocal8Bit().constData()), filter, nullptr));
        },
        QStringLiteral("save file dialog"));
    if (chosen.isEmpty())
        return;
    XJString format;
    // The same function served the replace question, so the name asked about is the name written.
    const XJString name =
        FileNameForFilter(XJString(chosen.toLocal8Bit().constData()), selected, &format);
    if (!m_pPlotObject)
        return;
    // Saveimage is given a file name and a format but no plot, so activation has to come first.
    ng_plot::SelectAndActivate(m_pPlotObject);
    if (NGPlotCommands* plots = NGGetPlotCommands())
        plots->Saveimage(name, format);
}

void NGPlot::slotCaptureImage()
{
    OpenCaptureDialog(NGDialogHooks::kCapturePlotImage);
}

void NGPlot::slotCaptureTable()
{
    OpenCaptureDialog(NGDialogHooks::kCapturePlotTable);
}

void NGPlot::OpenCaptureDialog(int mode)
{
    // The plot's name is read from the plot object below, so without one no dialog opens.
    if (!m_pPlotObject)
        return;
    // The captures work on the current plot: this one.
    ng_plot::SelectAndActivate(m_pPlotObject);
    if (NGGetDialogHooks().capture)
        NGGetDialogHooks().capture(this, mode, m_pPlotObject->GetName(), m_pPlotObject->GetName());
}
