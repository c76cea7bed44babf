// What a display part asks of the frame set and the frame that hold it:
// the frame set's attributes, result settings, legends, clip planes, set
// filter and selection look, and the frame's other parts and results. The frames module
// answers: the first frame made installs its host, so the parts stay below
// the frames that hold them. Until then (or without the frames module) each
// answer is the one for a part in no frame set.
#ifndef XJOPARTHOST_H
#define XJOPARTHOST_H

#include "XJOString.h"

#include <cstdint>

class XJClipPlaneManager;
class XJColorLegend;
class XJDataPartScalarResult;
class XJDataPartVectorResult;
class XJFrame;
class XJFrameSet;
class XJFrameSetAttributes;
class XJIdQuad;
class XJIntArray;
class XJPart;
class XJResultID;
class XJScalarSettings;
class XJVectorSettings;

// How the frame set's selection shows in its parts.
struct XJPartSelectionLook
{
    bool drawHighlights = false;
    int highlightLineWidth = 1;
    int labelMode = 0;
    int labelVariant = 0;
    int itemType = 0;
    XJString labelPrefix;
};

// The frame generator's set filter: the mode, its mask and value, and the
// sets it shows.
struct XJPartSetFilter
{
    int mode = 0;
    uint8_t mask = 0;
    uint8_t value = 0;
    const XJIntArray* visibleSetIDs = nullptr;
};

class XJPartHost
{
  public:
    // The host installed, or one that answers nothing.
    static const XJPartHost& Get();
    static void Install(const XJPartHost* host);

    // Each takes the frame set (or frame) of the asking part, which may be
    // null; then, or where the frame set has no such thing, the answer is
    // null, zero or false.
    virtual const XJFrameSetAttributes* GetAttributes(const XJFrameSet* frameSet) const;
    virtual XJScalarSettings* GetScalarSettings(const XJFrameSet* frameSet, XJResultID& id) const;
    virtual XJVectorSettings* GetVectorSettings(const XJFrameSet* frameSet,
                                                const XJResultID& id) const;
    virtual XJColorLegend* GetColorLegend(const XJFrameSet* frameSet, int legendType,
                                          XJResultID& id) const;
    virtual XJClipPlaneManager* GetClipPlaneManager(const XJFrameSet* frameSet) const;
    // False where the frame set has no selection manager.
    virtual bool GetSelectionLook(const XJFrameSet* frameSet, XJPartSelectionLook& look) const;
    // False where the frame set has no frame generator.
    virtual bool GetSetFilter(const XJFrameSet* frameSet, XJPartSetFilter& filter) const;
    virtual int GetNumParts(const XJFrame* frame) const;
    virtual const XJPart* GetPart(const XJFrame* frame, int i) const;
    // The frame's data-state result of the part the identity names.
    virtual XJDataPartScalarResult* GetDataPartScalarResult(const XJFrame* frame,
                                                            const XJIdQuad& identity,
                                                            const XJResultID& id) const;
    virtual XJDataPartVectorResult* GetDataPartVectorResult(const XJFrame* frame,
                                                            const XJIdQuad& identity,
                                                            const XJResultID& id) const;

  protected:
    XJPartHost() = default;
    ~XJPartHost() = default;
    XJPartHost(const XJPartHost&) = default;
    XJPartHost& operator=(const XJPartHost&) = default;
};

#endif
