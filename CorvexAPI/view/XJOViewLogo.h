// An image a view shows in one of its corners, or stretched over the whole
// view behind the model.
#ifndef XJOVIEWLOGO_H
#define XJOVIEWLOGO_H

#include "XJOObject.h"
#include "XJORef.h"

class XJDrawContext;
class XJRGBImage;
class XJViewSettings;

class XJViewLogo : public XJObject
{
  public:
    enum
    {
        kBehindModel = 4
    };

    XJViewLogo();
    explicit XJViewLogo(XJViewSettings* owner) : XJViewLogo() { m_pOwner = owner; }
    ~XJViewLogo() override;
    XJViewLogo(const XJViewLogo&) = delete;
    XJViewLogo& operator=(const XJViewLogo&) = delete;

    void SetOwner(XJViewSettings* owner) { m_pOwner = owner; }

    void SetLogoShow(bool on);
    bool GetLogoShow() const { return m_bShow; }
    // Holds one reference; the image already held changes nothing.
    void SetImage(XJRGBImage* image);
    XJRGBImage* GetImage() const { return m_pImage.Get(); }
    void SetLogoPosition(int position);
    int GetPosition() const { return m_iPosition; }
    void SetLogoXscale(float f);
    float GetLogoXscale() const { return m_afScale[0]; }
    void SetLogoYscale(float f);
    float GetLogoYscale() const { return m_afScale[1]; }
    void SetLogoXoffset(int x);
    int GetLogoXoffset() const { return m_aiOffset[0]; }
    void SetLogoYoffset(int y);
    int GetLogoYoffset() const { return m_aiOffset[1]; }
    // Stored without telling the view.
    void SetLogoAlpha(float alpha) { m_fAlpha = alpha; }
    float GetLogoAlpha() const { return m_fAlpha; }

    // The rectangle x0, y0, x1, y1 in pixels from the lower left for an
    // image of the size in a view of the size.
    void ComputeRect(int imageWidth, int imageHeight, int viewWidth, int viewHeight,
                     int rect[4]) const;
    void Draw(XJDrawContext& context);

  private:
    void Notify();

    bool m_bShow;
    XJRef<XJRGBImage> m_pImage;
    int m_iPosition;
    float m_afScale[2];
    int m_aiOffset[2];
    float m_fAlpha;
    XJViewSettings* m_pOwner; // not owned
};

#endif
