/*
 * Divides a frame into one to four panes, each with a view widget, and spreads a view manager's
 * views over them. SetLayoutByID looks up the flags for SetLayout, which collects the view IDs,
 * lets BuildLayout delete and recreate the widgets, and then calls AssignViews. A pane's index is
 * its place in both m_pViewWidgets and m_pContainers, and the code that builds, fills and looks up
 * panes has to agree on that numbering. Containers draw a coloured frame that marks the current
 * view; it is refreshed after views are assigned and whenever a view widget signals a change of
 * the active view.
 */
#include "XJQViewports.h"

#include "XJQAPIViewWidget.h"
#include "XJQWidgetUtils.h"

#include <QChildEvent>
#include <QHBoxLayout>
#include <QSplitter>

#include "XJOArray.h"
#include "XJOView.h"
#include "XJOViewManager.h"

namespace xjq_viewports_impl
{
// Orientation 1 stacks the two halves of the main splitter, 0 puts them side by side. A sub flag
// divides that half again, across the main direction: layout 4, {true, 1, false, true}, has one
// pane above and two side by side below.
struct LayoutFlags
{
    bool split;
    int orientation;
    bool firstSub;
    bool secondSub;
};

// Layouts 1 .. 9 at indices 0 .. 8.
const LayoutFlags kLayouts[9] = {
    {false, 1, false, false}, {true, 1, false, false}, {true, 0, false, false},
    {true, 1, false, true},   {true, 1, true, false},  {true, 0, false, true},
    {true, 0, true, false},   {true, 1, true, true},   {true, 0, true, true}};

// The reverse of the kLayouts lookup. Entry 0 is skipped because an unsplit layout is 1 whatever
// the other flags say; the remaining eight entries cover each combination of the three flags, and
// any orientation other than 0 counts as 1.
int LayoutIDOf(bool split, int orientation, bool firstSub, bool secondSub)
{
    if (!split)
        return 1;
    for (int i = 1; i < 9; ++i)
        if (kLayouts[i].orientation == (orientation ? 1 : 0) && kLayouts[i].firstSub == firstSub &&
            kLayouts[i].secondSub == secondSub)
            return i + 1;
    return 0;
}

bool Contains(const XJIntArray& list, int value)
{
    for (int i = 0; i < list.GetNumItems(); ++i)
        if (list[i] == value)
            return true;
    return false;
}

// Keeps the order of first insertion, on which SetLayout relies to put the shown views first.
void AddUnique(XJIntArray& list, int value)
{
    if (!Contains(list, value))
        list.Add(value);
}

Qt::Orientation QtOrientation(int orientation)
{
    return orientation ? Qt::Vertical : Qt::Horizontal;
}
} // namespace xjq_viewports_impl

// -- container -------------------------------------------------------------

XJQVPWidgetContainer::XJQVPWidgetContainer(QWidget* parent, const char* name)
    : QFrame(parent), m_pViewWidget(nullptr), m_bActive(false), m_bShowFrame(true),
      m_iFrameWidth(2), m_activeColor(105, 255, 105), m_inactiveColor(100, 100, 100)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(m_iFrameWidth);
    setMidLineWidth(0);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QPalette p = palette();
    // A plain QFrame draws its line in the WindowText colour, so the palette is what sets the
    // frame colour.
    p.setColor(QPalette::WindowText, m_inactiveColor);
    setPalette(p);
}

QColor XJQVPWidgetContainer::GetFrameColor() const
{
    return palette().color(QPalette::WindowText);
}

// Passing null only forgets the widget; it neither removes nor deletes it.
void XJQVPWidgetContainer::SetViewWidget(XJQAPIViewWidget* widget)
{
    m_pViewWidget = widget;
    if (widget)
        layout()->addWidget(widget);
}

XJView* XJQVPWidgetContainer::GetView() const
{
    return m_pViewWidget ? m_pViewWidget->GetView() : nullptr;
}

// The state is stored even while the frame is hidden, so that SetShowFrame can apply the right
// colour later. Force repeats the colouring when the state has not changed.
void XJQVPWidgetContainer::SetActive(bool active, bool force)
{
    if (!force && active == m_bActive)
        return;
    m_bActive = active;
    if (!m_bShowFrame)
        return;
    // The earlier setting is put back afterwards, so a view widget whose updates were off stays
    // that way.
    const bool updates = m_pViewWidget && m_pViewWidget->updatesEnabled();
    if (m_pViewWidget)
        m_pViewWidget->setUpdatesEnabled(false);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, active ? m_activeColor : m_inactiveColor);
    setPalette(p);
    if (m_pViewWidget)
        m_pViewWidget->setUpdatesEnabled(updates);
}

