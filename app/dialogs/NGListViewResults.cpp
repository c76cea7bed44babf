/*
 * Shows a view case's results as rows under scalar, vector and displacement groups, marks how the
 * case uses them, and turns clicks and menu choices into changes of that use. FillResults builds
 * the rows from the meta data. ReadCaseUse takes a fresh snapshot of what the case draws, and the
 * icons, the click handling and the menu work from it. Icons are refreshed lazily:
 * RequestIconUpdate sets a flag and the next paint does the work. The workspace's tree runs
 * commands or sets object properties, while the selection dialog's tree lets a single row be
 * selected.
 */
#include "NGListViewResults.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGUILink.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"
#include "NGWorkspaceCommands.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrameSetManager.h"
#include "XJOStringArray.h"

#include <QHeaderView>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <set>

namespace ng_list_view_results
{
// Latin-1 in this direction matches the toLatin1 in CreateContextMenu, so a result name survives
// the way into a row's text and back.
QString ToQ(const XJString& text)
{
    return QString::fromLatin1(~text);
}

// Kinds 0, 1 and 2 are the indices used throughout for the groups, the maps and the command
// tables. Other kinds give null, so callers check the range first or test the pointer.
const XJDataResultInfoINPArray* List(const XJDatabaseMetaData* meta, int kind)
{
    switch (kind)
    {
    case 0:
        return &meta->m_apScalarInfo;
    case 1:
        return &meta->m_apVectorInfo;
    case 2:
        return &meta->m_apDisplacementInfo;
    default:
        return nullptr;
    }
}

bool Contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Negative ids stand for no result and are dropped here, so callers can pass whatever a manager
// returns. A result used by several objects is listed once.
void AddUnique(std::vector<int>& ids, int id)
{
    if (id >= 0 && !Contains(ids, id))
        ids.push_back(id);
}

// Small drawn icons; their look is ours to choose.
QIcon MakeIcon(int icon, int size)
{
    // A very small font must not leave the drawing box empty; at 8 pixels it is still 6 wide.
    size = std::max(8, size);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QRectF box(1, 1, size - 2, size - 2);
    auto fringes = [&](const QRectF& r)
    {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, Qt::red);
        g.setColorAt(0.5, Qt::green);
        g.setColorAt(1, Qt::blue);
        p.fillRect(r, g);
    };
    auto contours = [&](const QRectF& r)
    {
        p.setPen(QPen(Qt::black, 1));
        for (int i = 1; i <= 3; ++i)
        {
            // The lines sit at a quarter, half and three quarters of the height. For size 16 the
            // box runs from 1 to 15, which puts them at 4.5, 8 and 11.5.
            const qreal y = r.top() + r.height() * i / 4.0;
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        }
    };
    switch (icon)
    {
    case NGResultItem::kFringesIcon:
        fringes(box);
        break;
    case NGResultItem::kContourLinesIcon:
        contours(box);
        break;
    case NGResultItem::kFringesAndContourLinesIcon:
        // The gradient goes first, since it fills the whole box and would cover the lines.
        fringes(box);
        contours(box);
        break;
    case NGResultItem::kVectorsIcon:
        p.setPen(QPen(Qt::darkBlue, 1.5));
        p.drawLine(box.bottomLeft(), box.topRight());
        p.drawLine(box.topRight(), QPointF(box.right() - size / 3.0, box.top()));
        p.drawLine(box.topRight(), QPointF(box.right(), box.top() + size / 3.0));
        break;
    case NGResultItem::kDisplacementIcon:
        p.setPen(QPen(Qt::darkGreen, 1.5));
        // The solid box sits at the lower left and the dotted one is shifted up and right by a
        // third of the size, so the two overlap in the middle.
        p.drawRect(box.adjusted(0, size / 3.0, -size / 3.0, 0));
        p.setPen(QPen(Qt::darkGreen, 1, Qt::DotLine));
        p.drawRect(box.adjusted(size / 3.0, 0, 0, -size / 3.0));
        break;
    default:
        // For kNoIcon the empty icon is the result wanted: setting it removes the row's earlier
        // icon.
        return QIcon();
    }
    return QIcon(pixmap);
}

NGViewCase* FindCase(int id)
{
    XJFrameSetManager* manager = NGGetFrameSetManager();
    if (!manager || id < 0)
        return nullptr;
    // A frame set with this id that is not a view case gives null as well.
    return dynamic_cast<NGViewCase*>(manager->FindFrameSet(id));
}

