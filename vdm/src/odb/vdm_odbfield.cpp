/* vdm_odbfield.cpp - the frames of a step and their field outputs, declared
 * as result datasets: one per location and complex part, each with the
 * record that says where its values come from. Nothing is read here. */
#include "vdm_odb_impl.h"

#include "vdm_abaresult.h"
#include "vdm_attribute.h"
#include "vdm_auxtab.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vdm_resultdef.h"
#include "vdmodb/vdm_odbapi.h"

#include "vis_connect.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_localsys.h"
#include "vis_natcoords.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_cvect.h"
#include "vis_shape.h"
#include "vut_err.h"
#include "vut_rotate.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <set>
#include <string>

namespace vdm_odbfield_detail
{
// The name prefix of rotation-angle datasets. vdm_odb_FinishResult defines them under it, while
// replay and vdm_odb_LinkSections recognise them by it and treat them apart from ordinary results,
// so the three have to agree on the value.
const int kRotAng = 157;
/* room for any attribute's text and its terminator */
const int kAttMax = 1024;

// Part numbers run from 1, so 0 is free to mean that the instance is not known, and callers skip
// the block on 0.
int partOf(vdm_OdbState* s, const std::string& instance)
{
    return vdm_odb_PartOf(s, instance);
}

/* position of a label in part k (from 1), 0 when absent */
int positionOf(vdm_OdbState* s, int k, int label, bool nodes)
{
    // k is used unchecked here: it must already lie in 1..numParts. vdm_odb_LabelId tests the
    // range before calling, and scanBlocks drops blocks with part 0 first.
    vdm_OdbInstance& r = s->instances[(size_t)k - 1];
    int q = 0;
    vis_IdTranIndex(nodes ? r.nodeLabels : r.elemLabels, label, &q);
    return q;
}

// Second half of the label lookup: a position within part k becomes an id of the whole model. It
// answers 0 both for a position below 1 and for a part without a map, so the 0 that positionOf
// gives for an absent label passes straight through.
int idAt(vdm_OdbState* s, int k, int q, bool nodes)
{
    if (q < 1)
        return 0;
    void* v = nullptr;
    vsy_HashTableLookup(nodes ? s->nodeMaps : s->elemMaps, k, &v);
    int id = 0;
    if (v)
        vis_IdTranGetId((vis_IdTran*)v, q, &id);
    return id;
}

int labelId(vdm_OdbState* s, int k, int label, bool nodes)
{
    return vdm_odb_LabelId(s, k, label, nodes);
}

// Reads one integer association of a single element. The result starts at 0, which callers take to
// mean nothing usable.
int elemAssoc(vis_Connect* c, int type, int e)
{
    int v = 0;
    vis_ConnectElemAssoc(c, type, 1, &e, &v);
    return v;
}

// Part numbers are one ahead of the instance index, and the last one stands for the root assembly
// itself. With numParts 3, parts 1 and 2 are instances 0 and 1, and part 3 is the root.
vdm_odbapi::DiscreteEntity& entity(vdm_OdbState* s, int k)
{
    vdm_odbapi::Assembly& root = s->odb->rootAssembly();
    if (k == s->numParts)
        return root;
    return root.instance(k - 1);
}

/* the kit name of an output: its row, prefix, qualifiers and text */
struct KitName
{
    // Index into the variable table. For a name that is not in the table it is the table's row
    // count, one past the last row, and found stays false.
    int row = -1;
    int prefix = -1;
    int nqual = 0;
    // After a table hit this points into rowqual of the same object, so a copied KitName would
    // still point into its source. Pass the object by reference.
    const int* qual = nullptr;
    int qbuf[4] = {0, 0, 0, 0};
    int rowqual[2] = {0, 0};
    char text[81] = "";
    bool found = false;
};

/* the row's values go into the reader's per-output state unless only the
   name is wanted */
bool kitName(vdm_OdbState* s, const char* name, KitName& n, int* nc, bool setState, bool keepMerge)
{
    int rows = 0;
    const vdm_OdbVariable* table = vdm_odbVariableTable(&rows);
    n = KitName();
    // The lookup also fills n.text, which becomes part of the dataset name.
    n.row = vdm_odb_LookupVariable(name, n.text);
    if (n.row >= 0)
    {
        const vdm_OdbVariable& r = table[n.row];
        n.found = true;
        n.prefix = r.prefix;
        n.nqual = 0;
        // Negative entries mark unused slots and are squeezed out: a row with qualifiers {-1, 5}
        // ends with nqual 1 and rowqual[0] = 5.
        for (int q : r.qual)
            if (q >= 0)
                n.rowqual[n.nqual++] = q;
        n.qual = n.rowqual;
        // nc is written only here, so callers preset it with the component count of the output's
        // type and keep that for names the table does not have.
        if (setState)
        {
            *nc = r.ncomp;
            s->strainType = r.strain;
            s->firstComponent = r.first;
            s->countCode = r.valuekind;
            if (!keepMerge)
                s->mergeCode = r.contact;
        }
        return true;
    }
    // An unknown name leaves the per-output state alone, so the defaults set in output() stay in
    // force. It is still usable when a prefix could be found for it; otherwise the callers make no
    // datasets.
    n.row = rows;
    vdm_odb_UnknownVariable(name, n.text, &n.prefix);
    return n.prefix >= 0;
}

// What travels through the handling of one frame. st addresses the step in the calls to the odb,
// sn is the step number written into dataset names and records, and f counts frames from 0 and
// serves both purposes.
struct Ctx
{
    vdm_ABALib* p;
    vdm_OdbState* s;
    int st, sn, f;
    int eigen;
    bool harmonic;
    char harmonicText[64];
    int harmonicCode;
};

// Adds the cyclic mode as a further qualifier. kitName resets the whole name, so this has to run
// after it and before the name is used for a dataset. The text and code come from vdm_odb_Frames.
void addHarmonic(Ctx& c, KitName& n)
{
    if (c.harmonic)
        vdm_odb_AddQualifier(&n.nqual, &n.qual, n.text, c.harmonicText, c.harmonicCode, n.qbuf);
}

// Finds a group by name or makes it. count and type matter only when it is made, so a caller that
// passes make as false may give 0 for the count and gets null for an unknown name. The map owns
// the groups until endFrame ends them; callers must not end them.
vis_Group* frameGroup(vdm_OdbState* s, const std::string& name, int count, int type, bool make)
{
    auto it = s->frameGroups.find(name);
    if (it != s->frameGroups.end())
        return it->second;
    if (!make)
        return nullptr;
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, count, type, 0);
    s->frameGroups[name] = g;
    return g;
}

// On failure the dataset has already been ended, so a caller that gets null must drop its dataset
// pointer and go on without touching it.
vdm_ABAResult* newRecord(vdm_Dataset* ds)
{
    vdm_ABAResult* r = vdm_ABAResultBegin();
    if (!r)
    {
        vut_reportError("vdm_odbOpen", SYS_ERROR_MEMORY, "vdm_ABAResult");
        vdm_DatasetEnd(ds);
    }
    return r;
}

/* the marks, the source and a new record of a result dataset of the
   current output; null (the dataset ended) when memory runs out */
vdm_ABAResult* sourced(vdm_OdbState* s, vdm_Dataset* ds, int prefix, int type)
{
    vdm_odb_SetUnknownType(prefix, type, ds);
    vdm_DatasetSetDataSource(ds, s->outputName);
    return newRecord(ds);
}

std::string nameOf(vdm_Dataset* ds)
{
    char name[VDM_NAME_MAX] = "";
    vdm_DatasetGetName(ds, name);
    return name;
}

// The record is attached to its dataset in vdm_odb_AddDataset. Before that call, or for a dataset
// without one, the answer is null.
vdm_ABAResult* recordOf(vdm_Dataset* ds)
{
    void* o = nullptr;
    vdm_DatasetGetObject(ds, &o);
    return (vdm_ABAResult*)o;
}

// text must have room for kAttMax characters. It is emptied first, so after a false return it can
// still be compared as an empty string, which partialIndexPass does with the structure name.
bool attText(vdm_Dataset* ds, const char* att, char* text)
{
    int index = 0, count = 0;
    text[0] = '\0';
    vdm_DatasetSearchAttribute(ds, att, 1, &index, &count);
    if (count == 0)
        return false;
    vdm_Attribute* a = nullptr;
    vdm_DatasetGetAttribute(ds, index, &a);
    if (!a || a->type != 3)
        return false;
    vdm_AttributeValue(a, text);
    return true;
}

// Unlike attText, this accepts an attribute of whatever type, so it also serves for numeric ones
// such as Time.
bool hasAtt(vdm_Dataset* ds, const char* att)
{
    int index = 0, count = 0;
    vdm_DatasetSearchAttribute(ds, att, 1, &index, &count);
    return count > 0;
}

