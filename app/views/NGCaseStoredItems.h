// What a case's objects name in its model (the annotations' nodes and
// elements) and the states it shows, found again once the model was read
// anew: a project opened over a file written since, or a reload.
#ifndef NGCASESTOREDITEMS_H
#define NGCASESTOREDITEMS_H

#include "NGStoredItems.h"
#include "NGStoredResults.h"

#include <functional>
#include <vector>

class NGPropertiesObject;
class NGViewCase;
class XJDatabaseMetaData;
class XJFrameGenerator;
class XJString;

// Every annotation of the case re-anchored by the ids its positions keep,
// in the model the case shows now (its display model must be made); one
// warning per annotation whose node or element went, which is then not
// drawn. The number of such annotations.
int NGFindAnnotationsAgain(NGViewCase& viewCase);

// The states the generator shows that the case's file lacks now give way to
// the file's nearest ones (by reference value, as two cases' states are
// matched, else by place; else its first state), named in one warning.
// known lists the states as they were known: a workspace's record of them,
// or the file's states before a reload. A case showing several states shows
// an animation's; when a view's animation over them names what went
// (animated), the case says nothing of its own.
void NGShowNearestStates(const NGViewCase& viewCase, const XJDatabaseMetaData& known,
                         XJFrameGenerator& generator,
                         const std::function<void(const XJString&)>& warn, bool animated = false);
// The metadata's states (id, name, reference value, group heading or not)
// added to to; false when one could not be.
bool NGCopyStates(const XJDatabaseMetaData& from, XJDatabaseMetaData& to);

// The name a result had (by kind and id) when the case last knew it: as the
// workspace kept it, or the file gave it before a reload; "" when not known,
// and then the id alone finds it.
using NGKnownResultName = std::function<XJString(NGResultKind kind, int id)>;

// The id the stored result has now: by id while the file still gives it the
// known name, else the one result of that name; -1 when it went.
int NGFoundResultID(const XJDatabaseMetaData* meta, NGResultKind kind, int id,
                    const NGKnownResultName& known);

// What went of the results a case's generator shows.
struct NGShownResultsGone
{
    NGWhatWent went;
    bool fringe = false;
    bool contour = false;
    bool vectors = false; // every vector result shown went
};

// The fringe, contour, displacement, vector, element and visibility results
// the generator shows found again in the case's file by id and name (a file
// written anew may give an id to another result); those that went are let
// go. The case's one warning is NGShownResultsGoneWarning.
NGShownResultsGone NGFindShownResultsAgain(const NGViewCase& viewCase, XJFrameGenerator& generator,
                                           const NGKnownResultName& known);
// 'Case "C": fringe result "X" is not in "f"; the model is shown without it',
// "" when nothing went: at a workspace open and a reload alike.
XJString NGShownResultsGoneWarning(const NGViewCase& viewCase, const NGShownResultsGone& gone);
// The case's parts stop drawing the fringes, contour lines or vectors that
// went (applied when apply is set), as a case that never showed them.
void NGPartsWithoutResultsGone(NGViewCase& viewCase, const NGShownResultsGone& gone, bool apply);
// A cut plane's, iso-surface's, iso-volume's or trace's results found again
// by id and name; one that went is let go (the object shows none), and one
// warning names what went: 'IsoSurface "I" of case "C": result "X" is not in
// "f"; it is shown without it'. Applied when apply is set.
void NGFindObjectResultsAgain(NGPropertiesObject& object, const char* noun,
                              const NGViewCase& viewCase, const NGKnownResultName& known,
                              bool apply, const std::function<void(const XJString&)>& warn);
// The case's result settings objects (legend range, averaging...) follow
// their results to the ids the file gives them now; those of results that
// went are dropped, so that they are not another result's; the legends and
// settings the case made for those ids are let go. The settings objects
// that moved are returned: they are applied once the case's model is made
// again (their results' legends are made with it).
std::vector<NGPropertiesObject*> NGFindResultSettingsAgain(NGViewCase& viewCase,
                                                           const NGKnownResultName& known);

// After shown sets went (a file that lost them): when no shown set is left
// and the case showed its shown sets alone, it shows the whole model, as a
// case of the file made anew does, instead of nothing.
void NGShowModelWhenShownSetsWent(XJFrameGenerator& generator, bool went);

#endif
