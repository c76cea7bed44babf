/* vdm_femapres.cpp - results of FEMAP neutral files: output sets and
 * vectors of the block pass, their gathering into kit result datasets and
 * the reading of their values from the vectors' data lines. */
#include "vdm_attribute.h"
#include "vdm_auxtab.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_femaplib.h"
#include "vdm_femaplib_impl.h"
#include "vdm_femaptitles.h"
#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vdm_neutralfile.h"
#include "vdm_resultdef.h"
#include "vis_connect.h"
#include "vis_idtran.h"
#include "vis_midside.h"
#include "vsy_dictionary.h"
#include "vut_err.h"
#include "vut_string.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <unordered_map>
#include <vector>

namespace vdm_femapres
{
/* FEMAP analysis type -> kit analysis code */
int analysisCode(int type)
{
    // Several types share a code, so the kit code can't be turned back into the type: 4 and 5 both
    // give 6, which later selects "Frequency". A type not in the table, such as 13, gives -1; that
    // differs from code 0, which types 0, 6 and 8 give.
    static const int kCodes[][2] = {{0, 0}, {1, 1},  {2, 2},  {3, 4},  {4, 6},   {5, 6},
                                    {6, 0}, {7, 3},  {8, 0},  {9, 4},  {10, 1},  {11, 3},
                                    {12, 4}, {19, 4}, {20, 1}, {21, 4}};
    for (const auto& r : kCodes)
        if (r[0] == type)
            return r[1];
    return -1;
}

// The cast to unsigned char is needed because toupper is undefined for negative char values, which
// bytes above 127 become where char is signed.
std::string upper(const char* t)
{
    std::string u(t);
    for (char& c : u)
        c = (char)toupper((unsigned char)c);
    return u;
}

// Looks a title up without regard to case. The table is built on the first call and holds pointers
// into vdm_FEMAPTitles; emplace keeps the earlier row when two titles differ in case alone.
const vdm_FEMAPTitleRow* titleRow(const vdm_FEMAPOutVec& v)
{
    static const std::unordered_map<std::string, const vdm_FEMAPTitleRow*> table = [] {
        std::unordered_map<std::string, const vdm_FEMAPTitleRow*> m;
        for (const vdm_FEMAPTitleRow& r : vdm_FEMAPTitles)
            m.emplace(upper(r.title), &r);
        return m;
    }();
    // Wide titles are raw character units that may contain zero bytes, so comparing them as C
    // strings would stop early.
    if (v.widelen)
        return nullptr;
    auto it = table.find(upper(v.title));
    return it == table.end() ? nullptr : it->second;
}

/* what a vector's title gives its dataset */
struct Quantity
{
    int prefix = VDM_PREFIX_UNKNOWN;
    int nqual = 0;
    int qual[2] = {0, 0};
    char extra[96] = "";
    // n is the number of values at one place, c the component this vector supplies, counted from
    // 0, and s its section in the coding of vdm_FEMAPOutVec.section. The defaults describe a
    // scalar without a section.
    int n = 1, c = 0, s = 0;
    bool listed = false;
    std::string contents; /* of an unlisted title */
};

// A listed title takes prefix, qualifiers and component layout from its table row. An unlisted one
// keeps VDM_PREFIX_UNKNOWN and is told apart by extra, while contents carries the text for the
// "Contents" attribute.
Quantity quantity(vdm_FEMAPLibState* st, const vdm_FEMAPOutVec& v)
{
    Quantity q;
    const vdm_FEMAPTitleRow* r = titleRow(v);
    if (r)
    {
        q.listed = true;
        vdm_DatasetPrefixCode(r->prefix, &q.prefix);
        for (int k = 0; k < 2; k++)
            if (r->qual[k][0])
            {
                // Names that give no code are dropped, and nqual counts the codes actually stored,
                // so the array has no gaps.
                int code = vdm_QualCodeOf(r->qual[k]);
                if (code >= 0)
                    q.qual[q.nqual++] = code;
            }
        snprintf(q.extra, sizeof q.extra, "%s", r->extra);
        q.n = r->ncomp;
        q.c = r->comp;
        q.s = r->section;
        return q;
    }
    if (v.widelen)
    {
        // The key is the full 80-byte field, zeros included, exactly as vdm_FEMAPLibBlock451
        // stored it. A shorter key would miss the entry and give "Quantity-0"; the numbers handed
        // out there start at 1.
        std::string key(v.title, 80);
        auto it = st->widetitles.find(key);
        int num = it == st->widetitles.end() ? 0 : it->second;
        snprintf(q.extra, sizeof q.extra, "Quantity-%d", num);
        q.contents = q.extra;
    }
    else
    {
        // The name part holds at most 12 characters, so two long titles may shorten to the same
        // text; the whole title survives in contents.
        vut_copyShorten(v.title, 12, q.extra);
        q.extra[12] = '\0';
        q.contents = v.title;
    }
    return q;
}

/* a text attribute given a new value, or added when the dataset has none */
void setText(vdm_Dataset* ds, const char* name, const char* text)
{
    int idx = -1, n = 0;
    vdm_DatasetSearchAttribute(ds, name, 1, &idx, &n);
    vdm_Attribute* a = nullptr;
    if (n >= 1)
        vdm_DatasetGetAttribute(ds, idx, &a);
    if (!a)
    {
        vdm_DatasetAddAttributec(ds, name, text);
        return;
    }
    // The attribute is defined anew because the new text may have another length; the count
    // includes the terminating zero.
    vdm_AttributeDef(a, name, (int)strlen(text) + 1, 3);
    vdm_AttributeSetValue(a, text);
}

/* a set as block 450 would make it when a vector comes first */
vdm_FEMAPOutSet& setOf(vdm_FEMAPLibState* s, int id)
{
    // The references stay valid while further sets are added, since std::map doesn't move its
    // elements. The pointers to vectors kept in the dataset lists rely on the same property, so a
    // container that relocates its elements can't replace these maps.
    return s->sets[id];
}

int nonZero(const vdm_FEMAPOutVec& v, int upto)
{
    int n = 0;
    for (int k = 0; k < upto; k++)
        n += v.comp[k] != 0;
    return n;
}

/* the only component id is the vector's own, in whichever slot it stands:
   the vector is a result by itself */
bool onlyOwnId(const vdm_FEMAPOutVec& v)
{
    // For vector 7, ids {0, 7, 0, ...} pass, while {7, 8, 0, ...} fail on the count and {8, 0,
    // ...} on the comparison.
    if (nonZero(v, 20) != 1)
        return false;
    for (int k = 0; k < 20; k++)
        if (v.comp[k])
            return v.comp[k] == v.vecid;
    return false;
}

/* a vector that fills one component of a dataset by itself: not when a
   total vector took it in already, nor over a component that another
   vector fills (values at one place add up) */
void addOwnComponent(vdm_FEMAPVecList* l, vdm_FEMAPOutVec* v, int pos)
{
    for (const auto& item : l->items)
        if (item.first == v || item.second == pos)
            return;
    l->items.push_back({v, pos});
}

// Gathers the datasets of one output set. The datasets in dict belong to the Declarer until
// vdm_FEMAPLibDeclareResults appends them to the library, holds them aside or ends them on an
// abort.
struct Declarer
{
    vdm_FEMAPLib* p;
    vdm_FEMAPLibState* st;
    int setid;
    vdm_FEMAPOutSet* set;
    std::map<std::string, vdm_Dataset*> dict; /* key -> dataset of the set */
    int64_t elemnodes = 0;

