// The command console of the main window: the engine's command-line widget
// with the "?" listing of matching commands, Tab completion and typed lines
// run without message boxes (errors become lines here).
#ifndef NGCOMMANDWINDOW_H
#define NGCOMMANDWINDOW_H

#include "XJQCommandWindow.h"

class XJCommandItem;

class NGCommandWindow : public XJQCommandWindow
{
    Q_OBJECT
  public:
    NGCommandWindow(XJCommandHandlerBase* handler, QWidget* parent = nullptr,
                    const char* name = nullptr);
    ~NGCommandWindow() override;

    bool ExecuteLine(XJString& line) override;
    virtual void ListMatchingCommands();
    // Token, syntax and description; empty for no item.
    static XJString FormatCommandHelp(const XJCommandItem* item);
    static XJString GetHelpPage() { return XJString("commands_window.html"); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A password typed in a command is shown and kept as stars only.
    void AppendLine(const XJString& text, const QColor* colour) override;
    void AddToHistory(const XJString& line) override;

  private:
    XJString MaskPassword(const XJString& line);

    XJCommandHandlerBase* m_pCommandHandler; // not owned
    XJString m_sRunning; // the line being run, echoed masked
};

#endif
