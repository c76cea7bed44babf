// The generated form of the cut-plane animation set-up dialog: widgets,
// layout and texts only; the dialog that derives from it does the rest.
#ifndef NGANIMSETUPCUTPLANE_BASE_H
#define NGANIMSETUPCUTPLANE_BASE_H

#include "ui_NGAnimSetupCutplane_base.h"

#include <QDialog>

class NGAnimSetupCutplane_base : public QDialog, public Ui::NGAnimSetupCutplane_base
{
    Q_OBJECT

  public:
    explicit NGAnimSetupCutplane_base(QWidget* parent = nullptr, const char* name = nullptr,
                                      bool modal = false,
                                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGAnimSetupCutplane_base() override;

  protected slots:
    virtual void languageChange();
};

#endif