    /* the complex and naming modes of a vector's part */
    void modes(int part, int* cplx, int* naming) const
    {
        bool together = (p->frame.convention & 0x100000) != 0;
        *naming = part == 0 ? 0 : (part == 1 || part == 3 ? 1 : 2);
        // With convention bit 0x100000 both halves of a complex result share a mode: real and
        // imaginary give 5, magnitude and phase 6. The value reader then stores two floats per
        // value. Without the bit the part number itself is the mode and the halves are separate
        // datasets.
        if (!together)
            *cplx = part;
        else
            *cplx = part == 0 ? 0 : (part == 1 || part == 3 ? 5 : 6);
    }

    /* loc 0 node, 1 element, 2 element node; the dataset under its key,
       made and completed when new */
    vdm_FEMAPVecList* find(int loc, const vdm_FEMAPOutVec& v, const Quantity& q, bool passA)
    {
        int cplx = 0, naming = 0;
        modes(v.part, &cplx, &naming);
        int namecode = (p->frame.convention & 0x100000) ? cplx : v.part;
        vdm_Dataset* ds = nullptr;
        int cat = 0;
        if (loc == 0 && !passA && set->analysis >= 0 &&
            (set->analysis == 2 || set->analysis == 6))
            cat = 2;
        // A nodal vector that stands alone becomes a scalar even if its title row lists more
        // components. Pass B therefore puts its values at position 0.
        int nval = loc == 0 && !passA ? 1 : q.n;
        // Lengths here assume one layer per element; defineSections corrects them later. For
        // element-node data, two 4-node elements with 6 values per node give elemnodes 8 and a
        // length of 48.
        if (loc == 0)
            vdm_DatasetDefResult(0, q.prefix, q.nqual, q.qual, q.extra, 0, namecode, 0, 0, nval,
                                 p->frame.numnode, setid, 0, 0, &ds);
        else if (loc == 1)
            vdm_DatasetDefResultE(0, q.prefix, q.nqual, q.qual, q.extra, 0, namecode, 0, 0, 0,
                                  nval, p->frame.numelem, setid, 0, 0, &ds);
        else
            vdm_DatasetDefResultEL(0, q.prefix, q.nqual, q.qual, q.extra, 0, namecode, 0, 0, 0,
                                   elemnodes * nval, nval, p->frame.numelem, setid, 0, 0, &ds);
        // The callers treat null as "no dataset" and go on to the next vector.
        if (!ds)
            return nullptr;
        char name[VDM_NAME_MAX];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DatasetInq(ds, name, &lrec, &nrow, &ncol, &type);
        char key[VDM_NAME_MAX + 32];
        // The last character is 1 for the imaginary or phase half and 0 otherwise. It keeps the
        // two halves apart when they have the same dataset name, and vdm_FEMAPLibDeclareResults
        // reads it back from the end of the key, so it must stay last.
        snprintf(key, sizeof key, "%d %s %d", setid, name, v.part > 2 ? 1 : 0);
        auto it = dict.find(key);
        if (it != dict.end())
        {
            // The new dataset served to learn the name. One with that key exists already, so this
            // one is ended and the vector joins the existing list.
            vdm_DatasetEnd(ds);
            void* obj = nullptr;
            vdm_DatasetGetObject(it->second, &obj);
            return (vdm_FEMAPVecList*)obj;
        }
        if (cat == 2)
            vdm_DatasetSetContents(ds, q.prefix, q.nqual, q.qual, q.extra, 2);
        if (q.prefix == VDM_PREFIX_UNKNOWN && !q.contents.empty())
            setText(ds, "Contents", q.contents.c_str());
        // The state owns the list and the dataset gets a plain pointer to it. The list is
        // allocated on its own, so its address holds while veclists grows, but it must outlive
        // every read of the dataset.
        st->veclists.emplace_back(new vdm_FEMAPVecList());
        vdm_FEMAPVecList* list = st->veclists.back().get();
        list->location = loc;
        list->cmode = cplx;
        vdm_DatasetSetObject(ds, list);
        dict[key] = ds;
        if (v.widelen)
        {
            /* the title's wide characters (four bytes each in the title)
               as the attribute's 16-bit units, with their terminator */
            int chars = (v.widelen - 2 < 80 ? v.widelen - 2 : 80) / 4;
            if (chars < 0)
                chars = 0;
            // widelen counts bytes including a 2-byte terminator. A length of 42 gives (42 - 2) /
            // 4 = 10 characters, hence 11 units or 22 bytes with the closing zero.
            std::vector<unsigned char> units((size_t)(chars + 1) * 2, 0);
            for (int i = 0; i < chars; i++)
            {
                units[(size_t)i * 2] = (unsigned char)v.title[4 * i];
                units[(size_t)i * 2 + 1] = (unsigned char)v.title[4 * i + 1];
            }
            vdm_Attribute* a = vdm_AttributeBegin();
            if (a)
            {
                vdm_AttributeDef(a, "DataSource", chars + 1, 13);
                vdm_AttributeSetValue(a, units.data());
                // The attribute counts before and after show whether the dataset took the
                // attribute. If the count is unchanged it still belongs to this code and is ended
                // here.
                int before = 0, after = 0;
                vdm_DatasetNumAttribute(ds, &before);
                vdm_DatasetAddAttribute(ds, a);
                vdm_DatasetNumAttribute(ds, &after);
                if (after == before)
                    vdm_AttributeEnd(a);
            }
        }
        else
            vdm_DatasetSetDataSource(ds, v.title);
        if (passA)
            vdm_DatasetSetTitles(ds, p->title, "", set->title, "");
        // The analysis code decides what the set's value means. Sets without a known analysis (-1)
        // fall under "Time" too.
        const char* step = (set->analysis == 2 || set->analysis == 6)
                               ? "Frequency"
                               : (set->analysis == 3 ? "LoadFactor" : "Time");
        vdm_DatasetAddAttributefv(ds, step, 1, &set->value);
        return list;
    }
};

// Collects what defineSections needs to know: the highest point number and one flag bit per fiber.
// Bottom and top vectors together leave fibers at 1 + 4 = 5. Section 0 changes nothing.
void noteSection(vdm_FEMAPVecList* l, int s)
{
    if (s > 0 && s > l->maxsect)
        l->maxsect = s;
    else if (s == -1)
        l->fibers |= 1;
    else if (s == -3)
        l->fibers |= 2;
    else if (s == -2)
        l->fibers |= 4;
}

/* section kind and count of a shell with fiber flags f */
int fiberEntry(int f)
{
    // Both tables are indexed by the fiber flags. Flags 5, bottom and top, give kind 2 with 2
    // layers, packed as (2 << 24) + 2. No flags give entry 1, which is kind 0 with one layer.
    // layerOf must agree with these kinds.
    static const int kind[8] = {0, 7, 1, 5, 8, 2, 6, 3};
    static const int count[8] = {1, 1, 1, 2, 1, 2, 2, 3};
    return f <= 0 || f > 7 ? 1 : (kind[f] << 24) + count[f];
}

// Gives each element its section entry, links the section table to the dataset and lengthens the
// record to match. It has to run after both passes, when maxsect and fibers are final.
void defineSections(vdm_FEMAPLib* p, vdm_Dataset* ds, vdm_FEMAPVecList* l)
{
    vdm_FEMAPLibState* st = p->st;
    int ne = p->frame.numelem;
    vis_IdTran* sect = vis_IdTranBegin();
    if (!sect)
        return;
    vis_IdTranDef(sect, ne);
    l->sections.assign((size_t)ne, 1);
    int64_t total = 0;
    for (int e = 1; e <= ne; e++)
    {
        int fea = 0;
        // Elements of type 2 take their layers from the fibers and those of type 4 from the
        // highest point number; others keep a single layer.
        vis_ConnectElemAssoc(p->own, 0, 1, &e, &fea);
        int entry = 1;
        if (fea == 2)
            entry = fiberEntry(l->fibers);
        else if (fea == 4)
            entry = l->maxsect > 0 ? l->maxsect : 1;
        l->sections[(size_t)e - 1] = entry;
        vis_IdTranSetId(sect, e, entry);
        // The low 24 bits are the layer count, the high bits the kind. A 4-node shell with bottom
        // and top adds 2 * 4 = 8 rows in an element-node dataset, but 2 in an element one.
        int m = entry & 0xffffff;
        int nn = 1;
        if (l->location == 2)
            vis_ConnectNumElemNode(p->own, e, &nn);
        total += (int64_t)m * nn;
    }
    char name[VDM_NAME_MAX];
    vdm_LibraryDefElemSect(p->frame.library, st->sectdict, &st->numsect, sect, ne, 0, name, NULL,
                           NULL);
    vdm_DatasetAddAttributec(ds, "Link.Section", name);
    char dname[VDM_NAME_MAX];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(ds, dname, &lrec, &nrow, &ncol, &type);
    // The reader takes the record length as the limit of its output, so values of the further
    // layers would be dropped if the length still counted one layer per element.
    vdm_DatasetSetLenRec(ds, total * nrow);
    vis_IdTranEnd(sect);
}
} // namespace vdm_femapres

