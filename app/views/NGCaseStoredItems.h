// What a case's objects name in its model (the annotations' nodes and
// elements) and the states it shows, found again once the model was read
// anew: a project opened over a file written since, or a reload.
#ifndef NGCASESTOREDITEMS_H
#define NGCASESTOREDITEMS_H

#include <functional>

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
// matched, else by place; else its first state), each named in one warning.
// known lists the states as they were known: a workspace's record of them,
// or the file's states before a reload.
void NGShowNearestStates(const NGViewCase& viewCase, const XJDatabaseMetaData& known,
                         XJFrameGenerator& generator,
                         const std::function<void(const XJString&)>& warn);
// The metadata's states (id, name, reference value, group heading or not)
// added to to; false when one could not be.
bool NGCopyStates(const XJDatabaseMetaData& from, XJDatabaseMetaData& to);

#endif
