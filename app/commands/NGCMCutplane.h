// The cut-plane commands: new and delete in the active view case, the
// information of the selected one, the plane that clips the active view,
// and slice pictures through the model along the three axes.
#ifndef NGCMCUTPLANE_H
#define NGCMCUTPLANE_H

#include "NGCommandModule.h"

class XJString;

class NGCMCutplane : public NGCommandModule
{
  public:
    NGCMCutplane();
    ~NGCMCutplane() override;

    // A blank name takes "Cutting Plane"; the name is made unique.
    unsigned int New(const XJString& name);
    unsigned int Delete(const XJString& name, bool partial);
    unsigned int Info();
    unsigned int Clipview(bool on);
    // partIndex: -1 for the whole model, else the index of a part of the
    // view's current frame whose box the slices go through.
    unsigned int Exportslices(const XJString& baseName, int numX, int numY, int numZ, int partIndex,
                              int width, int height);
};

#endif
