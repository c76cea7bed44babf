/* vis_propstore.h - the typed value store shared by element, material and
 * solution properties.
 *
 * Each value type is a row of a constant table (name, data type 1 integer,
 * 3 string, 4 real; length and locations, 0 meaning "from a count"). A type
 * gets a slot when first touched; the slot keeps flag (0 undefined, 1
 * numbers, 2 id of another object), id, locations, length (-1 while a
 * count has not sized it) and its storage, locations x length entries,
 * location-major. Reals are held as doubles.
 */
#ifndef VIS_PROPSTORE_H
#define VIS_PROPSTORE_H

struct vis_UProp;

typedef struct vis_PropSlot
{
    int flag;
    int id;
    int nloc;
    int length;
    void* data;
} vis_PropSlot;

typedef struct vis_PropRow
{
    const char* name;
    short datatype;
    short length; /* 0: from the count type */
    short nloc;   /* 0: from the count type */
    short count;  /* count type, -1 none */
} vis_PropRow;

#define VIS_EPROP_NUM 140
#define VIS_MPROP_NUM 39
#define VIS_SPROP_NUM 79

extern const vis_PropRow vis_EPropRows[VIS_EPROP_NUM];
extern const vis_PropRow vis_MPropRows[VIS_MPROP_NUM];
extern const vis_PropRow vis_SPropRows[VIS_SPROP_NUM];

/* The value kinds of the typed getters and setters ('i', 'I', 'f', 'F',
   'd', 'D', 'c'): the data type a row must have, and the kind of user
   value that carries them. */
int vis_PropKindDataType(int kind);
int vis_PropKindUserType(int kind);

#endif