/* the three rotation angles of the element system at natural point nat */
void elementAngles(vdm_ABALib* p, int e, const double nat[3], double angles[3])
{
    int shape = 0, mi = 0, mj = 0, mk = 0;
    vis_ConnectTopology(p->connect, e, &shape, &mi, &mj, &mk);
    // Dimension by shape code. A code outside 0..9 counts as dimension 0 and so keeps the identity
    // system below.
    static const int dims[10] = {0, 1, 2, 2, 3, 3, 3, 3, 2, 3};
    const int dim = shape >= 0 && shape <= 9 ? dims[shape] : 0;
    // The identity remains for solids, for elements with no nodes or more than 64 of them, for
    // lines of no length, and for two-dimensional shapes other than 2 and 3.
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int n = 0;
    int nodes[64];
    vis_ConnectNumElemNode(p->connect, e, &n);
    if (n > 0 && n <= 64 && (dim == 1 || dim == 2))
    {
        vis_ConnectElemNode(p->connect, e, &n, nodes);
        double xyz[64 * 3];
        vis_ConnectCoordsdv(p->connect, n, nodes, (double(*)[3])xyz);
        if (dim == 2 && (shape == 2 || shape == 3))
            vis_ElemSystemSurf(shape, mi, mj, -1, nullptr, xyz, 0.0, nat, m);
        else if (dim == 1)
        {
            /* along the line from its first to its last corner */
            double d[3] = {xyz[3 * (n - 1)] - xyz[0], xyz[3 * (n - 1) + 1] - xyz[1],
                           xyz[3 * (n - 1) + 2] - xyz[2]};
            const double l = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            // A zero length would divide by zero in the next step, so such a line keeps the
            // identity.
            if (n >= 2 && l > 0)
            {
                double a[3] = {d[0] / l, d[1] / l, d[2] / l};
                double b[3] = {0, 0, 1};
                // The helper vector must not be nearly parallel to the line, or the cross product
                // would shrink towards zero and its scaling fail. For a line along (0,0,1) the
                // helper turns to (1,0,0), which gives z = (0,1,0) and y = (1,0,0).
                if (fabs(a[2]) > 0.9)
                    b[0] = 1, b[2] = 0;
                double z[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                               a[0] * b[1] - a[1] * b[0]};
                const double lz = sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
                for (double& v : z)
                    v /= lz;
                double y[3] = {z[1] * a[2] - z[2] * a[1], z[2] * a[0] - z[0] * a[2],
                               z[0] * a[1] - z[1] * a[0]};
                for (int i = 0; i < 3; i++)
                {
                    // The axes are stored as the rows of m: first the line's direction, then y,
                    // then z. For a line along (1,0,0) the rows are (1,0,0), (0,0,1) and (0,-1,0).
                    m[i] = a[i];
                    m[3 + i] = y[i];
                    m[6 + i] = z[i];
                }
            }
        }
    }
    vut_rotMatToVec(m, angles);
}

// Compares the angles one by one with a tolerance of 0.002, so that rounding in the two ways of
// finding them does not count as a different system.
bool anglesDiffer(const double a[3], const double b[3])
{
    for (int i = 0; i < 3; i++)
        if (fabs(a[i] - b[i]) > 0.002)
            return true;
    return false;
}

/* true when some local system of the output differs from the kit's
   element system at its location */
bool localSystemsDiffer(Ctx& c, const std::string& key, int level, int pmin, int pmax)
{
    vdm_ABALib* p = c.p;
    vdm_OdbState* s = c.s;
    const bool centroid = (p->convention & 0x1000) != 0;
    // The range comes from scanBlocks: 0 stands for centroid values, 1 for integration points and
    // 2 for element nodes. Its starting values, 2 and 0, make an empty range, so an output without
    // such blocks answers false.
    for (int pi = pmin; pi <= pmax; pi++)
    {
        // scanBlocks passes over integration-point blocks under the same bit, so they must not
        // influence the answer here either.
        if (pi == 1 && (p->convention & 0x100))
            continue;
        // Integration-point output is asked for at position 4 or 2, following the same bit that
        // makes scanBlocks choose level 2 or 3, so the systems are compared at the location where
        // the datasets will lie.
        const int position = pi == 0 ? 4 : pi == 2 ? 2 : (centroid ? 4 : 2);
        const std::vector<vdm_odbapi::BulkBlock> sub =
            s->odb->fieldSubset(c.st, c.f, key, position);
        for (const vdm_odbapi::BulkBlock& b : sub)
        {
            if (b.position == 1 || b.localCsys.empty() || b.numberOfElements <= 0)
                continue;
            const int k = partOf(s, b.instanceName);
            const int w = b.localCsysWidth == 2 ? 2 : 4;
            const size_t rows = (size_t)b.length;
            // The loops below index the arrays by row without further tests; blocks whose label or
            // system arrays are shorter than their row count are left out here.
            if (k == 0 || b.localCsys.size() < rows * (size_t)w || b.elementLabels.size() < rows)
                continue;
            // The rows of one element follow each other. A block of 32 rows for 8 elements has 4
            // rows per element, and element ei starts at row ei * 4.
            const size_t per = rows / (size_t)b.numberOfElements;
            if (per == 0)
                continue;
            for (size_t ei = 0; ei < (size_t)b.numberOfElements; ei++)
            {
                const int e = labelId(s, k, b.elementLabels[ei * per], false);
                if (e == 0)
                    continue;
                int shape = 0, mi = 0, mj = 0, mk = 0;
                vis_ConnectTopology(p->connect, e, &shape, &mi, &mj, &mk);
                int nn = 0;
                vis_ConnectNumElemNode(p->connect, e, &nn);
                // There is at least one triple even for an element without nodes, so that index 0
                // can be used below in any case.
                std::vector<double> nat((size_t)(nn > 0 ? nn : 1) * 3, 0.0);
                // Here only the first triple, the centre, is filled. at then has to stay 0, and
                // the node matching below is skipped under the same conditions.
                if (level == 2 || nn <= 0 || nn > 64)
                    vis_ShapeCenterNat(shape, nat.data());
                else
                    vis_ElemNatCoords(shape, mi, mj, mk, (double(*)[3])nat.data());
                std::vector<bool> used((size_t)(nn > 0 ? nn : 1), false);
                int nodes[64];
                if (nn > 0 && nn <= 64)
                    vis_ConnectElemNode(p->connect, e, &nn, nodes);
                // At position 4 one row per element is compared, even when the block carries
                // several.
                const size_t nrow = position == 4 ? 1 : per;
                for (size_t r = 0; r < nrow; r++)
                {
                    size_t at = 0;
                    // The rows need not follow the element's own node order, so each is matched by
                    // node label to find its natural point. An unmatched row falls back to the
                    // first one.
                    if (position == 2 && nn > 0 && nn <= 64 && level != 2)
                    {
                        const int label =
                            ei * per + r < b.nodeLabels.size() ? b.nodeLabels[ei * per + r] : 0;
                        for (int j = 0; j < nn; j++)
                        {
                            int v = 0;
                            vis_ConnectNodeAssoc(p->connect, 10, 1, &nodes[j], &v);
                            // An element may name the same node more than once. Marking a slot as
                            // used lets the next row with that label take the next occurrence.
                            if (v == label && !used[(size_t)j])
                            {
                                at = (size_t)j;
                                used[(size_t)j] = true;
                                break;
                            }
                        }
                    }
                    double angles[3];
                    elementAngles(p, e, &nat[at * 3], angles);
                    // A system of width 2 fills the first two entries only; the others keep 0 and
                    // 1.
                    double q[4] = {0, 0, 0, 1};
                    for (int i = 0; i < w; i++)
                        q[i] = b.localCsys[(ei * per + r) * (size_t)w + (size_t)i];
                    double m[9];
                    vdm_odb_QuatToMatrix(w, q, m);
                    double api[3];
                    vut_rotMatToVec(m, api);
                    // One difference settles the question, so the rest of the output is not looked
                    // at.
                    if (anglesDiffer(api, angles))
                        return true;
                }
            }
        }
    }
    return false;
}

/* what the blocks of one field output say: where its values lie and the
   groups its nodes and elements form */
struct OutputShape
{
    int typeNc = 0; /* components of the output's type */
    bool tensor = false;
    // False when no kit name could be found for the output; nothing is then put into groups, and
    // gN and gE stay null.
    bool named = false;
    std::string nName, eName;
    // Borrowed from the frame's groups and gone after endFrame, so a record that takes one has to
    // lose it before then.
    vis_Group* gN = nullptr;
    vis_Group* gE = nullptr;
    // level decides which datasets are made: 0 none, 1 nodes, 2 centroid, 3 element nodes, 4 whole
    // elements, 5 faces and edges. pmin and pmax bound the kinds of element location met and are
    // handed on to the record.
    int pmin = 2, pmax = 0, level = 0;
    // nodal is kept beside level because an output can hold both node and element blocks, and the
    // element level would then hide the nodes. allNodes means one block was as long as the model's
    // node count, so no group is needed.
    bool hasIp = false, allNodes = false, nodal = false;
    bool sectioned = false;
};

/* the faces (F3) and edges (F2) of element-face rows, with their counts */
struct FaceRows
{
    // Entry 0 holds faces and entry 1 edges, each list made on its first row. The object owns
    // them, which is why copying is forbidden: two copies would end the same list twice.
    vis_IdTran* lists[2] = {nullptr, nullptr};
    int count[2] = {0, 0};
    FaceRows() = default;
    FaceRows(const FaceRows&) = delete;
    FaceRows& operator=(const FaceRows&) = delete;
    ~FaceRows()
    {
        for (vis_IdTran* l : lists)
            if (l)
                vis_IdTranEnd(l);
    }
};

/* the components of a field output's type; 0 for a type that makes no
   datasets */
