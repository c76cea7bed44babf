// The plot window of one 2D plot: a Qwt plot in a floating dock window
// captioned "Plt: " and the plot's name, one Qwt curve per curve object
// (keys counted from 1, which pick the pen colour), the grey x marker line
// of the base, and a tool tip with the data point nearest the mouse.
#ifndef NGPLOT_H
#define NGPLOT_H

#include "XJQwtPlot.h"

#include "XJOString.h"

#include <map>

class NGPOCurve;
class NGPOPlot;
class QByteArray;
class QDockWidget;
class QwtPlotCurve;
class XJPlot;

class NGPlot : public XJQwtPlot
{
    Q_OBJECT

  public:
    NGPlot(QDockWidget* parent, int id, const XJString& name, const char* objectName);
    ~NGPlot() override;

    int GetID() const { return m_iID; }
    const XJString& GetName() const { return m_name; }
    void SetName(const XJString& name);
    void SetDisplayTitle(const QString& title);
    void SetDockWindow(QDockWidget* dock);
    QDockWidget* GetDockWindow() const { return m_pDockWindow; }
    void SetPlotObject(NGPOPlot* plot) { m_pPlotObject = plot; }
    NGPOPlot* GetPlotObject() const { return m_pPlotObject; }
    void SetXAxisTitle(const XJString& title);
    void SetYAxisTitle(const XJString& title);
    // Shows the titles on the axes whose user title is blank.
    void ShowDerivedAxisTitles(const XJString& x, const XJString& y);
    const XJString& GetUserXAxisTitle() const { return m_xAxisTitle; }
    const XJString& GetUserYAxisTitle() const { return m_yAxisTitle; }
    void Set3DViewBackgroundColor(unsigned char r, unsigned char g, unsigned char b);
    void Get3DViewBackgroundColor(unsigned char rgb[3]) const;
    void Set3DViewLegendColor(unsigned char r, unsigned char g, unsigned char b);
    void Get3DViewLegendColor(unsigned char rgb[3]) const;
    // Keeps the dock window's top right corner. Saved images take the
    // size given from then on.
    void SetWindowSize(int width, int height);
    // The plot grabbed at the size set last (the window's own size before
    // any was set) and encoded in a format Qt writes; false when it cannot
    // be encoded. Writing the bytes to a file is the caller's.
    bool EncodeImage(const XJString& format, QByteArray& bytes);

    // Inserts a Qwt curve for the curve object and stores its key there.
    int AddCurve(NGPOCurve* curve);
    // Copies the defined points of the curve object into its Qwt curve,
    // renews its legend text, then lets the plot object rescale. Unequal x
    // and y change nothing.
    void UpdateCurve(NGPOCurve* curve);
    // Detaches and deletes the Qwt curve of the key; false when none.
    bool RemoveCurve(int key);
    // Null for a key without a curve.
    QwtPlotCurve* GetCurve(int key) const;
    int GetNumCurves() const { return static_cast<int>(m_curves.size()); }
    // The pen colour of a key: entry (key - 1) mod 6 of the cycle.
    static QColor CurveColor(int key);

    // "(x, y)" of the nearest data point over all curves, in canvas
    // pixels; empty when the plot has no data point.
    QString NearestPointText(const QPoint& canvasPosition) const;
    // The save step after the file dialog of SaveToFile: the filter's
    // extension is appended unless the name holds it (case-sensitive).
    static XJString FileNameForFilter(const XJString& fileName, const QString& filter,
                                      XJString* format);
    // The filters of that dialog: every image format the program writes,
    // as the other image exports offer them.
    static QString SaveFilters();

    void ShowProperties() override;
    void ExportPlotData() override;
    void SaveToFile() override;

    // The x of this window's marker line into the plot shown in a 3D view
    // (the engine plot of the window's id); nothing without a marker.
    void PassMarkerTo(XJPlot* embedded) const;

  public slots:
    // Every replot, the one that follows a moved marker included, takes
    // the marker into the plot embedded in a view, so that its marker
    // line stands at the frame the view draws.
    void replot() override;

    void slotCaptureImage();
    void slotCaptureTable();

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    // The capture dialog for this plot, in the mode given.
    void OpenCaptureDialog(int mode);

    int m_iID;
    XJString m_name;
    XJString m_xAxisTitle;
    XJString m_yAxisTitle;
    unsigned char m_3DViewBackground[3];
    unsigned char m_3DViewLegend[3];
    NGPOPlot* m_pPlotObject;     // not owned
    QDockWidget* m_pDockWindow;  // not owned: the parent
    std::map<int, QwtPlotCurve*> m_curves; // owned by the Qwt plot
    int m_iNextKey;
    // Width and height of the last SetWindowSize; none before it.
    int m_iImageWidth;
    int m_iImageHeight;
};

#endif
