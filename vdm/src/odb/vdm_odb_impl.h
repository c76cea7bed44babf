/* vdm_odb_impl.h - the reader state of the output-database side, shared by
 * its source files (and the tests that look inside). */
#ifndef VDM_ODB_IMPL_H
#define VDM_ODB_IMPL_H

#include "vdm_odb.h"

#include <stdint.h>

#include <functional>
#include <map>
#include <unordered_map>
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
struct vsy_List;
struct vsy_CVect;
struct vsy_IntVec;
struct vis_TCurve;
struct vdm_Dataset;
typedef struct vdm_ABALoc vdm_ABAResult;

/* how a step's procedure was classified */
struct vdm_OdbStepClass
{
    int sproptype = 0;
    int analysis = 0, solution = 0, global = 0, eigen = 0;
};

/* the description of one history dataset of a step: its curves by entity
   id (in the order met) or, for the whole model, one curve */
struct vdm_OdbHistSet
{
    bool hasHash = false;
    std::vector<std::pair<int, vis_TCurve*>> hash;
    vis_TCurve* data = nullptr;
    int ntyp = 0, ncmp = 0, ieig = 0, iglv = 0, ntim = 0, cplx = 0;
    std::string dtname, subtitle, label, cplxds, stname;
    vis_TCurve* curve(int entity) const;
};

/* the descriptions of one group of a step, in the order they were made */
struct vdm_OdbHistGroup
{
    bool present = false;
    std::vector<std::string> order;
    std::map<std::string, vdm_OdbHistSet> sets;
    vdm_OdbHistSet* find(const std::string& name);
};

struct vdm_OdbHistStep
{
    vdm_OdbHistGroup node, elem, model;
    std::vector<std::pair<std::string, vis_TCurve*>> time;
};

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
    /* the entity lists the column sets were last built for, and per
       instance position the set name and whether the request holds it */
    struct Columns
    {
        bool built = false;
        std::vector<int> list;
        std::vector<std::string> sets;
        std::vector<int> flags;
        int whole = 0;
    } nodeCols, elemCols;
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
    std::unordered_map<std::string, int> pendingByName; /* first of a name */

    /* steps */
    vsy_List* sprops = nullptr; /* 1..numSteps */
    std::vector<vdm_OdbStepClass> stepClasses;
    int globalKind = 0;
    float stepTotalTime = 0;
    char stepName[1024] = "", stepDescription[1024] = "";
    int maxElemNode = 0;
    int64_t lngElemNode = 0, lngEIP = 0;

    /* the frame being walked */
    int inFrames = 0;
    char frameDescription[1024] = "";
    float stepTime = 0, loadFactor = 0, frequency = 0;
    int nonlinearFrames = 0;
    std::map<std::string, vis_Group*> frameGroups;
    std::vector<vdm_Dataset*> frameDatasets; /* in the order finished */
    std::vector<vdm_ABAResult*> frameRecords; /* made in the frame */

    /* the field output being declared */
    char outputName[1024] = "";
    char histSubtitle[256] = "";
    int strainType = 0, firstComponent = 1, countCode = 0, mergeCode = 0;
    int complexMode = 0, complexPair = 0, rotAngState = 0;
    vis_Group* resultElemGroup = nullptr;
    int rotAngEver = 0;                  /* an output needed rotation angles */
    int rotAngCount[3] = {0, 0, 0};      /* E, EL, EIP */

    /* sections of element results */
    vis_IdTran* valueOffsets = nullptr;
    vsy_Dictionary* elemSectTables = nullptr;
    vsy_Dictionary* elemSectGroups = nullptr;
    vsy_Dictionary* elemLayerTables = nullptr;
    int sectTableCounter = 0, layerTableCounter = 0;
    vsy_CVect* elemSectLists = nullptr;

    /* replay of a step's first walked frame */
    int firstFrameState = 0;
    bool firstFrameList = false;
    std::vector<vdm_Dataset*> firstFrameDatasets;

    /* index lists of partial results and histories */
    vsy_Dictionary* idLists = nullptr;
    int indexCounter = 0;

    /* histories by step number */
    std::map<int, vdm_OdbHistStep> histSteps;
    vsy_Dictionary* histStepVectors = nullptr;
    int histStepCounter = 0;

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

    /* writing: what the model writer leaves for the state writer */
    int sourceType = -1;
    int writeDimension = 0, writePlaneKind = 0;
    std::map<int, int> partOrdinal;     /* part id -> 1.. in named-part order */
    std::vector<int> ordinalPart;       /* ordinal - 1 -> part id */
    std::vector<std::string> ordinalName;
    int asmPartId = -1, asmOrdinal = -1;
    std::vector<int> elemGroup, elemOrder, elemSkipped; /* by position */
    std::vector<int> writeElemLabels;                   /* element - 1 -> label */
    int numWriteGroups = 0;
    int lastFrame = -1;
    std::map<std::string, int> stepLastFrame; /* step name -> its highest frame */
    bool elemIndexBuilt = false;
    std::map<std::pair<int, int>, int> elemIndexByLabel; /* (part, label) -> position + 1 */
    char outDescription[256] = "";
};