// Prefers the name held by the object class and falls back to the manager's name if the case, the
// class or the object is not found. The menu later selects the object by this name.
XJString DerivedName(NGViewCase* viewCase, int kind, int id, const XJString& fallback)
{
    NGObjectClassManager* classes = viewCase ? viewCase->GetOCManager() : nullptr;
    NGObjectClass* objectClass = classes ? classes->FindByType(kind) : nullptr;
    NGPropertiesObject* object = objectClass ? objectClass->FindPropertiesObject(id) : nullptr;
    return object ? object->GetName() : fallback;
}
} // namespace ng_list_view_results

// -- items -----------------------------------------------------------------------

NGResultItem::NGResultItem(int resultID, int kind, NGListView* parent, const QString& text)
    : NGListViewItem(resultID, parent, text), m_iKind(kind), m_bInUse(false), m_iIcon(kNoIcon)
{
}

// FillResults gives its group headings the id -1. The click, icon and menu code tests for it to
// tell a heading from a result.
NGResultItem::NGResultItem(int resultID, int kind, NGListViewItem* parent, const QString& text)
    : NGListViewItem(resultID, parent, text), m_iKind(kind), m_bInUse(false), m_iIcon(kNoIcon)
{
}

void NGResultItem::SetIconKind(int icon, int size)
{
    // Rows keep their icon until its kind changes, so repeated refreshes do not draw pixmaps
    // again. A new size alone has no effect.
    if (icon == m_iIcon)
        return;
    m_iIcon = icon;
    setIcon(0, ng_list_view_results::MakeIcon(icon, size));
}

// -- base -------------------------------------------------------------------------

NGListViewResultsBase::NGListViewResultsBase(int viewCaseID, QWidget* parent, const char* name,
                                             Qt::WindowFlags flags)
    : NGListView(parent, name), m_iViewCaseID(viewCaseID), m_bIconUpdatePending(false)
{
    if (flags)
        setWindowFlags(flags);
    setColumnCount(1);
    setHeaderLabels(QStringList(tr("Name")));
    header()->hide();
    header()->setStretchLastSection(true);
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    policy.setVerticalPolicy(QSizePolicy::Expanding);
    setSizePolicy(policy);
    setRootIsDecorated(true);
    // Clicks act through slots here and not through a selection; NGListViewResultsSelection sets
    // its own mode after this constructor has run.
    setSelectionMode(QAbstractItemView::NoSelection);
}

NGListViewResultsBase::~NGListViewResultsBase() = default;

// Works in three passes: make all three groups, fill them, then delete the empty ones. A group can
// be judged empty only after AddResultItems has run for its kind.
void NGListViewResultsBase::FillResults(const XJDatabaseMetaData* metaData,
                                        const XJDataStateInfo* state)
{
    // QT_TR_NOOP only marks the texts for translation; the tr call below looks them up when the
    // groups are made.
    static const char* const titles[3] = {QT_TR_NOOP("Scalars"), QT_TR_NOOP("Vectors"),
                                          QT_TR_NOOP("Displacements")};
    NGResultItem* groups[3];
    for (int kind = 0; kind < 3; ++kind)
    {
        groups[kind] = new NGResultItem(-1, kind, this, tr(titles[kind]));
        groups[kind]->SetSortKey(kind);
    }
    const XJIntArray* lists[3] = {nullptr, nullptr, nullptr};
    if (state)
    {
        lists[0] = state->m_paiScalarResultIDs;
        lists[1] = state->m_paiVectorResultIDs;
        lists[2] = state->m_paiDisplacementResultIDs;
    }
    for (int kind = 0; kind < 3; ++kind)
        AddResultItems(kind, metaData, lists[kind], groups[kind]);
    for (int kind = 0; kind < 3; ++kind)
        if (groups[kind]->childCount() == 0)
            delete groups[kind];
    SortBySortKey();
}

