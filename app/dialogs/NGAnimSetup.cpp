/*
 * Lets the user pick the states to animate, either as a stepped range or by hand, and passes the
 * choice to the animation module. The constructor fills the form from the active view and view
 * case, and the slots then keep the range controls in step and refresh a memory estimate after
 * each change. Spin boxes count occurrences from 1, while combo boxes and the module call use
 * indexes from 0. On apply, the manual choice is also stored in the view case by name, which is
 * how a later dialog can select the same states again.
 */
#include "NGAnimSetup.h"

#include "NGHelpLauncher.h"
#include "NGCMAnimation.h"
#include "NGCMView.h"
#include "NGDocInfo.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJOAnimation.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartDisplacements.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace ng_anim_setup
{

QString ToQ(const XJString& text)
{
    return QString::fromUtf8(~text);
}

const XJDatabaseMetaData* MetaDataOf(const NGViewCase* viewCase)
{
    const XJDatabase* database = viewCase ? viewCase->GetCurrentDatabase() : nullptr;
    return database ? database->GetMetaData() : nullptr;
}

// Searches by id, not by position. Null entries are passed over, and a null meta ends the loop
// before its first step, so callers may hand in the result of MetaDataOf unchecked.
const XJDataStateInfo* FindState(const XJDatabaseMetaData* meta, int id)
{
    for (int i = 0; meta && i < meta->m_apStateInfo.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = meta->m_apStateInfo[i];
        if (info && info->m_iID == id)
            return info;
    }
    return nullptr;
}

// Scaled real time needs reference values that are times, never fall, and
// take at least two distinct values.
bool HasTimeAxis(const XJDatabaseMetaData* meta, const XJIntArray& ids)
{
    if (ids.GetNumItems() == 0)
        return false;
    // These starting values let the first state pass the order test and set both limits. Times 0,
    // 0, 1 are accepted; 0, 1, 0.5 fail at the third value; 2, 2, 2 pass the loop but fail at the
    // end, because lowest equals highest.
    float previous = -FLT_MAX;
    float lowest = FLT_MAX;
    float highest = -FLT_MAX;
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = FindState(meta, ids[i]);
        if (!info || info->m_refType != 0 || info->m_fReferenceValue < previous)
            return false;
        lowest = std::min(lowest, info->m_fReferenceValue);
        highest = std::max(highest, info->m_fReferenceValue);
        previous = info->m_fReferenceValue;
    }
    return lowest < highest;
}

// Each state draws its own geometry when some state's geometry ids differ
// from the first state's.
bool GeometryChangesBetweenStates(const XJDatabaseMetaData* meta)
{
    if (!meta || meta->m_apStateInfo.GetNumItems() < 2 || !meta->m_apStateInfo[0])
        return false;
    // The id lists are compared position by position, so the same ids in another order count as a
    // change. Null states after the first are ignored.
    const XJIntArray& first = meta->m_apStateInfo[0]->m_aiGeometryIDs;
    for (int i = 1; i < meta->m_apStateInfo.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = meta->m_apStateInfo[i];
        if (!info)
            continue;
        const XJIntArray& ids = info->m_aiGeometryIDs;
        if (ids.GetNumItems() != first.GetNumItems())
            return true;
        for (int k = 0; k < ids.GetNumItems(); ++k)
            if (ids[k] != first[k])
                return true;
    }
    return false;
}

// Counts 4 bytes for each value, for both the plain values and the node averages where they exist.
// The counts are widened before multiplying, so large results do not overflow an int.
int64_t ValueBytes(const XJDataPartScalarResult* data)
{
    if (!data)
        return 0;
    int64_t bytes = 0;
    if (data->GetValues())
        bytes += 4 * int64_t(data->GetValues()->GetNumItems());
    if (data->GetNodeAverageValues())
        bytes += 4 * int64_t(data->GetNodeAverageValues()->GetNumItems());
    return bytes;
}

