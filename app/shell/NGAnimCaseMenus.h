// The Animation and Case menus of the main window with their tool bars:
// animation set-up, transport and the frame counter; draw style, mesh lines
// and the freeze node of the active view case. Each entry's enabled and
// checked state is recomputed by its refresh slot.
#ifndef NGANIMCASEMENUS_H
#define NGANIMCASEMENUS_H

#include <QObject>

class NGAnimCurrFrameTBWidget;
class QMenu;
class XJFrameSet;
class XJQAction;
class XJQActionGroup;
class XJQMainWindow;
class XJQPopupMenu;
class XJQToolBar;

class NGAnimCaseMenus : public QObject
{
    Q_OBJECT
  public:
    // Builds both menus and tool bars into the window, unless the window
    // builds them itself in its own order; the object is a child of the
    // window, named "m_pAnimCaseMenus".
    explicit NGAnimCaseMenus(XJQMainWindow* window, bool build = true);
    static NGAnimCaseMenus* Find(QObject* window);

    void CreateAnimationMenu();
    void CreateCaseMenu();
    // Every refresh slot at once.
    void RefreshAll();

    // True with the value when every part of the case that has attributes
    // holds the same value; false when two differ or there are no parts.
    static bool GetCommonPartBool(const XJFrameSet* viewCase, int id, bool& out);
    static bool GetCommonPartInt(const XJFrameSet* viewCase, int id, int& out);
    // The freeze-node items of a view's context menu; false when nothing
    // was added (no menu or no active view case).
    bool AddFreezeNodeItems(QMenu* menu);

    NGAnimCurrFrameTBWidget* GetFrameWidget() const { return m_pFrameWidget; }

  public slots:
    void slotAnimAnimationSetup();
    void slotAnimAnimationSetup_R();
    void slotAnimModeShapeSetup();
    void slotAnimModeShapeSetup_R();
    void slotAnimParticleTraceSetup();
    void slotAnimParticleTraceSetup_R();
    void slotAnimCutplaneSetup();
    void slotAnimCutplaneSetup_R();
    void slotAnimClearAnimation();
    void slotAnimClearAnimation_R();
    void slotAnimSettings();
    void slotAnimSettings_R();
    void slotAnimStepBwd();
    void slotAnimPlayBwd();
    void slotAnimStop();
    void slotAnimPlay();
    void slotAnimStepFwd();
    void slotAnimCycle(bool on);
    void slotAnimFlipbookAnimation();
    void slotAnimFlipbookAnimation_R();
    void slotAnimSetCurrAnimFrame(int image);
    void slotRefreshAnimStateButtons();
    void slotRefreshAnimCurrFrameTBWidget();

    void slotDisplayShowAs();
    void slotDisplayShowAsActGrp_R();
    void slotDisplayMesh(bool on);
    void slotDisplayMesh_R();
    void slotDisplayOutlineMesh(bool on);
    void slotDisplayOutlineMesh_R();
    void slotDisplayFreezeNode(bool on);
    void slotDisplayFreezeNode_R();
    void slotDisplayFreezeNodeOn();
    void slotDisplayFreezeNodeOff();

  private:
    XJQAction* MakeAction(const char* name, const char* text, const char* menuText,
                          const QKeySequence& accel, bool toggle);
    unsigned int RunCommand(const QString& line);
    // Stepping a case of several states that has no animation yet first
    // sets one up over all of them, as playing does, each view standing on
    // the state it showed.
    void SetUpStatesToStep();

    XJQMainWindow* m_pWindow;
    XJQAction* m_pSetup = nullptr;
    XJQAction* m_pModeShapeSetup = nullptr;
    XJQAction* m_pParticleTraceSetup = nullptr;
    XJQAction* m_pCutplaneSetup = nullptr;
    XJQAction* m_pClear = nullptr;
    XJQAction* m_pSettings = nullptr;
    XJQAction* m_pStepBwd = nullptr;
    XJQAction* m_pPlayBwd = nullptr;
    XJQAction* m_pStop = nullptr;
    XJQAction* m_pPlay = nullptr;
    XJQAction* m_pStepFwd = nullptr;
    XJQAction* m_pCycle = nullptr;
    XJQAction* m_pFlipbook = nullptr;
    NGAnimCurrFrameTBWidget* m_pFrameWidget = nullptr;
    // The view and image the frame counter showed last, so that only a
    // change of image is passed on to the panes.
    int m_iShownViewID = -1;
    int m_iShownImage = -1;
    XJQAction* m_apShowAs[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    XJQActionGroup* m_pShowAsGroup = nullptr;
    XJQAction* m_pMesh = nullptr;
    XJQAction* m_pOutlineMesh = nullptr;
    XJQAction* m_pFreezeNode = nullptr;
};

#endif
