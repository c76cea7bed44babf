/* vdm_odbread.cpp - reading a declared dataset of an output database:
 * the model datasets through the kit, the id lists and histories the open
 * kept, and field outputs fetched again from the database on every read,
 * whole or for chosen nodes or elements. */
#include "vdm_odb_impl.h"

#include "vdm_abaresult.h"
#include "vdm_auxtab.h"
#include "vdm_dataset.h"
#include "vdm_gather.h"
#include "vdm_library.h"
#include "vdm_readutil.h"
#include "vdmodb/vdm_odbapi.h"
#include "vis_connect.h"
#include "vis_elemdat.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_tcurve.h"
#include "vsy_cvect.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_vector.h"
#include "vut_err.h"
#include "vut_rotate.h"
#include "vis_shape.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace vdm_odbread
{
const char* const kOp = "vdm_ABALibReadDataset";

/* everything one read knows about its dataset */
struct Read
{
    vdm_ABALib* p = nullptr;
    vdm_OdbState* s = nullptr;
    vdm_Dataset* ds = nullptr;
    vdm_ABAResult* r = nullptr;
    char name[256] = "";
    char base[256] = "";
    // lrec counts items, while words counts the stored numbers of one row: types 6 and 7 take two
    // numbers an item, so a row of 3 such items is 6 words. The slots handed to the placing
    // functions are in words.
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0, words = 0;
    int qual = 0, enttype = 0, subtype = 0, kind = 0, cplx = 0;
    int step = 0, frame = 0, rkind = 0, section = 0, components = 0;
    int rangeFirst = 0, rangeLast = 0;
    vis_IdTran* index = nullptr; /* Link.Index list */
    /* results laid out per element section: each element's packed
       section count, and the section points present per element */
    vis_IdTran* sect = nullptr;
    vis_Group* sectGroup = nullptr;
    std::unordered_map<int, int> indexPos;
    int ncols = 0;
    const int* cols = nullptr;
    // colOf, offsets and packed serve a read of chosen columns: colOf leads from an entity id to
    // its column, offsets receives where each column's values begin, and packed counts the words
    // handed out so far.
    std::unordered_map<int, int> colOf;
    int64_t* offsets = nullptr;
    int64_t packed = 0;
    bool whole = true;
    bool dbl = false;
    void* data = nullptr;
    bool mark = false;
};

float* fdata(Read& rd)
{
    // At most one of fdata and ddata gives a pointer, so callers can pass both on and the callee
    // can write to the one that is not null.
    return rd.dbl ? nullptr : (float*)rd.data;
}
double* ddata(Read& rd)
{
    return rd.dbl ? (double*)rd.data : nullptr;
}

/* words of the whole buffer */
int64_t totalWords(const Read& rd)
{
    return rd.lrec * ((rd.type == 6 || rd.type == 7) ? 2 : 1);
}

/* resets the undefined words of a span */
void unsetToZero(Read& rd, int64_t at, int64_t n)
{
    // A span that does not fit entirely is left alone rather than cut. The same rule holds in
    // zeroSpan and the placing functions, so a slot that does not fit loses its values but leaves
    // the neighbouring ones intact.
    if (at < 0 || n <= 0 || at + n > totalWords(rd))
        return;
    if (rd.dbl)
        vdm_DoublesUnsetToZero((double*)rd.data + at, (int)n);
    else
        vdm_IntsUnsetToZero((int*)rd.data + at, (int)n);
}

void zeroSpan(Read& rd, int64_t at, int64_t n)
{
    if (at < 0 || n <= 0 || at + n > totalWords(rd))
        return;
    memset((char*)rd.data + at * (rd.dbl ? 8 : 4), 0, (size_t)n * (rd.dbl ? 8 : 4));
}

/* the packed span of a requested entity, -1 when it was not asked for */
int64_t columnSpan(Read& rd, int id, int64_t span)
{
    // Space is handed out in the order entities turn up in the database, not in column order. Say
    // ids 7, 9 and 12 are asked for with a span of 6, and the database gives 9, then 7, and
    // nothing for 12: the offsets become 6, 0 and -1, and the closing total 12.
    auto it = rd.colOf.find(id);
    if (it == rd.colOf.end())
        return -1;
    // The first call for a column fixes its offset and later ones return it, whatever span they
    // pass, so the span of an entity has to cover all of its sections and locations from the
    // start.
    int64_t& o = rd.offsets[it->second];
    if (o == -1)
    {
        if (rd.packed + span > totalWords(rd))
            return -1;
        o = rd.packed;
        zeroSpan(rd, o, span);
        rd.packed += span;
        rd.offsets[rd.ncols] = rd.packed;
    }
    return o;
}

bool isMinimumRow(const vdm_odbapi::BulkBlock& b, size_t at, int width)
{
    if (width <= 0)
        return false;
    // Each component has to equal the lowest finite number of the block's precision exactly. One
    // ordinary component, or a row reaching past the array, makes the row count as data.
    for (int i = 0; i < width; ++i)
    {
        if (b.doublePrecision)
        {
            if (at + i >= b.valuesD.size() || b.valuesD[at + i] != -1.7976931348623157e308)
                return false;
        }
        else if (at + i >= b.values.size() || b.values[at + i] != -3.4028235e38f)
        {
            return false;
        }
    }
    return true;
}

/* whether the chosen array of a block holds its rows */
bool hasArray(const vdm_odbapi::BulkBlock& b, bool conjugateOnly)
{
    // Rows lie one after another with width values each, so the array must hold length * width
    // numbers before combineRow or placeRow index into it. With conjugateOnly the conjugate array
    // alone is tested, because arrays() then takes its values from there.
    const size_t need = (size_t)b.length * (size_t)(b.width > 0 ? b.width : 0);
    if (b.width <= 0)
        return false;
    if (b.doublePrecision)
        return (conjugateOnly ? b.conjugateValuesD.size() : b.valuesD.size()) >= need;
    return (conjugateOnly ? b.conjugateValues.size() : b.values.size()) >= need;
}

/* real and imaginary arrays of a block by the dataset's representation */
template <typename T>
void arrays(const Read& rd, const std::vector<T>& v, const std::vector<T>& c, const T** re,
            const T** im)
{
    *im = nullptr;
    // Representations 0 and 1 use the values alone, 5 uses both arrays, and the rest hand on the
    // conjugate values in place of the real part. For 5 without conjugate values the imaginary
    // pointer stays null and the callee gets the real part only.
    if (rd.cplx == 0 || rd.cplx == 1)
    {
        *re = v.data();
    }
    else if (rd.cplx == 5)
    {
        *re = v.data();
        *im = c.empty() ? nullptr : c.data();
    }
    else
    {
        *re = c.data();
    }
}

/* places one row into the slot at "at" (words) by combining */
void combineRow(Read& rd, const vdm_odbapi::BulkBlock& b, size_t first, int firstComp, int category,
                int mode, int64_t at)
{
    const int64_t span = rd.words;
    if (at < 0 || at + span > totalWords(rd))
        return;
    float* f = fdata(rd);
    double* d = ddata(rd);
    // The block's precision picks the source arrays and the function, the dataset's precision
    // picks which target pointer is set, so a single precision block can go into a double
    // precision dataset and the reverse.
    if (b.doublePrecision)
    {
        const double *re = nullptr, *im = nullptr;
        arrays(rd, b.valuesD, b.conjugateValuesD, &re, &im);
        if (!re)
            return;
        vdm_odb_CombineValuesd(re, im, (int)first, firstComp, rd.nrow, b.width,
                               f ? f + at : nullptr, d ? d + at : nullptr, category, mode, rd.cplx);
    }
    else
    {
        const float *re = nullptr, *im = nullptr;
        arrays(rd, b.values, b.conjugateValues, &re, &im);
        if (!re)
            return;
        vdm_odb_CombineValues(re, im, (int)first, firstComp, rd.nrow, b.width, f ? f + at : nullptr,
                              d ? d + at : nullptr, category, mode, rd.cplx);
    }
}

/* the section category of a component name; section strains and
   curvatures take the layout of forces and moments on nodes and elements,
   not on whole elements or faces */
int categoryOf(const char* name, bool strains)
{
    // Callers choose strains by where the values sit: readEntities passes true for nodes,
    // readElements passes true and readFaces false. A 0 means the name belongs to neither
    // category.
    if (!strcmp(name, "SF") || (strains && !strcmp(name, "SE")))
        return 1;
    if (!strcmp(name, "SM") || (strains && !strcmp(name, "SK")))
        return 2;
    return 0;
}

/* the passes over one variable: the whole output, or one subset a
   requested instance; none when the frame does not hold the output (the
   bare variable that leads the pairs of a contact dataset) */
std::vector<std::vector<vdm_odbapi::BulkBlock>> passes(Read& rd, const std::string& key, bool nodes)
{
    std::vector<std::vector<vdm_odbapi::BulkBlock>> out;
    vdm_odbapi::Database* db = rd.s->odb;
    const vdm_OdbState::Columns& c = nodes ? rd.s->nodeCols : rd.s->elemCols;
    // Whole output is also fetched for chosen columns when vdm_odb_SubsetSets marked the request
    // as whole; entities that were not asked for then drop out through colOf. Steps count from 1
    // here and from 0 in the database, frames from 0 in both.
    if (rd.whole || c.whole)
    {
        vdm_odbapi::FieldOutput fo = db->fieldOutput(rd.step - 1, rd.frame, key);
        if (!fo.name.empty())
            out.push_back(std::move(fo.blocks));
        return out;
    }
    // The last part is left out of the loop because a request that touches it has already been
    // marked whole by vdm_odb_SubsetSets. The others have one stored set per part, named in
    // c.sets.
    for (size_t j = 0; j + 1 < (size_t)rd.s->numParts && j < c.flags.size(); ++j)
        if (c.flags[j] && !c.sets[j].empty())
            out.push_back(db->fieldSetSubset(rd.step - 1, rd.frame, key, c.sets[j]));
    return out;
}

bool stepExists(Read& rd)
{
    // Reads that fail this test leave the buffer as it was filled, without an error. The step is
    // checked first because the frame count is asked for step - 1.
    vdm_odbapi::Database* db = rd.s->odb;
    if (!db || rd.step < 1 || rd.step > db->numSteps())
        return false;
    return rd.frame >= 0 && rd.frame < db->numFrames(rd.step - 1);
}

/* the kit node id of a block's node label, 0 when unknown */
int nodeOf(Read& rd, const std::string& instance, int label)
{
    // A label means something only within its instance, so the part is found first. Part numbers
    // start at 1, which lets 0 stand for an unknown instance here and in elemOf.
    const int k = vdm_odb_PartOf(rd.s, instance);
    return k ? vdm_odb_LabelId(rd.s, k, label, true) : 0;
}

int elemOf(Read& rd, const std::string& instance, int label)
{
    const int k = vdm_odb_PartOf(rd.s, instance);
    return k ? vdm_odb_LabelId(rd.s, k, label, false) : 0;
}

bool isRoot(Read& rd, const std::string& instance)
{
    return instance.empty() || instance == rd.s->rootName;
}

/* the node labels of a root-assembly element as the database holds them,
   in its node order; empty when the element is not there */
std::vector<int> rootNodeLabels(Read& rd, int label)
{
    const int k = vdm_odb_PartOf(rd.s, "");
    if (k < 1)
        return {};
    int q = 0;
    // The place of the label in the part's label list, from 1, is also taken as the element's
    // place in the root assembly, so the two must keep the same order. A place below 1 counts as
    // not found.
    vis_IdTranIndex(rd.s->instances[(size_t)k - 1].elemLabels, label, &q);
    vdm_odbapi::Assembly& root = rd.s->odb->rootAssembly();
    if (q < 1 || q > root.numElements())
        return {};
    return root.element(q - 1).nodeLabels;
}

/* the slot of an entity in a whole read, -1 when the dataset has none */
int64_t wholeSlot(Read& rd, int id, bool nodes)
{
    if (nodes)
    {
        // With an index list the slot follows the place in the list, otherwise the id itself. At 3
        // words a node, id 5 goes to word 12; as the third entry of an index list it goes to word
        // 6.
        if (rd.index)
        {
            auto it = rd.indexPos.find(id);
            return it == rd.indexPos.end() ? -1 : (int64_t)it->second * rd.words;
        }
        return id >= 1 && id <= rd.p->numnode ? (int64_t)(id - 1) * rd.words : -1;
    }
    if (!rd.s->valueOffsets || id < 1)
        return -1;
    // Element slots cannot be computed from the id because elements can differ in their numbers of
    // nodes, points and sections; defineOffsets lays them out beforehand and marks the absent ones
    // -1. Its offsets are in items, so they double when both parts of a complex value are stored.
    int o = -1;
    vis_IdTranGetId(rd.s->valueOffsets, id, &o);
    if (o < 0)
        return -1;
    return (int64_t)o * (rd.cplx == 5 ? 2 : 1);
}

/* the number of sections an element holds in a sectioned dataset, 1 in
   any other */
int sectionCount(const Read& rd, int id)
{
    if (!rd.sect)
        return 1;
    int n = 0;
    vis_IdTranInq(rd.sect, &n);
    if (id < 1 || id > n)
        return 0;
    int word = 0, code = 0, count = 0;
    vis_IdTranGetId(rd.sect, id, &word);
    vut_unpackTypeId(word, &code, &count);
    return count;
}

/* the place (from 1) of a block's section point among the element's
   sections, 0 when the element holds no such section */
int sectionIndex(const Read& rd, int id, int point)
{
    if (!rd.sect)
        return 1;
    const int count = sectionCount(rd, id);
    if (count < 1)
        return 0;
    /* a value with no section point is the element's one section */
    if (point < 1)
        return 1;
    // Without a group the section point number is itself the place. With one, the place is counted
    // among the points flagged for the element: with points 1 and 5 present, point 5 takes place
    // 2. A place above the packed count is refused, as it would fall outside the element's span.
    int index = point;
    if (rd.sectGroup)
    {
        int n = 0, flag = 0, parent = 0, child = 0;
        vis_GroupInq(rd.sectGroup, &n, &parent, &child);
        if (id > n)
            return 0;
        vis_GroupGetEntFlag(rd.sectGroup, id, point, &flag);
        if (!flag)
            return 0;
        vis_GroupNthEntFlag(rd.sectGroup, id, point, &index);
    }
    return index <= count ? index : 0;
}

/* f(name, first component, contact kind) for every named variable of the
   record */
template <class F> void forEachVariable(Read& rd, F f)
{
    int nvar = 0;
    vdm_ABAResultNumVar(rd.r, &nvar);
    for (int j = 1; j <= nvar; ++j)
    {
        char var[256] = "";
        int first = 1, valuekind = 0, contact = 0;
        // Variables are numbered from 1. first is the component at which the variable's values
        // start in the dataset row, which lets several variables share one row; it starts out as 1
        // for each variable.
        vdm_ABAResultGetVar(rd.r, j, var, &first, &valuekind, &contact);
        if (var[0])
            f(var, first, contact);
    }
}

/* nodal (3000) and whole-element (-2) field outputs */
void readEntities(Read& rd, bool nodes)
{
    const bool deleted = !nodes && !strcmp(rd.base, "DELETED.E");
    forEachVariable(rd,
                    [&](const char* var, int first, int contact)
                    {
                        const int category = categoryOf(var, nodes);
                        for (std::vector<vdm_odbapi::BulkBlock>& blocks : passes(rd, var, nodes))
                        {
                            for (vdm_odbapi::BulkBlock& b : blocks)
                            {
                                if (nodes ? b.position != 1 : b.position == 1)
                                    continue;
                                if (!hasArray(b, rd.cplx > 1 && rd.cplx != 5) &&
                                    !(deleted && hasArray(b, false)))
                                    continue;
                                if (deleted)
                                {
                                    // The output is turned round for this dataset, 0 becoming 1
                                    // and any other value 0. The blocks are this call's own
                                    // copies, so the change does not reach later reads.
                                    for (float& v : b.values)
                                        v = v == 0 ? 1.0f : 0.0f;
                                    for (double& v : b.valuesD)
                                        v = v == 0 ? 1.0 : 0.0;
                                }
                                const std::vector<int>& labels =
                                    nodes ? b.nodeLabels : b.elementLabels;
                                for (int row = 0; row < b.length && row < (int)labels.size(); ++row)
                                {
                                    const size_t at = (size_t)row * (size_t)b.width;
                                    const int id = nodes ? nodeOf(rd, b.instanceName, labels[row])
                                                         : elemOf(rd, b.instanceName, labels[row]);
                                    if (id == 0)
                                        continue;
                                    // A contact row made up of the lowest number counts as having
                                    // no value. It is dropped before a slot is reset or reserved,
                                    // so a whole read keeps its undefined words there and a packed
                                    // read gives the entity no space for it.
                                    const bool skipMin =
                                        contact != 0 && rd.mark && isMinimumRow(b, at, b.width);
                                    int64_t slot;
                                    if (rd.whole)
                                    {
                                        if (skipMin)
                                            continue;
                                        slot = wholeSlot(rd, id, nodes);
                                        if (slot < 0)
                                            continue;
                                        // The undefined words of the slot become 0 before the row
                                        // goes in, so components that no variable fills read as 0.
                                        // Values placed earlier by another variable of the record
                                        // stay.
                                        if (rd.mark)
                                            unsetToZero(rd, slot, rd.words);
                                    }
                                    else
                                    {
                                        if (rd.colOf.find(id) == rd.colOf.end() || skipMin)
                                            continue;
                                        slot = columnSpan(rd, id, rd.words);
                                        if (slot < 0)
                                            continue;
                                    }
                                    combineRow(rd, b, at, first, category, contact, slot);
                                }
                            }
                        }
                    });
}

/* element-face (-7) and edge (-8) field outputs, packed in block order */
void readFaces(Read& rd)
{
    const int want = rd.rkind == -7 ? 3 : 2;
    // The slot is simply the count of wanted rows met so far, over the blocks and variables in
    // turn. Rows of unknown elements or of the other kind do not count.
    int64_t pos = 0;
    forEachVariable(
        rd,
        [&](const char* var, int first, int contact)
        {
            const int category = categoryOf(var, false);
            const vdm_odbapi::FieldOutput fo = rd.s->odb->fieldOutput(rd.step - 1, rd.frame, var);
            if (fo.name.empty())
                return;
            for (const vdm_odbapi::BulkBlock& b : fo.blocks)
            {
                if (b.position != 5 || !hasArray(b, rd.cplx > 1 && rd.cplx != 5))
                    continue;
                for (int row = 0; row < b.length && row < (int)b.elementLabels.size(); ++row)
                {
                    const int id = elemOf(rd, b.instanceName, b.elementLabels[row]);
                    if (id == 0 || row >= (int)b.faces.size())
                        continue;
                    int side = 0, ekind = 0;
                    vdm_odb_FaceCode(rd.p->planekind, rd.p->connect, b.faces[row], id, &side,
                                     &ekind);
                    if (ekind != want)
                        continue;
                    const size_t at = (size_t)row * (size_t)b.width;
                    // The count moves on before the test for a row without a value, so such a row
                    // keeps its place and the rows after it are not shifted.
                    const int64_t slot = pos++ * rd.words;
                    if (rd.mark && contact != 0 && isMinimumRow(b, at, b.width))
                        continue;
                    if (rd.mark)
                        unsetToZero(rd, slot, rd.words);
                    combineRow(rd, b, at, first, category, contact, slot);
                }
            }
        });
}

/* places one element row through the order table; a sectioned row too
   starts at its variable's first component, since outputs merged into one
   dataset would otherwise all land on the first */
void placeRow(Read& rd, const vdm_odbapi::BulkBlock& b, size_t first, int firstComp, int location,
              int tensor, int category, int64_t at, int64_t span)
{
    // The check covers the whole span it is given, since the callee works out the place of a
    // location inside it from location and firstComp.
    if (at < 0 || at + span > totalWords(rd))
        return;
    float* f = fdata(rd);
    double* d = ddata(rd);
    if (b.doublePrecision)
    {
        const double *re = nullptr, *im = nullptr;
        arrays(rd, b.valuesD, b.conjugateValuesD, &re, &im);
        if (re)
            vdm_odb_PlaceValuesd(re, im, (int)first, 0, 1, f ? f + at : nullptr,
                                 d ? d + at : nullptr, 0, location, tensor, firstComp, rd.nrow,
                                 b.width, category, rd.cplx);
    }
    else
    {
        const float *re = nullptr, *im = nullptr;
        arrays(rd, b.values, b.conjugateValues, &re, &im);
        if (re)
            vdm_odb_PlaceValues(re, im, (int)first, 0, 1, f ? f + at : nullptr,
                                d ? d + at : nullptr, 0, location, tensor, firstComp, rd.nrow,
                                b.width, category, rd.cplx);
    }
}

void setAt(Read& rd, int64_t at, double v);

/* the rotation vector in degrees of a block row's local axes, three
   values at "at" */
void placeRotation(Read& rd, const vdm_odbapi::BulkBlock& b, int row, int64_t at)
{
    const int w = b.localCsysWidth;
    if (w <= 0 || at < 0 || at + 3 > totalWords(rd) ||
        (size_t)(row + 1) * (size_t)w > b.localCsys.size())
        return;
    // Components beyond the row's width keep the starting 0, 0, 0, 1. The rotation vector is then
    // turned to degrees: a quarter turn about the third axis comes out as 0, 0, 90.
    double q[4] = {0, 0, 0, 1};
    for (int i = 0; i < w && i < 4; ++i)
        q[i] = b.localCsys[(size_t)row * (size_t)w + (size_t)i];
    double m[9], v[3];
    vdm_odb_QuatToMatrix(w, q, m);
    vut_rotMatToVec(m, v);
    for (int i = 0; i < 3; ++i)
        setAt(rd, at + i, v[i] * 180.0 / M_PI);
}

int tensorKind(int type)
{
    if (type == 2 || type == 3)
        return 3;
    if (type == 7 || type == 9)
        return 1;
    if (type == 6 || type == 8)
        return 2;
    return 0;
}

/* element (2000), element-node (4000) and integration-point (5116) field
   outputs; later positions of the range overwrite earlier ones */
void readElements(Read& rd)
{
    // Index m of this table is what the range bounds count, and 1 << m is its bit in has: 1 for
    // the centroid, 2 for integration points, 4 for element nodes. Changing the order changes the
    // bits tested below as well as which values win.
    static const int positions[3] = {4, 3, 2};
    const bool centroid = (rd.p->convention & 0x1000) != 0;
    const bool skipIp = (rd.p->convention & 0x100) != 0;
    // Negative record kinds ask for the local axes of the blocks instead of their values, so the
    // tests below look at localCsys rather than at the value arrays.
    const bool rotation = rd.rkind < 0;
    forEachVariable(
        rd,
        [&](const char* var, int first, int /* contact */)
        {
            const vdm_odbapi::FieldOutput fo = rd.s->odb->fieldOutput(rd.step - 1, rd.frame, var);
            if (fo.name.empty())
                return;
            const int tensor = tensorKind(fo.type);
            const int mFirst = std::max(0, rd.rangeFirst), mLast = std::min(2, rd.rangeLast);
            /* which positions carry values of which element: integration
               points are only wanted for elements that lack the position
               they would be reduced to, else the database's own centroid
               or element-nodal values would be overwritten */
            std::vector<unsigned char> has((size_t)rd.p->numelem + 1, 0);
            unsigned char present = 0;
            for (int m = mFirst; m <= mLast; ++m)
            {
                if (positions[m] == 3 && skipIp)
                    continue;
                for (const vdm_odbapi::BulkBlock& b : fo.blocks)
                {
                    if (b.position != positions[m])
                        continue;
                    for (int label : b.elementLabels)
                    {
                        const int id = elemOf(rd, b.instanceName, label);
                        if (id >= 1 && id <= rd.p->numelem)
                            has[(size_t)id] |= (unsigned char)(1u << m);
                    }
                }
            }
            // Integration points are needed when some element has them but not the wanted
            // position. For element nodes, has = 6 is served by its own nodal values, while has =
            // 2 sets needIp.
            bool needIp = false;
            for (int e = 1; e <= rd.p->numelem; ++e)
            {
                present |= has[(size_t)e];
                if ((has[(size_t)e] & 2) && !(has[(size_t)e] & (centroid ? 1 : 4)))
                    needIp = true;
            }
            for (int m = mFirst; m <= mLast; ++m)
            {
                const int pcode = positions[m];
                if (!(present & (1u << m)))
                    continue;
                if (pcode == 3 && (skipIp || (!needIp && rd.subtype != 12)))
                    continue;
                std::vector<vdm_odbapi::BulkBlock> blocks;
                if (rd.subtype == 12 || pcode != 3)
                {
                    for (const vdm_odbapi::BulkBlock& b : fo.blocks)
                        if (b.position == pcode || (rd.subtype == 12 && b.position == 3))
                            blocks.push_back(b);
                }
                else
                {
                    // The database reduces the integration point values to the centroid or to the
                    // element nodes; the blocks it returns are then placed like stored ones.
                    blocks = rd.s->odb->fieldSubset(rd.step - 1, rd.frame, var, centroid ? 4 : 2);
                }
                // True when the rows of an element are one per node and must be matched by node
                // label. Centroid values in a per-node dataset are copied to the nodes instead.
                const bool perNode = rd.subtype == 1 && (pcode == 2 || (pcode == 3 && !centroid));
                for (const vdm_odbapi::BulkBlock& b : blocks)
                {
                    if (b.position == 1)
                        continue;
                    if (rotation ? b.localCsysWidth <= 0
                                 : !hasArray(b, rd.cplx > 1 && rd.cplx != 5))
                        continue;
                    int category = categoryOf(var, true);
                    // One sign serves the whole block and is taken from its first element, so the
                    // elements of a block are treated as being of one class.
                    const int firstId = b.elementLabels.empty()
                                            ? 0
                                            : elemOf(rd, b.instanceName, b.elementLabels[0]);
                    if (category && firstId)
                    {
                        int cls = 0;
                        vis_ConnectElemAssoc(rd.p->connect, 0, 1, &firstId, &cls);
                        if (cls == 4)
                            category = -category;
                    }
                    // An element's rows follow one another: 12 rows for 3 elements make 4 each,
                    // with the third element starting at row 8. When the block gives no element
                    // count, each row is taken as its own element.
                    const int nel = b.numberOfElements > 0 ? b.numberOfElements : b.length;
                    const int per = nel > 0 ? b.length / nel : 0;
                    if (per <= 0)
                        continue;
                    for (int e = 0; e < nel; ++e)
                    {
                        const int row0 = e * per;
                        if (row0 >= (int)b.elementLabels.size())
                            break;
                        const int id = elemOf(rd, b.instanceName, b.elementLabels[row0]);
                        if (id == 0)
                            continue;
                        int locs = 1;
                        if (rd.subtype == 1)
                            vis_ConnectNumElemNode(rd.p->connect, id, &locs);
                        else if (rd.subtype == 12)
                            vis_ConnectNumEIP(rd.p->connect, id, &locs);
                        /* one section's span; the element's sections follow
                           one another */
                        const int64_t one = (int64_t)rd.words * (locs > 0 ? locs : 1);
                        const int sections = sectionCount(rd, id);
                        const int sindex = sectionIndex(rd, id, b.sectionPoint);
                        if (sindex < 1)
                            continue;
                        // With 6 words, 4 nodes and 3 sections, one section takes 24 words and the
                        // element 72; the values of section 3 start 48 words in.
                        const int64_t span = one * sections;
                        int64_t at;
                        if (rd.whole)
                        {
                            at = wholeSlot(rd, id, false);
                            if (at < 0)
                                continue;
                            if (rd.mark)
                                unsetToZero(rd, at, span);
                        }
                        else
                        {
                            // The full span is reserved at the first block, though that block may
                            // hold a single section, so that blocks of the other sections find
                            // their room beside it.
                            at = columnSpan(rd, id, span);
                            if (at < 0)
                                continue;
                        }
                        at += one * (sindex - 1);
                        if (rotation && !perNode)
                        {
                            /* three angles a location; one row an element is
                               the angle of all its nodes */
                            for (int q = 0; q < locs; ++q)
                                placeRotation(rd, b, q < per ? row0 + q : row0,
                                              at + 3 * (int64_t)q);
                        }
                        else if (rd.subtype == 0)
                        {
                            placeRow(rd, b, (size_t)row0 * b.width, first, 1, tensor, category, at,
                                     rd.words);
                        }
                        else if (perNode)
                        {
                            int nix = 0;
                            int ix[64];
                            vis_ConnectNumElemNode(rd.p->connect, id, &nix);
                            if (nix <= 0 || nix > 64)
                                continue;
                            vis_ConnectElemNode(rd.p->connect, id, &nix, ix);
                            // A node can occur more than once in a collapsed element. Marking
                            // places as used sends its rows to successive places: for nodes 5, 6,
                            // 7, 7 the first row of node 7 goes to place 3 and the second to place
                            // 4, counted from 1.
                            std::vector<bool> used((size_t)nix, false);
                            /* an element of the root assembly joins nodes
                               of the instances the database names for it:
                               a row's label is matched against the
                               element's own node labels */
                            std::vector<int> rootLabels;
                            if (isRoot(rd, b.instanceName))
                                rootLabels = rootNodeLabels(rd, b.elementLabels[row0]);
                            for (int q = 0; q < per; ++q)
                            {
                                const int row = row0 + q;
                                if (row >= (int)b.nodeLabels.size())
                                    break;
                                const int label = b.nodeLabels[(size_t)row];
                                // When root labels are known the label is compared directly and nd
                                // is not used. Otherwise an unknown label gives nd 0, which
                                // matches no node of the element.
                                const int nd =
                                    rootLabels.empty() ? nodeOf(rd, b.instanceName, label) : 0;
                                int place = -1;
                                for (int k = 0; k < nix; ++k)
                                    if (!used[(size_t)k] &&
                                        (rootLabels.empty() ? ix[k] == nd
                                                            : k < (int)rootLabels.size() &&
                                                                  rootLabels[(size_t)k] == label))
                                    {
                                        place = k;
                                        break;
                                    }
                                if (place < 0)
                                    continue;
                                used[(size_t)place] = true;
                                if (rotation)
                                    placeRotation(rd, b, row, at + 3 * (int64_t)place);
                                else
                                    placeRow(rd, b, (size_t)row * b.width, first, place + 1,
                                             tensor, category, at, one);
                            }
                        }
                        else if (rd.subtype == 1)
                        {
                            /* one row for every node of the element */
                            for (int k = 1; k <= locs; ++k)
                                placeRow(rd, b, (size_t)row0 * b.width, first, k, tensor, category,
                                         at, one);
                        }
                        else
                        {
                            // Rows go to integration points in the order the database lists them,
                            // and rows beyond the element's point count are dropped.
                            for (int q = 0; q < per && q < locs; ++q)
                                placeRow(rd, b, (size_t)(row0 + q) * b.width, first, q + 1, tensor,
                                         category, at, one);
                        }
                    }
                }
            }
        });
}

/* reads a value of the dataset's precision */
double valueAt(Read& rd, int64_t at)
{
    // Outside the buffer a read gives 0 and setAt does nothing, so callers such as displayBodies
    // and curveValues make no bounds test of their own.
    if (at < 0 || at >= totalWords(rd))
        return 0;
    return rd.dbl ? ((double*)rd.data)[at] : (double)((float*)rd.data)[at];
}

void setAt(Read& rd, int64_t at, double v)
{
    if (at < 0 || at >= totalWords(rd))
        return;
    if (rd.dbl)
        ((double*)rd.data)[at] = v;
    else
        ((float*)rd.data)[at] = (float)v;
}

/* an orthonormal frame from three points as matrix rows a, m, n; false
   when n has no length */
bool frameOf(const double p1[3], const double p2[3], const double p3[3], double f[9])
{
    double a[3], b[3], n[3], m[3];
    for (int i = 0; i < 3; ++i)
    {
        a[i] = p2[i] - p1[i];
        b[i] = p3[i] - p1[i];
    }
    // n = a x b and m = n x a, so the rows a, m, n form a right-handed frame. For points (0,0,0),
    // (2,0,0) and (1,3,0) the rows come out as (1,0,0), (0,1,0) and (0,0,1).
    n[0] = a[1] * b[2] - a[2] * b[1];
    n[1] = a[2] * b[0] - a[0] * b[2];
    n[2] = a[0] * b[1] - a[1] * b[0];
    m[0] = n[1] * a[2] - n[2] * a[1];
    m[1] = n[2] * a[0] - n[0] * a[2];
    m[2] = n[0] * a[1] - n[1] * a[0];
    double* rows[3] = {a, m, n};
    bool ok = true;
    for (int r = 0; r < 3; ++r)
    {
        double l =
            sqrt(rows[r][0] * rows[r][0] + rows[r][1] * rows[r][1] + rows[r][2] * rows[r][2]);
        // A zero row is not divided. When a is zero n is zero as well, and m is built from both,
        // so the last row alone decides the result.
        if (l != 0)
            for (int i = 0; i < 3; ++i)
                rows[r][i] /= l;
        else if (r == 2)
            ok = false;
        for (int i = 0; i < 3; ++i)
            f[3 * r + i] = rows[r][i];
    }
    return ok;
}

/* moves the nodes of display bodies rigidly with their reference nodes */
void displayBodies(Read& rd)
{
    const int c = rd.words;
    for (const vdm_OdbInstance& in : rd.s->instances)
    {
        const int r1 = in.refNode[0], r2 = in.refNode[1], r3 = in.refNode[2];
        if (!in.displayBody || r1 < 1 || r1 > rd.p->numnode || c < 3)
            continue;
        double u1[3], R[9];
        // The reference motion is read before any node of this body is written, because the loop
        // at the end would overwrite a reference node that belongs to the body.
        for (int i = 0; i < 3; ++i)
            u1[i] = valueAt(rd, (int64_t)(r1 - 1) * c + i);
        // When the second or third reference node is missing, the rotation comes from components 4
        // to 6 of the first one, and without those the body only translates.
        if (r2 < 1 || r3 < 1 || r2 > rd.p->numnode || r3 > rd.p->numnode)
        {
            double v[3] = {0, 0, 0};
            if (c >= 6)
                for (int i = 0; i < 3; ++i)
                    v[i] = valueAt(rd, (int64_t)(r1 - 1) * c + 3 + i);
            vut_rotVecToMat(v, R);
        }
        else
        {
            const int ids[3] = {r1, r2, r3};
            double P[3][3], Q[3][3];
            vis_ConnectCoordsdv(rd.p->connect, 3, ids, P);
            for (int k = 0; k < 3; ++k)
                for (int i = 0; i < 3; ++i)
                    Q[k][i] = P[k][i] + valueAt(rd, (int64_t)(ids[k] - 1) * c + i);
            double F0[9], F1[9];
            frameOf(P[0], P[1], P[2], F0);
            if (!frameOf(Q[0], Q[1], Q[2], F1))
            {
                // The error is recorded and this body keeps the values already in the buffer; the
                // remaining bodies are still moved.
                rd.p->ierr = SYS_ERROR_COMPUTE;
                vut_reportError(kOp, SYS_ERROR_COMPUTE, "Colinear reference nodes detected");
                continue;
            }
            /* R = F1^T F0 carries the undeformed frame onto the deformed */
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                {
                    double sum = 0;
                    for (int k = 0; k < 3; ++k)
                        sum += F1[3 * k + i] * F0[3 * k + j];
                    R[3 * i + j] = sum;
                }
        }
        double X1[3][3];
        vis_ConnectCoordsdv(rd.p->connect, 1, &r1, X1);
        const int part = in.index + 1;
        for (int id = 1; id <= rd.p->numnode; ++id)
        {
            if ((size_t)id >= rd.s->nodePart.size() || rd.s->nodePart[(size_t)id] != part)
                continue;
            double X[1][3];
            vis_ConnectCoordsdv(rd.p->connect, 1, &id, X);
            // The displacement is u1 + (R - I) dx, with dx the undeformed distance from the first
            // reference node. A quarter turn about the third axis with dx = (1,0,0) adds (-1,1,0)
            // to u1. Components after the third are cleared, so they read 0 for these nodes.
            double dx[3] = {X[0][0] - X1[0][0], X[0][1] - X1[0][1], X[0][2] - X1[0][2]};
            const int64_t slot = (int64_t)(id - 1) * c;
            for (int i = 0; i < c; ++i)
                setAt(rd, slot + i, 0);
            for (int i = 0; i < 3; ++i)
            {
                double m = 0;
                for (int k = 0; k < 3; ++k)
                    m += (R[3 * i + k] - (i == k ? 1 : 0)) * dx[k];
                setAt(rd, slot + i, u1[i] + m);
            }
        }
    }
}

/* copies n points of a curve's dependent values at word position *at */
void curveValues(Read& rd, vis_TCurve* tc, int64_t* at, int step)
{
    int ctype = 0, nval = 0;
    vis_TCurveInq(tc, &ctype, &nval);
    int npts = 0;
    vis_TCurveNum(tc, &npts);
    std::vector<double> f((size_t)(nval > 0 ? nval : 1));
    for (int i = 1; i <= npts; ++i)
    {
        vis_TCurveDepdv(tc, 1, &i, f.data());
        // A curve may hold more or fewer values than a dataset row: surplus ones are cut and
        // missing ones leave the fill. The position still moves by the full row for each point, so
        // points stay aligned.
        for (int k = 0; k < nval && k < rd.nrow * (rd.cplx == 5 ? 2 : 1); ++k)
            setAt(rd, *at + k, f[(size_t)k]);
        *at += step;
    }
}

void readHistory(Read& rd)
{
    if (rd.rkind == 5101)
    {
        /* a time axis may be shared by steps: any step that holds it */
        for (auto& st : rd.s->histSteps)
            for (auto& t : st.second.time)
                if (t.first == rd.name && t.second)
                {
                    int npts = 0;
                    vis_TCurveNum(t.second, &npts);
                    for (int i = 1; i <= npts && i <= rd.lrec; ++i)
                    {
                        double x = 0;
                        vis_TCurveIndepdv(t.second, 1, &i, &x);
                        setAt(rd, i - 1, x);
                    }
                    return;
                }
        return;
    }
    auto it = rd.s->histSteps.find(rd.step);
    if (it == rd.s->histSteps.end())
        return;
    vdm_OdbHistStep& hs = it->second;
    vdm_OdbHistGroup& g = rd.rkind == 2100 ? hs.elem : (rd.rkind == 3100 ? hs.node : hs.model);
    vdm_OdbHistSet* set = g.find(rd.name);
    if (!set)
        return;
    const int step = rd.nrow * (rd.cplx == 5 ? 2 : 1);
    int64_t at = 0;
    if (rd.rkind == 5100)
    {
        if (set->data)
            curveValues(rd, set->data, &at, step);
        return;
    }
    // The curves of the entities follow one another in the order of the container, and an entity
    // without a curve takes no room.
    for (auto& e : set->hash)
        if (e.second)
            curveValues(rd, e.second, &at, step);
}

/* the integer and text parameters of the model */
void readParameters(Read& rd)
{
    int* iv = (int*)rd.data;
    // The highest entry written is 13, hence the test for 14. Entries 4 to 7 and 12 are not set
    // here and keep the fill.
    if (rd.lrec < 14)
        return;
    iv[0] = rd.p->numnode;
    iv[1] = rd.p->numelem;
    iv[2] = rd.p->dimension;
    iv[3] = rd.s->modelParam3;
    iv[8] = rd.p->anakind;
    iv[9] = rd.p->soltype;
    iv[10] = rd.p->planekind;
    iv[11] = rd.s->nonlinearFrames;
    iv[13] = 8;
}

/* at most n characters of text at byte at, no terminator when full */
void putText(Read& rd, int at, int n, const std::string& text)
{
    char* c = (char*)rd.data;
    // lrec counts items of the dataset's type, while the text is placed by bytes. Characters past
    // n or past the buffer are dropped; a shorter text leaves the fill behind it.
    const int64_t bytes = rd.lrec * (int64_t)vdm_DataTypeSize(rd.type);
    for (int i = 0; i < n && i < (int)text.size() && at + i < bytes; ++i)
        c[at + i] = text[(size_t)i];
}

/* Time and date of a creation time text: the words after the first and
   second blanks and the text after the last blank make the date, the word
   after the third blank the time. */
void splitCreationTime(const std::string& text, std::string* date, std::string* time)
{
    date->clear();
    time->clear();
    std::vector<size_t> blanks;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == ' ')
            blanks.push_back(i);
    // For the text "A B C D E" word(0) is B, word(1) is C and word(2) is D, so the date becomes "B
    // C E" and the time "D". The first word is not used.
    auto word = [&](size_t k)
    {
        const size_t from = blanks[k] + 1;
        const size_t to = k + 1 < blanks.size() ? blanks[k + 1] : text.size();
        return text.substr(from, to - from);
    };
    if (blanks.size() >= 1)
        *date += word(0) + " ";
    if (blanks.size() >= 2)
        *date += word(1) + " ";
    if (blanks.size() >= 3)
        *time = word(2);
    if (!blanks.empty())
        *date += text.substr(blanks.back() + 1);
}

