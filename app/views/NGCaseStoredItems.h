// What a case's objects name in its model (the annotations' nodes and
// elements), found again once the model was read anew: a project opened
// over a file written since, or a reload.
#ifndef NGCASESTOREDITEMS_H
#define NGCASESTOREDITEMS_H

class NGViewCase;

// Every annotation of the case re-anchored by the ids its positions keep,
// in the model the case shows now (its display model must be made); one
// warning per annotation whose node or element went, which is then not
// drawn. The number of such annotations.
int NGFindAnnotationsAgain(NGViewCase& viewCase);

#endif
