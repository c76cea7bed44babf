// The application's 3D view: the engine view with what the user sets per
// view (navigation and picking flags, custom title), the preference-driven
// default camera, the particle seed box and its seed points, animation
// delays scaled to real time, the cut plane that follows the camera, and
// copying settings from another view.
#ifndef NGVIEW_H
#define NGVIEW_H

#include "NGParticleTraceBox.h"
#include "NGPropertiesView.h"

#include "XJOGeometryMath.h"
#include "XJOString.h"
#include "XJOArray.h"
#include "XJOVectorArrays.h"
#include "XJOView.h"

#include <vector>

struct XJQIconHandle;
class NGAPIViewWidget;
class NGObjectClass;
class NGSettings;
class XJPropertyGroup;
class XJPropertyGroupAPI;
class XJDatabaseMetaData;
class XJRGBImage;

// Which groups of settings "copy settings" takes over from another view.
struct NGViewItems
{
    NGViewItems() : NGViewItems(true) {}
    explicit NGViewItems(bool all) { SetAll(all); }
    void SetAll(bool on)
    {
        viewSettings = navigation = animation = caseSettings = resultSelection = resultSettings =
            setAttributes = partAttributes = cutplaneSpecification = cutplaneSettings =
                isoSurfaces = isoVolumes = particleTraces = annotations = on;
    }
    bool viewSettings, navigation, animation, caseSettings, resultSelection, resultSettings,
        setAttributes, partAttributes, cutplaneSpecification, cutplaneSettings, isoSurfaces,
        isoVolumes, particleTraces, annotations;

    // Each item under "CopyViewItems/" and its name; a missing key leaves
    // the item as it is.
    void Read(NGSettings& settings);
    void Write(NGSettings& settings) const;
};
using NGCopyViewItems = NGViewItems;

// Removes from a root group of copied settings what the items leave out.
void NGFilterCopiedSettings(XJPropertyGroup& root, const NGCopyViewItems& items);

// What the view needs from its view case beyond the engine's frame set. The
// view case class fills these in; until then the defaults answer from the
// engine alone (no name, no object classes).
struct NGViewCaseHooks
{
    // The case's name.
    XJString (*caseName)(const XJFrameSet* frameSet);
    // The case's title: its name, two blanks and its database in brackets.
    XJString (*caseTitle)(const XJFrameSet* frameSet);
    // The case's in-case object class of a kind (32 cut planes, 8 parts).
    NGObjectClass* (*caseObjectClass)(XJFrameSet* frameSet, int kind);
    // The case's database was read as a 2D forming model (".fg2").
    bool (*isTwoDimensionalModel)(const XJFrameSet* frameSet);
};
NGViewCaseHooks& NGGetViewCaseHooks();

// An iso-surface sweep as it was made: the iso-surface by its id in the
// view case, its values and the number of frames. Frame 0 keeps the
// iso-surface as it is, so these and the stored iso-surface make the same
// frames again.
struct NGIsoSurfaceSweep
{
    int isoSurfaceID = -1;
    float from = 0.0f;
    float to = 0.0f;
    int numFrames = 0;
};

// A view's animation at one moment: its control with its frames, the
// frame shown, what its sweep moves and its delays. A set-up that is
// refused gives it back.
struct NGViewAnimationState
{
    XJAnimationControl control;
    XJFrameRef frame = {-1, -1, 3.4028235e38f};
    bool cutplane = false;
    int sweptKind = 0;
    int sweptID = -1;
    NGIsoSurfaceSweep isoSweep;
    bool scaledRealTime = false;
    XJIntArray frameDelays;
};

// A state a state animation's frame showed, as it was kept before the model
// changed: a workspace's States record, or a reload's states of the frames.
struct NGKeptAnimationState
{
    int id = -1;
    XJString name;
    float referenceValue = 3.0e38f;
};