int componentsOf(int type, bool* tensor)
{
    *tensor = false;
    // Types outside these cases answer 0, on which output() leaves before changing any state.
    if (type == 2)
        return 1;
    if (type == 3)
        return 3;
    if (type >= 5 && type <= 9)
    {
        *tensor = true;
        return 6;
    }
    return 0;
}

/* the entity groups are named by the output's node and element names */
void nameGroups(Ctx& c, OutputShape& sh)
{
    vdm_OdbState* s = c.s;
    KitName gn;
    int ignored = 0;
    // State is not to be set yet: output() still puts its defaults in place after this, and the
    // dataset functions read the table row again with state.
    sh.named = kitName(s, s->outputName, gn, &ignored, false, false);
    if (sh.named)
    {
        char buf[VDM_NAME_MAX];
        // The two names differ only in entity type, 1 for nodes and 4 for elements, so an output's
        // node group and element group cannot share an entry in the map.
        vdm_DatasetMakeName(0, gn.prefix, gn.nqual, gn.qual, gn.text, 0, 1, 0, c.sn, c.f, 0, buf);
        sh.nName = buf;
        vdm_DatasetMakeName(0, gn.prefix, gn.nqual, gn.qual, gn.text, 0, 4, 0, c.sn, c.f, 0, buf);
        sh.eName = buf;
    }
    // Nothing is made here. An earlier output of the frame with the same kit name may already have
    // a group, and picking it up lets variables that merge into one dataset also share their
    // coverage.
    sh.gN = sh.named ? frameGroup(s, sh.nName, 0, 1, false) : nullptr;
    sh.gE = sh.named ? frameGroup(s, sh.eName, 0, 4, false) : nullptr;
}

/* every block of the output: its position sets the level, its nodes and
   elements go into the groups, and its first element says how section
   points count */
void scanBlocks(Ctx& c, const vdm_odbapi::FieldOutput& o, OutputShape& sh)
{
    vdm_ABALib* p = c.p;
    vdm_OdbState* s = c.s;
    // Distinct section points met on elements of class 4. A set is needed because the same point
    // can come back in several blocks.
    std::set<int> beamSps;
    int countSp = 0, spCode = 0;
    bool spElem = false;
    const bool centroid = (p->convention & 0x1000) != 0;
    for (const vdm_odbapi::BulkBlock& b : o.blocks)
    {
        if (b.position == 3 && (p->convention & 0x100))
            continue;
        const int k = partOf(s, b.instanceName);
        switch (b.position)
        {
        case 1:
            sh.nodal = true;
            // A node block sets the level only when nothing else has, so an element level already
            // found is kept; the nodal flag records the nodes in either case.
            if (sh.level == 0)
                sh.level = 1;
            // A full-length block makes the group needless, and from then on later blocks add
            // nothing to it. nodeDatasets then sets no group, which partialIndexPass takes as full
            // coverage.
            if (b.length == p->numnode)
                sh.allNodes = true;
            else if (!sh.allNodes && sh.named && k > 0)
            {
                sh.gN = frameGroup(s, sh.nName, p->numnode, 1, true);
                const size_t n =
                    std::min<size_t>((size_t)std::max(b.length, 0), b.nodeLabels.size());
                for (size_t i = 0; i < n; i++)
                {
                    const int id = labelId(s, k, b.nodeLabels[i], true);
                    if (id > 0)
                        vis_GroupSetIndex(sh.gN, id, 1);
                }
            }
            continue;
        case 4:
            sh.pmin = 0;
            // The levels for element locations only rise. Blocks at the centroid and at the
            // element nodes together give level 3, whatever their order.
            sh.level = std::max(sh.level, 2);
            break;
        case 3:
            sh.pmin = std::min(sh.pmin, 1);
            sh.pmax = std::max(sh.pmax, 1);
            sh.hasIp = true;
            sh.level = std::max(sh.level, centroid ? 2 : 3);
            break;
        case 2:
            sh.pmax = 2;
            sh.level = std::max(sh.level, 3);
            break;
        case 8:
            // Levels 4 and 5 are set outright, not by maximum. Case 8 then breaks so that its
            // elements still reach the group below, while face rows go on to the next block and
            // are gathered later by collectFaceRows.
            sh.level = 4;
            break;
        case 5:
            sh.level = 5;
            continue;
        default:
            continue;
        }
        // State 1 only says that local systems are present. settleLocalSystems decides afterwards
        // whether they become 2, the state in which vdm_odb_FinishResult declares angles.
        if (sh.tensor && !b.localCsys.empty())
            s->rotAngState = 1;
        if (k == 0 || b.numberOfElements <= 0 || !sh.named)
            continue;
        const size_t len = std::min<size_t>((size_t)std::max(b.length, 0), b.elementLabels.size());
        // Rows per element, used as the stride of the loop below so that an element is marked once
        // per block. With 40 rows for 10 elements the labels at 0, 4, 8 and so on are read.
        const size_t per = (size_t)std::max(b.length, 0) / (size_t)b.numberOfElements;
        if (len == 0 || per == 0)
            continue;
        sh.gE = frameGroup(s, sh.eName, p->numelem, 4, true);
        // vdm_odb_LinkSections and vdm_odb_FinishResult take the group from the state, not as an
        // argument, so it must be set before any element dataset of this output is finished.
        s->resultElemGroup = sh.gE;
        for (size_t i = 0; i < len; i += per)
        {
            const int id = labelId(s, k, b.elementLabels[i], false);
            if (id == 0)
                continue;
            // Without a section point the element gets its plain mark. Otherwise a flag per point
            // is set, and the number of flags later gives the element's count of values.
            if (b.sectionPoint < 1)
                vis_GroupSetIndex(sh.gE, id, 1);
            else
                vis_GroupSetEntFlag(sh.gE, id, b.sectionPoint, 1);
        }
        /* the block's first element says how its section points count */
        const int q = positionOf(s, k, b.elementLabels[0], false);
        const int first = idAt(s, k, q, false);
        if (first == 0)
            continue;
        const int cls = elemAssoc(p->connect, 0, first);
        const int sp = b.sectionPoint;
        if (cls == 4)
        {
            if (beamSps.insert(sp).second)
                countSp++;
        }
        else if (cls == 2)
        {
            if (sp != -1)
            {
                // The section point matters for class 2 only if the element's category lists
                // section points. Positions count from 1 but element() from 0, and q is checked
                // because it may be 0 or beyond this entity's elements.
                if (q >= 1 && q <= entity(s, k).numElements() &&
                    !entity(s, k).element(q - 1).category.sectionPoints.empty())
                    spElem = true;
            }
            else if (spCode == 0 || spCode == 1)
                spCode = 1;
        }
        else if (spCode == 0)
            spCode = sp < 1 ? 1 : -1;
        else if (spCode == 1 && sp >= 1)
            spCode = -1;
    }
    // Several distinct points on class 4, listed section points on class 2, or a numbered point
    // elsewhere each suffice to treat the output as sectioned.
    sh.sectioned = spElem || countSp > 1 || spCode == -1;
}

/* element values in local systems are turned once the systems differ
   between elements, and from then on */
void settleLocalSystems(Ctx& c, const std::string& key, const OutputShape& sh)
{
    vdm_OdbState* s = c.s;
    if ((sh.level == 2 || sh.level == 3) && s->rotAngState == 1)
    {
        // Once differing systems have been met the comparison is skipped, which saves reading the
        // field values again for each later output.
        if (s->rotAngEver)
            s->rotAngState = 2;
        else if (localSystemsDiffer(c, key, sh.level, sh.pmin, sh.pmax))
        {
            s->rotAngState = 2;
            s->rotAngEver = 1;
        }
        // With sameFrames, replay declares later frames from an earlier one and repeats an angle
        // link only where that one has it. The link is therefore made even when the systems agree
        // here. rotAngEver stays as it was.
        if (s->sameFrames)
            s->rotAngState = 2;
    }
}

/* faces and edges of element-face rows */
void collectFaceRows(Ctx& c, const vdm_odbapi::FieldOutput& o, FaceRows& rows)
{
    vdm_ABALib* p = c.p;
    vdm_OdbState* s = c.s;
    for (const vdm_odbapi::BulkBlock& b : o.blocks)
    {
        if (b.position != 5)
            continue;
        const int k = partOf(s, b.instanceName);
        if (k == 0)
            continue;
        // The three arrays are read side by side, so the shortest one sets the limit; a negative
        // length counts as none.
        const size_t n = std::min<size_t>(
            {(size_t)std::max(b.length, 0), b.elementLabels.size(), b.faces.size()});
        for (size_t i = 0; i < n; i++)
        {
            const int e = labelId(s, k, b.elementLabels[i], false);
            if (e == 0)
                continue;
            int side = 0, kind = 0;
            vdm_odb_FaceCode(p->planekind, p->connect, b.faces[i], e, &side, &kind);
            if (side == 0)
                continue;
            int face = side;
            // For kind 3 the side number is translated into a face number by the element's shape;
            // other kinds use the side as it is and go into the edge list.
            if (kind == 3)
            {
                int shape = 0, mi = 0, mj = 0, mk = 0;
                vis_ConnectTopology(p->connect, e, &shape, &mi, &mj, &mk);
                face = vdm_odb_SolidFace(shape, side);
            }
            const int j = kind == 3 ? 0 : 1;
            if (!rows.lists[j])
            {
                rows.lists[j] = vis_IdTranBegin();
                vis_IdTranSetEntType(rows.lists[j], 4, kind == 3 ? 3 : 2);
            }
            // The count goes up first because list positions start at 1. The same position holds
            // the element and its face, so both calls must use the same count.
            rows.count[j]++;
            vis_IdTranSetId(rows.lists[j], rows.count[j], e);
            vis_IdTranSetEnt(rows.lists[j], rows.count[j], face);
        }
    }
}

