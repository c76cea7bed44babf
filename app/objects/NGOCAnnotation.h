// The object class of kind 128: the annotations of a view case, notes,
// distance and angle measurements, whose positions come from picks.
#ifndef NGOCANNOTATION_H
#define NGOCANNOTATION_H

#include "NGObjectClass.h"

class NGPOAnnotation;

class NGOCAnnotation : public NGObjectClass
{
  public:
    NGOCAnnotation();
    ~NGOCAnnotation() override;
    int BuildPropInfoTable() override;
    // A position of the selected annotations from the pick's first item.
    int OnPick(int propertyID, int itemType, const XJPickResult* pick,
               XJFrameSet* frameSet) override;
    // A new object with its engine annotation of the type (1 note,
    // 2 distance, 5 angle), its values read from it; null when either
    // cannot be made.
    NGPOAnnotation* AddNewAnnotation(const XJString& name, int type);
    // Objects made for the engine's annotations take their names and kinds.
    bool SyncWithObjectIDArray(const XJIntArray& ids) override;
    // The lowest id that neither an object of the class nor an engine
    // annotation of the case has: ids stay unique while the engine's
    // annotations are not yet made (a project opened without its model).
    int GetFreeID() const;
    // Every annotation's positions found again by the ids they keep, in the
    // case's model as it is now; the engine annotations follow. One warning
    // per annotation whose node or element went, which is then not drawn.
    // The number of such annotations.
    int FindAnchorsAgain();

  protected:
    NGPropertiesObject* CreatePropertiesObject() override;
};

#endif
