// The Objects menu and its tool bar: new cut planes, iso-surfaces,
// iso-volumes, particle traces and annotations in the active view case.
// The slots run the operations of the typed commands, so names, messages
// and the command log are theirs; the objects that need a position then
// start the pick that supplies it.
#include "NGMainWindow.h"

#include "NGCMAnnotation.h"
#include "NGCMCutplane.h"
#include "NGCMIsosurface.h"
#include "NGCMIsovolume.h"
#include "NGCMParticleTrace.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGUILink.h"
#include "NGViewManager.h"

#include "XJOPick.h"

#include "NGIconMaps.h"

#include "XJQIconMaps.h"

#include <QMenuBar>

namespace ng_objects_menu
{

// The Objects page of the project workspace.
const int kObjectsPage = 4;

// Tells StartObjectPick whether the create command made an object that a pick may now fill in. Any
// other result code counts as a failure.
bool Created(unsigned int result)
{
    // 256 and 257 are the command language's successes.
    return result == 256 || result == 257;
}

} // namespace ng_objects_menu

void NGMainWindow::CreateObjectsMenu()
{
    // One text serves both as the action's text and as its menu text, and the icon is kept as a
    // handle until the action is built. These entries act once instead of toggling, so the slots
    // take no state and are connected to triggered.
    struct Row
    {
        XJQAction** action;
        const char* text;
        XJQIconSetHandle icon;
        void (NGMainWindow::*slot)();
        void (NGMainWindow::*refresh)();
    } rows[] = {
        {&m_pActionObjectsNewCutplane, "New Cutplane", kNGIconObjectsCutplane,
         &NGMainWindow::slotObjectsNewCutplane, &NGMainWindow::slotObjectsNewCutplane_R},
        {&m_pActionObjectsNewIsoSurface, "New Iso-Surface", kNGIconObjectsIsoSurface,
         &NGMainWindow::slotObjectsNewIsoSurface, &NGMainWindow::slotObjectsNewIsoSurface_R},
        {&m_pActionObjectsNewIsoVolume, "New Iso-Volume", kNGIconObjectsIsoVolume,
         &NGMainWindow::slotObjectsNewIsoVolume, &NGMainWindow::slotObjectsNewIsoVolume_R},
        {&m_pActionObjectsNewParticleTrace, "New Particle Trace", kNGIconObjectsParticleTrace,
         &NGMainWindow::slotObjectsNewParticleTrace, &NGMainWindow::slotObjectsNewParticleTrace_R},
        {&m_pActionObjectsNewParticleTraceBox, "New Particle Trace Box",
         kNGIconObjectsParticleTraceBox, &NGMainWindow::slotObjectsNewParticleTraceBox,
         &NGMainWindow::slotObjectsNewParticleTraceBox_R},
        {&m_pActionObjectsNewAnnotationNote, "New Annotation: Note", kNGIconObjectsNote,
         &NGMainWindow::slotObjectsNewAnnotationNote,
         &NGMainWindow::slotObjectsNewAnnotationNote_R},
        {&m_pActionObjectsNewAnnotationDistance, "New Annotation: Distance measurement",
         kNGIconObjectsDistance, &NGMainWindow::slotObjectsNewAnnotationDistance,
         &NGMainWindow::slotObjectsNewAnnotationDistance_R},
        {&m_pActionObjectsNewAnnotationAngle, "New Annotation: Angle measurement",
         kNGIconObjectsAngle, &NGMainWindow::slotObjectsNewAnnotationAngle,
         &NGMainWindow::slotObjectsNewAnnotationAngle_R}};
    // Creation comes first because the connect loop below dereferences the members that are filled
    // in here.
    for (Row& row : rows)
        *row.action = new XJQAction(tr(row.text), XJQMakeIconSet(row.icon), tr(row.text),
                                    QKeySequence(), this, nullptr, false);
    for (Row& row : rows)
    {
        connect(*row.action, &QAction::triggered, this, row.slot);
        connect(*row.action, &XJQAction::signalRefreshState, this, row.refresh);
    }
    m_pObjectsMenu = new XJQPopupMenu(this);
    // The separator at index 5 parts the five model objects from the three annotations. The bound
    // must grow with the table, while the tool bar loop below follows it by itself and adds no
    // separator.
    for (int i = 0; i < 8; ++i)
    {
        if (i == 5)
            m_pObjectsMenu->addSeparator();
        (*rows[i].action)->addTo(m_pObjectsMenu);
    }
    m_pObjectsMenu->setTitle(tr("&Objects"));
    menuBar()->addMenu(m_pObjectsMenu);
    m_pObjectsToolBar = new XJQToolBar(this);
    m_pObjectsToolBar->setWindowTitle(tr("Objects Toolbar"));
    addToolBar(m_pObjectsToolBar);
    for (Row& row : rows)
        (*row.action)->addTo(m_pObjectsToolBar);
}

