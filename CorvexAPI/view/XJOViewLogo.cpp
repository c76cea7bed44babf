/*
 * Places an image in a view and draws it as a textured quad in a 2D overlay. The setters store a
 * value and pass through Notify to the owning settings, if there are any. Draw takes the current
 * viewport size, has ComputeRect turn position, scale and offset into pixel corners, and blends
 * only when alpha is below 1. The rectangle is worked out anew on each draw, so a resized view
 * needs no call here.
 */
#include "XJOViewLogo.h"

#include "XJODrawContext.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJORGBImage.h"
#include "XJOViewSettings.h"

#include <GL/gl.h>

#include <cmath>

namespace xjview_logo
{
// Sizes and offsets come from files: anything not a sane pixel count is
// held to one, so the arithmetic below cannot overflow.
long long Pixels(double v)
{
    // NaN and infinity become 0, because converting them to an integer is undefined.
    if (!std::isfinite(v))
        return 0;
    return v > 1e9 ? 1000000000LL : (v < -1e9 ? -1000000000LL : static_cast<long long>(v));
}

int ToInt(long long v)
{
    // Sums of sizes and offsets are made in 64 bits and can pass the range of int, so they are
    // limited only here, at the end.
    return v > 2000000000LL ? 2000000000 : (v < -2000000000LL ? -2000000000 : int(v));
}
} // namespace xjview_logo

// A new logo sits 5 pixels in from the upper right corner, unscaled and opaque, and draws nothing
// until it gets an image.
XJViewLogo::XJViewLogo()
    : XJObject("XJViewLogo"), m_bShow(true), m_iPosition(2), m_fAlpha(1.0f),
      m_pOwner(nullptr)
{
    m_afScale[0] = m_afScale[1] = 1.0f;
    m_aiOffset[0] = m_aiOffset[1] = 5;
}

XJViewLogo::~XJViewLogo() {}

void XJViewLogo::SetLogoShow(bool on)
{
    m_bShow = on;
    Notify();
}

void XJViewLogo::SetImage(XJRGBImage* image)
{
    if (image == m_pImage.Get())
        return;
    m_pImage.Reset(image);
    Notify();
}

void XJViewLogo::SetLogoPosition(int position)
{
    m_iPosition = position;
    Notify();
}

void XJViewLogo::SetLogoXscale(float f)
{
    m_afScale[0] = f;
    Notify();
}

void XJViewLogo::SetLogoYscale(float f)
{
    m_afScale[1] = f;
    Notify();
}

void XJViewLogo::SetLogoXoffset(int x)
{
    m_aiOffset[0] = x;
    Notify();
}

void XJViewLogo::SetLogoYoffset(int y)
{
    m_aiOffset[1] = y;
    Notify();
}

void XJViewLogo::ComputeRect(int imageWidth, int imageHeight, int w, int h, int rect[4]) const
{
    using xjview_logo::Pixels;
    // Fractions are cut off: 101 pixels at scale 0.5 give 50.
    const long long iw = Pixels(double(float(imageWidth) * m_afScale[0]));
    const long long ih = Pixels(double(float(imageHeight) * m_afScale[1]));
    const long long xo = m_aiOffset[0], yo = m_aiOffset[1];
    const long long W = w, H = h;
    long long r[4] = {0, 0, 0, 0};
    switch (m_iPosition)
    {
    case 0:
        r[0] = xo, r[1] = H - ih - yo, r[2] = xo + iw, r[3] = H - yo;
        break;
    case 1:
        r[0] = xo, r[1] = yo, r[2] = xo + iw, r[3] = yo + ih;
        break;
    case 2:
        // With the default offsets, a 100 by 50 image in an 800 by 600 view covers x 695 to 795
        // and y 545 to 595.
        r[0] = W - iw - xo, r[1] = H - ih - yo, r[2] = W - xo, r[3] = H - yo;
        break;
    case 3:
        r[0] = W - iw - xo, r[1] = yo, r[2] = W - xo, r[3] = yo + ih;
        break;
    case kBehindModel:
        // Behind the model the image fills the view, so its size, scale and offsets play no part.
        r[2] = W - 1, r[3] = H - 1;
        break;
    default:
        // An unknown position keeps the zero rectangle, whose quad has no area, so nothing shows.
        break;
    }
    for (int i = 0; i < 4; ++i)
        rect[i] = xjview_logo::ToInt(r[i]);
}

void XJViewLogo::Draw(XJDrawContext& context)
{
    if (!m_pImage || !m_bShow)
        return;
    XJPartTextureAttributes texture = {};
    texture.m_bEnabled = true;
    texture.m_bEnvironmentMapping = false;
    texture.m_bDecal = true;
    texture.m_bFilterNearest = false;
    texture.m_iWrapMode = GL_REPEAT;
    texture.m_fTileFactor = 1.0f;
    texture.m_pImage = m_pImage;
    texture.m_modelScale.Set(1.0f, 1.0f, 1.0f);
    texture.m_imageScale[0] = texture.m_imageScale[1] = 1.0f;

    context.SetDepthTest(false);
    if (!context.BeginOverlay2D())
        return;
    glMatrixMode(GL_MODELVIEW);
    // The rectangle is already in view pixels, so a leftover model transform would shift or scale
    // it.
    glLoadIdentity();
    // An image the draw context holds no texture for binds nothing.
    context.ApplyTexture(texture);
    context.SetTexture2D(true);
    const XJIntPair size = context.GetViewportSize();
    int r[4];
    ComputeRect(m_pImage->GetWidth(), m_pImage->GetHeight(), size.first, size.second, r);
    const bool blend = m_fAlpha < 1.0f;
    if (blend)
    {
        context.SetBlending(true);
        const float rgba[4] = {1.0f, 1.0f, 1.0f, m_fAlpha};
        context.SetColor4f(rgba);
    }
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(r[0], r[1]);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(r[2], r[1]);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(r[2], r[3]);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(r[0], r[3]);
    glEnd();
    // Blending, texturing and the depth test are switched back in turn so that later drawing does
    // not inherit the logo's state.
    if (blend)
        context.SetBlending(false);
    context.EndOverlay2D();
    context.SetTexture2D(false);
    context.SetDepthTest(true);
}

// The view settings that own it hear of every change; one owned by none
// tells nobody.
void XJViewLogo::Notify()
{
    if (m_pOwner)
        m_pOwner->NotifyChanged();
}
