// The properties object of one part of a view case: moves its values to
// and from the part's display attributes in the case (drawing, material,
// fringes, vectors, texture), and its name into the part's metadata entry.
#ifndef NGPOPART_H
#define NGPOPART_H

#include "NGPropertiesObject.h"

class NGPropValDynamicEnum;
class XJDataImageManager;
class XJFrameSetPartAttributes;

class NGPOPart : public NGPropertiesObject
{
  public:
    NGPOPart();
    ~NGPOPart() override;

    bool ApplyValue(int index, int* status, int* updateFlags) override;
    bool ReadValue(int index, int* status) override;
    // Finds the part's attributes once for all values.
    void ReadValues() override;
    void ApplyDependencies(NGPropVal* value) override;
    void ApplyName(int* updateFlags) override;

    // Asks for an image file and registers its image: its id, or "None"
    // (99999992) when cancelled, unreadable or already there.
    int LoadTextureImage(NGPropValDynamicEnum* value);

  protected:
    // The chosen image file; empty when cancelled.
    virtual XJString AskTextureFileName();
    virtual XJDataImageManager* GetImageManager();
    // Tells the panes that every part's list of texture images changed.
    virtual void AnnounceTextureImages();

  private:
    XJFrameSetPartAttributes* FindAttributes() const;
    bool ReadFromAttributes(NGPropVal* value, const XJFrameSetPartAttributes* attributes,
                            int* status);
};

#endif
