/* vdm_odb_impl.h - the reader state of the output-database side, shared by
 * its source files (and the tests that look inside). */
#ifndef VDM_ODB_IMPL_H
#define VDM_ODB_IMPL_H

#include "vdm_odb.h"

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
