/*
 * Keeps a list widget, a command editor and an NGCustomTools object in step, with a tool's title
 * as the key between them. m_sCurrentTitle names the tool whose commands are in the editor, and
 * m_bChanged says that the editor holds text the tools object has not received. StoreCommands
 * hands that text over, so it has to run before m_sCurrentTitle moves to another tool. Slots that
 * rearrange the list block its signals and then do the follow-up work themselves, in a fixed
 * order. Nothing reaches the user's file until slotSave.
 */
#include "NGToolsEditorDialog.h"

#include "NGCommandVariables.h"
#include "NGCustomTools.h"
#include "NGDocInfo.h"
#include "NGGlobals.h"
#include "NGUILink.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ng_tools_editor
{
QString ToQ(const XJString& text)
{
    return QString::fromUtf8(~text);
}

XJString FromQ(const QString& text)
{
    return XJString(text.toUtf8().constData());
}

// The grid sits inside a column layout, so that its rows can stay at the top of the group. The
// group owns both layouts, and the caller only fills the grid returned.
QGridLayout* GroupGrid(QGroupBox* group)
{
    auto* column = new QVBoxLayout(group);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    auto* grid = new QGridLayout;
    grid->setAlignment(Qt::AlignTop);
    column->addLayout(grid);
    return grid;
}

// The tool list. Item views commit an open editor when the current item
// changes, and when focus leaves it, which a click on another item does
// first; with dropping on, a rename belongs to the item it started on and
// goes when the user moves to another one, the title unchanged.
class ToolList : public QListWidget
{
  public:
    using QListWidget::QListWidget;
    // Off unless switched on; without it the list behaves like a plain QListWidget.
    void SetDropRenameOnMove(bool drop) { m_bDropRename = drop; }

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        // Has to come before the base call, which would commit an editor still open on the
        // previous item. closeEditor alone writes nothing back, so the typed title is lost and the
        // item keeps its old text.
        if (m_bDropRename)
            if (QWidget* editor = indexWidget(previous))
                closeEditor(editor, QAbstractItemDelegate::NoHint);
        QListWidget::currentChanged(current, previous);
    }
    void commitData(QWidget* editor) override
    {
        // Focus taken by the list itself is a click on it, not a finished
        // rename: nothing is kept, and the editor closes as focus leaves it.
        QWidget* focus = QApplication::focusWidget();
        // Other cases go on to the commit: Enter, where the focus is still in the editor, a focus
        // that went to a widget outside the list, and no focus widget at all.
        if (m_bDropRename && focus && focus != editor && !editor->isAncestorOf(focus) &&
            (focus == this || isAncestorOf(focus)))
            return;
        QListWidget::commitData(editor);
    }

  private:
    bool m_bDropRename = false;
};
} // namespace ng_tools_editor

namespace nte = ng_tools_editor;