// Adds the rows of one kind below parent, or at the top level when parent is null. An info with
// parent id -1 becomes a direct child; the others hang below the row that m_maps holds for their
// parent id.
void NGListViewResultsBase::AddResultItems(int kind, const XJDatabaseMetaData* metaData,
                                           const XJIntArray* ids, NGListViewItem* parent)
{
    using namespace ng_list_view_results;
    if (!metaData || kind < 0 || kind > 2)
        return;
    const XJDataResultInfoINPArray& list = *List(metaData, kind);
    std::map<int, NGResultItem*>& map = m_maps[kind];
    XJIntArray chosen;
    XJDatabaseMetaData::GetResultInfoIndices(list, true, &chosen, ids);
    // The set drops repeated indices and keeps the rest in list order. Null entries and indices
    // out of range never get in.
    std::set<int> waiting;
    for (int i = 0; i < chosen.GetNumItems(); ++i)
        if (chosen[i] >= 0 && chosen[i] < list.GetNumItems() && list[chosen[i]])
            waiting.insert(chosen[i]);
    // Passes in list order: a child listed before its group waits for it.
    bool progress = true;
    // Example: entry 0 has parent 7 and entry 1 is result 7 with parent -1. The first pass skips 0
    // and makes 1, the second finds 7 in the map and makes 0. A pass that makes nothing ends the
    // loop, so an entry whose parent never appears is left out instead of looping forever.
    while (progress && !waiting.empty())
    {
        progress = false;
        for (auto it = waiting.begin(); it != waiting.end();)
        {
            const XJDataResultInfo* info = list[*it];
            NGResultItem* item = nullptr;
            if (info->m_iParentID == -1)
                item = parent ? new NGResultItem(info->m_iID, kind, parent, ToQ(info->m_sName))
                              : new NGResultItem(info->m_iID, kind, this, ToQ(info->m_sName));
            else
            {
                auto found = map.find(info->m_iParentID);
                if (found != map.end())
                    item = new NGResultItem(info->m_iID, kind, found->second, ToQ(info->m_sName));
            }
            if (!item)
            {
                ++it;
                continue;
            }
            // The key is the place in the meta data's list, so a row made in a later pass is still
            // sorted to its proper position.
            item->SetSortKey(*it);
            map[info->m_iID] = item;
            // erase returns the next valid iterator; advancing the erased one would be undefined.
            it = waiting.erase(it);
            progress = true;
        }
    }
    // Only leaves can be chosen.
    auto mark = [](QTreeWidgetItem* item, auto& self) -> void
    {
        if (item->childCount() > 0)
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        else
            item->setFlags(item->flags() | Qt::ItemIsSelectable);
        for (int i = 0; i < item->childCount(); ++i)
            self(item->child(i), self);
    };
    if (parent)
        mark(parent, mark);
    else
        for (int i = 0; i < topLevelItemCount(); ++i)
            mark(topLevelItem(i), mark);
    SortBySortKey();
}

// Several requests before the next paint cost a single refresh. The viewport is what has to be
// updated, as the tree paints there and not on its frame.
void NGListViewResultsBase::RequestIconUpdate()
{
    m_bIconUpdatePending = true;
    viewport()->update();
}

void NGListViewResultsBase::paintEvent(QPaintEvent* event)
{
    if (m_bIconUpdatePending)
    {
        // Cleared before the work, so that a request made during the update is kept for the next
        // paint. The update runs before the base class paints, which lets this paint show the new
        // icons already.
        m_bIconUpdatePending = false;
        UpdateResultIcons();
    }
    NGListView::paintEvent(event);
}

// Searches the list of the row's own kind. Null means no meta data, no row, a kind outside 0 to 2
// or an id that is not listed, and callers treat all of these alike.
const XJDataResultInfo* NGListViewResultsBase::GetResultInfo(const XJDatabaseMetaData* metaData,
                                                             const NGResultItem* item)
{
    if (!metaData || !item)
        return nullptr;
    const XJDataResultInfoINPArray* list = ng_list_view_results::List(metaData, item->GetKind());
    for (int i = 0; list && i < list->GetNumItems(); ++i)
        if ((*list)[i] && (*list)[i]->m_iID == item->GetID())
            return (*list)[i];
    return nullptr;
}

NGResultItem* NGListViewResultsBase::FindResultItem(int kind, int resultID) const
{
    if (kind < 0 || kind > 2)
        return nullptr;
    auto found = m_maps[kind].find(resultID);
    return found == m_maps[kind].end() ? nullptr : found->second;
}

// An id of -1 leaves the selection as it is. Any other id sets or clears each row in turn, so an
// id that matches none clears the selection.
void NGListViewResultsBase::SelectResult(int resultID)
{
    if (resultID == -1)
        return;
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it)
        if (NGListViewItem* item = Item(*it))
            item->setSelected(item->GetID() == resultID);
}

