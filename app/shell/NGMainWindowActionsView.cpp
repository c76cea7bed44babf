// The View menu with its View and Viewport tool bars: overlay switches,
// projection and navigation, rotation point, pick modes, View From,
// layouts, full screen and stereo. The slots run the operations behind
// the view commands (so messages and the command log are theirs) or set
// the view manager's modes; the refresh slots read the active view back.
#include "NGMainWindow.h"

#include "NGCMView.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGIconMaps.h"
#include "NGObjectClass.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGSelectionPane.h"
#include "NGSettings.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"
#include "NGViewports.h"

#include "XJOBoundingBox.h"
#include "XJODerivedObjects.h"
#include "XJODrawContext.h"
#include "XJOFrameGenerator.h"
#include "XJOSelection.h"
#include "XJOSideBySideStereo.h"
#include "XJOString.h"
#include "XJOView.h"
#include "XJOViewSettings.h"

#include <QMenuBar>

namespace ng_main_window_view
{
// Rows of the View menu's action table, in menu order.
enum Row
{
    // The values index the entries table in CreateViewMenu(), m_apViewActions and, for the first
    // eight, kOverlayProperty. The compiler does not tie them together, so inserting or moving a
    // row here means making the same change in the entries table, and in kOverlayProperty for an
    // overlay row. Otherwise a slot would refresh some other row's action.
    kDescription,
    kFrameNumber,
    kStateInfo,
    kInfoBox,
    kLegend,
    kAxis,
    kNavCube,
    kDropShadow,
    kPerspective,
    kSyncNavigation,
    kWalkNavigation,
    kSpin,
    kClipPlane,
    kMoveAsOutline,
    kMoveAsBoundBox,
    kAutomaticRotPoint,
    kSetRotPoint,
    kShowRotPoint,
    kObjectSelect,
    kPickNodes,
    kPickElements,
    kPickElementNodes,
    kPickPolygons,
    kPickCoordinates,
    kContinuousPicking,
    kTogglePickSelection,
    kRubberbandParts,
    kResetView,
    kFrameModel,
    kRubberbandZoom,
    kNumRows
};

// The object class through which the overlay slots read and write their properties.
const int kViewClass = 256;
// The view properties behind the overlay rows, in row order.
const int kOverlayProperty[8] = {616, 624, 617, 618, 619, 620, 660, 650};
// The command parameter for each layout, at the same index as kLayoutCodes and
// m_apViewportActions. Index 3, for example, is the action that sends "3V" and lights up when the
// layout ID reads 4.
const char* const kLayoutTexts[6] = {"1", "2V", "2H", "3V", "3H", "4"};
// The layout IDs are not consecutive: 5 and 7 have no entry, so an ID must be searched for here
// and cannot be used as an index.
const int kLayoutCodes[6] = {1, 2, 3, 4, 6, 8};

// Looked up afresh on each call because the active view can change between two slots. A null
// result covers both no active view and one that is not an NGView, since the cast of a null
// pointer gives null.
NGView* ActiveView()
{
    return dynamic_cast<NGView*>(NGGetActiveView());
}

// True also implies that there is an active view. Some refresh slots rely on this and use their
// view pointer after this test without a null check of their own.
bool HasFrames()
{
    NGView* view = ActiveView();
    return view && view->ViewCaseHasFrames();
}

// Null when there is no view manager, so callers test the result before use.
NGViewManager* Views()
{
    return dynamic_cast<NGViewManager*>(NGGetViewManager());
}

// The module is a member reached by reference through the command handler, so the pointer is null
// just when there is no handler. The slots test it and otherwise do nothing.
NGCMView* ViewModule()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    return handler ? &handler->GetViewModule() : nullptr;
}

// The commands take a tristate; the slots only ever pass 1 or 0, so the wanted state is explicit
// and does not depend on the current one.
XJTristate OnOff(bool on)
{
    return on ? 1 : 0;
}

// For switches that are run as command text and not by a method of the view module. The format
// must hold exactly one %s: "cutplane clipview %s" with on set becomes "cutplane clipview on".
// Without a command handler nothing runs.
void RunLine(const char* format, bool on)
{
    if (NGCommandHandler* handler = NGGetCommandHandler())
    {
        XJString line = XJString::Format(format, on ? "on" : "off");
        handler->ExecuteCommandLine(line);
    }
}

// The state is set without signals because the toggled signal is connected to the slots that run
// commands. A plain setChecked() here would make a mere refresh execute the command again. Both
// values are always written, so an entry can be disabled and still show as on.
void Refresh(XJQAction* action, bool enabled, bool on)
{
    if (!action)
        return;
    action->setEnabled(enabled);
    action->SetOnWithoutSignals(on);
}

// The overlay's value as the view's properties object reads it, so the
// entry and the property pane agree; the view settings when the view
// class holds no object for the view.
bool ReadOverlay(NGView* view, int propertyID)
{
    // Each step may fail: no class, no object for this view, no such property, or a value that
    // cannot be read. In all of these cases control drops through to the settings below.
    // ReadValue() comes before GetValue() so that the value is brought up to date before it is
    // used.
    NGObjectClass* views = NGGetGlobalObjectClass(kViewClass);
    NGPropertiesObject* object = views ? views->FindPropertiesObject(view->GetID()) : nullptr;
    const int index = object ? object->FindValueIndex(propertyID) : -1;
    if (index >= 0 && object->ReadValue(index, nullptr))
        if (NGPropVal* value = object->GetValue(index))
            return value->GetBool();
    const XJViewSettings& settings = view->GetViewSettings();
    switch (propertyID)
    {
    case 616:
        return settings.GetShowDescription();
    case 624:
        return settings.GetShowFrameNumber();
    case 617:
        return settings.GetShowStateInfo();
    case 619:
        return settings.GetShowLegend();
    // The cube's state is held by the view's own navigation cube and not by the view settings.
    case 660:
        return view->GetNavigationCube().IsEnabled();
    default:
        return false;
    }
}

