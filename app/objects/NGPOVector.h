// The properties object of one vector result of a view case: moves its
// values to and from the result's vector settings.
#ifndef NGPOVECTOR_H
#define NGPOVECTOR_H

#include "NGPropertiesObject.h"

class XJResultID;
class XJVectorSettings;

class NGPOVector : public NGPropertiesObject
{
  public:
    enum
    {
        kMode = 0,
        kScaleRelative = 1,
        kScaleAbsolute = 2,
        kColoring = 3,
        kColor = 4,
        kLineWidth = 5,
        kArrowType = 6,
        kArrowSize = 7,
        kFiltering = 8,
        kFilterRange = 9,
        kClamping = 10,
        kClampRange = 11,
        kNullPoints = 13,
        kNullThreshold = 14,
        kDrawSkipBy = 15,
        kInformation = 16,
        kInteriorVectors = 17,
        kDrawMode = 18,
        kDisplayOffset = 19
    };

    NGPOVector();
    ~NGPOVector() override;

    bool ApplyValue(int index, int* status, int* updateFlags) override;
    bool ReadValue(int index, int* status) override;
    void ApplyDependencies(NGPropVal* value) override;

  private:
    // The object's result with the case's current section, as the case
    // hands it to the frame generator.
    XJResultID ResultID() const;
    // The settings of that result; null (with the reason kept as the
    // refusal) when the case has none.
    XJVectorSettings* FindSettings();
};

#endif
