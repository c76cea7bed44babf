/*
 * Shows the active view case's selection as a list of rows beside an HTML text with details of the
 * marked rows, and offers ways to change that selection or plot it. The selection itself lives in
 * the view case's selection manager. Most edits leave here as command lines through RunCommand,
 * while loading positions from a file writes to the manager directly. Refresh only marks the pane
 * as stale, and the next paintEvent rebuilds the list, so callers must expect rows to lag behind
 * the selection until then. Each row carries its item's index in the selection, and that index,
 * not the row number, links rows, details, curves and deletions. m_bUpdating keeps changes made by
 * the rebuild from going out again as commands.
 */
#include "NGSelectionPane.h"

#include "NGFindItemDialog.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGSettings.h"
#include "NGTextBrowser.h"
#include "NGUILink.h"
#include "NGViewCase.h"

#include "XJOCommandHandlerBase.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOStringArray.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <functional>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QSplitter>
#include <QTextStream>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

namespace ng_selection_pane
{

// The entries of this table, of kItemTypeWords and of the item type combo box filled in the pane's
// constructor belong together by position. Entry 2, for example, is type 5, the command word
// "elementnode" and the label "Elt Nodes". A new type has to be inserted at the same place in all
// three, and the literal 5 in the loops and range checks has to grow with them.
const int kItemTypes[5] = {1, 4, 5, 2, 11};
const char* const kItemTypeWords[5] = {"node", "element", "elementnode", "polygon", "3dcoordinate"};
const char* const kShowDetailsKey = "SelectionPane/ShowDetails";

// Together with ToQ this keeps all text crossing between the two string classes in UTF-8, so names
// with non-ASCII characters survive the round trip.
XJString ToXJ(const QString& text)
{
    return XJString(text.toUtf8().constData());
}

QString ToQ(const XJString& text)
{
    return QString::fromUtf8(~text);
}

// Gives the combo box position for a selection item type: 11 yields 4, and a type outside the
// table yields -1, which QComboBox takes as "no current entry".
int EntryOfItemType(int type)
{
    for (int i = 0; i < 5; ++i)
        if (kItemTypes[i] == type)
            return i;
    return -1;
}

// Does nothing while there is no view manager.
void RedrawViews()
{
    if (XJViewManager* views = NGGetViewManager())
        views->RedrawAllViews(false);
}

NGPlotManager* PlotManager()
{
    NGProject* project = NGGetProject();
    return project ? project->GetPlotManager() : nullptr;
}

// The name of the plot object with the id; empty when there is none.
QString PlotName(int plotID)
{
    NGObjectClass* plots = NGGetGlobalObjectClass(1024);
    NGPropertiesObject* object = plots ? plots->FindPropertiesObject(plotID) : nullptr;
    return object ? ToQ(object->GetName()) : QString();
}

// A word counts when it is a number and nothing else.
bool ReadNumber(const QString& word, float& value)
{
    bool ok = false;
    value = word.toFloat(&ok);
    return ok;
}

// A temporary value of the curve class's property; null when the class
// has no such property or no value can be made.
std::unique_ptr<NGPropVal> CurveValue(NGObjectClass* curves, int propertyID)
{
    NGPropInfo* info = curves ? curves->FindPropInfo(propertyID) : nullptr;
    return std::unique_ptr<NGPropVal>(info ? info->CreateValue(true) : nullptr);
}

// The new curve (the one the curve class now has selected) draws the
// view case's scalar result.
void SetCurveYValues(NGObjectClass* curves, const XJResultID& scalar, int databaseID)
{
    // A null curve class is covered here too: CurveValue then returns null and curves is not
    // dereferenced.
    std::unique_ptr<NGPropVal> values = CurveValue(curves, 355);
    if (values && values->SetResultID(scalar, databaseID))
        curves->SetPropertyValue(355, values.get(), 0);
}

bool Succeeded(unsigned int status)
{
    // The status is a set of bits, so the success bit is tested on its own rather than the whole
    // number compared.
    return (status & XJCommandHandlerBase::kStatusSuccess) != 0;
}

} // namespace ng_selection_pane

// -- panel --------------------------------------------------------------------------------

