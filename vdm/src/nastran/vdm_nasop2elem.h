/* vdm_nasop2elem.h - OUTPUT2 element result blocks described as datasets:
 * the class of a block by its name, the result descriptors of its first
 * IDENT record and of a pre-scan over the IDENT records, and the walk over
 * its states that declares one dataset per descriptor and state (two for
 * a complex pair), merging the further IDENT records of a state into the
 * datasets of its first. No values are read.
 */
#ifndef VDM_NASOP2ELEM_H
#define VDM_NASOP2ELEM_H

#include "vdm_nasop2grid.h"

/* class of an element result block (0 none) and its second code (1
   stress, strain and the others, 2 forces, 3 energy) */
int vdm_NASOP2ElemClass(const char* name, int* second);

/* one quantity of an element table: kind, value slot, component count */
struct vdm_NASOP2ElemDesc
{
    vdm_NASOP2ElemDesc(int k, int s, int n) : kind(k), slot(s), ncomp(n) {}
    int kind, slot, ncomp;
    int value = 0;
    int loc = 0; /* pressures: 2 at element edges, 3 at element faces */
    std::string text;
    std::vector<std::string> compnames;
};

struct vdm_NASOP2ElemClassOut
{
    int approach = 0, cplx = 0, thermal = 0, curv = 0, straintype = 0, eip = 0, measure = 0;
    int errest = 0, random = 0, vonmises = 0, sort = 1, layout = 0;
    int shell = 0, rvm = 0; /* shell element type, the random von Mises word */
    std::vector<vdm_NASOP2ElemDesc> descs;
};
/* decodes one IDENT record of an element table of classes 1 and 3 to 7 */
void vdm_NASOP2ClassifyElem(const vdm_NASOP2Results* r, const char* name, const int* ident,
                            int second, vdm_NASOP2ElemClassOut* c);

/* what the element description needs of the mesh */
struct vdm_NASOP2ElemMesh
{
    int numelem = 0;
    int64_t elemnodes = 0; /* node count summed over the elements */
    bool elemsys = false;  /* element coordinate systems present */
    bool nodesys = false;  /* grids with a displacement system */
    const std::unordered_map<int, int>* elemindex = nullptr; /* element id -> index */
    struct vis_Connect* connect = nullptr;
    int appendindex = 0;
    bool sectioned = false; /* elements of feature 2 (shells) or 4 (beams) */
    const char* nextname = nullptr; /* the name of the block after this one */
    bool acoustic = false;          /* elements of the fluid */
    /* each element's node count (empty: asked of the mesh) */
    std::vector<int> nodecounts;
    /* each element's section kind while the mesh is not built (empty:
       asked of the mesh), vdm_NASOP2SectKind of its feature and spec */
    std::vector<unsigned char> kinds;
};

/* what an element's feature and spec make of its sections: 1 a shell's
   two fibres, 2 a beam's four stress points, 3 another beam, 0 one */
inline unsigned char vdm_NASOP2SectKind(int feature, int spec)
{
    if (feature == 2)
        return 1;
    if (feature == 4)
        return spec != 1 ? 2 : 3;
    return 0;
}

/* Declares the datasets of one element result block; the reader stands at
   the block's first IDENT record. False on a read error. */
bool vdm_NASOP2DefElemSort1(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh,
                            const char* name, int cls, int second);

/* an element of a layered history and the ids of its plies in turn */
struct vdm_NASOP2HistPlies
{
    int elem = 0;
    std::vector<int> ids;
};
/* Declares (or finds) the section table of a layered history, the plies
   of each of its elements and none for the others, and the layer table
   where the ply ids are not 1, 2, 3 ... in turn (layers left empty
   otherwise); points receives the section points summed over the
   elements. The section and layer state of the element tables is left as
   it was. */
void vdm_NASOP2HistSections(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh,
                            const std::vector<vdm_NASOP2HistPlies>& plies, std::string* name,
                            std::string* layers, int64_t* points);

/* The same for a history of the elements' own sections (a shell's two
   fibres, a beam's stress points, one otherwise), for the listed elements
   and none for the others. */
void vdm_NASOP2HistElemSections(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh,
                                const std::vector<int>& elems, std::string* name,
                                std::string* layers, int64_t* points);

/* the acoustic quantities of fluid elements: velocity, acceleration and,
   with a pressure, the pressure */
void vdm_NASOP2AcousticKinds(bool pressure, std::vector<vdm_NASOP2ElemDesc>* descs);

/* the prefix of a row of the element kind table (null outside it), its
   qualifiers added to q */
const char* vdm_NASOP2ElemKind(int kind, vdm_NASOP2Quals* q);

/* Once every table is described: the element-node results of 6 or 8
   values link to the rigid-body rotation dataset of their state
   ("Link.RotAng"), taking the place of their "Link.Cid". */
void vdm_NASOP2RotAngLinks(vdm_NASOP2Results* r);

#endif