// The bytes of one part: G, its geometry, and S, what every frame needs
// again.
void AddPartBytes(const XJPart& part, int64_t& geometry, int64_t& perFrame)
{
    // Both totals are added to, not set, so the caller can sum over all parts with the same two
    // variables. A part without display nodes gives n = 0 and still counts its elements and
    // polygons.
    const XJDisplayNodes* displayNodes = part.GetDisplayNodes();
    const int64_t n = displayNodes ? displayNodes->GetNumNodes() : 0;
    geometry += 16 * n;
    const XJNodes* nodes = displayNodes ? displayNodes->GetNodes() : nullptr;
    if (nodes && nodes->HasIDs())
        geometry += 4 * n;

    const XJDataFEMPart* fem = part.GetDataFEMPart();
    const XJDataFEMElements* elements = fem ? fem->GetElements() : nullptr;
    if (elements)
    {
        // Two arrays are assumed for any element set: 4 bytes per element and 4 per connectivity
        // entry. 100 elements with 8 nodes each give 400 + 3200 = 3600 bytes; each optional array
        // below adds its share only if it is present.
        const int64_t e = elements->GetNumElements();
        const int64_t c = elements->GetConnectivity().GetNumItems();
        geometry += 4 * e + 4 * c;
        if (elements->GetElementIDArray())
            geometry += 4 * e;
        if (elements->GetGlobalIndexArray())
            geometry += 4 * e;
        if (elements->GetElementTypes())
            geometry += 4 * e;
        if (elements->HasNeighbourInformation())
            geometry += 4 * (int64_t(elements->GetTotalNumFaces()) + e);
        int properties = 0;
        for (int k = 0; k < 3; ++k)
            if (elements->GetUserPropertyArray(k))
                ++properties;
        geometry += 4 * e * properties;
    }

    const XJPartIFS* partIFS = part.GetPartIFS();
    const XJIFS* ifs = partIFS ? partIFS->GetIFS() : nullptr;
    const int64_t p = ifs ? ifs->GetNumPolygons() : 0;
    if (ifs)
    {
        const int64_t q = ifs->GetNumPolygonNodes();
        // One byte per display node and five per polygon node: 1000 nodes and 600 four-sided
        // polygons (q = 2400) add 1000 + 12000 = 13000 bytes.
        geometry += n + q + 4 * q;
        if (ifs->GetPolygonStartIndices())
            geometry += 4 * p;
        if (ifs->GetPolygonNodeCountArray())
            geometry += q;
        if (ifs->GetPolygonIDArray())
            geometry += 4 * p;
        if (ifs->GetFaceNumbers())
            geometry += 4 * p;
        geometry += ifs->GetNumItemFlags();
    }

    // Three bytes per node and per polygon recur in each frame even without results; 1000 nodes
    // and 600 polygons cost 4800 bytes. Displacements add the same amount again further down.
    perFrame += 3 * n + 3 * p;
    if (const XJPartScalarResult* scalar = part.GetScalarResult())
    {
        perFrame += 2 * int64_t(scalar->GetNumResultColorIndices()) +
                    2 * int64_t(scalar->GetNumNodeAverageColorIndices());
        perFrame += ValueBytes(scalar->GetDataPartResult());
    }
    if (const XJPartContourLines* lines = part.GetContourLines())
    {
        perFrame += 12 * int64_t(lines->GetNodeLineVertices().GetNumItems()) +
                    4 * int64_t(lines->GetNodeLineValues().GetNumItems()) +
                    16 * int64_t(lines->GetElementNodeLineValues().GetNumItems());
        perFrame += ValueBytes(lines->GetDataPartResult());
    }
    for (int i = 0; i < part.GetNumVectorResults(); ++i)
    {
        const XJPartVectorResult* vectors = part.GetVectorResult(i);
        const XJDataPartVectorResult* data = vectors ? vectors->GetDataPartResult() : nullptr;
        if (data)
            perFrame += 12 * (int64_t(data->GetNumVectors()) + data->GetNumNodeAverageVectors());
    }
    // Displaced nodes differ from state to state, so their 16 bytes per node go to the frame
    // total. Node ids do not, so they are added to the geometry total instead.
    if (const XJPartDisplacements* displacements = part.GetDisplacements())
    {
        perFrame += 3 * n + 3 * p;
        const XJDataPartDisplacements* data = displacements->GetDataResult();
        const XJNodes* displaced = data ? data->GetNodes() : nullptr;
        if (displaced && displaced->GetNumNodes() > 0)
            perFrame += 16 * n;
        const XJDisplayNodes* shown = displacements->GetDisplayNodes();
        const XJNodes* shownNodes = shown ? shown->GetNodes() : nullptr;
        if (shownNodes && shownNodes->HasIDs())
            geometry += 4 * n;
    }
}

} // namespace ng_anim_setup

