// The properties object of one annotation of a view case: a note, a
// distance or an angle. Its values go to the engine annotation of the same
// id in the case's annotation manager and are read back from it; it also
// makes and removes that annotation.
#ifndef NGPOANNOTATION_H
#define NGPOANNOTATION_H

#include "NGPropertiesObject.h"

#include <vector>

class NGStoredItemFinder;
class NGWhatWent;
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
    // Its positions found again by the ids they keep in the model as it is
    // now; the engine annotation follows. What is not found is not drawn
    // and named in one warning. False when something went.
    bool FindPositionsAgain(const NGStoredItemFinder& finder);
    // Every value applied; the positions whose item went in one warning.
    void ApplyValues() override;

  private:
    XJAnnotationManager* GetAnnotationManager() const;
    // The anchor a position property stands for; null for another kind.
    const XJAnnotationAnchor* GetAnchor(XJAnnotation* annotation, int propertyID) const;
    bool SetAnchor(XJAnnotation* annotation, int propertyID, const XJAnnotationAnchor& anchor);
    bool ApplyPosition(XJAnnotation* annotation, NGPropVal* value, int* status);
    // The position properties of its kind.
    std::vector<int> PositionIDs() const;
    // The one warning naming what went, unless the last one said the same.
    void WarnOfWhatWent(const NGWhatWent& went);

    // While all values are applied: what went of the positions.
    NGWhatWent* m_pApplyWent = nullptr;
    XJString m_sWarnedGone;
};

#endif