// The states of a state animation's frames found again in the metadata as
// the file gives them now: by id while the file gives the id the kept name,
// else by name or reference value, as every stored state is found. Those
// that went, by name in frame order, and the state the animation stood on.
struct NGAnimationStatesLeft
{
    XJString goneNames; // "\"Time 0.25\", \"Time 1\""
    int goneCount = 0;
    int standingID = -1; // as found now; -1 when it went
    float standingValue = 3.0e38f;
    // The one warning: the animation runs over the states left, or, with
    // fewer than two left, it ended.
    XJString Warning(const XJString& viewTitle, const XJString& databaseName, int statesLeft) const;
};
NGAnimationStatesLeft NGFindAnimationStatesLeft(const XJDatabaseMetaData* meta,
                                                const std::vector<NGKeptAnimationState>& frames,
                                                int step);

// The view answers the properties objects through NGPropertiesView.
class NGView : public XJView, public NGPropertiesView
{
  public:
    NGView();
    ~NGView() override;

    XJString GetTitle() const override { return XJView::GetTitle(); }
    void SetDescription(const XJString& text) override;
    XJString GetDescription() const override;
    int Touch() override;
    bool ResetNavigation(bool redraw) override;
    bool GetAllPropertyGroups(XJPropertyGroupAPI& group) override;
    // The engine draws the description it holds: it gets the view's first.
    bool Draw(bool noSwap, bool interruptible) override;

    enum OverlayItem
    {
        kOverlayNone = 0,
        kOverlayInfoBox = 1,
        kOverlayAxisCross = 2,
        kOverlayDescription = 3,
        kOverlayStateInfo = 4,
        kOverlayFrameNumber = 5,
        kOverlayLegend = 6
    };
    // Which overlay lies under a window position (y from the top); 0 for
    // none. The item is the info box, the fixed axis cross or the legend
    // found (as XJObject), null for the texts.
    int HitTestOverlay(int x, int y, void** item);