NGSelectionPanel_base::NGSelectionPanel_base(QWidget* parent, const char* name,
                                             Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("NGSelectionPanel_base"));
    QHBoxLayout* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("NGSelectionPanel_baseLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    QVBoxLayout* layout6 = new QVBoxLayout;
    layout6->setObjectName(QStringLiteral("layout6"));
    layout6->setSpacing(6);
    QVBoxLayout* layout5 = new QVBoxLayout;
    layout5->setObjectName(QStringLiteral("layout5"));
    layout5->setSpacing(1);
    m_pComboItemType = new QComboBox(this);
    m_pComboItemType->setObjectName(QStringLiteral("m_pComboItemType"));
    m_pComboDrawMode = new QComboBox(this);
    m_pComboDrawMode->setObjectName(QStringLiteral("m_pComboDrawMode"));
    m_pSelectMultiple = new QCheckBox(this);
    m_pSelectMultiple->setObjectName(QStringLiteral("m_pSelectMultiple"));
    // Its own font, so that a changed panel font leaves it as it is.
    m_pSelectMultiple->setFont(m_pSelectMultiple->font());
    layout5->addWidget(m_pComboItemType);
    layout5->addWidget(m_pComboDrawMode);
    layout5->addWidget(m_pSelectMultiple);
    layout6->addLayout(layout5);
    // The expanding spacer takes up spare height, which keeps the combo boxes at the top and the
    // two buttons at the bottom.
    layout6->addItem(new QSpacerItem(20, 240, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_pSearchButton = new QPushButton(this);
    m_pSearchButton->setObjectName(QStringLiteral("m_pSearchButton"));
    m_pSearchButton->setMaximumWidth(80);
    m_pClearButton = new QPushButton(this);
    m_pClearButton->setObjectName(QStringLiteral("m_pClearButton"));
    m_pClearButton->setMaximumWidth(80);
    layout6->addWidget(m_pSearchButton);
    layout6->addWidget(m_pClearButton);
    layout->addLayout(layout6);

    m_pItemList = new QTreeWidget(this);
    m_pItemList->setObjectName(QStringLiteral("m_pItemList"));
    m_pItemList->setColumnCount(1);
    m_pItemList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_pItemList);
    // Must come after all widgets have been created, because it sets texts through their pointers.
    languageChange();
    resize(sizeHint().expandedTo(QSize(531, 444)));
}

// Sets the panel's own texts in one place so that they can be set again for another language. The
// combo box entries are not among them: the pane's constructor adds those.
void NGSelectionPanel_base::languageChange()
{
    setWindowTitle(tr("Selection"));
    m_pSelectMultiple->setText(tr("Multi select"));
    m_pSearchButton->setText(tr("Search..."));
    m_pClearButton->setText(tr("Clear"));
    m_pItemList->setHeaderLabels(QStringList(tr("Item")));
}

NGSelectionPanel::NGSelectionPanel(QWidget* parent, const char* name)
    : NGSelectionPanel_base(parent, name)
{
    m_pItemList->setRootIsDecorated(false);
    // Rows stay in the order the selection holds them.
    m_pItemList->setSortingEnabled(false);
    m_pItemList->header()->hide();
    m_pItemList->header()->setSectionResizeMode(QHeaderView::Stretch);
    // With this policy the list emits customContextMenuRequested instead of handling the menu
    // itself, and the pane connects that signal to its own slot.
    m_pItemList->setContextMenuPolicy(Qt::CustomContextMenu);
}

// -- pane ---------------------------------------------------------------------------------

NGSelectionPane::NGSelectionPane(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QDockWidget(parent, flags), m_bNeedsRebuild(false), m_iCurrentRow(0), m_bUpdating(false),
      m_pSelectionPanel(nullptr), m_pTextBrowser(nullptr), m_pSplitter(nullptr),
      m_pLeftLayout(nullptr), m_pRightLayout(nullptr), m_bShowDetails(false)
{
    using namespace ng_selection_pane;
    // Without a name the object name stays empty, unlike in the panel, which falls back to a
    // default name.
    if (name)
        setObjectName(QString::fromUtf8(name));
    setWindowTitle(tr("Selection"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);

    m_pSplitter = new QSplitter(Qt::Horizontal, this);
    m_pSplitter->setObjectName(QStringLiteral("m_pSplitter"));
    // The splitter holds two helper widgets rather than the panel and the browser directly, so
    // that each side has a box layout whose direction SetOrientation can turn.
    QWidget* left = new QWidget(m_pSplitter);
    left->setObjectName(QStringLiteral("pLeftLayoutHelperWidget"));
    m_pLeftLayout = new QBoxLayout(QBoxLayout::LeftToRight, left);
    m_pLeftLayout->setObjectName(QStringLiteral("pLeftLayout"));
    m_pLeftLayout->setContentsMargins(0, 0, 0, 0);
    m_pLeftLayout->setSpacing(0);
    m_pSelectionPanel = new NGSelectionPanel(left, "m_pSelectionPanel");
    m_pLeftLayout->addWidget(m_pSelectionPanel);
    m_pLeftLayout->addStretch();
    QWidget* right = new QWidget(m_pSplitter);
    right->setObjectName(QStringLiteral("pRightLayoutHelperWidget"));
    m_pRightLayout = new QBoxLayout(QBoxLayout::LeftToRight, right);
    m_pRightLayout->setObjectName(QStringLiteral("pRightLayout"));
    m_pRightLayout->addStretch();
    m_pTextBrowser = new NGTextBrowser(right, "m_pTextBrowser");
    m_pTextBrowser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pTextBrowser->setMinimumSize(1, 1);
    m_pRightLayout->addWidget(m_pTextBrowser);

    NGSelectionPanel* panel = m_pSelectionPanel;
    connect(panel->m_pItemList, &QTreeWidget::itemSelectionChanged, this,
            &NGSelectionPane::slotSelectionChanged);
    // QComboBox emits activated only for a choice by the user, not when code adds entries or sets
    // the current index, so filling the boxes below runs no command.
    connect(panel->m_pComboItemType, QOverload<int>::of(&QComboBox::activated), this,
            &NGSelectionPane::slotItemType);
    connect(panel->m_pComboDrawMode, QOverload<int>::of(&QComboBox::activated), this,
            &NGSelectionPane::slotDrawMode);
    connect(panel->m_pSelectMultiple, &QCheckBox::toggled, this,
            &NGSelectionPane::slotSelectMultiple);
    connect(panel->m_pSearchButton, &QPushButton::clicked, this, &NGSelectionPane::slotSearch);
    connect(panel->m_pClearButton, &QPushButton::clicked, this, &NGSelectionPane::slotClear);
    connect(panel->m_pItemList, &QWidget::customContextMenuRequested, this,
            &NGSelectionPane::slotContextMenuRequested);
    connect(m_pTextBrowser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { slotLinkSelected(url.toString(QUrl::FullyDecoded)); });
    // The order must match kItemTypes and kItemTypeWords, since slotItemType uses the entry's
    // position as index into the words.
    for (const char* entry : {"Nodes", "Elements", "Elt Nodes", "Polygons", "Coordinates"})
        panel->m_pComboItemType->addItem(tr(entry));
    // Position 0 has to stay the neutral entry, because GetDrawMode also returns 0 when nothing is
    // chosen.
    for (const char* entry : {"None", "Draw Distances", "Draw Angles"})
        panel->m_pComboDrawMode->addItem(tr(entry));

    setWidget(m_pSplitter);
    m_pSplitter->setStretchFactor(0, 4);
    // Stretch factors and start sizes express the same 4 to 6 split: the sizes apply at first, the
    // factors share out later changes in width.
    m_pSplitter->setStretchFactor(1, 6);
    m_pSplitter->setSizes(QList<int>() << 400 << 600);

    if (NGSettings* settings = NGGetSettings())
    {
        // A separate variable takes the stored value, so the member keeps its default of false
        // unless ReadBool reports that it read something.
        bool stored = false;
        if (settings->ReadBool(kShowDetailsKey, stored))
            m_bShowDetails = stored;
    }
    // The -1 leaves m_iCurrentRow at its initial 0, so the first paint marks the item with index 0
    // if there is one.
    Refresh(-1);
}

NGSelectionPane::~NGSelectionPane()
{
    if (NGSettings* settings = NGGetSettings())
        settings->WriteBool(ng_selection_pane::kShowDetailsKey, m_bShowDetails);
}

// Requests a rebuild without doing it: the flag is picked up by the next paintEvent, so several
// calls before that cost one rebuild. The index is a position in the selection to be marked alone
// afterwards. A negative index leaves an earlier request standing, so Refresh(3) followed by
// Refresh(-1) still marks item 3.
void NGSelectionPane::Refresh(int index)
{
    m_bNeedsRebuild = true;
    ng_selection_pane::RedrawViews();
    update();
    if (index >= 0)
        m_iCurrentRow = index;
}

// Empties list and text at once instead of waiting for the next paint, and drops any pending
// request to mark a row. The rebuild flag is set so that the pane then fills itself from whatever
// view case is active.
void NGSelectionPane::ReleaseProject()
{
    QTreeWidget* list = m_pSelectionPanel->m_pItemList;
    {
        // Clearing a list with marked rows would otherwise emit itemSelectionChanged and make
        // slotSelectionChanged ask the active view case for details in the middle of the release.
        const QSignalBlocker hold(list);
        list->clear();
    }
    m_pTextBrowser->clear();
    m_iCurrentRow = -1;
    m_bNeedsRebuild = true;
    update();
}

// The combo box is the only store of the draw mode, so it is read afresh on each call. QComboBox
// reports -1 when it has no current entry, which counts here as 0, "None".
int NGSelectionPane::GetDrawMode() const
{
    const int mode = m_pSelectionPanel->m_pComboDrawMode->currentIndex();
    return mode < 0 ? 0 : mode;
}

// Returns selection indices, not row numbers. They come out in ascending order, because Rebuild
// adds rows by rising index and the list is not sorted. They describe the rows as last rebuilt, so
// a caller that uses them on the selection manager should check their range.
XJIntArray NGSelectionPane::GetSelectedIndices() const
{
    XJIntArray indices;
    if (!m_pSelectionPanel)
        return indices;
    QTreeWidget* list = m_pSelectionPanel->m_pItemList;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
    {
        QTreeWidgetItem* item = list->topLevelItem(row);
        if (item->isSelected())
            indices.Add(item->data(0, Qt::UserRole).toInt());
    }
    return indices;
}

void NGSelectionPane::SetWidgetsEnabled(bool on)
{
    NGSelectionPanel* panel = m_pSelectionPanel;
    for (QWidget* widget :
         {static_cast<QWidget*>(m_pTextBrowser), static_cast<QWidget*>(panel->m_pComboItemType),
          static_cast<QWidget*>(panel->m_pComboDrawMode),
          static_cast<QWidget*>(panel->m_pSelectMultiple),
          static_cast<QWidget*>(panel->m_pItemList), static_cast<QWidget*>(panel->m_pSearchButton),
          static_cast<QWidget*>(panel->m_pClearButton)})
        widget->setEnabled(on);
}

// The rebuild is done here, so a hidden pane does no work until it is shown.
void NGSelectionPane::paintEvent(QPaintEvent* event)
{
    if (m_bNeedsRebuild)
    {
        // Cleared before the work starts, so that a Refresh arriving during the rebuild sets it
        // again and is served by a later paint instead of being lost.
        m_bNeedsRebuild = false;
        Rebuild();
        if (m_iCurrentRow >= 0)
        {
            // A requested item replaces the marks that Rebuild has just restored. SelectRows
            // compares with the index stored in each row, and an index that no row carries leaves
            // all rows unmarked.
            XJIntArray one;
            one.Add(m_iCurrentRow);
            SelectRows(one);
        }
        // The request is used up; from now on rebuilds keep the rows that are marked at that
        // moment.
        m_iCurrentRow = -1;
        if (NGViewCase* viewCase = NGGetActiveViewCase())
        {
            const XJSelectionManager* selection = viewCase->GetSelectionManager();
            // The combo box follows the selection manager, so a type set elsewhere, for example by
            // a typed command, shows up here. A type outside the table leaves the box without a
            // current entry.
            const int entry =
                selection ? ng_selection_pane::EntryOfItemType(selection->GetItemType()) : -1;
            m_bUpdating = true;
            m_pSelectionPanel->m_pComboItemType->setCurrentIndex(entry);
            m_bUpdating = false;
            UpdateDetails();
        }
    }
    QDockWidget::paintEvent(event);
}

// Fills the list from the selection manager and restores the marked rows by index. It runs with
// m_bUpdating set, because setting the check box emits toggled, which slotSelectMultiple would
// otherwise turn into a command. Each way out, including the early return, has to reset the flag,
// or the pane would ignore the user from then on.
void NGSelectionPane::Rebuild()
{
    using namespace ng_selection_pane;
    m_bUpdating = true;
    const XJViewManager* views = NGGetViewManager();
    // A blank format would lose the coordinates from the row text, so both a missing view manager
    // and a blank setting end up as "%g".
    XJString format = views ? views->GetNumberFormat() : XJString("%g");
    if (format.IsBlank())
        format = "%g";
    NGSelectionPanel* panel = m_pSelectionPanel;
    QTreeWidget* list = panel->m_pItemList;
    NGViewCase* viewCase = NGGetActiveViewCase();
    const XJSelectionManager* selection = viewCase ? viewCase->GetSelectionManager() : nullptr;
    if (!selection)
    {
        list->clear();
        m_pTextBrowser->clear();
        SetWidgetsEnabled(false);
        m_bUpdating = false;
        return;
    }
    // Enables everything first; the draw mode box and the Clear button are then narrowed down
    // below, so this call has to stay ahead of them.
    SetWidgetsEnabled(true);
    // Has to be read before the list is cleared, as the marks exist only in the rows. What is kept
    // are positions, so after an item has been removed a mark stays with the index and not with
    // the item.
    const XJIntArray remembered = GetSelectedIndices();
    panel->m_pSelectMultiple->setChecked(selection->GetMultiSelect());
    panel->m_pComboDrawMode->setEnabled(selection->GetMultiSelect());
    list->clear();
    for (int i = 0; i < selection->GetNumItems(); ++i)
    {
        const XJSelectItem* item = selection->GetItem(i);
        // Skipped entries make row numbers and indices drift apart: with entry 1 null, rows 0 and
        // 1 stand for items 0 and 2. This is why the index is stored in the row further down.
        if (!item)
            continue;
        XJString text;
        if (item->m_nPartType == XJ_PICK_PART_CUT_PLANE ||
            item->m_nPartType == XJ_PICK_PART_ISO_SURFACE)
        {
            const char* lead = item->m_nPartType == XJ_PICK_PART_CUT_PLANE
                                   ? "Cutplane: %s %s %s"
                                   : "Iso surface: %s %s %s";
            // Formatting takes two passes. The first puts the number format into the lead, giving
            // for "%g" the pattern "Cutplane: %g %g %g", and the second fills in the coordinates.
            // The user's format therefore has to be one that takes a double.
            const XJString pattern = XJString::Format(lead, ~format, ~format, ~format);
            text = XJString::Format(~pattern, double(item->m_coordinate.x),
                                    double(item->m_coordinate.y), double(item->m_coordinate.z));
        }
        else if (item->m_nPartType == XJ_PICK_PART_ISO_VOLUME)
        {
            // The piece's index in its iso-volume means nothing to a user:
            // the row names the model part the piece was cut from.
            XJSelectItem shown(*item);
            const int modelPart = item->GetModelPartID(viewCase);
            // When no model part is found, the copy keeps the piece's own index. Only the copy is
            // changed, so the item in the selection still refers to the piece.
            if (modelPart >= 0)
                shown.m_part.first = modelPart;
            text = XJSelectItemDescription(shown, selection->GetItemType());
        }
        else
            text = XJSelectItemDescription(*item, selection->GetItemType());
        QTreeWidgetItem* row = new QTreeWidgetItem(list, QStringList(ToQ(text)));
        row->setData(0, Qt::UserRole, i);
    }
    // The text browser is refreshed by this call as well, even when no rows were marked before.
    SelectRows(remembered);
    list->scrollToTop();
    if (list->topLevelItemCount() > 0)
    {
        if (NGGetProject() && PlotManager())
            panel->m_pClearButton->setEnabled(true);
    }
    else
        panel->m_pClearButton->setEnabled(false);
    m_bUpdating = false;
}

// Marks exactly the rows whose stored index is in the array and then updates the details once. An
// empty array is an exception: it leaves the marks as they are and does not unmark anything.
void NGSelectionPane::SelectRows(const XJIntArray& indices)
{
    if (indices.GetNumItems() == 0)
    {
        UpdateDetails();
        return;
    }
    // A sorted copy is needed for binary_search, and the caller's array may come in any order.
    std::vector<int> sorted(indices.GetData(), indices.GetData() + indices.GetNumItems());
    std::sort(sorted.begin(), sorted.end());
    QTreeWidget* list = m_pSelectionPanel->m_pItemList;
    // setSelected emits a signal on each change; blocking them replaces one details update per row
    // by the single one at the end.
    const QSignalBlocker quiet(list);
    for (int row = 0; row < list->topLevelItemCount(); ++row)
    {
        QTreeWidgetItem* item = list->topLevelItem(row);
        item->setSelected(
            std::binary_search(sorted.begin(), sorted.end(), item->data(0, Qt::UserRole).toInt()));
    }
    UpdateDetails();
}

// Passes the marked indices to the view case, which composes the HTML. Without a view case the
// text stays as it is; Rebuild is what clears it.
void NGSelectionPane::UpdateDetails()
{
    NGViewCase* viewCase = NGGetActiveViewCase();
    if (!viewCase)
        return;
    const XJIntArray indices = GetSelectedIndices();
    m_pTextBrowser->setHtml(
        ng_selection_pane::ToQ(viewCase->GetSelectionInfo(&indices, m_bShowDetails)));
}

// The common way out for the pane's own edits and for the find dialog. The status goes back to the
// caller; those that build on the result, such as the curve methods, test it with Succeeded.
unsigned int NGSelectionPane::RunCommand(const XJString& line)
{
    XJCommandHandlerBase* handler = NGGetCommandHandlerBase();
    XJString text(line);
    return handler ? handler->ExecuteCommandLine(text) : 17;
}

void NGSelectionPane::slotSelectionChanged()
{
    UpdateDetails();
}

void NGSelectionPane::slotDetailsSelect(bool)
{
    UpdateDetails();
}

void NGSelectionPane::slotItemType(int entry)
{
    if (m_bUpdating || entry < 0 || entry >= 5)
        return;
    // Entry 2, for example, sends "selection mode elementnode".
    RunCommand(XJString("selection mode ") + ng_selection_pane::kItemTypeWords[entry]);
}

// The mode needs no storing, since GetDrawMode reads it from the combo box; the redraw lets the
// views catch up with it.
void NGSelectionPane::slotDrawMode(int)
{
    ng_selection_pane::RedrawViews();
}

void NGSelectionPane::slotSelectMultiple(bool on)
{
    if (m_bUpdating)
        return;
    // Set here at once rather than left to the next rebuild, which sets the same state from the
    // selection manager.
    m_pSelectionPanel->m_pComboDrawMode->setEnabled(on);
    RunCommand(XJString("selection multiselect ") + (on ? "on" : "off"));
}

namespace ng_selection_pane
{
// The find dialog of the pane: its lines run as the pane's own commands.
class FindDialog : public NGFindItemDialog
{
  public:
    FindDialog(QWidget* parent, std::function<unsigned int(const XJString&)> run)
        : NGFindItemDialog(parent, nullptr, false,
                           Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
          m_run(std::move(run))
    {
    }

  protected:
    unsigned int RunCommandLine(const XJString& line) override { return m_run(line); }

  private:
    std::function<unsigned int(const XJString&)> m_run;
};
} // namespace ng_selection_pane

void NGSelectionPane::slotSearch()
{
    // The lambda holds the pane's pointer, which is fine because exec blocks and the dialog is
    // gone before this method returns.
    ng_selection_pane::FindDialog dialog(this,
                                         [this](const XJString& line) { return RunCommand(line); });
    dialog.exec();
}

void NGSelectionPane::slotClear()
{
    RunCommand(XJString("selection clear"));
}

// Splits a link at its first comma into a key, compared without regard to case, and a parameter.
// The parameter of an item link is a number with an optional part after '$'. So "#Element,123$2"
// runs "selection element 123, 2", and "#node,#5$1" runs "selection nodeindex 5, 1", where the
// inner '#' marks an index instead of an id. A link with an unknown key does nothing.
void NGSelectionPane::slotLinkSelected(const QString& link)
{
    using namespace ng_selection_pane;
    const int comma = link.indexOf(QLatin1Char(','));
    const QString key = (comma < 0 ? link : link.left(comma)).toLower();
    const QString parameter = comma < 0 ? QString() : link.mid(comma + 1);
    if (key == QLatin1String("#part"))
    {
        NGObjectClass* parts = NGGetViewCaseObjectClass(8);
        if (!parts)
            return;
        XJStringArray names;
        names.Add(ToXJ(parameter));
        parts->SelectObjectsByNames(names, false, false);
        if (NGUILink* uiLink = NGGetUILink())
        {
            uiLink->ShowProjectWorkspacePage(4);
            uiLink->ShowPropWidgetPage(2);
        }
    }
    else if (key == QLatin1String("#element") || key == QLatin1String("#node"))
    {
        const int dollar = parameter.indexOf(QLatin1Char('$'));
        const QString itemText = dollar < 0 ? parameter : parameter.left(dollar);
        // Without a '$' the part is 0. Text that is not a number also becomes 0, which is what
        // toInt returns on failure.
        const int part = dollar < 0 ? 0 : parameter.mid(dollar + 1).toInt();
        const bool element = key == QLatin1String("#element");
        if (itemText.contains(QLatin1Char('#')))
        {
            // The command counts indices from 1, as the link does.
            const int index = itemText.mid(itemText.indexOf(QLatin1Char('#')) + 1).toInt();
            RunCommand(XJString::Format("selection %s %d, %d",
                                        element ? "elementindex" : "nodeindex", index, part));
        }
        else
            RunCommand(XJString::Format("selection %s %d, %d", element ? "element" : "node",
                                        itemText.toInt(), part));
    }
    else if (key == QLatin1String("#details") || key == QLatin1String("#nodetails"))
    {
        // The choice lasts beyond this pane: the destructor writes it to the settings and the
        // constructor reads it back.
        m_bShowDetails = key == QLatin1String("#details");
        UpdateDetails();
    }
}

// Turns the splitter and both inner layouts together, so that the details lie below the list when
// vertical and to its right when horizontal.
void NGSelectionPane::SetOrientation(Qt::Orientation orientation)
{
    m_pSplitter->setOrientation(orientation);
    const QBoxLayout::Direction direction =
        orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    m_pLeftLayout->setDirection(direction);
    m_pRightLayout->setDirection(direction);
}

Qt::Orientation NGSelectionPane::GetOrientation() const
{
    return m_pSplitter->orientation();
}

// Turns a floating pane when its shape crosses a limit, so an orientation set from outside holds
// until the next crossing. Docked panes are left alone. The first resize has no valid old size to
// compare with and is passed over.
void NGSelectionPane::resizeEvent(QResizeEvent* event)
{
    if (isFloating() && event->oldSize().isValid())
    {
        // Tall means a height of at least two thirds of the width, worked out in integers: 600 by
        // 400 gives 1200 >= 1200 and is tall, 600 by 399 gives 1197 and is not.
        const auto tall = [](const QSize& size) { return size.height() * 3 >= size.width() * 2; };
        const bool now = tall(event->size());
        if (now != tall(event->oldSize()))
            SetOrientation(now ? Qt::Vertical : Qt::Horizontal);
    }
    QDockWidget::resizeEvent(event);
}

// -- context menu and curves ------------------------------------------------------------

QMenu* NGSelectionPane::CreateContextMenu()
{
    using namespace ng_selection_pane;
    NGViewCase* viewCase = NGGetActiveViewCase();
    const XJSelectionManager* selection = viewCase ? viewCase->GetSelectionManager() : nullptr;
    NGPlotManager* plots = PlotManager();
    if (!selection || !NGGetProject() || !plots)
        return nullptr;
    const bool rows = GetSelectedIndices().GetNumItems() > 0;
    XJIntArray states;
    viewCase->GetStateIDs(states, false);
    // The history entries appear only with at least two states to plot over.
    const bool severalStates = states.GetNumItems() > 1;
    const int activePlot = plots->GetActivePlotID();
    const QString plotName = PlotName(activePlot);

    QMenu* menu = new QMenu(this);
    const auto add = [menu](const QString& text, int id) { menu->addAction(text)->setData(id); };
    if (rows && activePlot >= 0 && severalStates)
        add(QStringLiteral("Add To Active Plot (%1)").arg(plotName), 1);
    if (rows && severalStates)
        add(tr("Plot in New Plot"), 2);
    // Counts the items of the whole selection, not the marked rows, because the length curve runs
    // along all of them.
    if (rows && selection->GetNumItems() > 1)
    {
        add(tr("Plot All Items in New Length Plot"), 5);
        if (activePlot >= 0)
            add(tr(QStringLiteral("Plot All Items in Active Length Plot (%1)")
                       .arg(plotName)
                       .toUtf8()
                       .constData()),
                4);
    }
    if (rows)
    {
        menu->addSeparator();
        add(tr("Delete Item From List"), 3);
        menu->addSeparator();
    }
    add(tr("Load items from file..."), 6);
    return menu;
}

void NGSelectionPane::slotContextMenuRequested(const QPoint& position)
{
    QMenu* menu = CreateContextMenu();
    if (!menu)
        return;
    QAction* chosen = menu->exec(m_pSelectionPanel->m_pItemList->mapToGlobal(position));
    // The id has to be read before the menu is deleted, because the menu owns the action. No
    // choice gives 0, and so 0 must not be used as the id of an entry.
    const int id = chosen ? chosen->data().toInt() : 0;
    delete menu;
    if (id > 0)
        RunContextMenuEntry(id);
}

void NGSelectionPane::RunContextMenuEntry(int id)
{
    using namespace ng_selection_pane;
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJSelectionManager* selection = viewCase ? viewCase->GetSelectionManager() : nullptr;
    NGPlotManager* plots = PlotManager();
    if (!selection || !plots)
        return;
    const XJIntArray indices = GetSelectedIndices();
    // Guards against row indices that are out of date: the list follows the selection only at the
    // next paint, so an index read from a row may already lie beyond the end.
    const auto itemAt = [selection](int index) -> const XJSelectItem* {
        return index >= 0 && index < selection->GetNumItems() ? selection->GetItem(index) : nullptr;
    };
    switch (id)
    {
    case 1:
        for (int k = 0; k < indices.GetNumItems(); ++k)
            if (const XJSelectItem* item = itemAt(indices[k]))
                CreateHistoryCurve(*item, plots->GetActivePlotID(), false);
        break;
    case 2:
        // The first item passes -1 and so gets a new plot, which CreateHistoryCurve makes active.
        // The later ones ask for the active plot again and land in that same plot.
        for (int k = 0; k < indices.GetNumItems(); ++k)
            if (const XJSelectItem* item = itemAt(indices[k]))
                CreateHistoryCurve(*item, k == 0 ? -1 : plots->GetActivePlotID(), false);
        break;
    case 3:
    {
        std::vector<int> sorted(indices.GetData(), indices.GetData() + indices.GetNumItems());
        std::sort(sorted.begin(), sorted.end());
        // Deletes from the highest index down, since each deletion moves the later items up by
        // one. The command counts from 1: marked indices 1 and 3 give "deleteitem 4" and then
        // "deleteitem 2". Going upwards, the second command would hit the wrong item.
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
            RunCommand(XJString::Format("selection deleteitem %d", *it + 1));
        break;
    }
    case 4:
        CreateLengthCurve(*selection, plots->GetActivePlotID());
        break;
    case 5:
        CreateLengthCurve(*selection, -1);
        break;
    case 6:
    {
        XJView* view = NGGetActiveView();
        const XJFrameRef* frame = view ? view->GetCurrentFrameRef() : nullptr;
        // Without a current frame, the positions are looked up in frame 0.
        LoadNodePositions(viewCase, frame ? frame->frameIndex : 0);
        // Has the item with index 0 marked once the list is rebuilt.
        Refresh(0);
        break;
    }
    default:
        break;
    }
}

// Makes a curve of the current scalar result over the states for one item. plotID only decides
// whether a plot has to be made first; the curve itself goes to the active plot. Callers therefore
// pass either the active plot's id or a negative number.
void NGSelectionPane::CreateHistoryCurve(const XJSelectItem& item, int plotID, bool all)
{
    using namespace ng_selection_pane;
    NGViewCase* viewCase = NGGetActiveViewCase();
    const XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    if (!database)
        return;
    NGUILink* link = NGGetUILink();
    const XJResultID scalar = viewCase->GetFrameGenerator()->GetFringeResultID();
    // A default-constructed id stands for no scalar result. Checked before any command runs, so
    // that no plot is made in vain.
    if (scalar == XJResultID())
    {
        if (link)
            link->ReportErrorText("No scalar result loaded. Cannot create curve");
        return;
    }
    NGObjectClass* plotClass = NGGetGlobalObjectClass(1024);
    if (plotID < 0 || !plotClass || !plotClass->FindPropertiesObject(plotID))
    {
        RunCommand("plot new");
        if (plotClass && plotClass->GetNumPropertiesObjects() > 0)
        {
            // The plot just made is taken to be the last object of the class. It is activated by
            // name, in quotes so that a name with spaces stays one argument.
            NGPropertiesObject* made =
                plotClass->GetPropertiesObject(plotClass->GetNumPropertiesObjects() - 1);
            plotClass->SetSelectionByObjectID(made->GetID(), true, false, false);
            RunCommand(XJString("plot activate \"") + made->GetName() + "\"");
        }
    }
    const XJDatabaseMetaData* meta = database->GetMetaData();
    const XJDataResultInfo* info = nullptr;
    // The loop runs to the end, so if several entries share the id the last one counts.
    for (int i = 0; meta && i < meta->m_apScalarInfo.GetNumItems(); ++i)
        if (meta->m_apScalarInfo[i] && meta->m_apScalarInfo[i]->m_iID == scalar.resultID)
            info = meta->m_apScalarInfo[i];
    if (!info)
    {
        if (link)
            link->ReportErrorText("No result info found for this result ID.");
        return;
    }
    XJString name;
    int type = 0;
    // Where the result is mapped decides which part of the picked item the curve follows. For a
    // nodal result, a pick still yields its node, even when the selection is set to another item
    // type.
    switch (info->m_mappingType)
    {
    case 1:
        name = XJString::Format("Node %s", ~XJSelectItemText(item, XJ_PICK_NODE));
        type = XJ_PICK_NODE;
        break;
    case 2:
        name = XJString::Format("Elt %s", ~XJSelectItemText(item, XJ_PICK_ELEMENT));
        type = XJ_PICK_ELEMENT;
        break;
    case 3:
        name = XJString::Format("Elt node %s", ~XJSelectItemText(item, XJ_PICK_ELEMENT_NODE));
        type = XJ_PICK_ELEMENT_NODE;
        break;
    default:
        break;
    }
    // A curve that was not made leaves the curves the plot already has as
    // they are.
    if (!Succeeded(RunCommand(
            XJString::Format("curve new \"%s\", %s", ~name, all ? "historyall" : "history"))))
        return;
    // The new curve is the selected one of the active plot: it gets the
    // item and the result as the commands would give them.
    NGObjectClass* curves = NGGetActiveCurveClass();
    std::unique_ptr<NGPropVal> made = CurveValue(curves, 350);
    // The cast also copes with a null pointer, so a missing curve class, property or value and a
    // value of another type all end in the return below.
    auto* spec = dynamic_cast<NGPropValItemSpec*>(made.get());
    if (!spec)
        return;
    XJPartItem partItem;
    item.GetItemIDByType(partItem, type);
    const int id = item.GetItemID(type);
    const bool byID = id >= 0;
    spec->SetItemType(type);
    spec->SetItem(item.m_part.first, byID ? id : item.GetItemIndex(type), byID, partItem);
    curves->SetPropertyValue(350, spec, 0);
    SetCurveYValues(curves, scalar, viewCase->GetDatabaseID());
}

// Makes one curve of the scalar result along the path formed by the selected items. As in
// CreateHistoryCurve, a negative or unknown plotID brings a new plot, and otherwise the curve goes
// to the active one.
void NGSelectionPane::CreateLengthCurve(const XJSelectionManager&, int plotID)
{
    using namespace ng_selection_pane;
    NGViewCase* viewCase = NGGetActiveViewCase();
    if (!viewCase || !viewCase->GetDatabase())
        return;
    const XJResultID scalar = viewCase->GetFrameGenerator()->GetFringeResultID();
    if (scalar == XJResultID())
    {
        if (NGUILink* link = NGGetUILink())
            link->ReportErrorText("No scalar result loaded. Cannot create curve");
        return;
    }
    NGObjectClass* plotClass = NGGetGlobalObjectClass(1024);
    if (plotID < 0 || !plotClass || !plotClass->FindPropertiesObject(plotID))
    {
        RunCommand("plot new \"Scalar vs length\"");
        RunCommand("plot activate \"Scalar vs length\"");
    }
    // If the command failed, the selected curve would be an older one, and the settings below
    // would overwrite it.
    if (!Succeeded(RunCommand("curve new \"\", length")))
        return;
    // The path is the view case's current selection, taken by the curve's
    // action without a value.
    NGObjectClass* curves = NGGetActiveCurveClass();
    SetCurveYValues(curves, scalar, viewCase->GetDatabaseID());
    if (std::unique_ptr<NGPropVal> take = CurveValue(curves, 366))
        curves->SetPropertyValue(366, take.get(), 0);
}

QString NGSelectionPane::AskPositionsFile(const QString& start)
{
    return QFileDialog::getOpenFileName(this, tr("Open Analysis File"), start,
                                        QStringLiteral("*.txt"));
}

// Reads the first three words of a line as x, y and z; further words are ignored, so "1.5, 2  3
// abc" gives 1.5, 2 and 3. Runs of blanks, tabs and commas count as one separator. When it returns
// false, xyz may be partly written and must not be used.
bool NGSelectionPane::ReadPositionLine(const QString& line, float* xyz)
{
    static const QRegularExpression separators(QStringLiteral("[ \\t,]+"));
    // White space and control characters go at both ends.
    int first = 0;
    int last = line.size();
    while (first < last && line[first].unicode() <= 0x20)
        ++first;
    while (last > first && line[last - 1].unicode() <= 0x20)
        --last;
    const QStringList words = line.mid(first, last - first).split(separators, Qt::SkipEmptyParts);
    return words.size() >= 3 && ng_selection_pane::ReadNumber(words[0], xyz[0]) &&
           ng_selection_pane::ReadNumber(words[1], xyz[1]) &&
           ng_selection_pane::ReadNumber(words[2], xyz[2]);
}

void NGSelectionPane::LoadNodePositions(NGViewCase* viewCase, int frameIndex)
{
    const QString path = AskPositionsFile(NGGetCurrentDirectory());
    // The path is empty when the user cancels the dialog; the selection is then left untouched.
    if (path.isEmpty() || !viewCase)
        return;
    LoadNodePositionsFromFile(viewCase, frameIndex, path);
}

// Replaces the selection with the nodes nearest to the positions in the file, one item per
// readable line. Lines without three numbers, such as headings, are passed over. The result only
// tells whether the file could be read: true is also returned when no line gave an item.
bool NGSelectionPane::LoadNodePositionsFromFile(NGViewCase* viewCase, int frameIndex,
                                                const QString& path)
{
    using namespace ng_selection_pane;
    XJSelectionManager* selection = viewCase ? viewCase->GetSelectionManager() : nullptr;
    if (!selection)
        return false;
    // Done before the file is opened, so the former selection is gone and the current directory
    // changed even when opening fails.
    selection->Clear();
    // Multiple selection has to be on for the selection to hold an item for each line, and type 1
    // is the entry "node" of kItemTypes.
    selection->SetMultiSelect(true);
    selection->SetItemType(1);
    NGSetCurrentDirectory(QFileInfo(path).absolutePath().replace(QLatin1Char('\\'), '/'));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        if (NGUILink* link = NGGetUILink())
            link->ReportErrorText("Cannot open file with node positions");
        return false;
    }
    QTextStream in(&file);
    while (!in.atEnd())
    {
        float xyz[3];
        if (!ReadPositionLine(in.readLine(), xyz))
            continue;
        const XJFrame* frame = viewCase->GetFrame(frameIndex);
        if (!frame || frame->GetNumParts() <= 0)
            continue;
        // Squared distances are compared, which saves the square root. The start value is also a
        // limit: nodes more than about 1e15 away are not found. A line with "nan" finds none
        // either, since no comparison with it is true.
        float best = 1e30f;
        int bestPart = -1;
        int bestNode = -1;
        for (int p = 0; p < frame->GetNumParts(); ++p)
        {
            const XJPart* part = frame->GetPart(p);
            const XJNodes* nodes =
                part ? XJDisplayNodes::GetNodes(part->GetDisplayNodes()) : nullptr;
            for (int n = 0; nodes && n < nodes->GetNumNodes(); ++n)
            {
                XJNode node;
                nodes->GetNode(n, &node);
                const float dx = node.x - xyz[0];
                const float dy = node.y - xyz[1];
                const float dz = node.z - xyz[2];
                const float distance = dx * dx + dy * dy + dz * dz;
                // Strictly less, so of several nodes at the same distance the first one in part
                // and node order wins. Two lines near the same node add two items.
                if (distance < best)
                {
                    best = distance;
                    bestPart = p;
                    bestNode = n;
                }
            }
        }
        if (bestPart < 0)
            continue;
        const XJPart* part = frame->GetPart(bestPart);
        const XJIdQuad& identity = part->GetPartIdentity();
        XJSelectItem item;
        item.m_nPartType = XJ_PICK_PART_MODEL;
        item.m_iGeometryID = identity.geometryID;
        item.m_iFEMModelID = identity.modelID;
        // In these pairs first holds the index within the frame and second the id from the model.
        item.m_part.first = bestPart;
        item.m_part.second = identity.partID;
        item.m_frame.first = frameIndex;
        item.m_node.first = bestNode;
        item.m_node.second = part->GetNodeID(bestNode, false);
        // Keeps the position from the file, not that of the node found, so the two may differ.
        item.m_coordinate = XJVector(xyz[0], xyz[1], xyz[2]);
        selection->Add(item);
    }
    return true;
}