void readTexts(Read& rd)
{
    // The fields start at bytes 0, 80, 96, 112 and 128. Their lengths fill the gaps exactly, so a
    // field that is full runs straight into its neighbour.
    putText(rd, 0, 80, rd.s->title);
    putText(rd, 80, 16, rd.s->product);
    putText(rd, 96, 16, rd.s->release);
    std::string date, time;
    splitCreationTime(rd.s->odb ? rd.s->odb->creationTime().substr(0, 80) : "", &date, &time);
    putText(rd, 112, 16, time);
    putText(rd, 128, 16, date);
}

void readIdList(Read& rd, bool withEntities)
{
    void* v = nullptr;
    if (rd.s->idLists)
        vsy_DictionaryLookup(rd.s->idLists, rd.name, &v);
    if (!v)
        return;
    vis_IdTran* t = (vis_IdTran*)v;
    int n = 0;
    vis_IdTranInq(t, &n);
    int* iv = (int*)rd.data;
    // Pairs of id and entity take two entries each: the third pair goes to iv[4] and iv[5]. The
    // loop stops at the list, the columns or the buffer, whichever ends first.
    if (withEntities)
    {
        for (int i = 1; i <= n && i <= rd.ncol && 2 * (int64_t)i <= rd.lrec; ++i)
        {
            int id = 0, no = 0;
            vis_IdTranGetId(t, i, &id);
            vis_IdTranGetEnt(t, i, &no);
            iv[2 * i - 2] = id;
            iv[2 * i - 1] = no;
        }
    }
    else
    {
        for (int i = 1; i <= n && i <= rd.lrec; ++i)
            vis_IdTranGetId(t, i, &iv[i - 1]);
    }
}