void vdm_FEMAPLibBlock450(vdm_FEMAPLib* p)
{
    using namespace vdm_femapres;
    vdm_NeutralFile* nf = p->nf;
    // r is the line, within the block, where the next set begins. The loop ends at the first line
    // that has no integer to read.
    for (int r = 1;;)
    {
        int id = 0;
        if (vdm_NeutralFileInteger(nf, r, 0, &id) != 0)
            return;
        // An id met before keeps its entry: the header values are replaced where they can be read,
        // and vectors already stored under it stay.
        vdm_FEMAPOutSet& set = setOf(p->st, id);
        /* set titles may be up to 255 bytes: read whole, kept cut */
        char scratch[2 * VDM_NEUTRAL_LINE + 8];
        memset(scratch, 0, sizeof scratch);
        if (vdm_NeutralFileText(nf, r + 1, scratch) == 0)
        {
            // The cut at 83 bytes leaves room for the terminator in the 84-byte title.
            size_t n = strnlen(scratch, 83);
            while (n > 0 && scratch[n - 1] == ' ')
                n--;
            memcpy(set.title, scratch, n);
            set.title[n] = '\0';
        }
        int type = 0;
        vdm_NeutralFileInteger(nf, r + 2, 1, &type);
        set.analysis = analysisCode(type);
        double value = 0.0;
        vdm_NeutralFileDouble(nf, r + 3, 0, &value);
        set.value = (float)value;
        int k = 0;
        if (vdm_NeutralFileInteger(nf, r + 4, 0, &k) != 0)
            return;
        if (k < 0)
            k = 0;
        // The five fixed lines are followed by k counted lines and, from version 11.0, one more.
        // With k = 2 the next part starts at r + 7 in version 10 and at r + 8 in version 11.
        r = r + 5 + k + (p->version >= 11.0 ? 1 : 0);
        if (p->version >= 11.2)
        {
            // From version 11.2 a list of integers of unknown length follows. It is read through
            // to its -1, or the next set would be sought in the middle of it.
            for (;;)
            {
                int v = 0;
                if (vdm_NeutralFileInteger(nf, r, 0, &v) != 0)
                    return;
                r++;
                if (v == -1)
                    break;
            }
            if (p->version >= 11.3)
                r++;
        }
    }
}