/* the datasets a complex output makes: one of magnitude and phase, or a
   real and an imaginary one; answers how many, with their codes */
int complexParts(Ctx& c, int codes[2])
{
    vdm_ABALib* p = c.p;
    vdm_OdbState* s = c.s;
    codes[0] = codes[1] = 0;
    // A real output makes one dataset with code 0, the values set just above.
    if (!s->complexMode)
        return 1;
    if (p->convention & 0x100000)
    {
        s->complexMode = 5;
        codes[0] = 5;
        return 1;
    }
    // Codes 1 and 3 belong to the real and the imaginary dataset, in this order.
    // vdm_odb_FinishResult marks the record as complex for the index j = 1, and
    // vdm_odb_MergeResult rebuilds the imaginary name from the same index.
    s->complexMode = 1;
    s->complexPair = 1;
    codes[0] = 1;
    codes[1] = 3;
    return 2;
}

/* how the datasets of one output are made: its complex parts and their
   codes, and double precision */
struct DatasetForm
{
    int codes[2] = {0, 0};
    int parts = 1;
    int dbl = 0;
};

/* node datasets; a merged row adds its variable to the dataset pending
   under its name */
void nodeDatasets(Ctx& c, const vdm_odbapi::FieldOutput& o, const OutputShape& sh,
                  const DatasetForm& df)
{
    vdm_ABALib* p = c.p;
    vdm_OdbState* s = c.s;
    KitName n;
    int nc = sh.typeNc;
    // This call also loads mergeCode, firstComponent and countCode from the table row, all of
    // which are used below, so it has to come before the datasets are made.
    if (!kitName(s, s->outputName, n, &nc, true, false))
        return;
    addHarmonic(c, n);
    const bool noGroup = sh.allNodes || (n.prefix == 1 && s->hasDisplayBodies);
    for (int j = 0; j < df.parts; j++)
    {
        vdm_Dataset* ds = nullptr;
        vdm_DatasetDefResult(0, n.prefix, n.nqual, n.qual, n.text, df.dbl, df.codes[j], c.eigen, 0,
                             nc, p->numnode, c.sn, c.f, 0, &ds);
        if (!ds)
            continue;
        vdm_odb_SetUnknownType(n.prefix, o.type, ds);
        int index = 0, found = 0;
        // A merge code from the table means that several outputs fill one dataset. The one just
        // defined tells the name to look for among the pending datasets.
        if (s->mergeCode != 0)
            vdm_odb_FindPending(s, nameOf(ds).c_str(), &index, &found);
        if (!found)
        {
            vdm_DatasetSetDataSource(ds, s->outputName);
            vdm_ABAResult* r = newRecord(ds);
            if (!r)
                continue;
            vdm_ABAResultDef(r, c.sn, nullptr, c.f, 3000, 0, n.row, 0, nc, 0);
            // A group marks partial coverage and makes partialIndexPass build an index list. It is
            // left off where the node values count as covering the whole model.
            if (!noGroup)
                vdm_ABAResultSetGroup(r, sh.gN);
            vdm_odb_FinishResult(p, j, r, ds, 0);
        }
        else
        {
            // The new dataset served only to form the name. It is ended, and the variable joins
            // the record of the pending one, which keeps its own titles and times.
            vdm_DatasetEnd(ds);
            vdm_ABAResult* r = recordOf(s->pending[(size_t)index]);
            if (r)
            {
                vdm_ABAResultAddVar(r, s->outputName, s->firstComponent, s->countCode,
                                    s->mergeCode);
                // One variable that covers all nodes makes the merged dataset a full one, so the
                // group left by an earlier variable is taken off.
                if (noGroup)
                    vdm_ABAResultSetGroup(r, nullptr);
            }
        }
    }
    // Nodes of display bodies with a reference node are marked through association 37 when an
    // output with prefix 1 has been handled. This happens after the datasets and does not depend
    // on whether one was made.
    if (n.prefix == 1)
        for (int k = 1; k <= s->numParts; k++)
        {
            vdm_OdbInstance& r = s->instances[(size_t)k - 1];
            if (!r.displayBody || r.refNode[0] < 0)
                continue;
            int count = 0;
            void* map = nullptr;
            vsy_HashTableLookup(s->nodeMaps, k, &map);
            if (map)
                vis_IdTranCount((vis_IdTran*)map, 0, &count);
            for (int label = 1; label <= count; label++)
            {
                const int id = labelId(s, k, label, true);
                if (id > 0)
                    vis_ConnectSetNodeAssoc(p->connect, 37, id, 1);
            }
        }
}

/* datasets on element faces and edges, each with the index list of its
   rows */
void faceDatasets(Ctx& c, const vdm_odbapi::FieldOutput& o, const OutputShape& sh,
                  const FaceRows& rows, const DatasetForm& df)
{
    vdm_ABALib* p = c.p;
    vdm_OdbState* s = c.s;
    KitName n;
    int nc = sh.typeNc;
    bool ok = true;
    int variable = 1;
    // PDLOAD has a fixed prefix, qualifier and a single component whatever its type says. Other
    // names go through the unknown-name route and make nothing when no prefix is found.
    if (strcmp(s->outputName, "PDLOAD") == 0)
    {
        n.prefix = 19;
        nc = 1;
        n.rowqual[0] = 159;
        n.nqual = 1;
        n.qual = n.rowqual;
        variable = 0;
    }
    else
    {
        vdm_odb_UnknownVariable(s->outputName, n.text, &n.prefix);
        ok = n.prefix >= 0;
    }
    if (!ok)
        return;
    addHarmonic(c, n);
    for (int j2 = 0; j2 < 2; j2++)
    {
        if (!rows.lists[j2])
            continue;
        char index[VDM_NAME_MAX] = "";
        if (!s->idLists)
            s->idLists = vsy_DictionaryBegin();
        // Registers the row list in the library and answers the name it goes by, which every
        // complex part of this list then links to. The dictionary is made on first use and kept in
        // the state.
        vdm_LibraryDefIndex(p->library, s->idLists, &s->indexCounter, j2 == 0 ? 3 : 2,
                            rows.lists[j2], index);
        // The library may have gained a dataset of its own, so the count is read back from it.
        // vdm_odb_AddDataset goes on adding to this number.
        vdm_LibraryNumDataset(p->library, &p->numdataset);
        const int count = rows.count[j2];
        for (int j = 0; j < df.parts; j++)
        {
            vdm_Dataset* ds = nullptr;
            // The product is formed in 64 bits. With 3 components and 1000 rows the record length
            // is 3000, and the column count is the number of rows, not of elements in the model.
            vdm_DatasetDefResultEnt(0, n.prefix, n.nqual, n.qual, n.text, j2 == 0 ? 3 : 2, 0,
                                    df.dbl, df.codes[j], c.eigen, 0, (int64_t)nc * count, nc,
                                    count, c.sn, c.f, 0, &ds);
            if (!ds)
                continue;
            vdm_ABAResult* r = sourced(s, ds, n.prefix, o.type);
            if (!r)
                continue;
            // No group is set on this record: the index list already says which rows exist, and
            // partialIndexPass passes over records without one.
            vdm_ABAResultDef(r, c.sn, nullptr, c.f, j2 == 0 ? -7 : -8, 0, variable, 0, nc, 0);
            vdm_odb_FinishResult(p, j, r, ds, 0);
            vdm_DatasetAddAttributec(ds, "Link.Index", index);
        }
    }
}

/* datasets of one value per element (whole-element outputs) */
void wholeElementDatasets(Ctx& c, const vdm_odbapi::FieldOutput& o, const OutputShape& sh,
                          const DatasetForm& df)
{
    vdm_ABALib* p = c.p;
    vdm_OdbState* s = c.s;
    KitName n;
    int nc = sh.typeNc;
    int rows = 0;
    const vdm_OdbVariable* whole = vdm_odbWholeElemTable(&rows);
    // Starting at the row count means that the output is not in the table; the record then carries
    // that number in place of a table row.
    int w = rows;
    for (int i = 0; i < rows; i++)
        if (strcmp(s->outputName, whole[i].name) == 0)
        {
            w = i;
            n.prefix = whole[i].prefix;
            nc = whole[i].ncomp;
        }
    if (w == rows)
        vdm_odb_UnknownVariable(s->outputName, n.text, &n.prefix);
    // The same test as in elementDatasets: the link is asked for only with flagged elements, more
    // than one component, and as long as no differing local systems have been met.
    const int link = (s->flaggedElems && !s->rotAngEver && nc != 1) ? 1 : 0;
    // A negative prefix means that the name could not be resolved, and the loop then does not run
    // at all.
    for (int j = 0; j < df.parts && n.prefix >= 0; j++)
    {
        vdm_Dataset* ds = nullptr;
        vdm_DatasetDefResultE(0, n.prefix, 0, nullptr, n.text, df.dbl, df.codes[j], c.eigen, link,
                              0, nc, p->numelem, c.sn, c.f, 0, &ds);
        if (!ds)
            continue;
        vdm_ABAResult* r = sourced(s, ds, n.prefix, o.type);
        if (!r)
            continue;
        vdm_ABAResultDef(r, c.sn, nullptr, c.f, -2, 0, w, 0, nc, 0);
        vdm_ABAResultSetGroup(r, sh.gE);
        vdm_odb_FinishResult(p, j, r, ds, 0);
    }
}