// Collects what the case shows directly and what its derived objects draw with. The lists are
// appended to, so use must be freshly made. On failure metaData is null, which GetResultInfo turns
// into a null result.
bool NGListViewResultsBase::ReadCaseUse(NGCaseResultUse& use) const
{
    using namespace ng_list_view_results;
    NGViewCase* viewCase = FindCase(m_iViewCaseID);
    const XJDatabase* database = viewCase ? viewCase->GetCurrentDatabase() : nullptr;
    use.metaData = database ? database->GetMetaData() : nullptr;
    if (!use.metaData)
        return false;
    use.fringeID = viewCase->GetFringeResultID();
    use.contourID = viewCase->GetContourResultID();
    use.displacementID = viewCase->GetDisplacementResultID();
    const XJIntArray& vectors = viewCase->GetVectorResultIDs();
    for (int i = 0; i < vectors.GetNumItems(); ++i)
        use.shownVectors.push_back(vectors[i]);
    if (const XJCutPlaneManager* m = viewCase->GetCutPlaneManager())
        for (int i = 0; i < m->GetNumCutPlanes(); ++i)
        {
            NGCaseResultUse::Derived d;
            // 32 is the object kind that CreateContextMenu gives for cutting planes as well; 64
            // and 8192 below pair up in the same way for iso surfaces and iso volumes. The numbers
            // must agree, since both places look up the object class by them.
            d.name = DerivedName(viewCase, 32, m->GetCutPlane(i)->GetID(), m->GetCutPlaneName(i));
            d.mapScalar = m->GetMapScalarResultID(i).resultID;
            d.mapVector = m->GetMapVectorResultID(i).resultID;
            AddUnique(use.derivedScalars, d.mapScalar);
            // Contour lines count for the in-use mark only. They are not stored in Derived, so
            // they tick no menu entry.
            AddUnique(use.derivedScalars, m->GetContourLinesResultID(i).resultID);
            AddUnique(use.derivedVectors, d.mapVector);
            use.cutPlanes.push_back(d);
        }
    if (const XJIsoSurfaceManager* m = viewCase->GetIsoSurfaceManager())
        for (int i = 0; i < m->GetNumIsoSurfaces(); ++i)
        {
            NGCaseResultUse::Derived d;
            d.name =
                DerivedName(viewCase, 64, m->GetIsoSurface(i)->GetID(), m->GetIsoSurfaceName(i));
            d.mapScalar = m->GetMapScalarResultID(i).resultID;
            d.mapVector = m->GetMapVectorResultID(i).resultID;
            // The scalar a surface is computed from is kept apart from the one mapped onto it,
            // because the menu has a separate submenu for each.
            d.computeScalar = m->GetIsoScalarResultID(i).resultID;
            AddUnique(use.derivedScalars, d.mapScalar);
            AddUnique(use.derivedScalars, d.computeScalar);
            AddUnique(use.derivedScalars, m->GetContourLinesResultID(i).resultID);
            AddUnique(use.derivedVectors, d.mapVector);
            use.isoSurfaces.push_back(d);
        }
    if (const XJIsoVolumeManager* m = viewCase->GetIsoVolumeManager())
        for (int i = 0; i < m->GetNumIsoVolumes(); ++i)
        {
            NGCaseResultUse::Derived d;
            d.name =
                DerivedName(viewCase, 8192, m->GetIsoVolume(i)->GetID(), m->GetIsoVolumeName(i));
            d.mapScalar = m->GetMapScalarResultID(i).resultID;
            d.mapVector = m->GetMapVectorResultID(i).resultID;
            d.computeScalar = m->GetIsoScalarResultID(i).resultID;
            AddUnique(use.derivedScalars, d.mapScalar);
            AddUnique(use.derivedScalars, d.computeScalar);
            AddUnique(use.derivedVectors, d.mapVector);
            use.isoVolumes.push_back(d);
        }
    // Cut surfaces and particle traces list no submenu of their own, but what
    // they draw with is in use all the same.
    if (const XJCutSurfaceManager* m = viewCase->GetCutSurfaceManager())
        for (int i = 0; i < m->GetNumCutSurfaces(); ++i)
        {
            AddUnique(use.derivedScalars, m->GetMapScalarResultID(i).resultID);
            AddUnique(use.derivedScalars, m->GetContourLinesResultID(i).resultID);
            AddUnique(use.derivedVectors, m->GetMapVectorResultID(i).resultID);
        }
    if (const XJParticleTraceManager* m = viewCase->GetParticleTraceManager())
        for (int i = 0; i < m->GetNumParticleTraces(); ++i)
        {
            AddUnique(use.derivedVectors, m->GetTraceVectorID(i).resultID);
            AddUnique(use.derivedScalars, m->GetMapScalarID(i).resultID);
            AddUnique(use.derivedVectors, m->GetMapVectorID(i).resultID);
        }
    // The order then no longer depends on which object was read first. Contains searches linearly
    // and does not need it.
    std::sort(use.derivedScalars.begin(), use.derivedScalars.end());
    std::sort(use.derivedVectors.begin(), use.derivedVectors.end());
    return true;
}