// Stores the header of each vector and the place of its data lines, but none of the values;
// vdm_FEMAPLibReadDatasetPart returns to that place when a dataset is read.
bool vdm_FEMAPLibBlock451(vdm_FEMAPLib* p)
{
    using namespace vdm_femapres;
    vdm_NeutralFile* nf = p->nf;
    vdm_FEMAPLibState* st = p->st;
    for (int r = 1;;)
    {
        int head[2] = {0, 0};
        if (vdm_NeutralFileIntegers(nf, r, 0, 2, head) != 0)
            return true;
        vdm_FEMAPOutVec& v = setOf(st, head[0]).vectors[head[1]];
        // A vector that comes twice is reset first, so the later one replaces the earlier without
        // leftover ids or title bytes.
        v = vdm_FEMAPOutVec();
        /* a vector the file ends in lost values: it is left out, not
           shown with the ones it lost as zeros */
        auto ended = [&]()
        {
            if (vdm_NeutralFileCut(nf))
                setOf(st, head[0]).vectors.erase(head[1]);
            // A cut file is not an error here: the vectors read before it remain usable. After the
            // erase v refers to nothing, so callers of this lambda must return at once.
            return true;
        };
        v.setid = head[0];
        v.vecid = head[1];
        char scratch[2 * VDM_NEUTRAL_LINE + 8];
        memset(scratch, 0, sizeof scratch);
        // The result tells the kind of text: 0 for 8-bit, a positive byte count for wide
        // characters, negative for failure. A failure in a file that isn't cut ends the reading
        // with SYS_ERROR_FILE.
        int t = vdm_NeutralFileText(nf, r + 1, scratch);
        if (t < 0 && vdm_NeutralFileCut(nf))
            return ended();
        if (t < 0)
        {
            setOf(st, head[0]).vectors.erase(head[1]);
            vut_reportError("vdm_FEMAPLibOpen", SYS_ERROR_FILE, "Invalid string in blockid= 451");
            p->frame.ierr = SYS_ERROR_FILE;
            return false;
        }
        if (t == 0)
        {
            /* titles of up to 255 bytes go into an 80-character field */
            size_t n = strnlen(scratch, 80);
            while (n > 0 && scratch[n - 1] == ' ')
                n--;
            memcpy(v.title, scratch, n);
        }
        else
        {
            v.widelen = t;
            memcpy(v.title, scratch, t - 2 < 80 ? (size_t)(t - 2) : 80);
            // Different wide titles are numbered from 1 in order of appearance, and a repeated
            // title keeps its number. The number becomes the "Quantity-" name.
            std::string key(v.title, 80);
            if (!st->widetitles.count(key))
            {
                int next = (int)st->widetitles.size() + 1;
                st->widetitles[key] = next;
            }
        }
        // The 20 component ids stand on two lines of ten. Line r + 2 is passed over.
        vdm_NeutralFileIntegers(nf, r + 3, 0, 10, v.comp);
        vdm_NeutralFileIntegers(nf, r + 4, 0, 10, v.comp + 10);
        // From version 10.0 one more line precedes the type line. The data lines thus begin at r +
        // 7 before that version and at r + 8 from it on.
        int l = p->version < 10.0 ? r + 4 : r + 5;
        int f[4] = {0, 0, 0, 0};
        vdm_NeutralFileIntegers(nf, l + 1, 0, 4, f);
        v.outtype = f[2];
        v.enttype = f[3];
        if (vdm_NeutralFileIntegers(nf, l + 2, 0, 3, f) != 0)
            return ended();
        v.direction = f[1];
        v.centroid = f[2];
        // The position must be taken right after line l + 2 is read and before any data line,
        // because the value reader counts its lines from here.
        vdm_NeutralFileTell(nf, &v.position);
        vdm_NeutralFileGetLineNum(nf, &v.linenum);
        // Looks for the closing -1 and leaves r on the line after it, where the next vector
        // begins.
        for (r = l + 3;;)
        {
            int id = 0;
            if (vdm_NeutralFileInteger(nf, r, 0, &id) != 0)
                return ended();
            r++;
            if (id == -1)
                break;
        }
    }
}