    bool SetZoomNavigate(bool on);
    bool IsZoomNavigate() const { return m_bZoomNavigate; }
    bool SetAutomaticRotPoint(bool on);
    bool IsAutomaticRotPoint() const { return m_bAutomaticRotPoint; }
    void SetWidget(NGAPIViewWidget* widget) { m_pWidget = widget; }
    NGAPIViewWidget* GetWidget() const { return m_pWidget; }
    bool IsWidgetVisible() const;
    void SetRenderFastSingleFrame(bool chosenHere, bool on);
    bool IsRenderFastSingleFrameSet() const { return m_bRenderFastSingleFrameSet; }
    bool IsRenderFastSingleFrame() const { return m_bRenderFastSingleFrame; }
    void SetScaledRealTime(bool on) { m_bScaledRealTime = on; }
    bool IsScaledRealTime() const { return m_bScaledRealTime; }
    // Every animation set-up other than a cut-plane sweep clears the flag,
    // and with it the swept object and the plane the animation control
    // keeps for a workspace: left, a later animation of as many frames would
    // be taken for that sweep at the open.
    void SetCutplaneAnimation(bool on) override
    {
        m_bCutplaneAnimation = on;
        if (on)
            return;
        SetSweptObject(0, -1);
        GetAnimationControl()->SetCutPlaneIndex(-1);
        GetAnimationControl()->SetCutPlaneNumFrames(0);
    }
    bool IsCutplaneAnimation() const override { return m_bCutplaneAnimation; }
    // The object a sweep moves (kind 32 a cut plane, 64 an iso-surface; 0
    // none) by its id in the view case: looked up whenever it is needed, so
    // a deleted object is seen as gone rather than as another one at its
    // old place.
    void SetSweptObject(int kind, int id)
    {
        m_iSweptKind = kind;
        m_iSweptID = id;
    }
    int GetSweptKind() const { return m_iSweptKind; }
    int GetSweptID() const { return m_iSweptID; }
    // The animation stops, its frames go and the frames made for it (the
    // sweep's clones, a mode shape's steps) give way to the shown state.
    void ClearAnimation();
    // Ends an animation whose swept object or particle traces are gone, with a
    // message; a state animation under ended particles stays, stopped.
    // True when something ended.
    bool EndAnimationWithoutSource() override;
    // Each view's EndAnimationWithoutSource; true when any ended.
    static bool EndAnimationsWithoutSource();
    // The sweep that moved the deleted object ends, saying which object
    // went; a cut-plane sweep of another plane keeps the index of its own.
    void SweepObjectDeleted(int kind, int id, const char* name) override;
    // A sweep of the object stops and its frames go, without a message: the
    // user moved the object.
    void SweepObjectChanged(int kind, int id) override;
    // The view shows the frames another view's set-up made of their case:
    // what its animation moves is that view's sweep, or none when the
    // source runs no sweep (or there is no source).
    void TakeSweepOf(const NGView* source);
    // The view case's frames for a sweep of the iso-surface at the manager
    // index over the values; false when they could not be made.
    bool MakeIsoSurfaceSweep(int index, int steps, float from, float to);
    // The sweep the view runs now is this iso-surface sweep.
    void SetIsoSurfaceSweep(const NGIsoSurfaceSweep& sweep);
    // The iso-surface sweep the view runs; false when it runs none.
    bool GetIsoSurfaceSweep(NGIsoSurfaceSweep* sweep) const;
    // The iso-surface sweep a workspace stored, for RestoreAnimationFrames.
    void SetStoredIsoSurfaceSweep(const NGIsoSurfaceSweep& sweep) { m_storedIsoSweep = sweep; }
    // After a workspace is read: an animation whose frames the case does
    // not hold (a sweep's clones are not stored) is made again when it was
    // a cut-plane sweep or a stored iso-surface sweep, at the stored frame,
    // else ended. True when the animation's frames are all in the case
    // afterwards; when it ended, ended (if given) gets the text that says
    // why, for the caller to give.
    bool RestoreAnimationFrames(int step, XJString* ended = nullptr);
    // After a workspace is read over a file that lost some of the states a
    // state animation ran over: the animation runs over every frame the
    // case holds now, standing on the frame of that state or else on the
    // one nearest its reference value. False, nothing changed, when fewer
    // than two frames are left.
    bool RestoreStateAnimation(int stateID, float referenceValue);
    // The animation as it stands, into the state; false when its frames
    // could not be kept.
    bool SaveAnimationState(NGViewAnimationState& state) const;
    // The animation as the state holds it. framesRemade: the case made its
    // frames anew since, so a sweep is made again from them (or ends).
    void RestoreAnimationState(const NGViewAnimationState& state, bool framesRemade);
    void SetTwoSidedLighting(bool on);
    bool IsTwoSidedLighting() const;
    bool IsStereoEnabled() const;
    bool IsSideBySideStereoEnabled() const;
    void SetUseCustomTitle(bool on);
    bool IsUseCustomTitle() const { return m_bUseCustomTitle; }
    void SetCustomTitle(const XJString& text) { m_sCustomTitle = text; }
    XJString GetCustomTitle() const { return m_sCustomTitle; }
    void SetShowDimensions(bool on) { m_bShowDimensions = on; }
    bool IsShowDimensions() const { return m_bShowDimensions; }
    void SetContinousPicking(bool on) { m_bContinousPicking = on; }
    bool IsContinousPicking() const { return m_bContinousPicking; }
    void SetSpin(bool on);
    bool IsSpinning() const { return m_bSpin; }

    // Drops every frame set; adds the case when given.
    bool SetViewCase(XJFrameSet* viewCase);
    XJFrameSet* GetViewCase() const;
    const XJFrameSet* GetViewCaseConst() const { return GetViewCase(); }
    int GetViewCaseID() const;
    bool ViewCaseHasFrames() const;
    bool HasContent() const;
    // "<view title>  [<case name> <database>]" for lists and menus.
    XJString GetTitleText(bool withDatabase) const;

    // -- locators (NGViewLocators.cpp) ---------------------------------------------------
    void SetPlaneLocatorShown(bool on);
    bool IsPlaneLocatorShown() const { return m_bShowPlaneLocator; }
    // The box's centre and corner handles, shown while it can be dragged.
    void SetBoxLocatorDraggable(bool on);
    bool IsBoxLocatorDraggable();
    // The plane and the box when shown, over the scene.
    void DrawLocators(XJDrawContext* context) override;
    // The look of a particle-trace box and its pick radius preference.
    void SetupBoxLocator();
    // The cube's face (1 to 6) shows the image the engine's image manager
    // holds under the name, or a new one made from the tile and kept there.
    bool SetNavigationCubeFaceImage(const XJString& name, const XJQIconHandle& xpm, int face);