NGAnimSetup::NGAnimSetup(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : NGAnimSetup_base(parent, name, modal, flags), m_iNumStatesA(0), m_iNumStatesB(0)
{
    using namespace ng_anim_setup;
    // Without a parent only the bare form is built: nothing is filled in, no signal is connected,
    // and both state counts stay 0.
    if (!parent)
        return;
    XJView* view = NGGetActiveView();
    NGViewCase* viewCase = NGGetActiveViewCase();
    const XJDatabaseMetaData* meta = MetaDataOf(viewCase);

    // The shortcut works only once the action belongs to the dialog, hence addAction.
    QAction* help = new QAction(this);
    help->setShortcut(QKeySequence(tr("F1")));
    addAction(help);
    connect(help, &QAction::triggered, this, &NGAnimSetup::slotHelp);
    connect(m_pSelAllVCsButton, &QPushButton::clicked, this,
            &NGAnimSetup::slotSelectAllCompatibleViews);

    m_pViewText->setText(view ? ToQ(view->GetTitle()) : QString());
    m_pViewCaseText->setText(viewCase ? ToQ(viewCase->GetName()) : QString());

    // Stays empty if either cast below fails to give a view manager, and FillCompatibleViews then
    // disables the list and its button.
    XJIntArray compatible;
    auto* views = dynamic_cast<NGViewManager*>(NGGetViewManager());
    if (views)
        views->GetAnimSetupViews(dynamic_cast<NGView*>(view), compatible);
    FillCompatibleViews(m_pListViewCompatibleViews, m_pSelAllVCsButton, compatible);

    m_pResultsText->setText(viewCase ? ToQ(viewCase->GetLoadedResultNames()) : QString());
    // Two lists with separate uses: listA fills the combo boxes and the occurrence count, listB
    // fills the list for manual selection and decides whether real time is offered. Their lengths
    // are kept apart because the limit of the skip box depends on the mode.
    XJIntArray listA;
    XJIntArray listB;
    if (viewCase)
    {
        viewCase->GetStateIDs(listA, true);
        viewCase->GetStateIDs(listB, false);
    }
    ShowLoadCase(m_pLoadCaseLabel, m_pLoadCaseText, viewCase);
    m_pOccurrenceCountText->setText(QString::number(listA.GetNumItems()));

    m_pListViewStates->clear();
    m_pListViewStates->setEnabled(false);
    m_pListViewStates->setHeaderHidden(true);
    m_pListViewStates->setSortingEnabled(false);
    for (int i = 0; i < listB.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = FindState(meta, listB[i]);
        auto* item = new QTreeWidgetItem(m_pListViewStates);
        // A state without metadata still gets a row, with empty text, so the number of rows
        // matches the number of ids. The combo boxes below do the same, which keeps their index
        // equal to the position in listA.
        item->setText(0, info ? ToQ(info->m_sName) : QString());
        item->setDisabled(true);
    }
    const bool realTime = HasTimeAxis(meta, listB);
    m_iNumStatesB = listB.GetNumItems();

    for (int i = 0; i < listA.GetNumItems(); ++i)
    {
        const XJDataStateInfo* info = FindState(meta, listA[i]);
        const QString text = info ? ToQ(info->m_sName) : QString();
        m_pComboFrom->addItem(text);
        m_pComboTo->addItem(text);
    }
    m_iNumStatesA = listA.GetNumItems();
    // The lower bound of 1 for the maximum keeps the range valid when there are no states.
    m_pFrom->setRange(1, std::max(1, m_iNumStatesA));
    m_pTo->setRange(1, std::max(1, m_iNumStatesA));

    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so the
    // slot can move a combo box without calling itself again. The spin boxes use valueChanged,
    // which also fires on changes made by code.
    connect(m_pComboFrom, QOverload<int>::of(&QComboBox::activated), this,
            &NGAnimSetup::slotRangeChanged);
    connect(m_pComboTo, QOverload<int>::of(&QComboBox::activated), this,
            &NGAnimSetup::slotRangeChanged);
    connect(m_pFrom, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NGAnimSetup::slotRangeChanged);
    connect(m_pTo, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NGAnimSetup::slotRangeChanged);
    connect(m_pSkipBy, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NGAnimSetup::slotUpdateMemEstimate);
    connect(m_pListViewStates, &QTreeWidget::itemSelectionChanged, this,
            &NGAnimSetup::slotUpdateMemEstimate);
    // A click emits toggled before clicked, so slotSelectStatesManually has already updated the
    // selection and the skip limit when this estimate runs.
    connect(m_pCheckBoxSelectStatesManually, &QCheckBox::clicked, this,
            &NGAnimSetup::slotUpdateMemEstimate);
    m_pFrom->setValue(1);
    m_pTo->setValue(std::max(1, m_iNumStatesA));
    // The combo boxes follow through the spin boxes' signals; a single
    // occurrence sends none.
    m_pComboFrom->setCurrentIndex(m_pFrom->value() - 1);
    m_pComboTo->setCurrentIndex(m_pTo->value() - 1);

    m_pSkipBy->setRange(1, std::max(1, m_iNumStatesA));
    m_pSkipBy->setValue(1);
    // Set before toggled is connected, so the initial state does not run slotSelectStatesManually.
    m_pCheckBoxSelectStatesManually->setChecked(false);
    connect(m_pCheckBoxSelectStatesManually, &QCheckBox::toggled, this,
            &NGAnimSetup::slotSelectStatesManually);
    m_pSelAllStatesButton->setEnabled(false);
    connect(m_pSelAllStatesButton, &QPushButton::clicked, this, &NGAnimSetup::slotSelectAllStates);

    m_pCheckBoxRealTime->setEnabled(realTime);
    m_pMaxFPS->setText(CurrentSpeedText(view));
    // Called directly because the values set above may send no signal, for instance with a single
    // occurrence.
    slotUpdateMemEstimate();
}

NGAnimSetup::~NGAnimSetup() = default;

// -- shared helpers ---------------------------------------------------------------------

void NGAnimSetup::FillCompatibleViews(QTreeWidget* list, QPushButton* selectAll,
                                      const XJIntArray& ids)
{
    using namespace ng_anim_setup;
    list->clear();
    NGViewManager* views = dynamic_cast<NGViewManager*>(NGGetViewManager());
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        // An id that gives no view still gets a row, with an empty title.
        const NGView* view = views ? views->GetViewByID(ids[i]) : nullptr;
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, view ? ToQ(view->GetTitle()) : QString());
        // Replaces the default flags, so rows can be checked but not selected; CheckedViewList
        // reads the check state alone.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    const bool any = ids.GetNumItems() > 0;
    list->setEnabled(any);
    selectAll->setEnabled(any);
    list->setHeaderHidden(true);
}

