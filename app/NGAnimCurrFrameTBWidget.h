// The tool-bar frame counter of the animation: shows the current image of
// the active view's animation and lets the user pick another one.
#ifndef NGANIMCURRFRAMETBWIDGET_H
#define NGANIMCURRFRAMETBWIDGET_H

#include <QWidget>

class QSpinBox;
class QLabel;

class NGAnimCurrFrameTBWidget : public QWidget
{
    Q_OBJECT
  public:
    NGAnimCurrFrameTBWidget(QWidget* parent, const char* name);

    // Images counted from 0; the widget shows them counted from 1. No
    // signal comes from this.
    void SetFrames(int numImages, int current);
    int GetNumImages() const { return m_iNumImages; }
    // Zero-based; -1 without images.
    int GetCurrentImage() const;
    QSpinBox* GetSpinBox() const { return m_pSpin; }

  signals:
    void signalCurrFrameChangedByUser(int image);

  private slots:
    void slotValueChanged(int value);

  private:
    QSpinBox* m_pSpin;
    QLabel* m_pTotal;
    int m_iNumImages;
    bool m_bSetting;
};

#endif
