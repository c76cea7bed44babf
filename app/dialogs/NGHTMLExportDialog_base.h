// The generated form of the HTML export dialog: widgets, layout and texts;
// Cancel rejects, everything else is connected by the dialog.
#ifndef NGHTMLEXPORTDIALOG_BASE_H
#define NGHTMLEXPORTDIALOG_BASE_H

#include "ui_NGHTMLExportDialog_base.h"

#include <QDialog>

class NGHTMLExportDialog_base : public QDialog, public Ui::NGHTMLExportDialog_base
{
    Q_OBJECT

  public:
    explicit NGHTMLExportDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                     bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGHTMLExportDialog_base() override;

  protected slots:
    virtual void languageChange();
};

#endif
