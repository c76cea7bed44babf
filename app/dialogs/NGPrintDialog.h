// The program's print dialog: the engine's, with F1 help and its help
// table.
#ifndef NGPRINTDIALOG_H
#define NGPRINTDIALOG_H

#include "XJQPrintDialog.h"

class NGDocInfo;

class NGPrintDialog : public XJQPrintDialog
{
    Q_OBJECT
  public:
    NGPrintDialog(QWidget* parent, const char* name, XJView* view, bool modal = true,
                  Qt::WindowFlags flags = Qt::WindowFlags());

    // "dialog_" with the class name: the page F1 opens.
    XJString GetHelpPage() const;
    int FillDocInfo(NGDocInfo* info);

  protected slots:
    void slotHelp();
};

#endif
