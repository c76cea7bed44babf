/* vdm_connorder_data.h - the fixed node lists behind vdm_ConnOrder. */
#ifndef VDM_CONNORDER_DATA_H
#define VDM_CONNORDER_DATA_H

namespace vdm_connorderdata
{
struct ConnList
{
    int group;
    int shape;
    int variant;
    const int* list;
    int num;
};
/* Library types sharing one set of lists; unused places hold 0. */
struct TypeGroup
{
    int group;
    int types[4];
};
extern const ConnList lists[];
extern const int numLists;
extern const TypeGroup groups[];
extern const int numGroups;
} // namespace vdm_connorderdata

#endif
