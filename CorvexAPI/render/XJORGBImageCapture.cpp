// Reading the frame buffer into an image and loading an image as a
// mipmapped texture; they live apart from the image code because they
// need a current GL context.
#include "XJORGBImage.h"

#include <GL/gl.h>
#include <GL/glu.h>

bool XJRGBImage::CaptureFramebuffer(const XJIntPair& position, const XJIntPair& size, bool front)
{
    if (size.first <= 0 || size.second <= 0)
        return false;
    if (!Alloc(size, false))
        return SetError(XJ_ERROR_LOCATION("XJRGBImage::CaptureFramebuffer"), kErrAllocationFailed);
    GLint alignment = 4;
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(front ? GL_FRONT : GL_BACK);
    // A four-byte image is read with alpha, so its rows keep their layout.
    const GLenum format = GetBytesPerPixel() == 4 ? GL_RGBA : GL_RGB;
    glReadPixels(position.first, position.second, size.first, size.second, format,
                 GL_UNSIGNED_BYTE, GetData());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    return true;
}

bool XJImageBuildMipmaps(const XJRGBImage* image)
{
    if (!image || !image->GetDataConst() || image->GetWidth() < 1 || image->GetHeight() < 1)
        return false;
    const int bpp = image->GetBytesPerPixel();
    if (bpp != 3 && bpp != 4)
        return false;
    // Rows are packed without padding; GL's default alignment of 4 would
    // skew every row of an image whose row bytes are not a multiple of 4.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = bpp == 4 ? GL_RGBA : GL_RGB;
    const GLint result = gluBuild2DMipmaps(GL_TEXTURE_2D, bpp, image->GetWidth(),
                                           image->GetHeight(), format, GL_UNSIGNED_BYTE,
                                           image->GetDataConst());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return result == 0;
}
