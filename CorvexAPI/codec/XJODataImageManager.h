// The engine's one registry of images: textures read from data sources and
// the images the application loads as textures, logos or imports. Each image
// is known by an id and by a name, both unique within the manager; part
// attributes and exported files refer to a texture by its id. Frame sets
// watch the change counter to know when to rebuild their textures.
#ifndef XJODATAIMAGEMANAGER_H
#define XJODATAIMAGEMANAGER_H

#include "XJOError.h"
#include "XJOObject.h"
#include "XJORGBImage.h"
#include "XJORef.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

#include <cstdint>

class XJDataImageManager : public XJObject
{
  public:
    XJDataImageManager();
    ~XJDataImageManager() override;

    XJDataImageManager(const XJDataImageManager&) = delete;
    XJDataImageManager& operator=(const XJDataImageManager&) = delete;

    int GetNumImages() const { return m_apImages.GetNumItems(); }
    // The position must be valid.
    XJRGBImage* GetImage(int index) { return m_apImages[index].Get(); }
    const XJRGBImage* GetImage(int index) const { return m_apImages[index].Get(); }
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
    void LetGo(XJRef<XJRGBImage> image);
    // Closes the gap of n slots from start; the slots must be empty.
    void DropSlots(int start, int n);

    XJOArray<XJRef<XJRGBImage>> m_apImages;
    int m_iChangeCount;
};

#endif
