// Rubber bands drawn while the user drags with the left button: a line or a
// rectangle drawn with exclusive-or, so that drawing it again erases it.
// Run() keeps a local event loop going until the drag ends.
#ifndef XJQRUBBERBAND_H
#define XJQRUBBERBAND_H

#include <QObject>

class QWidget;
class XJQAPIViewWidget;

class XJQRubberBand : public QObject
{
  public:
    XJQRubberBand();
    ~XJQRubberBand() override;

    // True when the drag ended with the left button released.
    bool Run(QWidget* widget, int x, int y, bool rectangleMode, int lineWidth);
    virtual void Start(QWidget* widget, int x, int y);
    virtual void Move(int x, int y);
    virtual void Stop(bool erase);
    virtual void Draw();

    // (left, bottom, right, top) in widget pixels: the first y is the larger.
    void GetRect(int& x1, int& y1, int& x2, int& y2) const;
    void GetStartPoint(int& x, int& y) const;
    void GetEndPoint(int& x, int& y) const;
    void SetRectangleMode(bool on) { m_bRectangleMode = on; }
    void SetLineMode(bool on) { m_bRectangleMode = !on; }
    bool IsRunning() const { return m_bRunning; }
    bool IsCancelled() const { return m_bCancelled; }
    // How often the band was drawn; even after a run: the last one erased.
    int GetDrawCount() const { return m_iDrawCount; }

    bool eventFilter(QObject* watched, QEvent* event) override;

  protected:
    void Clamp(int& x, int& y) const;

    QWidget* m_pWidget;
    bool m_bRunning;
    int m_x1, m_y1, m_x2, m_y2;
    bool m_bCancelled;
    bool m_bRectangleMode;
    int m_iLineWidth;
    int m_iDrawCount;
};

class XJQAPIViewRubberBand : public XJQRubberBand
{
  public:
    XJQAPIViewRubberBand();

    bool RunRectangle(XJQAPIViewWidget* widget, int x, int y);
    bool RunLine(XJQAPIViewWidget* widget, int x, int y);
    void Move(int x, int y) override;
    void Stop(bool erase) override;
    void Draw() override;

  private:
    XJQAPIViewWidget* m_pViewWidget;
};

#endif
