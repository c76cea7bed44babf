// The annotation commands: a new note, distance, angle or line in the
// active view case, deleting one by name, and turning the current selection
// into distances, angles or notes.
#ifndef NGCMANNOTATION_H
#define NGCMANNOTATION_H

#include "NGCommandModule.h"

#include "XJOString.h"

class NGCMAnnotation : public NGCommandModule
{
  public:
    NGCMAnnotation();
    ~NGCMAnnotation() override;

    // Type codes: 1 note, 2 distance, 3 line, 5 angle. A blank name takes
    // the type's default name; the name is made unique in the class.
    unsigned int New(const XJString& name, int type);
    unsigned int Delete(const XJString& name, bool partial);
    // One annotation per group of 1 (note), 2 (distance) or 3 (angle)
    // selected items; a short trailing group is left out.
    unsigned int AddSelectedItems(int type);

    // The type code of a word of the command ("note", "distance", "angle",
    // "line"); 0 for any other.
    static int TypeOfWord(const XJString& word);
    static const char* DefaultName(int type);
};

#endif