void NGAnimSetup::CheckAllItems(QTreeWidget* list)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

// Builds a list of quoted titles separated by spaces, such as "Front" "Top" when those two are
// checked, or an empty string when none is. The quotes keep a title with spaces together.
XJString NGAnimSetup::CheckedViewList(const QTreeWidget* list)
{
    QString text;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
    {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QLatin1Char('"') + item->text(0) + QLatin1Char('"');
    }
    return XJString(text.toUtf8().constData());
}

QString NGAnimSetup::CurrentSpeedText(const XJView* view)
{
    // The application's views keep the delay the "anim maxfps" property sets.
    const auto* ngView = dynamic_cast<const NGView*>(view);
    const XJAnimationControl* control = view ? view->GetAnimationControl() : nullptr;
    const int delay =
        ngView ? ngView->GetFrameDelay() : control ? control->GetFrameChangeDelay() : 0;
    // Turns a delay in milliseconds into whole frames per second, rounded down: 40 gives 25, and
    // 30 gives 33 rather than 33.3. A delay of zero or less, or a missing view, is shown as 0.
    const double fps = delay > 0 ? std::floor(1000.0 / delay) : 0.0;
    return QString::asprintf("%g", fps);
}

void NGAnimSetup::ShowLoadCase(QLabel* caption, QLabel* text, const NGViewCase* viewCase)
{
    using namespace ng_anim_setup;
    // No view case and no current load case both end up as a negative group, which hides caption
    // and text together.
    const int group = viewCase ? viewCase->GetCurrentStateGroup() : -1;
    if (group < 0)
    {
        text->setText(QString());
        text->hide();
        caption->hide();
        return;
    }
    // A load case the metadata does not list is shown by its number.
    const XJDataStateInfo* info = FindState(MetaDataOf(viewCase), group);
    text->setText(info ? ToQ(info->m_sName) : QString::number(group));
    text->show();
    caption->show();
}

