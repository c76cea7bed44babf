// The properties object of one annotation of a view case: a note, a
// distance or an angle. Its values go to the engine annotation of the same
// id in the case's annotation manager and are read back from it; it also
// makes and removes that annotation.
#ifndef NGPOANNOTATION_H
#define NGPOANNOTATION_H

#include "NGPropertiesObject.h"

class XJAnnotation;
class XJAnnotationAnchor;
class XJAnnotationManager;
class XJFrame;

class NGPOAnnotation : public NGPropertiesObject
{
  public:
    // Sub-type bits.
    enum
    {
        kNote = 1,
        kDistance = 2,
        kAngle = 4
    };

    NGPOAnnotation();
    ~NGPOAnnotation() override;

    bool ApplyValue(int index, int* status, int* updateFlags) override;
    bool ReadValue(int index, int* status) override;
    void ApplyDependencies(NGPropVal* value) override;
    void ApplyName(int* updateFlags) override;

    // The engine type of the sub-type: 1 note, 2 distance, 5 angle, else 0.
    int GetAnnotationType() const;
    void UpdateSubtype();
    // Makes the engine annotation (1 note, 2 distance, 3 line, 5 angle)
    // with the object's name and id; an object without an id takes the one
    // the manager gives. False for another type or a refusing manager.
    bool CreateAnnotation(int type);
    void DeleteAnnotation();
    XJAnnotation* GetAnnotation() const;

  private:
    XJAnnotationManager* GetAnnotationManager() const;
    // The anchor a position property stands for; null for another kind.
    const XJAnnotationAnchor* GetAnchor(XJAnnotation* annotation, int propertyID) const;
    bool SetAnchor(XJAnnotation* annotation, int propertyID, const XJAnnotationAnchor& anchor);
    bool ApplyPosition(XJAnnotation* annotation, NGPropVal* value, int* status);
};

#endif