// Gives each leaf row its icon and in-use mark. If the case cannot be read, the rows keep what
// they had.
void NGListViewResultsBase::UpdateResultIcons()
{
    using namespace ng_list_view_results;
    NGCaseResultUse use;
    if (m_iViewCaseID < 0 || !ReadCaseUse(use))
        return;
    // The icons follow the font height, so they do not make the rows much taller than the text.
    const int size = fontMetrics().height();
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it)
    {
        NGResultItem* item = dynamic_cast<NGResultItem*>(*it);
        if (!item || item->childCount() > 0 || item->GetID() == -1)
            continue;
        const int id = item->GetID();
        int icon = NGResultItem::kNoIcon;
        bool inUse = false;
        switch (item->GetKind())
        {
        case NGResultItem::kScalar:
            // The combined test has to come first; either single test below would also match a
            // result shown both ways.
            if (id == use.fringeID && id == use.contourID)
                icon = NGResultItem::kFringesAndContourLinesIcon;
            else if (id == use.contourID)
                icon = NGResultItem::kContourLinesIcon;
            else if (id == use.fringeID)
                icon = NGResultItem::kFringesIcon;
            inUse = Contains(use.derivedScalars, id);
            break;
        case NGResultItem::kVector:
            if (Contains(use.shownVectors, id))
                icon = NGResultItem::kVectorsIcon;
            inUse = Contains(use.derivedVectors, id);
            break;
        // The derived objects read above use scalars and vectors only, so inUse stays false here.
        case NGResultItem::kDisplacement:
            if (id == use.displacementID)
                icon = NGResultItem::kDisplacementIcon;
            break;
        default:
            break;
        }
        item->SetIconKind(icon, size);
        item->SetInUse(inUse);
    }
    // When this runs from paintEvent, the rows and the viewport have their real heights, which
    // AutoExpand needs to work out how many rows fit.
    AutoExpand();
}

void NGListViewResultsBase::drawBranches(QPainter* painter, const QRect& rect,
                                         const QModelIndex& index) const
{
    // The base class draws first so that the cross lies on top of the branch lines.
    NGListView::drawBranches(painter, rect, index);
    const NGResultItem* item = dynamic_cast<const NGResultItem*>(itemFromIndex(index));
    if (!item || !item->IsInUse())
        return;
    // A small cross beside the row of a result a derived object uses.
    painter->save();
    painter->setPen(QPen(palette().color(QPalette::Text), 1));
    const int right = rect.right();
    const int mid = rect.center().y();
    if (rect.width() >= 18 && rect.height() >= 12)
    {
        // The cross is drawn twice, one pixel apart, to make it bolder. With right at 40 the
        // strokes run from 34 to 38 and then from 33 to 37. A small row gets the single cross
        // below, from 36 to 39.
        for (int shift = 0; shift < 2; ++shift)
        {
            const int x0 = right - 6 - shift, x1 = right - 2 - shift;
            painter->drawLine(x0, mid + 2, x1, mid - 2);
            painter->drawLine(x0, mid - 2, x1, mid + 2);
        }
    }
    else
    {
        const int x0 = right - 4, x1 = right - 1;
        painter->drawLine(x0, mid + 1, x1, mid - 1);
        painter->drawLine(x0, mid - 1, x1, mid + 1);
    }
    // The painter is shared with the rest of the view, so the pen must not leak into the rows
    // drawn next.
    painter->restore();
}

// -- the workspace's tree ------------------------------------------------------------

NGListViewResults::NGListViewResults(int viewCaseID, QWidget* parent, const char* name,
                                     Qt::WindowFlags flags)
    : NGListViewResultsBase(viewCaseID, parent, name, flags)
{
    connect(this, &NGListView::contextMenuRequested, this,
            &NGListViewResults::slotContextMenuRequested);
    // Qt reports the first click of a double click here too, so slotClicked runs before
    // slotDoubleClicked. m_pClickRanItem carries the outcome from one to the other.
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { slotClicked(item); });
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { slotDoubleClicked(item); });
    connect(this, &NGListView::returnPressed, this, &NGListViewResults::slotReturnPressed);
}

NGListViewResults::~NGListViewResults() = default;

