// The tool-bar frame counter of the animation: a slider with a number field
// showing the current image of the active view's animation, counted from 1,
// and "of" the number of images; the user picks another image with either.
#ifndef NGANIMCURRFRAMETBWIDGET_H
#define NGANIMCURRFRAMETBWIDGET_H

#include <QWidget>

class QLabel;
class XJQSliderIntEdit;

class NGAnimCurrFrameTBWidget : public QWidget
{
    Q_OBJECT
  public:
    NGAnimCurrFrameTBWidget(QWidget* parent, const char* name);

    // The range becomes 1 to n (at least 1). No signal comes from this.
    void SetNumFrames(int n);
    // Counted from 0. The field keeps what the user is typing.
    void SetCurrentFrame(int index);
    // What the last SetNumFrames was given, 0 or more.
    int GetNumFrames() const { return m_iNumFrames; }
    // Zero-based, as shown now.
    int GetCurrentFrame() const;
    XJQSliderIntEdit* GetSliderIntEdit() const { return m_pSliderIntEdit; }
    QLabel* GetLabel() const { return m_pLabel; }

  signals:
    void signalCurrFrameChangedByUser(int image);

  public slots:
    void slotSliderIntEditValueChanged(int value);

  private:
    XJQSliderIntEdit* m_pSliderIntEdit;
    QLabel* m_pLabel;
    int m_iNumFrames;
};

#endif