// Views that exist, show in a visible widget and have frames.
int CountVisibleViewsWithFrames()
{
    // A null manager ends the loop before its first pass and gives 0. Synchronous navigation uses
    // the count, as it needs at least two such views.
    NGViewManager* views = Views();
    int count = 0;
    for (int i = 0; views && i < views->GetNumViews(); ++i)
    {
        NGView* view = views->GetView(i);
        if (view && view->IsWidgetVisible() && view->ViewCaseHasFrames())
            ++count;
    }
    return count;
}

// The view manager holds one mode at a time. Set Rotation Point, Select Parts By Rubberband and
// Rubberband Zoom each compare it with their own value, so no two of them can show as on together.
int InteractionMode()
{
    NGViewManager* views = Views();
    return views ? views->GetPickMode() : NGViewManager::kPickNone;
}

// Switching on replaces whatever mode was set. Switching off does not look at the mode argument:
// it clears the current mode, whichever entry set it.
void SetInteraction(int mode, bool on)
{
    NGViewManager* views = Views();
    if (!views)
        return;
    if (on)
        views->SetPickMode(mode);
    else
        views->ClearPickMode();
}

// The selection manager belongs to the view case, so it is null when no view case is active, and
// the pick entries then show as off.
XJSelectionManager* ActiveSelectionManager()
{
    NGViewCase* viewCase = NGGetActiveViewCase();
    return viewCase ? viewCase->GetSelectionManager() : nullptr;
}
} // namespace ng_main_window_view

namespace nmwv = ng_main_window_view;

// Returns the axis (0 x, 1 y, 2 z) along which the extent is smallest, so that the view looks onto
// the broadest side. Extents 10, 20, 5 fail the first test because z is not above x, then 5 <= 20
// gives 2. On a tie x loses to the others and y loses to z, so a cube gives 2.
int NGMainWindow::GetAutoViewFromAxis(float x, float y, float z)
{
    if (y > x && z > x)
        return 0;
    return z <= y ? 2 : 1;
}

int NGMainWindow::GetAutoViewFromAxis(const XJView* view)
{
    // The box is read only after GetBoundingBox() has reported success; without a view or a box
    // the answer is the x axis.
    XJBoundingBox box;
    if (!view || !view->GetBoundingBox(box))
        return 0;
    const XJVector& lo = box.GetMin();
    const XJVector& hi = box.GetMax();
    // Rejects an inverted box, whose extents would be negative, and through the negated form also
    // one with NaN coordinates, since comparisons with NaN are false. A flat box with equal bounds
    // on an axis passes and has extent 0 there.
    if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z))
        return 0;
    return GetAutoViewFromAxis(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z);
}

namespace ng_main_window_view
{
// The main window that the view commands lay out and give stereo to.
void LayOutViewports(int code)
{
    if (NGMainWindow* window = NGGetMainWindow())
        window->SetViewportLayout(code);
}

// The result is the stereo state reached, not whether the call worked: it is false after switching
// off, false without viewports, and false when stereo was asked for but the views did not get it.
bool SwitchStereo(bool on)
{
    NGMainWindow* window = NGGetMainWindow();
    NGViewports* viewports = window ? window->GetViewports() : nullptr;
    if (!viewports)
        return false;
    // Every view gets a new render context with or without stereo.
    viewports->SetQuadBufferStereo(on);
    // The layout call has to follow the stereo switch, and the result is read after both, so that
    // it describes the contexts the views have now.
    window->SetViewportLayout(0);
    return viewports->HasStereoContext();
}
} // namespace ng_main_window_view

