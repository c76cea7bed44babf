// The application's view manager: the engine's list of views with the pick
// mode of the 3D views and its prompts, linked navigation, the choice of
// fast single-frame drawing, animation set-up across several views
// (matching states between cases), and lists of views for menus.
#ifndef NGVIEWMANAGER_H
#define NGVIEWMANAGER_H

#include "NGObjectClass.h"
#include "XJOArray.h"
#include "XJOViewManager.h"

#include <vector>

class NGView;
class XJDatabaseMetaData;
class XJDrawContext;
class XJFrameSet;

class NGViewManager : public XJViewManager
{
  public:
    enum PickMode
    {
        kPickNone = 0,
        kPickRotationPoint = 1,
        kPickZoomBand = 2,
        kPickAddBand = 3,
        kPickRemoveBand = 4,
        kPickPartBand = 5,
        kPickProperty = 6,
        kPickDistanceStart = 7,
        kPickDistanceEnd = 8,
        kPickAngle1 = 9,
        kPickAngle2 = 10,
        kPickAngle3 = 11
    };

    explicit NGViewManager(XJDisplayManager* owner);
    ~NGViewManager() override;

    NGView* GetView(int index) const;
    const NGView* GetViewConst(int index) const { return GetView(index); }
    NGView* GetViewByID(int id) const;
    NGView* FindViewByID(int id) const { return GetViewByID(id); }
    bool GetIDArray(XJIntArray& ids) const;
    XJFrameSet* GetActiveViewCase() const;
    bool IsActiveViewCase(int id) const;
    int SetViewCaseInAllViews(XJFrameSet* viewCase);
    int SetViewCaseInViewsShowing(int oldCaseID, XJFrameSet* viewCase, XJIntArray* indexes);
    bool FindViewsShowingCase(int caseID, bool onlyVisible, XJIntArray* ids) const;
    void RedrawViewsShowingCases(const XJIntArray& caseIDs);
    int ValidateCurrentFramesOfViews();
    int GetShownViewCaseIDs(XJIntArray& ids, bool onlyVisible) const;
    void GetVisibleViewIDs(XJIntArray& ids);
    int ChooseTargetView();
    // After the current view was deleted, the view to make current: the
    // one used last among those a viewport shows (shown true); when no
    // viewport shows one, the one used last, which the caller puts into a
    // viewport first. Null when no view is left.
    NGView* ChooseViewAfterDelete(bool& shown);
    bool LoadAllLogoSettings();

    // -- picking ----------------------------------------------------------------------
    void SetObjectSelection(bool on) { m_bObjectSelection = on; }
    bool IsObjectSelection() const { return m_bObjectSelection; }
    void SetPickMode(int mode);
    void SetObjectPickMode(int propertyID, const XJString& label, int itemType, int mode,
                           NGObjectClass* target);
    void ClearPickMode();
    // The next point of a pick of several points (distance and angle
    // annotations): the pick keeps what it is for; the property of that
    // point waits in the property pane instead of the one before.
    void ContinuePick(int mode, int propertyID);
    // Whether what the pending pick is for still stands as it stood when
    // the pick began (its class and objects, the case with the same
    // database, the view it was asked in, still shown); when not, the
    // pick ends with a status-bar message and false is returned. A pick
    // in a view asks this before it uses the click.
    bool ResolvePick();
    // Ends the pending pick when it was begun for the case or for the
    // database (-1 matches nothing), saying which went: the command that
    // gives the case a database names the case, the one that reloads the
    // database names the database.
    void EndPickFor(int caseID, int databaseID);
    // Ends the pending pick, when it is for an object, a case or a view,
    // saying that what it was for was deleted.
    void EndPickAsGone();
    int GetPickMode() const { return m_iPickMode; }
    NGObjectClass* GetPickTarget() const { return m_pickWatch.GetClass(); }
    int GetPickPropertyID() const { return m_iPickPropertyID; }
    int GetPickItemType() const { return m_iPickItemType; }
    // The status-bar prompt of a pick mode; empty for modes without one.
    static XJString GetPickModePrompt(int mode);
    // The text the last pick mode put in the status bar.
    XJString GetStatusPrompt() const { return m_sPrompt; }