    // -- the particle seed box --------------------------------------------------
    void SetBoxLocatorShown(bool on);
    // The box locator takes the seed box's centre, axes and edge lengths.
    void UpdateBoxLocator();
    bool IsBoxLocatorShown() const { return m_bShowBoxLocator; }
    void SetSeedBoxSizeX(float v)
    {
        m_boxParams.sizeX = v;
        SeedBoxChanged();
    }
    void SetSeedBoxSizeY(float v)
    {
        m_boxParams.sizeY = v;
        SeedBoxChanged();
    }
    void SetSeedBoxSizeZ(float v)
    {
        m_boxParams.sizeZ = v;
        SeedBoxChanged();
    }
    void SetSeedBoxCountX(int v)
    {
        m_boxParams.countX = v;
        m_bSeedPointsDirty = true;
    }
    void SetSeedBoxCountY(int v)
    {
        m_boxParams.countY = v;
        m_bSeedPointsDirty = true;
    }
    void SetSeedBoxCountZ(int v)
    {
        m_boxParams.countZ = v;
        m_bSeedPointsDirty = true;
    }
    void SetSeedBoxAxisX(const XJVector& v)
    {
        m_boxParams.axisX = v;
        SeedBoxChanged();
    }
    void SetSeedBoxAxisY(const XJVector& v)
    {
        m_boxParams.axisY = v;
        SeedBoxChanged();
    }
    void SetSeedBoxAxisZ(const XJVector& v)
    {
        m_boxParams.axisZ = v;
        SeedBoxChanged();
    }
    void SetSeedBoxCenter(const XJVector& v)
    {
        m_boxParams.center = v;
        SeedBoxChanged();
    }
    void SetParticlesOnEdge(bool on)
    {
        m_boxParams.particlesOnEdge = on;
        m_bSeedPointsDirty = true;
    }
    void SetSeedBoxSizes(float x, float y, float z);
    void SetSeedBoxCounts(int x, int y, int z);
    void SetSeedBoxAxes(const XJVector& x, const XJVector& y, const XJVector& z);
    void SetSeedBoxRealTime(bool on) { m_boxParams.realTime = on; }
    bool IsSeedBoxRealTime() const { return m_boxParams.realTime; }
    bool GetSeedBoxSizes(float* x, float* y, float* z) const;
    bool GetSeedBoxCounts(int* x, int* y, int* z) const;
    void SetSeedBoxParams(const NGParticleTraceBoxParams& params, bool force);
    const NGParticleTraceBoxParams& GetSeedBoxParams() const { return m_boxParams; }
    bool IsSeedPointsDirty() const { return m_bSeedPointsDirty; }
    const XJVectorArray& GetSeedPoints();
    bool ComputeSeedPoints();
    // The box of a particle trace: taken when it differs, and its seed
    // points computed again (NGViewParticleTrace.cpp).
    void SetParticleTraceBox(const NGParticleTraceBoxParams& params) override;
    // The seed points of the box; null when it gives none.
    const XJVectorArray* GetParticleTraceSeedPoints() override;

    // -- logo -------------------------------------------------------------------
    bool LoadLogoSettings();
    // The logo a command places: position 0 top left, 1 bottom left, 2 top
    // right, 3 bottom right, 4 full screen; offsets in pixels. The view
    // draws the image of that file name in the image manager.
    void SetLogo(const XJString& file, int position, float xScale, float yScale, int xOffset,
                 int yOffset);
    void ClearLogo();
    // The logo is the user's own ("view logo draw", "view logo remove"),
    // not the preferences' one: a workspace keeps it.
    void SetLogoGiven(bool on) { m_bLogoGiven = on; }
    bool IsLogoGiven() const { return m_bLogoGiven; }
    // The logo file where it was when the logo was drawn.
    XJString GetLogoPath() const { return m_logoPath; }
    // A workspace's logo of the user's own; a blank file is none. False,
    // the view without a logo, when the file cannot be read.
    bool RestoreGivenLogo(const XJString& file, int position, float xScale, float yScale,
                          int xOffset, int yOffset);
    int GetLogoPosition() const { return m_aiLogoPlacement[0]; }
    int GetLogoOffset(int axis) const { return m_aiLogoPlacement[axis == 0 ? 1 : 2]; }
    float GetLogoScale(int axis) const { return m_afLogoScale[axis == 0 ? 0 : 1]; }
    XJString GetLogoFileName() const { return m_logoFile; }
    bool HasLogoImage() const { return m_bLogoImage; }