void NGMainWindow::CreateViewMenu()
{
    using namespace ng_main_window_view;
    // One row of the table below. Exactly one of toggled and activated is set, in step with
    // toggle: the connect code picks the member by that flag, so a mismatch would pass it a null
    // slot.
    struct Entry
    {
        const char* menuText;
        const char* actionText; // null: the menu text
        const XJQIconSetHandle* icon;
        bool toggle;
        void (NGMainWindow::*toggled)(bool);
        void (NGMainWindow::*activated)();
        void (NGMainWindow::*refresh)();
    };
    using W = NGMainWindow;
    // The rows must stand in the order of the Row enum. A missing row would still compile, leaving
    // the last entry zeroed with null texts and slots.
    const Entry entries[kNumRows] = {
        {"Description", "Toggle Description on/off", nullptr, true, &W::slotViewDescription,
         nullptr, &W::slotViewDescription_R},
        {"Frame Number", "Toggle Frame Number on/off", nullptr, true, &W::slotViewFrameNumber,
         nullptr, &W::slotViewFrameNumber_R},
        {"State Info", "Toggle State Info on/off", nullptr, true, &W::slotViewStateInfo, nullptr,
         &W::slotViewStateInfo_R},
        {"Info Box", "Toggle Info Box on/off", nullptr, true, &W::slotViewInfoBox, nullptr,
         &W::slotViewInfoBox_R},
        {"Legend", "Toggle Legend on/off", nullptr, true, &W::slotViewLegend, nullptr,
         &W::slotViewLegend_R},
        {"Axis", "Toggle Axis on/off", nullptr, true, &W::slotViewAxis, nullptr,
         &W::slotViewAxis_R},
        {"Navigation Cube", "Toggle Navigation Cube on/off", nullptr, true, &W::slotViewNavCube,
         nullptr, &W::slotViewNavCube_R},
        {"Drop Shadow", "Toggle Drop Shadow on/off", nullptr, true, &W::slotViewDropShadow,
         nullptr, &W::slotViewDropShadow_R},
        {"Perspective Projection", nullptr, &kNGIconViewPerspective, true,
         &W::slotViewPerspective, nullptr, &W::slotViewPerspective_R},
        {"Synchronous Navigation", nullptr, &kNGIconViewLinked, true, &W::slotViewSyncNavigation,
         nullptr, &W::slotViewSyncNavigation_R},
        {"Walk Navigation", nullptr, &kNGIconViewWalk, true, &W::slotViewWalkNavigation, nullptr,
         &W::slotViewWalkNavigation_R},
        {"Spin", nullptr, nullptr, true, &W::slotViewSpin, nullptr, &W::slotViewSpin_R},
        {"Clip Plane", nullptr, nullptr, true, &W::slotViewClipPlane, nullptr,
         &W::slotViewClipPlane_R},
        {"Move As Outline", nullptr, &kNGIconViewOutline, true, &W::slotViewMoveAsOutline,
         nullptr, &W::slotViewMoveAsOutline_R},
        {"Move As Bounding Box", nullptr, nullptr, true, &W::slotViewMoveAsBoundBox, nullptr,
         &W::slotViewMoveAsBoundBox_R},
        {"Automatic Rotation Point", nullptr, &kNGIconViewAutoRotPoint, true,
         &W::slotViewAutomaticRotPoint, nullptr, &W::slotViewAutomaticRotPoint_R},
        {"Set Rotation Point", nullptr, &kNGIconViewSetRotPoint, true, &W::slotViewSetRotPoint,
         nullptr, &W::slotViewSetRotPoint_R},
        {"Show Rotation Point", nullptr, &kNGIconViewShowRotPoint, true, &W::slotViewShowRotPoint,
         nullptr, &W::slotViewShowRotPoint_R},
        {"Object Select", nullptr, &kNGIconViewObjectSelect, true, &W::slotObjectSelectMode,
         nullptr, &W::slotObjectSelectMode_R},
        {"Pick Node(s)", nullptr, &kNGIconViewPickNode, true, &W::slotPickModeNodes, nullptr,
         &W::slotPickModeNodes_R},
        {"Pick Element(s)", nullptr, &kNGIconViewPickElement, true, &W::slotPickModeElements,
         nullptr, &W::slotPickModeElements_R},
        {"Pick Element Node(s)", nullptr, &kNGIconViewPickElementNode, true,
         &W::slotPickModeElementNodes, nullptr, &W::slotPickModeElementNodes_R},
        {"Pick Polygon(s)", nullptr, &kNGIconViewPickPolygon, true, &W::slotPickModePolygons,
         nullptr, &W::slotPickModePolygons_R},
        {"Pick Coordinate(s)", nullptr, &kNGIconViewPickCoordinate, true,
         &W::slotPickMode3DCoordinates, nullptr, &W::slotPickMode3DCoordinates_R},
        {"Allow Continuous Picking Info", nullptr, &kNGIconViewContinuousPick, true,
         &W::slotAllowContinousPicking, nullptr, &W::slotAllowContinousPicking_R},
        {"Toggle Picking Selection", nullptr, &kNGIconViewToggleSelect, true,
         &W::slotTogglePickSelection, nullptr, &W::slotTogglePickSelection_R},
        {"Select Parts By Rubberband", nullptr, &kNGIconViewRubberbandParts, true,
         &W::slotToggleRubberbandPartSelection, nullptr, &W::slotToggleRubberbandPartSelection_R},
        {"Reset View", nullptr, nullptr, false, nullptr, &W::slotViewResetView,
         &W::slotViewResetView_R},
        {"Frame Model", nullptr, &kNGIconViewFrameModel, false, nullptr, &W::slotViewFrameModel,
         &W::slotViewFrameModel_R},
        {"Rubberband Zoom", nullptr, &kNGIconViewRubberbandZoom, true, &W::slotViewRubberbandZoom,
         nullptr, &W::slotViewRubberbandZoom_R},
    };
    // All actions are made and stored before the menu and the tool bars are filled further down,
    // since those pick them from m_apViewActions by row.
    for (int i = 0; i < kNumRows; ++i)
    {
        const Entry& e = entries[i];
        const QString menuText = tr(e.menuText);
        const QString text = e.actionText ? tr(e.actionText) : menuText;
        // Set Rotation Point is the only row of the table with an accelerator; the other rows get
        // an empty key sequence.
        const QKeySequence accel =
            i == kSetRotPoint ? QKeySequence(Qt::CTRL + Qt::Key_Q) : QKeySequence();
        auto* action = new XJQAction(text, e.icon ? XJQMakeIconSet(*e.icon) : QIcon(), menuText,
                                     accel, this, nullptr, e.toggle);
        // Toggle rows listen to toggled, which carries the new state and also fires when code
        // changes the state with signals on. Plain rows have no state and listen to triggered.
        m_apViewActions[i] = action;
        if (e.toggle)
            connect(action, &QAction::toggled, this, e.toggled);
        else
            connect(action, &QAction::triggered, this, e.activated);
        // Every row has a refresh slot, which reads the current state back into the action when
        // the action asks for it.
        connect(action, &XJQAction::signalRefreshState, this, e.refresh);
    }
    // Pick is a tool bar button only. It has no row in the table and no menu text, and is kept in
    // a member of its own.
    m_pActionViewPick = new XJQAction(tr("Pick"), XJQMakeIconSet(kNGIconViewPick), QString(),
                                      QKeySequence(), this, nullptr, true);
    connect(m_pActionViewPick, &QAction::toggled, this, &NGMainWindow::slotViewPick);
    connect(m_pActionViewPick, &XJQAction::signalRefreshState, this,
            &NGMainWindow::slotViewPick_R);

    // View From: plain entries in a drop-down group.
    m_pViewFromActGrp = new XJQActionGroup(this, nullptr, false);
    m_pViewFromActGrp->SetMenuText(tr("View From"));
    // The position in this list is the index that slotViewFromActGrp() decodes into an axis and a
    // sign, so these texts may not be reordered to change the menu; fromOrder serves that purpose.
    const char* const fromTexts[8] = {"Auto Select Axis", "+ X-Axis", "+ Y-Axis", "+ Z-Axis",
                                      "- X-Axis",         "- Y-Axis", "- Z-Axis",
                                      "Active Cutting Plane Normal"};
    // Menu order: auto, +X, -X, +Y, -Y, +Z, -Z, separator, cut plane.
    const int fromOrder[8] = {0, 1, 4, 2, 5, 3, 6, 7};
    for (int k = 0; k < 8; ++k)
    {
        // Position k in the menu and index i are different things: k = 2 gives i = 4, the "-
        // X-Axis" entry. The group receives the actions in menu order while m_apViewFromActions
        // stores them by index.
        const int i = fromOrder[k];
        auto* action = new XJQAction(tr(fromTexts[i]), tr(fromTexts[i]), QKeySequence(),
                                     m_pViewFromActGrp);
        m_pViewFromActGrp->addAction(action);
        m_apViewFromActions[i] = action;
        connect(action, &QAction::triggered, this, &NGMainWindow::slotViewFromActGrp);
    }
    connect(m_pViewFromActGrp, &XJQActionGroup::signalRefreshState, this,
            &NGMainWindow::slotViewFromActGrp_R);

    // The six layouts, exclusive.
    m_pViewportsActGrp = new XJQActionGroup(this, nullptr, true);
    m_pViewportsActGrp->SetMenuText(tr("Viewports"));
    // Two pairs of layouts share a text and differ only by icon. The icons are consecutive tiles,
    // so entry i takes the first layout tile plus i, and the tiles must keep the order of
    // kLayoutTexts.
    const char* const layoutTexts[6] = {"One Viewport",    "Two Viewports",   "Two Viewports",
                                        "Three Viewports", "Three Viewports", "Four Viewports"};
    for (int i = 0; i < 6; ++i)
    {
        auto* action = new XJQAction(
            tr(layoutTexts[i]),
            XJQMakeIconSet(XJQIconSetHandle{&g_NGIconMap3, kNGIconFirstLayoutTile + i, -1}),
            tr(layoutTexts[i]), QKeySequence(), m_pViewportsActGrp, nullptr, true);
        m_pViewportsActGrp->addAction(action);
        m_apViewportActions[i] = action;
    }
    // The group's triggered signal fires once for a user's choice. The toggled signal would come
    // twice per change, once for the entry going off and once for the one going on.
    connect(m_pViewportsActGrp, &QActionGroup::triggered, this,
            &NGMainWindow::slotViewViewportsActGrp);
    connect(m_pViewportsActGrp, &XJQActionGroup::signalRefreshState, this,
            &NGMainWindow::slotViewViewportsActGrp_R);

    m_pActionViewFullScreen =
        new XJQAction(tr("Full Screen"), XJQMakeIconSet(kNGIconViewFullScreen), tr("Full Screen"),
                      QKeySequence(Qt::Key_F11), this, nullptr, true);
    m_pActionViewStereo = new XJQAction(tr("Stereo"), XJQMakeIconSet(kNGIconViewStereo),
                                        tr("Stereo"), QKeySequence(Qt::Key_F12), this, nullptr,
                                        true);
    m_pActionViewSBSStereo =
        new XJQAction(tr("Side-By-Side Stereo"), tr("Side-By-Side Stereo"),
                      QKeySequence(Qt::SHIFT + Qt::Key_F12), this, nullptr, true);
    connect(m_pActionViewFullScreen, &QAction::toggled, this, &NGMainWindow::slotViewFullScreen);
    connect(m_pActionViewFullScreen, &XJQAction::signalRefreshState, this,
            &NGMainWindow::slotViewFullScreen_R);
    connect(m_pActionViewStereo, &QAction::toggled, this, &NGMainWindow::slotViewStereo);
    connect(m_pActionViewStereo, &XJQAction::signalRefreshState, this,
            &NGMainWindow::slotViewStereo_R);
    connect(m_pActionViewSBSStereo, &QAction::toggled, this, &NGMainWindow::slotViewSBSStereo);
    connect(m_pActionViewSBSStereo, &XJQAction::signalRefreshState, this,
            &NGMainWindow::slotViewSBSStereo_R);
    // The accelerators belong to the window, so they work while the menu
    // bar and the tool bars are hidden (full screen).
    addAction(m_apViewActions[kSetRotPoint]);
    addAction(m_pActionViewFullScreen);
    addAction(m_pActionViewStereo);
    addAction(m_pActionViewSBSStereo);

    m_pViewMenu = new XJQPopupMenu(this, "m_pViewMenu");
    for (int i = 0; i < kNumRows; ++i)
    {
        // The same action objects go into the menu and the tool bars, so one refresh updates every
        // place where an entry appears.
        m_apViewActions[i]->addTo(m_pViewMenu);
        if (i == kDropShadow || i == kSyncNavigation || i == kClipPlane || i == kMoveAsBoundBox ||
            i == kShowRotPoint || i == kRubberbandParts)
            m_pViewMenu->addSeparator();
    }
    auto* viewFrom = new XJQPopupMenu(m_pViewMenu, "m_pViewFromMenu");
    viewFrom->setTitle(m_pViewFromActGrp->GetMenuText());
    for (int k = 0; k < 8; ++k)
    {
        // The group returns its actions in the order they were added, so k is the menu position
        // here, and position 7 is the cutting plane entry, which is set apart from the axes.
        if (k == 7)
            viewFrom->addSeparator();
        viewFrom->addAction(m_pViewFromActGrp->actions().at(k));
    }
    viewFrom->AddActionGroup(m_pViewFromActGrp);
    m_pViewMenu->addMenu(viewFrom);
    m_pViewMenu->addSeparator();
    auto* viewports = new XJQPopupMenu(m_pViewMenu, "m_pViewportsMenu");
    viewports->setTitle(m_pViewportsActGrp->GetMenuText());
    m_pViewportsActGrp->addTo(viewports);
    m_pViewMenu->addMenu(viewports);
    m_pViewMenu->addSeparator();
    m_pActionViewFullScreen->addTo(m_pViewMenu);
    m_pActionViewStereo->addTo(m_pViewMenu);
    m_pActionViewSBSStereo->addTo(m_pViewMenu);
    m_pViewMenu->setTitle(tr("&View"));
    menuBar()->addMenu(m_pViewMenu);

    m_pViewToolBar = new XJQToolBar(tr("View Toolbar"), this, Qt::TopToolBarArea, false,
                                    "m_pViewToolBar");
    m_pActionViewPick->addTo(m_pViewToolBar);
    // The tool bar order is given by this list and does not follow the row order of the menu.
    for (int i : {kPerspective, kWalkNavigation, kSyncNavigation, kMoveAsOutline,
                  kAutomaticRotPoint, kSetRotPoint, kFrameModel, kRubberbandZoom})
        m_apViewActions[i]->addTo(m_pViewToolBar);

    m_pViewportToolBar = new XJQToolBar(tr("Viewport Toolbar"), this, Qt::TopToolBarArea, false,
                                        "m_pViewportToolBar");
    m_pViewportsActGrp->addTo(m_pViewportToolBar);
    m_pViewportToolBar->addSeparator();
    m_pActionViewFullScreen->addTo(m_pViewportToolBar);

    // The view module gets plain functions and no window pointer. They look up the main window on
    // each call and do nothing when there is none.
    NGCMView::SetViewportLayoutHandler(nmwv::LayOutViewports);
    NGCMView::SetStereoHandler(nmwv::SwitchStereo);
}