/* with section points, each element's count of them is where its values
   start */
void sectionOffsets(Ctx& c, const OutputShape& sh)
{
    vdm_ABALib* p = c.p;
    vdm_OdbState* s = c.s;
    // The offsets and the section tables are made together, and vdm_odb_LinkSections tests the
    // same pointer. Whichever runs first makes all of them, so they must not be made singly.
    if (!s->valueOffsets)
    {
        s->valueOffsets = vis_IdTranBegin();
        s->elemSectTables = vsy_DictionaryBegin();
        s->elemSectGroups = vsy_DictionaryBegin();
        s->elemLayerTables = vsy_DictionaryBegin();
        s->sectTableCounter = 0;
    }
    vis_IdTranDef(s->valueOffsets, p->numelem);
    for (int i = 1; i <= p->numelem; i++)
    {
        int num = 0, last = 0;
        // Without an element group every count is 0; with one it is the number of section flags
        // that scanBlocks set for the element.
        if (sh.gE)
            vis_GroupNumEntFlag(sh.gE, i, &num, &last);
        vis_IdTranSetId(s->valueOffsets, i, num);
    }
}

/* element datasets at the centroid, the element nodes and the integration
   points; a row that merges into a dataset made before makes none */
void elementDatasets(Ctx& c, const vdm_odbapi::FieldOutput& o, const OutputShape& sh,
                     const DatasetForm& df)
{
    vdm_ABALib* p = c.p;
    vdm_OdbState* s = c.s;
    if (sh.sectioned)
        sectionOffsets(c, sh);
    KitName n;
    int nc = sh.typeNc;
    // The merge code of the row is not taken over here: it keeps the 0 set in output(), since
    // element outputs merge by their first component instead.
    if (!kitName(s, s->outputName, n, &nc, true, true))
        return;
    addHarmonic(c, n);
    const int link = (s->flaggedElems && !s->rotAngEver && nc != 1) ? 1 : 0;
    struct Loc
    {
        int location, kind;
    };
    std::vector<Loc> locs;
    if (sh.level == 2)
        locs.push_back({0, 2000});
    else if (sh.level == 3)
        locs.push_back({1, 4000});
    // Integration-point datasets need both values at the points and the bit that asks for them.
    // They come in addition to the level's own dataset, and at level 4 or 5 this function is not
    // reached.
    if (sh.hasIp && (s->elemWord & 0x200000))
        locs.push_back({-1, 5116});
    for (const Loc& l : locs)
        for (int j = 0; j < df.parts; j++)
        {
            // A table row that fills components from a given place may belong to a dataset made by
            // an earlier output. If one is pending under the same name the variable joins it and
            // no new dataset is made.
            if (n.found && s->firstComponent != 0)
            {
                int merged = 0;
                vdm_odb_MergeResult(p, l.location, n.prefix, n.nqual, n.qual, n.text, j, c.sn, c.f,
                                    nc, &merged);
                if (merged)
                    continue;
            }
            vdm_Dataset* ds = nullptr;
            if (l.location == 0)
                vdm_DatasetDefResultE(0, n.prefix, n.nqual, n.qual, n.text, df.dbl, df.codes[j],
                                      c.eigen, link, 0, nc, p->numelem, c.sn, c.f, 0, &ds);
            else if (l.location == 1)
                vdm_DatasetDefResultEL(0, n.prefix, n.nqual, n.qual, n.text, df.dbl, df.codes[j],
                                       c.eigen, link, 0, (int64_t)nc * s->lngElemNode, nc,
                                       p->numelem, c.sn, c.f, 0, &ds);
            else
                vdm_DatasetDefResultEIP(0, n.prefix, n.nqual, n.qual, n.text, df.dbl, df.codes[j],
                                        c.eigen, link, 0, (int64_t)nc * s->lngEIP, nc, p->numelem,
                                        c.sn, c.f, 0, &ds);
            if (!ds)
                continue;
            vdm_ABAResult* r = sourced(s, ds, n.prefix, o.type);
            if (!r)
                continue;
            vdm_ABAResultSetGroup(r, sh.gE);
            int section = 0;
            if (sh.sectioned)
            {
                int declared = 0;
                // Has to come before the record is defined, because its answer decides the section
                // argument, and after the dataset exists, because the link and the new record
                // length are put on it.
                vdm_odb_LinkSections(p, ds, l.location == 1, &declared);
                // Centroid values of a sectioned output take -4 in any case, values at other
                // locations only when a section table was really declared.
                section = (l.location == 0 || declared) ? -4 : 0;
            }
            vdm_ABAResultDef(r, c.sn, nullptr, c.f, l.kind, section, n.row, 0, nc, 0);
            vdm_ABAResultSetRange(r, sh.pmin, sh.pmax);
            vdm_odb_FinishResult(p, j, r, ds, sh.sectioned ? 1 : 0);
        }
}

/* one field output of a frame; false on an interrupt */
bool output(Ctx& c, const std::string& key)
{
    vdm_ABALib* p = c.p;
    vdm_OdbState* s = c.s;
    // The whole description of the output is held here by value and handed on by reference, so the
    // functions below do not ask the odb for it again.
    const vdm_odbapi::FieldOutput o = s->odb->fieldOutput(c.st, c.f, key);
    OutputShape sh;
    sh.typeNc = componentsOf(o.type, &sh.tensor);
    if (sh.typeNc == 0)
        return true;
    // vdm_odb_FinishResult, the table lookups and the data source read the name from the state, so
    // it has to be set before anything below runs.
    snprintf(s->outputName, sizeof s->outputName, "%s", o.name.c_str());
    /* the status text keeps what fits of it */
    if (!vdm_odb_Checkpoint(p, s->outputName))
        return false;
    snprintf(s->histSubtitle, sizeof s->histSubtitle, "%s", o.description.c_str());
    nameGroups(c, sh);

    // The defaults for outputs the table does not know. They are set anew for each output, or the
    // strain type, merge code or angle state of the one before would carry over.
    s->strainType = 0;
    s->firstComponent = 1;
    s->mergeCode = 0;
    s->complexPair = 0;
    s->rotAngState = 0;
    s->complexMode = o.isComplex ? 1 : 0;
    scanBlocks(c, o, sh);
    // No block lay at a location that makes datasets, which also covers an output without blocks.
    if (sh.level == 0)
        return true;
    settleLocalSystems(c, key, sh);

    FaceRows rows;
    if (sh.level == 5)
        collectFaceRows(c, o, rows);
    // Preset from the type. kitName replaces it with the table's value for a known variable.
    s->countCode = sh.typeNc;
    DatasetForm df;
    df.parts = complexParts(c, df.codes);
    df.dbl = (p->convention & 0x2) ? 1 : 0;

    // Node and element datasets are not alternatives: an output with both kinds of blocks runs
    // this and then one of the branches below.
    if (sh.level == 1 || sh.nodal)
        nodeDatasets(c, o, sh, df);
    if (sh.level == 5)
        faceDatasets(c, o, sh, rows, df);
    else if (sh.level == 4)
        wholeElementDatasets(c, o, sh, df);
    else if (sh.level == 2 || sh.level == 3 || sh.hasIp)
        elementDatasets(c, o, sh, df);
    return true;
}

/* datasets of the frame that cover only part of the model get an index
   list and the value count of what they cover */
