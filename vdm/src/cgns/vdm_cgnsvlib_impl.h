/* vdm_cgnsvlib_impl.h - what the parts of the CGNS library share while a
 * file is open: the per-zone state of the base reading, the flow-solution
 * scan and the source records of result datasets. Not for other callers.
 */
#ifndef VDM_CGNSVLIB_IMPL_H
#define VDM_CGNSVLIB_IMPL_H

#include "vdm_cgnsfun.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct vdm_CGNSVLib;
struct vdm_Dataset;

/* one zone's node positions as Cartesian doubles, an array a component
   (as the file holds them: no interleaving until they go somewhere) */
struct vdm_CGNSVLibXYZ
{
    std::unique_ptr<double[]> c[3];
    size_t n = 0;
    bool empty() const { return n == 0; }
    void clear()
    {
        for (std::unique_ptr<double[]>& a : c)
            a.reset();
        n = 0;
    }
};

struct vdm_CGNSVLibZones
{
    std::vector<int> indexdim, ztype, nodeoffset, elemoffset, numnode, numelem;
    std::vector<std::string> name;
    std::vector<vdm_CGNSVLibXYZ> coords;
    /* an interface joined file nodes; none did: file node i is merged
       node i */
    bool joined = false, identity = false;
    /* file nodes the translation answers: all of them, or for a file
       that only adds data to a given mesh, that mesh's nodes */
    int nodelimit = 0;
    /* zones with polyhedra: the kit element id of cell j (from 1), the
       cells in CGNS element number order */
    std::vector<std::vector<int>> elemmap;
    /* other zones whose cells are not their first elements in number
       order (boundary elements numbered before them): the same map */
    std::vector<std::vector<int>> cellmap;
    /* solution names by first appearance, from 1 */
    std::map<std::string, int> solnames;
    /* base iterative data: steps, their times; per zone the step of a
       solution name and the grid name of a step */
    int nsteps = 0;
    std::vector<float> steptimes;
    std::vector<std::map<std::string, int>> flowptr;
    std::vector<std::map<int, std::string>> gridptr;
    /* interface node pairs kept apart (file nodes a < b) with their
       periodic property key, or -1; the periodic properties by key - 1 */
    std::vector<std::vector<int>> keptpairs;
    std::vector<struct vis_EProp*> periodic;
    /* zone numbers by name */
    std::map<std::string, int> zoneindex;
    /* node sets by name; numbers of conditions that mark elements */
    std::map<std::string, struct vis_IdTran*> nodesetbyname;
    std::map<std::string, int> bcnumber;
    /* the coordinate systems result fields name, by id */
    struct vsy_HashTable* coordsys = nullptr;
    /* boundary elements a condition claimed (by element id), and the
       element sets of those conditions by their number */
    std::vector<char> claimed;
    struct vsy_HashTable* elemsets = nullptr;
    /* element face sets of conditions at face centres, by number */
    struct vsy_HashTable* facesets = nullptr;
    /* load cases of conditions with data sets, by number from 1, and the
       grid function they see the mesh through */
    struct vsy_HashTable* lcases = nullptr;
    struct vis_GridFun* gridfun = nullptr;
    int nlcase = 0;
    /* names of families that conditions name, for their sets */
    std::set<std::string> familynames;
    /* writing: the cell position of each kit element (0: no cell of the
       zone), the last CGNS element index, the zone's cells and their
       dimension */
    std::vector<int> written;
    int ncgnselem = 0, ncell = 0, writtendim = 0;
    /* written solutions by name, in order, and their times */
    std::map<std::string, int> writesols;
    std::vector<std::string> solorder;
    std::vector<float> times;
    /* element properties made so far; each zone's property id */
    int propcount = 0;
    std::vector<int> zoneprop;
    /* result datasets made by the scan, by name */
    std::map<std::string, int> results;
    /* the kit mesh built at the first request that needs it: at Open the
       zones are only checked and counted (dry), their sizes and
       coordinates kept for the build; building keeps the progress
       function silent; broken: a build that did not give what Open
       declared */
    bool later = false, dry = false, building = false, broken = false;
    int64_t lng = 0;
    int partstart = 0, nodalsys = 1;
    std::vector<std::vector<cgsize_t>> sizes;
};

/* where the values of one result dataset lie: per entry the object that
   owns the zone, the zone, the solution, the field and the component */
struct vdm_CGNSVLibSrc
{
    int ncomp, state, id2, id3;
    struct Entry
    {
        vdm_CGNSVLib* object;
        int zone, sol, field, comp;
    };
    std::vector<Entry> entries;
    size_t next;
};