// -- overlay switches ------------------------------------------------------------

namespace ng_main_window_view
{
// Row must be one of the first eight, as it indexes kOverlayProperty: kAxis is 5 and selects
// property 620. The value goes through the text form of the property, "1" or "0". Without the
// class or the view module nothing changes.
void SetOverlay(int row, bool on)
{
    NGObjectClass* views = NGGetGlobalObjectClass(kViewClass);
    NGCMView* module = ViewModule();
    if (!views || !module)
        return;
    // Only the active view changes, not every selected one.
    module->Activeselect();
    views->SetPropertyFromText(kOverlayProperty[row], XJString(on ? "1" : "0"), 0);
}

// The entry is enabled only for a view with frames, but its state is read for any active view. The
// null test has to come before ReadOverlay(), which uses the view unchecked.
void RefreshOverlay(XJQAction* action, int row)
{
    NGView* view = ActiveView();
    const bool frames = view && view->ViewCaseHasFrames();
    Refresh(action, frames, view && ReadOverlay(view, kOverlayProperty[row]));
}
} // namespace ng_main_window_view

// This slot and the seven that follow differ only in the row they pass, and the row alone picks
// the property. They hand over the state wanted, so running one twice with the same state leaves
// the overlay as it is.
void NGMainWindow::slotViewDescription(bool on)
{
    nmwv::SetOverlay(nmwv::kDescription, on);
}
void NGMainWindow::slotViewFrameNumber(bool on)
{
    nmwv::SetOverlay(nmwv::kFrameNumber, on);
}
void NGMainWindow::slotViewStateInfo(bool on)
{
    nmwv::SetOverlay(nmwv::kStateInfo, on);
}
void NGMainWindow::slotViewInfoBox(bool on)
{
    nmwv::SetOverlay(nmwv::kInfoBox, on);
}
void NGMainWindow::slotViewLegend(bool on)
{
    nmwv::SetOverlay(nmwv::kLegend, on);
}
void NGMainWindow::slotViewAxis(bool on)
{
    nmwv::SetOverlay(nmwv::kAxis, on);
}
void NGMainWindow::slotViewNavCube(bool on)
{
    nmwv::SetOverlay(nmwv::kNavCube, on);
}
void NGMainWindow::slotViewDropShadow(bool on)
{
    nmwv::SetOverlay(nmwv::kDropShadow, on);
}
// The action and the row must name the same entry in each of these refresh slots, as the first is
// what gets updated and the second decides which property is read.
void NGMainWindow::slotViewDescription_R()
{
    nmwv::RefreshOverlay(m_apViewActions[nmwv::kDescription], nmwv::kDescription);
}
void NGMainWindow::slotViewFrameNumber_R()
{
    nmwv::RefreshOverlay(m_apViewActions[nmwv::kFrameNumber], nmwv::kFrameNumber);
}
void NGMainWindow::slotViewStateInfo_R()
{
    nmwv::RefreshOverlay(m_apViewActions[nmwv::kStateInfo], nmwv::kStateInfo);
}
void NGMainWindow::slotViewInfoBox_R()
{
    nmwv::RefreshOverlay(m_apViewActions[nmwv::kInfoBox], nmwv::kInfoBox);
}
void NGMainWindow::slotViewLegend_R()
{
    nmwv::RefreshOverlay(m_apViewActions[nmwv::kLegend], nmwv::kLegend);
}
void NGMainWindow::slotViewAxis_R()
{
    nmwv::RefreshOverlay(m_apViewActions[nmwv::kAxis], nmwv::kAxis);
}
void NGMainWindow::slotViewNavCube_R()
{
    nmwv::RefreshOverlay(m_apViewActions[nmwv::kNavCube], nmwv::kNavCube);
}
void NGMainWindow::slotViewDropShadow_R()
{
    nmwv::RefreshOverlay(m_apViewActions[nmwv::kDropShadow], nmwv::kDropShadow);
}

