/*
 * Shows the results of one view case: combos for load case, occurrence and section, the apply
 * controls, and a stack of result trees. MarkForRefresh only sets a flag; the next paint runs
 * Refresh, which reads the case, lets Rebuild remake combos and trees if the database changed, and
 * then selects what the case has selected. User choices go the other way: the slots run commands,
 * and the page catches up at a later refresh. m_bUpdating, set during a refresh, keeps values set
 * by code from running commands.
 */
#include "NGWSPageResults.h"

#include "NGGlobals.h"
#include "NGListViewResults.h"
#include "NGViewCase.h"
#include "NGWidgetStack.h"
#include "NGWorkspaceCommands.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace ng_ws_page_results
{
// Names are read as Latin-1 here and turned back with toLatin1 when a slot runs a command. Both
// directions need the same encoding, or a name with an accented letter would no longer match its
// state.
QString ToQ(const XJString& text)
{
    return QString::fromLatin1(~text);
}

// Null equals only null, so a missing array differs from an empty one. The order counts too: 1, 2
// and 2, 1 are different, which at worst gives two states separate trees with the same results.
bool SameArray(const XJIntArray* a, const XJIntArray* b)
{
    if (!a || !b)
        return a == b;
    if (a->GetNumItems() != b->GetNumItems())
        return false;
    for (int i = 0; i < a->GetNumItems(); ++i)
        if ((*a)[i] != (*b)[i])
            return false;
    return true;
}

// The command behind a choice; the page shows the outcome when the case
// tells the workspace.
void RunState(const QString& name)
{
    NGWorkspaceCommands::Run("result state", XJString(name.toLatin1().constData()));
}
} // namespace ng_ws_page_results

// -- the form ----------------------------------------------------------------------