vdm_CGNSVLibSrc* vdm_CGNSVLibSrcBegin(void);
void vdm_CGNSVLibSrcDef(vdm_CGNSVLibSrc* r, int ncomp, int state, int id2, int id3);
void vdm_CGNSVLibSrcAdd(vdm_CGNSVLibSrc* r, vdm_CGNSVLib* object, int zone, int sol, int field,
                        int comp);
void vdm_CGNSVLibSrcInq(const vdm_CGNSVLibSrc* r, int* ncomp, int* state, int* id2, int* id3);
void vdm_CGNSVLibSrcReset(vdm_CGNSVLibSrc* r);
/* zone 0 and no object after the last entry */
void vdm_CGNSVLibSrcNext(vdm_CGNSVLibSrc* r, vdm_CGNSVLib** object, int* zone, int* sol, int* field,
                         int* comp);
void vdm_CGNSVLibSrcEnd(void* r);

/* the merged node number of a file node, 0 when none */
int vdm_CGNSVLibMergedNode(const vdm_CGNSVLib* p, int filenode);

/* sets the error code and reports once */
void vdm_CGNSVLibFail(vdm_CGNSVLib* p, const char* name, int code, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));
/* the CGNS library's last error text */
const char* vdm_CGNSVLibCGNSError(void);
/* calls the progress function; false when the caller asked to abort (the
   flag is cleared) */
bool vdm_CGNSVLibProgress(vdm_CGNSVLib* p);

/* the interfaces of a zone declare equal file nodes; false on failure */
bool vdm_CGNSVLibReadConn(vdm_CGNSVLib* p, int zone,
                          const std::vector<std::vector<cgsize_t>>& sizes);
/* overset holes of a zone blank their nodes or cells */
void vdm_CGNSVLibReadHoles(vdm_CGNSVLib* p, int zone);
/* units at the current CGNS position into p->units, when none yet */
void vdm_CGNSVLibReadUnits(vdm_CGNSVLib* p);
/* the CGNS units of the kit's base units, UserDefined where none fits */
void vdm_CGNSVLibUnitsOf(struct vis_Units* units, int out[5]);
/* the boundary conditions of a zone as node sets and element markers */
void vdm_CGNSVLibReadBC(vdm_CGNSVLib* p, int zone);

/* the base's (zone 0) or a zone's data beside the grid as user values of
   sprop or eprop; count receives how many were stored */
void vdm_CGNSVLibReadProps(int fn, int B, int zone, struct vis_SProp* sprop,
                           struct vis_EProp* eprop, int* count);
/* the user values of the model's first solution property back as the
   base's flow equation set, reference state, simulation type and user
   data */
void vdm_CGNSVLib_WriteFlowEquationSet(vdm_CGNSVLib* p, struct vis_Model* model);

/* CGNS type code of a kit topology, -1 when none */
int vdm_CGNSVLibTypeCode(int shape, int maxi, int maxj, int maxk);
/* CGNS BCType_t code of a kit zone type */
int vdm_CGNSVLibBCTypeOf(int zonetype);
/* the field base name of a result type without qualifiers */
std::string vdm_CGNSVLibFieldName(int type);
/* the result type's own text as a field name (no table entry) */
std::string vdm_CGNSVLibPrefixBase(int type);
void vdm_CGNSVLibWriteIterative(vdm_CGNSVLib* p);

/* 2 when a zone has two solutions at one location, else 1 */
int vdm_CGNSVLibSolCheck(vdm_CGNSVLib* p);
void vdm_CGNSVLibScanZone(vdm_CGNSVLib* p, int zone, int check);
/* the values of a dataset that has a source record; what they do not
   cover reads 0 (all bits set with mode 1) */
void vdm_CGNSVLibReadSolution(vdm_CGNSVLib* p, vdm_Dataset* d, void* data);
/* reads one zone's coordinates, of the named grid when gridname is set */
bool vdm_CGNSVLibReadCoords(vdm_CGNSVLib* p, int zone, const char* gridname);
/* the coordinates of a moving-grid dataset */
void vdm_CGNSVLibReadGrid(vdm_CGNSVLib* p, vdm_Dataset* d, void* data);
/* which coordinate system the result datasets ask of the nodes */
void vdm_CGNSVLibNodalSystems(vdm_CGNSVLib* p);
/* the object's nodes of the mesh in use in coordinate system kind (2 to 4) */
void vdm_CGNSVLibSetNodalSystem(vdm_CGNSVLib* p, int kind);
/* builds a mesh that Open left for later; false when it cannot be had */
bool vdm_CGNSVLibEnsureMesh(vdm_CGNSVLib* p);

#endif