// -- projection, navigation, rotation point ---------------------------------------

void NGMainWindow::slotViewPerspective(bool)
{
    NGCMView* module = nmwv::ViewModule();
    if (!module)
        return;
    // An empty parameter switches the projection over.
    module->Perspective(XJString(""));
    // Walk navigation needs a perspective camera.
    NGView* view = nmwv::ActiveView();
    // Read after the command, so this sees the new projection. A walking view that has just become
    // parallel is put back to zoom navigation; one that was zooming already, or is now in
    // perspective, is left alone.
    if (view && !view->IsZoomNavigate() && !view->IsPerspectiveProjection())
        module->Zoomnavigation();
}

void NGMainWindow::slotViewSyncNavigation(bool on)
{
    if (NGCMView* module = nmwv::ViewModule())
        module->Syncnav(nmwv::OnOff(on));
}

// Walk and zoom are the two sides of one navigation setting, so switching walk off means choosing
// zoom.
void NGMainWindow::slotViewWalkNavigation(bool on)
{
    if (NGCMView* module = nmwv::ViewModule())
    {
        if (on)
            module->Walknavigation();
        else
            module->Zoomnavigation();
    }
}

void NGMainWindow::slotViewSpin(bool on)
{
    if (NGCMView* module = nmwv::ViewModule())
        module->Spin(nmwv::OnOff(on));
}

