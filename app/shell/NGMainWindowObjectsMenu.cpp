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

#include <QColor>
#include <QIcon>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace ng_objects_menu
{

// The Objects page of the project workspace.
const int kObjectsPage = 4;

// One image of the strip: the object, with a small yellow star for "new".
QIcon ObjectIcon(int index)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    switch (index)
    {
    case 0: // note
        painter.drawText(QRect(0, 4, 16, 12), Qt::AlignCenter, QStringLiteral("ABC"));
        break;
    case 1: // ruler
        painter.setBrush(QColor(230, 200, 120));
        painter.drawRect(1, 9, 14, 4);
        for (int x = 3; x < 15; x += 3)
            painter.drawLine(x, 9, x, 11);
        break;
    case 2: // set square
        painter.setBrush(QColor(120, 200, 230));
        painter.drawPolygon(QPolygon({QPoint(2, 14), QPoint(14, 14), QPoint(2, 4)}));
        break;
    case 3: // plane
        painter.setBrush(QColor(80, 160, 240));
        painter.drawPolygon(QPolygon({QPoint(1, 12), QPoint(9, 15), QPoint(15, 8), QPoint(6, 6)}));
        break;
    case 4: // traces from a seed
        painter.setPen(QColor(40, 120, 220));
        painter.drawArc(2, 4, 14, 14, 90 * 16, 90 * 16);
        painter.drawArc(2, 8, 14, 14, 90 * 16, 90 * 16);
        break;
    case 5: // box of particles
        painter.drawRect(2, 6, 9, 9);
        painter.setBrush(QColor(40, 120, 220));
        painter.drawEllipse(4, 8, 2, 2);
        painter.drawEllipse(7, 11, 2, 2);
        break;
    case 6: // green blob
    case 7: // red blob
        painter.setBrush(index == 6 ? QColor(40, 180, 60) : QColor(220, 40, 40));
        painter.drawEllipse(1, 5, 12, 10);
        break;
    default:
        break;
    }
    painter.setPen(QColor(200, 160, 0));
    painter.setBrush(QColor(255, 230, 0));
    painter.drawPolygon(QPolygon({QPoint(13, 0), QPoint(14, 2), QPoint(16, 3), QPoint(14, 4),
                                  QPoint(13, 6), QPoint(12, 4), QPoint(10, 3), QPoint(12, 2)}));
    painter.end();
    return QIcon(pixmap);
}

bool Created(unsigned int result)
{
    // 256 and 257 are the command language's successes.
    return result == 256 || result == 257;
}

} // namespace ng_objects_menu

