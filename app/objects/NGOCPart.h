// The object class of kind 8: the parts of a view case's model, with their
// attributes as the user sees them, and the texture images their values
// name.
#ifndef NGOCPART_H
#define NGOCPART_H

#include "NGObjectClass.h"

class NGPropValDynamicEnum;
class XJDataImageManager;

class NGOCPart : public NGObjectClass
{
  public:
    enum
    {
        kTextureImage = 88,
        kNoTextureImage = 99999992,
        kLoadTextureImage = 99999991
    };

    NGOCPart();
    ~NGOCPart() override;
    int BuildPropInfoTable() override;

    // After a project has given the parts their values: loads every image
    // file the parts name that the image manager does not hold yet (each
    // once), and lets each part's texture image select its image again.
    void ReloadTextureImages();

    // The choices of a texture image: "None", the manager's images but the
    // program's own, "Load image...".
    static void FillTextureImageItems(NGPropValDynamicEnum* value,
                                      const XJDataImageManager* images);

  protected:
    // The application's image manager.
    virtual XJDataImageManager* GetImageManager();
    void BeginClassCommand(int commandID) override;
};

#endif
