// The particle-trace animation set-up: the traces of the active case grow
// step by step. OK runs the operation behind "animation particletrace".
#ifndef NGANIMSETUPPARTICLETRACE_H
#define NGANIMSETUPPARTICLETRACE_H

#include "NGAnimSetupParticleTrace_base.h"

class NGDocInfo;

class NGAnimSetupParticleTrace : public NGAnimSetupParticleTrace_base
{
    Q_OBJECT

  public:
    // Without a parent only the bare form is built.
    explicit NGAnimSetupParticleTrace(QWidget* parent = nullptr, const char* name = nullptr,
                                      bool modal = false,
                                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGAnimSetupParticleTrace() override;

    int GetDocInfo(NGDocInfo& info);
    // The help set's name for the same entry.
    int FillDocInfo(NGDocInfo* info) { return info ? GetDocInfo(*info) : 0; }

  public slots:
    void SelectAll();
    void Apply();
    void slotHelp();
};

#endif