// Sorts the vectors into datasets in two passes: totals first claim their components, then what is
// left stands alone. The done flag keeps a claimed vector from getting a dataset of its own.
// Nothing reaches the library before both passes are through, so an abort can still end every
// dataset.
bool vdm_FEMAPLibDeclareResults(vdm_FEMAPLib* p)
{
    using namespace vdm_femapres;
    vdm_FEMAPLibState* st = p->st;
    if (st->sets.empty())
        return true;
    if (!st->sectdict)
        st->sectdict = vsy_DictionaryBegin();
    /* complex parts from the vector ids */
    for (auto& sp : st->sets)
        for (auto& vp : sp.second.vectors)
        {
            vdm_FEMAPOutVec& v = vp.second;
            int id = v.vecid;
            // The id range tells the part: 10000005 is the phase of vector 5, which thereby
            // becomes a magnitude; 20000005 is a real and 30000005 an imaginary part. Ids rise
            // through the map, so vector 5 has been visited before its phase marks it.
            if (id > 10000000 && id <= 20000000)
            {
                v.part = 4;
                auto m = sp.second.vectors.find(id - 10000000);
                if (m != sp.second.vectors.end())
                {
                    m->second.part = 2;
                    m->second.partner = 1;
                }
            }
            else if (id > 20000000 && id <= 30000000)
            {
                v.part = 1;
                v.partner = 1;
            }
            else if (id > 30000000 && id <= 40000000)
                v.part = 3;
        }
    // Counts the nodes of all elements, a shared node once per element. Element-node datasets need
    // it for their length.
    int64_t elemnodes = 0;
    for (int e = 1; e <= p->frame.numelem; e++)
    {
        int nn = 0;
        vis_ConnectNumElemNode(p->own, e, &nn);
        elemnodes += nn;
    }
    std::vector<Declarer> decl;
    for (auto& sp : st->sets)
    {
        Declarer d{p, st, sp.first, &sp.second, {}, elemnodes};
        decl.push_back(d);
    }
    auto component = [](vdm_FEMAPOutSet* set, int id) -> vdm_FEMAPOutVec* {
        auto it = set->vectors.find(id);
        return it == set->vectors.end() ? nullptr : &it->second;
    };
    struct OwnComponent
    {
        vdm_FEMAPVecList* list;
        vdm_FEMAPOutVec* vec;
        int pos;
    };
    // Vectors that supply their own values wait here until the totals of all sets have placed
    // theirs, so that addOwnComponent can see which positions are taken.
    std::vector<OwnComponent> own;
    /* pass A: vectors that gather their components */
    for (Declarer& d : decl)
        for (auto& vp : d.set->vectors)
        {
            vdm_FEMAPOutVec& v = vp.second;
            if (v.done)
                continue;
            if (v.enttype == 7)
            {
                snprintf(p->frame.text, sizeof p->frame.text, "%s", v.title);
                if (p->frame.progress)
                    p->frame.progress(p, p->frame.progressdata);
                if (p->frame.abort)
                {
                    // The request is used up here, so that a later run doesn't stop on it.
                    p->frame.abort = 0;
                    for (Declarer& x : decl)
                        for (auto& kv : x.dict)
                            vdm_DatasetEnd(kv.second);
                    return false;
                }
                Quantity q = quantity(st, v);
                if (!q.listed)
                    q.n = (v.comp[0] && v.comp[1] && v.comp[2]) ? 3 : 1;
                // Scalars are left for pass B; done stays 0 so that they are still found there.
                if (q.n == 1)
                    continue;
                v.done = 1;
                vdm_FEMAPVecList* l = d.find(0, v, q, true);
                if (!l)
                    continue;
                /* a listed component without component ids (a lone "T2
                   Velocity") holds its own values; the totals of the set
                   place theirs first */
                if (nonZero(v, 3) == 0)
                    own.push_back({l, &v, q.c});
                // Component i goes to position q.c + i. An id that names no vector in this set is
                // passed over and its position gets no values from this total.
                for (int i = 0; i < 3; i++)
                {
                    vdm_FEMAPOutVec* c = v.comp[i] ? component(d.set, v.comp[i]) : nullptr;
                    if (!c)
                        continue;
                    c->done = 1;
                    c->section = v.section;
                    l->items.push_back({c, q.c + i});
                }
            }
            else if (v.enttype == 8 && (v.comp[0] != 0 || v.direction == 2 || v.direction == 3))
            {
                if (onlyOwnId(v))
                    continue;
                v.done = 1;
                Quantity q = quantity(st, v);
                if (!q.listed)
                    q.n = 1, q.c = 0, q.s = 0;
                v.section = q.s;
                vdm_FEMAPVecList* l = d.find(2, v, q, true);
                if (!l)
                    continue;
                noteSection(l, v.section);
                for (int i = 0; i < 20; i++)
                {
                    vdm_FEMAPOutVec* c = v.comp[i] ? component(d.set, v.comp[i]) : nullptr;
                    if (!c)
                        continue;
                    c->done = 1;
                    c->section = v.section;
                    // The position packs corner and component. With 6 values per node, corner 3
                    // and component 2 give 3 * 6 + 2 = 20; the reader gets them back as 20 / 6 = 3
                    // and 20 % 6 = 2.
                    l->items.push_back({c, i * q.n + q.c});
                }
            }
        }
    for (const OwnComponent& o : own)
        addOwnComponent(o.list, o.vec, o.pos);
    /* pass B: vectors that stand alone */
    for (Declarer& d : decl)
        for (auto& vp : d.set->vectors)
        {
            vdm_FEMAPOutVec& v = vp.second;
            if (v.done)
                continue;
            v.done = 1;
            // A vector that names other vectors but was not taken up in pass A, such as a nodal
            // one with a single value, gets no dataset.
            if (nonZero(v, 20) != 0 && !onlyOwnId(v))
                continue;
            Quantity q = quantity(st, v);
            if (!q.listed)
                q.n = 1, q.c = 0, q.s = 0;
            v.section = q.s;
            vdm_FEMAPVecList* l;
            if (v.enttype == 8)
                l = d.find(1, v, q, false);
            else
            {
                q.c = 0;
                l = d.find(0, v, q, false);
            }
            if (!l)
                continue;
            l->items.push_back({&v, v.enttype == 8 ? q.c : 0});
            noteSection(l, v.section);
        }
    /* element sections, then the datasets set by set in key order */
    for (Declarer& d : decl)
        for (auto& kv : d.dict)
        {
            void* obj = nullptr;
            vdm_DatasetGetObject(kv.second, &obj);
            vdm_FEMAPVecList* l = (vdm_FEMAPVecList*)obj;
            // Nodal datasets have no layers, and without a shell or beam, or any section seen, one
            // layer per element is enough.
            if (p->sectflag && l->location != 0 && (l->maxsect || l->fibers))
                defineSections(p, kv.second, l);
            // When complex halves are kept together, the second half isn't shown in the library.
            // It is held under its dataset name and is ended by vdm_FEMAPLibFreeResults.
            bool held = (p->frame.convention & 0x100000) && kv.first.back() == '1';
            if (held)
            {
                char name[VDM_NAME_MAX];
                int64_t lrec = 0;
                int nrow = 0, ncol = 0, type = 0;
                vdm_DatasetInq(kv.second, name, &lrec, &nrow, &ncol, &type);
                auto old = st->partners.find(name);
                if (old != st->partners.end())
                    vdm_DatasetEnd(old->second);
                st->partners[name] = kv.second;
            }
            else
                vdm_LibraryAppendDataset(p->frame.library, kv.second);
        }
    return true;
}