// First selects the matching object in its class, which happens on each click on a result; then,
// with Auto Apply on, runs the result command if the case does not show the result yet.
void NGListViewResults::slotClicked(QTreeWidgetItem* item)
{
    using namespace ng_list_view_results;
    // Reset before any return, so that a click that runs nothing leaves no earlier row remembered.
    m_pClickRanItem = nullptr;
    NGResultItem* row = dynamic_cast<NGResultItem*>(item);
    if (!row || row->childCount() > 0 || row->GetID() == -1)
        return;
    NGCaseResultUse use;
    if (!ReadCaseUse(use) || !GetResultInfo(use.metaData, row))
        return;
    // Object class types by row kind: scalar 1, vector 2, displacement 4. The index is in range
    // because GetResultInfo has already found the row, which it cannot do for a kind outside 0 to
    // 2.
    static const int classTypes[3] = {1, 2, 4};
    NGViewCase* viewCase = FindCase(m_iViewCaseID);
    NGObjectClassManager* classes = viewCase ? viewCase->GetOCManager() : nullptr;
    NGObjectClass* objectClass =
        classes ? classes->FindByType(classTypes[row->GetKind()]) : nullptr;
    if (objectClass && objectClass->FindPropertiesObject(row->GetID()))
        objectClass->SelectObjectByID(row->GetID(), false);
    // With Auto Apply ticked a click is the choice itself; what the case
    // already shows needs no second run.
    if (!viewCase || !viewCase->GetAutoApplyResults())
        return;
    const int id = row->GetID();
    // For a scalar only the fringe result counts as shown. One drawn just as contour lines still
    // runs the fringe command.
    const bool shown = row->GetKind() == 0   ? use.fringeID == id
                       : row->GetKind() == 1 ? std::find(use.shownVectors.begin(),
                                                         use.shownVectors.end(),
                                                         id) != use.shownVectors.end()
                                             : use.displacementID == id;
    if (!shown)
    {
        RunResultCommand(item);
        // Later only compared with the double-clicked row, never dereferenced.
        m_pClickRanItem = item;
    }
}

void NGListViewResults::slotDoubleClicked(QTreeWidgetItem* item)
{
    // Its first click ran the command already; a second run would only
    // repeat what it did or said.
    const bool ran = item && item == m_pClickRanItem;
    m_pClickRanItem = nullptr;
    if (!ran)
        RunResultCommand(item);
}

// Shared by click, double click and Return. Group headings, rows with children and a null item do
// nothing.
void NGListViewResults::RunResultCommand(QTreeWidgetItem* item)
{
    NGResultItem* row = dynamic_cast<NGResultItem*>(item);
    if (!row || row->childCount() > 0 || row->GetID() == -1)
        return;
    NGCaseResultUse use;
    // The return value can be ignored: after a failure metaData is null, GetResultInfo returns
    // null and the function stops there.
    ReadCaseUse(use);
    const XJDataResultInfo* info = GetResultInfo(use.metaData, row);
    if (!info)
        return;
    static const char* const commands[3] = {"result fringes", "result vector",
                                            "result displacement"};
    // The command gets the name from the meta data, not the row's text. A found info also proves
    // that the kind is a valid index into the table.
    NGWorkspaceCommands::Run(commands[row->GetKind()], info->m_sName);
}

void NGListViewResults::slotReturnPressed(QTreeWidgetItem* item)
{
    // Return runs the command without regard to an earlier click, and a following double click
    // must not be taken as already done.
    m_pClickRanItem = nullptr;
    RunResultCommand(item);
}

QAction* NGListViewResults::AddAction(QMenu* menu, const QString& text, int id,
                                      std::function<void()> run)
{
    QAction* action = NGListView::AddAction(menu, text, std::move(run));
    // The id is stored for whoever inspects the menu; RunMenuAction goes by the action's pointer
    // and does not use it.
    action->setData(id);
    return action;
}

