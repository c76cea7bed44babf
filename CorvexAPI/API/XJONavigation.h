// A view's camera as navigation sees it: eye, reference point and up
// vector with the navigation matrix (world to eye) they make, the rotation
// point that rotations turn about, and the flag that asks for a fresh
// camera once a newly opened model has been generated.
#ifndef XJONAVIGATION_H
#define XJONAVIGATION_H

#include "XJOGeometryMath.h"
#include "XJOObject.h"

class XJView;

// The world-to-eye matrix of a camera at eye looking at vrp (or along the
// direction); false, leaving out as it was, when the three do not make a
// camera.
bool XJLookAt(const XJVector& eye, const XJVector& vrp, const XJVector& up, XJMatrix4& out);
bool XJLookAtDir(const XJVector& eye, const XJVector& direction, const XJVector& up,
                 XJMatrix4& out);

class XJNavigationState
{
  public:
    XJNavigationState()
        : m_eye(0.0f, 0.0f, 1.0f), m_referencePoint(0.0f, 0.0f, 0.0f), m_up(0.0f, 1.0f, 0.0f)
    {
    }

    const XJVector& GetEyePoint() const { return m_eye; }
    const XJVector& GetReferencePoint() const { return m_referencePoint; }
    const XJVector& GetUpVector() const { return m_up; }
    void Set(const XJVector& eye, const XJVector& referencePoint, const XJVector& up)
    {
        m_eye = eye;
        m_referencePoint = referencePoint;
        m_up = up;
    }
    // Reference point minus eye, not normalised.
    XJVector GetViewDirection() const { return m_referencePoint - m_eye; }

  private:
    XJVector m_eye;
    XJVector m_referencePoint;
    XJVector m_up;
};

class XJNavigationHandler : public XJObject
{
  public:
    explicit XJNavigationHandler(XJView* view);
    ~XJNavigationHandler() override;

    XJView* GetView() const { return m_pView; }
    void GetNavigationState(XJNavigationState& state) const { state = m_state; }
    const XJNavigationState& GetNavigationState() const { return m_state; }
    // Also builds the navigation matrix; when the state makes no camera the
    // matrix stays as it was.
    void SetNavigationState(const XJNavigationState& state);
    const XJMatrix4& GetNavigationMatrix() const { return m_navigationMatrix; }
    // The eye, reference point (at the former distance) and up vector are
    // taken from the matrix; a singular matrix is refused.
    bool SetNavigationMatrix(const XJMatrix4& matrix);
    // Mouse navigation is not here yet: never under way.
    bool IsNavigating() const { return false; }

    // Mode 0 takes the point as given; the other modes derive the point
    // from the model and are not offered here, so they answer false.
    bool SetRotationPoint(const XJVector& point, int mode);
    const XJVector& GetRotationPoint() const { return m_rotationPoint; }

    void SetResetFlag(bool on) { m_bReset = on; }
    bool GetResetFlag() const { return m_bReset; }

    // Above 1 narrows the view.
    void SetZoomFactor(float zoom) { m_fZoomFactor = zoom; }
    float GetZoomFactor() const { return m_fZoomFactor; }

  private:
    XJView* m_pView; // not owned
    XJNavigationState m_state;
    XJMatrix4 m_navigationMatrix;
    XJVector m_rotationPoint;
    bool m_bReset;
    float m_fZoomFactor = 1.0f;
};

#endif
