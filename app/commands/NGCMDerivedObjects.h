// What the cut-plane, iso-surface and iso-volume commands share: a new
// object of the active case's class with its engine entry, and deleting
// one found by name, each with the kind's own texts.
#ifndef NGCMDERIVEDOBJECTS_H
#define NGCMDERIVEDOBJECTS_H

#include "XJOValueTypes.h"

#include <functional>

class NGCommandModule;
class NGObjectClass;
class NGPropertiesObject;
class NGViewCase;
class XJString;

namespace ng_cm_derived
{
struct Texts
{
    int kind;
    const char* defaultName;
    const char* added; // "%s": the final name
    const char* outOfMemory;
    const char* notFound;   // "%s": the name as typed
    const char* multiple;   // "%d": the number of matches
    const char* deleted;    // "%s": the name as typed
    const char* outlineKey; // the setting that outlines the parts, or null
};

// The case's fringe result in its current section; undefined when there
// is none or the section lacks it.
XJResultID CaseFringeResult(const NGViewCase& viewCase);

// A new object named (a blank name: the default, translated; made unique),
// with an id neither an object nor an engine entry has (engineHas), whose
// engine entry create makes before its values are read. The new object is
// selected and announced. 256, 16 after the out-of-memory message, or 17
// without a case or class. made (when given) receives the new object.
unsigned int NewObject(NGCommandModule& module, const Texts& texts, const XJString& name,
                       const std::function<bool(int id)>& engineHas,
                       const std::function<void(NGPropertiesObject&, NGViewCase&)>& create,
                       NGPropertiesObject** made);

// The first object matching the name (exactly, or by part), its engine
// entry removed by remove, then the object. 256, 16 when none matches, 17
// without a case or class.
unsigned int DeleteObject(NGCommandModule& module, const Texts& texts, const XJString& name,
                          bool partial, const std::function<void(NGPropertiesObject&)>& remove);

// Every part of the case drawn as outline (draw style 3).
void OutlineParts(NGViewCase& viewCase);
} // namespace ng_cm_derived

#endif