// Builds a submenu with one checkable entry per derived object, ticked if the object already uses
// this result. Choosing an unticked entry assigns the result, choosing a ticked one sets the
// property to none.
QMenu* NGListViewResults::AddDerivedMenu(QMenu* menu, const DerivedMenu& menuDef, int resultID,
                                         const XJString& quoted)
{
    QMenu* sub = menu->addMenu(tr(menuDef.title));
    const std::vector<NGCaseResultUse::Derived>& list = *menuDef.list;
    const int kind = menuDef.objectKind;
    const int property = menuDef.property;
    for (size_t k = 0; k < list.size(); ++k)
    {
        const NGCaseResultUse::Derived& d = list[k];
        // tickField picks the use that the tick stands for: 0 the mapped scalar, 1 the mapped
        // vector, 2 the scalar the object is computed from.
        const int used = menuDef.tickField == 0   ? d.mapScalar
                         : menuDef.tickField == 1 ? d.mapVector
                                               : d.computeScalar;
        // Without the test for a negative id, an object with no result would match a row id of -1
        // and appear ticked.
        const bool ticked = resultID >= 0 && used == resultID;
        const XJString name = d.name;
        // The ids keep the category above bit 26 and the index below it: category 2 with index 3
        // gives 134217728 + 3 = 134217731. New uses category + 1, so the callers pass even
        // categories to keep the ids apart.
        QAction* a = AddAction(
            sub, ng_list_view_results::ToQ(name), (menuDef.category << 26) + static_cast<int>(k),
            [kind, property, name, ticked, quoted]
            {
                NGObjectClass* c = NGGetViewCaseObjectClass(kind);
                if (!c)
                    return;
                XJStringArray names;
                names.Add(name);
                // Must come before setting the property, because SetPropertyFromText is not told
                // which object is meant.
                c->SelectObjectsByNames(names, false, false);
                c->SetPropertyFromText(property, ticked ? XJString("none") : quoted, 0);
            });
        a->setCheckable(true);
        a->setChecked(ticked);
    }
    if (menuDef.newCommand)
    {
        if (!list.empty())
            sub->addSeparator();
        const char* command = menuDef.newCommand;
        const std::vector<int> properties = menuDef.newProperties;
        AddAction(sub, tr("New"), ((menuDef.category + 1) << 26),
                  [kind, command, properties, quoted]
                  {
                      // The command has to run first, as the properties are meant for the object
                      // it makes. The class is looked up afterwards, and nothing is set if there
                      // is none.
                      NGWorkspaceCommands::Run(command, XJString(""));
                      if (NGObjectClass* c = NGGetViewCaseObjectClass(kind))
                          for (int property : properties)
                              c->SetPropertyFromText(property, quoted, 0);
                  });
    }
    return sub;
}