void partialIndexPass(vdm_ABALib* p, vdm_OdbState* s)
{
    for (vdm_Dataset* d : s->frameDatasets)
    {
        vdm_ABAResult* r = recordOf(d);
        vis_Group* g = nullptr;
        if (r)
            vdm_ABAResultGetGroup(r, &g);
        // A record without a group covers everything or brought its own index list, so its length
        // already stands.
        if (!g)
            continue;
        int n = 0, type = 0, child = 0;
        vis_GroupInq(g, &n, &type, &child);
        int count = 0;
        // Counts the marked entities of the group, nodes or elements by its type, to compare with
        // the model's total.
        for (int i = 1; i <= n; i++)
        {
            int v = 0;
            vis_GroupGetIndex(g, i, &v);
            count += v != 0;
        }
        const int all = type == 1 ? p->numnode : p->numelem;
        /* the list is made only for a result that covers part of the model */
        vis_IdTran* list = vis_IdTranBegin();
        if (count != 0 && count != all)
        {
            vis_IdTranDef(list, count);
            int k = 0;
            for (int i = 1; i <= n; i++)
            {
                int v = 0;
                vis_GroupGetIndex(g, i, &v);
                if (v)
                    vis_IdTranSetId(list, ++k, i);
            }
        }
        vis_IdTranSetEntType(list, type, 0);
        if (count == 0)
        {
            /* nothing of the model is covered; the end of the open drops it */
            vdm_DatasetSetLenRec(d, 0);
            // The record has to follow the dataset's length here and below: replay reads the
            // length from the record when it declares the dataset for a later frame.
            vdm_ABAResultSetLength(r, 0);
        }
        else if (count != all)
        {
            char index[VDM_NAME_MAX] = "";
            if (!s->idLists)
                s->idLists = vsy_DictionaryBegin();
            vdm_LibraryDefIndex(p->library, s->idLists, &s->indexCounter, type, list, index);
            vdm_LibraryNumDataset(p->library, &p->numdataset);
            vdm_DatasetAddAttributec(d, "Link.Index", index);
            char structure[kAttMax] = "", section[kAttMax] = "";
            attText(d, "Structure", structure);
            // The section table found by name says how many sections each element has. Without a
            // link, or before any table was made, it stays null and elements count once.
            vis_IdTran* sect = nullptr;
            if (attText(d, "Link.Section", section) && s->elemSectTables)
            {
                void* v = nullptr;
                vsy_DictionaryLookup(s->elemSectTables, section, &v);
                sect = (vis_IdTran*)v;
            }
            int rows = 0;
            vdm_DatasetNumRow(d, &rows);
            int64_t total = 0;
            // The length is summed over the covered elements. One with 8 nodes in an ElementNode
            // dataset, 3 sections and 6 rows adds 8 * 3 * 6 = 144.
            for (int m = 1; m <= count; m++)
            {
                int id = 0;
                vis_IdTranGetId(list, m, &id);
                int64_t mult = 1;
                if (strcmp(structure, "ElementNode") == 0)
                {
                    int k = 0;
                    vis_ConnectNumElemNode(p->connect, id, &k);
                    mult = k;
                }
                else if (strcmp(structure, "ElementIP") == 0)
                {
                    int k = 0;
                    vis_ConnectNumEIP(p->connect, id, &k);
                    mult = k;
                }
                if (sect)
                {
                    int word = 0, code = 0, num = 0;
                    vis_IdTranGetId(sect, id, &word);
                    // The table packs two numbers into a word; the second one is the multiplier
                    // used here.
                    vut_unpackTypeId(word, &code, &num);
                    mult *= num;
                }
                total += mult * rows;
            }
            vdm_DatasetSetLenRec(d, total);
            vdm_ABAResultSetLength(r, total);
        }
        vis_IdTranEnd(list);
        // The index list has taken over what the group said, or the dataset is full or empty;
        // either way the group is no longer needed and is about to end with the frame.
        vdm_ABAResultSetGroup(r, nullptr);
    }
    s->frameDatasets.clear();
}

// Records first, groups second: the map owns the groups, and a record that kept its pointer would
// refer to an ended one. This covers angle records too, which partialIndexPass does not visit.
void endFrame(vdm_OdbState* s)
{
    /* the groups go with the frame: no record may keep one */
    for (vdm_ABAResult* r : s->frameRecords)
        vdm_ABAResultSetGroup(r, nullptr);
    s->frameRecords.clear();
    for (auto& kv : s->frameGroups)
        vis_GroupEnd(kv.second);
    s->frameGroups.clear();
    // This pointer was borrowed from the map just emptied, so it must not outlive it.
    s->resultElemGroup = nullptr;
}

/* the datasets of the step's first walked frame declared again for
   frame f */
void replay(Ctx& c)
{
    vdm_ABALib* p = c.p;
    vdm_OdbState* s = c.s;
    // With state 1, vdm_odb_AddDataset would add the datasets made here to the very list being
    // replayed. State 0 stops that, and the copy below keeps the loop apart from the list in the
    // state.
    s->firstFrameState = 0;
    const std::vector<vdm_Dataset*> first = s->firstFrameDatasets;
    for (vdm_Dataset* d : first)
    {
        char ptext[VDM_NAME_MAX], other[VDM_NAME_MAX], middle[VDM_NAME_MAX];
        int hist = 0, prefix = 0, nqual = 0, qual[VDM_MAXQUAL], imag = 0, section = 0;
        int enttype = 0, subtype = 0, id1 = 0, id2 = 0, id3 = 0;
        char name[VDM_NAME_MAX];
        vdm_DatasetGetName(d, name);
        // The dataset's name is taken apart to get prefix, qualifiers and location back, so that
        // the new one differs in its step and frame numbers only.
        vdm_DatasetParseName(name, ptext, &hist, &prefix, &nqual, qual, other, &imag, &section,
                             middle, &enttype, &subtype, &id1, &id2, &id3);
        int64_t lrec = 0;
        int rows = 0, cols = 0, type = 0;
        vdm_DatasetInq(d, name, &lrec, &rows, &cols, &type);
        int complex = 0;
        vdm_DatasetGetComplex(d, &complex);
        // When the dataset itself gives no complex code but its name carries an imaginary mark,
        // code 3 is used, as complexParts does for the second of a pair.
        if (complex == 0 && imag)
            complex = 3;
        const bool rot = prefix == kRotAng;
        // Index of the location in rotAngCount and in the name forms below: 0 for centroid, 1 for
        // element nodes, 2 for integration points.
        int sub = subtype == 1 ? 1 : subtype == 12 ? 2 : 0;
        int ids[2] = {c.sn, c.f};
        if (rot)
        {
            /* the dataset linking to it came first and counted it */
            ids[0] = s->rotAngCount[sub];
            ids[1] = 0;
        }
        // For nodes and elements the precision is read from the first dataset's data type; for
        // faces and edges it comes from the convention.
        const int dbl = (enttype == 1 || enttype == 4) ? (type == 4 || type == 7)
                                                       : ((p->convention & 0x2) ? 1 : 0);
        const int category = rot ? 0 : c.eigen;
        const int link = hasAtt(d, "Link.Cid") ? 1 : 0;
        vdm_Dataset* ds = nullptr;
        if (enttype == 1)
            vdm_DatasetDefResult(0, prefix, nqual, qual, other, dbl, complex, category, 0, rows,
                                 cols, ids[0], ids[1], 0, &ds);
        else if (enttype == 3 || enttype == 2)
            vdm_DatasetDefResultEnt(0, prefix, nqual, qual, other, enttype, subtype, dbl, complex,
                                    category, 0, lrec, rows, cols, ids[0], ids[1], 0, &ds);
        else if (subtype == 1)
            vdm_DatasetDefResultEL(0, prefix, nqual, qual, other, dbl, complex, category, link, 0,
                                   lrec, rows, cols, ids[0], ids[1], 0, &ds);
        else if (subtype == 12)
            vdm_DatasetDefResultEIP(0, prefix, nqual, qual, other, dbl, complex, category, link, 0,
                                    lrec, rows, cols, ids[0], ids[1], 0, &ds);
        else
            vdm_DatasetDefResultE(0, prefix, nqual, qual, other, dbl, complex, category, link, 0,
                                  rows, cols, ids[0], ids[1], 0, &ds);
        if (!ds)
            continue;
        vdm_ABAResult* old = recordOf(d);
        vdm_ABAResult* r = newRecord(ds);
        if (!r)
            continue;
        if (old)
        {
            // The copy takes over the sources of the values but is given this frame's number. A
            // group copied along is removed below, since the groups belong to a frame and end with
            // it.
            vdm_ABAResultCopy(r, c.f, old);
            int64_t len = 0;
            vdm_ABAResultGetLength(old, &len);
            // The old record has a length if partialIndexPass cut it down. That length must be
            // carried over, because no index pass runs for a replayed frame.
            if (len != 0)
                vdm_DatasetSetLenRec(ds, len);
            vdm_ABAResultSetGroup(r, nullptr);
        }
        vdm_odb_AddDataset(p, r, ds);
        int dt = 0;
        vdm_DatasetGetInt(d, 1, &dt);
        if (dt != 0)
        {
            vdm_DatasetSetDataType(ds, dt);
            vdm_DatasetSetInt(ds, 1, dt);
        }
        char text[kAttMax];
        for (const char* att : {"DataSource", "Link.Section", "Link.Layers", "Subtitle",
                                "Subtitle1", "Label1", "StrainType", "Link.Index"})
            if (!hasAtt(ds, att) && attText(d, att, text))
            {
                vdm_DatasetAddAttributec(ds, att, text);
                if (strcmp(att, "Link.Section") == 0)
                    vdm_DatasetSetSize(ds, lrec, rows, cols);
            }
        /* the frame values are this frame's */
        if (hasAtt(d, "Time") && !hasAtt(ds, "Time"))
        {
            // The same rule as in vdm_odb_FinishResult: for global kinds 1 and 2 the time is the
            // step's total alone, otherwise the frame's step time is added. A total of 10 and a
            // step time of 0.5 give 10.5.
            const float t = (s->globalKind == 1 || s->globalKind == 2)
                                ? s->stepTotalTime
                                : s->stepTotalTime + s->stepTime;
            vdm_DatasetAddAttributefv(ds, "Time", 1, &t);
        }
        if (hasAtt(d, "LoadFactor") && !hasAtt(ds, "LoadFactor"))
            vdm_DatasetAddAttributefv(ds, "LoadFactor", 1, &s->loadFactor);
        if (hasAtt(d, "Frequency") && !hasAtt(ds, "Frequency"))
            vdm_DatasetAddAttributefv(ds, "Frequency", 1, &s->frequency);
        if (hasAtt(d, "StepTime") && !hasAtt(ds, "StepTime"))
            vdm_DatasetAddAttributefv(ds, "StepTime", 1, &s->stepTime);
        if (hasAtt(d, "Title") && !hasAtt(ds, "Title"))
            vdm_DatasetAddAttributec(ds, "Title", s->title);
        if (hasAtt(d, "Label") && !hasAtt(ds, "Label"))
            vdm_DatasetAddAttributec(ds, "Label", s->stepName);
        if (hasAtt(d, "Sublabel") && !hasAtt(ds, "Sublabel"))
            vdm_DatasetAddAttributec(ds, "Sublabel", s->frameDescription);
        if (hasAtt(d, "Link.RotAng") && !hasAtt(ds, "Link.RotAng"))
        {
            static const char* const forms[3] = {"ROT_ANG.E:%d", "ROT_ANG.EL:%d", "ROT_ANG.EIP:%d"};
            // The counter goes up as the link is written, and the angle dataset that follows in
            // the list then takes the same number. With the counter at 4 both get 5, so the order
            // of the list must be kept.
            snprintf(text, sizeof text, forms[sub], ++s->rotAngCount[sub]);
            vdm_DatasetAddAttributec(ds, "Link.RotAng", text);
        }
    }
}
} // namespace vdm_odbfield_detail

