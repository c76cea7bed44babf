// The generated form of the animation export dialog: widgets, layout and
// texts only; the dialog that derives from it makes every connection.
#ifndef NGANIMEXPORTDIALOG_BASE_H
#define NGANIMEXPORTDIALOG_BASE_H

#include "ui_NGAnimExportDialog_base.h"

#include <QDialog>

class QButtonGroup;

class NGAnimExportDialog_base : public QDialog, public Ui::NGAnimExportDialog_base
{
    Q_OBJECT

  public:
    explicit NGAnimExportDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                     bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGAnimExportDialog_base() override;

    // The radio buttons by id in creation order, as the form's groups
    // number them.
    QButtonGroup* m_pAviBitsPerPixelButtons;
    QButtonGroup* m_pViewportButtons;

  protected slots:
    virtual void languageChange();
};

#endif
