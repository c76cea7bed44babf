// The frame in the middle of the main window: the viewports on top and a
// horizontal area below them where the commands pane and the selection
// pane live. The central dock area of the original toolkit has no Qt 5
// counterpart: its panes are laid out in lines, each on a new line or after
// the one before it, an offset in front of it.
#ifndef NGCENTRALWIDGET_H
#define NGCENTRALWIDGET_H

#include <QFrame>
#include <QPointer>

#include <vector>

class NGViewports;
class QVBoxLayout;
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
    // Puts the widget at the end of the area below the viewports, on a line
    // of its own or after the last one, offset pixels after the one before;
    // a widget already there moves. The extent (-1: none) is the size the
    // widget asks for there; it still yields to the viewports.
    void AddToDockArea(QWidget* widget, bool newLine = true, int offset = 0, int width = -1,
                       int height = -1);

    struct DockEntry
    {
        QPointer<QWidget> widget;
        bool newLine;
        int offset;
        int width;
        int height;
    };
    // The area's widgets in their order.
    const std::vector<DockEntry>& GetDockEntries() const { return m_dockEntries; }
    // Whether the widget begins a line of the area (the first always does).
    bool IsOnNewLine(const QWidget* widget) const;

  private:
    void LayOutDockArea();

    NGViewports* m_pViewports;
    QWidget* m_pDockArea;
    QVBoxLayout* m_pDockLayout;
    std::vector<DockEntry> m_dockEntries;
};

#endif
