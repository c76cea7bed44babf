/* vdm_nasop2grid.h - OUTPUT2 grid-point result blocks described as
 * datasets, and the naming services the element result blocks share: the
 * approach table, complex forms, random-response and constraint-mode
 * table names, rotor labels, link attributes and unique names.
 *
 * No values are read: each dataset carries a table descriptor (its user
 * object) telling where its subtable lies and how its entries are laid
 * out; data records are passed over without being copied.
 */
#ifndef VDM_NASOP2GRID_H
#define VDM_NASOP2GRID_H

#include <stdint.h>

#include "vdm_nasidindex.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct vdm_NASLibio;
struct vdm_Library;
struct vis_RCase;
struct vis_SProp;
struct vis_GProp;
struct vsy_HashTable;
struct vdm_NASOP2ElemMesh;
/* frees the element description (defined where its members are known) */
void vdm_NASOP2ElemMeshEnd(vdm_NASOP2ElemMesh* mesh);
struct vdm_Dataset;
struct vsy_Dictionary;

/* where a dataset's values lie and how its entries are laid out */
typedef struct vdm_NASOP2Desc
{
    int64_t pos = 0; /* the subtable's IDENT record */
    int layout = 0;  /* negative layout code, -42 ordinary grid entries */
    int slot = 0;    /* first value within an entry group, from 1 */
    int ncomp = 0;   /* values per entity */
    int cplx = 0;    /* 0 real, 1 Real, 2 Magnitude, 3 Imaginary, 4 Phase, 5, 6 one complex */
    int kind = 0;    /* the row of the grid kind table */
    int index = 0;   /* 1 when the dataset carries "Link.Index" */
    /* element tables */
    int section = 0;  /* -4 values per section of each element */
    int curv = 0;     /* curvature flag */
    int value = 0;    /* material number, damage law, coupling type */
    int random = 0;   /* random kind */
    int vonmises = 0; /* von Mises kind */
    int elem = 0;     /* 1 at location element */
    int records = 0;  /* consecutive subtables of one history from pos */
    /* the further IDENT records of the same state */
    std::vector<int64_t> more;
    /* a history's subtables that hold its entities, by their place from
       pos (empty: all of them) */
    std::vector<bool> takes;
} vdm_NASOP2Desc;

/* one row of the approach table */
typedef struct vdm_NASOP2Approach
{
    int stepword; /* IDENT word (from 0) of the step */
    int category;
    int linktype;
    int linkword; /* IDENT word (from 0) of the link value */
    int soltype;
} vdm_NASOP2Approach;
vdm_NASOP2Approach vdm_NASOP2ApproachOf(int approach);

/* What the description of result blocks reads of the reader and keeps
   across blocks. */
