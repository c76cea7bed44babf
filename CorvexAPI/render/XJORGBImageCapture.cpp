// Reading the frame buffer into an image; lives apart from the image code
// because it needs a current GL context.
#include "XJORGBImage.h"

#include <GL/gl.h>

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
