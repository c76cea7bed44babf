/* vdm_odb_impl.h - the reader state of the output-database side, shared by
 * its source files (and the tests that look inside). */
#ifndef VDM_ODB_IMPL_H
#define VDM_ODB_IMPL_H

#include "vdm_odb.h"

#include <map>
#include <string>
#include <vector>

namespace vdm_odbapi
{
class Database;
struct Element;
struct SectionCategory;
struct DatumCsys;
} // namespace vdm_odbapi

struct vis_IdTran;
struct vis_Group;
struct vis_GridFun;
struct vis_Connect;
struct vsy_HashTable;
struct vsy_IntDict;
struct vdm_ConnOrder;
struct vis_CoordSys;
struct vis_MProp;
struct vis_EProp;
struct vis_ElemDat;
struct vsy_Dictionary;

/* one per part index: the instances, then the root assembly */
struct vdm_OdbInstance
{
    int numNodes = 0, numElems = 0;
    int firstNode = 0, lastNode = 0;
    int firstElem = 0, lastElem = 0;
    int index = 0;                    /* part index minus 1 */
    vis_IdTran* nodeLabels = nullptr; /* position -> label */
    vis_IdTran* elemLabels = nullptr;
    char name[256] = "";
    int displayBody = 0;
    int refNode[3] = {-1, -1, -1};
};

struct vdm_OdbState
{
    vdm_odbapi::Database* odb = nullptr;
    char product[81] = "";
    char release[17] = "";
    char writePath[1024] = "";
    char title[81] = "";
    char rootName[256] = "";
    vis_GridFun* gridfun = nullptr;
    int subsetSetCount = 0;
    int numSteps = 0;
    int numTCurves = 0, numMProps = 0, lastCsysId = 0;
    int hasMaterialOrientations = 0, hasDisplayBodies = 0;
    int sameFrames = 0;
    int interrupted = 0;
    int modelOnly = 0; /* status 3: the open ends with the model */

    /* materials, curves and element properties */
    vsy_HashTable* mprops = nullptr; /* number -> vis_MProp */
    std::map<std::string, vis_MProp*> mpropByName;
    vsy_HashTable* tcurves = nullptr;
    vsy_HashTable* eprops = nullptr; /* id -> vis_EProp */
    std::map<std::string, vis_EProp*> epropBySection;
    int numEProps = 0;

    /* sets, systems, analytic surfaces */
    vsy_HashTable* elemSets = nullptr; /* n -> vis_IdTran */
    vsy_HashTable* nodeSets = nullptr;
    vsy_HashTable* faceSets = nullptr;
    int numElemSets = 0, numNodeSets = 0, numFaceSets = 0;
    int maxZidSet = 0;
    vsy_HashTable* csyses = nullptr; /* id -> vis_CoordSys */
    vsy_HashTable* asurfs = nullptr; /* made with the first surface */
    int numASurfs = 0;
    vis_ElemDat* beamDat = nullptr; /* beam orientation vectors */
    int nodeWord = 0, elemWord = 0; /* as the mesh was declared */
    bool nodeSystemsDeclared = false;
    /* datasets the steps declare, appended at the end of the open */
    std::vector<struct vdm_Dataset*> pending;

    /* mesh */
    int numParts = 0;
    std::vector<vdm_OdbInstance> instances; /* by part index minus 1 */
    vsy_IntDict* partByName = nullptr;      /* instance name -> part index */
    vsy_HashTable* nodeMaps = nullptr;      /* key -> position -> node id */
    vsy_HashTable* elemMaps = nullptr;
    int numNodeMaps = 0, numElemMaps = 0;
    std::vector<int> nodePart, nodeLocal, elemPart, elemLocal; /* by kit id */
    int modelParam3 = 0;
    int flaggedElems = 0; /* an element whose type row has a non-zero flag */
    vis_Group* spCountGroup = nullptr;

    /* element type lookup, one name kept */
    std::string lastType;
    int lastRow = 0;

    /* section points */
    vsy_HashTable* spTables = nullptr; /* number -> int[n + 1] */
    vsy_IntDict* spTableByCategory = nullptr;
    int numSpTables = 0;
    int numCategories = 0;
    std::string lastCategory;
    int lastTable = 0;
};

/* phases 6 to 9: instances, nodes, display bodies, elements */
void vdm_odb_Mesh(vdm_ABALib* p);
/* frees what the mesh phases made */
void vdm_odb_FreeMesh(vdm_OdbState* s);

/* phase 4: materials with their temperature curves */
void vdm_odb_Materials(vdm_ABALib* p);
/* a piecewise-linear curve of npts points of ncomp components stored in
   table under ++*counter, which *id receives */
void vdm_odb_MakeCurve(int* counter, vsy_HashTable* table, int ncomp, int npts, const double* t,
                       const double* f, int* id);
/* phase 5: one element property per section of a known class */
void vdm_odb_Sections(vdm_ABALib* p);
/* a numbered element property of a class; part name set when given */
vis_EProp* vdm_odb_NewEProp(vdm_ABALib* p, int eclass, const char* name, const char* partName);
/* phase 10: sets, assignments, orientations, datum systems, surfaces, the
   mesh and model declarations; read level 2, then 3 unless status 3 */
void vdm_odb_Model(vdm_ABALib* p);
bool vdm_odb_Sets(vdm_ABALib* p);
void vdm_odb_DeclareConnect(vdm_ABALib* p);
/* raises the elements' integration point counts from "IVOL"; true when a
   block supplied them */
bool vdm_odb_CountIPs(vdm_ABALib* p);
void vdm_odb_AnalyticSurfaces(vdm_ABALib* p);
/* after the steps: element systems -18 become -19 */
void vdm_odb_EndOpen(vdm_ABALib* p);
/* writes the phase text and asks the progress callback; false when it
   interrupted (the open ends without an error) */
bool vdm_odb_Checkpoint(vdm_ABALib* p, const char* what);

/* Section-position codes of a category's section points, in their order
   (the table without its leading count). */
std::vector<int> vdm_odb_SectionCodes(const std::vector<std::string>& descriptions, bool perPoint);
/* the element's section-point table number (0 for none); a change of
   category from the previous element makes a new table */
int vdm_odb_SectionTable(vdm_ABALib* p, const vdm_odbapi::SectionCategory& category, int elemId);
/* the table of a number, null when none; entry 0 is the count */
const int* vdm_odb_SectionTableCodes(vdm_OdbState* s, int table);

/* A kit coordinate system from a datum system, its axes turned by angle
   degrees about axis (0 x, 1 y, 2 z); stored in table under ++*counter. */
vis_CoordSys* vdm_odb_DatumCsys(int* counter, vsy_HashTable* table,
                                const vdm_odbapi::DatumCsys& datum, int axis, double angle);

#endif