void vdm_FEMAPLibFreeResults(vdm_FEMAPLibState* s)
{
    if (!s)
        return;
    for (auto& kv : s->partners)
        vdm_DatasetEnd(kv.second);
    s->partners.clear();
    if (s->sectdict)
    {
        // A null key marks the end of the iteration. The section tables in the dictionary are
        // ended one by one before the dictionary itself.
        vsy_DictionaryInitIter(s->sectdict);
        for (;;)
        {
            char* key = nullptr;
            void* v = nullptr;
            vsy_DictionaryNextIter(s->sectdict, &key, &v);
            if (!key)
                break;
            if (v)
                vis_IdTranEnd((vis_IdTran*)v);
        }
        vsy_DictionaryEnd(s->sectdict);
    }
    s->sectdict = nullptr;
}

namespace vdm_femapres
{
/* the layer of a vector's section in an element of section kind k */
int layerOf(int vsect, int kind, int prev)
{
    // Points count from 1 and layers from 0. The fiber cases below mirror the kinds of fiberEntry;
    // where an element lacks the wanted fiber, prev is returned and the caller limits it to the
    // element's layers.
    if (vsect >= 1)
        return vsect - 1;
    if (vsect == -1)
        return 0;
    // The middle is the first layer where no bottom precedes it (kinds 1 and 6) and the second
    // where one does (kinds 3 and 5).
    if (vsect == -3)
    {
        if (kind == 0 || kind == 6)
            return kind == 6 ? 0 : prev;
        if (kind == 1)
            return 0;
        if (kind == 3 || kind == 5)
            return 1;
        return prev;
    }
    // The top is the last layer: 1 after one other fiber (kinds 2 and 6), 2 after two (kind 3),
    // and 0 alone (kind 8).
    if (vsect == -2)
    {
        if (kind == 2 || kind == 6)
            return 1;
        if (kind == 3)
            return 2;
        if (kind == 8)
            return 0;
        return prev;
    }
    return prev;
}
} // namespace vdm_femapres

