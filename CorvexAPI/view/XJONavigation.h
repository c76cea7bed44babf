// A view's camera: one navigation matrix (world to eye) and a zoom factor
// that divides the view volume. Eye, reference point and up vector are read
// back from the matrix on request. Mouse motion turns, pans, zooms or walks
// the camera; rotations turn about the rotation point.
#ifndef XJONAVIGATION_H
#define XJONAVIGATION_H

#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJOQuaternion.h"

class XJPropertyGroup;
class XJPropertyGroupAPI;
class XJView;

// The world-to-eye matrix of a camera at eye looking at vrp (or along the
// direction); false, leaving out as it was, when the three do not make a
// camera.
bool XJLookAt(const XJVector& eye, const XJVector& vrp, const XJVector& up, XJMatrix4& out);
bool XJLookAtDir(const XJVector& eye, const XJVector& direction, const XJVector& up,
                 XJMatrix4& out);
// Height of the virtual trackball sphere (radius 0.8) over a point; a
// hyperbolic sheet away from the centre.
float XJTrackballProjectToSphere(float x, float y);
// The world rotation of a drag from (x1, y1) to (x2, y2), both in -1..1.
void XJTrackball(XJQuaternion& q, const XJMatrix4& navigation, float x1, float y1, float x2,
                 float y2, float sensitivity);
// The same, turning faster the farther the eye is from the rotation point
// (scale 1 without point or eye).
void XJTrackballScaled(XJQuaternion& q, const XJMatrix4& navigation, const XJVector* rotationPoint,
                       const XJVector* eye, float x1, float y1, float x2, float y2,
                       float sensitivity, float zoom, float sceneSize);

class XJNavigationState
{
  public:
    // Cleared: all nine values 0.
    XJNavigationState() { Clear(); }
    XJNavigationState(const XJVector& eye, const XJVector& referencePoint, const XJVector& up)
        : m_eye(eye), m_referencePoint(referencePoint), m_up(up)
    {
    }
    // The last argument only tells this form apart: the second vector is a
    // view direction.
    XJNavigationState(const XJVector& eye, const XJVector& direction, const XJVector& up, bool)
        : m_eye(eye), m_referencePoint(eye), m_up(up)
    {
        SetViewDirection(direction);
    }

    void Clear()
    {
        m_eye.Set(0.0f, 0.0f, 0.0f);
        m_referencePoint.Set(0.0f, 0.0f, 0.0f);
        m_up.Set(0.0f, 0.0f, 0.0f);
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
    XJVector GetViewDirection(bool normalize = false) const;
    // Reference point = eye + direction, scaled up to length 100 when shorter.
    void SetViewDirection(const XJVector& direction);
    // Exact tests: eye and reference point differ, up and direction are not
    // zero and not parallel.
    bool IsValid() const;
    bool operator==(const XJNavigationState& other) const
    {
        return m_eye == other.m_eye && m_referencePoint == other.m_referencePoint &&
               m_up == other.m_up;
    }
    bool operator!=(const XJNavigationState& other) const { return !(*this == other); }

  private:
    XJVector m_eye;
    XJVector m_referencePoint;
    XJVector m_up;
};

class XJNavigationHandler : public XJObject
{
  public:
    enum
    {
        kPan = 0,
        kRotate = 1,
        kZoom = 2,
        kWalk = 3,
        kNone = 4
    };

    explicit XJNavigationHandler(XJView* view);
    ~XJNavigationHandler() override;

    XJNavigationHandler(const XJNavigationHandler&) = delete;
    XJNavigationHandler& operator=(const XJNavigationHandler&) = delete;

    XJView* GetView() const { return m_pView; }
    // Identity camera, default factors and permissions; keeps the rotation
    // point.
    void Reset();

    XJMatrix4& GetNavigationMatrix() { return m_navigationMatrix; }
    const XJMatrix4& GetNavigationMatrix() const { return m_navigationMatrix; }
    const XJMatrix4& GetNavigationMatrixConst() const { return m_navigationMatrix; }
    bool SetNavigationMatrix(const XJMatrix4& matrix);
    // Above 1 narrows the view.
    void SetZoomFactor(float zoom);
    float GetZoomFactor() const { return m_fZoomFactor; }
    float GetRotateSensitivity() const { return m_fRotateSensitivity; }
    void SetRotateSensitivity(float f) { m_fRotateSensitivity = f; }
    float GetWalkSensitivity() const { return m_fWalkSensitivity; }
    void SetWalkSensitivity(float f) { m_fWalkSensitivity = f; }
    bool GetAllowZoom() const { return m_bAllowZoom; }
    bool GetAllowWalk() const { return m_bAllowWalk; }
    bool GetAllowPan() const { return m_bAllowPan; }
    bool GetAllowRotation() const { return m_bAllowRotation; }
    void SetAllowZoom(bool on) { m_bAllowZoom = on; }
    void SetAllowWalk(bool on) { m_bAllowWalk = on; }
    void SetAllowPan(bool on) { m_bAllowPan = on; }
    void SetAllowRotation(bool on) { m_bAllowRotation = on; }
    bool GetAxisRotation() const { return m_bAxisRotation; }
    void SetAxisRotation(bool on) { m_bAxisRotation = on; }
    bool GetPlainTrackball() const { return m_bPlainTrackball; }
    void SetPlainTrackball(bool on) { m_bPlainTrackball = on; }
    bool GetInvertZoom() const { return m_bInvertZoom; }
    void SetInvertZoom(bool on) { m_bInvertZoom = on; }
    bool IsNavigating() const { return m_bNavigating; }
    void SetNavigating(bool on) { m_bNavigating = on; }
    int GetNavigationMode() const { return m_iMode; }
    int GetLastNavigationMode() const { return m_iLastMode; }
    bool IsDefaultNavigation() const { return m_bDefaultNavigation; }
    void SetDefaultNavigation(bool on) { m_bDefaultNavigation = on; }
    const XJQuaternion& GetLastRotation() const { return m_lastRotation; }

