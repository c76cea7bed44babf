// The generated form of the mode-shape animation set-up dialog: widgets,
// layout and texts only; the dialog that derives from it does the rest.
#ifndef NGANIMSETUPMODESHAPE_BASE_H
#define NGANIMSETUPMODESHAPE_BASE_H

#include "ui_NGAnimSetupModeShape_base.h"

#include <QDialog>

class NGAnimSetupModeShape_base : public QDialog, public Ui::NGAnimSetupModeShape_base
{
    Q_OBJECT

  public:
    explicit NGAnimSetupModeShape_base(QWidget* parent = nullptr, const char* name = nullptr,
                                       bool modal = false,
                                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGAnimSetupModeShape_base() override;

  protected slots:
    virtual void languageChange();
    virtual void slotApply();
};

#endif
