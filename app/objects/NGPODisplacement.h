// The properties object of the displacement a view case shows: whether it
// is scaled relative to the model's size or by an absolute factor, and the
// two factors. The engine keeps only the absolute factor, per displacement
// result of the database.
#ifndef NGPODISPLACEMENT_H
#define NGPODISPLACEMENT_H

#include "NGPropertiesObject.h"

class NGPODisplacement : public NGPropertiesObject
{
  public:
    enum
    {
        kMode = 500,
        kRelative = 501,
        kAbsolute = 502,
        kRelativeMode = 0,
        kAbsoluteMode = 1
    };

    NGPODisplacement();
    ~NGPODisplacement() override;

    bool ApplyValue(int index, int* status, int* updateFlags) override;
    bool ReadValue(int index, int* status) override;
    // Only the factor of the mode in use is editable.
    void ApplyDependencies(NGPropVal* value) override;

  private:
    // The absolute factor of a relative one: r times the model's largest
    // extent over its largest displacement; undefined (above 2.99e38) when
    // that cannot be computed.
    float AbsoluteScale(float relative) const;
    // The database's factor, 1 when it keeps none.
    float StoredScale() const;
    // False after the message for a zero factor.
    bool ApplyScale(float factor);

    float m_fRelativeFactor;
    int m_iMode;
};

#endif
