// The frame in the middle of the main window that holds the application's
// 3D view widgets, with the render-context options for new widgets and the
// placing of views into viewports.
#ifndef NGVIEWPORTS_H
#define NGVIEWPORTS_H

#include "XJQViewports.h"

class NGAPIViewWidget;
class NGView;
class NGViewManager;

class NGViewports : public XJQViewports
{
    Q_OBJECT

  public:
    NGViewports(QWidget* parent, const char* name);
    ~NGViewports() override;

    XJQAPIViewWidget* CreateViewWidget(QWidget* parent, int index) override;
    bool ShowViewInWidget(NGView* view, NGAPIViewWidget* widget);
    // A view dragged onto a viewport: the widget shows it, and a widget that
    // showed it before takes the widget's former view. False for no widget.
    bool SetViewOfWidget(NGView* view, NGAPIViewWidget* widget)
    {
        return widget && ShowViewInWidget(view, widget);
    }
    bool ShowView(NGView* view, NGViewManager* viewManager);

    void SetUseSoftwareRenderer(bool on) { m_bUseSoftwareRenderer = on; }
    bool GetUseSoftwareRenderer() const { return m_bUseSoftwareRenderer; }
    void SetQuadBufferStereo(bool on) { m_bQuadBufferStereo = on; }
    bool GetQuadBufferStereo() const { return m_bQuadBufferStereo; }
    bool HasStereoContext() const;
    // Whether any view of the viewports draws into a stereo context.
    bool AnyStereo() const { return HasStereoContext(); }

  private:
    bool m_bUseSoftwareRenderer;
    bool m_bQuadBufferStereo;
};

#endif