void NGAnimSetup::ApplyMaxSpeed(const QLineEdit* edit)
{
    NGCMView* viewModule = NGGetViewModule();
    if (!viewModule)
        return;
    viewModule->Activeselect();
    // Text that is not a number is applied as 0, the same value CurrentSpeedText shows when there
    // is no delay.
    bool ok = false;
    const double fps = edit->text().trimmed().toDouble(&ok);
    if (NGObjectClass* views = NGGetGlobalObjectClass(256))
        views->SetPropertyFromText(1501, XJString::Format("%g", ok ? fps : 0.0), 0);
}

// -- slots ----------------------------------------------------------------------------------

void NGAnimSetup::slotRangeChanged()
{
    // One slot serves all four range controls and tells them apart by object name, so those names
    // must stay distinct.
    const QObject* from = sender();
    const QString name = from ? from->objectName() : QString();
    if (name == m_pComboFrom->objectName())
    {
        // Only the combo box is blocked. The spin box must still send its signal, because the
        // nested call for it is what keeps From and To in order.
        const QSignalBlocker block(m_pComboFrom);
        m_pFrom->setValue(m_pComboFrom->currentIndex() + 1);
    }
    else if (name == m_pComboTo->objectName())
    {
        const QSignalBlocker block(m_pComboTo);
        m_pTo->setValue(m_pComboTo->currentIndex() + 1);
    }
    else if (name == m_pFrom->objectName())
    {
        const int v = m_pFrom->value();
        {
            const QSignalBlocker block(m_pFrom);
            m_pComboFrom->setCurrentIndex(v - 1);
        }
        // Raising From above To pulls To along. With From 2 and To 5, setting From to 7 moves its
        // combo box to index 6 and sets To to 7; the nested call for To finds 7 < 7 false and the
        // chain stops.
        if (v > m_pTo->value())
            m_pTo->setValue(v);
    }
    else if (name == m_pTo->objectName())
    {
        const int v = m_pTo->value();
        {
            const QSignalBlocker block(m_pTo);
            m_pComboTo->setCurrentIndex(v - 1);
        }
        if (v < m_pFrom->value())
            m_pFrom->setValue(v);
    }
    // Nested calls update the estimate too, but the outermost one does so last, when all four
    // controls agree.
    slotUpdateMemEstimate();
}

void NGAnimSetup::slotUpdateMemEstimate()
{
    m_pEstMemUsageEdit->setText(QString::asprintf("%.1f", double(EstimateMemoryUsage())));
}

void NGAnimSetup::slotSelectAllCompatibleViews()
{
    CheckAllItems(m_pListViewCompatibleViews);
}