/* the beam orientation vectors the element sets gave, three an element */
void readSystemVectors(Read& rd)
{
    if (!rd.s->beamDat || rd.lrec < 3 * (int64_t)rd.p->numelem)
        return;
    float* v = (float*)rd.data;
    for (int e = 1; e <= rd.p->numelem; ++e)
        vis_ElemDatData(rd.s->beamDat, e, 0, v + 3 * (int64_t)(e - 1));
}

void readStepVector(Read& rd)
{
    void* v = nullptr;
    if (rd.s->histStepVectors)
        vsy_DictionaryLookup(rd.s->histStepVectors, rd.name, &v);
    if (!v)
        return;
    int* iv = (int*)rd.data;
    for (int i = 1; i <= rd.lrec; ++i)
        vsy_IntVecGet((vsy_IntVec*)v, i, &iv[i - 1]);
}

/* how many values a layer-table read gives, more than any buffer when
   the table is missing */
int64_t layerValues(Read& rd)
{
    void* v = nullptr;
    vsy_DictionaryLookup(rd.s->elemLayerTables, rd.name, &v);
    // The largest number makes the caller's comparison with lrec fail, so a missing table leads to
    // no read.
    if (!v)
        return INT64_MAX;
    int64_t total = 0;
    const int n = rd.ncols ? rd.ncols : rd.p->numelem;
    for (int i = 0; i < n; ++i)
    {
        int len = 0;
        vsy_CVectNum((vsy_CVect*)v, rd.ncols ? rd.cols[i] : i + 1, &len);
        total += len > 0 ? len : 0;
    }
    return total;
}

