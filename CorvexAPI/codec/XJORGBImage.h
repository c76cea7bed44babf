// The engine's raster image: width x height pixels of 3 (R, G, B) or 4
// (R, G, B, A) bytes, tightly packed, row 0 at the bottom as glReadPixels
// delivers it. Shared by reference count; textures, captures and the image
// files all pass through it.
#ifndef XJORGBIMAGE_H
#define XJORGBIMAGE_H

#include "XJOError.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOValueTypes.h"

#include <cstdint>

// Format codes of DetectFormat, Load and Save. 901 and up belong to the Qt
// image bridge and never reach the base class.
enum XJImageFormat
{
    XJ_IMAGE_FORMAT_DETECT = 0,
    XJ_IMAGE_FORMAT_PPM = 1,
    XJ_IMAGE_FORMAT_SGI_RGB = 2,
    XJ_IMAGE_FORMAT_TIFF = 3,
    XJ_IMAGE_FORMAT_BMP = 4,
    XJ_IMAGE_FORMAT_GIF = 5,
    XJ_IMAGE_FORMAT_EPS = 6
};

// Largest pixel buffer an image accepts. Sizes come from file headers, so
// the product is checked in 64 bits, and everything that walks the buffer
// may count its bytes in an int.
const int64_t XJ_IMAGE_MAX_BYTES = 0x7fffffff;

class XJRGBImage : public XJRefCountClass, public XJErrorBase
{
  public:
    XJRGBImage();
    XJRGBImage(const XJRGBImage& other);
    ~XJRGBImage() override;

    // Takes the identity (ID, file name, type tag) and, when the pixel
    // widths agree, the pixels; the manager index stays this image's own.
    XJRGBImage& operator=(const XJRGBImage& other);

    virtual int DetectFormat(const XJString& fileName);
    // info, when given, is set to 0 here; derived classes may report more.
    virtual bool Load(const XJString& fileName, int format = XJ_IMAGE_FORMAT_DETECT,
                      int* info = nullptr);
    virtual bool Save(int format, const XJString& fileName);

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    XJString GetFileName() const { return m_sFileName; }
    void SetFileName(const XJString& name) { m_sFileName = name; }
    int GetTypeTag() const { return m_iTypeTag; }
    void SetTypeTag(int tag) { m_iTypeTag = tag; }
    XJIntPair GetSize() const { return XJIntPair(m_iWidth, m_iHeight); }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    int GetBytesPerPixel() const { return m_iBytesPerPixel; }
    // Bytes of the pixels: width x height x bytes per pixel.
    int64_t GetDataSize() const
    {
        return int64_t(m_iWidth) * int64_t(m_iHeight) * int64_t(m_iBytesPerPixel);
    }
    uint8_t* GetData() { return m_pData; }
    const uint8_t* GetDataConst() const { return m_pData; }
    int GetChangeCount() const { return m_iChangeCount; }
    void SetChangeCount(int count) { m_iChangeCount = count; }
    void IncrementChangeCount() { ++m_iChangeCount; }
    // Written only by the image manager: the position in its list, -1
    // while the manager does not hold the image.
    int GetManagerIndex() const { return m_iManagerIndex; }
    void SetManagerIndex(int index) { m_iManagerIndex = index; }

    bool Alloc(int width, int height, bool clear);
    bool Alloc(const XJIntPair& size, bool clear) { return Alloc(size.first, size.second, clear); }
    void FreeData();
    bool SetFromRGBData(const uint8_t* data, int width, int height);
    bool SetFromRGBAData(const uint8_t* data, int width, int height);
    void SetBytesPerPixel(int n);

    // Coordinates must lie inside the image; these do not check them.
    void Fill(const XJColor& color);
    void SetPixel(int x, int y, const XJColor& color);
    XJColor GetPixel(int x, int y) const;
    void SetAlpha(int x, int y, uint8_t a);
    int GetAlpha(int x, int y) const;

    bool operator==(const XJRGBImage& other) const;
    bool operator!=(const XJRGBImage& other) const { return !(*this == other); }

    bool Scale(int newWidth, int newHeight);
    bool FlipVertical();
    bool FlipHorizontal();
    bool Rotate90Deg();
    bool Rotate180Deg();
    bool Rotate270Deg();

    // Position and size are optional: null means the whole source from (0, 0).
    bool Set(const XJRGBImage& source, const XJIntPair* position = nullptr,
             const XJIntPair* size = nullptr);
    bool Insert(const XJRGBImage& source, const XJIntPair* position = nullptr);
    bool Append(const XJRGBImage& other, bool horizontal, int gap, const XJColor& background);

    // Reads the current GL context's front (or back) buffer from position
    // into 3 bytes per pixel, bottom row first (XJORGBImageCapture.cpp).
    bool CaptureFramebuffer(const XJIntPair& position, const XJIntPair& size, bool front);

  protected:
    XJRGBImage(int bytesPerPixel, const char* className);

  private:
    // Moves every pixel to a new buffer; to(x, y, w, h) gives the target
    // pixel index. Keeps the image as it was when it cannot.
    template <class Mover> bool Remap(int newWidth, int newHeight, const char* method, Mover to);

    int m_iID;
    XJString m_sFileName;
    int m_iTypeTag;
    int m_iWidth;
    int m_iHeight;
    uint8_t* m_pData;
    int m_iBytesPerPixel;
    int m_iChangeCount;
    int m_iManagerIndex;
};

class XJRGBAImage : public XJRGBImage
{
  public:
    XJRGBAImage();
    ~XJRGBAImage() override;
};

// Frame-buffer capture and mipmaps need a current GL context and live with
// the GL platform code.

// Loads the image with all its mipmap levels into the texture bound to
// GL_TEXTURE_2D; false for a null image, one without pixels or with other
// than 3 or 4 bytes per pixel, or when GLU refuses it.
bool XJImageBuildMipmaps(const XJRGBImage* image);

#endif