struct vdm_NASOP2Results
{
    vdm_NASLibio* io = nullptr;
    vdm_Library* library = nullptr;
    int family = 2;       /* 7 NX-like labels, 6 OS, 2 other */
    float version = 0.0f;
    int swap = 0, wide = 0;
    int convention = 0;
    int idmode = 0;
    int idoffset[2] = {0, 0};
    int idbase[2] = {-1, -1};
    int sol = 0;          /* solution sequence of the case control */
    int numnode = 0;
    int numfluid = 0; /* fluid grids among them */
    bool structelems = false, fluidelems = false; /* elements of either */
    const vdm_NASIdIndex* nodeindex = nullptr;    /* grid id -> index */
    bool cidwanted = false; /* some grid has a displacement system */
    /* the restraints of the constraint modes and of the attachment modes,
       and their constrained (grid index, freedom) pairs in order, made on
       first use */
    vis_RCase* modecase[2] = {nullptr, nullptr};
    std::vector<int> modedofs[2];
    bool modedofsmade[2] = {false, false};
    int heat = 0;           /* heat-transfer model */
    /* superelements: this object's id and, in the object of a further
       superelement, the object of the family that has an id (null when
       none has it) */
    int seid = 0;
    std::function<vdm_NASOP2Results*(int)> owner;
    /* what the element tables read of the mesh, kept for the tables that
       another superelement's object hands over (owned) */
    vdm_NASOP2ElemMesh* emesh = nullptr;
    std::unordered_map<int, int> elemindex;
    /* kept across blocks */
    int linkcounter = 0, linksubcase = -1;
    std::unordered_map<uint32_t, int> linksteps;
    /* the first link value of each state by its index, for the energies
       of a post-buckling run, whose own records hold none; cleared with
       the numbering */
    std::unordered_map<int, float> linkvalues;
    int lastapproach = 0, firstsubcase = 0;
    int soltype = 0, nonlinear = 0, analysis = 0;
    /* the model's solution properties (one per subcase, by subcase id)
       and general properties, kept in step with the result tables; their
       datasets once declared */
    std::vector<vis_SProp*>* sprops = nullptr;
    vsy_HashTable* spropkey = nullptr;
    vis_GProp* gprop = nullptr;
    bool spropdefined = false;
    int racode = 0;
    /* rigid-body rotations: an element-level table was met; the
       (subcase, step, bolt sequence) of the element-node ones */
    bool rotelem = false;
    std::vector<int> rotkeys;
    int nummode = 0;
    bool unindexedeigen = false;
    int heatflux = 0;     /* a heat-flux element table was met */
    int elemapproach = 0; /* approach of the last element table but energy */
    int boltnum = 0;
    std::string bolttext;
    bool rotorflag = false;
    /* the design cycle a HISADD or DESCYC table gave (flag set when one
       did), which element result names carry */
    int cycleflag = 0, cycle = 0;
    std::string rotortext;
    std::unordered_map<std::string, int> uniquecount; /* solution 200 */
    int nodesets = 0;
    std::vector<std::vector<int>> nodesetlists;
    std::vector<std::unique_ptr<vdm_NASOP2Desc>> descs;
    /* the element sections of the layered table being described: packed
       (type, count) by element index from 1; the section tables declared
       so far */
    /* external superelement matrices: directory ordinals of GEOM1, MATK,
       MATM and MATV, the matrix tables met, boundary freedoms by (grid,
       freedom), the freedom tables declared so far */
    int extord[4] = {0, 0, 0, 0};
    int extblocks = 0;
    std::unordered_map<int64_t, int> extdof;
    vsy_Dictionary* dofdict = nullptr;
    vsy_Dictionary* nodeindexdict = nullptr; /* the node index sets declared */
    int numnodeindex = 0;
    int numdof = 0;
    bool layered = false;
    int rods = 0; /* rod entries met by the stress pre-scans */
    std::vector<int> sections;
    vsy_Dictionary* sectdict = nullptr;
    int numsect = 0;
    /* the plies of the layered table by element index (packed position and
       ply), the layer tables declared so far; the elements of the layered
       table in index order and their index set when not every element */
    struct vsy_CVect* lays = nullptr;
    vsy_Dictionary* laysdict = nullptr;
    int numlays = 0;
    std::string layeredindex;
    vsy_Dictionary* elemindexdict = nullptr; /* element, face and edge index sets */
    int numelemindex = 0;
    vsy_Dictionary* modeindexdict = nullptr; /* the mode index sets */
    int nummodeindex = 0;
    vsy_Dictionary* panelindexdict = nullptr; /* the panel index sets */
    int numpanelindex = 0;
    /* the element types of the force (0) and stress (1) tables described,
       by element index: made when a random item block first needs them */
    std::unordered_map<int, int> elemtypes[2];
    bool elemtypesmade = false;
    /* the sparse matrix structures declared so far */
    vsy_Dictionary* equndict = nullptr;
    int numequn = 0;
    /* the step and step-value tables of the histories (their own owner) */
    std::shared_ptr<void> histtables;
    ~vdm_NASOP2Results();
};

/* 0 real, 1 real/imaginary, 2 magnitude/phase; may rewrite the format */
int vdm_NASOP2ComplexForm(int sortcode, int* format);
/* constraint and attachment mode tables: the RA code (0 other tables)
   and up to two qualifier codes */
