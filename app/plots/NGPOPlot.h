// The properties object of one 2D plot (object kind 1024): it applies the
// plot's values (titles, axis ranges, log scale, legend, grids, marker
// line, colours) to its plot window and reads them back, owns the plot's
// curve class, keeps the caption and the automatic axis titles in step with
// the curves, shows the plot inside a 3D view as an engine plot, and
// exports the curves as a text table or as an XJF 2D series block.
#ifndef NGPOPLOT_H
#define NGPOPLOT_H

#include "NGPropertiesObject.h"

#include <memory>

class NGOCCurve;
class NGPOCurve;
class NGPlot;
class NGPropValDynamicEnum;
class XJFloatArray;
class XJPlot;
class XJStringArray;

class NGPOPlot : public NGPropertiesObject
{
  public:
    enum
    {
        kPlotTitle = 251,
        kXTitle = 252,
        kYTitle = 253,
        kXMin = 254,
        kXMax = 255,
        kYMin = 257,
        kYMax = 258,
        kLog = 260,
        kLegend = 261,
        kGridMajor = 262,
        kGridMinor = 263,
        kColor = 264,
        kXMarkerLine = 265,
        kShowInView = 266,
        k3DPlotSize = 267,
        k3DViewBackground = 268,
        k3DViewLegend = 269
    };
    // The show-in-view choice of no view.
    enum
    {
        kNoView = 9999
    };

    NGPOPlot();
    ~NGPOPlot() override;

    bool ApplyValue(int index, int* status, int* updateFlags) override;
    bool ReadValue(int index, int* status) override;
    void ApplyDependencies(NGPropVal* value) override;
    NGObjectClass* GetChildObjectClass() override;

    NGOCCurve* GetCurveClass() const { return m_pCurves.get(); }
    int GetNumCurves() const;
    NGPOCurve* GetCurve(int index) const;
    // The window of this plot in the project's plot manager; null when none.
    NGPlot* GetPlotWindow() const;
    // 1 when the manager made the window.
    int CreatePlotWindow();
    // The window's picture in the format: a format Qt writes goes to the
    // name as given, any other through the program's image writers, which
    // add the format's extension to a name without one. Refused when an
    // open database reads that file; a failed save leaves what stood there.
    // False with the reason in the error text (blank without a window).
    bool SaveImage(const XJString& fileName, const XJString& format, XJString* error);
    // False without a window.
    bool SetWindowSize(int width, int height);

    // A new curve of the kind in the curve class, its id the lowest free
    // one; a blank name gives the kind's default name. Initialised from the
    // active view case and put into the window. Null on failure.
    NGPOCurve* AddCurve(int kind, const XJString& name);
    // A curve of kind 128 holding the two arrays.
    NGPOCurve* AddDerivedCurve(const XJString& name, const XJFloatArray& x, const XJFloatArray& y);
    // Out of the window and the class; false when the curve is not ours.
    bool RemoveCurve(NGPOCurve* curve);
    // 1 when the curve of the id was deleted.
    int DeleteCurve(int curveID);
    void AddCurveToWindow(NGPOCurve* curve);

    // Scales both axes to the defined values of all curves, except bounds
    // the user fixed, and redraws. An axis without values keeps what it
    // shows.
    void ApplyAxisRanges();
    // The axes at the bounds the values hold, automatic ones too: a plot
    // read from a project starts from the scale it showed when saved, which
    // is all an axis without values has to show.
    void ShowStoredAxisRanges();
    // The caption and the axis titles from the curves where the user gave
    // none.
    void UpdateTitles();
    // The automatic titles of curves' axis titles: the y titles joined by
    // " / " without repeats, the common x title or "N/A".
    static void CombineAxisTitles(const XJStringArray& xTitles, const XJStringArray& yTitles,
                                  XJString& xTitle, XJString& yTitle);

    // Writes the curves named in the list ("|"-separated; blank for all)
    // as a text table or, for the format "xjf", an XJF 2D series block.
    // 0 when the file is refused (an open database reads it, the reason in
    // the error text) or cannot be written completely; what stood at the
    // name is then left as it was.
    int ExportData(const XJString& fileName, const XJString& curveNames, const XJString& format,
                   const XJString& separator, const XJString& header, XJString* error = nullptr);
    // One value as "%12.05g" writes it, into out (size bytes); its length.
    static int FormatValue(double value, char* out, int size);

    // The plot in a 3D view: the view of the show-in-view value, or none.
    int CreateConnect3DViewPlot(NGPropVal* value);
    int Update3DViewPlot();
    int UpdateSettingsTo3DViewPlot(int viewID, XJPlot* enginePlot);
    // The id of the view that shows this plot's engine plot; 9999 when none.
    int FindViewShowingPlot() const;
    void FillViewList(NGPropValDynamicEnum* value) const;

  private:
    int ShowInViewID() const;

    std::unique_ptr<NGOCCurve> m_pCurves;
};

#endif
