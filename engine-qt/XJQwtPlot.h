// The engine's 2D plot widget on Qwt: the engine's fonts, a right-click menu
// (print, copy, save, export, properties), the plot as an image on the
// clipboard, in a file or on a printer, a grey vertical position marker,
// and plain operations on the axis limits, the legend and curve symbols.
// The application's plots derive from it.
#ifndef XJQWTPLOT_H
#define XJQWTPLOT_H

#include "XJOString.h"
#include "XJOValueTypes.h"

#include <qwt_plot.h>
#include <qwt_symbol.h>

#include <QPixmap>

class QMenu;
class QPrinter;
class QwtPlotCurve;
class QwtPlotMarker;

class XJQwtPlot : public QwtPlot
{
    Q_OBJECT

  public:
    explicit XJQwtPlot(QWidget* parent = nullptr, const char* name = nullptr);
    ~XJQwtPlot() override;

    bool eventFilter(QObject* object, QEvent* event) override;

    // Subclasses add their own entries to the context menu.
    QMenu* GetMenu() const { return m_pMenu; }

    virtual void ShowProperties();
    virtual void ExportPlotData();
    virtual void SaveToFile();

    static QPixmap GrabPlotImage(QwtPlot* plot);
    // Written whole through XJOutputFile (XJQWriteImageFile): a refused or
    // failed write leaves what stood at the name, the reason in errorText.
    bool SaveImage(const XJString& fileName, const XJString& format, XJString* errorText = nullptr);
    // The save step after the file dialog: the filter's extension is added
    // unless the name holds it already, the format is the filter's.
    bool SaveImageWithFilter(const XJString& fileName, const QString& selectedFilter);
    // The name Save... writes for the name chosen and the filter selected
    // ("*.png"): the filter's extension appended unless the name holds it.
    static QString FileNameForFilter(const QString& fileName, const QString& selectedFilter);
    // Draws the plot on the printer's page.
    void PrintTo(QPrinter& printer);

    XJString GetTitle() const;
    XJString GetXAxisTitle() const;
    XJString GetYAxisTitle() const;

    void EnableLegend(bool on);
    bool IsLegendEnabled() const { return m_bLegend; }

    void SetXMin(double value);
    void SetXMax(double value);
    void SetXStep(double value);
    void SetYMin(double value);
    void SetYMax(double value);
    void SetYStep(double value);
    void SetXScale(double lower, double upper, double step);
    void SetYScale(double lower, double upper, double step);
    double GetXMin() const;
    double GetXMax() const;
    double GetYMin() const;
    double GetYMax() const;
    double GetXStep();
    double GetYStep();
    // The steps as last read by GetXStep and GetYStep; 0 before.
    double GetRememberedXStep() const { return m_xStep; }
    double GetRememberedYStep() const { return m_yStep; }
    void SetAutoScale();
    void Replot();

    XJFloatRange GetCurvesXRange() const;
    XJFloatRange GetCurvesYRange() const;

    void SetCurveSymbolStyle(QwtPlotCurve* curve, const QwtSymbol& symbol);
    void SetCurveSymbolSize(QwtPlotCurve* curve, int size);
    void SetCurveSymbolColor(QwtPlotCurve* curve, const QColor& colour);

    void ShowMarker(bool show);
    void SetMarkerPosition(float x);
    QwtPlotMarker* GetMarker() const { return m_pMarker; }

  public slots:
    void SlotPrint();
    void SlotSave();
    void SlotCopy();
    void SlotProperties();
    void SlotExportPlot();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    double AxisStep(int axis) const;
    void SetScaleKeeping(int axis, double lower, double upper, double step);

    QMenu* m_pMenu;
    double m_xStep;
    double m_yStep;
    bool m_bLegend;
    // Qwt 6 has no item keys: the marker is held by pointer, null when none.
    QwtPlotMarker* m_pMarker;
};

#endif