// A container without a view counts as inactive.
void XJQVPWidgetContainer::RefreshActive(bool force)
{
    XJView* view = GetView();
    SetActive(view && view->IsCurrentInManager(), force);
}

// Hides the frame by setting the line width to 0, while m_iFrameWidth keeps the wanted width. A
// SetFrameWidth(3) made while hidden is thus only stored, and takes effect on the next show.
void XJQVPWidgetContainer::SetShowFrame(bool show)
{
    if (show == m_bShowFrame)
        return;
    m_bShowFrame = show;
    if (m_iFrameWidth == 0)
        return;
    if (show)
    {
        if (lineWidth() != m_iFrameWidth)
            setLineWidth(m_iFrameWidth);
        // Forced, because the state itself is unchanged but its colour may not have been applied
        // while hidden.
        SetActive(m_bActive, true);
    }
    else if (lineWidth() != 0)
        setLineWidth(0);
}

void XJQVPWidgetContainer::SetFrameWidth(int width)
{
    if (width == m_iFrameWidth)
        return;
    m_iFrameWidth = width;
    if (m_bShowFrame && lineWidth() != width)
        setLineWidth(width);
}

// Follows view widgets that come and go without SetViewWidget. A child being removed may already
// be partly destroyed, so its class can no longer be asked: any widget that leaves clears the
// pointer.
void XJQVPWidgetContainer::childEvent(QChildEvent* event)
{
    QFrame::childEvent(event);
    if (!event->child() || !event->child()->isWidgetType())
        return;
    // A child announces itself before its own class is built; it is known
    // as a view widget once polished.
    if (event->type() == QEvent::ChildPolished)
    {
        if (auto* widget = qobject_cast<XJQAPIViewWidget*>(event->child()))
            m_pViewWidget = widget;
    }
    else if (event->type() == QEvent::ChildRemoved)
        m_pViewWidget = nullptr;
}

// -- viewports -------------------------------------------------------------

XJQViewports::XJQViewports(QWidget* parent, const char* name)
    : QFrame(parent), m_bUseContainers(true), m_iLayoutID(0), m_pViewWidgets{}, m_pContainers{},
      m_pSplitterMain(nullptr), m_pSplitterSub1(nullptr), m_pSplitterSub2(nullptr),
      m_pLayout(nullptr)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void XJQViewports::SetLayoutByID(int id, XJViewManager* viewManager, bool keepShownViews)
{
    // An id of 0 rebuilds the present layout. Before the first layout that is 0 as well, and the
    // range check below then returns without doing anything.
    if (id == 0)
        id = m_iLayoutID;
    if (id < 1 || id > 9)
        return;
    const xjq_viewports_impl::LayoutFlags& f = xjq_viewports_impl::kLayouts[id - 1];
    SetLayout(f.split, f.orientation, f.firstSub, f.secondSub, viewManager, keepShownViews);
}

// The IDs must be collected before BuildLayout, which deletes the widgets that GetView reads.
void XJQViewports::SetLayout(bool split, int orientation, bool firstSub, bool secondSub,
                             XJViewManager* viewManager, bool keepShownViews)
{
    XJIntArray ids;
    if (viewManager)
    {
        // Views on show go first and so keep their places. If panes show 7 and 3 and the manager
        // holds 1, 3 and 7, the list becomes 7, 3, 1.
        if (keepShownViews)
            for (int i = 0; i < 4; ++i)
                if (XJView* view = GetView(i))
                    xjq_viewports_impl::AddUnique(ids, view->GetID());
        for (int i = 0; i < viewManager->GetNumViews(); ++i)
            if (XJView* view = viewManager->GetView(i))
                xjq_viewports_impl::AddUnique(ids, view->GetID());
    }
    BuildLayout(split, orientation, firstSub, secondSub);
    if (viewManager)
    {
        AssignViews(viewManager, &ids, nullptr);
        RefreshActiveViewState();
    }
    show();
}