/* the per-entity offsets of a whole element read */
void defineOffsets(Read& rd)
{
    vdm_OdbState* s = rd.s;
    // The table belongs to the state and is reused by later reads, so it describes the latest
    // layout alone. It is reset to -1 each time, which wholeSlot takes as absent.
    if (!s->valueOffsets)
        s->valueOffsets = vis_IdTranBegin();
    const bool nodes = rd.enttype == 1;
    vis_IdTranDef(s->valueOffsets, nodes ? rd.p->numnode : rd.p->numelem);
    vis_IdTranSetAllId(s->valueOffsets, -1);
    int n = 0;
    if (rd.index)
        vis_IdTranInq(rd.index, &n);
    else
        vis_ConnectNumber(rd.p->connect, nodes ? 1 : 4, &n);
    int64_t running = 0;
    for (int m = 1; m <= n; ++m)
    {
        int id = m;
        if (rd.index)
            vis_IdTranGetId(rd.index, m, &id);
        if (id < 1 || id > (nodes ? rd.p->numnode : rd.p->numelem))
            continue;
        int count = 1;
        if (!nodes && rd.subtype == 1)
            vis_ConnectNumElemNode(rd.p->connect, id, &count);
        else if (!nodes && rd.subtype == 12)
            vis_ConnectNumEIP(rd.p->connect, id, &count);
        vis_IdTranSetId(s->valueOffsets, id, (int)running);
        // The running total is in items: with nrow 6 and one section of per-node values, a 4-node
        // element takes 0 to 23, an 8-node one begins at 24 and the next at 72. sectionCount needs
        // rd.sect, so the sections have to be fetched before this call.
        running += (int64_t)rd.nrow * count * (nodes ? 1 : sectionCount(rd, id));
    }
}
} // namespace vdm_odbread

