/* vis_nasfwt_impl.h - what the sections of the NASTRAN deck writer share
 * for the length of one write. */
#ifndef VIS_NASFWT_IMPL_H
#define VIS_NASFWT_IMPL_H

#include <stdio.h>

#include <unordered_map>

#include "vis_modelwriters.h"

struct vis_Connect;
struct vis_GridFun;
struct vis_Model;
struct vis_GProp;
struct vsy_HashTable;
struct vis_EProp;

#include <vector>

namespace vis_nasfwtimpl
{
/* The values of an element property the cards read; a null property
   answers as one with no value set. Lists hold at least n entries, 0 where
   the property gives none. */
struct Prop
{
    vis_EProp* ep;
    bool set(int type) const;
    std::vector<double> d(int type, size_t n) const;
    std::vector<int> i(int type, size_t n) const;
    double d1(int type, double dflt) const;
    int i1(int type, int dflt) const;
    /* a value per end: end A (0), end B (1) */
    double end(int type, int which) const;
};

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
/* the same through the grid function, which a model without a Connect
   still has */
int nodeKind(vis_GridFun* g, int node);
int elemAssoc(vis_GridFun* g, int type, int elem);
/* the text of a real fitted into width columns (trailing zeros dropped) */
void fit(int width, char* text, double value);
/* a grid coordinate: the 16-column exponent text of vut_formatNumber
   (width 16, one-digit exponents below 10, upper case, zeros kept) */
void gridText(char text[24], double value);

/* One card line gathered before it is written: the formats of the cards
   the deck holds millions of, without a printf per field. */
struct Line
{
    char b[512];
    int n = 0;
    /* value right-justified in width columns, wider when it needs more */
    void num(int value, int width);
    void text(const char* t, int width);
    void left(const char* t, int width);
    void raw(const char* t);
    void put(FILE* f)
    {
        b[n++] = '\n';
        fwrite(b, 1, (size_t)n, f);
        n = 0;
    }
};

void writeElements(Deck& d);
void writeProperties(Deck& d);
void writeLoads(Deck& d);
} // namespace vis_nasfwtimpl

#endif