// Creates pane number index and returns its outermost widget, the one the splitter has to hold:
// the container if containers are in use, else the view widget itself.
QWidget* XJQViewports::AddPane(QWidget* parent, int index)
{
    if (m_bUseContainers)
    {
        XJQVPWidgetContainer* container = CreateContainer(parent, index);
        m_pContainers[index] = container;
        m_pViewWidgets[index] = CreateViewWidget(container, index);
        // Needed although childEvent also finds the widget: that happens only once the child is
        // polished, and the widget must also enter the container's layout.
        container->SetViewWidget(m_pViewWidgets[index]);
        return container;
    }
    m_pViewWidgets[index] = CreateViewWidget(parent, index);
    return m_pViewWidgets[index];
}

// Tears down the old panes, builds the new ones and returns their number. Views are not carried
// over; AssignViews has to fill the panes afterwards. The frame is left hidden, and SetLayout
// shows it again.
int XJQViewports::BuildLayout(bool split, int orientation, bool firstSub, bool secondSub)
{
    hide();
    if (m_pSplitterMain)
    {
        // The sub splitters, containers and view widgets are descendants of the main splitter and
        // are deleted with it, so they must not be deleted one by one.
        for (auto& widget : m_pViewWidgets)
            widget = nullptr;
        delete m_pSplitterMain;
    }
    else if (m_pContainers[0])
        delete m_pContainers[0];
    else if (m_pViewWidgets[0])
        delete m_pViewWidgets[0];
    // A widget can have only one layout, so the old one has to go before the new QHBoxLayout is
    // set on this frame.
    delete m_pLayout;
    for (int i = 0; i < 4; ++i)
    {
        m_pViewWidgets[i] = nullptr;
        m_pContainers[i] = nullptr;
    }
    m_pSplitterMain = m_pSplitterSub1 = m_pSplitterSub2 = nullptr;
    m_pLayout = nullptr;
    // Stays 0 until the new layout is complete.
    m_iLayoutID = 0;

    int count = 0;
    if (!split)
    {
        // A single pane gets no container even when containers are in use, so it has no active
        // frame.
        m_pViewWidgets[0] = CreateViewWidget(this, 0);
        count = 1;
    }
    else
    {
        using xjq_viewports_impl::QtOrientation;
        m_pSplitterMain = new QSplitter(QtOrientation(orientation), this);
        m_pSplitterMain->setObjectName(QStringLiteral("m_pSplitterMain"));
        m_pSplitterMain->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Panes are numbered row by row. With stacked halves the first half is the top row and
        // holds 0 and 1; with halves side by side it is the left column, whose lower pane comes
        // after the whole top row and is therefore 2.
        const int secondIndex = orientation ? 1 : 2;
        if (firstSub)
        {
            // QSplitter takes in a widget created as its child, so this becomes the first half
            // without an addWidget call.
            m_pSplitterSub1 = new QSplitter(QtOrientation(!orientation), m_pSplitterMain);
            m_pSplitterSub1->setObjectName(QStringLiteral("m_pSplitterSub1"));
            m_pSplitterSub1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            m_pSplitterSub1->addWidget(AddPane(m_pSplitterSub1, 0));
            m_pSplitterSub1->addWidget(AddPane(m_pSplitterSub1, secondIndex));
            count = 2;
        }
        else
        {
            m_pSplitterMain->addWidget(AddPane(m_pSplitterMain, 0));
            count = 1;
        }
        // Stacked halves continue after the panes made so far; side by side, the right half starts
        // at 1, the second pane of the top row. With both halves divided side by side, the left
        // one has 0 and 2 and the right one 1 and 3. In each layout the indices run from 0 without
        // gaps.
        const int next = orientation ? count : 1;
        if (secondSub)
        {
            m_pSplitterSub2 = new QSplitter(QtOrientation(!orientation), m_pSplitterMain);
            m_pSplitterSub2->setObjectName(QStringLiteral("m_pSplitterSub2"));
            m_pSplitterSub2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            m_pSplitterMain->addWidget(m_pSplitterSub2);
            m_pSplitterSub2->addWidget(AddPane(m_pSplitterSub2, next));
            m_pSplitterSub2->addWidget(AddPane(m_pSplitterSub2, count + 1));
            count += 2;
        }
        else
        {
            m_pSplitterMain->addWidget(AddPane(m_pSplitterMain, next));
            count += 1;
        }
    }

    for (int i = 0; i < 4; ++i)
    {
        if (m_pViewWidgets[i])
            m_pViewWidgets[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        if (m_pContainers[i])
            m_pContainers[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    m_pLayout = new QHBoxLayout(this);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->addWidget(m_pSplitterMain ? static_cast<QWidget*>(m_pSplitterMain)
                                         : static_cast<QWidget*>(m_pViewWidgets[0]));
    if (m_pSplitterSub1)
        XJQSetSplitterRatio(m_pSplitterSub1, 1.0f, 1.0f);
    if (m_pSplitterSub2)
        XJQSetSplitterRatio(m_pSplitterSub2, 1.0f, 1.0f);
    if (m_pSplitterMain)
        XJQSetSplitterRatio(m_pSplitterMain, 1.0f, 1.0f);
    // Only containers show the active state, so without them nothing is connected. The signal and
    // slot are named as text and matched at run time: renaming either one still compiles but
    // breaks the connection.
    if (m_bUseContainers)
        for (int i = 0; i < count; ++i)
            if (m_pViewWidgets[i])
                connect(m_pViewWidgets[i], SIGNAL(signalActiveViewChanged()), this,
                        SLOT(slotRefreshActiveViewStateFromAPI()));
    m_iLayoutID = xjq_viewports_impl::LayoutIDOf(split, orientation, firstSub, secondSub);
    return count;
}

// Puts views into the panes in list order. The list is viewIDs if given, even when empty, else all
// views of the manager; panes left over stay empty. Without a manager every pane is emptied.
void XJQViewports::AssignViews(XJViewManager* viewManager, XJIntArray* viewIDs,
                               XJIntArray* preferredIDs)
{
    using xjq_viewports_impl::Contains;
    const int n = GetNumViewWidgets();
    XJIntArray list;
    if (viewIDs)
        list = *viewIDs;
    else if (viewManager)
        for (int i = 0; i < viewManager->GetNumViews(); ++i)
            if (XJView* view = viewManager->GetView(i))
                xjq_viewports_impl::AddUnique(list, view->GetID());

    XJIntArray order;
    // Preferred IDs decide which views get a pane, but the list decides their order. With two
    // panes, a list of 1, 2, 3, 4 and preferred 9, 4, 2, the unknown 9 is skipped without using up
    // a place, and the order becomes 2, 4, 1, 3.
    if (preferredIDs)
    {
        XJIntArray kept;
        for (int i = 0; i < list.GetNumItems(); ++i)
            if (list[i] != -1)
                kept.Add(list[i]);
        XJIntArray preferred;
        for (int i = 0; i < preferredIDs->GetNumItems() && preferred.GetNumItems() < n; ++i)
            if (Contains(kept, (*preferredIDs)[i]))
                preferred.Add((*preferredIDs)[i]);
        for (int i = 0; i < kept.GetNumItems(); ++i)
            if (Contains(preferred, kept[i]))
                order.Add(kept[i]);
        for (int i = 0; i < kept.GetNumItems(); ++i)
            if (!Contains(preferred, kept[i]))
                order.Add(kept[i]);
    }
    else
        order = list;

    // All panes are emptied first, so a view that moves to another pane is never set in two at
    // once.
    for (int i = 0; i < n && i < 4; ++i)
        if (m_pViewWidgets[i])
            m_pViewWidgets[i]->SetView(nullptr);
    for (int j = 0; j < n && j < 4 && j < order.GetNumItems(); ++j)
    {
        // An ID the manager does not find leaves its pane empty; later views do not move up.
        XJView* view = viewManager ? viewManager->FindViewByID(order[j]) : nullptr;
        if (view && m_pViewWidgets[j])
            m_pViewWidgets[j]->SetView(view);
    }
    // KeepCurrentViewShown has already refreshed the frames when it returns true.
    if (!KeepCurrentViewShown(viewManager))
        RefreshActiveViewState();
}

// Makes sure the manager's current view is one that can be seen. If it is not on show, the first
// shown ID in the recent-use list becomes current: with that list at 5, 3, 8 and panes showing 8
// and 3, view 3 is chosen. Returns true only if it changed the current view.
bool XJQViewports::KeepCurrentViewShown(XJViewManager* viewManager)
{
    if (!viewManager)
        return false;
    const XJView* current = viewManager->GetCurrentView();
    if (current && FindViewWidgetIndex(current->GetID()) >= 0)
        return false;
    const XJIntArray used = viewManager->GetViewIDsByRecentUse();
    for (int i = 0; i < used.GetNumItems(); ++i)
        if (FindViewWidgetIndex(used[i]) >= 0)
        {
            viewManager->SetCurrentViewByID(used[i], true);
            RefreshActiveViewState();
            return true;
        }
    return false;
}

void XJQViewports::RefreshActiveViewState()
{
    for (XJQVPWidgetContainer* container : m_pContainers)
        if (container)
            container->RefreshActive(false);
}

// The title goes to the container where there is one, else to the bare view widget; a pane without
// a view gets an empty title.
void XJQViewports::RefreshTitles()
{
    for (int i = 0; i < 4; ++i)
    {
        QWidget* box = m_pContainers[i];
        if (!box)
            box = m_pViewWidgets[i];
        if (!box)
            continue;
        XJView* view = GetView(i);
        box->setWindowTitle(view ? QString::fromLocal8Bit(~view->GetTitle()) : QString());
    }
}

void XJQViewports::slotRefreshActiveViewStateFromAPI()
{
    RefreshActiveViewState();
}

XJQAPIViewWidget* XJQViewports::CreateViewWidget(QWidget* parent, int index)
{
    const QByteArray name = QStringLiteral("pAPIViewWidgets%1").arg(index).toLatin1();
    return new XJQAPIViewWidget(true, parent, name.constData());
}

XJQVPWidgetContainer* XJQViewports::CreateContainer(QWidget* parent, int index)
{
    const QByteArray name = QStringLiteral("pVPWidgetContainer%1").arg(index).toLatin1();
    return new XJQVPWidgetContainer(parent, name.constData());
}

// Derived from the splitters: two halves, plus one for each divided half, so layout 8 gives 4.
// Without a main splitter it is one pane, or none before the first layout.
int XJQViewports::GetNumViewWidgets() const
{
    if (!m_pSplitterMain)
        return m_iLayoutID == 0 ? 0 : 1;
    return 2 + (m_pSplitterSub1 ? 1 : 0) + (m_pSplitterSub2 ? 1 : 0);
}

XJView* XJQViewports::GetView(int index) const
{
    if (index < 0 || index > 3 || !m_pViewWidgets[index])
        return nullptr;
    return m_pViewWidgets[index]->GetView();
}

// Maps a grid position to the pane numbering of BuildLayout, so the two must change together.
// Along the main direction any value other than 0 means the second half; across it only 0 and 1
// are valid, and 1 needs that half to be divided. In layout 4, (0,0) is pane 0, (0,1) gives null,
// (1,0) is pane 1 and (1,1) is pane 2.
XJQAPIViewWidget* XJQViewports::GetViewWidgetAt(int row, int column) const
{
    int index = -1;
    if (!m_pSplitterMain)
        index = (row == 0 && column == 0) ? 0 : -1;
    else if (m_pSplitterMain->orientation() == Qt::Vertical)
    {
        const int r = row != 0 ? 1 : 0;
        if (column == 0)
            index = r == 0 ? 0 : (m_pSplitterSub1 ? 2 : 1);
        else if (column == 1)
            index = r == 0 ? (m_pSplitterSub1 ? 1 : -1)
                           : (m_pSplitterSub2 ? (m_pSplitterSub1 ? 3 : 2) : -1);
    }
    else
    {
        const int c = column != 0 ? 1 : 0;
        if (row == 0)
            index = c == 0 ? 0 : 1;
        else if (row == 1)
            index = c == 0 ? (m_pSplitterSub1 ? 2 : -1)
                           : (m_pSplitterSub2 ? (m_pSplitterSub1 ? 3 : 2) : -1);
    }
    return index < 0 ? nullptr : m_pViewWidgets[index];
}

int XJQViewports::FindViewWidgetIndex(int viewID) const
{
    for (int i = 0; i < 4; ++i)
        if (XJView* view = GetView(i))
            if (view->GetID() == viewID)
                return i;
    return -1;
}

// Returns the pane with the lowest index that shows no view, or null when all are taken.
XJQAPIViewWidget* XJQViewports::FindFreeViewWidget() const
{
    for (XJQAPIViewWidget* widget : m_pViewWidgets)
        if (widget && !widget->GetView())
            return widget;
    return nullptr;
}

void XJQViewports::RepaintAll()
{
    for (int i = 0; i < 4; ++i)
        if (m_pViewWidgets[i])
        {
            m_pViewWidgets[i]->update();
            if (m_pContainers[i])
                m_pContainers[i]->update();
        }
}
