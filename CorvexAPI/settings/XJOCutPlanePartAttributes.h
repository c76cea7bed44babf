// The display attributes of a cut plane: those of every derived object and
// what of its regular grid to draw.
#ifndef XJOCUTPLANEPARTATTRIBUTES_H
#define XJOCUTPLANEPARTATTRIBUTES_H

#include "XJOFrameSetPartAttributes.h"

class XJCutPlanePartAttributes : public XJFrameSetPartAttributes
{
  public:
    XJCutPlanePartAttributes() = default;
    using XJFrameSetPartAttributes::CopyFrom;
    // The base defaults; grid vectors shown, lines and labels not.
    void SetDefaults(int colorIndex) override;
    // The base attributes and the grid flags.
    virtual void CopyFrom(const XJCutPlanePartAttributes& other);

    // Plain fields: the grid is drawn from them, the cut is not redone.
    bool m_bShowGridLines = false;
    bool m_bShowGridVectors = true;
    bool m_bShowGridLabels = false;
};

#endif