NGToolsEditorDialog_base::NGToolsEditorDialog_base(QWidget* parent, const char* name, bool modal,
                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QString::fromLatin1(name && *name ? name : "NGToolsEditorDialog_base"));
    setModal(modal);
    auto* top = new QGridLayout(this);
    top->setObjectName(QStringLiteral("NGToolsEditorDialog_baseLayout"));
    top->setContentsMargins(11, 11, 11, 11);
    top->setSpacing(6);

    m_pToolGroup = new QGroupBox(this);
    m_pToolGroup->setObjectName(QStringLiteral("m_pToolGroup"));
    QGridLayout* tools = nte::GroupGrid(m_pToolGroup);
    // Declared as a QListWidget but made as a ToolList; the cast in the NGToolsEditorDialog
    // constructor relies on this type.
    m_pList = new nte::ToolList(m_pToolGroup);
    m_pList->setObjectName(QStringLiteral("m_pList"));
    // The list spans all six rows beside the buttons. The expanding spacer in row 3 takes the
    // spare height and pushes the two move buttons to the bottom.
    tools->addWidget(m_pList, 0, 0, 6, 1);
    auto button = [](QWidget* parent, const char* objectName)
    {
        auto* b = new QPushButton(parent);
        b->setObjectName(QString::fromLatin1(objectName));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
        // press one of them. With this off, Enter that ends a rename does not also add a tool or
        // close the dialog.
        b->setAutoDefault(false);
        return b;
    };
    m_pAddBtn = button(m_pToolGroup, "m_pAddBtn");
    m_pDeleteBtn = button(m_pToolGroup, "m_pDeleteBtn");
    m_pRenameBtn = button(m_pToolGroup, "m_pRenameBtn");
    m_pMoveUpBtn = button(m_pToolGroup, "m_pMoveUpBtn");
    m_pMoveDownBtn = button(m_pToolGroup, "m_pMoveDownBtn");
    tools->addWidget(m_pAddBtn, 0, 1);
    tools->addWidget(m_pDeleteBtn, 1, 1);
    tools->addWidget(m_pRenameBtn, 2, 1);
    tools->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
    tools->addWidget(m_pMoveUpBtn, 4, 1);
    tools->addWidget(m_pMoveDownBtn, 5, 1);
    top->addWidget(m_pToolGroup, 0, 0, 1, 3);

    m_pCmdGroup = new QGroupBox(this);
    m_pCmdGroup->setObjectName(QStringLiteral("m_pCmdGroup"));
    QGridLayout* commands = nte::GroupGrid(m_pCmdGroup);
    m_pEdit = new QTextEdit(m_pCmdGroup);
    m_pEdit->setObjectName(QStringLiteral("m_pEdit"));
    // Pasted text arrives without formatting, as only the plain text of each line is stored.
    m_pEdit->setAcceptRichText(false);
    commands->addWidget(m_pEdit, 0, 0, 1, 4);
    m_pInsertLbl = new QLabel(m_pCmdGroup);
    m_pInsertLbl->setObjectName(QStringLiteral("m_pInsertLbl"));
    commands->addWidget(m_pInsertLbl, 1, 0);
    m_pMacroBtn = button(m_pCmdGroup, "m_pMacroBtn");
    m_pGetCmdBtn = button(m_pCmdGroup, "m_pGetCmdBtn");
    commands->addWidget(m_pMacroBtn, 1, 1);
    commands->addWidget(m_pGetCmdBtn, 1, 2);
    commands->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3);
    top->addWidget(m_pCmdGroup, 1, 0, 1, 3);

    top->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0);
    m_pOkBtn = button(this, "m_pOkBtn");
    m_pCancelBtn = button(this, "m_pCancelBtn");
    top->addWidget(m_pOkBtn, 2, 1);
    top->addWidget(m_pCancelBtn, 2, 2);

    // Writes into the widgets made above, so it comes after the last of them and before the size
    // hint is asked for.
    languageChange();
    resize(QSize(402, 400).expandedTo(minimumSizeHint()));
}

void NGToolsEditorDialog_base::languageChange()
{
    setWindowTitle(tr("Edit Custom Tools"));
    m_pToolGroup->setTitle(tr("Menu contents"));
    m_pAddBtn->setText(tr("Add"));
    m_pDeleteBtn->setText(tr("Delete"));
    m_pRenameBtn->setText(tr("Rename"));
    m_pMoveUpBtn->setText(tr("Move up"));
    m_pMoveDownBtn->setText(tr("Move down"));
    m_pCmdGroup->setTitle(tr("Command(s)"));
    m_pInsertLbl->setText(tr("Insert:"));
    m_pMacroBtn->setText(tr("Macro"));
    m_pGetCmdBtn->setText(tr("Run command file"));
    m_pOkBtn->setText(tr("OK"));
    m_pCancelBtn->setText(tr("Cancel"));
}