NGWSPageResults_base::NGWSPageResults_base(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(QString::fromLatin1(name ? name : "NGWSPageResults_base"));
    // Four rows: load case, occurrence, the stack of trees, and the bottom row with section and
    // apply controls.
    QGridLayout* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("NGWSPageResults_baseLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // Inner layouts are made without a parent; addLayout hands them to the outer layout, which
    // then owns them.
    QHBoxLayout* layout5 = new QHBoxLayout();
    layout5->setObjectName(QStringLiteral("layout5"));
    layout5->setSpacing(6);
    m_pL1Text = new QLabel(this);
    m_pL1Text->setObjectName(QStringLiteral("m_pL1Text"));
    m_pL1Text->setMaximumWidth(65);
    m_pL1Combo = new QComboBox(this);
    m_pL1Combo->setObjectName(QStringLiteral("m_pL1Combo"));
    layout5->addWidget(m_pL1Text);
    layout5->addWidget(m_pL1Combo);
    layout->addLayout(layout5, 0, 0);

    QGridLayout* layout9 = new QGridLayout();
    layout9->setObjectName(QStringLiteral("Layout9"));
    layout9->setSpacing(2);
    m_pL2Text = new QLabel(this);
    m_pL2Text->setObjectName(QStringLiteral("m_pL2Text"));
    m_pL2Text->setMaximumWidth(65);
    m_pL2Combo = new QComboBox(this);
    m_pL2Combo->setObjectName(QStringLiteral("m_pL2Combo"));
    QHBoxLayout* spin = new QHBoxLayout();
    spin->setObjectName(QStringLiteral("m_pL2SpinLayout"));
    spin->setSpacing(1);
    m_pSlider = new QSlider(Qt::Horizontal, this);
    m_pSlider->setObjectName(QStringLiteral("m_pSlider"));
    m_pSpinBox = new QSpinBox(this);
    m_pSpinBox->setObjectName(QStringLiteral("m_pSpinBox"));
    // The spin box counts from 1, while the slider and the combo count from 0. The conversions are
    // in ShowOccurrenceRange, SelectOccurrence and slotChangedSpinBox.
    m_pSpinBox->setRange(1, 1);
    m_pSpinBox->setValue(1);
    m_pL2CountText = new QLabel(this);
    m_pL2CountText->setObjectName(QStringLiteral("m_pL2CountText"));
    spin->addWidget(m_pSlider);
    spin->addWidget(m_pSpinBox);
    spin->addWidget(m_pL2CountText);
    layout9->addWidget(m_pL2Text, 0, 0);
    layout9->addWidget(m_pL2Combo, 0, 1);
    layout9->addLayout(spin, 1, 1);
    layout->addLayout(layout9, 1, 0);

    m_pResultsListStack = new NGWidgetStack(this, "m_pResultsListStack");
    layout->addWidget(m_pResultsListStack, 2, 0);

    QHBoxLayout* bottom = new QHBoxLayout();
    bottom->setObjectName(QStringLiteral("Layout6"));
    bottom->setSpacing(2);
    m_pResultSectionLabel = new QLabel(this);
    m_pResultSectionLabel->setObjectName(QStringLiteral("m_pResultSectionLabel"));
    m_pResultSectionCombo = new QComboBox(this);
    m_pResultSectionCombo->setObjectName(QStringLiteral("m_pResultSectionCombo"));
    // The page is shown before its first refresh fills the sections: the combo
    // follows its names, not the empty list it was first shown with.
    // Its names are not cut to make room for the rest of the row.
    m_pResultSectionCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pResultSectionCombo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pVLine = new QFrame(this);
    m_pVLine->setObjectName(QStringLiteral("m_pVLine"));
    m_pVLine->setFrameShape(QFrame::VLine);
    m_pVLine->setFrameShadow(QFrame::Sunken);
    m_pApplyFrame = new QFrame(this);
    m_pApplyFrame->setObjectName(QStringLiteral("m_pApplyFrame"));
    m_pApplyFrame->setFrameShape(QFrame::StyledPanel);
    m_pApplyFrame->setFrameShadow(QFrame::Raised);
    m_pApplyFrame->setLineWidth(1);
    m_pApplyFrame->setFixedHeight(20);
    QHBoxLayout* apply = new QHBoxLayout(m_pApplyFrame);
    apply->setObjectName(QStringLiteral("m_pApplyFrameLayout"));
    apply->setContentsMargins(1, 1, 1, 1);
    apply->setSpacing(1);
    m_pAutoApplyCheckBox = new QCheckBox(m_pApplyFrame);
    m_pAutoApplyCheckBox->setObjectName(QStringLiteral("m_pAutoApplyCheckBox"));
    m_pApplyButton = new QPushButton(m_pApplyFrame);
    m_pApplyButton->setObjectName(QStringLiteral("m_pApplyButton"));
    m_pApplyButton->setFixedHeight(18);
    apply->addWidget(m_pAutoApplyCheckBox);
    apply->addWidget(m_pApplyButton);
    bottom->addWidget(m_pResultSectionLabel);
    bottom->addWidget(m_pResultSectionCombo);
    bottom->addStretch();
    bottom->addWidget(m_pVLine);
    bottom->addWidget(m_pApplyFrame);
    layout->addLayout(bottom, 3, 0);

    // The chain is built link by link, each call placing its second widget after its first, so the
    // calls must stay in this order. Slider and spin box come before the occurrence combo,
    // although the combo sits above them.
    setTabOrder(m_pL1Combo, m_pSlider);
    setTabOrder(m_pSlider, m_pSpinBox);
    setTabOrder(m_pSpinBox, m_pL2Combo);
    setTabOrder(m_pL2Combo, m_pResultSectionCombo);
    setTabOrder(m_pResultSectionCombo, m_pAutoApplyCheckBox);
    setTabOrder(m_pAutoApplyCheckBox, m_pApplyButton);
    languageChange();
    resize(sizeHint().expandedTo(QSize(197, 359)));
}

NGWSPageResults_base::~NGWSPageResults_base() = default;

void NGWSPageResults_base::languageChange()
{
    setWindowTitle(tr("WSPageResults"));
    m_pL1Text->setText(tr("Load case:"));
    m_pL2Text->setText(tr("Occurrence:"));
    // Holds the place until ShowOccurrenceRange writes the real count.
    m_pL2CountText->setText(tr("of 2"));
    m_pResultSectionLabel->setText(tr("Section:"));
    m_pAutoApplyCheckBox->setText(tr("Auto Apply"));
    m_pAutoApplyCheckBox->setToolTip(tr("Auto Apply"));
    m_pApplyButton->setText(tr("Apply"));
    m_pApplyButton->setToolTip(tr("Apply Changes"));
}

// The form's own change slots: a page built on the form overrides them.
void NGWSPageResults_base::slotChangedLoadCase(int)
{
    qWarning("NGWSPageResults_base::slotChangedLoadCase(int): Not implemented yet");
}

void NGWSPageResults_base::slotChangedOccurrence(int)
{
    qWarning("NGWSPageResults_base::slotChangedOccurrence(int): Not implemented yet");
}

void NGWSPageResults_base::slotChangedResultSection(int)
{
    qWarning("NGWSPageResults_base::slotChangedResultSection(int): Not implemented yet");
}

void NGWSPageResults_base::slotChangedSlider(int)
{
    qWarning("NGWSPageResults_base::slotChangedSlider(int): Not implemented yet");
}

void NGWSPageResults_base::slotChangedSpinBox(int)
{
    qWarning("NGWSPageResults_base::slotChangedSpinBox(int): Not implemented yet");
}

// -- the page ----------------------------------------------------------------------

NGWSPageResults::NGWSPageResults(int viewCaseID, QWidget* parent, const char* name,
                                 Qt::WindowFlags flags)
    : NGWSPageResults_base(parent, name, flags), m_iViewCaseID(viewCaseID), m_iShownDatabaseID(-1),
      m_bNeedsRefresh(true), m_bUpdating(true), m_bLoadCaseMode(false), m_iCurrentLoadCase(-1),
      m_iTreeCount(0), m_pDefaultWidget(nullptr)
{
    m_pL1Combo->clear();
    m_pL2Combo->clear();
    // The combos are connected by activated, which is emitted for a choice of the user and not for
    // setCurrentIndex. The valueChanged and toggled signals of the spin box, slider and check box
    // fire for values set by code as well, so their slots depend on m_bUpdating.
    connect(m_pL1Combo, QOverload<int>::of(&QComboBox::activated), this,
            &NGWSPageResults::slotChangedLoadCase);
    connect(m_pL2Combo, QOverload<int>::of(&QComboBox::activated), this,
            &NGWSPageResults::slotChangedOccurrence);
    connect(m_pSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NGWSPageResults::slotChangedSpinBox);
    connect(m_pResultSectionCombo, QOverload<int>::of(&QComboBox::activated), this,
            &NGWSPageResults::slotChangedResultSection);
    connect(m_pSlider, &QSlider::valueChanged, this, &NGWSPageResults::slotChangedSlider);
    connect(m_pAutoApplyCheckBox, &QCheckBox::toggled, this,
            &NGWSPageResults::slotChangedAutoApply);
    connect(m_pApplyButton, &QPushButton::clicked, this, &NGWSPageResults::slotApplyChanges);
    m_pDefaultWidget = new QFrame(m_pResultsListStack);
    m_pDefaultWidget->setObjectName(QStringLiteral("m_pDefaultWidget"));
    // The empty frame has id -1 while the trees are numbered from 0, so the loop in Rebuild that
    // deletes trees by id does not reach it.
    m_pResultsListStack->AddWidget(m_pDefaultWidget, -1);
    // The flag was set in the initializer list, so that nothing done while the page was being
    // built could run a command.
    m_bUpdating = false;
}

NGWSPageResults::~NGWSPageResults() = default;

QWidget* NGWSPageResults::GetDefaultWidget() const
{
    return m_pDefaultWidget;
}

// Cheap to call often: several calls before the next paint lead to one refresh. A hidden page gets
// no paint events, so its refresh waits until it is shown.
void NGWSPageResults::MarkForRefresh()
{
    m_bNeedsRefresh = true;
    update();
}

void NGWSPageResults::paintEvent(QPaintEvent* event)
{
    if (m_bNeedsRefresh)
    {
        // Cleared before the refresh, not after: a mark set while Refresh runs then survives and
        // brings another one.
        m_bNeedsRefresh = false;
        Refresh();
    }
    NGWSPageResults_base::paintEvent(event);
}

// Follows the chain from the case id to its current database and metadata, and returns false when
// a link is missing. The remaining fields are filled only after that test, so they mean nothing on
// failure.
bool NGWSPageResults::ReadCase(CaseState& state) const
{
    XJFrameSetManager* manager = NGGetFrameSetManager();
    NGViewCase* viewCase =
        manager ? dynamic_cast<NGViewCase*>(manager->FindFrameSet(m_iViewCaseID)) : nullptr;
    XJDatabase* database = viewCase ? viewCase->GetCurrentDatabase() : nullptr;
    state.metaData = database ? database->GetMetaData() : nullptr;
    if (!state.metaData)
        return false;
    state.databaseID = database->GetID();
    viewCase->GetPendingStateIDs(&state.selectedStateIDs);
    state.sectionID = viewCase->GetSectionID();
    state.autoApply = viewCase->GetAutoApplyResults();
    XJViewManager* views = NGGetViewManager();
    const XJView* view = views ? views->GetActiveView() : nullptr;
    const XJFrameSet* shownSet = view ? view->GetCurrentFrameSet() : nullptr;
    const XJFrame* shown = view ? view->GetCurrentFrame() : nullptr;
    // The active view may be showing a different case, whose state ids have no meaning here. The
    // shown state is taken only when the view's frame set is this very case.
    if (shownSet == viewCase && shown)
        state.shownStateID = XJDataState::GetID(shown->GetDataState());
    return true;
}

void NGWSPageResults::Refresh()
{
    // Set for the whole refresh, because the slider, spin box and check box emit their signals on
    // being set by code; without it a refresh would run commands, which could lead to further
    // refreshes. Both ways out clear it.
    m_bUpdating = true;
    CaseState state;
    if (!ReadCase(state) || !state.metaData)
    {
        Rebuild(nullptr, -1);
        m_bUpdating = false;
        return;
    }
    Rebuild(state.metaData, state.databaseID);
    // With the states 4, 5 and 6 selected and the view on 5, the page goes to 5; with the view on
    // 9, which is not among them, it goes to 4, the first one selected. With none selected the
    // occurrence stays as it is.
    if (state.selectedStateIDs.GetNumItems() > 0)
    {
        // While an animation plays through the selected states, the page
        // follows the one in the view; a new choice not applied yet wins.
        const int id = state.selectedStateIDs.Find(state.shownStateID) >= 0
                           ? state.shownStateID
                           : state.selectedStateIDs[0];
        if (m_bLoadCaseMode)
        {
            for (int l = 0; l < static_cast<int>(m_loadCases.size()); ++l)
            {
                LoadCase& lc = *m_loadCases[l];
                // The position of the id within its load case is also the row in the occurrence
                // combo and the index of its tree.
                auto found = std::find(lc.ids.begin(), lc.ids.end(), id);
                if (found == lc.ids.end())
                    continue;
                const int p = static_cast<int>(found - lc.ids.begin());
                // The load case whose occurrences fill the second combo is tracked apart from the
                // first combo: after a click that combo already shows the new choice while the
                // second still lists the old names.
                if (l != m_iCurrentLoadCase)
                {
                    // Before the second combo is emptied, its position is kept with the load case
                    // being left, and slotChangedLoadCase returns to it later. After a rebuild the
                    // index is -1 and there is nothing to keep; a combo without a current item
                    // counts as position 0.
                    if (m_iCurrentLoadCase >= 0)
                        m_loadCases[m_iCurrentLoadCase]->rememberedOccurrence =
                            std::max(0, m_pL2Combo->currentIndex());
                    // Has to come before SelectOccurrence, which takes the list of trees from this
                    // combo's current index.
                    m_pL1Combo->setCurrentIndex(l);
                    m_pL1Combo->setToolTip(m_pL1Combo->currentText());
                    m_pL2Combo->clear();
                    for (const XJString& name : lc.names)
                        m_pL2Combo->addItem(ng_ws_page_results::ToQ(name));
                    m_pL2Combo->setEnabled(m_pL2Combo->count() > 1);
                    WidenPopup(m_pL2Combo);
                    // Runs after the combo is filled, as it decides by the combo's count whether
                    // slider and spin box are shown. The position given here is provisional;
                    // SelectOccurrence sets the final one.
                    ShowOccurrenceRange(m_pL2Combo->count() - 1, lc.rememberedOccurrence);
                    m_iCurrentLoadCase = l;
                }
                SelectOccurrence(p);
                break;
            }
        }
        else
        {
            // Without load cases each state adds one entry to the ids, the combo and the flat
            // trees together, so a position in one fits the others.
            const int p = m_aiTopLevelIDs.Find(id);
            if (p >= 0)
                SelectOccurrence(p);
        }
    }
    if (state.sectionID != -1)
    {
        const int index = m_aiSectionIDs.Find(state.sectionID);
        if (index >= 0)
            m_pResultSectionCombo->setCurrentIndex(index);
    }
    // Under auto apply there is nothing left to apply by hand: the button is disabled and drawn
    // pressed in a sunken frame.
    m_pAutoApplyCheckBox->setChecked(state.autoApply);
    m_pApplyButton->setEnabled(!state.autoApply);
    m_pApplyButton->setDown(state.autoApply);
    m_pApplyFrame->setFrameShadow(state.autoApply ? QFrame::Sunken : QFrame::Raised);
    // Done after SelectOccurrence, so that the tree now on top gets the mark. When the default
    // frame is on top the cast gives null and nothing is marked.
    if (NGListViewResultsBase* tree =
            dynamic_cast<NGListViewResultsBase*>(m_pResultsListStack->currentWidget()))
        tree->MarkForRefresh();
    m_bUpdating = false;
}

// The running count is both the stack id of the new tree and the bound of the loop that later
// deletes the trees, so trees should be added to the stack through here.
NGListViewResults* NGWSPageResults::NewTree(const char* name)
{
    NGListViewResults* tree = new NGListViewResults(m_iViewCaseID, m_pResultsListStack, name);
    m_pResultsListStack->AddWidget(tree, m_iTreeCount++);
    return tree;
}

void NGWSPageResults::Rebuild(const XJDatabaseMetaData* metaData, int databaseID)
{
    using namespace ng_ws_page_results;
    // The id of the database decides: while it stays the same, combos and trees are kept, and with
    // them the remembered occurrences. Null metadata passes on to the teardown.
    if (metaData && databaseID == m_iShownDatabaseID)
        return;
    // An id of -1 means that nothing has been built, so there is nothing to take down.
    if (m_iShownDatabaseID != -1)
    {
        // The default frame goes on top first, so the stack is not showing a tree at the moment
        // that tree is deleted.
        m_pResultsListStack->RaiseWidget(m_pDefaultWidget);
        // The trees are deleted by stack id and not through the lists of the load cases, because
        // several states can share one tree and it would be deleted more than once.
        for (int id = 0; id < m_iTreeCount; ++id)
            if (QWidget* tree = m_pResultsListStack->Widget(id))
            {
                m_pResultsListStack->RemoveWidget(tree);
                delete tree;
            }
        // These lists hold plain pointers to the trees just deleted, so they are emptied in the
        // same step, together with the id arrays that run parallel to the combos.
        m_loadCases.clear();
        m_aiTopLevelIDs.SetSize(0, -1, true);
        m_flatTrees.clear();
        m_aiSectionIDs.SetSize(0, -1, true);
        m_pL2Combo->clear();
        m_pL1Combo->clear();
        m_iCurrentLoadCase = -1;
        m_iTreeCount = 0;
    }
    if (!metaData)
    {
        m_pL1Text->setText(QString());
        m_pL2Text->setText(QString());
        m_pL1Combo->hide();
        m_pL2Combo->hide();
        m_pSlider->hide();
        m_pSpinBox->hide();
        m_pL2CountText->hide();
        // Noting that nothing is shown makes the next database differ from it and be built in
        // full.
        m_iShownDatabaseID = -1;
        return;
    }
    m_iShownDatabaseID = databaseID;
    m_pL2Combo->show();

    // Filled without a state, this tree is the common one for states that name no results of their
    // own.
    NGListViewResults* allTree = NewTree("pListViewAllResults");
    allTree->FillResults(metaData, nullptr);

    // The database may bring its own headings, to which a colon is added: Step becomes "Step:". A
    // blank one falls back to the translated default.
    m_pL1Text->setText(metaData->m_sLoadCaseHeading.IsBlank()
                           ? tr("Load case:")
                           : ToQ(metaData->m_sLoadCaseHeading) + QStringLiteral(":"));
    m_pL2Text->setText(metaData->m_sOccurrenceHeading.IsBlank()
                           ? tr("Occurrence:")
                           : ToQ(metaData->m_sOccurrenceHeading) + QStringLiteral(":"));
    // Measured after the texts are set. Both labels take their minimum width from the load case
    // label, which helps the combos to line up.
    const int labelWidth = m_pL1Text->minimumSizeHint().width();
    m_pL1Text->setMinimumSize(labelWidth, m_pL1Text->minimumSizeHint().height());
    m_pL2Text->setMinimumSize(labelWidth, m_pL2Text->minimumSizeHint().height());

    // Classify the states in passes: a state whose load case comes later in
    // the list waits for it.
    const XJDataStateInfoINPArray& states = metaData->m_apStateInfo;
    const int n = states.GetNumItems();
    std::vector<bool> done(static_cast<size_t>(n), false);
    std::vector<std::pair<const XJDataStateInfo*, QWidget*>> stateTrees;
    int processed = 0;
    m_bLoadCaseMode = false;
    bool progress = true;
    // With a state of parent 10 listed before group 10, the first pass skips the state and takes
    // the group, and the second pass places the state. A state whose parent is not in the list is
    // never placed; the pass that achieves nothing ends the loop.
    while (progress && processed < n)
    {
        progress = false;
        for (int i = 0; i < n; ++i)
        {
            const XJDataStateInfo* info = states[i];
            if (done[static_cast<size_t>(i)])
                continue;
            if (!info)
            {
                done[static_cast<size_t>(i)] = true;
                ++processed;
                continue;
            }
            std::vector<QWidget*>* target = nullptr;
            LoadCase* owner = nullptr;
            // A parent id of -1 marks the top level. A group there becomes a load case, which has
            // no tree itself and leaves the target null; a plain state becomes an occurrence of
            // the flat list.
            if (info->m_iParentID == -1)
            {
                if (info->m_bGroup)
                {
                    m_loadCases.push_back(std::make_unique<LoadCase>());
                    m_loadCases.back()->groupID = info->m_iID;
                    m_pL1Combo->addItem(ToQ(info->m_sName));
                    m_bLoadCaseMode = true;
                }
                else
                {
                    m_pL2Combo->addItem(ToQ(info->m_sName));
                    target = &m_flatTrees;
                }
                m_aiTopLevelIDs.Add(info->m_iID);
            }
            else
            {
                m_bLoadCaseMode = true;
                // The load case is found by its own id: a top level that
                // mixes plain states with load cases would shift positions.
                int position = -1;
                for (size_t l = 0; l < m_loadCases.size() && position < 0; ++l)
                    if (m_loadCases[l]->groupID == info->m_iParentID)
                        position = static_cast<int>(l);
                // Left neither done nor counted, so that a later pass tries it again.
                if (position < 0)
                    continue;
                owner = m_loadCases[static_cast<size_t>(position)].get();
                // Names, ids and trees of a load case run parallel: one index means the same
                // occurrence in each, so a state must add to all three.
                owner->names.push_back(info->m_sName);
                owner->ids.push_back(info->m_iID);
                target = &owner->trees;
            }
            done[static_cast<size_t>(i)] = true;
            ++processed;
            progress = true;
            if (!target)
                continue;
            QWidget* tree = nullptr;
            // All three arrays have to be missing for the common tree; one that is present, even
            // if empty, sends the state to the comparison below.
            if (!info->m_paiScalarResultIDs && !info->m_paiVectorResultIDs &&
                !info->m_paiDisplacementResultIDs)
                tree = allTree;
            else
            {
                // States with the same scalar, vector and displacement ids share one tree. A run
                // of 100 steps that all list the same results needs one tree besides the common
                // one, not 100.
                for (const auto& entry : stateTrees)
                    if (SameArray(entry.first->m_paiScalarResultIDs, info->m_paiScalarResultIDs) &&
                        SameArray(entry.first->m_paiVectorResultIDs, info->m_paiVectorResultIDs) &&
                        SameArray(entry.first->m_paiDisplacementResultIDs,
                                  info->m_paiDisplacementResultIDs))
                    {
                        tree = entry.second;
                        break;
                    }
                if (!tree)
                {
                    NGListViewResults* own = NewTree("pListView");
                    own->FillResults(metaData, info);
                    stateTrees.emplace_back(info, own);
                    tree = own;
                }
            }
            target->push_back(tree);
        }
    }

    if (m_bLoadCaseMode)
    {
        // The occurrence controls are not filled here. The current load case is -1 after a
        // rebuild, so Refresh treats the one it finds as new and fills them.
        m_pL1Text->setVisible(!m_pL1Text->text().isEmpty());
        m_pL1Combo->setEnabled(m_pL1Combo->count() > 1);
        m_pL1Combo->show();
        WidenPopup(m_pL1Combo);
    }
    else
    {
        m_pL1Text->hide();
        m_pL1Combo->hide();
        m_pL2Combo->setEnabled(m_pL2Combo->count() > 1);
        WidenPopup(m_pL2Combo);
        ShowOccurrenceRange(m_pL2Combo->count() - 1, std::max(0, m_pL2Combo->currentIndex()));
        // Starts at the first state; Refresh then moves on to the selected one.
        SelectOccurrence(0);
    }

    const XJDataResultSectionInfoINPArray& sections = metaData->m_apResultSectionInfo;
    if (sections.GetNumItems() == 0)
    {
        m_pResultSectionCombo->hide();
        m_pResultSectionLabel->hide();
        m_pVLine->hide();
    }
    else
    {
        m_pResultSectionCombo->clear();
        m_pResultSectionCombo->show();
        m_pResultSectionLabel->show();
        m_pVLine->show();
        const QFontMetrics metrics(m_pResultSectionCombo->font());
        int widest = 0;
        for (int i = 0; i < sections.GetNumItems(); ++i)
        {
            const XJDataResultSectionInfo* section = sections[i];
            const QString name = section ? ToQ(section->m_sName) : QString();
            m_pResultSectionCombo->addItem(name);
            // A null section still takes a row and an id of -1, which keeps combo rows and ids in
            // step. Refresh does not look up -1, so it will not select such a row.
            m_aiSectionIDs.Add(section ? section->m_iID : -1);
            widest = std::max(widest, metrics.boundingRect(name).width());
        }
        // Limits the combo to its longest name plus a fixed margin: 80 pixels of text allow 112.
        m_pResultSectionCombo->setMaximumWidth(widest + 32);
        WidenPopup(m_pResultSectionCombo);
        m_pResultSectionCombo->setEnabled(sections.GetNumItems() > 1);
    }
}

// Sets up slider, spin box and count for a new list of occurrences, or hides them when there are
// fewer than two to choose from. With last 4 and current 2 the slider runs from 0 to 4 at 2, the
// spin box from 1 to 5 at 3, and the text reads "of 5". The caller must have set m_bUpdating.
void NGWSPageResults::ShowOccurrenceRange(int last, int current)
{
    if (m_pL2Combo->count() < 2)
    {
        m_pSlider->hide();
        m_pSpinBox->hide();
        m_pL2CountText->hide();
        return;
    }
    m_pSlider->show();
    m_pSpinBox->show();
    m_pL2CountText->show();
    // The value goes to the start before the range changes, so a shrinking range does not have to
    // push it back, and to its final place once the new range admits it.
    m_pSlider->setValue(0);
    m_pSlider->setRange(0, last);
    m_pSlider->setValue(current);
    m_pSpinBox->setValue(1);
    m_pSpinBox->setRange(1, last + 1);
    m_pSpinBox->setValue(current + 1);
    m_pL2CountText->setText(tr("of ") + QString::number(last + 1));
}

// Brings combo, slider and spin box to the same occurrence and raises its tree; index 2 shows as 3
// in the spin box. Setting the values emits their signals, so m_bUpdating has to be set, as it is
// during Refresh.
void NGWSPageResults::SelectOccurrence(int index)
{
    m_pL2Combo->setCurrentIndex(index);
    m_pL2Combo->setToolTip(m_pL2Combo->currentText());
    m_pSlider->setValue(index);
    m_pSpinBox->setValue(index + 1);
    const std::vector<QWidget*>* trees = nullptr;
    if (!m_bLoadCaseMode)
        trees = &m_flatTrees;
    else
    {
        const int l = m_pL1Combo->currentIndex();
        if (l >= 0 && l < static_cast<int>(m_loadCases.size()))
            trees = &m_loadCases[static_cast<size_t>(l)]->trees;
    }
    // An index without a tree, such as one in an empty load case, leaves the tree on top
    // unchanged.
    if (!trees || index < 0 || index >= static_cast<int>(trees->size()))
        return;
    QWidget* tree = (*trees)[static_cast<size_t>(index)];
    if (m_pResultsListStack->currentWidget() != tree)
        m_pResultsListStack->RaiseWidget(tree);
}

// Makes the list that drops down at least as wide as the combo's size hint plus a scroll bar, so
// names need not be cut when the combo itself is squeezed. Called after the names are added, since
// the hint depends on them.
void NGWSPageResults::WidenPopup(QComboBox* combo)
{
    if (QAbstractItemView* view = combo->view())
        view->setMinimumWidth(combo->sizeHint().width() +
                              view->verticalScrollBar()->sizeHint().width());
}

// Combo, slider and spin box all end up here. The state is named to the command by its text in the
// combo, so the index is checked against the combo's count first.
void NGWSPageResults::slotChangedOccurrence(int index)
{
    if (m_bUpdating || index < 0 || index >= m_pL2Combo->count())
        return;
    ng_ws_page_results::RunState(m_pL2Combo->itemText(index));
}

void NGWSPageResults::slotChangedSlider(int value)
{
    if (m_bUpdating)
        return;
    // Only the slider has moved so far; the combo and the spin box follow when the case's new
    // state comes back through a refresh.
    slotChangedOccurrence(value);
}

void NGWSPageResults::slotChangedSpinBox(int value)
{
    if (m_bUpdating)
        return;
    // From the spin box's count to an index: 3 becomes 2.
    slotChangedOccurrence(value - 1);
}

// Choosing a load case means choosing one of its states, namely the occurrence last shown there.
// The second combo still lists the previous load case at this point, so the name is taken from the
// load case itself.
void NGWSPageResults::slotChangedLoadCase(int index)
{
    if (m_bUpdating || index < 0 || index >= static_cast<int>(m_loadCases.size()))
        return;
    const LoadCase& lc = *m_loadCases[static_cast<size_t>(index)];
    const int remembered = lc.rememberedOccurrence;
    // A load case without states has no name to offer, and no command is run.
    if (remembered < 0 || remembered >= static_cast<int>(lc.names.size()))
        return;
    NGWorkspaceCommands::Run("result state", lc.names[static_cast<size_t>(remembered)]);
}

void NGWSPageResults::slotChangedResultSection(int index)
{
    if (m_bUpdating || index < 0 || index >= m_pResultSectionCombo->count())
        return;
    NGWorkspaceCommands::Run(
        "result section", XJString(m_pResultSectionCombo->itemText(index).toLatin1().constData()));
}

// The button and its frame are not touched here; Refresh sets them from what the case reports.
void NGWSPageResults::slotChangedAutoApply(bool on)
{
    if (m_bUpdating)
        return;
    NGWorkspaceCommands::RunSwitch("result autoapply", on);
}

void NGWSPageResults::slotApplyChanges()
{
    if (m_bUpdating)
        return;
    NGWorkspaceCommands::Run("result apply");
}
