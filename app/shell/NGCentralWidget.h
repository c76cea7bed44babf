// The frame in the middle of the main window: the viewports on top and a
// horizontal area below them where the commands pane lives. The central
// dock area of the original toolkit has no Qt 5 counterpart; the pane is
// simply laid out there.
#ifndef NGCENTRALWIDGET_H
#define NGCENTRALWIDGET_H

#include <QFrame>

class NGViewports;
class QHBoxLayout;
class QWidget;

class NGCentralWidget : public QFrame
{
    Q_OBJECT

  public:
    NGCentralWidget(QWidget* parent, const char* name);
    ~NGCentralWidget() override;

    // The help page for the viewports, when help is asked for over them.
    static const char* GetHelpPage() { return "viewports_window.html"; }
    NGViewports* GetViewports() const { return m_pViewports; }
    QWidget* GetDockArea() const { return m_pDockArea; }
    // Puts the widget at the end of the area below the viewports.
    void AddToDockArea(QWidget* widget);

  private:
    NGViewports* m_pViewports;
    QWidget* m_pDockArea;
    QHBoxLayout* m_pDockLayout;
};

#endif