NGToolsEditorDialog::NGToolsEditorDialog(QWidget* parent, const char* name, bool modal,
                                         Qt::WindowFlags flags)
    : NGToolsEditorDialog_base(parent, name, modal, flags), m_pTools(new NGCustomTools),
      m_sCurrentTitle(""), m_bChanged(false), m_pMacroMenu(nullptr)
{
    m_pList->clear();
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSortingEnabled(false);
    // Needed because slotSaveTitle files every changed title under m_sCurrentTitle: a rename
    // committed while the user moves to another item could be filed under the wrong tool.
    static_cast<nte::ToolList*>(m_pList)->SetDropRenameOnMove(true);
    // Without a current tool there is nothing to file commands under; slotSelectionChanged enables
    // the group once an item is current.
    m_pCmdGroup->setEnabled(false);

    connect(m_pAddBtn, &QPushButton::clicked, this, &NGToolsEditorDialog::slotNew);
    connect(m_pDeleteBtn, &QPushButton::clicked, this, &NGToolsEditorDialog::slotDelete);
    connect(m_pRenameBtn, &QPushButton::clicked, this, &NGToolsEditorDialog::slotRename);
    connect(m_pMoveUpBtn, &QPushButton::clicked, this, &NGToolsEditorDialog::slotMoveUp);
    connect(m_pMoveDownBtn, &QPushButton::clicked, this, &NGToolsEditorDialog::slotMoveDown);
    connect(m_pList, &QListWidget::itemChanged, this, &NGToolsEditorDialog::slotSaveTitle);
    connect(m_pEdit, &QTextEdit::textChanged, this, &NGToolsEditorDialog::slotCmdChanged);
    connect(m_pGetCmdBtn, &QPushButton::clicked, this, &NGToolsEditorDialog::slotInsertCmdFile);
    connect(m_pOkBtn, &QPushButton::clicked, this, &NGToolsEditorDialog::slotSave);
    connect(m_pMacroBtn, &QPushButton::clicked, this, &NGToolsEditorDialog::slotOpenMacroMenu);
    connect(m_pList, &QListWidget::currentItemChanged, this,
            &NGToolsEditorDialog::slotSelectionChanged);
    // Cancel ends with accept as well, so the dialog's result does not tell it from OK. The
    // difference is that this way never calls Save, and the changes go with m_pTools.
    connect(m_pCancelBtn, &QPushButton::clicked, this, &QDialog::accept);

    {
        // NewItem sets flags on an item already in the list, which makes the list emit
        // itemChanged. Unblocked, slotSaveTitle would take each title being loaded for a rename.
        const QSignalBlocker blocker(m_pList);
        const XJStringArray titles = m_pTools->GetToolTitles(false);
        for (int i = 0; i < titles.GetNumItems(); ++i)
            NewItem(nte::ToQ(titles[i]));
    }
    // Signals are on again here, so this runs slotSelectionChanged and loads the first tool's
    // commands. With an empty list the command group stays disabled.
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(0);

    m_pMacroMenu = new QMenu(m_pMacroBtn);
    // The same bound as in InsertMacro. Each entry carries its index as data, which
    // slotOpenMacroMenu reads back, so the entry's text plays no part in the choice.
    for (unsigned int i = 0; i < 8; ++i)
    {
        QAction* entry = m_pMacroMenu->addAction(nte::ToQ(NGCommandVariableDescription(i)));
        entry->setData(int(i));
    }
    m_bChanged = false;
}

NGToolsEditorDialog::~NGToolsEditorDialog()
{
    // The dialog owns the tools object, so a pointer taken from GetTools() ends with the dialog.
    delete m_pTools;
}

