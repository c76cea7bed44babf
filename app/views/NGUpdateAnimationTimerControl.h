// The animation timer of the program: a Qt single-shot timer in place of
// the engine's forked child and X client messages. Each SetTimer gives
// exactly one tick into the application's animation slot; the engine asks
// again for every further frame.
#ifndef NGUPDATEANIMATIONTIMERCONTROL_H
#define NGUPDATEANIMATIONTIMERCONTROL_H

#include "XJOTimerControl.h"

class QObject;

class NGUpdateAnimationTimerControl : public XJTimerControl
{
  public:
    explicit NGUpdateAnimationTimerControl(XJCorvexAPIInstance* instance);
    ~NGUpdateAnimationTimerControl() override;

    // The object whose slotUpdateAnimation() receives the ticks; not owned.
    void SetApplication(QObject* application) { m_pApplication = application; }
    QObject* GetApplication() const { return m_pApplication; }

    bool SetInterval(unsigned int milliseconds) override;
    bool SetTimer(bool on) override;
    // A started tick still arrives; the engine ignores a tick with nothing
    // animated.
    bool StopTimer(bool immediate) override;
    bool IsQtTimer() const { return true; }

    int GetIntervalMs() const { return m_iInterval; }

  private:
    int m_iInterval;
    QObject* m_pApplication;
};

#endif