    // -- linked navigation --------------------------------------------------------------
    void SetViewLinking(bool on) { m_bViewLinking = on; }
    bool IsViewLinkingOn() const { return m_bViewLinking; }
    void SyncLinkedViews(NGView* source);

    // -- fast single-frame drawing --------------------------------------------------------
    void SetFastSingleFrame(bool on) { m_nFastSingleFrame = on ? 1 : 0; }
    void SetFastSingleFrameAuto() { m_nFastSingleFrame = 255; }
    bool IsFastSingleFrameDecided() const { return m_nFastSingleFrame < 2; }
    bool GetFastSingleFrame() const { return m_nFastSingleFrame == 1; }
    void DecideFastSingleFrame(XJDrawContext* context);
    // On with vertex buffers and either OpenGL 2.0 or fragment shaders.
    static bool FastSingleFrameFor(bool vertexBuffers, bool openGL20, bool fragmentShaderExtension);
    void ApplyFastSingleFrame();

    // -- animation ------------------------------------------------------------------------
    bool StartStateAnimation(const XJIntArray& stateIDs, bool scaledRealTime,
                             const XJIntArray& viewIDs);
    static bool MapStatesToCase(const XJFrameSet* reference, const XJFrameSet* other,
                                const XJIntArray& stateIDs, XJIntArray& out);
    static bool MapStates(const XJDatabaseMetaData* reference, const XJDatabaseMetaData* other,
                          const XJIntArray& stateIDs, XJIntArray& out);
    bool SetupModeShapeAnimation(int steps, bool onlyPositive, bool bounce, bool interpolateScalars,
                                 const XJIntArray& viewIDs);
    bool SetupParticleTraceAnimation(int steps, const XJIntArray& viewIDs);
    // The case's frames were made anew by a set-up in those views (the
    // first the one whose sweep it is, if any): every other view animating
    // the case shows them now, so it plays them all and names their sweep,
    // or none; a delete of the object it swept before no longer ends it.
    void HandOnFrames(const XJFrameSet& viewCase, const std::vector<NGView*>& setUp);
    bool StopAnimation(bool toFirst);
    bool StepAnimation(bool forward);
    bool SetCurrentAnimationImage(int index);
    bool SetAnimationDirection(int direction);
    bool SetAnimationCycle(bool on);
    bool RunAnimationInVisibleViews();
    void GetAnimSetupViews(const NGView* view, XJIntArray& ids) const;
    void GetModeShapeViews(const NGView* view, XJIntArray& ids) const;
    void GetParticleTraceViews(const NGView* view, XJIntArray& ids) const;

  private:
    enum Move
    {
        kStayPut,
        kToFirst,
        kOneForward,
        kOneBack
    };
    // Stops every view's animation and moves each with more than one image.
    bool StopAndMove(int move);
    bool GenerateForAnimation(NGView* view, XJFrameSet* viewCase);

    // The class a pick is for, and its objects then selected (which the
    // pick fills): weak, the class clears it when either goes.
    class PickWatch : public NGObjectClassWatch
    {
      public:
        explicit PickWatch(NGViewManager* owner) : m_pOwner(owner) {}

      protected:
        void OnGone() override { m_pOwner->EndPickAsGone(); }

      private:
        NGViewManager* m_pOwner;
    };
    // What a pick is for, besides its class: the case it picks in (the
    // class's own, else the active one), that case's database and the
    // view it was asked in; the ids are resolved when the pick arrives.
    void RememberPickPlace(NGObjectClass* target);
    // Ends the pending pick, when it is for something, and says why.
    void EndPick(const char* why);

    bool m_bObjectSelection;
    int m_iPickMode;
    PickWatch m_pickWatch;
    // The properties objects of that case and that view in the project's
    // classes: a pick ends with its case or its view.
    PickWatch m_caseWatch;
    PickWatch m_viewWatch;
    // The pick was begun for a class (so it ends once that class is gone).
    bool m_bPickForTarget;
    // A property waits for the pick in the property pane (its pick button
    // is down until the pick ends).
    bool m_bPropertyWaits;
    int m_iPickPropertyID;
    int m_iPickItemType;
    int m_iPickCaseID;
    int m_iPickDatabaseID;
    int m_iPickViewID;
    bool m_bViewLinking;
    unsigned char m_nFastSingleFrame;
    XJString m_sPrompt;
};

NGViewManager* NGGetAppViewManager();

#endif
