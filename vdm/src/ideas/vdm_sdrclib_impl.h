/* vdm_sdrclib_impl.h - what the sources of the universal file reader share:
 * the staged mesh of the scan, the groups, and the result declarations. */
#ifndef VDM_SDRCLIB_IMPL_H
#define VDM_SDRCLIB_IMPL_H

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct vdm_SDRCLib;
struct vdm_SDRCDataLoc;
struct vdm_ConnOrder;
struct vis_Connect;
struct vis_GridFun;
struct vis_GProp;
struct vis_Units;
struct vsy_HashTable;
struct vsy_Dictionary;

struct vdm_SDRCLibNode
{
    int label, dispsys, colour;
    double x[3];
};

struct vdm_SDRCLibElem
{
    int label, desc, prop, mat, colour;
    int shape, maxi, maxj, maxk;
    int feature, planar, syscode, fore;
    int variant; /* node order of the file, for element-node values */
    size_t first;
    int n;
};

struct vdm_SDRCLibGroup
{
    std::string name;
    std::vector<int> nodes, elems; /* labels */
};

/* one stream, zone or void of the thermal datasets: an element group (and
   for streams a node group) with user values */
struct vdm_SDRCLibThermal
{
    int dataset;
    std::string name;
    int E[8];
    float area;
    std::vector<int> elems, nodes; /* labels */
};

/* per-element value sets of a result with sections */
struct vdm_SDRCLibSections
{
    std::vector<int> count;     /* sets per element index - 1 */
    std::vector<int64_t> start; /* first value position / values per set */
};

struct vdm_SDRCLibState
{
    std::vector<vdm_SDRCLibNode> nodes;
    std::vector<vdm_SDRCLibElem> elems;
    std::vector<int> conn;                       /* node labels, then indices once finished */
    std::unordered_map<int, int> nodeix, elemix; /* label -> index */
    std::map<int, vdm_SDRCLibGroup> groups;
    std::vector<vdm_SDRCLibThermal> thermal;
    /* face and edge loads wait for the mesh: set, element index, kit face or edge,
       type, values */
    struct FaceLoad
    {
        int set, index, face, type;
        double v[6];
        int ent;    /* 3 face, 2 edge */
        int corner; /* values at the corners of the face or edge; 2: U, V, W pairs to
                       turn into global vectors */
    };
    std::vector<FaceLoad> faceloads;
    vis_GridFun* gridfun = nullptr;
    std::vector<unsigned char> inverted;
    bool finished = false;
    bool nodesread = false, elemsread = false;
    vis_Connect* connect = nullptr;
    vis_GProp* gprop = nullptr;
    vis_Units* units = nullptr;
    vsy_HashTable* coordsys = nullptr;
    vsy_HashTable* eprop = nullptr;
    vsy_HashTable* beamsect = nullptr;     /* vis_EProp by beam cross section */
    vsy_HashTable* mprop = nullptr;        /* vis_MProp by material */
    std::map<std::string, int> combined;   /* "property section" -> property id */
    vsy_HashTable* rcase = nullptr;        /* vis_RCase by restraint set */
    vsy_HashTable* lcase = nullptr;        /* vis_LCase by load set */
    std::vector<int> rec2490[3];           /* id, a, b of each record */
    std::unordered_map<int, int> elem2490; /* element label -> record id */
    bool colourflag = false;
    float colours[48] = {0};
    vsy_HashTable* nodegroups = nullptr;
    vsy_HashTable* elemgroups = nullptr;
    vsy_Dictionary* sectdict = nullptr;
    int numsect = 0;
    vsy_Dictionary* nodeindex = nullptr; /* id lists of partial results */
    vsy_Dictionary* elemindex = nullptr;
    int numnodeindex = 0, numelemindex = 0;
    vsy_Dictionary* laydict = nullptr; /* layer lists of layered results */
    int numlays = 0;
    vdm_ConnOrder* order = nullptr;
    std::vector<vdm_SDRCDataLoc*> locs; /* freed with vdm_SDRCDataLocFree */
    std::vector<std::unique_ptr<vdm_SDRCLibSections>> sections;
    std::map<std::string, int> timeids;
    int prevstep = 0, prevsub = 0;
    int firstids[2] = {0, 0};
    int results = 0;
    std::vector<int> intbuf;
    std::vector<float> values, reordered; /* one element record */
};

/* Result datasets: the scan hands each 55, 56 or 2414 here; false on a
   format error or an early end (the open fails with "Read") */
bool vdm_SDRCLibDeclareResult(vdm_SDRCLib* p, int number, int64_t start);
/* values of a result dataset with its locator */
void vdm_SDRCLibReadResult(vdm_SDRCLib* p, struct vdm_Dataset* d, const vdm_SDRCDataLoc* loc,
                           int ncols, const int* cols, void* values, int64_t* offsets);
/* the text scanner's reading of n values, six to a line */
bool vdm_SDRCLibReadValues(vdm_SDRCLib* p, int n, int integer, void* out);
void vdm_SDRCLibFreeResults(vdm_SDRCLibState* s);
/* the mirror order (1-based) of an inside-out solid, null for others */
const int* vdm_SDRCLibMirror(int shape, int maxi);
/* solution and analysis type of the library from its first result */
void vdm_SDRCLibFirstResult(vdm_SDRCLib* p, int model, int analysis);

#endif