// The constructor call with the list as parent already appends the item. Callers block the list's
// signals around this, as the flag change counts as an item change.
QListWidgetItem* NGToolsEditorDialog::NewItem(const QString& text)
{
    auto* item = new QListWidgetItem(text, m_pList);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

void NGToolsEditorDialog::StoreCommands()
{
    // Without a change the tool's commands are left alone. Otherwise each non-empty line becomes
    // one command: "a", a blank line and "b" give two. A line of spaces is kept, since nothing is
    // trimmed.
    if (m_bChanged)
    {
        XJStringArray lines;
        for (QTextBlock block = m_pEdit->document()->begin(); block.isValid(); block = block.next())
            if (!block.text().isEmpty())
                lines.Add(nte::FromQ(block.text()));
        m_pTools->SetToolCommands(m_sCurrentTitle, lines);
    }
    m_bChanged = false;
}

void NGToolsEditorDialog::slotSelectionChanged()
{
    // The list has already moved on, but m_sCurrentTitle still names the tool just left, so its
    // text must be stored before the title is replaced below.
    StoreCommands();
    // Filling the editor would emit textChanged and mark the freshly loaded commands as changed by
    // the user.
    const QSignalBlocker blocker(m_pEdit);
    QListWidgetItem* item = m_pList->currentItem();
    if (item)
    {
        m_pCmdGroup->setEnabled(true);
        m_sCurrentTitle = nte::FromQ(item->text());
        const XJStringArray lines = m_pTools->GetToolCommands(m_sCurrentTitle);
        QString text;
        // Each command ends with a line break, so the editor shows an empty last line, which
        // StoreCommands drops again.
        for (int i = 0; i < lines.GetNumItems(); ++i)
            text += nte::ToQ(lines[i]) + QLatin1Char('\n');
        m_pEdit->setPlainText(text);
    }
    else
    {
        m_pEdit->clear();
        m_sCurrentTitle = XJString("");
        m_pCmdGroup->setEnabled(false);
    }
}

void NGToolsEditorDialog::slotCmdChanged()
{
    m_bChanged = true;
}

void NGToolsEditorDialog::slotNew()
{
    // Saves the text of the tool left behind while m_sCurrentTitle still names it. It also clears
    // m_bChanged, so the call inside slotSelectionChanged below stores nothing under the new
    // title.
    StoreCommands();
    QListWidgetItem* item;
    {
        const QSignalBlocker blocker(m_pList);
        item = NewItem(tr("New command"));
        m_pList->setCurrentItem(item);
    }
    // An empty current title makes slotSaveTitle pass an empty old title to SetToolTitle, which is
    // how a new tool is entered here instead of a rename. slotSelectionChanged then loads it under
    // the title just set.
    m_sCurrentTitle = XJString("");
    slotSaveTitle(item);
    slotSelectionChanged();
    m_pList->editItem(item);
}

void NGToolsEditorDialog::slotSaveTitle(QListWidgetItem* item)
{
    if (!item)
        return;
    const XJString title = nte::FromQ(item->text());
    // The item must be the one m_sCurrentTitle stands for. Renaming "Report" to "Summary" passes
    // both titles, and the key then follows to "Summary", so that commands typed before or after
    // the rename are stored under the new title.
    m_pTools->SetToolTitle(m_sCurrentTitle, title);
    m_sCurrentTitle = title;
}

void NGToolsEditorDialog::slotRename()
{
    if (QListWidgetItem* item = m_pList->currentItem())
        m_pList->editItem(item);
}

void NGToolsEditorDialog::slotDelete()
{
    QListWidgetItem* item = m_pList->currentItem();
    if (!item)
        return;
    const int row = m_pList->row(item);
    {
        // Taking the current item makes another one current. Unblocked, slotSelectionChanged would
        // replace m_sCurrentTitle before RemoveTool below has used it. takeItem gives up
        // ownership, hence the delete.
        const QSignalBlocker blocker(m_pList);
        delete m_pList->takeItem(row);
    }
    m_pTools->RemoveTool(m_sCurrentTitle);
    // What was typed for the deleted tool goes with it.
    m_bChanged = false;
    m_sCurrentTitle = XJString("");
    // The tool below moves up into the row and becomes current; after the last row it is the one
    // above. Of three tools, deleting row 1 selects row 1 and deleting row 2 selects row 1.
    // Deleting the only tool gives -1, no selection.
    const int next = row < m_pList->count() ? row : row - 1;
    {
        const QSignalBlocker blocker(m_pList);
        m_pList->setCurrentRow(next);
    }
    // Called by hand because the signal was blocked; with no item left it empties and disables the
    // editor.
    slotSelectionChanged();
}

void NGToolsEditorDialog::slotMoveUp()
{
    QListWidgetItem* item = m_pList->currentItem();
    const int row = item ? m_pList->row(item) : -1;
    if (row <= 0)
        return;
    StoreCommands();
    const XJString above = nte::FromQ(m_pList->item(row - 1)->text());
    const QSignalBlocker blocker(m_pList);
    // The neighbour is moved, not the current item. With A, B, C and C current, B is taken from
    // row 1 and put back at row 2, giving A, C, B; the tools object then moves B after C.
    QListWidgetItem* moved = m_pList->takeItem(row - 1);
    m_pList->insertItem(row, moved);
    m_pList->setCurrentItem(item);
    m_pTools->MoveToolAfter(above, m_sCurrentTitle);
}

void NGToolsEditorDialog::slotMoveDown()
{
    QListWidgetItem* item = m_pList->currentItem();
    const int row = item ? m_pList->row(item) : -1;
    if (row < 0 || row >= m_pList->count() - 1)
        return;
    StoreCommands();
    const XJString below = nte::FromQ(m_pList->item(row + 1)->text());
    const QSignalBlocker blocker(m_pList);
    // Here the current item itself is taken, so the selection jumps while it is out and is set
    // back below. The blocker keeps slotSelectionChanged out of this, so m_sCurrentTitle still
    // names the moved tool. A, B, C with A current becomes B, A, C.
    QListWidgetItem* moved = m_pList->takeItem(row);
    m_pList->insertItem(row + 1, moved);
    m_pList->setCurrentItem(moved);
    m_pTools->MoveToolAfter(m_sCurrentTitle, below);
}

void NGToolsEditorDialog::AppendCommandFileCall(const QString& path)
{
    // An empty path is what the file dialog returns when cancelled. Otherwise the call becomes a
    // new last line, and the editor's textChanged marks the commands as changed.
    if (!path.isEmpty())
        m_pEdit->append(QStringLiteral("source ") + path);
}

void NGToolsEditorDialog::slotInsertCmdFile()
{
    AppendCommandFileCall(QFileDialog::getOpenFileName(this, tr("Choose a command file"), QString(),
                                                       tr("Command files(*.pxc)")));
}

void NGToolsEditorDialog::InsertMacro(int index)
{
    if (index < 0 || index >= 8)
        return;
    // textCursor() returns a copy, but inserting through it changes the document itself. Selected
    // text is replaced.
    m_pEdit->textCursor().insertText(nte::ToQ(NGCommandVariableName(unsigned(index))));
}

void NGToolsEditorDialog::slotOpenMacroMenu()
{
    const QPoint at =
        m_pMacroBtn->mapToGlobal(QPoint(m_pMacroBtn->width(), m_pMacroBtn->height() / 2));
    // exec waits for the choice and returns null when the menu is dismissed, which inserts
    // nothing.
    if (QAction* chosen = m_pMacroMenu->exec(at))
        InsertMacro(chosen->data().toInt());
}

void NGToolsEditorDialog::slotSave()
{
    // The text of the current tool may still be only in the editor; Save would miss it.
    StoreCommands();
    if (!m_pTools->Save())
    {
        // The edits stay in the dialog: Cancel drops them, a mended file
        // takes them on the next try.
        const XJString file = m_pTools->GetUserFileName();
        const XJString text =
            m_pTools->IsUserFileForeign()
                ? XJString::Format("Custom tools not saved: %s is not a custom tools file.", ~file)
                : XJString::Format("Error saving custom tools to %s.", ~file);
        // Without a link the failure goes unreported, but the dialog stays open in either case.
        if (NGUILink* link = NGGetUILink())
            link->ReportErrorText(text);
        return;
    }
    accept();
}

int NGToolsEditorDialog::FillDocInfo(NGDocInfo* info)
{
    // Returns 0 without an object to fill. The entries take their names from the widgets' present
    // captions, so the help shows the same words as the dialog.
    if (!info)
        return 0;
    info->SetObject(this);
    info->SetKey(XJString("toolseditordlg"));
    info->SetTitle(windowTitle());
    info->SetDescription(
        tr("This dialog makes it possible to add new custom tools, modify existing tools, delete "
           "tools and change the order of the tools. Each tool can contain multiple commands "
           "divided by line breaks. The changes done in this panel will instantly apply to the "
           "entries in the Tools menu. These setting are stored in a file."));
    // A local group, filled with its rows before it is added to info; the command group below goes
    // the same way.
    NGDocInfo tools(m_pToolGroup->title(), QString());
    tools.AddChild(m_pAddBtn->text(), tr("Add empty tool"));
    tools.AddChild(m_pDeleteBtn->text(), tr("Delete current tool"));
    tools.AddChild(m_pRenameBtn->text(), tr("Rename the current tool"));
    tools.AddChild(m_pMoveUpBtn->text(), tr("Move current tool up one position in the list"));
    tools.AddChild(m_pMoveDownBtn->text(), tr("Move current tool down one position in the list"));
    info->AddChild(tools);
    NGDocInfo commands(m_pCmdGroup->title(), QString());
    commands.AddChild(m_pMacroBtn->text(),
                      tr("Insert macro at cursor (select from drop down list"));
    commands.AddChild(m_pGetCmdBtn->text(), tr("Add call to command file"));
    info->AddChild(commands);
    return 1;
}