    // A newly opened model asks for a fresh camera once it is generated.
    void SetResetFlag(bool on) { m_bReset = on; }
    bool GetResetFlag() const { return m_bReset; }

    // -- mouse navigation ----------------------------------------------------
    bool StartNavigation(int mode);
    // Window pixels, y counted from the top.
    bool StartNavigation(int mode, int x, int y);
    bool StartNavigation(int mode, const int point[2])
    {
        return StartNavigation(mode, point[0], point[1]);
    }
    // True when the view was drawn while the navigation ran.
    bool EndNavigation(bool redraw);
    // One step; false when nothing moved or the step is not allowed.
    bool OnMouseMove(int x, int y, bool redraw);

    // Mode 1 keeps the picture steady by moving the eye and zooming; -1
    // does so only when zooming is allowed; 0 just sets the point.
    bool SetRotationPoint(const XJVector& point, signed char mode);
    const XJVector& GetRotationPoint() const { return m_rotationPoint; }

    // -- the camera as eye, reference point and up vector ----------------------
    // Any pointer may be null; false for a singular matrix.
    bool GetEyeVrpUp(XJVector* eye, XJVector* vrp, XJVector* up) const;
    bool GetEyeDirUp(XJVector* eye, XJVector* direction, XJVector* up) const;
    bool SetEyeVrpUp(const XJVector& eye, const XJVector& vrp, const XJVector& up);
    bool SetEyeDirUp(const XJVector& eye, const XJVector& direction, const XJVector& up);
    // Cleared on failure.
    bool QueryNavigationState(XJNavigationState& state) const;
    XJNavigationState GetNavigationState() const;
    // False, changing nothing, for a state that makes no camera.
    bool SetNavigationState(const XJNavigationState& state);

    // -- camera moves -------------------------------------------------------------
    // Moves the eye (or with zoomOnly the zoom factor) so the shown box fills
    // the view by the fill fraction.
    void FitView(bool zoomOnly, float fill);
    // Moves the eye back until it is factor times the box diagonal away.
    void EnsureEyeDistance(float factor);
    // Looks along -direction; up defaults to +Z (+Y when looking along Z).
    void ViewFrom(const XJVector& direction, const XJVector* up);
    // Angle in radians; axis 0 turns about up, 1 about the screen's right
    // axis, 2 rolls.
    void RotateAboutAxis(float angle, int axis);
    bool RepeatLastRotation(bool redraw);
    void ResetLastRotation() { m_lastRotation = XJQuaternion(); }
    // The signed world axis nearest to the screen's up; zero for a singular
    // matrix.
    XJVector GetNearestAxisToUp() const;
    void WindowToNormalized(int x, int y, float* nx, float* ny) const;

    // -- the navigation group (type 105) ----------------------------------------
    bool GetPropertyGroup(XJPropertyGroupAPI& group) const;
    bool ApplyPropertyGroup(const XJPropertyGroup& group);

  private:
    void TouchView();
    // The eye, the reference point (or with direction the view direction)
    // and the up vector from the inverse matrix.
    bool ReadCamera(XJVector* eye, XJVector* second, XJVector* up, bool direction) const;
    // What every explicit setting of the camera does after it, success or not.
    bool CameraSet(bool ok);
    // The view reference point's distance from the eye when reading it back.
    float ReferenceDistance() const;
    void RotateAboutPoint(const XJQuaternion& q);
    // Whether a rotation at window pixel (x, y), y down, is on the enabled
    // navigation cube.
    bool IsRotationOnCube(int x, int y) const;
    bool RotateStep(int x, int yGL, int lastX, int lastY, int width, int height,
                    const XJVector& eye, float sceneSize);
    bool PanOrWalkStep(int x, int yGL, int lastX, int lastY, int width, int height,
                       const XJVector& eye, float sceneSize);

    XJView* m_pView; // not owned
    XJMatrix4 m_navigationMatrix;
    float m_fRotateSensitivity;
    float m_fWalkSensitivity;
    float m_fZoomFactor;
    bool m_bInvertZoom;
    bool m_bNavigating;
    int m_iMode;
    int m_iLastMode;
    int m_iDrawCountAtStart;
    bool m_bAllowZoom;
    bool m_bAllowWalk;
    bool m_bAllowPan;
    bool m_bAllowRotation;
    bool m_bAxisRotation;
    bool m_bPlainTrackball;
    int m_aiLastPosition[2];
    XJVector m_rotationPoint;
    XJQuaternion m_lastRotation;
    bool m_bDefaultNavigation;
    bool m_bStartedOnCube;
    bool m_bReset;
    // Distance of the reference point last given, so reading the camera back
    // gives the point it was set with; 0 before any.
    float m_fReferenceDistance;
};

#endif