int vdm_odb_SubsetSets(vdm_ABALib* p, int kind, int n, const int* ids, vis_IdTran* idtran,
                       vdm_OdbState::Columns* cols)
{
    vdm_OdbState* s = vdm_odbState(p);
    const bool nodes = kind == 1;
    const int limit = nodes ? p->numnode : p->numelem;
    // Refused ids become 0 but keep their column, so that the list can be compared with the
    // previous request entry by entry.
    std::vector<int> list((size_t)(n > 0 ? n : 0), 0);
    bool any = false;
    for (int i = 0; i < n; ++i)
    {
        int id = ids[i];
        bool ok = false;
        if (idtran)
        {
            int q = 0;
            vis_IdTranIndex(idtran, id, &q);
            ok = q > 0;
        }
        else
        {
            ok = id >= 1 && id <= limit;
        }
        if (ok && (id < 1 || id > limit))
            ok = false;
        list[(size_t)i] = ok ? id : 0;
        any = any || ok;
    }
    if (!any)
        return 0;
    // Reading many datasets for the same columns would otherwise create the same database sets
    // again each time. A decision to read whole is kept as well as the set names.
    if (cols->built && cols->list == list)
        return 1;
    cols->built = true;
    cols->list = list;
    const size_t parts = (size_t)(s->numParts > 0 ? s->numParts : 0);
    cols->flags.assign(parts, 0);
    cols->sets.assign(parts, std::string());
    cols->whole = 0;
    std::map<int, std::vector<int>> labels; /* part index -> labels */
    const std::vector<int>& partOf = nodes ? s->nodePart : s->elemPart;
    const std::vector<int>& localOf = nodes ? s->nodeLocal : s->elemLocal;
    for (int id : list)
    {
        if (id == 0 || (size_t)id >= partOf.size())
            continue;
        const int k = partOf[(size_t)id];
        if (k < 1 || (size_t)k > parts)
            continue;
        cols->flags[(size_t)k - 1] = 1;
        // A request touching the last part gives up on sets altogether: the full output is read
        // and filtered by column.
        if (k == s->numParts)
        {
            cols->whole = 1;
            return 1;
        }
        int label = 0;
        const vdm_OdbInstance& in = s->instances[(size_t)k - 1];
        // Ids are the kit's, while sets need the labels of the instance. localOf gives the
        // entity's place in its part, and the part's list turns that into the label.
        vis_IdTranGetId(nodes ? in.nodeLabels : in.elemLabels, localOf[(size_t)id], &label);
        labels[k].push_back(label);
    }
    for (auto& e : labels)
    {
        const size_t j = (size_t)e.first - 1;
        char name[32];
        snprintf(name, sizeof name, "zid-%d", ++s->subsetSetCount);
        try
        {
            s->odb->makeSet(name, nodes, s->instances[j].name, e.second);
            cols->sets[j] = name;
            cols->flags[j] = 1;
            cols->whole = 0;
        }
        catch (const vdm_odbapi::Exception& ex)
        {
            const std::string& text = ex.message();
            // The message text is what tells the causes apart. A refused label falls back to the
            // whole output; leaving the loop is enough, because passes() tests whole before it
            // looks at the sets.
            if (text.find(nodes ? "Invalid node label" : "Invalid element label") !=
                std::string::npos)
            {
                cols->whole = 1;
                break;
            }
            cols->flags[j] = 0;
        }
    }
    return 1;
}

