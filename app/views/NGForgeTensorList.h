// The tensor ellipsoid overlay of a view case: tensor results loaded for
// one state, drawn as small ellipsoids at the centres of every n-th
// element, their axes along the principal directions and their half-axes
// proportional to the principal values.
#ifndef NGFORGETENSORLIST_H
#define NGFORGETENSORLIST_H

#include "XJOTemplateArray.h"

class NGViewCase;
class XJDataTensorResult;
class XJDrawContext;
class XJFrameSet;
class XJMatrix4;
class XJPartitionerPlanes;
class XJVector;
class XJView;

// One loaded tensor result and the FEM model it was read for.
class NGForgeTensorEntry
{
  public:
    NGForgeTensorEntry();
    ~NGForgeTensorEntry();

    NGForgeTensorEntry(const NGForgeTensorEntry&) = delete;
    NGForgeTensorEntry& operator=(const NGForgeTensorEntry&) = delete;

    // Takes ownership (a result held before is deleted).
    void SetTensorResult(XJDataTensorResult* result);
    XJDataTensorResult* GetTensorResult() const { return m_pTensorResult; }
    void SetModelID(int id) { m_iModelID = id; }
    int GetModelID() const { return m_iModelID; }

  private:
    XJDataTensorResult* m_pTensorResult;
    int m_iModelID;
};

// Where the ellipsoids go. GL quadrics by default; a test installs a
// recorder to see what would be drawn without reading pixels back.
class NGForgeEllipsoidSink
{
  public:
    virtual ~NGForgeEllipsoidSink();
    // matrix: 16 floats, column-major, the principal directions; radii are
    // the half-axis lengths; rgb the colour set last (0..1).
    virtual void Ellipsoid(const XJVector& centre, const float* matrix, const XJVector& radii,
                           int slices, bool smooth, const float* rgb) = 0;
};

class NGForgeTensorList
{
  public:
    NGForgeTensorList();
    ~NGForgeTensorList();

    NGForgeTensorList(const NGForgeTensorList&) = delete;
    NGForgeTensorList& operator=(const NGForgeTensorList&) = delete;

    // Stores the entry at the end (owned); 1. When the array cannot grow
    // the entry is deleted instead and 0 comes back.
    int Add(NGForgeTensorEntry* entry);
    // Deletes every entry with its result; the state ID becomes -1.
    void Clear();
    bool HasTensors() const { return m_entries.GetNumItems() > 0; }
    int GetNumEntries() const { return m_entries.GetNumItems(); }
    NGForgeTensorEntry* GetEntry(int i) const
    {
        return i >= 0 && i < m_entries.GetNumItems() ? m_entries[i] : nullptr;
    }

    void SetStateID(int id) { m_iStateID = id; }
    int GetStateID() const { return m_iStateID; }

    // Display settings (the tensor dialog edits them).
    int GetSkip() const { return m_iSkip; }
    // Below 1 is taken as 1: every element.
    void SetSkip(int skip) { m_iSkip = skip < 1 ? 1 : skip; }
    float GetScale() const { return m_fScale; }
    void SetScale(float scale) { m_fScale = scale; }
    bool GetSmoothShading() const { return m_bSmoothShading; }
    void SetSmoothShading(bool on) { m_bSmoothShading = on; }
    bool GetColorByScalar() const { return m_bColorByScalar; }
    void SetColorByScalar(bool on) { m_bColorByScalar = on; }
    const unsigned char* GetColor() const { return m_color; }
    void SetColor(unsigned char r, unsigned char g, unsigned char b)
    {
        m_color[0] = r;
        m_color[1] = g;
        m_color[2] = b;
    }

    // Draws into the current GL context: 1 when it drew (even if nothing
    // was visible), 0 when the frame is not the loaded state's, there is
    // nothing loaded or there is no frustum.
    int Draw(XJDrawContext* dc, XJView* view, NGViewCase* viewCase, int frameIndex);

    // A generous bounding sphere of the ellipsoid against the planes.
    static bool IsInFrustum(const XJPartitionerPlanes& planes, const XJVector& centre,
                            const XJVector& principal, float scale);
    // Slices (and stacks) for the ellipsoid at its distance from the eye:
    // 0 below 5 pixels, 3 at 5 rising to 20 at 500 pixels and above.
    static int GetTessellation(const XJVector& centre, const XJVector& principal,
                               const XJDrawContext& dc, const XJView& view, float scale);
    // The same rule on the distance and the two distances at which the
    // ellipsoid spans 5 and 500 pixels.
    static int GetTessellation(float diameter, float distance, float farDistance,
                               float nearDistance);
    void DrawEllipsoid(const XJVector& centre, const XJVector& principal, const XJMatrix4& matrix,
                       int slices, float scale) const;

    // Null puts back the GL quadrics; the sink is not owned.
    static void SetEllipsoidSink(NGForgeEllipsoidSink* sink);

  private:
    XJOArray<NGForgeTensorEntry*> m_entries;
    int m_iStateID;
    int m_iSkip;
    float m_fScale;
    bool m_bSmoothShading;
    bool m_bColorByScalar;
    unsigned char m_color[3];
    // The colour last set, for the sink.
    mutable float m_drawColor[3];
};

// The frame set of a view case. Defined with the view case, so that the
// overlays need not include it (it includes them).
XJFrameSet* NGForgeOverlayFrameSet(NGViewCase* viewCase);

#endif
