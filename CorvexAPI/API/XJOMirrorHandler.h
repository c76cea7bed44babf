// Mirroring settings of a frame set: whether mirroring is on, how many
// mirror passes are drawn, and the planes. Drawing the copies comes with
// the views; the frame set needs the settings, their reset and their
// property group (type 120).
#ifndef XJOMIRRORHANDLER_H
#define XJOMIRRORHANDLER_H

#include "XJOObject.h"

class XJDrawContext;
class XJMatrix4;
class XJPropertyGroup;
class XJPropertyGroupAPI;

enum
{
    XJ_PB_MI_ENABLE_MIRRORING = 17001,
    XJ_PB_MI_REFLECTIVE_SYMMETRY = 17002,
    XJ_PI_MI_NUM_PASSES = 17003,
    XJ_PF_MI_PLANE_1_A = 17006,
    XJ_PF_MI_MASTER_PLANE_A = 17017
};

class XJMirrorHandler : public XJObject
{
  public:
    XJMirrorHandler();
    ~XJMirrorHandler() override;

    void Reset();
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool on) { m_bEnabled = on; }
    int GetNumPasses() const { return m_iNumPasses; }
    void SetNumPasses(int n) { m_iNumPasses = n < 0 ? 0 : n; }
    // Plane k (0 or 1) as a, b, c, d of a x + b y + c z = d.
    void SetPlane(int k, float a, float b, float c, float d);
    void SetMasterPlane(float a, float b, float c, float d);

    // The reflection through the master plane; false when its normal is 0.
    bool GetMasterPlaneMatrix(XJMatrix4& out) const;
    // Pass p reflects through plane 0 for even p and plane 1 for odd p, on
    // top of the passes before it.
    bool GetPassMatrix(int pass, XJMatrix4& out) const;
    // Whether the matrix of the pass turns space inside out.
    virtual bool IsPassReflected(int pass) const;
    // The planes themselves are drawn with the views; nothing here yet.
    virtual void DrawPlanes(XJDrawContext* dc) const;

    bool ApplyPropertyGroup(const XJPropertyGroup& group);
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const;

  private:
    bool m_bEnabled;
    bool m_bReflective;
    int m_iNumPasses;
    float m_aPlanes[2][4];
    float m_aMaster[4];
};

#endif
