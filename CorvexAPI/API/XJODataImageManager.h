// The engine's one registry of images: textures read from data sources and
// the images the application loads as textures, logos or imports. Each image
// is known by an id and by a name, both unique within the manager; part
// attributes and exported files refer to a texture by its id. Frame sets
// watch the change counter to know when to rebuild their textures.
#ifndef XJODATAIMAGEMANAGER_H
#define XJODATAIMAGEMANAGER_H

#include "XJOError.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

#include <cstdint>

// Raster image in memory: width x height pixels of 3 bytes, row 0 at the
// bottom. Shared by reference count.
class XJRGBImage : public XJRefCountClass, public XJErrorBase
{
  public:
    XJRGBImage();
    ~XJRGBImage() override;

    XJRGBImage(const XJRGBImage&) = delete;
    XJRGBImage& operator=(const XJRGBImage&) = delete;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    XJString GetFileName() const { return m_sFileName; }
    void SetFileName(const XJString& name) { m_sFileName = name; }
    XJIntPair GetSize() const { return XJIntPair(m_iWidth, m_iHeight); }
    int GetBytesPerPixel() const { return m_iBytesPerPixel; }
    uint8_t* GetData() { return m_pData; }
    const uint8_t* GetDataConst() const { return m_pData; }
    int GetChangeCount() const { return m_iChangeCount; }
    // Written only by the image manager: the position in its list, -1
    // while the manager does not hold the image.
    int GetManagerIndex() const { return m_iManagerIndex; }
    void SetManagerIndex(int index) { m_iManagerIndex = index; }

    // Copies width x height pixels of R, G, B bytes.
    bool SetFromRGBData(const uint8_t* data, int width, int height);

    // Pixels of the image's own size per pixel; false (no pixels) when they
    // cannot be allocated. With clear, every byte is zero.
    bool Alloc(int width, int height, bool clear);
    // Drops the pixels; the size becomes 0.
    void FreeStorage() { FreeData(); }
    // Every pixel; alpha 255 in 4-byte images.
    void Fill(const XJColor& color);
    // Pixel access; coordinates outside the image are ignored (reads give
    // black and alpha -1).
    void SetPixelRGB(int x, int y, const XJColor& color);
    XJColor GetPixelRGB(int x, int y) const;
    // Only in 4-byte images.
    void SetPixelAlpha(int x, int y, uint8_t alpha);
    // -1 for 3-byte images.
    int GetPixelAlpha(int x, int y) const;
    void SetChangeCount(int count) { m_iChangeCount = count; }
    void BumpChangeCount() { ++m_iChangeCount; }

  protected:
    XJRGBImage(const char* className, int bytesPerPixel);

  private:
    void FreeData();
    uint8_t* PixelAt(int x, int y) const;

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

// The same image with an alpha byte per pixel.
class XJRGBAImage : public XJRGBImage
{
  public:
    XJRGBAImage();
};

class XJDataImageManager : public XJObject
{
  public:
    XJDataImageManager();
    ~XJDataImageManager() override;

    XJDataImageManager(const XJDataImageManager&) = delete;
    XJDataImageManager& operator=(const XJDataImageManager&) = delete;

    int GetNumImages() const { return m_apImages.GetNumItems(); }
    // The position must be valid.
    XJRGBImage* GetImage(int index) { return m_apImages[index]; }
    const XJRGBImage* GetImage(int index) const { return m_apImages[index]; }
    int GetImageIndex(int id) const;
    XJRGBImage* GetImageByID(int id);
    const XJRGBImage* GetImageByID(int id) const;
    int GetImageIndexByName(const XJString& name) const;
    XJRGBImage* FindImage(const XJString& name);
    const XJRGBImage* FindImage(const XJString& name) const;
    XJString GetUniqueName(const XJString& name) const;
    int GetNextFreeID() const;

    // The image's position, or -1 when refused (its id or name is taken);
    // a refused image stays the caller's.
    int AddImage(XJRGBImage* image);
    int SetImage(int index, XJRGBImage* image);
    int RemoveImageAt(int index);
    int RemoveImage(int id);
    // Without a list, every image.
    int RemoveImages(const XJIntArray* ids);
    int RemoveAllImages() { return RemoveImages(nullptr); }
    int SetNumImages(int count);

    int GetChangeCount() const { return m_iChangeCount; }

    void Dump() override;

  private:
    void UpdateManagerIndices();
    void LetGo(XJRGBImage* image);

    XJTemplateIPArray_NDP<XJRGBImage*> m_apImages;
    int m_iChangeCount;
};

#endif
