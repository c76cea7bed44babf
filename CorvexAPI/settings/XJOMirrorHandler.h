// Symmetry settings of a frame set: a model computed for one sector is
// shown whole by drawing it again, reflected in two planes or turned about
// their common line, for a number of passes, and optionally once more
// reflected in a master plane. Planes are a x + b y + c z + d = 0.
#ifndef XJOMIRRORHANDLER_H
#define XJOMIRRORHANDLER_H

#include "XJOObject.h"
#include "XJOPlane.h"
#include "XJOString.h"

class XJDrawContext;
class XJFrame;
class XJMatrix4;
class XJPropertyGroup;
class XJPropertyGroupAPI;

enum
{
    XJ_PB_MI_ENABLE_MIRRORING = 17001,
    XJ_PB_MI_REFLECTIVE_SYMMETRY = 17002,
    XJ_PI_MI_NUM_PASSES = 17003,
    XJ_PB_MI_SHOW_PLANE_1 = 17004,
    XJ_PB_MI_SHOW_PLANE_2 = 17005,
    XJ_PF_MI_PLANE_1_A = 17006,
    XJ_PF_MI_PLANE_1_B = 17007,
    XJ_PF_MI_PLANE_1_C = 17008,
    XJ_PF_MI_PLANE_1_D = 17009,
    XJ_PF_MI_PLANE_2_A = 17010,
    XJ_PF_MI_PLANE_2_B = 17011,
    XJ_PF_MI_PLANE_2_C = 17012,
    XJ_PF_MI_PLANE_2_D = 17013,
    XJ_PV_MI_ORIETATION_PLANE_1 = 17014,
    XJ_PV_MI_ORIETATION_PLANE_2 = 17015,
    XJ_PF_MI_ARROW_SIZE = 17016,
    XJ_PF_MI_MASTER_PLANE_A = 17017,
    XJ_PF_MI_MASTER_PLANE_B = 17018,
    XJ_PF_MI_MASTER_PLANE_C = 17019,
    XJ_PF_MI_MASTER_PLANE_D = 17020,
    XJ_PB_MI_SHOW_MASTER_PLANE = 17021
};

class XJMirrorHandler : public XJObject
{
  public:
    XJMirrorHandler();
    ~XJMirrorHandler() override;

    void Reset();
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool on) { m_bEnabled = on; }
    bool IsReflective() const { return m_bReflective; }
    void SetReflective(bool on) { m_bReflective = on; }
    int GetNumPasses() const { return m_iNumPasses; }
    void SetNumPasses(int n) { m_iNumPasses = n < 0 ? 0 : n; }
    float GetArrowSize() const { return m_fArrowSize; }
    void SetArrowSize(float size) { m_fArrowSize = size; }

    // Planes are numbered as the user knows them: 1 is the first plane, any
    // other number the second. Setting a plane resets its orientation.
    void SetPlane(int number, float a, float b, float c, float d);
    void SetPlane(int number, const XJPlane& plane)
    {
        SetPlane(number, plane.a, plane.b, plane.c, plane.d);
    }
    const XJPlane& GetPlane(int number) const { return m_aPlanes[Slot(number)]; }
    void SetOrientation(int number, const XJVector& v) { m_aOrientation[Slot(number)] = v; }
    const XJVector& GetOrientation(int number) const { return m_aOrientation[Slot(number)]; }
    // which: 1 the first plane, 2 the second, 0 both.
    void SetShowPlane(int which, bool on);
    bool GetShowPlane(int number) const { return m_abShowPlane[Slot(number)]; }

    void SetMasterPlane(float a, float b, float c, float d);
    void SetMasterPlane(const XJPlane& plane) { SetMasterPlane(plane.a, plane.b, plane.c, plane.d); }
    const XJPlane& GetMasterPlane() const { return m_master; }
    void ClearMasterPlane() { SetMasterPlane(0.0f, 0.0f, 0.0f, 0.0f); }
    void SetMasterOrientation(const XJVector& v) { m_masterOrientation = v; }
    const XJVector& GetMasterOrientation() const { return m_masterOrientation; }
    void SetShowMasterPlane(bool on) { m_bShowMaster = on; }
    bool GetShowMasterPlane() const { return m_bShowMaster; }

    // Plane 2 through the point, its normal the reverse of plane 1's normal
    // turned by the angle (degrees) about the axis.
    void SetPlane2ByAngle(const XJVector& axis, const XJVector& point, float degrees);
    // One reflection in the plane: mirroring on, one pass.
    void SetSingleMirror(const XJPlane& plane);
    // The passes that fill the full turn about the planes' common line
    // (stored and returned); 1 or 2 for parallel planes.
    int ComputeNumPasses();

    // The reflection through the master plane; identity and false when the
    // master plane has no normal.
    bool GetMasterMatrix(XJMatrix4& out) const;
    bool GetMasterPlaneMatrix(XJMatrix4& out) const { return GetMasterMatrix(out); }
    // Pass 0 and 1 reflect through plane 1 and 2, later passes add turns
    // about the common line (or, without reflective symmetry, every pass
    // turns); false when the pass needs a common line the planes lack.
    bool GetPassMatrix(int pass, XJMatrix4& out) const;
    // Whether the pass's matrix holds one reflection and turns faces over.
    bool IsPassMirrored(int pass) const;
    virtual bool IsPassReflected(int pass) const { return IsPassMirrored(pass); }

    // Angles about x, then y, that turn the normal onto the z axis.
    static void GetAlignmentAngles(const XJVector& normal, float& xAngle, float& yAngle);
    // The reflection through a plane; false (identity) for a zero normal.
    static bool GetReflectionMatrix(const XJPlane& plane, XJMatrix4& out);
    // Edge direction of a drawn plane: the projection of (1, 0, 0) onto
    // it, or (0, 1, 0) for a plane normal to x.
    static XJVector GetDefaultOrientation(const XJPlane& plane);

    // The planes to show as transparent squares the size of the frame;
    // defined with the frame drawing, and not virtual, so the settings link
    // without it.
    void DrawPlanes(XJDrawContext* dc) const;
    void DrawPlanes(XJDrawContext* dc, const XJFrame* frame) const;

    bool ApplyPropertyGroup(const XJPropertyGroup& group);
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const;
    XJString GetInfoText() const;

  private:
    static int Slot(int number) { return number == 1 ? 0 : 1; }

    bool m_bReflective;
    bool m_bEnabled;
    int m_iNumPasses;
    bool m_abShowPlane[2];
    XJPlane m_aPlanes[2];
    XJVector m_aOrientation[2];
    XJPlane m_master;
    bool m_bShowMaster;
    XJVector m_masterOrientation;
    float m_fArrowSize;
};

#endif
