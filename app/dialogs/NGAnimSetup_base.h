// The generated form of the animation set-up dialog: widgets, layout and
// texts only; the dialog that derives from it does the rest.
#ifndef NGANIMSETUP_BASE_H
#define NGANIMSETUP_BASE_H

#include "ui_NGAnimSetup_base.h"

#include <QDialog>

class QTreeWidget;

// The state the forms' lists are in after construction: header "1" and
// three rows without text.
void NGAnimSetupFormResetList(QTreeWidget* list);

class NGAnimSetup_base : public QDialog, public Ui::NGAnimSetup_base
{
    Q_OBJECT

  public:
    explicit NGAnimSetup_base(QWidget* parent = nullptr, const char* name = nullptr,
                              bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGAnimSetup_base() override;

  protected slots:
    virtual void languageChange();
    virtual void slotApply();
};

#endif