bool vdm_FEMAPLibReadDatasetPart(vdm_FEMAPLib* p, vdm_Dataset* d, int part, void* values)
{
    using namespace vdm_femapres;
    void* obj = nullptr;
    vdm_DatasetGetObject(d, &obj);
    if (!obj)
        return false;
    vdm_FEMAPVecList* l = (vdm_FEMAPVecList*)obj;
    char name[VDM_NAME_MAX];
    int64_t lrec = 0;
    int n = 0, ncol = 0, type = 0;
    vdm_DatasetInq(d, name, &lrec, &n, &ncol, &type);
    // Modes 5 and 6 interleave two floats per value, and A is the floats in one row. With n = 3
    // and f = 2, A is 6, and the second part of component 2 stands at 2 * 2 + 1 = 5.
    int f = (l->cmode == 5 || l->cmode == 6) ? 2 : 1;
    int64_t A = (int64_t)n * f;
    float* out = (float*)values;
    int64_t total = lrec * f;
    // The second part is read into the same buffer, so clearing it again would wipe out the first
    // part's values.
    if (part == 0)
    {
        // With mode1 set, places start as all-ones bits, which mark them as unset; otherwise they
        // start as zeros.
        if (p->frame.mode1)
            memset(out, 0xff, (size_t)total * sizeof(float));
        else
            memset(out, 0, (size_t)total * sizeof(float));
    }
    vis_Connect* m = p->own;
    int ne = p->frame.numelem;
    bool sectioned = !l->sections.empty();
    /* where each element's values begin, counted in values */
    std::vector<int64_t> start((size_t)ne + 1, 0);
    std::vector<int> nns((size_t)ne + 1, 0);
    if (l->location != 0)
    {
        // Elements differ in nodes and layers, so their offsets are summed up in index order. An
        // element-node entry with 4 nodes, 2 layers and A = 6 moves the next element on by 48.
        int64_t at = 0;
        for (int e = 1; e <= ne; e++)
        {
            int nn = 1;
            vis_ConnectNumElemNode(m, e, &nn);
            nns[(size_t)e] = nn;
            start[(size_t)e] = at;
            int mm = sectioned ? (l->sections[(size_t)e - 1] & 0xffffff) : 1;
            at += (l->location == 2 ? (int64_t)nn : 1) * mm * A;
        }
    }
    // The data lines carry FEMAP ids while the output goes by index. One of the two maps is
    // filled, depending on the dataset's location.
    std::unordered_map<int, int> nodeix, elemix;
    for (int i = 1; i <= p->frame.numnode && l->location == 0; i++)
    {
        int id = 0;
        vis_IdTranGetId(p->nodeids, i, &id);
        nodeix.emplace(id, i);
    }
    for (int i = 1; i <= ne && l->location != 0; i++)
    {
        int id = 0;
        vis_IdTranGetId(p->elemids, i, &id);
        elemix.emplace(id, i);
    }
    // Turns unset places of a touched node or element into zeros, so that sums can start there;
    // untouched ones stay marked. The bits are compared because all-ones is a NaN, which is
    // unequal even to itself.
    auto unsetToZero = [&](int64_t from, int64_t count) {
        if (!p->frame.mode1)
            return;
        for (int64_t k = from; k < from + count && k < total; k++)
        {
            uint32_t bits;
            memcpy(&bits, &out[k], 4);
            if (bits == 0xffffffffu)
                out[k] = 0.0f;
        }
    };
    // Values are added, not stored, so two vectors at one place sum up. Offsets outside the record
    // are ignored.
    auto add = [&](int64_t k, double value) {
        if (k >= 0 && k < total)
            out[k] += (float)value;
    };
    vdm_NeutralFile* nf = p->nf;
    for (const auto& item : l->items)
    {
        const vdm_FEMAPOutVec* v = item.first;
        int pos = item.second;
        vdm_NeutralFileSeek(nf, v->position);
        vdm_NeutralFileSetLineNum(nf, v->linenum);
        vdm_NeutralFileSetRecLine(nf, 0);
        int layer = 0;
        for (int r = 1;; r++)
        {
            int id = 0;
            double value = 0.0;
            if (vdm_NeutralFileInteger(nf, r, 0, &id) != 0 || id == -1)
                break;
            vdm_NeutralFileDouble(nf, r, 1, &value);
            if (l->location == 0)
            {
                auto it = nodeix.find(id);
                if (it == nodeix.end())
                    continue;
                int64_t b = A * (it->second - 1);
                unsetToZero(b, A);
                add(b + (int64_t)f * pos + part, value);
                continue;
            }
            auto it = elemix.find(id);
            if (it == elemix.end())
                continue;
            int e = it->second;
            int entry = sectioned ? l->sections[(size_t)e - 1] : 1;
            int mm = entry & 0xffffff;
            // A layer that this element's kind doesn't settle is carried over from the element
            // before, then limited to the layers present here.
            layer = layerOf(v->section, entry >> 24, layer);
            if (layer >= mm)
                layer = mm - 1;
            // In a dataset with section points, a vector without a section holds for the whole
            // section, so its value goes to every layer.
            bool every = l->maxsect > 0 && v->section == 0 && sectioned;
            int64_t b = start[(size_t)e];
            if (l->location == 1)
            {
                unsetToZero(b, mm * A);
                if (every)
                    for (int j = 0; j < mm; j++)
                        add(b + A * j + (int64_t)f * pos + part, value);
                else
                    add(b + A * layer + (int64_t)f * pos + part, value);
                continue;
            }
            /* element-node values: corner q of the vector's position */
            int q = pos / n, compoff = (pos % n) * f;
            int nn = nns[(size_t)e];
            int topo = -1;
            // The topology's slot table turns a FEMAP corner into a kit node position. Without a
            // table the corner number is used directly, if the element has that many nodes.
            vis_ConnectElemAssoc(m, 37, 1, &e, &topo);
            const int* slot = vdm_FEMAPTopologySlots(topo);
            int k = -1;
            if (slot)
            {
                /* a corner beyond the row's 20 slots or on an unused slot
                   has no place in the element */
                if (q < 20 && slot[q] > 0 && slot[q] <= nn)
                    k = slot[q] - 1;
            }
            else if (q < nn)
                k = q;
            else
            {
                // The dataset is still a result dataset, so the return value is true; the failure
                // is told through ierr. Values placed so far stay in the buffer.
                char text[96];
                snprintf(text, sizeof text, "Result at node= %d for element= %d", q + 1, id);
                vut_reportError("vdm_FEMAPLibReadDataset", SYS_ERROR_FORMAT, text);
                p->frame.ierr = SYS_ERROR_FORMAT;
                return true;
            }
            if (k < 0)
                continue;
            // Rows run through the nodes of one layer before the next layer. For 4 nodes, layer 1
            // and node 2 the row is 4 * 1 + 2 = 6 from the element's start.
            unsetToZero(b, (int64_t)nn * mm * A);
            if (every)
                for (int j = 0; j < mm; j++)
                    add(b + ((int64_t)k + (int64_t)j * nn) * A + compoff + part, value);
            else
                add(b + ((int64_t)nn * layer + k) * A + compoff + part, value);
        }
    }
    // Midside values are interpolated from complete data: a complex dataset waits for its second
    // part, and A then covers both parts in one step.
    if (l->location == 2 && (f == 1 || part == 1))
    {
        std::vector<double> tmp;
        for (int e = 1; e <= ne; e++)
        {
            int shape = 0, maxi = 0, maxj = 0, maxk = 0;
            vis_ConnectTopology(m, e, &shape, &maxi, &maxj, &maxk);
            if (maxi != 3)
                continue;
            int nn = nns[(size_t)e];
            int64_t b = start[(size_t)e];
            if (b + (int64_t)nn * A > total)
                continue;
            tmp.assign(out + b, out + b + (int64_t)nn * A);
            vis_ElemInterpMidside(shape, maxi, maxj, maxk, (int)A, tmp.data());
            for (int64_t k = 0; k < (int64_t)nn * A; k++)
                out[b + k] = (float)tmp[(size_t)k];
        }
    }
    return true;
}
