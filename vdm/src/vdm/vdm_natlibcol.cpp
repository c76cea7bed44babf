/*
 * Accepts the column lengths and ignores them, changing no state.
 */
#include "vdm_natlibcol.h"

void vdm_NatLibSetColumnLengths(vdm_NatLib* natlib, int ncol, const int* lengths)
{
    (void)natlib;
    (void)ncol;
    (void)lengths;
}
