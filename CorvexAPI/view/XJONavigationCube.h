// The small labelled cube a view draws in one of its corners: it turns with
// the model, carries an axis cross and a row of buttons, and moving the
// mouse over it or clicking it highlights or turns the camera to the piece
// (face, edge, corner) or does the button's move. Moves are animated: each
// redraw of the view advances them by the clock until the camera arrives.
#ifndef XJONAVIGATIONCUBE_H
#define XJONAVIGATIONCUBE_H

#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOString.h"
#include "XJOValueTypes.h"

class XJDrawContext;
class XJNavigationState;
class XJPropertyGroup;
class XJPropertyGroupAPI;
class XJRefCountClass;
class XJView;

// 0 nothing; 1-8 corners, 9-20 edges, 21-26 faces (+X -X +Y -Y +Z -Z),
// 27-30 left, right, up and down arrows, 31 home, 32 and 33 rolls.
typedef int XJNavigationCubeItem;

class XJNavigationCube : public XJObject
{
  public:
    enum
    {
        kGroupType = 127,
        kItemHome = 31
    };

    explicit XJNavigationCube(XJView* view);
    ~XJNavigationCube() override;
    XJNavigationCube(const XJNavigationCube&) = delete;
    XJNavigationCube& operator=(const XJNavigationCube&) = delete;

    XJView* GetView() const { return m_pView; }

    // -- settings (stored only; nothing is redrawn) ---------------------------
    void SetEnabled(bool on) { m_bEnabled = on; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetUpVector(const XJVector& v) { m_up = v; }
    const XJVector& GetUpVector() const { return m_up; }
    void SetBottomUpVector(const XJVector& v) { m_bottomUp = v; }
    const XJVector& GetBottomUpVector() const { return m_bottomUp; }
    void SetAnchor(int anchor) { m_iAnchor = anchor; }
    int GetAnchor() const { return m_iAnchor; }
    void SetAnchorOffset(int x, int y)
    {
        m_aiOffset[0] = x;
        m_aiOffset[1] = y;
    }
    const int* GetAnchorOffset() const { return m_aiOffset; }
    void SetViewportSize(int w, int h)
    {
        m_aiSize[0] = w;
        m_aiSize[1] = h;
    }
    const int* GetViewportSize() const { return m_aiSize; }
    // Faces 1-6; others are ignored ("N/A" and null from the getters).
    void SetFaceName(int face, const XJString& name);
    XJString GetFaceName(int face) const;
    // Holds one reference; the image already held changes nothing.
    void SetFaceImage(int face, XJRefCountClass* image);
    XJRefCountClass* GetFaceImage(int face) const;
    void SetXFaceColor(const XJColor& c) { m_faceColors[0] = c; }
    const XJColor& GetXFaceColor() const { return m_faceColors[0]; }
    void SetYFaceColor(const XJColor& c) { m_faceColors[1] = c; }
    const XJColor& GetYFaceColor() const { return m_faceColors[1]; }
    void SetZFaceColor(const XJColor& c) { m_faceColors[2] = c; }
    const XJColor& GetZFaceColor() const { return m_faceColors[2]; }
    void SetFontSize(float size) { m_fFontSize = size; }
    float GetFontSize() const { return m_fFontSize; }
    void SetShowAxisCross(bool on) { m_bShowAxisCross = on; }
    bool GetShowAxisCross() const { return m_bShowAxisCross; }
    void SetXAxisColor(const XJColor& c) { m_axisColors[0] = c; }
    const XJColor& GetXAxisColor() const { return m_axisColors[0]; }
    void SetYAxisColor(const XJColor& c) { m_axisColors[1] = c; }
    const XJColor& GetYAxisColor() const { return m_axisColors[1]; }
    void SetZAxisColor(const XJColor& c) { m_axisColors[2] = c; }
    const XJColor& GetZAxisColor() const { return m_axisColors[2]; }
    void SetShowAxisLabels(bool on) { m_bShowAxisLabels = on; }
    bool GetShowAxisLabels() const { return m_bShowAxisLabels; }
    void SetXAxisLabel(const XJString& s) { m_axisLabels[0] = s; }
    const XJString& GetXAxisLabel() const { return m_axisLabels[0]; }
    void SetYAxisLabel(const XJString& s) { m_axisLabels[1] = s; }
    const XJString& GetYAxisLabel() const { return m_axisLabels[1]; }
    void SetZAxisLabel(const XJString& s) { m_axisLabels[2] = s; }
    const XJString& GetZAxisLabel() const { return m_axisLabels[2]; }
    XJNavigationCubeItem GetHoveredItem() const { return m_iHovered; }
    bool IsBusy() const { return m_bBusy; }

    // -- placement --------------------------------------------------------------
    // GL window coordinates (origin lower left); false for anchor 4 or a
    // viewport that does not fit the view.
    bool ComputeViewport(int origin[2], int size[2]) const;
    // The same, false at once for a size that is not positive.
    bool GetViewport(int origin[2], int size[2]) const;
    // Window pixel, y pointing down.
    bool IsPointInViewport(const int pixel[2]) const;
    static void GetCubeBox(XJVector& min, XJVector& max);

    // -- drawing ----------------------------------------------------------------
    void Draw(XJDrawContext& context);
    void GetContrastColors(XJColorF& normal, XJColorF& highlight) const;
    // Normal, up and right of a face (1-6) as drawn.
    void GetFaceFrame(int face, XJVector& normal, XJVector& up, XJVector& right) const;

    bool ApplyPropertyGroup(const XJPropertyGroup& group);
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int viewID) const;

