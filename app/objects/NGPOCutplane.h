// The properties object of one cut plane of a view case: point and normal
// (or axis and angle), slider, results, regular grid, appearance and the
// clip plane the cut plane may own. It makes and removes the engine cut
// plane of its id, and keeps that clip plane in step with the cut plane.
#ifndef NGPOCUTPLANE_H
#define NGPOCUTPLANE_H

#include "NGPropertiesObject.h"

#include "XJOGeometryMath.h"
#include "XJOValueTypes.h"

class XJClipPlane;
class XJCutPlane;
class XJCutPlaneManager;
class XJCutPlanePartAttributes;

class NGPOCutplane : public NGPropertiesObject
{
  public:
    NGPOCutplane();
    ~NGPOCutplane() override;

    bool ApplyValue(int index, int* status, int* updateFlags) override;
    bool ReadValue(int index, int* status) override;
    void ApplyDependencies(NGPropVal* value) override;
    void ApplyName(int* updateFlags) override;

    // The engine cut plane of this object's id, through the centre of the
    // case's box, showing the result (none for a negative id).
    void CreateCutPlane(const XJResultID& result, bool perNodeResult);
    // The engine cut plane and its clip plane go.
    void DeleteCutPlane();

    // Property 236 holds the id of the view whose camera the plane follows
    // as that view's clip plane; kNoClipView for a plane that clips no view.
    // Every view id is 0 or more, so no view takes a plane for its own by
    // accident.
    enum
    {
        kNoClipView = -1
    };
    // The plane clips no view any more (its view is deleted).
    void ReleaseClipView();
    // A workspace may state property 236: there 0 and less meant that the
    // plane clips no view, as every plane was made with 0.
    void LoadExtra(const TiXmlElement* element) override;

    int GetClipPlaneID() const { return m_iClipPlaneID; }
    void SetClipPlaneID(int id) { m_iClipPlaneID = id; }
    // The clip plane behind the cut plane by the offset, as a share of the
    // case's size.
    void UpdateClipPlane();
    // After the plane moved; false without an active view.
    bool RefreshDisplayModel();
    // The information page: name, area, resultant, results over the cut,
    // counts and id (HTML).
    XJString GetInfoText() const;

    // The normal of the plane through the axis, turned by the angle
    // (degrees) about it from the reference direction: (1, 0, 0), or
    // (0, 1, 0) for an axis parallel to x. False for a zero axis.
    static bool CylindricalNormal(const XJVector& axis, float angle, XJVector* normal);
    // The clip plane with the cut plane's normal, moved back along it by the
    // offset times the extent.
    static void PlaceClipPlane(XJClipPlane& clip, const XJCutPlane& cutPlane, float extent,
                               float offset);

  private:
    // The engine objects of the id; false when one is missing.
    bool FindEngine(XJCutPlaneManager** manager, int* index, XJCutPlane** cutPlane,
                    XJCutPlanePartAttributes** attributes) const;
    // The typed vector in the coordinates of the part the plane is attached
    // to.
    XJVector ToAttachedPart(const XJCutPlane& cutPlane, const XJVector& v, bool point) const;
    bool ApplyCylindrical(XJCutPlaneManager& manager, int index);
    void ReadSlider(NGPropVal& value, const XJCutPlane& cutPlane, int* set) const;
    float ReadClipViewDistance(const XJCutPlane& cutPlane, float current) const;
    bool ApplyGridMode(XJCutPlane& cutPlane, bool relative);

    int m_iClipPlaneID;
    bool m_bNormalMode;
    XJVector m_axis;
    float m_fAngle;
    int m_iClipViewID;
};

#endif
