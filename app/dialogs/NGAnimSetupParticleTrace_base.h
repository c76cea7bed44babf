// The generated form of the particle-trace animation set-up dialog:
// widgets, layout and texts only; the dialog that derives from it does the
// rest.
#ifndef NGANIMSETUPPARTICLETRACE_BASE_H
#define NGANIMSETUPPARTICLETRACE_BASE_H

#include "ui_NGAnimSetupParticleTrace_base.h"

#include <QDialog>

class NGAnimSetupParticleTrace_base : public QDialog, public Ui::NGAnimSetupParticleTrace_base
{
    Q_OBJECT

  public:
    explicit NGAnimSetupParticleTrace_base(QWidget* parent = nullptr, const char* name = nullptr,
                                           bool modal = false,
                                           Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGAnimSetupParticleTrace_base() override;

  protected slots:
    virtual void languageChange();
    virtual void slotApply();
};

#endif
