// The mode-shape animation set-up: the displacement of the one state the
// active case shows, played as a vibrating shape over a number of steps.
// OK runs the operation behind "animation modeshape" and sets the view
// property "anim maxfps".
#ifndef NGANIMSETUPMODESHAPE_H
#define NGANIMSETUPMODESHAPE_H

#include "NGAnimSetupModeShape_base.h"

class NGDocInfo;

class NGAnimSetupModeShape : public NGAnimSetupModeShape_base
{
    Q_OBJECT

  public:
    // Without a parent only the bare form is built.
    explicit NGAnimSetupModeShape(QWidget* parent = nullptr, const char* name = nullptr,
                                  bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGAnimSetupModeShape() override;

    int GetDocInfo(NGDocInfo& info);
    // The help set's name for the same entry.
    int FillDocInfo(NGDocInfo* info) { return info ? GetDocInfo(*info) : 0; }

  public slots:
    void SelectAll();
    void Apply();
    void slotHelp();
};

#endif