void NGMainWindow::slotViewClipPlane(bool on)
{
    nmwv::RunLine("cutplane clipview %s", on);
}

// Outline and bounding box share a single mode with 4 for outline, 1 for box and 0 for neither.
// Switching one on therefore replaces the other, and switching either off returns to 0.
void NGMainWindow::slotViewMoveAsOutline(bool on)
{
    if (NGCMView* module = nmwv::ViewModule())
        module->Moveas(on ? 4 : 0);
}

void NGMainWindow::slotViewMoveAsBoundBox(bool on)
{
    if (NGCMView* module = nmwv::ViewModule())
        module->Moveas(on ? 1 : 0);
}

void NGMainWindow::slotViewAutomaticRotPoint(bool on)
{
    if (NGCMView* module = nmwv::ViewModule())
        module->Autorotpoint(nmwv::OnOff(on));
}

// This sets the view manager's interaction mode; no view command is run from this slot.
void NGMainWindow::slotViewSetRotPoint(bool on)
{
    nmwv::SetInteraction(NGViewManager::kPickRotationPoint, on);
}

void NGMainWindow::slotViewShowRotPoint(bool on)
{
    if (NGCMView* module = nmwv::ViewModule())
        module->Showrotpoint(nmwv::OnOff(on));
}

void NGMainWindow::slotViewPerspective_R()
{
    NGView* view = nmwv::ActiveView();
    nmwv::Refresh(m_apViewActions[nmwv::kPerspective], nmwv::HasFrames(),
                  view && view->IsPerspectiveProjection());
}

void NGMainWindow::slotViewSyncNavigation_R()
{
    // With fewer than two visible views that have frames the entry is disabled and shown as off,
    // even when linking is on in the view manager. That setting itself is not changed, so the
    // entry shows it again once a second view appears.
    const bool two = nmwv::CountVisibleViewsWithFrames() >= 2;
    NGViewManager* views = nmwv::Views();
    nmwv::Refresh(m_apViewActions[nmwv::kSyncNavigation], two && nmwv::HasFrames(),
                  two && views && views->IsViewLinkingOn());
}

void NGMainWindow::slotViewWalkNavigation_R()
{
    // May be null. HasFrames() must stay first in the enable condition below, because it is false
    // without an active view and so keeps the projection test from using a null pointer.
    NGView* view = nmwv::ActiveView();
    // Stays on while disabled: a parallel view may still walk.
    nmwv::Refresh(m_apViewActions[nmwv::kWalkNavigation],
                  nmwv::HasFrames() && view->IsPerspectiveProjection(),
                  view && !view->IsZoomNavigate());
}

void NGMainWindow::slotViewSpin_R()
{
    NGView* view = nmwv::ActiveView();
    nmwv::Refresh(m_apViewActions[nmwv::kSpin], nmwv::HasFrames(), view && view->IsSpinning());
}

void NGMainWindow::slotViewClipPlane_R()
{
    NGView* view = nmwv::ActiveView();
    nmwv::Refresh(m_apViewActions[nmwv::kClipPlane], nmwv::HasFrames(),
                  view && view->HasClipViewCutplane());
}

void NGMainWindow::slotViewMoveAsOutline_R()
{
    NGView* view = nmwv::ActiveView();
    // Compares with the value that slotViewMoveAsOutline() sends, so the two numbers have to
    // change together. The bounding box entry does the same with 1.
    nmwv::Refresh(m_apViewActions[nmwv::kMoveAsOutline], nmwv::HasFrames(),
                  view && view->GetViewSettings().GetMoveAsMode() == 4);
}

void NGMainWindow::slotViewMoveAsBoundBox_R()
{
    NGView* view = nmwv::ActiveView();
    nmwv::Refresh(m_apViewActions[nmwv::kMoveAsBoundBox], nmwv::HasFrames(),
                  view && view->GetViewSettings().GetMoveAsMode() == 1);
}

void NGMainWindow::slotViewAutomaticRotPoint_R()
{
    NGView* view = nmwv::ActiveView();
    nmwv::Refresh(m_apViewActions[nmwv::kAutomaticRotPoint], nmwv::HasFrames(),
                  view && view->IsAutomaticRotPoint());
}

void NGMainWindow::slotViewSetRotPoint_R()
{
    // The mode belongs to the view manager and not to a view, so the test for an active view keeps
    // the entry from showing on when there is nothing to pick in.
    nmwv::Refresh(m_apViewActions[nmwv::kSetRotPoint], nmwv::HasFrames(),
                  nmwv::ActiveView() &&
                      nmwv::InteractionMode() == NGViewManager::kPickRotationPoint);
}

void NGMainWindow::slotViewShowRotPoint_R()
{
    NGView* view = nmwv::ActiveView();
    nmwv::Refresh(m_apViewActions[nmwv::kShowRotPoint], nmwv::HasFrames(),
                  view && view->GetViewSettings().GetShowRotationPoint());
}

// -- object selection and pick modes ------------------------------------------------

namespace ng_main_window_view
{
// Object selection is switched off first, since the pick entries show as on only while it is off.
// The item type is stored in the active view case; without one that step is skipped, but object
// selection still goes off and the selection pane is still refreshed.
void SetPickMode(int itemType)
{
    NGViewManager* views = Views();
    if (!views)
        return;
    views->SetObjectSelection(false);
    if (NGViewCase* viewCase = NGGetActiveViewCase())
        viewCase->SetSelectItemType(itemType);
    if (NGMainWindow* window = NGGetMainWindow())
        if (NGSelectionPane* pane = window->GetSelectionPane())
            pane->Refresh(-1);
}

// Needs only an open project to be enabled, not a view with frames. To show as on, object
// selection must be off and the selection's item type must match, so at most one of the pick mode
// entries is on.
void RefreshPickMode(XJQAction* action, int itemType)
{
    NGViewManager* views = Views();
    XJSelectionManager* selection = ActiveSelectionManager();
    Refresh(action, NGGetProject() != nullptr,
            views && !views->IsObjectSelection() && selection &&
                selection->GetItemType() == itemType);
}
} // namespace ng_main_window_view