// Returns null for headings, rows with children, results not found and cases that cannot be read.
// Otherwise the caller owns the menu and must delete it after running the chosen step.
QMenu* NGListViewResults::CreateContextMenu(QTreeWidgetItem* item)
{
    using namespace ng_list_view_results;
    // Steps of an earlier menu go first. Their actions may be deleted by now, and a new action
    // could get the same address.
    ClearMenuActions();
    NGResultItem* row = dynamic_cast<NGResultItem*>(item);
    if (!row || row->childCount() > 0 || row->GetID() == -1)
        return nullptr;
    NGCaseResultUse use;
    if (!ReadCaseUse(use))
        return nullptr;
    const XJDataResultInfo* info = GetResultInfo(use.metaData, row);
    if (!info)
        return nullptr;
    const int id = row->GetID();
    const XJString name(row->text(0).toLatin1().constData());
    // Property texts take the name in quotes, for example "Pressure" with its quote marks, while
    // commands get the bare name. The word none is passed unquoted in both cases.
    const XJString quoted = XJString::Format("\"%s\"", ~name);
    const XJString none("none");
    QMenu* menu = new QMenu(this);
    if (row->GetKind() == NGResultItem::kScalar)
    {
        const bool fringes = use.fringeID == id;
        QAction* a =
            AddAction(menu, tr("Show as Filled Contours"), 0,
                      [fringes, name, none]
                      { NGWorkspaceCommands::Run("result fringes", fringes ? none : name); });
        a->setIcon(MakeIcon(NGResultItem::kFringesIcon, 16));
        a->setCheckable(true);
        a->setChecked(fringes);
        const bool contours = use.contourID == id;
        a = AddAction(menu, tr("Show as Contour Lines"), 1,
                      [contours, name, none]
                      { NGWorkspaceCommands::Run("result contourlines", contours ? none : name); });
        a->setIcon(MakeIcon(NGResultItem::kContourLinesIcon, 16));
        a->setCheckable(true);
        a->setChecked(contours);
        AddDerivedMenu(
            menu, {"Show on Cutting plane", &use.cutPlanes, 2, 0, 32, 214, "cutplane new", {214}},
            id, quoted);
        // New sets both 152 and 154: the first is what this submenu's entries set, the second what
        // Show on Iso Surface sets. A new surface is thus computed from the scalar and also shows
        // it. The iso volume entry does the same with 178 and 179.
        AddDerivedMenu(
            menu,
            {"Compute Iso Surfaces", &use.isoSurfaces, 6, 2, 64, 152, "isosurface new", {152, 154}},
            id, quoted);
        AddDerivedMenu(menu, {"Show on Iso Surface", &use.isoSurfaces, 4, 0, 64, 154, nullptr, {}},
                       id, quoted)
            ->setEnabled(!use.isoSurfaces.empty());
        AddDerivedMenu(
            menu,
            {"Compute Iso Volume", &use.isoVolumes, 10, 2, 8192, 178, "isovolume new", {178, 179}},
            id, quoted);
        AddDerivedMenu(menu, {"Show on Iso Volume", &use.isoVolumes, 8, 0, 8192, 179, nullptr, {}},
                       id, quoted)
            ->setEnabled(!use.isoVolumes.empty());
    }
    else if (row->GetKind() == NGResultItem::kVector)
    {
        const std::vector<int>& shown = use.shownVectors;
        // With vectors 3 and 5 shown, the menu of 3 has this entry unticked and the add entry
        // below ticked. With 3 alone shown, this entry is ticked and removes it, and the add entry
        // is left out. With 5 alone shown, both entries appear unticked.
        const bool only = shown.size() == 1 && shown[0] == id;
        QAction* a = AddAction(
            menu, tr("Show as Vectors"), 0,
            [only, name]
            { NGWorkspaceCommands::Run(only ? "result deletevector" : "result vector", name); });
        a->setIcon(MakeIcon(NGResultItem::kVectorsIcon, 16));
        a->setCheckable(true);
        a->setChecked(only);
        if (!shown.empty() && !only)
        {
            const bool held = Contains(shown, id);
            a = AddAction(menu, tr("Show as Vectors (add)"), 1,
                          [held, name] {
                              NGWorkspaceCommands::Run(
                                  held ? "result deletevector" : "result addvector", name);
                          });
            a->setIcon(MakeIcon(NGResultItem::kVectorsIcon, 16));
            a->setCheckable(true);
            a->setChecked(held);
        }
        AddDerivedMenu(
            menu, {"Show on Cutting plane", &use.cutPlanes, 2, 1, 32, 216, "cutplane new", {216}},
            id, quoted);
        AddDerivedMenu(menu, {"Show on Iso Surface", &use.isoSurfaces, 4, 1, 64, 156, nullptr, {}},
                       id, quoted)
            ->setEnabled(!use.isoSurfaces.empty());
        AddDerivedMenu(menu, {"Show on Iso Volume", &use.isoVolumes, 8, 1, 8192, 180, nullptr, {}},
                       id, quoted);
    }
    else if (row->GetKind() == NGResultItem::kDisplacement)
    {
        const bool shown = use.displacementID == id;
        QAction* a =
            AddAction(menu, tr("Show as Displacements"), 0,
                      [shown, name, none]
                      { NGWorkspaceCommands::Run("result displacement", shown ? none : name); });
        a->setIcon(MakeIcon(NGResultItem::kDisplacementIcon, 16));
        a->setCheckable(true);
        a->setChecked(shown);
    }
    else
    {
        // A row of another kind has no entries, and the menu made above would otherwise stay with
        // the tree as its parent.
        delete menu;
        return nullptr;
    }
    return menu;
}

void NGListViewResults::slotContextMenuRequested(QTreeWidgetItem* item, const QPoint& pos, int)
{
    NGResultItem* row = dynamic_cast<NGResultItem*>(item);
    NGCaseResultUse use;
    if (!row || row->GetID() == -1 || !ReadCaseUse(use))
        return;
    if (QMenu* menu = CreateContextMenu(item))
    {
        // The order matters: the step is found by its action, which dies with the menu, so it runs
        // before the list is cleared and the menu deleted. A dismissed menu gives null, which runs
        // nothing.
        RunMenuAction(ExecMenu(menu, pos));
        ClearMenuActions();
        delete menu;
    }
    // Runs even if the menu was dismissed or the row, being a parent, had none.
    if (NGUILink* link = NGGetUILink())
        link->UpdateProjectWorkspace();
}

// -- the selection dialog's tree --------------------------------------------------------

NGListViewResultsSelection::NGListViewResultsSelection(int viewCaseID, QWidget* parent,
                                                       const char* name, Qt::WindowFlags flags)
    : NGListViewResultsBase(viewCaseID, parent, name, flags)
{
    // Replaces the base class's NoSelection. Together with the flags set in AddResultItems this
    // lets the user pick one leaf result, but no group.
    setSelectionMode(QAbstractItemView::SingleSelection);
}

NGListViewResultsSelection::~NGListViewResultsSelection() = default;