namespace vdm_odb_detail
{
/* one more user of a database path (the open-count dictionary) */
void raiseCount(const char* path);
} // namespace vdm_odb_detail

/* runs f; false with the message of whatever it threw (empty when the
   exception carries none) */
bool vdm_odb_Caught(const std::function<void()>& f, std::string* message);

/* the writers: model first, then one call per state */
void vdm_odbWriteModel(vdm_ABALib* p, struct vis_Model* model);
void vdm_odb_WriteModel(vdm_ABALib* p, struct vis_Model* model);
void vdm_odbWriteState(vdm_ABALib* p, struct vis_RProp* rprop, struct vis_State* state);
void vdm_odb_WriteState(vdm_ABALib* p, struct vis_RProp* rprop, struct vis_State* state, int kind);
/* Section point positions and labels of a homogeneous shell of n points
   (n <= 0: none). */
std::vector<double> vdm_odb_ShellPositions(int n);
std::string vdm_odb_ShellPointLabel(int i, int n, double position);
/* a registered set's name as the database knows it */
std::string vdm_odb_WrittenSetName(vdm_ABALib* p, vis_IdTran* list);
/* the part's instance name, empty for the assembly part */
std::string vdm_odb_WriteInstance(vdm_OdbState* s, int partId);

/* Builds the instance sets of a column request (kind 4 elements, 1
   nodes) into cols; idtran, when given, holds the ids a dataset covers.
   0 when no requested id is valid. */
int vdm_odb_SubsetSets(vdm_ABALib* p, int kind, int n, const int* ids, vis_IdTran* idtran,
                       vdm_OdbState::Columns* cols);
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

/* a row of the output-variable tables */
struct vdm_OdbVariable
{
    const char* name;
    int prefix, ncomp, strain, first, valuekind;
    const char* text;
    int qual[2]; /* -1 for none */
    int contact;
    int numQual() const;
};
const vdm_OdbVariable* vdm_odbVariableTable(int* n);
const vdm_OdbVariable* vdm_odbWholeElemTable(int* n);
const vdm_OdbVariable* vdm_odbWholeModelTable(int* n);
/* the row of an output name (a trailing "_OUTPUT" stripped and noted in
   text as "Filtered"), -1 when none; text receives the row's text */
int vdm_odb_LookupVariable(const char* name, char text[81]);
/* prefix and text of a name no row knows; prefix -1: not declared */
void vdm_odb_UnknownVariable(const char* name, char text[81], int* prefix);
/* one more qualifier code into buffer and one more piece of text */
void vdm_odb_AddQualifier(int* nqual, const int** qual, char text[81], const char* extra,
                          int code, int buffer[4]);
void vdm_odb_SetUnknownType(int prefix, int type, vdm_Dataset* ds);

/* the part index of an instance name (empty: the root assembly), 0 when
   unknown */
int vdm_odb_PartOf(vdm_OdbState* s, const std::string& instance);
/* the model id of a node or element label of part k, 0 when the part has
   no such label */
int vdm_odb_LabelId(vdm_OdbState* s, int k, int label, bool nodes);
/* the kit face number of database face side (1..6) of a solid of a kit
   shape; 0 where the shape has no such face */
int vdm_odb_SolidFace(int shape, int side);

/* solution property type and classification of a procedure text */
int vdm_odb_ProcedureType(const char* procedure);
void vdm_odb_Classify(const char* procedure, vdm_OdbStepClass* c);
/* phase 11: every step with its frames and history outputs */
void vdm_odb_Steps(vdm_ABALib* p);
/* the frames of step st (0-based) numbered s; false on an interrupt */
bool vdm_odb_Frames(vdm_ABALib* p, int st, int s, int domain, int eigen, bool nlgeom);
/* the history outputs of step st numbered s */
void vdm_odb_History(vdm_ABALib* p, int st, int s, int eigen);
/* mode 1 nodes, 4 elements, 0 whole model */
void vdm_odb_DeclareHistory(vdm_ABALib* p, vdm_OdbHistGroup& group, int mode, int s);

/* dataset registration */
void vdm_odb_AddDataset(vdm_ABALib* p, vdm_ABAResult* r, vdm_Dataset* ds);
/* queues a dataset in pending */
void vdm_odb_Pend(vdm_OdbState* s, vdm_Dataset* ds);
/* the first pending dataset of the name */
void vdm_odb_FindPending(vdm_OdbState* s, const char* name, int* index, int* found);
void vdm_odb_FinishResult(vdm_ABALib* p, int j, vdm_ABAResult* r, vdm_Dataset* ds, int sectioned);
void vdm_odb_LinkSections(vdm_ABALib* p, vdm_Dataset* ds, int perNode, int* declared);
/* location 0 element, 1 element node, -1 integration point */
void vdm_odb_MergeResult(vdm_ABALib* p, int location, int prefix, int nqual, const int* qual,
                         const char* text, int j, int step, int frame, int ncomp, int* merged);
/* frees what the steps made */
void vdm_odb_FreeSteps(vdm_OdbState* s);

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
