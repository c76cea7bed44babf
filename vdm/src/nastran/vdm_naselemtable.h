/* vdm_naselemtable.h - the NASTRAN element kinds the readers know: card
 * name, short name, accepted property cards, kit topology, feature and
 * sub-kind, 2-D kind, node-order variant, element system code, record key,
 * words per record and producer family. A row is referred to by number.
 */
#ifndef VDM_NASELEMTABLE_H
#define VDM_NASELEMTABLE_H

#define VDM_NASELEM_NUMROW 148

typedef struct vdm_NASElemRow
{
    const char* card;
    const char* shortname;
    const char* props[4];
    int shape, maxi, maxj, maxk;
    int feature, spec;
    int twod;
    int ordervariant;
    int syscode;
    int key;
    int words;
    int family;
} vdm_NASElemRow;

extern const vdm_NASElemRow vdm_NASElemTable[VDM_NASELEM_NUMROW];

/* the first row with this card name, -1 when none */
int vdm_NASElemTableFind(const char* card);
/* the first row with this record key whose family is 0 or the given one
   (any family when anyfamily), -1 when none */
int vdm_NASElemTableFindKey(int key, int family, int anyfamily);

#endif