void NGMainWindow::slotObjectSelectMode(bool)
{
    // The state given is not used: choosing the entry that is on keeps it.
    if (NGViewManager* views = nmwv::Views())
        views->SetObjectSelection(true);
}

// The state is ignored here and in the other pick mode slots: choosing the entry that is already
// on sets the same item type again and does not leave the mode. The number must equal the one the
// matching refresh slot passes, here 1.
void NGMainWindow::slotPickModeNodes(bool)
{
    nmwv::SetPickMode(1);
}

void NGMainWindow::slotPickModeElements(bool)
{
    nmwv::SetPickMode(4);
}

void NGMainWindow::slotPickModeElementNodes(bool)
{
    nmwv::SetPickMode(5);
}

void NGMainWindow::slotPickModePolygons(bool)
{
    nmwv::SetPickMode(2);
}

void NGMainWindow::slotPickMode3DCoordinates(bool)
{
    nmwv::SetPickMode(11);
}

// Goes through the view module, but only when a view manager exists as well.
void NGMainWindow::slotAllowContinousPicking(bool on)
{
    NGCMView* module = nmwv::ViewModule();
    if (module && nmwv::Views())
        module->Continouspicking(nmwv::OnOff(on));
}

void NGMainWindow::slotTogglePickSelection(bool on)
{
    nmwv::RunLine("selection toggleselect %s", on);
}

// Shares the one interaction mode with Set Rotation Point and Rubberband Zoom, so switching this
// on ends either of those.
void NGMainWindow::slotToggleRubberbandPartSelection(bool on)
{
    nmwv::SetInteraction(NGViewManager::kPickPartBand, on);
}

void NGMainWindow::slotViewPick(bool on)
{
    // Pick on means object selection off.
    if (NGCMView* module = nmwv::ViewModule())
        module->Objsel(nmwv::OnOff(!on));
}

// Reads the same flag as slotViewPick_R() but the other way round, so with a view manager present
// exactly one of Object Select and Pick shows as on.
void NGMainWindow::slotObjectSelectMode_R()
{
    NGViewManager* views = nmwv::Views();
    nmwv::Refresh(m_apViewActions[nmwv::kObjectSelect], NGGetProject() != nullptr,
                  views && views->IsObjectSelection());
}

void NGMainWindow::slotPickModeNodes_R()
{
    nmwv::RefreshPickMode(m_apViewActions[nmwv::kPickNodes], 1);
}

void NGMainWindow::slotPickModeElements_R()
{
    nmwv::RefreshPickMode(m_apViewActions[nmwv::kPickElements], 4);
}

void NGMainWindow::slotPickModeElementNodes_R()
{
    nmwv::RefreshPickMode(m_apViewActions[nmwv::kPickElementNodes], 5);
}

void NGMainWindow::slotPickModePolygons_R()
{
    nmwv::RefreshPickMode(m_apViewActions[nmwv::kPickPolygons], 2);
}

void NGMainWindow::slotPickMode3DCoordinates_R()
{
    nmwv::RefreshPickMode(m_apViewActions[nmwv::kPickCoordinates], 11);
}

void NGMainWindow::slotAllowContinousPicking_R()
{
    NGView* view = nmwv::ActiveView();
    nmwv::Refresh(m_apViewActions[nmwv::kContinuousPicking], nmwv::HasFrames(),
                  view && view->IsContinousPicking());
}

void NGMainWindow::slotTogglePickSelection_R()
{
    XJSelectionManager* selection = nmwv::ActiveSelectionManager();
    // Enabling needs frames and a selection manager, while the state needs only the latter, so the
    // entry can be disabled and on at once.
    nmwv::Refresh(m_apViewActions[nmwv::kTogglePickSelection], nmwv::HasFrames() && selection,
                  selection && selection->GetToggleSelect());
}

void NGMainWindow::slotToggleRubberbandPartSelection_R()
{
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJFrameGenerator* generator = viewCase ? viewCase->GetFrameGenerator() : nullptr;
    // False without a view case or a frame generator, which disables the entry; with them, only
    // set mode 0 allows it.
    const bool wholeModel = generator && generator->GetSetMode() == 0;
    // Stays on while disabled.
    nmwv::Refresh(m_apViewActions[nmwv::kRubberbandParts], nmwv::HasFrames() && wholeModel,
                  nmwv::ActiveView() && nmwv::InteractionMode() == NGViewManager::kPickPartBand);
}

void NGMainWindow::slotViewPick_R()
{
    NGViewManager* views = nmwv::Views();
    nmwv::Refresh(m_pActionViewPick, NGGetProject() != nullptr,
                  views && !views->IsObjectSelection());
}

// -- reset, frame, zoom, View From -----------------------------------------------------

void NGMainWindow::slotViewResetView()
{
    if (NGCMView* module = nmwv::ViewModule())
        module->Reset();
}

void NGMainWindow::slotViewFrameModel()
{
    if (NGCMView* module = nmwv::ViewModule())
        module->Frame();
}

void NGMainWindow::slotViewRubberbandZoom(bool on)
{
    nmwv::SetInteraction(NGViewManager::kPickZoomBand, on);
}

// Reset View and Frame Model are plain commands without a state, so their refresh slots pass false
// and only the enabling matters.
void NGMainWindow::slotViewResetView_R()
{
    nmwv::Refresh(m_apViewActions[nmwv::kResetView], nmwv::HasFrames(), false);
}

void NGMainWindow::slotViewFrameModel_R()
{
    nmwv::Refresh(m_apViewActions[nmwv::kFrameModel], nmwv::HasFrames(), false);
}

void NGMainWindow::slotViewRubberbandZoom_R()
{
    NGView* view = nmwv::ActiveView();
    // Available only in zoom navigation, so a walking view disables it. As HasFrames() is tested
    // first, the view is not used when it is null.
    nmwv::Refresh(m_apViewActions[nmwv::kRubberbandZoom],
                  nmwv::HasFrames() && view->IsZoomNavigate(),
                  view && nmwv::InteractionMode() == NGViewManager::kPickZoomBand);
}