// Walks the frames of step st and declares their datasets, numbering them with sn. False means the
// user broke off; what was declared up to then stays valid and its groups are released.
bool vdm_odb_Frames(vdm_ABALib* p, int st, int sn, int domain, int eigen, bool nlgeom)
{
    using namespace vdm_odbfield_detail;
    vdm_OdbState* s = vdm_odbState(p);
    const int n = s->odb->numFrames(st);
    const bool sector = n > 0 && s->odb->hasSectorDefinition();
    for (int f = 0; f < n; f++)
    {
        s->inFrames = 1;
        const vdm_odbapi::FrameInfo fr = s->odb->frame(st, f);
        Ctx c{p, s, st, sn, f, eigen, false, "", 0};
        // The cyclic qualifier is used only if the odb defines a sector and the frame has a mode
        // number; negative numbers mean none. The code tells real from imaginary frames, which
        // would otherwise share their dataset names.
        if (sector && fr.cyclicModeNumber >= 0)
        {
            c.harmonic = true;
            vdm_QualString(1, fr.cyclicModeNumber, c.harmonicText, 0.0);
            c.harmonicCode = fr.isImaginary ? 142 : 141;
        }
        snprintf(s->frameDescription, sizeof s->frameDescription, "%s", fr.description.c_str());
        /* the status text keeps what fits of it */
        if (!vdm_odb_Checkpoint(p, s->frameDescription))
        {
            endFrame(s);
            return false;
        }
        s->loadFactor = 0;
        if (eigen == 1)
        {
            // The eigenvalue is taken from the description text. "EigenValue = 250.5" gives 250.5;
            // without the word, the equals sign or a readable number the value stays 0.
            const char* at = strstr(s->frameDescription, "EigenValue");
            at = at ? strchr(at, '=') : nullptr;
            if (at)
                sscanf(at + 1, "%e", &s->loadFactor);
        }
        // Increment 0 is left out unless the convention asks for it. f still counts it, so the
        // frame numbers in dataset names keep to the odb's numbering.
        if (fr.incrementNumber == 0 && !(p->convention & 0x2000))
            continue;
        /* once met, the model stays nonlinear for the later linear steps */
        if (fr.incrementNumber > 1 || nlgeom)
            s->nonlinearFrames = 1;
        // The frame value is a time in domain 0 and a frequency in domain 1, while domain 2 has a
        // frequency of its own. What does not apply stays 0 and is not left over from the frame
        // before.
        s->stepTime = s->frequency = 0;
        if (domain == 0)
            s->stepTime = fr.frameValue;
        else if (domain == 1)
            s->frequency = fr.frameValue;
        else if (domain == 2)
            s->frequency = fr.frequency;
        // Frame 0 is never replayed. If the state is 2 on entry, frame 0 is declared in full, the
        // next walked frame in full while being recorded, and those after it are replayed from
        // that record.
        if (s->sameFrames && f != 0)
        {
            if (s->firstFrameState == 2)
            {
                s->firstFrameDatasets.clear();
                s->firstFrameList = true;
                s->firstFrameState = 1;
            }
            else
            {
                replay(c);
                continue;
            }
        }
        bool interrupted = false;
        for (const std::string& key : s->odb->fieldOutputKeys(st, f))
            if (!output(c, key))
            {
                interrupted = true;
                break;
            }
        /* what was declared before an interrupt is kept whole */
        partialIndexPass(p, s);
        endFrame(s);
        if (interrupted)
            return false;
    }
    return true;
}

int vdm_odb_PartOf(vdm_OdbState* s, const std::string& instance)
{
    int k = 0;
    // An empty instance name stands for the root assembly, which is entered in the dictionary
    // under its own name.
    vsy_IntDictLookup(s->partByName, instance.empty() ? s->rootName : instance.c_str(), &k);
    return (k >= 1 && k <= s->numParts) ? k : 0;
}

int vdm_odb_LabelId(vdm_OdbState* s, int k, int label, bool nodes)
{
    using namespace vdm_odbfield_detail;
    if (k < 1 || k > s->numParts)
        return 0;
    // Goes by way of the position: label to place within the part, then place to model id. Either
    // step that fails makes the result 0.
    return idAt(s, k, positionOf(s, k, label, nodes), nodes);
}

void vdm_odb_AddDataset(vdm_ABALib* p, vdm_ABAResult* r, vdm_Dataset* ds)
{
    using namespace vdm_odbfield_detail;
    vdm_OdbState* s = vdm_odbState(p);
    vdm_odb_Pend(s, ds);
    // From here on recordOf finds the record through the dataset. The dataset must already have
    // its final name, since vdm_odb_Pend has just filed it under that name.
    vdm_DatasetSetObject(ds, r);
    if (s->inFrames)
        s->frameRecords.push_back(r);
    // Recording for replay, switched on by vdm_odb_Frames for one frame. Angle datasets come
    // through here too, after the dataset that links to them.
    if (s->firstFrameState == 1)
        s->firstFrameDatasets.push_back(ds);
    p->numdataset += 1;
}

void vdm_odb_Pend(vdm_OdbState* s, vdm_Dataset* ds)
{
    using namespace vdm_odbfield_detail;
    // The index is taken before the push and so points at the new entry. emplace leaves an
    // existing name alone, so with duplicates the name keeps leading to the first dataset.
    s->pendingByName.emplace(nameOf(ds), (int)s->pending.size());
    s->pending.push_back(ds);
}

// index is 0 when nothing is found, which is also a valid position, so found has to be tested.
void vdm_odb_FindPending(vdm_OdbState* s, const char* name, int* index, int* found)
{
    auto it = s->pendingByName.find(name);
    *found = it != s->pendingByName.end();
    *index = *found ? it->second : 0;
}

