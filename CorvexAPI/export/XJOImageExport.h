// Draws an engine view off screen into an image of a chosen size: the view
// is handed a render context of its own on an X pixmap while attached, and
// gets its window context, viewport and flipbook state back when the
// exporter lets go.
#ifndef XJOIMAGEEXPORT_H
#define XJOIMAGEEXPORT_H

#include "XJOError.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOValueTypes.h"

class XJOffscreenBuffer;
class XJRGBImage;
class XJRenderContext;
class XJRenderContextUnix;
class XJView;

class XJImageExporter : public XJObject, public XJErrorBase
{
  public:
    // The largest side an X server makes a pixmap of.
    enum
    {
        kMaxImageSide = 32767
    };

    XJImageExporter();
    ~XJImageExporter() override;

    XJImageExporter(const XJImageExporter&) = delete;
    XJImageExporter& operator=(const XJImageExporter&) = delete;

    // A failed attach leaves the view as it was and the exporter detached.
    bool AttachView(XJView* view);
    bool DetachView();
    XJView* GetView() const { return m_pView; }

    // A side outside 1..32767 is refused (1005) and the size kept.
    bool SetImageSize(int width, int height);
    const XJIntPair& GetImageSize() const { return m_imageSize; }
    bool SetFollowWindowSize(bool follow);
    bool GetFollowWindowSize() const { return m_bFollowWindowSize; }
    // Callers pass whether the view's context could draw off screen; not
    // needed here.
    void SetOffscreenFlag(bool) {}

    // The view draws itself off screen; with an image, the pixels are read.
    bool Render(XJRGBImage* image);
    bool CopyImage(XJRGBImage* image);
    bool ExportToFile(int format, const XJString& fileName, bool render, XJRGBImage* image);
    int GetExportFormat() const { return m_iExportFormat; }
    XJString GetExportFileName() const { return m_exportFileName; }

    bool CreateOffscreenRC();
    bool DestroyOffscreenRC();
    XJRenderContext* GetOffscreenRC() const;

  private:
    void FreeOffscreenBuffer();

    XJView* m_pView; // not owned
    XJIntPair m_imageSize;
    bool m_bFollowWindowSize;
    XJRenderContextUnix* m_pOffscreenRC;
    XJRenderContext* m_pViewRC; // the view's own, given back on detaching
    XJIntPair m_viewViewportSize;
    float m_afViewFrustum[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // the view's, given back on detaching
    bool m_bViewFlipbookActive;
    XJOffscreenBuffer* m_pBuffer;
    int m_iExportFormat;
    XJString m_exportFileName;
};

#endif