void NGMainWindow::slotViewFromActGrp()
{
    NGCMView* module = nmwv::ViewModule();
    // One slot serves all eight entries and tells them apart by the sender. Called directly and
    // not through a signal, it finds no action and returns.
    auto* action = qobject_cast<QAction*>(sender());
    if (!module || !action)
        return;
    int index = -1;
    for (int i = 0; i < 8; ++i)
        if (m_apViewFromActions[i] == action)
            index = i;
    // The cutting plane entry has a command of its own and must be taken out before the arithmetic
    // below, where 7 would come out as the negative x axis.
    if (index == 7)
    {
        module->Viewfromactivecut();
        return;
    }
    // An action that is not in the array has to stop here: -1 would give axis -2 below, which
    // matches neither test and would end up as z.
    if (index < 0)
        return;
    // 0 auto, 1-3 the positive axes, 4-6 the negative ones.
    int axis = index == 0 ? GetAutoViewFromAxis(nmwv::ActiveView()) : (index - 1) % 3;
    // Index 5, for example, gives axis (5 - 1) % 3 = 1 and sign -1, so the direction is (0, -1,
    // 0). The automatic choice has index 0 and therefore always looks from the positive side.
    const float sign = index >= 4 ? -1.0f : 1.0f;
    XJVector direction(0.0f, 0.0f, 0.0f);
    if (axis == 0)
        direction.x = sign;
    else if (axis == 1)
        direction.y = sign;
    else
        direction.z = sign;
    module->Viewfrom(direction);
}

void NGMainWindow::slotViewFromActGrp_R()
{
    const bool frames = nmwv::HasFrames();
    for (int i = 0; i < 7; ++i)
        nmwv::Refresh(m_apViewFromActions[i], frames, false);
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJCutPlaneManager* cuts = viewCase ? viewCase->GetCutPlaneManager() : nullptr;
    // Stays -1 without a cut plane manager, so the id >= 0 test below also guards the use of the
    // manager pointer. The index lookup then makes sure the current ID still belongs to an
    // existing plane.
    const int id = cuts ? cuts->GetCurrentCutPlaneID() : -1;
    nmwv::Refresh(m_apViewFromActions[7], id >= 0 && cuts->GetCutPlaneIndex(id) >= 0, false);
}

// -- layouts, full screen, stereo ------------------------------------------------------

void NGMainWindow::slotViewViewportsActGrp(QAction* action)
{
    NGCMView* module = nmwv::ViewModule();
    // Without a view module the loop does not start, and an action that is not one of the six runs
    // nothing. The layout is requested by its text, so index 5 sends "4".
    for (int i = 0; module && i < 6; ++i)
        if (m_apViewportActions[i] == action)
        {
            module->Viewportcfg(XJString(nmwv::kLayoutTexts[i]));
            return;
        }
}

void NGMainWindow::slotViewViewportsActGrp_R()
{
    NGViewports* viewports = GetViewports();
    // Without viewports the code is 0, which matches no entry in kLayoutCodes, so all six go off.
    const int code = viewports ? viewports->GetLayoutID() : 0;
    // An exclusive group would keep one on; codes without an action show
    // all six off.
    m_pViewportsActGrp->setExclusive(false);
    for (int i = 0; i < 6; ++i)
        if (m_apViewportActions[i])
            m_apViewportActions[i]->SetOnWithoutSignals(code == nmwv::kLayoutCodes[i]);
    // Restored only after all six states are set, so that the user's next choice again switches
    // the previous one off.
    m_pViewportsActGrp->setExclusive(true);
}

void NGMainWindow::slotViewFullScreen(bool on)
{
    // The preference matters only on entering full screen, so it is not read on leaving. It falls
    // back to keeping the tool bars when there are no settings or the value cannot be read.
    bool hideToolbars = false;
    if (on)
        if (NGSettings* settings = NGGetSettings())
            if (!settings->ReadBool(XJString("Preferences/HideToolbarsInFullScreen"), hideToolbars))
                hideToolbars = false;
    SetFullScreen(on, hideToolbars);
}

void NGMainWindow::slotViewFullScreen_R()
{
    // Follows the window's own flag, so the entry is right even if full screen was changed by
    // other means. Enabling is left alone, as this does not depend on a view.
    if (m_pActionViewFullScreen)
        m_pActionViewFullScreen->SetOnWithoutSignals(m_bFullScreen);
}

void NGMainWindow::slotViewStereo(bool on)
{
    if (NGCMView* module = nmwv::ViewModule())
        module->StereoEnable(on);
    // The action shows what the views got.
    slotViewStereo_R();
}

// Also called directly by slotViewStereo(). If stereo was switched on but the views have no stereo
// context, the entry goes straight back to off, and as this is done without signals the slot is
// not entered again.
void NGMainWindow::slotViewStereo_R()
{
    NGViewports* viewports = GetViewports();
    if (m_pActionViewStereo)
        m_pActionViewStereo->SetOnWithoutSignals(viewports && viewports->HasStereoContext());
}

void NGMainWindow::slotViewSBSStereo(bool on)
{
    if (NGCMView* module = nmwv::ViewModule())
        if (nmwv::ActiveView())
            module->SbsEnable(on);
}

void NGMainWindow::slotViewSBSStereo_R()
{
    NGView* view = nmwv::ActiveView();
    XJDrawContext* context = view ? view->GetDrawContext() : nullptr;
    XJSideBySideStereo* stereo = context ? context->GetSideBySideStereo() : nullptr;
    // Covers a missing view, context or stereo object in one test. Past it the context is known to
    // be non-null, which the call to IsSupported() below depends on.
    if (!stereo)
    {
        nmwv::Refresh(m_pActionViewSBSStereo, false, false);
        return;
    }
    nmwv::Refresh(m_pActionViewSBSStereo,
                  XJSideBySideStereo::IsSupported(context->GetRenderContext()),
                  stereo->IsEnabled());
}