    // -- picking ----------------------------------------------------------------
    static XJNavigationCubeItem GetPieceItem(int face, int region, int quarterTurns);
    // The item at a window pixel (y down), ignoring whether the cube is on.
    XJNavigationCubeItem GetItemAt(const int pixel[2]) const;
    XJNavigationCubeItem FindItem(const int pixel[2]) const;
    XJNavigationCubeItem PickButton(const int pixel[2]) const;
    bool PickCube(const int pixel[2], int* face, int* region) const;
    // The first region (1-9) of the face's quad the ray meets, with the
    // distance along the ray.
    static bool PickFaceRegion(const XJVector& origin, const XJVector& direction,
                               const XJVector corners[4], int* region, float* distance);
    // A ray in the cube's own coordinates through the pixel's centre.
    bool ComputePickRay(const int pixel[2], XJVector& origin, XJVector& direction) const;
    void UpdateHover(const int pixel[2]);
    void ClearHover();
    bool HandleClick(const int pixel[2]);
    bool IsViewAxisAligned(int* face = nullptr) const;
    static XJVector SnapToAxis(const XJVector& v, const XJVector* hint = nullptr);
    static XJVector ComputeUpVector(const XJVector& direction, const XJNavigationState& state);

    // -- animated camera moves ----------------------------------------------------
    // Starts a move to the target (zoom 0 keeps the zoom). A view that
    // cannot be redrawn on request gets the end state at once.
    void AnimateTo(const XJNavigationState& target, float targetZoom);
    // The move with an explicit clock, for who drives it.
    void BeginMove(const XJNavigationState& target, float targetZoom, int nowMs);
    // Moves the camera to where it is at the time; false once it arrived.
    bool AdvanceMove(int nowMs);
    bool IsMoving() const { return m_move.phase != kIdle; }
    // Jumps to the end of a running move.
    void FinishMove();

  private:
    enum Phase
    {
        kIdle,
        kZoomIn,
        kTurn,
        kDolly,
        kOrbit,
        kZoomOut
    };
    struct Move
    {
        Phase phase = kIdle;
        int phaseStart = 0;
        // The target navigation state: eye, reference point and up.
        XJVector targetEye, targetReference, targetUp;
        float targetZoom = 0.0f;
        float z0 = 1.0f, z1 = 1.0f;
        float zoomDuration = 0.0f;
        bool zooming = false;
        XJVector centre;
        float extent = 1.0f;
        // turn
        XJVector turnEye, turnDir, turnAxis;
        float turnAngle = 0.0f, turned = 0.0f;
        // dolly
        XJVector dollyEye, dollyDir;
        float dollyDistance = 0.0f, dollyDuration = 0.0f;
        bool dollyAway = false;
        // orbit
        XJVector orbitEye, orbitUp, orbitAxis, upAxis, pivot;
        float orbitAngle = 0.0f, upAngle = 0.0f, span = 0.0f, swept = 0.0f;
        bool flip = false;
        // The pixel whose hover is taken again once the camera arrived.
        bool hoverAfter = false;
        int pixel[2] = {0, 0};
    };

    bool PlacementFits(int origin[2], int size[2]) const;
    void DrawCube(XJDrawContext& context);
    void DrawFace(XJDrawContext& context, int face, const XJVector corners[4]);
    void DrawButtons(XJDrawContext& context);
    void DrawArrowButton(XJDrawContext& context, float sx, float sy, float tx, float ty,
                         bool hovered, const XJColorF& normal, const XJColorF& highlight);
    void StartPhase(Phase phase, int nowMs);
    void SetCamera(const XJNavigationState& state);
    XJNavigationState MoveTarget() const;
    // What the cube reads from its view (kept with the view's side in
    // XJOViewNavigationCube.cpp): the viewport size, and the background
    // colour at the corner the cube is anchored to.
    const int* GetViewViewportSize() const;
    XJColor GetBackgroundBehind() const;
    void SetZoom(float zoom);

    XJView* m_pView; // not owned
    bool m_bEnabled;
    XJVector m_up;
    XJVector m_bottomUp;
    int m_iAnchor;
    int m_aiOffset[2];
    int m_aiSize[2];
    XJString m_faceNames[6];
    XJRef<XJRefCountClass> m_apFaceImages[6];
    XJColor m_faceColors[3];
    float m_fFontSize;
    bool m_bShowAxisCross;
    XJColor m_axisColors[3];
    bool m_bShowAxisLabels;
    XJString m_axisLabels[3];
    XJNavigationCubeItem m_iHovered;
    bool m_bBusy;
    Move m_move;
};

#endif