void vdm_odb_ReadDataset(vdm_ABALib* p, int idst, int ncols, const int* cols, int* idata,
                         float* fdata, double* ddata, int64_t* offsets)
{
    using namespace vdm_odbread;
    (void)fdata;
    (void)ddata;
    Read rd;
    rd.p = p;
    rd.s = vdm_odbState(p);
    rd.data = idata;
    rd.mark = p->mode1 != 0;
    if (!rd.s || !p->library)
        return;
    vdm_LibraryGetDataset(p->library, idst, &rd.ds);
    if (!rd.ds)
        return;
    void* obj = nullptr;
    vdm_DatasetGetObject(rd.ds, &obj);
    rd.r = (vdm_ABAResult*)obj;
    vdm_DatasetInq(rd.ds, rd.name, &rd.lrec, &rd.nrow, &rd.ncol, &rd.type);
    rd.words = rd.nrow * ((rd.type == 6 || rd.type == 7) ? 2 : 1);
    rd.dbl = rd.type == 4 || rd.type == 7;
    int q2 = 0, q3 = 0;
    vdm_DatasetNameQual(rd.ds, rd.base, &rd.qual, &q2, &q3);
    vdm_DatasetEntType(rd.ds, &rd.enttype, &rd.subtype);
    vdm_DatasetKind(rd.ds, &rd.kind);
    vdm_DatasetGetComplex(rd.ds, &rd.cplx);
    // A column read needs a positive count, the ids and the offsets together; lacking any of them
    // the dataset is read whole.
    rd.ncols = ncols > 0 && cols && offsets ? ncols : 0;
    rd.cols = cols;
    rd.offsets = offsets;
    rd.whole = rd.ncols == 0;
    // The -2 stays in the first offset when the buffer is filled whole in spite of chosen columns,
    // as for display bodies; a packed read replaces it below.
    if (rd.ncols)
        offsets[0] = -2;
    rd.rkind = rd.kind;
    if (rd.r)
    {
        void* link = nullptr;
        int variable = 0, res1 = 0, res2 = 0;
        vdm_ABAResultInq(rd.r, &rd.step, &link, &rd.frame, &rd.rkind, &rd.section, &variable, &res1,
                         &rd.components, &res2);
        int count = 0;
        vdm_DatasetGetIndex(rd.ds, rd.s->idLists, &count, &rd.index);
        if (rd.index)
        {
            int n = 0;
            vis_IdTranInq(rd.index, &n);
            for (int m = 1; m <= n; ++m)
            {
                int id = 0;
                vis_IdTranGetId(rd.index, m, &id);
                rd.indexPos.emplace(id, m - 1);
            }
        }
        if (rd.section == -4 && rd.enttype == 4)
        {
            int lockind = 0;
            vdm_DatasetGetSection(rd.ds, rd.s->elemSectTables, &lockind, &rd.sect,
                                  rd.s->elemSectGroups, &rd.sectGroup);
        }
        if (rd.whole)
        {
            if (rd.enttype == 1 || rd.enttype == 4)
                defineOffsets(rd);
        }
        else if (rd.kind == 1 && rd.s->hasDisplayBodies)
        {
            rd.whole = true; /* the bodies move with nodes of the whole dataset */
        }
        else
        {
            // An offset of -1 means no values for the column, and the last entry is the total,
            // still 0. They are set before the early return below, so a request without valid ids
            // gives an empty answer.
            for (int k = 0; k < rd.ncols; ++k)
                offsets[k] = -1;
            offsets[rd.ncols] = 0;
            if (rd.enttype == 1 || rd.enttype == 4)
            {
                vdm_OdbState::Columns* c = rd.enttype == 4 ? &rd.s->elemCols : &rd.s->nodeCols;
                if (!vdm_odb_SubsetSets(p, rd.enttype, rd.ncols, cols, rd.index, c))
                    return;
                // Going down from the last column lets the first one win when an id is asked for
                // twice; the later duplicate keeps offset -1.
                for (int k = rd.ncols - 1; k >= 0; --k)
                    if (cols[k] > 0)
                        rd.colOf[cols[k]] = k;
            }
        }
        if (p->ierr != 0)
            return;
        vdm_ABAResultGetRange(rd.r, &rd.rangeFirst, &rd.rangeLast);
    }
    // The length is narrowed to int for the fill just below, so anything larger is refused; the
    // buffer is not written in that case.
    if (rd.lrec <= 0 || rd.lrec > INT32_MAX)
        return;
    vdm_DataTypeFill(rd.data, (int)rd.lrec, rd.type, 0);
    // A dataset without a result record is tried as a model dataset. If the library does not fill
    // it, rkind still equals the dataset kind and the switch gets its turn.
    if (!rd.r)
    {
        int filled = 0;
        vdm_LibraryReadModelDataset(p->connect, rd.s->csyses, rd.s->elemSets, rd.s->nodeSets,
                                    rd.s->faceSets, rd.s->mprops, rd.s->eprops, rd.s->tcurves,
                                    nullptr, nullptr, nullptr, nullptr, rd.s->asurfs, nullptr,
                                    rd.s->sprops, nullptr, nullptr, rd.kind, rd.qual,
                                    (p->convention & 0x10) ? 1 : 0, rd.data, &filled);
        if (filled)
            return;
    }
    const bool fieldKind = rd.rkind == 3000 || rd.rkind == -2 || rd.rkind == 2000 ||
                           rd.rkind == 4000 || rd.rkind == 5116 || rd.rkind == -4 ||
                           rd.rkind == -5 || rd.rkind == -6;
    // This second fill marks the buffer as undefined where the readers can tell a missing value.
    // Packed field reads are left out, because columnSpan hands out zeroed space there.
    if (rd.mark && rd.r &&
        ((fieldKind && rd.whole) || rd.rkind == -7 || rd.rkind == -8 || rd.rkind == 2100 ||
         rd.rkind == 3100 || rd.rkind == 5100 || rd.rkind == 5101))
        vdm_DataTypeFill(rd.data, (int)rd.lrec, rd.type, 1);
    switch (rd.rkind)
    {
    case 1012:
        readParameters(rd);
        break;
    case 1013:
        readTexts(rd);
        break;
    case 1018:
        readSystemVectors(rd);
        break;
    case 5105:
        /* one id an element or a column: never more than the buffer holds */
        if (rd.s->elemSectTables && (rd.ncols ? rd.ncols : p->numelem) <= rd.lrec)
            vdm_IdTranDictGetIds(rd.s->elemSectTables, rd.name, p->numelem, rd.ncols, cols,
                                 (int*)rd.data, offsets);
        break;
    case 5106:
        if (rd.s->elemLayerTables && layerValues(rd) <= rd.lrec)
            vdm_CVectDictGetValues(rd.s->elemLayerTables, rd.name, p->numelem, rd.ncols, cols,
                                   (int*)rd.data, offsets);
        break;
    case 5102:
        readStepVector(rd);
        break;
    case 2101:
    case 3101:
        readIdList(rd, false);
        break;
    case 5114:
    case 5115:
        readIdList(rd, true);
        break;
    case 2100:
    case 3100:
    case 5100:
    case 5101:
        readHistory(rd);
        break;
    case 3000:
        if (stepExists(rd))
            readEntities(rd, true);
        // Has to follow readEntities, since the bodies take their motion from the reference nodes'
        // values in the buffer.
        if (rd.kind == 1 && rd.whole && rd.s->hasDisplayBodies)
            displayBodies(rd);
        break;
    case -2:
        if (stepExists(rd))
            readEntities(rd, false);
        break;
    case -7:
    case -8:
        if (stepExists(rd))
            readFaces(rd);
        break;
    case 2000:
    case 4000:
    case 5116:
    case -4:
    case -5:
    case -6:
        // Section -4 means the values are laid out per section; without the section table the
        // spans would be unknown, so nothing is read.
        if (stepExists(rd) && (rd.section != -4 || rd.sect))
            readElements(rd);
        break;
    default:
        break;
    }
}

void vdm_odbReadDataset(vdm_ABALib* p, int idst, int ncols, const int* cols, void* values,
                        int64_t* offsets)
{
    try
    {
        vdm_odb_ReadDataset(p, idst, ncols, cols, (int*)values, (float*)values, (double*)values,
                            offsets);
    }
    catch (const vdm_odbapi::Exception& e)
    {
        p->ierr = SYS_ERROR_FILE;
        char buf[1024];
        // The message is copied and cut to at most 1023 characters before it is reported.
        snprintf(buf, sizeof buf, "%s", e.message().c_str());
        vut_reportError(vdm_odbread::kOp, SYS_ERROR_FILE, buf);
    }
    catch (...)
    {
        /* nothing may cross the kit's function table */
        p->ierr = SYS_ERROR_FILE;
        vut_reportError(vdm_odbread::kOp, SYS_ERROR_FILE, "");
    }
}