int vdm_NASOP2RATable(const char* name, int* nqual, int qual[2]);
/* random-response tables named LCR, RMS or PK (and RSFAIL1) */
struct vdm_NASOP2Random
{
    int label = 0, count = 0, word17 = 0, word27 = 0;
    int comp[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int compqual = -1, princqual = -1, statqual = -1;
};
void vdm_NASOP2RandomTable(const char* name, const int* ident, vdm_NASOP2Random* r);
/* the grid index and freedom of the ordinal-th constrained freedom of the
   constraint modes (RA code 5) or attachment modes; (0, 0) when none */
void vdm_NASOP2NodeDof(vdm_NASOP2Results* r, int racode, int ordinal, int out[2]);
/* keeps the model's solution properties in step with a result table's
   subcase, approach and thermal flag */
void vdm_NASOP2SolutionType(vdm_NASOP2Results* r, int subcase, int approach, int thermal);
/* the link attributes of a link type: values as the IDENT gives them */
void vdm_NASOP2LinkAttributes(int linktype, const float* values, const int* ivalues,
                              struct vdm_Dataset* d);
/* a code of the qualifier table by name, -1 when none */
int vdm_NASOP2Qual(const char* name);

/* classification of one IDENT record of a grid-point block */
struct vdm_NASOP2GridClass
{
    int approach = 0, cplx = 0, thermal = 0, basic = 0, random = 0, sort1 = 1;
    int word13 = 0, word14 = 0, layout = -42, ntriple = 0;
    int triple[4][3] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
};
void vdm_NASOP2ClassifyGrid(const vdm_NASOP2Results* r, const char* name, const int* ident,
                            vdm_NASOP2GridClass* c);

/* Declares the datasets of one SORT1 grid-point block; the reader stands
   at the block's first IDENT record. Pass 1 goes over the scalar and fluid
   points (pressures) of a model with fluid grids; pass 0 starts it itself.
   False on a read error (the error stays in the record reader). */
bool vdm_NASOP2DefGridSort1(vdm_NASOP2Results* r, int pass, const char* name);
/* the qualifier codes of one dataset: up to ten, cut, never overflowed */
const int VDM_NASOP2_MAXQ = 10;
struct vdm_NASOP2Quals
{
    int n = 0;
    int code[VDM_NASOP2_MAXQ];
    void add(int c)
    {
        if (c >= 0 && n < VDM_NASOP2_MAXQ)
            code[n++] = c;
    }
};

/* services the element result blocks share */
const int VDM_NASOP2_IDENT = 146;
bool vdm_NASOP2ReadIdent(vdm_NASLibio* io, int* ident, float* reals, int* count);
bool vdm_NASOP2SkipRecord(vdm_NASLibio* io);
/* Walks the subtables of a block from the reader's place: head sees each
   one's position and IDENT record, entry every whole entry of its data
   record (its words; the record input holds them for the getters), tail
   the subtable after its record. Ends at the block's end or a read error;
   a record of an entry length no entry can have is passed over. */
void vdm_NASOP2EachSubtable(vdm_NASLibio* io,
                            const std::function<void(int64_t, const int*, const float*)>& head,
                            const std::function<void(const int*, int)>& entry,
                            const std::function<void()>& tail);
/* four characters of a text word as the file holds them */
void vdm_NASOP2WordChars(int w, int swap, char c[4]);
void vdm_NASOP2Titles(const vdm_NASOP2Results* r, const int* ident, char out[3][129]);
void vdm_NASOP2UniqueName(vdm_NASOP2Results* r, struct vdm_Dataset* d);
void vdm_NASOP2AddDataset(vdm_NASOP2Results* r, struct vdm_Dataset* d, const vdm_NASOP2Desc& desc);
int vdm_NASOP2LinkStep(vdm_NASOP2Results* r, float v);
/* the rotor speed at word index of the words delivered last and the label
   after it: the qualifier text of a family 7 table */
void vdm_NASOP2RotorLabel(vdm_NASOP2Results* r, int index);
/* an item joined to a qualifier text with a comma, cut at 255 characters */
void vdm_NASOP2AddText(std::string& text, const std::string& item);
/* cyclic symmetry: "Harmonic=%d" for a harmonic of 0 or more, then COS or
   SIN (type 2) or SYM or ASYM (type 3) for kinds 1 and 2 */
void vdm_NASOP2CyclicQual(int type, int harmonic, int kind, vdm_NASOP2Quals* q,
                          std::string& text);

/* the step number that files of family 2 write at the label's end
   (characters 113 to 116 "STEP", the number in 118 to 128), else 0 */
int vdm_NASOP2StepMark(const vdm_NASOP2Results* r, const int* ident);
/* the superelement a subtable's subtitle names, false when none */
bool vdm_NASOP2SuperelementOf(const vdm_NASOP2Results* r, const int* ident, int* seid);

/* the prefix of a row of the grid kind table (null outside it), its
   qualifiers added to q */
const char* vdm_NASOP2GridKind(int kind, vdm_NASOP2Quals* q);

/* true for the names of the grid-point result family */
bool vdm_NASOP2IsGridTable(const char* name);

#endif
