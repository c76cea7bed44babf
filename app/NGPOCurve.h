// The properties object of one curve of a plot: the curve's name (the
// base's), its X and Y values and the plot it belongs to; what the curve
// class's lookups and the plot's axis ranges read. Its values stay in the
// object until the plot window reads them.
#ifndef NGPOCURVE_H
#define NGPOCURVE_H

#include "NGPropertiesObject.h"
#include "XJONumericArrays.h"

class NGPOCurve : public NGPropertiesObject
{
  public:
    NGPOCurve() : NGPropertiesObject(2048) {}
    bool ApplyValue(int, int*, int*) override { return true; }
    bool ReadValue(int, int*) override { return true; }

    XJFloatArray& GetXValues() { return m_x; }
    XJFloatArray& GetYValues() { return m_y; }
    const XJFloatArray& GetXValues() const { return m_x; }
    const XJFloatArray& GetYValues() const { return m_y; }
    // The plot's properties object (not owned).
    void SetPlot(NGPropertiesObject* plot) { m_pPlot = plot; }
    NGPropertiesObject* GetPlot() const { return m_pPlot; }

  private:
    XJFloatArray m_x;
    XJFloatArray m_y;
    NGPropertiesObject* m_pPlot = nullptr;
};

#endif
