// The properties object of one 2D plot (object kind 1024): it owns the
// plot's curve class, whose curve objects it makes and removes, creates its
// plot window through the project's plot manager, and rescales the window
// after a curve's values changed. Its own property values are kept as the
// editor sets them.
#ifndef NGPOPLOT_H
#define NGPOPLOT_H

#include "NGPropertiesObject.h"

#include <memory>

class NGOCCurve;
class NGPOCurve;
class NGPlot;
class XJFloatArray;

class NGPOPlot : public NGPropertiesObject
{
  public:
    NGPOPlot();
    ~NGPOPlot() override;

    bool ApplyValue(int index, int* status, int* updateFlags) override;
    bool ReadValue(int index, int* status) override;
    NGObjectClass* GetChildObjectClass() override;

    NGOCCurve* GetCurveClass() const { return m_pCurves.get(); }
    // The window of this plot in the project's plot manager; null when none.
    NGPlot* GetPlotWindow() const;
    // 1 when the manager made the window.
    int CreatePlotWindow();

    // A new curve of the kind in the curve class, its id the lowest free
    // one; a blank name gives the kind's default name. Initialised from the
    // active view case and put into the window. Null on failure.
    NGPOCurve* AddCurve(int kind, const XJString& name);
    // A curve of kind 128 holding the two arrays.
    NGPOCurve* AddDerivedCurve(const XJString& name, const XJFloatArray& x,
                               const XJFloatArray& y);
    // Out of the window and the class; false when the curve is not ours.
    bool RemoveCurve(NGPOCurve* curve);
    void AddCurveToWindow(NGPOCurve* curve);

    // Scales both axes to the defined values of all curves and redraws.
    void ApplyAxisRanges();
    // Axis titles from the curves where the user gave none.
    void UpdateTitles();
    // The plot inside a 3D view follows the curves there.
    void Update3DViewPlot() {}

  private:
    std::unique_ptr<NGOCCurve> m_pCurves;
};

#endif
