// The generated form of the image export dialog: widgets, layout and texts
// only; it connects nothing, not even OK and Cancel.
#ifndef NGIMAGEEXPORTDIALOG_BASE_H
#define NGIMAGEEXPORTDIALOG_BASE_H

#include "ui_NGImageExportDialog_base.h"

#include <QDialog>

class QButtonGroup;

class NGImageExportDialog_base : public QDialog, public Ui::NGImageExportDialog_base
{
    Q_OBJECT

  public:
    explicit NGImageExportDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                      bool modal = false,
                                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGImageExportDialog_base() override;

    // "Active view" id 0, "All views" id 1.
    QButtonGroup* m_pViewportButtons;

  protected slots:
    virtual void languageChange();
};

#endif
