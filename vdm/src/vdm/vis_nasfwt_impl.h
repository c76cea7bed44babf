/* vis_nasfwt_impl.h - what the sections of the NASTRAN deck writer share
 * for the length of one write. */
#ifndef VIS_NASFWT_IMPL_H
#define VIS_NASFWT_IMPL_H

#include <stdio.h>

#include <unordered_map>

#include "vis_nasfwt.h"

struct vis_Connect;
struct vis_GridFun;
struct vis_Model;
struct vis_GProp;
struct vsy_HashTable;

namespace vis_nasfwtimpl
{
struct Deck
{
    vis_NASFwt* p = nullptr;
    FILE* f = nullptr;
    vis_Model* model = nullptr;
    vis_Connect* c = nullptr;
    vis_GProp* gprop = nullptr;
    vsy_HashTable* csys = nullptr;
    vsy_HashTable* mats = nullptr;
    vsy_HashTable* eprops = nullptr;
    vsy_HashTable* edat = nullptr;
    vsy_HashTable* lcases = nullptr;
    /* property id to the card that uses it: 5 CBAR, 6 CBEAM, 8 CELAS1,
       59 CBUSH */
    std::unordered_map<int, int> propkind;
};

int nodeKind(vis_Connect* c, int node);
int elemAssoc(vis_Connect* c, int type, int elem);
/* the text of a real fitted into width columns (trailing zeros dropped) */
void fit(int width, char* text, double value);

void writeElements(Deck& d);
void writeProperties(Deck& d);
void writeLoads(Deck& d);
} // namespace vis_nasfwtimpl

#endif
