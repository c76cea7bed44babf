// The custom tools editor: adds, deletes, renames and reorders the user's
// own tools and edits their command lines, with entries that insert
// command variables and calls of command files. It edits its own
// NGCustomTools; only OK writes the user's tools file.
#ifndef NGTOOLSEDITORDIALOG_H
#define NGTOOLSEDITORDIALOG_H

#include "XJOString.h"

#include <QDialog>

class NGCustomTools;
class NGDocInfo;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTextEdit;

// The form: widgets, layout and texts only.
class NGToolsEditorDialog_base : public QDialog
{
    Q_OBJECT
  public:
    explicit NGToolsEditorDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                      bool modal = false,
                                      Qt::WindowFlags flags = Qt::WindowFlags());

    QGroupBox* m_pToolGroup;
    QListWidget* m_pList;
    QPushButton* m_pAddBtn;
    QPushButton* m_pDeleteBtn;
    QPushButton* m_pRenameBtn;
    QPushButton* m_pMoveUpBtn;
    QPushButton* m_pMoveDownBtn;
    QGroupBox* m_pCmdGroup;
    QTextEdit* m_pEdit;
    QLabel* m_pInsertLbl;
    QPushButton* m_pMacroBtn;
    QPushButton* m_pGetCmdBtn;
    QPushButton* m_pOkBtn;
    QPushButton* m_pCancelBtn;

  protected slots:
    virtual void languageChange();
};

class NGToolsEditorDialog : public NGToolsEditorDialog_base
{
    Q_OBJECT
  public:
    explicit NGToolsEditorDialog(QWidget* parent = nullptr, const char* name = nullptr,
                                 bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGToolsEditorDialog() override;

    void StoreCommands();
    // The dialog's help table; returns 1.
    int FillDocInfo(NGDocInfo* info);
    NGCustomTools* GetTools() const { return m_pTools; }
    XJString GetCurrentTitle() const { return m_sCurrentTitle; }
    // What the macro menu's entry i and a chosen command file insert.
    void InsertMacro(int index);
    void AppendCommandFileCall(const QString& path);
    QMenu* GetMacroMenu() const { return m_pMacroMenu; }

  public slots:
    void slotNew();
    void slotDelete();
    void slotRename();
    void slotMoveUp();
    void slotMoveDown();
    void slotSaveTitle(QListWidgetItem* item);
    void slotCmdChanged();
    void slotInsertCmdFile();
    void slotSave();
    void slotOpenMacroMenu();
    void slotSelectionChanged();

  private:
    QListWidgetItem* NewItem(const QString& text);

    NGCustomTools* m_pTools;
    XJString m_sCurrentTitle;
    bool m_bChanged;
    QMenu* m_pMacroMenu;
};

#endif