void vdm_odb_FinishResult(vdm_ABALib* p, int j, vdm_ABAResult* r, vdm_Dataset* ds, int sectioned)
{
    using namespace vdm_odbfield_detail;
    vdm_OdbState* s = vdm_odbState(p);
    if (s->inFrames)
    {
        const std::string name = nameOf(ds);
        bool seen = false;
        // A dataset declared again under the same name takes the place of the earlier one, so
        // partialIndexPass handles the latest and does not treat the name twice.
        for (vdm_Dataset*& d : s->frameDatasets)
            if (nameOf(d) == name)
            {
                d = ds;
                seen = true;
            }
        if (!seen)
            s->frameDatasets.push_back(ds);
    }
    vdm_odb_AddDataset(p, r, ds);
    if (s->globalKind == 1 || s->globalKind == 2)
    {
        vdm_DatasetAddAttributefv(ds, "Time", 1, &s->stepTotalTime);
        if (s->globalKind == 1)
            vdm_DatasetAddAttributefv(ds, "LoadFactor", 1, &s->loadFactor);
        else
            vdm_DatasetAddAttributefv(ds, "Frequency", 1, &s->frequency);
    }
    else
    {
        const float t = s->stepTotalTime + s->stepTime;
        vdm_DatasetAddAttributefv(ds, "Time", 1, &t);
        vdm_DatasetAddAttributefv(ds, "StepTime", 1, &s->stepTime);
    }
    // Adds the first source of the values. nodeDatasets and vdm_odb_MergeResult add further ones
    // to the same record when later outputs merge.
    vdm_ABAResultAddVar(r, s->outputName, s->firstComponent, s->countCode, s->mergeCode);
    if (j != 0)
        vdm_ABAResultSetComplex(r, s->complexMode);
    vdm_DatasetSetTitles(ds, s->title, s->histSubtitle, s->stepName, s->frameDescription);
    if (s->stepDescription[0])
        vdm_DatasetSetLabel(ds, 1, s->stepDescription);
    vdm_DatasetSetStrainType(ds, s->strainType);
    // The rest concerns the angle dataset that goes with turned element values; state 2 is settled
    // before any dataset of the output is made.
    if (s->rotAngState != 2)
        return;

    char name[VDM_NAME_MAX], ptext[VDM_NAME_MAX], other[VDM_NAME_MAX], middle[VDM_NAME_MAX];
    int hist = 0, prefix = 0, nqual = 0, qual[VDM_MAXQUAL], imag = 0, section = 0;
    int enttype = 0, subtype = 0, id1 = 0, id2 = 0, id3 = 0;
    vdm_DatasetGetName(ds, name);
    vdm_DatasetParseName(name, ptext, &hist, &prefix, &nqual, qual, other, &imag, &section, middle,
                         &enttype, &subtype, &id1, &id2, &id3);
    // Angles exist for values at the centroid, element nodes and integration points. Node, face
    // and edge results end here.
    if (enttype != 4 || (subtype != 0 && subtype != 1 && subtype != 12))
        return;
    const int dbl = (p->convention & 0x2) ? 1 : 0;
    vdm_Dataset* rot = nullptr;
    int kind = -4;
    if (subtype == 0)
    {
        // The running count serves as the first id in the name, where other datasets have the
        // step, and the second id is 0. Each location counts separately, as replay does.
        s->rotAngCount[0]++;
        vdm_DatasetDefResultE(0, kRotAng, 0, nullptr, "", dbl, 0, 0, 0, 0, 3, p->numelem,
                              s->rotAngCount[0], 0, 0, &rot);
    }
    else if (subtype == 1)
    {
        s->rotAngCount[1]++;
        kind = -5;
        vdm_DatasetDefResultEL(0, kRotAng, 0, nullptr, "", dbl, 0, 0, 0, 0, 3 * s->lngElemNode, 3,
                               p->numelem, s->rotAngCount[1], 0, 0, &rot);
    }
    else
    {
        s->rotAngCount[2]++;
        kind = -6;
        vdm_DatasetDefResultEIP(0, kRotAng, 0, nullptr, "", dbl, 0, 0, 0, 0, 3 * s->lngEIP, 3,
                                p->numelem, s->rotAngCount[2], 0, 0, &rot);
    }
    if (!rot)
        return;
    const std::string rname = nameOf(rot);
    vdm_DatasetAddAttributec(ds, "Link.RotAng", rname.c_str());
    int index = 0, found = 0;
    vdm_odb_FindPending(s, rname.c_str(), &index, &found);
    // An angle dataset of that name is already pending. The link just written leads to it, so the
    // new one is dropped.
    if (found)
    {
        vdm_DatasetEnd(rot);
        return;
    }
    vdm_ABAResult* rr = newRecord(rot);
    if (!rr)
        return;
    // The angles come from the same output as the values, so the record starts as a copy; kind and
    // component count are then set to those of angles.
    vdm_ABAResultCopy(rr, id2, r);
    vdm_ABAResultSetKind(rr, kind);
    vdm_ABAResultSetNumComp(rr, 3);
    vdm_ABAResultSetGroup(r, s->resultElemGroup);
    // The angle record gets a group of its own, since vdm_odb_LinkSections marks uncovered
    // elements in the group of an angle dataset. In a shared group those marks would make the
    // result itself seem to cover them.
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, p->numelem, 4, 0);
    if (s->resultElemGroup)
        vis_GroupCopy(g, s->resultElemGroup);
    vdm_ABAResultSetGroup(rr, g);
    // Has to be set before vdm_odb_LinkSections below, which works on the group in the state.
    s->resultElemGroup = g;
    auto old = s->frameGroups.find(rname);
    if (old != s->frameGroups.end())
        vis_GroupEnd(old->second);
    // Filing the group under the angle dataset's name hands it to the map, so that endFrame ends
    // it.
    s->frameGroups[rname] = g;
    if (sectioned)
    {
        int declared = 0;
        vdm_odb_LinkSections(p, rot, subtype == 1, &declared);
    }
    // Added directly and not through vdm_odb_FinishResult, so angles get no angles of their own
    // and stay out of the list that partialIndexPass walks.
    vdm_odb_AddDataset(p, rr, rot);
}

void vdm_odb_LinkSections(vdm_ABALib* p, vdm_Dataset* ds, int perNode, int* declared)
{
    using namespace vdm_odbfield_detail;
    vdm_OdbState* s = vdm_odbState(p);
    *declared = 0;
    // May be null when no block gave a group; the section counts are then 0 and the record length
    // set at the end is 0 too.
    vis_Group* g = s->resultElemGroup;
    if (!s->elemSectLists)
        s->elemSectLists = vsy_CVectBegin();
    vsy_CVectClear(s->elemSectLists);
    vsy_CVectDef(s->elemSectLists, p->numelem);
    if (!s->valueOffsets)
    {
        s->valueOffsets = vis_IdTranBegin();
        s->elemSectTables = vsy_DictionaryBegin();
        s->elemSectGroups = vsy_DictionaryBegin();
        s->elemLayerTables = vsy_DictionaryBegin();
    }
    int kind = 0, enttype = 0, subtype = 0;
    vdm_DatasetKind(ds, &kind);
    /* an integration-point dataset holds every point of every section */
    vdm_DatasetEntType(ds, &enttype, &subtype);
    int64_t total = 0;
    int widest = 1;
    for (int i = 1; i <= p->numelem; i++)
    {
        int n = 0, m = 0;
        if (g)
            vis_GroupNumEntFlag(g, i, &n, &m);
        // Angles need a value for an element without results as well, so it is counted once and
        // marked in the group.
        if (n == 0 && kind == kRotAng && g)
        {
            n = 1;
            vis_GroupSetIndex(g, i, 1);
        }
        int nodes = 1;
        if (perNode)
            vis_ConnectNumElemNode(p->connect, i, &nodes);
        else if (subtype == 12)
            vis_ConnectNumEIP(p->connect, i, &nodes);
        // Values before components: 3 section points on an element with 4 nodes add 12 when the
        // values lie at the nodes, or 3 at the centroid. The product is formed in 64 bits.
        total += (int64_t)n * nodes;
        const int t = elemAssoc(p->connect, 37, i);
        const int* table = t > 0 ? vdm_odb_SectionTableCodes(s, t) : nullptr;
        if (!table)
        {
            // Without a section table the points are simply numbered 1 to n, and the element does
            // not raise widest.
            for (int j = 1; j <= n; j++)
                vsy_CVectAppend(s->elemSectLists, i, j);
            continue;
        }
        widest = std::max(widest, m);
        // table[0] holds the number of codes that follow. With a table {3, 11, 12, 13} and flags
        // on points 1 and 3, the codes 11 and 13 are appended.
        for (int j = 1; j <= m && j <= table[0]; j++)
        {
            int flag = 0;
            vis_GroupGetEntFlag(g, i, j, &flag);
            if (flag)
                vsy_CVectAppend(s->elemSectLists, i, table[j]);
        }
    }
    // With no point beyond the first on elements that have a table there is nothing to link, and
    // declared stays 0.
    if (widest != 1)
    {
        *declared = 1;
        int irregular = 0;
        vis_IdTranDef(s->valueOffsets, p->numelem);
        // The compressed list fills valueOffsets, which the section table is then made from, and
        // reports whether some elements need their layers listed one by one.
        vdm_LayerCompress(s->elemSectLists, p->numelem, s->valueOffsets, &irregular);
        char name[VDM_NAME_MAX] = "";
        vdm_LibraryDefElemSect(p->library, s->elemSectTables, &s->sectTableCounter, s->valueOffsets,
                               p->numelem, 0, name, s->elemSectGroups, g);
        vdm_LibraryNumDataset(p->library, &p->numdataset);
        vdm_DatasetAddAttributec(ds, "Link.Section", name);
        if (irregular)
        {
            int ok = 0;
            // name goes in as a buffer that the call fills with the layer table's name, so the
            // section link has to be written before this.
            vdm_LibraryDefElemLays(p->library, s->elemLayerTables, &s->layerTableCounter,
                                   s->elemSectLists, name, &ok);
            if (ok)
            {
                vdm_LibraryNumDataset(p->library, &p->numdataset);
                vdm_DatasetAddAttributec(ds, "Link.Layers", name);
            }
        }
    }
    int rows = 0;
    vdm_DatasetNumRow(ds, &rows);
    // Set whether or not a table was declared, because the length given at definition does not
    // count section points.
    vdm_DatasetSetLenRec(ds, total * rows);
}

void vdm_odb_MergeResult(vdm_ABALib* p, int location, int prefix, int nqual, const int* qual,
                         const char* text, int j, int step, int frame, int ncomp, int* merged)
{
    using namespace vdm_odbfield_detail;
    vdm_OdbState* s = vdm_odbState(p);
    *merged = 0;
    char name[VDM_NAME_MAX];
    // The name must come out exactly as the definition functions would form it, or the pending
    // dataset is not found. The second complex part has code 3, and a location other than 0 or 1
    // becomes subtype 12.
    vdm_DatasetMakeName(0, prefix, nqual, qual, text, j == 1 ? 3 : 0, 4,
                        location == 0   ? 0
                        : location == 1 ? 1
                                        : 12,
                        step, frame, 0, name);
    int index = 0, found = 0;
    vdm_odb_FindPending(s, name, &index, &found);
    if (!found)
        return;
    vdm_Dataset* d = s->pending[(size_t)index];
    vdm_ABAResult* r = recordOf(d);
    if (r)
        vdm_ABAResultAddVar(r, s->outputName, s->firstComponent, s->countCode, s->mergeCode);
    char n[VDM_NAME_MAX];
    int64_t v = 0;
    int rows = 0, cols = 0, type = 0;
    vdm_DatasetInq(d, n, &v, &rows, &cols, &type);
    // The dataset grows to the width the table row asks for and never shrinks. With 3 rows and a
    // length of 300, a row of 6 components makes the length 300 / 3 * 6 = 600.
    if (rows > 0 && rows < ncomp)
        vdm_DatasetSetSize(d, v / rows * ncomp, ncomp, cols);
    *merged = 1;
}
