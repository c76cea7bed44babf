// Finds a node or an element by id or 1-based index, optionally in one
// part, through the selection commands, as if they had been typed; stays
// open for the next search. Whoever opens it runs the lines, so that the
// dialog needs nothing of the command handler.
#ifndef NGFINDITEMDIALOG_H
#define NGFINDITEMDIALOG_H

#include "NGFindItemDialog_base.h"

#include "XJOString.h"

class NGFindItemDialog : public NGFindItemDialog_base
{
    Q_OBJECT
  public:
    explicit NGFindItemDialog(QWidget* parent = nullptr, const char* name = nullptr,
                              bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGFindItemDialog() override;

    // The command line a find sends; nodes or elements.
    XJString CommandLine(bool nodes) const;

  protected slots:
    void slotEnableDisable();
    void slotFindNode();
    void slotFindElement();

  protected:
    // Runs the line as a typed command.
    virtual unsigned int RunCommandLine(const XJString& line) = 0;
};

#endif
