// The generated form of the plot export dialog: widgets, layout and texts;
// Cancel rejects, everything else is connected by the dialog.
#ifndef NGPLOTEXPORTDIALOG_BASE_H
#define NGPLOTEXPORTDIALOG_BASE_H

#include "ui_NGPlotExportDialog_base.h"

#include <QDialog>

class QButtonGroup;

class NGPlotExportDialog_base : public QDialog, public Ui::NGPlotExportDialog_base
{
    Q_OBJECT

  public:
    explicit NGPlotExportDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                     bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGPlotExportDialog_base() override;

    // "ASCII XJF plot file" id 0 (made first), "Plain text file" id 1.
    QButtonGroup* m_pFileTypeButtons;
    // "Space" 0, "Tabulator" 1, "User-defined:" 2.
    QButtonGroup* m_pSeparatorButtons;

  protected slots:
    // Also empties the curve list back to its one placeholder item.
    virtual void languageChange();
};

#endif
