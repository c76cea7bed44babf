/* vdm_femaplib_impl.h - what the sources of the FEMAP neutral reader share:
 * the staged model of the block pass, the output sets and vectors with the
 * places of their values, and the dataset objects that name them. */
#ifndef VDM_FEMAPLIB_IMPL_H
#define VDM_FEMAPLIB_IMPL_H

#include <stdint.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct vdm_FEMAPLib;
struct vdm_Dataset;
struct vsy_Dictionary;

struct vdm_FEMAPLibNode
{
    int id, defsys, outsys, type;
    double x[3];
};

/* one kit element as it will be made once all blocks are read */
struct vdm_FEMAPLibElem
{
    int userid, pid, shape, maxi, variant, topo;
    int featype, feaspec;
    bool partprop; /* partid and propid are set */
    bool flat;     /* point, line or surface: csysid -20 */
    char name[9];  /* "" none */
    size_t first;
    int n;
};

/* one output vector: where its data lines begin and what it fills */
struct vdm_FEMAPOutVec
{
    int64_t position = 0;
    int linenum = 0;
    char title[81] = {0};
    int setid = 0, vecid = 0;
    int comp[20] = {0};
    int outtype = 0, enttype = 0, direction = 0, centroid = 0;
    int done = 0;
    int part = 0;    /* 0 none, 1 real, 2 magnitude, 3 imaginary, 4 phase */
    int partner = 0; /* has a partner of the other part */
    int section = 0; /* fiber -1 bottom, -2 top, -3 middle; point 1 to 4 */
    int widelen = 0; /* 0 for 8-bit text */
};

struct vdm_FEMAPOutSet
{
    int analysis = -1; /* kit analysis code, -1 none */
    char title[84] = {0};
    float value = 0.0f;
    std::map<int, vdm_FEMAPOutVec> vectors;
};

/* the object of one result dataset: its vectors and where each goes */
struct vdm_FEMAPVecList
{
    std::vector<std::pair<vdm_FEMAPOutVec*, int>> items;
    int maxsect = 0; /* highest point number */
    int fibers = 0;  /* 1 bottom, 2 middle, 4 top */
    int location = 0; /* 0 node, 1 element, 2 element node */
    int cmode = 0;    /* complex mode of the dataset */
    std::vector<int> sections; /* section entry per element; empty: none */
};

struct vdm_FEMAPLibState
{
    std::map<int, vdm_FEMAPOutSet> sets;
    std::map<std::string, int> widetitles;
    std::vector<std::unique_ptr<vdm_FEMAPVecList>> veclists;
    std::map<std::string, vdm_Dataset*> partners; /* held-aside second parts */
    vsy_Dictionary* sectdict = nullptr;
    int numsect = 0;

    std::vector<vdm_FEMAPLibNode> nodes;
    std::vector<vdm_FEMAPLibElem> elems;
    std::vector<int> conn; /* node ids */
    std::vector<std::pair<int64_t, int>> places506;
    /* node geometry ranges per kind, in file order: first, last, geometry id */
    std::vector<std::array<int, 3>> geo[4];
    bool geoseen[4] = {false, false, false, false};
};


/* kit position (from 1) of each of the 20 node slots of a topology, 0
   for an unused slot; null for a topology without nodes */
const int* vdm_FEMAPTopologySlots(int topology);
/* blocks 450 and 451; false when a vector title is missing */
void vdm_FEMAPLibBlock450(vdm_FEMAPLib* p);
bool vdm_FEMAPLibBlock451(vdm_FEMAPLib* p);
/* the result datasets; false on an abort */
bool vdm_FEMAPLibDeclareResults(vdm_FEMAPLib* p);
/* fills a result dataset (second 0) or only the second values of its
   complex pairs (second 1); false when the dataset is not a result one */
bool vdm_FEMAPLibReadDatasetPart(vdm_FEMAPLib* p, vdm_Dataset* d, int second, void* values);
/* the datasets held aside and the section dictionary */
void vdm_FEMAPLibFreeResults(vdm_FEMAPLibState* s);

#endif