void NGAnimSetup::slotSelectStatesManually(bool on)
{
    m_pListViewStates->setEnabled(on);
    const NGViewCase* viewCase = NGGetActiveViewCase();
    // Holds the state names that slotApply stored in the view case. Matching is by name, so every
    // row that carries a stored name is selected, including rows that share one.
    XJStringArray stored;
    if (viewCase)
        stored = viewCase->GetAnimItems();
    for (int i = 0; i < m_pListViewStates->topLevelItemCount(); ++i)
    {
        QTreeWidgetItem* item = m_pListViewStates->topLevelItem(i);
        item->setDisabled(!on);
        const XJString name(item->text(0).toUtf8().constData());
        for (int k = 0; k < stored.GetNumItems(); ++k)
            if (stored[k] == name)
            {
                item->setSelected(true);
                break;
            }
    }
    m_pSelAllStatesButton->setEnabled(on);
    for (QWidget* w : {static_cast<QWidget*>(m_pFrom), static_cast<QWidget*>(m_pTo),
                       static_cast<QWidget*>(m_pComboFrom), static_cast<QWidget*>(m_pComboTo)})
        w->setEnabled(!on);
    // Manual mode steps through listB and range mode through listA, so the limit changes with the
    // mode. A skip value above the new maximum is lowered to it, which also refreshes the
    // estimate.
    m_pSkipBy->setMaximum(std::max(1, on ? m_iNumStatesB : m_iNumStatesA));
    if (on)
        m_pListViewStates->setFocus();
}

void NGAnimSetup::slotSelectAllStates()
{
    m_pListViewStates->selectAll();
}

void NGAnimSetup::slotHelp()
{
    NGShowDialogHelp(this);
}

int NGAnimSetup::CountFrames() const
{
    const int step = m_pSkipBy->value();
    if (m_pCheckBoxSelectStatesManually->isChecked())
    {
        const int selected = m_pListViewStates->selectedItems().size();
        // Rounds up, to match how slotApply picks states: 7 selected with a step of 3 gives (7 +
        // 2) / 3 = 3, for positions 0, 3 and 6.
        return step >= 1 ? (selected + step - 1) / step : 0;
    }
    if (step < 1)
        return 0;
    // Indexes 0 to 9 with a step of 3 give 9 / 3 + 1 = 4 frames. A last step that does not fit
    // exactly counts as one more: 0 to 10 gives 4 + 1 = 5. With empty combo boxes both indexes are
    // -1 and the result is 1.
    const int from = m_pComboFrom->currentIndex();
    const int to = m_pComboTo->currentIndex();
    return int(std::ceil(float(to - from) / float(step)) + 1.0f);
}

float NGAnimSetup::EstimateMemoryUsage()
{
    using namespace ng_anim_setup;
    const NGViewCase* viewCase = NGGetActiveViewCase();
    // The first frame stands in for all others, so the result is only as good as that frame is
    // typical. Without a loaded frame the estimate is 0.
    const XJFrame* frame =
        viewCase && viewCase->GetNumFrames() > 0 ? viewCase->GetFrame(0) : nullptr;
    if (!frame)
        return 0.0f;
    int64_t geometry = 0;
    int64_t perFrame = 0;
    for (int i = 0; i < frame->GetNumParts(); ++i)
        if (const XJPart* part = frame->GetPart(i))
            AddPartBytes(*part, geometry, perFrame);
    const bool manual = m_pCheckBoxSelectStatesManually->isChecked();
    const int64_t frames = CountFrames();
    if ((manual && m_pListViewStates->topLevelItemCount() == 0) ||
        (!manual && m_pSkipBy->value() < 1))
        perFrame = 0;
    // Geometry is counted once if all states share it, otherwise once per frame.
    const int64_t geometries = GeometryChangesBetweenStates(MetaDataOf(viewCase)) ? frames : 1;
    const int64_t total = perFrame * frames + geometry * geometries;
    // The factor is 1 / 1048576, from bytes to megabytes. With 1 MB per frame, 2 MB of geometry
    // and 10 frames, the result is 12 for shared geometry and 30 for changing geometry.
    return float(total) * 9.5367431640625e-07f;
}

