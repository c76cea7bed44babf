/*
 * Fills the main window with the animation and case menus and their toolbars, and keeps their
 * buttons in step with the active view and its case. User actions go out as text commands through
 * RunCommand, as calls on the view manager, or as property changes on the case's part class. The
 * refresh slots work the other way: they read the active view and case afresh and set enabled and
 * checked states without signals, so that a refresh never sets off a command. The refresh slots
 * use the action pointers unchecked, so they need an object constructed with build set. Stepping
 * first turns the case's states into an animation when the view has none.
 */
#include "NGAnimCaseMenus.h"

#include "NGAnimCurrFrameTBWidget.h"
#include "NGAnimSetup.h"
#include "NGAnimSetupCutplane.h"
#include "NGAnimSetupModeShape.h"
#include "NGAnimSetupParticleTrace.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGIconMaps.h"
#include "NGObjectClass.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJQIconMaps.h"
#include "XJQMainWindow.h"

#include "XJOAnimation.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOPick.h"
#include "XJORenderTexture.h"
#include "XJOSelection.h"
#include "XJOString.h"
#include "XJOValueTypes.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <QMenuBar>

#include <cfloat>
#include <utility>
#include <vector>

namespace ng_anim_case_menus
{
// The first three are attribute ids for GetCommonPartInt and GetCommonPartBool. Writing the draw
// style and the meshes goes through the part class with property numbers of its own, 64, 51 and
// 59, so the two sets must not be mixed up.
enum
{
    kDrawStyleID = 16002,
    kMeshID = 16006,
    kOutlineMeshID = 16011,
    kPartClassKind = 8,
    kNodeItemType = 1
};

// Kinds for CaseObjectCount; the cutplane and particle trace set-ups are enabled only when the
// active case has at least one such object.
enum
{
    kCutPlaneKind = 32,
    kParticleTraceKind = 4096
};
// A title bar with its system menu, no minimise or maximise buttons.
const Qt::WindowFlags kSetupFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                    Qt::WindowCloseButtonHint;

// Objects of the kind in the active case; 0 without a case or class.
int CaseObjectCount(int kind)
{
    // The active case is tested first, so the class is not looked up when there is no case.
    const NGObjectClass* objects = NGGetActiveViewCase() ? NGGetViewCaseObjectClass(kind) : nullptr;
    return objects ? objects->GetNumPropertiesObjects() : 0;
}

// The order is fixed: the index is the value of the draw style attribute as well as the position
// in m_apShowAs. Style 3 checks the fourth button, and clicking that button sends "outline".
const char* const kDrawStyleWords[5] = {"surface", "lines", "points", "outline", "hiddenline"};

NGView* ActiveView()
{
    // The cast gives null both when no view is active and when the active view is not an NGView.
    return dynamic_cast<NGView*>(NGGetActiveView());
}

// The active view when it shows a case.
NGView* ActiveViewWithCase()
{
    NGView* view = ActiveView();
    return view && view->GetViewCase() ? view : nullptr;
}

// The number of states the active view's case can play (0 without one).
int PlayableStates()
{
    NGView* view = ActiveViewWithCase();
    auto* viewCase = view ? dynamic_cast<NGViewCase*>(view->GetViewCase()) : nullptr;
    if (!viewCase || !viewCase->GetDatabase())
        return 0;
    XJIntArray ids;
    viewCase->GetStateIDs(ids, true);
    return ids.GetNumItems();
}

bool CanFlipbook(XJView* view)
{
    // Each link of the chain may be missing. A true result also tells slotAnimFlipbookAnimation_R
    // that the view, its draw context and the flipbook are not null, so that slot can use them
    // without testing again.
    XJDrawContext* dc = view ? view->GetDrawContext() : nullptr;
    XJRenderContext* rc = dc ? dc->GetRenderContext() : nullptr;
    return rc && dc->GetFlipbookAnimation() &&
           XJFlipbookAnimation::IsSupported(rc);
}

// Puts the view's animation on its first image that shows the state; false
// when none does.
bool ShowAnimationFrameOfState(XJView* view, int stateID)
{
    // The view must not be null here; SetUpStatesToStep passes only views it has already tested.
    XJAnimationControl* control = view->GetAnimationControl();
    for (int f = 0; f < control->GetNumAnimationFrames(); ++f)
    {
        const XJAnimationFrame& image = control->GetAnimationFrame(f);
        const int set = image.GetFrameSetIndex();
        // An image names its frame by two indices, the set and the frame within it. If either is
        // out of range the image is passed over rather than ending the search.
        XJFrameSet* frameSet =
            set >= 0 && set < view->GetNumFrameSets() ? view->GetFrameSet(set) : nullptr;
        const int index = image.GetFrameIndex();
        const XJFrame* frame = frameSet && index >= 0 && index < frameSet->GetNumFrames()
                                   ? frameSet->GetFrame(index)
                                   : nullptr;
        // The match is by the frame's ID, not by its index. For images showing states 3, 7 and 7,
        // state 7 picks image 1. If that image is already current the answer is true without
        // setting it again; otherwise the result is that of SetCurrentAnimationFrame.
        if (frame && frame->GetFrameID() == stateID)
            return f == control->GetCurrentAnimationFrameIndex() ||
                   control->SetCurrentAnimationFrame(f);
    }
    return false;
}

// The one selected node of the case, or null.
const XJSelectItem* SelectedNode(const XJFrameSet* viewCase)
{
    const XJSelectionManager* selection = viewCase ? viewCase->GetSelectionManager() : nullptr;
    // Two selected nodes, or a single item of another type, count as no node, since freezing needs
    // exactly one.
    if (!selection || selection->GetNumItems() != 1 ||
        selection->GetItemType() != kNodeItemType)
        return nullptr;
    return selection->GetItem(0);
}
} // namespace ng_anim_case_menus