    // -- animation delays --------------------------------------------------------
    // The delay between frames in milliseconds, and each animation frame's
    // own delay (-1: the frame delay). The view holds them, as a new
    // animation set-up starts its control afresh, and gives them to the
    // control, which plays by them.
    int GetFrameDelay() const { return m_iFrameDelay; }
    void SetFrameDelay(int ms);
    int GetStartStopDelay() const { return m_iStartStopDelay; }
    // The delays of the first and the last frame; the control takes them.
    int GetStopDelay() const { return m_iStopDelay; }
    void SetStartDelay(int ms);
    void SetStopDelay(int ms);
    // The control takes the view's delays (again): frame, first and last
    // frame, and each frame's own delay when there is one per frame.
    void ApplyAnimationDelays();
    void SetAnimationFrameDelays(int delay);
    int GetAnimationFrameDelay(int i) const;
    int GetAnimationTotalTime() const;
    bool GetAnimationFrameRefValue(int i, float* value) const;
    bool ComputeScaledRealTimeDelays();
    // Delays of frames showing these reference values: each step over the
    // smallest positive step, times the frame delay; the last frame repeats
    // the one before.
    static bool ScaledDelays(const float* values, int n, int frameDelay, XJIntArray& delays);

    // -- the cut plane that clips the view ----------------------------------------
    NGObjectClass* GetCutplaneClass() const;
    int FindClipViewCutplane() const;
    bool HasClipViewCutplane() const { return FindClipViewCutplane() >= 0; }
    // The cut planes of every case that follow this view follow none: a
    // view made later may take its id.
    void ReleaseClipViewCutplanes() const;
    bool UpdateClipViewCutplane() override;

    bool CopySettingsFrom(NGView* source, const NGCopyViewItems& items);

    // The direction the default camera looks from (1 +X, 2 -X, 3 +Y, 4 -Y,
    // 5 +Z, 6 -Z) for the preference value and the model's extents.
    static int ChooseViewDirection(int preference, bool twoDimensionalModel,
                                   const XJVector& extent);
    // 1 (X), 3 (Y) or 5 (Z): the thinnest extent, ties going to Z, then Y.
    static int AutomaticViewDirection(const XJVector& extent);
    int GetAutomaticViewDirection(int fallback) const;

  private:
    // The legend whose bar lies under a viewport position (y upwards).
    int HitTestLegends(int x, int yUp, XJDrawContext* context, void** item);
    void SeedBoxChanged();
    void ReadPreferences();
    // Enabled in the lower left corner, its faces showing the built-in tiles.
    void SetupNavigationCube();
    void ApplyLogo(XJRGBImage* image);

    bool m_bZoomNavigate;
    bool m_bAutomaticRotPoint;
    NGAPIViewWidget* m_pWidget; // not owned
    bool m_bRenderFastSingleFrameSet;
    bool m_bRenderFastSingleFrame;
    bool m_bScaledRealTime;
    bool m_bCutplaneAnimation;
    int m_iSweptKind;
    int m_iSweptID;
    // The values of the iso-surface sweep (m_iSweptKind 64), and those a
    // workspace stored until its frames are made again.
    NGIsoSurfaceSweep m_isoSweep;
    NGIsoSurfaceSweep m_storedIsoSweep;
    bool m_bShowPlaneLocator;
    bool m_bShowBoxLocator;
    NGParticleTraceBoxParams m_boxParams;
    XJVectorArray m_seedPoints;
    bool m_bSeedPointsDirty;
    bool m_bShowDimensions;
    XJString m_sCustomTitle;
    bool m_bUseCustomTitle;
    bool m_bSpin;
    bool m_bContinousPicking;
    int m_iFrameDelay;
    int m_iStartStopDelay;
    int m_iStopDelay;
    XJIntArray m_frameDelays;
    XJString m_logoFile;
    XJString m_logoPath;
    bool m_bLogoImage;
    bool m_bLogoGiven = false;
    int m_aiLogoPlacement[3];
    float m_afLogoScale[2];
    bool m_bFlipbookPreferred;
};

#endif
