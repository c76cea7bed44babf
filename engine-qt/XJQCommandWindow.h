// The command line: a scrolling plain-text log whose last line is the input
// line behind a prompt. Return echoes the line, hands it to the command
// handler and keeps it in a history that Up and Down recall; messages appear
// in colours by kind.
#pragma once

#include "XJOString.h"
#include "XJOStringArray.h"

#include <QTextEdit>

class QAction;
class QColor;
class QMenu;
class XJCommandHandlerBase;

class XJQCommandWindow : public QTextEdit
{
    Q_OBJECT
  public:
    typedef void (*StatusTextCallback)(const char* text);

    XJQCommandWindow(XJCommandHandlerBase* handler, QWidget* parent = nullptr,
                     const char* name = nullptr);
    ~XJQCommandWindow() override;

    virtual void SetStatusTextCallback(StatusTextCallback callback);
    virtual void PrintInfo(const char* text);
    virtual void PrintDebugInfo(const char* text);
    virtual void PrintWarning(const char* text);
    virtual void PrintError(const char* text);
    virtual void SetDisabled(bool disabled);
    virtual bool IsDisabled() const { return m_bDisabled; }
    virtual void ResetInputLine();
    virtual void RemoveLastLine();
    virtual void WritePrompt(bool lineBreakFirst);
    virtual void SetPrompt(const XJString& prompt);
    // A blank line takes the input line. False only without a handler.
    virtual bool ExecuteLine(XJString& line);
    virtual bool ExecuteCommand(const XJString& line);
    virtual void ShowStatusText(const char* text);
    virtual void CompleteCommand();
    virtual bool GetClipboardLines(XJStringArray& lines);
    virtual int GetCursorColumn();
    virtual int GetCursorLine();
    virtual bool IsCursorInInputLine();
    virtual void MoveCursorToEnd();
    virtual void PrintMessage(const XJString& text, const QColor* colour, bool bold);
    virtual void AppendLine(const XJString& text, const QColor* colour);
    virtual XJString GetInputLine(bool withPrompt, bool trimmed);
    virtual void SetInputLine(const XJString& text);
    virtual void AddToHistory(const XJString& line);
    virtual void StepHistory(int direction);
    virtual void PrepareInput();

    const XJStringArray& GetHistory() const { return m_history; }
    int GetHistoryPosition() const { return m_iHistoryPosition; }
    // The context menu as the user would get it; the caller owns it.
    QMenu* createPopupMenu();

  protected slots:
    virtual void SelectAll();
    virtual void Copy();
    virtual void Paste();
    virtual void PasteAndExecute();
    virtual void Clear();
    virtual void SlotDisabled();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    virtual void CreateActions();

  private:
    // Appends text as lines; an empty last line is filled, not followed.
    void AppendText(const QString& text, const QColor* colour, bool bold);

    StatusTextCallback m_statusCallback = nullptr;
    XJStringArray m_history;
    int m_iHistorySize = 100;
    int m_iLineLimit = 1000;
    int m_iHistoryPosition = 0;
    XJString m_prompt;
    QAction* m_pCopy = nullptr;
    QAction* m_pPaste = nullptr;
    QAction* m_pPasteAndExecute = nullptr;
    QAction* m_pSelectAll = nullptr;
    QAction* m_pClear = nullptr;
    QAction* m_pDisabled = nullptr;
    bool m_bDisabled = false;
    XJCommandHandlerBase* m_pHandler;
};