NGAnimCaseMenus::NGAnimCaseMenus(XJQMainWindow* window, bool build)
    : QObject(window), m_pWindow(window)
{
    // Find looks the object up by this name, so the two strings must stay equal.
    setObjectName(QStringLiteral("m_pAnimCaseMenus"));
    // Without build the object has its name but no actions, menus or toolbars.
    if (!build)
        return;
    CreateAnimationMenu();
    CreateCaseMenu();
}

// Searching direct children is enough because the constructor makes the window the parent. A null
// window, or one without such a child, gives null.
NGAnimCaseMenus* NGAnimCaseMenus::Find(QObject* window)
{
    return window ? window->findChild<NGAnimCaseMenus*>(QStringLiteral("m_pAnimCaseMenus"),
                                                        Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// The menu text carries the & that marks the mnemonic, while text is the plain wording. Toggle is
// set for actions whose checked state a refresh slot later sets from the view or the case.
XJQAction* NGAnimCaseMenus::MakeAction(const char* name, const char* text, const char* menuText,
                                       const QKeySequence& accel, bool toggle)
{
    return new XJQAction(tr(text), tr(menuText), accel, this, name, toggle);
}

unsigned int NGAnimCaseMenus::RunCommand(const QString& line)
{
    // With no handler nothing runs and 17 is returned instead of the handler's own result. The
    // slots of this class do not look at the result.
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return 17;
    // The command goes out in the local 8-bit encoding. slotDisplayFreezeNode decodes part names
    // from the same encoding, so they come through the round trip unchanged.
    XJString text(line.toLocal8Bit().constData());
    return handler->ExecuteCommandLine(text);
}

// The actions come first because the icon table, the connections, the menu and the toolbar below
// all use their pointers.
void NGAnimCaseMenus::CreateAnimationMenu()
{
    m_pSetup = MakeAction("m_pActionAnimSetup", "Animation Setup", "Animation &Setup...",
                          QKeySequence(), false);
    m_pModeShapeSetup =
        MakeAction("m_pActionAnimModeShapeSetup", "Mode Shape Animation Setup",
                   "&Mode Shape Animation Setup...", QKeySequence(), false);
    m_pParticleTraceSetup =
        MakeAction("m_pActionAnimParticleTraceSetup", "Particle Trace Animation Setup",
                   "&Particle Trace Animation Setup...", QKeySequence(), false);
    m_pCutplaneSetup = MakeAction("m_pActionAnimCutplaneSetup", "Cutplane Animation Setup",
                                  "&Cutplane Animation Setup...", QKeySequence(), false);
    m_pClear = MakeAction("m_pActionAnimClearAnimation", "Clear Animation", "&Clear Animation",
                          QKeySequence(), false);
    m_pSettings = MakeAction("m_pActionAnimSettings", "Animation Settings",
                             "&Animation Settings...", QKeySequence(), false);
    m_pStepBwd = MakeAction("m_pActionAnimStepBwd", "Step Backward", "Step &Backward",
                            QKeySequence(tr("Ctrl+Alt+B")), false);
    // Both play actions can be checked, so the button of the running direction stays down; stop
    // and the two steps are plain one-shot actions.
    m_pPlayBwd = MakeAction("m_pActionAnimPlayBwd", "Play Backward", "Play Back&ward",
                            QKeySequence(), true);
    m_pStop = MakeAction("m_pActionAnimStop", "Stop", "S&top", QKeySequence(tr("Ctrl+Alt+S")),
                         false);
    m_pPlay = MakeAction("m_pActionAnimPlay", "Play", "&Play", QKeySequence(tr("Ctrl+Alt+Space")),
                         true);
    m_pStepFwd = MakeAction("m_pActionAnimStepFwd", "Step Forward", "Step &Forward",
                            QKeySequence(tr("Ctrl+Alt+F")), false);
    m_pCycle = MakeAction("m_pActionAnimCycle", "Cycle Animation", "&Cycle Animation",
                          QKeySequence(), true);
    m_pFlipbook = MakeAction("m_pActionAnimFlipbook", "Flipbook Animation",
                             "F&lipbook Animation", QKeySequence(), true);

    // Clear and settings are not in the table and so have no icon. The particle trace set-up
    // shares the mode shape icon, and the cutplane set-up shares the general one.
    const struct
    {
        XJQAction* action;
        const XJQIconSetHandle& icon;
    } icons[] = {{m_pSetup, kNGIconAnimSetup},
                 {m_pModeShapeSetup, kNGIconAnimModeShapeSetup},
                 {m_pParticleTraceSetup, kNGIconAnimModeShapeSetup},
                 {m_pCutplaneSetup, kNGIconAnimSetup},
                 {m_pStepBwd, kNGIconAnimStepBwd},
                 {m_pPlayBwd, kNGIconAnimPlayBwd},
                 {m_pStop, kNGIconAnimStop},
                 {m_pPlay, kNGIconAnimPlay},
                 {m_pStepFwd, kNGIconAnimStepFwd},
                 {m_pCycle, kNGIconAnimCycle},
                 {m_pFlipbook, kNGIconAnimFlipbook}};
    for (const auto& entry : icons)
        entry.action->setIcon(XJQMakeIconSet(entry.icon));

    connect(m_pSetup, &QAction::triggered, this, &NGAnimCaseMenus::slotAnimAnimationSetup);
    connect(m_pModeShapeSetup, &QAction::triggered, this,
            &NGAnimCaseMenus::slotAnimModeShapeSetup);
    connect(m_pParticleTraceSetup, &QAction::triggered, this,
            &NGAnimCaseMenus::slotAnimParticleTraceSetup);
    connect(m_pCutplaneSetup, &QAction::triggered, this, &NGAnimCaseMenus::slotAnimCutplaneSetup);
    connect(m_pClear, &QAction::triggered, this, &NGAnimCaseMenus::slotAnimClearAnimation);
    connect(m_pSettings, &QAction::triggered, this, &NGAnimCaseMenus::slotAnimSettings);
    connect(m_pStepBwd, &QAction::triggered, this, &NGAnimCaseMenus::slotAnimStepBwd);
    connect(m_pPlayBwd, &QAction::triggered, this, &NGAnimCaseMenus::slotAnimPlayBwd);
    connect(m_pStop, &QAction::triggered, this, &NGAnimCaseMenus::slotAnimStop);
    connect(m_pPlay, &QAction::triggered, this, &NGAnimCaseMenus::slotAnimPlay);
    connect(m_pStepFwd, &QAction::triggered, this, &NGAnimCaseMenus::slotAnimStepFwd);
    // toggled carries the new state, which the slot passes on. It also fires when code changes the
    // check, which is why the refresh has to use SetOnWithoutSignals; triggered fires only on
    // activation.
    connect(m_pCycle, &QAction::toggled, this, &NGAnimCaseMenus::slotAnimCycle);
    connect(m_pFlipbook, &QAction::triggered, this, &NGAnimCaseMenus::slotAnimFlipbookAnimation);

    // These actions refresh one by one. The step, play, stop and cycle actions have no connection
    // here, as slotRefreshAnimStateButtons handles them together for the menu and the toolbar.
    connect(m_pSetup, &XJQAction::signalRefreshState, this,
            &NGAnimCaseMenus::slotAnimAnimationSetup_R);
    connect(m_pModeShapeSetup, &XJQAction::signalRefreshState, this,
            &NGAnimCaseMenus::slotAnimModeShapeSetup_R);
    connect(m_pParticleTraceSetup, &XJQAction::signalRefreshState, this,
            &NGAnimCaseMenus::slotAnimParticleTraceSetup_R);
    connect(m_pCutplaneSetup, &XJQAction::signalRefreshState, this,
            &NGAnimCaseMenus::slotAnimCutplaneSetup_R);
    connect(m_pClear, &XJQAction::signalRefreshState, this,
            &NGAnimCaseMenus::slotAnimClearAnimation_R);
    connect(m_pSettings, &XJQAction::signalRefreshState, this,
            &NGAnimCaseMenus::slotAnimSettings_R);
    connect(m_pFlipbook, &XJQAction::signalRefreshState, this,
            &NGAnimCaseMenus::slotAnimFlipbookAnimation_R);

    auto* menu = new XJQPopupMenu(m_pWindow, "m_pAnimationMenu");
    menu->setTitle(tr("&Animation"));
    for (XJQAction* a : {m_pSetup, m_pModeShapeSetup, m_pParticleTraceSetup, m_pCutplaneSetup,
                         m_pClear, m_pSettings})
        a->addTo(menu);
    menu->addSeparator();
    for (XJQAction* a : {m_pStepBwd, m_pPlayBwd, m_pStop, m_pPlay, m_pStepFwd})
        a->addTo(menu);
    menu->addSeparator();
    m_pCycle->addTo(menu);
    m_pFlipbook->addTo(menu);
    // Opening the menu refreshes the state buttons just before they are seen, whatever the toolbar
    // last showed.
    connect(menu, &QMenu::aboutToShow, this, &NGAnimCaseMenus::slotRefreshAnimStateButtons);
    m_pWindow->menuBar()->addMenu(menu);

    auto* bar = new XJQToolBar(tr("Animation Toolbar"), m_pWindow, Qt::TopToolBarArea, false,
                               "Animation Toolbar");
    m_pSetup->addTo(bar);
    bar->addSeparator();
    for (XJQAction* a : {m_pStepBwd, m_pPlayBwd, m_pStop, m_pPlay, m_pStepFwd})
        a->addTo(bar);
    m_pFrameWidget = new NGAnimCurrFrameTBWidget(bar, "m_pAnimCurrFrameTBWidget");
    bar->addWidget(m_pFrameWidget);
    bar->addSeparator();
    m_pCycle->addTo(bar);
    m_pFlipbook->addTo(bar);
    // The widget reports changes made by the user; the numbers that the refresh slot puts into it
    // come from the animation control.
    connect(m_pFrameWidget, &NGAnimCurrFrameTBWidget::signalCurrFrameChangedByUser, this,
            &NGAnimCaseMenus::slotAnimSetCurrAnimFrame);
    connect(bar, &XJQToolBar::signalRefreshState, this,
            &NGAnimCaseMenus::slotRefreshAnimStateButtons);
    // The toolbar's refresh also drives the frame counter, and through it the notice to the UI
    // link that the image has changed. The menu's aboutToShow does neither.
    connect(bar, &XJQToolBar::signalRefreshState, this,
            &NGAnimCaseMenus::slotRefreshAnimCurrFrameTBWidget);
}

void NGAnimCaseMenus::CreateCaseMenu()
{
    // These three arrays run in the same order as kDrawStyleWords; a style added or moved in one
    // must be added or moved in all, and in the loops that count to 5.
    static const char* const names[5] = {"m_pActionShowAsSurface", "m_pActionShowAsLines",
                                         "m_pActionShowAsPoints", "m_pActionShowAsOutline",
                                         "m_pActionShowAsHiddenLines"};
    static const char* const texts[5] = {"Show As Surface", "Show As Lines", "Show As Points",
                                         "Show As Outline", "Show As Hidden Lines"};
    static const char* const keys[5] = {"Ctrl+S", "Ctrl+L", "Ctrl+P", "Ctrl+O", "Ctrl+H"};
    m_pShowAsGroup = new XJQActionGroup(this, "m_pShowAsActGrp", false);
    for (int i = 0; i < 5; ++i)
    {
        m_apShowAs[i] = MakeAction(names[i], texts[i], texts[i], QKeySequence(tr(keys[i])), true);
        // The icon is found by offset, so the tiles must lie next to each other in draw style
        // order: "Show As Points", i = 2, takes the first tile plus 2.
        m_apShowAs[i]->setIcon(
            XJQMakeIconSet(XJQIconSetHandle{&g_NGIconMap4, kNGIconFirstDrawStyleTile + i, -1}));
        m_pShowAsGroup->addAction(m_apShowAs[i]);
        // All five share one slot, which finds the style by comparing sender() with m_apShowAs.
        connect(m_apShowAs[i], &QAction::triggered, this, &NGAnimCaseMenus::slotDisplayShowAs);
    }
    connect(m_pShowAsGroup, &XJQActionGroup::signalRefreshState, this,
            &NGAnimCaseMenus::slotDisplayShowAsActGrp_R);
    m_pMesh = MakeAction("m_pActionMesh", "Mesh", "Mesh", QKeySequence(), true);
    m_pOutlineMesh =
        MakeAction("m_pActionOutlineMesh", "Outline Mesh", "Outline Mesh", QKeySequence(), true);
    m_pFreezeNode =
        MakeAction("m_pActionFreezeNode", "Freeze Node", "Freeze Node", QKeySequence(), true);
    m_pMesh->setIcon(XJQMakeIconSet(kNGIconCaseMesh));
    m_pOutlineMesh->setIcon(XJQMakeIconSet(kNGIconCaseOutlineMesh));
    m_pFreezeNode->setIcon(XJQMakeIconSet(kNGIconCaseFreezeNode));
    connect(m_pMesh, &QAction::toggled, this, &NGAnimCaseMenus::slotDisplayMesh);
    connect(m_pOutlineMesh, &QAction::toggled, this, &NGAnimCaseMenus::slotDisplayOutlineMesh);
    connect(m_pFreezeNode, &QAction::toggled, this, &NGAnimCaseMenus::slotDisplayFreezeNode);
    connect(m_pMesh, &XJQAction::signalRefreshState, this, &NGAnimCaseMenus::slotDisplayMesh_R);
    connect(m_pOutlineMesh, &XJQAction::signalRefreshState, this,
            &NGAnimCaseMenus::slotDisplayOutlineMesh_R);
    connect(m_pFreezeNode, &XJQAction::signalRefreshState, this,
            &NGAnimCaseMenus::slotDisplayFreezeNode_R);

    auto* menu = new XJQPopupMenu(m_pWindow, "m_pCaseMenu");
    menu->setTitle(tr("&Case"));
    m_pShowAsGroup->addTo(menu);
    menu->addSeparator();
    m_pMesh->addTo(menu);
    m_pOutlineMesh->addTo(menu);
    menu->addSeparator();
    // Freeze Node goes into the menu only; the toolbar below gets the draw styles and the two mesh
    // actions.
    m_pFreezeNode->addTo(menu);
    m_pWindow->menuBar()->addMenu(menu);

    auto* bar = new XJQToolBar(tr("Case Toolbar"), m_pWindow, Qt::TopToolBarArea, false,
                               "Case Toolbar");
    m_pShowAsGroup->addTo(bar);
    bar->addSeparator();
    m_pMesh->addTo(bar);
    m_pOutlineMesh->addTo(bar);
}

// Brings all buttons up to date in one go, for use when no refresh signal has come. It may also
// notify the UI link, through the frame counter's slot.
void NGAnimCaseMenus::RefreshAll()
{
    slotAnimAnimationSetup_R();
    slotAnimModeShapeSetup_R();
    slotAnimParticleTraceSetup_R();
    slotAnimCutplaneSetup_R();
    slotAnimClearAnimation_R();
    slotAnimSettings_R();
    slotAnimFlipbookAnimation_R();
    slotRefreshAnimStateButtons();
    slotRefreshAnimCurrFrameTBWidget();
    slotDisplayShowAsActGrp_R();
    slotDisplayMesh_R();
    slotDisplayOutlineMesh_R();
    slotDisplayFreezeNode_R();
}

// -- common part values -----------------------------------------------------------

bool NGAnimCaseMenus::GetCommonPartInt(const XJFrameSet* viewCase, int id, int& out)
{
    // The parts must agree for a value to be common. Values 2, 2 give true with out = 2; values 2,
    // 3 give false but leave 2 in out, so out counts only when the result is true.
    bool found = false;
    // A null case skips the loop and gives false, the same answer as a case without parts.
    for (int i = 0; viewCase && i < viewCase->GetNumPartAttributes(); ++i)
    {
        if (!viewCase->GetPartAttributes(i))
            continue;
        int value = 0;
        // A part that has no value for this id is left out of the comparison; it does not count as
        // disagreeing.
        if (!viewCase->GetPartAttributeInt(id, value, i, i))
            continue;
        if (found && value != out)
            return false;
        out = value;
        found = true;
    }
    // False here means that no part had the attribute at all.
    return found;
}

bool NGAnimCaseMenus::GetCommonPartBool(const XJFrameSet* viewCase, int id, bool& out)
{
    // Works like GetCommonPartInt. One part on and another off gives false, which the mesh buttons
    // show as unchecked.
    bool found = false;
    for (int i = 0; viewCase && i < viewCase->GetNumPartAttributes(); ++i)
    {
        if (!viewCase->GetPartAttributes(i))
            continue;
        bool value = false;
        if (!viewCase->GetPartAttributeBool(id, value, i, i))
            continue;
        if (found && value != out)
            return false;
        out = value;
        found = true;
    }
    return found;
}

// -- animation refresh -------------------------------------------------------------

void NGAnimCaseMenus::slotAnimAnimationSetup_R()
{
    using namespace ng_anim_case_menus;
    NGView* view = ActiveViewWithCase();
    auto* viewCase = view ? dynamic_cast<NGViewCase*>(view->GetViewCase()) : nullptr;
    XJIntArray states;
    if (viewCase && viewCase->GetDatabase())
        viewCase->GetStateIDs(states, false);
    // An animation needs at least two states. With no view, case or database the array stays empty
    // and the action is disabled too.
    m_pSetup->setEnabled(states.GetNumItems() > 1);
}

void NGAnimCaseMenus::slotAnimModeShapeSetup_R()
{
    const NGViewCase* viewCase = NGGetActiveViewCase();
    const XJFrameGenerator* generator = viewCase ? viewCase->GetFrameGenerator() : nullptr;
    // Mode shape animation is offered for a case with exactly one frame and a displacement result;
    // a negative ID means there is none. A case with two or more frames is left to the ordinary
    // state set-up.
    m_pModeShapeSetup->setEnabled(generator && generator->GetNumFrames() == 1 &&
                                  generator->GetDisplacementResultID() >= 0);
}

void NGAnimCaseMenus::slotAnimParticleTraceSetup_R()
{
    using namespace ng_anim_case_menus;
    m_pParticleTraceSetup->setEnabled(CaseObjectCount(kParticleTraceKind) > 0);
}

void NGAnimCaseMenus::slotAnimCutplaneSetup_R()
{
    using namespace ng_anim_case_menus;
    m_pCutplaneSetup->setEnabled(CaseObjectCount(kCutPlaneKind) > 0);
}

void NGAnimCaseMenus::slotAnimClearAnimation_R()
{
    using namespace ng_anim_case_menus;
    NGView* view = ActiveViewWithCase();
    // One animation frame is enough to have something to clear, whereas playing needs more than
    // one image.
    m_pClear->setEnabled(view && view->GetAnimationControl()->GetNumAnimationFrames() > 0);
}

void NGAnimCaseMenus::slotAnimSettings_R()
{
    using namespace ng_anim_case_menus;
    m_pSettings->setEnabled(ActiveViewWithCase() != nullptr);
}

void NGAnimCaseMenus::slotAnimFlipbookAnimation_R()
{
    using namespace ng_anim_case_menus;
    XJView* view = NGGetActiveView();
    const bool can = CanFlipbook(view);
    m_pFlipbook->setEnabled(can);
    // Testing can first keeps the pointer chain from being followed when part of it is null, and
    // leaves an unsupported flipbook unchecked.
    m_pFlipbook->SetOnWithoutSignals(can &&
                                     view->GetDrawContext()->GetFlipbookAnimation()->IsActive());
}

void NGAnimCaseMenus::slotRefreshAnimStateButtons()
{
    XJViewManager* views = NGGetViewManager();
    XJView* view = views ? views->GetActiveView() : nullptr;
    const XJAnimationControl* control = view ? view->GetAnimationControl() : nullptr;
    // True only with a non-null control, so the conditions below that start with it, directly or
    // through running, may use the pointer.
    const bool several = control && control->GetNumImages() > 1;
    // Play and step set up an animation of the case's states themselves.
    const bool playable = several || ng_anim_case_menus::PlayableStates() > 1;
    // A case with 5 states and no animation yet has several false but playable true: the buttons
    // are enabled and none of them is checked.
    for (XJQAction* a : {m_pStepBwd, m_pPlayBwd, m_pStop, m_pPlay, m_pStepFwd, m_pCycle})
        a->setEnabled(playable);
    const bool running = several && control->IsAnimationRunning();
    // The direction is compared separately for each button, so at most one of the two is down, and
    // neither when the animation stands still.
    m_pPlay->SetOnWithoutSignals(running &&
                                 control->GetAnimationDirection() == XJAnimationControl::kForward);
    m_pPlayBwd->SetOnWithoutSignals(
        running && control->GetAnimationDirection() == XJAnimationControl::kBackward);
    m_pCycle->SetOnWithoutSignals(several && control->IsCycle());
}

void NGAnimCaseMenus::slotRefreshAnimCurrFrameTBWidget()
{
    XJViewManager* views = NGGetViewManager();
    XJView* view = views ? views->GetActiveView() : nullptr;
    const XJAnimationControl* control = view ? view->GetAnimationControl() : nullptr;
    // A single image offers nothing to choose from, so the counter is then emptied and disabled as
    // it is without a view.
    if (control && control->GetNumImages() > 1)
    {
        m_pFrameWidget->setEnabled(true);
        m_pFrameWidget->SetNumFrames(control->GetNumImages());
        m_pFrameWidget->SetCurrentFrame(control->GetCurrentImageIndex());
    }
    else
    {
        m_pFrameWidget->setEnabled(false);
        m_pFrameWidget->SetNumFrames(0);
        m_pFrameWidget->SetCurrentFrame(0);
    }
    // The frame counter hears of every image change here, playing or
    // stepped; the workspace's Results page hears of it the same way.
    const int viewID = view ? view->GetID() : -1;
    // -1 stands for no view or no control, so losing the view counts as a change as well.
    const int image = control ? control->GetCurrentImageIndex() : -1;
    // Refreshes also come when nothing has moved, so the link is told only when the pair differs.
    // The view ID is part of the pair because two views may both stand at image 0.
    if (viewID != m_iShownViewID || image != m_iShownImage)
    {
        // Both values are stored before the link is called; a refresh started from within that
        // call then finds them equal and does not notify again.
        m_iShownViewID = viewID;
        m_iShownImage = image;
        if (NGUILink* link = NGGetUILink())
            link->AnimationFrameChanged();
    }
}

// -- animation slots ---------------------------------------------------------------

// Each dialog lives for one modal run; the state set-up is applied here
// once accepted, the special ones apply themselves.
void NGAnimCaseMenus::slotAnimAnimationSetup()
{
    NGAnimSetup dialog(m_pWindow, "pAnimSetup", true, ng_anim_case_menus::kSetupFlags);
    if (dialog.exec() == QDialog::Accepted)
        dialog.slotApply();
}

void NGAnimCaseMenus::slotAnimModeShapeSetup()
{
    NGAnimSetupModeShape dialog(m_pWindow, "pAnimSetupModeShape", true,
                                ng_anim_case_menus::kSetupFlags);
    dialog.exec();
}

void NGAnimCaseMenus::slotAnimParticleTraceSetup()
{
    NGAnimSetupParticleTrace dialog(m_pWindow, "pAnimSetupParticleTrace", true,
                                    ng_anim_case_menus::kSetupFlags);
    dialog.exec();
}

void NGAnimCaseMenus::slotAnimCutplaneSetup()
{
    NGAnimSetupCutplane dialog(m_pWindow, "pAnimSetupCutplane", true,
                               ng_anim_case_menus::kSetupFlags);
    dialog.exec();
}

void NGAnimCaseMenus::slotAnimClearAnimation()
{
    using namespace ng_anim_case_menus;
    if (NGView* view = ActiveView())
        view->ClearAnimation();
}

void NGAnimCaseMenus::slotAnimSettings()
{
    NGUILink* link = NGGetUILink();
    if (!link)
        return;
    link->ShowProjectWorkspacePage(1);
    // The view is selected before the link hears of a selection change; in the other order it
    // would be told while the old selection still stood.
    RunCommand(QStringLiteral("view activeselect"));
    link->ObjectSelectionChanged(256);
    link->ShowPropWidgetPage(1);
}

void NGAnimCaseMenus::SetUpStatesToStep()
{
    NGView* view = ng_anim_case_menus::ActiveViewWithCase();
    const int states = ng_anim_case_menus::PlayableStates();
    NGViewManager* views = NGGetAppViewManager();
    // Nothing is set up when the active view already has several images, so repeated steps move
    // through the existing animation instead of rebuilding it.
    if (!view || !views || states < 2 || view->GetAnimationControl()->GetNumImages() > 1)
        return;
    // The state each view shows now, chosen perhaps on the Results page:
    // the step goes on from there, not from the first state.
    std::vector<std::pair<NGView*, int>> shown;
    // This must run before the set-up command, which changes what the views show. Views with an
    // animation of their own, or without a current frame, are not recorded.
    for (int i = 0; i < views->GetNumViews(); ++i)
        if (NGView* v = views->GetView(i))
            if (v->GetAnimationControl()->GetNumImages() <= 1)
                if (const XJFrame* frame = v->GetCurrentFrame())
                    shown.emplace_back(v, frame->GetFrameID());
    // The range runs from 1 to the number of states: a case with 12 states sends "animation setup
    // 1, 12".
    RunCommand(QStringLiteral("animation setup 1, %1").arg(states));
    // A view that showed state 5 is put back on the image of state 5, so a forward step leads on
    // from there. If no image shows the state, the view stays where the set-up left it.
    for (const auto& entry : shown)
        ng_anim_case_menus::ShowAnimationFrameOfState(entry.first, entry.second);
}

void NGAnimCaseMenus::slotAnimStepBwd()
{
    // The set-up has to come before the step, because without several images there is nothing to
    // step through. It does nothing when an animation is already there.
    SetUpStatesToStep();
    if (auto* views = NGGetAppViewManager())
        views->StepAnimation(false);
}

void NGAnimCaseMenus::slotAnimStepFwd()
{
    SetUpStatesToStep();
    if (auto* views = NGGetAppViewManager())
        views->StepAnimation(true);
}

void NGAnimCaseMenus::slotAnimPlayBwd()
{
    // The argument is the direction: off plays backward, on plays forward.
    RunCommand(QStringLiteral("animation start off"));
}

void NGAnimCaseMenus::slotAnimPlay()
{
    // The command does not depend on the button's check. A click on the button that is already
    // down sends the start again, and the next refresh sets the check from the control.
    RunCommand(QStringLiteral("animation start on"));
}

void NGAnimCaseMenus::slotAnimStop()
{
    RunCommand(QStringLiteral("animation stop"));
}

void NGAnimCaseMenus::slotAnimCycle(bool on)
{
    if (auto* views = NGGetAppViewManager())
        views->SetAnimationCycle(on);
}

void NGAnimCaseMenus::slotAnimFlipbookAnimation()
{
    XJView* view = NGGetActiveView();
    if (!view)
        return;
    XJDrawContext* dc = view->GetDrawContext();
    XJFlipbookAnimation* flipbook = dc ? dc->GetFlipbookAnimation() : nullptr;
    // The new state is the opposite of what the flipbook itself reports, not of the button's
    // check. Without a flipbook the command sent is off.
    const bool on = flipbook && !flipbook->IsActive();
    RunCommand(on ? QStringLiteral("animation flipbook on") : QStringLiteral("animation flipbook off"));
}

void NGAnimCaseMenus::slotAnimSetCurrAnimFrame(int image)
{
    auto* views = NGGetAppViewManager();
    if (!views)
        return;
    // Playing is stopped first, since a running animation would move on from the image the user
    // has just chosen.
    views->StopAnimation(false);
    views->SetCurrentAnimationImage(image);
}

// -- case ----------------------------------------------------------------------------

void NGAnimCaseMenus::slotDisplayShowAsActGrp_R()
{
    using namespace ng_anim_case_menus;
    const NGViewCase* viewCase = NGGetActiveViewCase();
    const bool parts = viewCase && viewCase->GetNumPartAttributes() > 0;
    int style = -1;
    // A failed call may still leave a value behind: parts with styles 1 and 3 return false with
    // style = 1. Resetting it to -1 keeps the second button from being checked.
    if (!parts || !GetCommonPartInt(viewCase, kDrawStyleID, style))
        style = -1;
    for (int i = 0; i < 5; ++i)
    {
        m_apShowAs[i]->setEnabled(parts);
        // With -1 no index matches, so parts of mixed styles leave all five buttons enabled but
        // unchecked.
        m_apShowAs[i]->SetOnWithoutSignals(style == i);
    }
}

void NGAnimCaseMenus::slotDisplayMesh_R()
{
    using namespace ng_anim_case_menus;
    const NGViewCase* viewCase = NGGetActiveViewCase();
    bool on = false;
    const bool parts = viewCase && viewCase->GetNumPartAttributes() > 0;
    m_pMesh->setEnabled(parts);
    // The order of the && terms matters, as on is filled in by the call before it is read. When
    // the parts disagree the button is unchecked, and the next click turns the mesh on.
    m_pMesh->SetOnWithoutSignals(parts && GetCommonPartBool(viewCase, kMeshID, on) && on);
}

void NGAnimCaseMenus::slotDisplayOutlineMesh_R()
{
    using namespace ng_anim_case_menus;
    const NGViewCase* viewCase = NGGetActiveViewCase();
    bool on = false;
    const bool parts = viewCase && viewCase->GetNumPartAttributes() > 0;
    m_pOutlineMesh->setEnabled(parts);
    m_pOutlineMesh->SetOnWithoutSignals(parts && GetCommonPartBool(viewCase, kOutlineMeshID, on) &&
                                        on);
}

void NGAnimCaseMenus::slotDisplayFreezeNode_R()
{
    using namespace ng_anim_case_menus;
    const NGViewCase* viewCase = NGGetActiveViewCase();
    // Enabled and checked are decided separately: enabled follows the selection, checked follows
    // the case's reference item. With a frozen node and nothing selected the action is checked but
    // disabled.
    m_pFreezeNode->setEnabled(viewCase && SelectedNode(viewCase));
    m_pFreezeNode->SetOnWithoutSignals(viewCase && viewCase->HasReferenceItem());
}

void NGAnimCaseMenus::slotDisplayShowAs()
{
    using namespace ng_anim_case_menus;
    // Stays -1 when the sender is none of the five, including a direct call, where sender() is
    // null; then nothing is changed.
    int value = -1;
    for (int i = 0; i < 5; ++i)
        if (sender() == m_apShowAs[i])
            value = i;
    NGObjectClass* parts = value >= 0 ? NGGetViewCaseObjectClass(kPartClassKind) : nullptr;
    if (!parts)
        return;
    // All parts, logged as the part command with " | all".
    parts->SetPropertyFromText(64, XJString(kDrawStyleWords[value]), 1);
    // Clicking a checkable action flips its check by itself, even when its style was already set.
    // The refresh brings the five checks back to the style the parts really have.
    slotDisplayShowAsActGrp_R();
}

void NGAnimCaseMenus::slotDisplayMesh(bool on)
{
    using namespace ng_anim_case_menus;
    // As with the draw style, the last argument applies the change to all parts. A null class
    // means there is nothing to change.
    if (NGObjectClass* parts = NGGetViewCaseObjectClass(kPartClassKind))
        parts->SetPropertyFromText(51, XJString(on ? "on" : "off"), 1);
}

void NGAnimCaseMenus::slotDisplayOutlineMesh(bool on)
{
    using namespace ng_anim_case_menus;
    if (NGObjectClass* parts = NGGetViewCaseObjectClass(kPartClassKind))
        parts->SetPropertyFromText(59, XJString(on ? "on" : "off"), 1);
}

void NGAnimCaseMenus::slotDisplayFreezeNode(bool on)
{
    using namespace ng_anim_case_menus;
    // Unfreezing needs no selection, so it is dealt with before the selected node is looked up.
    if (!on)
    {
        RunCommand(QStringLiteral("case freezenode off"));
        return;
    }
    NGViewCase* viewCase = NGGetActiveViewCase();
    // SelectedNode accepts a null case and returns null for it, so a non-null item also proves
    // that viewCase can be used below.
    const XJSelectItem* item = SelectedNode(viewCase);
    if (!item)
        return;
    // Indices and name are read out before a command runs, so the commands below do not depend on
    // the selection staying as it is.
    const int partIndex = item->m_part.first;
    const int nodeIndex = item->GetItemIndex(kNodeItemType);
    const XJString name = viewCase->GetPartName(partIndex);
    // The node frozen so far is released first, so the new one replaces it.
    if (viewCase->HasReferenceItem())
        RunCommand(QStringLiteral("case freezenode off"));
    // Node index 41 of a part named hood gives: case freezenode bynodeindex "hood", 41. The quotes
    // keep a name with spaces or commas together.
    RunCommand(QStringLiteral("case freezenode bynodeindex \"%1\", %2")
                   .arg(QString::fromLocal8Bit(~name))
                   .arg(nodeIndex));
}

void NGAnimCaseMenus::slotDisplayFreezeNodeOn()
{
    // The context menu connects to this slot without a parameter because triggered passes the
    // checked state, which is false for a plain item. Connected directly, slotDisplayFreezeNode
    // would take that as a request to unfreeze.
    slotDisplayFreezeNode(true);
}

void NGAnimCaseMenus::slotDisplayFreezeNodeOff()
{
    slotDisplayFreezeNode(false);
}

bool NGAnimCaseMenus::AddFreezeNodeItems(QMenu* menu)
{
    using namespace ng_anim_case_menus;
    NGViewCase* viewCase = NGGetActiveViewCase();
    // False means only that there was no menu or no active case. True is returned even when no
    // node is selected or frozen and nothing was added.
    if (!menu || !viewCase)
        return false;
    const XJSelectItem* item = SelectedNode(viewCase);
    const bool frozen = viewCase->HasReferenceItem();
    const QIcon freeze = XJQMakeIconSet(kNGIconCaseFreezeNode);
    const QIcon unfreeze = XJQMakeIconSet(kNGIconCaseUnfreezeNode);
    if (item)
    {
        menu->addSeparator();
        // With a selected node and nothing frozen, freezing is the single choice. With a node
        // already frozen, the items below offer to replace it, unless it is the selected one, and
        // to release it.
        if (!frozen)
        {
            menu->addAction(freeze, tr("Freeze selected node"), this,
                            &NGAnimCaseMenus::slotDisplayFreezeNodeOn);
            return true;
        }
        XJIdQuad identity;
        int node = -1;
        // The call comes first since it fills in identity and node. The part is compared by ID,
        // not by index: node 12 of part ID 3 and node 12 of part ID 5 are different nodes, so
        // freezing the new one is offered.
        const bool same = viewCase->GetFrozenNode(&identity, &node) &&
                          node == item->GetItemIndex(kNodeItemType) &&
                          identity.partID == item->m_part.second;
        if (!same)
            menu->addAction(freeze, tr("Freeze new node"), this,
                            &NGAnimCaseMenus::slotDisplayFreezeNodeOn);
        menu->addAction(unfreeze, tr("Unfreeze node"), this,
                        &NGAnimCaseMenus::slotDisplayFreezeNodeOff);
        return true;
    }
    // Without a selected node a frozen one can still be released, here without a separator above
    // the item.
    if (frozen)
        menu->addAction(unfreeze, tr("Unfreeze node"), this,
                        &NGAnimCaseMenus::slotDisplayFreezeNodeOff);
    return true;
}