void NGAnimSetup::slotApply()
{
    // Losing focus makes a spin box take in text that is still being typed, so the values read
    // below are the ones the user sees.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    NGCMAnimation* animation = NGGetAnimationModule();
    // Leaves the dialog open, since accept is not reached.
    if (!animation)
        return;
    const XJString views = CheckedViewList(m_pListViewCompatibleViews);
    const bool realTime = m_pCheckBoxRealTime->isChecked();
    if (m_pCheckBoxSelectStatesManually->isChecked())
    {
        // At least 1, because it is the divisor of the modulo below.
        const int step = std::max(1, m_pSkipBy->value());
        XJStringArray taken;
        QString list;
        // Counts selected rows only, so the step applies to the selection and not to the whole
        // list. With rows 1, 2, 4, 5 and 7 selected and a step of 2, rows 1, 4 and 7 are taken.
        int position = 0;
        for (int i = 0; i < m_pListViewStates->topLevelItemCount(); ++i)
        {
            const QTreeWidgetItem* item = m_pListViewStates->topLevelItem(i);
            if (!item->isSelected())
                continue;
            if (position++ % step != 0)
                continue;
            taken.Add(XJString(item->text(0).toUtf8().constData()));
            if (!list.isEmpty())
                list += QLatin1Char(' ');
            list += QLatin1Char('"') + item->text(0) + QLatin1Char('"');
        }
        // Stores the states left after stepping, not the full selection, so these are the ones
        // selected when manual mode is next switched on.
        if (NGViewCase* viewCase = NGGetActiveViewCase())
            viewCase->SetAnimItems(taken);
        animation->Setupman(XJString(list.toUtf8().constData()), realTime, views);
    }
    else
    {
        // Range mode passes indexes from 0 into listA, not the numbers from 1 shown in the spin
        // boxes, and leaves the stored manual choice untouched.
        animation->Setup(m_pComboFrom->currentIndex(), m_pComboTo->currentIndex(),
                         m_pSkipBy->value(), realTime, views);
    }
    ApplyMaxSpeed(m_pMaxFPS);
    accept();
}

// Builds the help entry from the captions of the live widgets, so the help uses the same wording
// and language as the dialog. The section titles come from tabs 0 and 1, so reordering the tabs
// would put entries under the wrong title.
int NGAnimSetup::GetDocInfo(NGDocInfo& info)
{
    info.SetKey(XJString("animsetupdlg"));
    info.SetTitle(tr("Animation Setup Dialog:"));
    info.SetDescription(tr("This dialog controls the animation settings of the program.\n"
                           "Choose the occurrences to animate and the views that follow."));
    info.SetObject(this);
    NGDocInfo settings(tabWidget2->tabText(0), QString());
    settings.AddChild(m_pViewLabel->text(), tr("The view name."));
    settings.AddChild(m_pCaseLabel->text(), tr("The case name."));
    settings.AddChild(m_pResultsLabel->text(), tr("Results type."));
    settings.AddChild(m_pNumOccLabel->text(), tr("Number of occurrences."));
    settings.AddChild(m_pLabel4->text(), tr("From occurrence."));
    settings.AddChild(m_pLabel5->text(), tr("To occurrence."));
    settings.AddChild(TextLabel10->text(), tr("Skip by."));
    settings.AddChild(textLabel1_3->text(),
                      tr("A rough estimate of the extra memory the animation needs, based on the "
                         "current settings and on the model size of the loaded time step. On "
                         "adaptive models the real need differs."));
    settings.AddChild(textLabel1->text(), tr("All."));
    settings.AddChild(m_pCheckBoxSelectStatesManually->text(), tr("Select manually."));
    settings.AddChild(textLabel1_2->text(),
                      tr("Set the maximum animation speed Frames Per Second. This can also be "
                         "controlled with the corresponding View property."));
    settings.AddChild(m_pCheckBoxRealTime->text(),
                      tr("Scaled real time. This can also be controlled with the corresponding "
                         "View property."));
    settings.AddChild(m_pSelAllStatesButton->text(), tr("Select all."));
    info.AddChild(settings);
    NGDocInfo views(tabWidget2->tabText(1), QString());
    views.AddChild(m_pCompViewsText->text(), tr("Compatible views."));
    views.AddChild(m_pSelAllVCsButton->text(), tr("Select all."));
    info.AddChild(views);
    NGDocInfo buttons(tr("Buttons"), QString());
    buttons.AddChild(m_pOkButton->text(), tr("Export based on the given settings."));
    buttons.AddChild(m_pCancelButton->text(), tr("Close dialog."));
    info.AddChild(buttons);
    return 1;
}
