// Whom a part-attribute record tells about a change. A frame set registers
// itself with the records it shows; the record knows only this interface,
// so that the data model, which keeps records read from files, does not
// depend on the display classes.
#ifndef XJOPARTATTRIBUTESOWNER_H
#define XJOPARTATTRIBUTESOWNER_H

class XJDataImageManager;

class XJPartAttributesOwner
{
  public:
    // One attribute of a record changed to a new value.
    virtual void PartAttributesChanged(int propertyID) = 0;
    // Where a texture named by a record is looked up; null when nowhere.
    virtual XJDataImageManager* GetImageManager() const = 0;

  protected:
    ~XJPartAttributesOwner() = default;
};

#endif
