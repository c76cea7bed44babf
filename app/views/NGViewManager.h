// The application's view manager: the engine's list of views with the pick
// mode of the 3D views and its prompts, linked navigation, the choice of
// fast single-frame drawing, animation set-up across several views
// (matching states between cases), and lists of views for menus.
#ifndef NGVIEWMANAGER_H
#define NGVIEWMANAGER_H

#include "XJOArray.h"
#include "XJOViewManager.h"

class NGObjectClass;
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
    bool LoadAllLogoSettings();

    // -- picking ----------------------------------------------------------------------
    void SetObjectSelection(bool on) { m_bObjectSelection = on; }
    bool IsObjectSelection() const { return m_bObjectSelection; }
    void SetPickMode(int mode);
    void SetObjectPickMode(int propertyID, const XJString& label, int itemType, int mode,
                           NGObjectClass* target);
    void ClearPickMode();
    int GetPickMode() const { return m_iPickMode; }
    NGObjectClass* GetPickTarget() const { return m_pPickTarget; }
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
    static bool FastSingleFrameFor(bool vertexBuffers, bool openGL20,
                                   bool fragmentShaderExtension);
    void ApplyFastSingleFrame();

    // -- animation ------------------------------------------------------------------------
    bool StartStateAnimation(const XJIntArray& stateIDs, bool scaledRealTime,
                             const XJIntArray& viewIDs);
    static bool MapStatesToCase(const XJFrameSet* reference, const XJFrameSet* other,
                                const XJIntArray& stateIDs, XJIntArray& out);
    static bool MapStates(const XJDatabaseMetaData* reference, const XJDatabaseMetaData* other,
                          const XJIntArray& stateIDs, XJIntArray& out);
    bool SetupModeShapeAnimation(int steps, bool onlyPositive, bool bounce,
                                 bool interpolateScalars, const XJIntArray& viewIDs);
    bool SetupParticleTraceAnimation(int steps, const XJIntArray& viewIDs);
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

    bool m_bObjectSelection;
    int m_iPickMode;
    NGObjectClass* m_pPickTarget; // not owned
    int m_iPickPropertyID;
    int m_iPickItemType;
    bool m_bViewLinking;
    unsigned char m_nFastSingleFrame;
    XJString m_sPrompt;
};

NGViewManager* NGGetAppViewManager();

#endif
