// The cut-plane animation set-up: one cut plane of the active case moved a
// given distance along its normal in each frame. OK runs the operation
// behind "animation cutplane". The number of frames and the distance are
// remembered for the rest of the run.
#ifndef NGANIMSETUPCUTPLANE_H
#define NGANIMSETUPCUTPLANE_H

#include "NGAnimSetupCutplane_base.h"

class NGDocInfo;

class NGAnimSetupCutplane : public NGAnimSetupCutplane_base
{
    Q_OBJECT

  public:
    // Without a parent only the bare form is built.
    explicit NGAnimSetupCutplane(QWidget* parent = nullptr, const char* name = nullptr,
                                 bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGAnimSetupCutplane() override;

    int GetDocInfo(NGDocInfo& info);
    // The help set's name for the same entry.
    int FillDocInfo(NGDocInfo* info) { return info ? GetDocInfo(*info) : 0; }

    // What the next dialog starts from; a distance above 2.99e38 is not
    // chosen yet. Forget gives the values of program start again.
    static int GetLastNumFrames();
    static float GetLastDistance();
    static void ForgetLastValues();
    // The default distance of the first dialog: half the largest side of
    // the box, per frame when there are frames, rounded up to 1, 2 or 5
    // times a power of ten.
    static float DefaultDistance(float largestSide, int frames);

  public slots:
    void OK();
    void slotHelp();
};

#endif