void NGMainWindow::CreateObjectsMenu()
{
    using ng_objects_menu::ObjectIcon;
    struct Row
    {
        XJQAction** action;
        const char* text;
        int icon;
        void (NGMainWindow::*slot)();
        void (NGMainWindow::*refresh)();
    } rows[] = {
        {&m_pActionObjectsNewCutplane, "New Cutplane", 3, &NGMainWindow::slotObjectsNewCutplane,
         &NGMainWindow::slotObjectsNewCutplane_R},
        {&m_pActionObjectsNewIsoSurface, "New Iso-Surface", 6,
         &NGMainWindow::slotObjectsNewIsoSurface, &NGMainWindow::slotObjectsNewIsoSurface_R},
        {&m_pActionObjectsNewIsoVolume, "New Iso-Volume", 7, &NGMainWindow::slotObjectsNewIsoVolume,
         &NGMainWindow::slotObjectsNewIsoVolume_R},
        {&m_pActionObjectsNewParticleTrace, "New Particle Trace", 4,
         &NGMainWindow::slotObjectsNewParticleTrace, &NGMainWindow::slotObjectsNewParticleTrace_R},
        {&m_pActionObjectsNewParticleTraceBox, "New Particle Trace Box", 5,
         &NGMainWindow::slotObjectsNewParticleTraceBox,
         &NGMainWindow::slotObjectsNewParticleTraceBox_R},
        {&m_pActionObjectsNewAnnotationNote, "New Annotation: Note", 0,
         &NGMainWindow::slotObjectsNewAnnotationNote, &NGMainWindow::slotObjectsNewAnnotationNote_R},
        {&m_pActionObjectsNewAnnotationDistance, "New Annotation: Distance measurement", 1,
         &NGMainWindow::slotObjectsNewAnnotationDistance,
         &NGMainWindow::slotObjectsNewAnnotationDistance_R},
        {&m_pActionObjectsNewAnnotationAngle, "New Annotation: Angle measurement", 2,
         &NGMainWindow::slotObjectsNewAnnotationAngle,
         &NGMainWindow::slotObjectsNewAnnotationAngle_R}};
    for (Row& row : rows)
        *row.action = new XJQAction(tr(row.text), ObjectIcon(row.icon), tr(row.text),
                                    QKeySequence(), this, nullptr, false);
    for (Row& row : rows)
    {
        connect(*row.action, &QAction::triggered, this, row.slot);
        connect(*row.action, &XJQAction::signalRefreshState, this, row.refresh);
    }
    m_pObjectsMenu = new XJQPopupMenu(this);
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

void NGMainWindow::StartObjectPick(unsigned int created, int kind, int propertyID,
                                   const char* prompt, int itemType, int mode)
{
    if (NGUILink* link = NGGetUILink())
        link->ShowProjectWorkspacePage(ng_objects_menu::kObjectsPage);
    // A create that failed selected nothing new: a pick now would move
    // whatever object the class had selected before.
    if (!ng_objects_menu::Created(created))
        return;
    NGObjectClass* objects = NGGetViewCaseObjectClass(kind);
    NGViewManager* views = NGGetAppViewManager();
    if (!objects || !views)
        return;
    views->SetObjectPickMode(propertyID, XJString(tr(prompt).toUtf8().constData()), itemType, mode,
                             objects);
    if (NGUILink* link = NGGetUILink())
        link->SetPropertyWidgetToggle(propertyID, true);
}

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

void NGMainWindow::slotObjectsNewParticleTraceBox()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return;
    handler->GetParticleTraceModule().New(XJString(), 4);
    if (NGUILink* link = NGGetUILink())
        link->ShowProjectWorkspacePage(ng_objects_menu::kObjectsPage);
}

void NGMainWindow::slotObjectsNewParticleTrace()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return;
    StartObjectPick(handler->GetParticleTraceModule().New(XJString(), 1), 4096, 1700, "Seed point",
                    XJ_PICK_3D_COORDINATE, 6);
}

void NGMainWindow::slotObjectsNewAnnotationNote()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return;
    StartObjectPick(handler->GetAnnotationModule().New(XJString(), 1), 128, 305, "Position",
                    XJ_PICK_NODE, 6);
}

void NGMainWindow::slotObjectsNewAnnotationDistance()
{
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return;
    StartObjectPick(handler->GetAnnotationModule().New(XJString(), 2), 128, 307, "Pos. 1",
                    XJ_PICK_NODE, 7);
}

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
NG_OBJECTS_REFRESH(slotObjectsNewCutplane_R, m_pActionObjectsNewCutplane)
NG_OBJECTS_REFRESH(slotObjectsNewIsoSurface_R, m_pActionObjectsNewIsoSurface)
NG_OBJECTS_REFRESH(slotObjectsNewIsoVolume_R, m_pActionObjectsNewIsoVolume)
NG_OBJECTS_REFRESH(slotObjectsNewParticleTrace_R, m_pActionObjectsNewParticleTrace)
NG_OBJECTS_REFRESH(slotObjectsNewParticleTraceBox_R, m_pActionObjectsNewParticleTraceBox)
NG_OBJECTS_REFRESH(slotObjectsNewAnnotationNote_R, m_pActionObjectsNewAnnotationNote)
NG_OBJECTS_REFRESH(slotObjectsNewAnnotationDistance_R, m_pActionObjectsNewAnnotationDistance)
NG_OBJECTS_REFRESH(slotObjectsNewAnnotationAngle_R, m_pActionObjectsNewAnnotationAngle)
#undef NG_OBJECTS_REFRESH
