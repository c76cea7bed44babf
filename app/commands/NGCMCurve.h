// The module of the curve commands: new curves of a kind in the active
// plot, deleting one by name, and derived curves from two value arrays
// (the derived-curve dialog).
#ifndef NGCMCURVE_H
#define NGCMCURVE_H

#include "NGCommandModule.h"

class NGPOPlot;
class XJFloatArray;

class NGCMCurve : public NGCommandModule
{
  public:
    NGCMCurve();
    ~NGCMCurve() override;

    // 256 on success, 16 on error, 17 without a project.
    unsigned int New(const XJString& name, const XJString& type);
    unsigned int Delete(const XJString& name);
    // Opens no command of its own.
    unsigned int AddDerived(const XJString& name, const XJFloatArray& x, const XJFloatArray& y);

  private:
    NGPOPlot* ActivePlot() const;
    void SelectLastCurve(NGPOPlot* plot);
};

#endif
