// The properties object of one view case: node numbers and normals of all
// parts, outline crease angle, the undeformed model, the particle traces'
// element search tree, the result transform of the case's database and the
// mirror handler with its plane previews. Every value lives in the engine
// and is read back from there.
#ifndef NGPOVIEWCASE_H
#define NGPOVIEWCASE_H

#include "NGPropertiesObject.h"

class XJMirrorHandler;
class XJResultTransform;

class NGPOViewcase : public NGPropertiesObject
{
  public:
    NGPOViewcase();
    ~NGPOViewcase() override;

    bool ApplyValue(int index, int* status, int* updateFlags) override;
    bool ReadValue(int index, int* status) override;
    void ApplyDependencies(NGPropVal* value) override;

    // The frame set of the object's id; null when there is none.
    XJFrameSet* GetViewCase() const;

  private:
    // The database's result transform; null when any link is missing.
    static XJResultTransform* FindResultTransform(XJFrameSet* frameSet);
    bool ApplyOne(XJFrameSet* frameSet, NGPropVal* value);
    void RegenerateDisplayModel(XJFrameSet* frameSet);
};

#endif
