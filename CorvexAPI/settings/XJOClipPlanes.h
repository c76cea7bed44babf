// Clip planes of a frame set as far as its property groups need them: a
// plane a x + b y + c z + d with an enable switch, keyed by its ID, and
// the manager that finds, adds and removes them. Clipping comes with the
// drawing.
#ifndef XJOCLIPPLANES_H
#define XJOCLIPPLANES_H

#include "XJOObject.h"
#include "XJOTemplateArray.h"

class XJDrawContext;
class XJPropertyGroup;
class XJPropertyGroupAPI;
struct XJIFSPickRay;

enum
{
    XJ_PF_CS_PLANE_A = 10001,
    XJ_PF_CS_PLANE_B = 10002,
    XJ_PF_CS_PLANE_C = 10003,
    XJ_PF_CS_PLANE_D = 10004,
    XJ_PB_CS_ENABLE_PLANE = 10005
};

class XJClipPlane : public XJObject
{
  public:
    explicit XJClipPlane(int id);
    ~XJClipPlane() override;

    int GetID() const { return m_iID; }
    const float* GetPlane() const { return m_afPlane; }
    void SetPlane(float a, float b, float c, float d);
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool on) { m_bEnabled = on; }

    bool ApplyPropertyGroup(const XJPropertyGroup& group);
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const;

  private:
    int m_iID;
    float m_afPlane[4];
    bool m_bEnabled;
};

class XJClipPlaneManager : public XJObject
{
  public:
    XJClipPlaneManager();
    ~XJClipPlaneManager() override;

    XJClipPlaneManager(const XJClipPlaneManager&) = delete;
    XJClipPlaneManager& operator=(const XJClipPlaneManager&) = delete;

    int GetNumClipPlanes() const { return m_planes.GetNumItems(); }
    XJClipPlane* GetClipPlane(int i) const { return m_planes[i]; }
    XJClipPlane* FindClipPlane(int id) const;
    // Takes the plane; false (and the plane deleted) when the list cannot
    // grow.
    bool AddClipPlane(XJClipPlane* plane);
    void RemoveAll();

    // -- ids, creation and removal --------------------------------------------
    int FindIndex(int id) const;
    int GetNextFreeID() const;
    // Index of the new plane (a negative id takes the next free one), -1
    // when it cannot be made or stored.
    int CreateClipPlane(int id);
    void RemoveClipPlane(int index);
    bool RemoveClipPlaneByID(int id);

    // -- OpenGL clip planes: need a current context ------------------------------
    // Defined with the drawing code (XJOClipPlaneSetup.cpp) and not virtual,
    // so the settings link without it.
    static int GetMaxClipPlanes();
    int GetNumFreeClipPlanes() const;
    // Enabled planes take GL numbers 0, 1, ... in list order up to the GL
    // limit; true when any number was used.
    bool SetupClipPlanes(XJDrawContext* drawContext, bool enable);
    // True when the plane was among the handled ones.
    bool SetupClipPlane(XJDrawContext* drawContext, int id, bool enable);
    // The same for one plane by id: loads it into (or switches off) the GL
    // clip plane of its place among the enabled planes; false when absent.
    bool ApplyClipPlane(XJDrawContext* drawContext, int id, bool on)
    {
        return SetupClipPlane(drawContext, id, on);
    }

    // Cuts the pick ray to what the enabled planes keep, as ray parameters;
    // a limit given as 0 is not wanted and stays 0, one no plane touches
    // becomes 3.4028235e38.
    bool GetRayLimits(const XJIFSPickRay& ray, float* farLimit, float* nearLimit) const;

  private:
    XJOArray<XJClipPlane*> m_planes;
};

#endif
