// The widget one engine view draws in. Under Qt 5 the widget keeps its own
// native window and holds inside it an X child window of the GLX visual the
// engine chooses; the view's render context draws there. Mouse events pass
// through the child window to Qt and become the view's mouse navigation.
#ifndef XJQAPIVIEWWIDGET_H
#define XJQAPIVIEWWIDGET_H

#include "XJOString.h"

#include <QWidget>

class XJCorvexAPIInstance;
class XJRenderContextUnix;
class XJView;
class XJViewManager;

class XJQAPIViewWidget : public QWidget
{
    Q_OBJECT

  public:
    XJQAPIViewWidget(bool createContext, QWidget* parent = nullptr, const char* name = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags());
    ~XJQAPIViewWidget() override;

    // The second argument is accepted for callers that pass one; unused.
    bool CreateRenderContext(bool doubleBuffer, int ignored, bool stereo);
    // The chosen visual (an XVisualInfo, kept by the widget) or null.
    void* CreateGLWindow();

    XJView* GetView() const { return m_pView; }
    XJView* GetAPIView() const { return m_pView; }
    XJRenderContextUnix* GetRenderContext() const { return m_pRenderContext; }
    // The X window the view draws in; 0 without a render context.
    unsigned long GetGLWindow() const { return m_glWindow; }

    void SuspendPainting() { ++m_iPaintSuppression; }
    void ResumePainting() { --m_iPaintSuppression; }
    bool IsPaintingEnabled() const { return m_iPaintSuppression == 0; }
    void SetPlaceholderText(const XJString& text) { m_placeholder = text; }
    XJString GetPlaceholderText() const { return m_placeholder; }
    void SetMouseNavigationEnabled(bool on) { m_bMouseNavigation = on; }
    bool IsMouseNavigationEnabled() const { return m_bMouseNavigation; }

    virtual bool SetView(XJView* view);
    virtual bool CreateView(int id);
    virtual void DeleteView();
    virtual void ActivateView();
    virtual XJCorvexAPIInstance* GetAPIInstance();
    virtual const XJCorvexAPIInstance* GetAPIInstanceConst() const;
    virtual XJViewManager* GetViewManager();
    virtual const XJViewManager* GetViewManagerConst() const;

    // No paint runs while the geometry changes; one is scheduled after.
    void setGeometry(int x, int y, int w, int h);
    void setGeometry(const QRect& r) { setGeometry(r.x(), r.y(), r.width(), r.height()); }

    // The mouse navigation mode a press with these buttons (bits 1 left,
    // 2 right, 4 middle) starts: 0 pan, 1 rotate, 2 zoom, 3 walk, 4 none.
    static int NavigationModeFor(int buttons, bool shift, bool allowWalk);
    // An expose of a GL child window schedules its widget's repaint; true
    // when the window belongs to a view widget.
    static bool HandleExpose(unsigned long window);
    // The pointer leaving a GL child window is the widget's leave: Qt only
    // sees its own window's virtual crossing then, and drops it.
    static bool HandleLeave(unsigned long window);

  signals:
    void signalActiveViewChanged();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QPaintEngine* paintEngine() const override;
    bool event(QEvent* event) override;

    bool m_bMouseNavigation;

  private:
    void ShowGLWindow(bool show);
    void FreeGLWindow();

    XJRenderContextUnix* m_pRenderContext;
    XJView* m_pView;
    XJString m_placeholder;
    int m_iPaintSuppression;
    unsigned long m_glWindow;
    unsigned long m_colormap;
    void* m_pVisual;
    bool m_bDoubleBuffer;
    bool m_bStereo;
};

#endif