// Second half of creating an object that needs a position. The caller runs the create command
// while building the first argument, so the object already exists, or has failed, on entry. The
// kind names the object class that receives the pick, and propertyID the property it is meant for.
void NGMainWindow::StartObjectPick(unsigned int created, int kind, int propertyID,
                                   const char* prompt, int itemType, int mode)
{
    // The page is shown before the result is tested, so it comes up after a failed create too.
    if (NGUILink* link = NGGetUILink())
        link->ShowProjectWorkspacePage(ng_objects_menu::kObjectsPage);
    // A create that failed selected nothing new: a pick now would move
    // whatever object the class had selected before.
    if (!ng_objects_menu::Created(created))
        return;
    // With no such class in the active view case, or no view manager, the new object stays as
    // created and no pick starts.
    NGObjectClass* objects = NGGetViewCaseObjectClass(kind);
    NGViewManager* views = NGGetAppViewManager();
    if (!objects || !views)
        return;
    // The pick is given the class, not one object, so it relies on the create command having left
    // the new object selected in that class.
    views->SetObjectPickMode(propertyID, XJString(tr(prompt).toUtf8().constData()), itemType, mode,
                             objects);
    // Uses the property ID the pick was started with, so that the toggle in the property widget
    // agrees with the running pick. It comes last, once the pick mode is set, and is not reached
    // when no pick starts.
    if (NGUILink* link = NGGetUILink())
        link->SetPropertyWidgetToggle(propertyID, true);
}

// The name is passed empty, leaving the naming to the command. No pick follows and the workspace
// page is not switched; the iso-surface and iso-volume slots work the same way.
void NGMainWindow::slotObjectsNewCutplane()
{
    if (NGCommandHandler* handler = NGGetCommandHandler())
        handler->GetCutplaneModule().New(XJString());
}

void NGMainWindow::slotObjectsNewIsoSurface()
{
    if (NGCommandHandler* handler = NGGetCommandHandler())
        handler->GetIsosurfaceModule().New(XJString());
}

void NGMainWindow::slotObjectsNewIsoVolume()
{
    if (NGCommandHandler* handler = NGGetCommandHandler())
        handler->GetIsovolumeModule().New(XJString());
}

// Goes through the same command as the plain particle trace, with 4 in place of 1 as the second
// argument. It starts no pick, so the page is shown directly here, whatever the command returned.
void NGMainWindow::slotObjectsNewParticleTraceBox()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return;
    handler->GetParticleTraceModule().New(XJString(), 4);
    if (NGUILink* link = NGGetUILink())
        link->ShowProjectWorkspacePage(ng_objects_menu::kObjectsPage);
}

// The seed is picked as a 3D coordinate, so it need not lie on a node, unlike the annotation
// positions below.
void NGMainWindow::slotObjectsNewParticleTrace()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return;
    StartObjectPick(handler->GetParticleTraceModule().New(XJString(), 1), 4096, 1700, "Seed point",
                    XJ_PICK_3D_COORDINATE, 6);
}

// The three annotation slots share one command and object class 128. They differ in the second
// argument of New, in the property the pick fills and in the pick mode, so these values have to be
// changed together.
void NGMainWindow::slotObjectsNewAnnotationNote()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return;
    StartObjectPick(handler->GetAnnotationModule().New(XJString(), 1), 128, 305, "Position",
                    XJ_PICK_NODE, 6);
}

// The prompt names the first position only; this slot starts a single pick, with mode 7 where the
// note uses 6.
void NGMainWindow::slotObjectsNewAnnotationDistance()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return;
    StartObjectPick(handler->GetAnnotationModule().New(XJString(), 2), 128, 307, "Pos. 1",
                    XJ_PICK_NODE, 7);
}

// As for the distance, the pick starts at the first position, here with property 318 and mode 9.
void NGMainWindow::slotObjectsNewAnnotationAngle()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return;
    StartObjectPick(handler->GetAnnotationModule().New(XJString(), 5), 128, 318, "Pos. 1",
                    XJ_PICK_NODE, 9);
}

// Every entry needs an active view case, and only that.
#define NG_OBJECTS_REFRESH(slot, action)                                                        \
    void NGMainWindow::slot()                                                                   \
    {                                                                                           \
        if (action)                                                                             \
            action->setEnabled(NGGetActiveViewCase() != nullptr);                               \
    }
// These expansions define the refresh slots that CreateObjectsMenu connects. A new entry needs a
// table row, a slot and a line here. The null test in the macro lets a slot run before the menu is
// built, provided the member starts out null.
NG_OBJECTS_REFRESH(slotObjectsNewCutplane_R, m_pActionObjectsNewCutplane)
NG_OBJECTS_REFRESH(slotObjectsNewIsoSurface_R, m_pActionObjectsNewIsoSurface)
NG_OBJECTS_REFRESH(slotObjectsNewIsoVolume_R, m_pActionObjectsNewIsoVolume)
NG_OBJECTS_REFRESH(slotObjectsNewParticleTrace_R, m_pActionObjectsNewParticleTrace)
NG_OBJECTS_REFRESH(slotObjectsNewParticleTraceBox_R, m_pActionObjectsNewParticleTraceBox)
NG_OBJECTS_REFRESH(slotObjectsNewAnnotationNote_R, m_pActionObjectsNewAnnotationNote)
NG_OBJECTS_REFRESH(slotObjectsNewAnnotationDistance_R, m_pActionObjectsNewAnnotationDistance)
NG_OBJECTS_REFRESH(slotObjectsNewAnnotationAngle_R, m_pActionObjectsNewAnnotationAngle)
#undef NG_OBJECTS_REFRESH
