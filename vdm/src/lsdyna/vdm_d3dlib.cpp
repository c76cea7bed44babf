/* vdm_d3dlib.cpp - reader of LS-DYNA state databases: open, control words,
 * geometry, the state walk, remeshed families and dataset reading. */
#include "vdm_d3dlib.h"

#include "vdm_auxtab.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_meshdef.h"
#include "vdm_nametab.h"
#include "vdm_readutil.h"
#include "vdm_resultdef.h"
#include "vis_connect.h"
#include "vis_d3dfwt.h"
#include "vis_gprop.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_dictionary.h"
#include "vsy_vector.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <new>
#include <string>
#include <algorithm>
#include <memory>
#include <vector>

namespace vdm_d3dlib_detail
{
/* a dictionary of support lists by dataset name, ending the copies it holds */
template <class T, void (*End)(T*)> struct DictEnd
{
    // unique_ptr calls this for a non-null dictionary. The dictionary stores plain void pointers
    // and cannot tell what they point to, so the End parameter names the function that ends one
    // value. The values must go before the dictionary, which is the one place that still lists
    // them.
    void operator()(vsy_Dictionary* d) const
    {
        vsy_DictionaryInitIter(d);
        for (;;)
        {
            char* key = NULL;
            void* value = NULL;
            vsy_DictionaryNextIter(d, &key, &value);
            if (!key)
                break;
            // An entry with a null value is passed over, so End is handed real objects only.
            if (value)
                End((T*)value);
        }
        vsy_DictionaryEnd(d);
    }
};
// A deleter of a unique_ptr does not run on null, so an Impl that declared no histories needs
// nothing here. Assigning a fresh Impl on a second open ends the dictionaries of the first one by
// move assignment.
template <class T, void (*End)(T*)>
using SupportDict = std::unique_ptr<vsy_Dictionary, DictEnd<T, End>>;

/* what Open derives from the control words, and the model objects */
struct Impl
{
    // A raw pointer that ~Impl does not end: Open ends it before it assigns a fresh Impl over this
    // one, and Term ends it before the delete. Any other place that replaces the Impl has to do
    // the same.
    vis_GProp* gprop = nullptr;
    // The last digit of tempflag gives the temperature block: 1 is one value per node, 2 is one
    // value and three fluxes, another non-zero digit is three values and three fluxes. A magnitude
    // of ten or more adds one further word per node. So 12 means 1 + 3 + 1 = 5 words.
    int tempflag = 0, dispflag = 0, velflag = 0, accflag = 0;
    int numglobal = 0;
    int nsph = 0;
    // Holds a header word at first; declareElementWords replaces it with its own count of shells
    // of material type 20, which is the number the reading code relies on.
    int rigid = 0;
    // 0: the states hold no deletion block, 1: one word per node, 2: one word per structural
    // element.
    int delopt = 0;
    // Solids, thick shells, beams and shells together. In the mesh the SPH elements are numbered
    // from numstruct + 1.
    int numstruct = 0;
    // Set when the header gives the number of solids as a negative value; two extra node words per
    // solid then follow the connectivity.
    int tenflag = 0;
    int n20 = 0;
    // 2 when the block in the place of the velocities is declared as a temperature gradient, else
    // 1.
    int velsel = 1;
    int numalemat = 0;
    int fluidgroups = 0, fluidmass = 0;
    // Two codings share this word: from 1000000 up it announces particle groups, below that its
    // last three digits count the airbags.
    int particlecode = 0;
    int numpgroups = 0, pgroupwords = 0;
    // At most ten groups of at most sixteen words. readHeaderBlocks tests both limits before it
    // reads into the array.
    int pgroup[10][16] = {};
    int numsphflags = 0;
    int sphflags[11] = {};
    // First word of each flag's values within a particle's record, counted from 1 because word 0
    // of the record comes before the first flag.
    int sphoffset[11] = {};
    int sphreclen = 0;
    int numairbags = 0;
    // As the code uses them: [0] chooses 5 or 4 geometry words per airbag, [1] is the number of
    // words per particle, [2] the number of particle records in a state, and [3] adds to the
    // number of names in the header.
    int airbag[4] = {};
    int extcode = 0, numext = 0;
    // Words per state for the nodes of extension blocks. They are skipped between the
    // accelerations and the element block.
    int extnodewords = 0;
    /* nodes of the file's own blocks: the states' node blocks hold these,
       the nodes of extension blocks come after them in the mesh */
    int filenp = 0;
    std::vector<int> extblocks; /* per block: type, words per state */
    // Words of one state's element block. Shells of material type 20 are left out of it, since
    // they have no record there.
    int64_t elemwords = 0;
    /* per element, until the geometry is read and they are set whole: the
       values of the types in kStagedAssoc */
    std::vector<int> staged[6];
    // Material type by material number, mat - 1 being the index. The numbers are those of the
    // connectivity, before applySortedMaterials changes the mesh's copy.
    std::vector<int> mattype;
    // Material of each shell as the connectivity gives it. It stays in that numbering, because
    // mattype is looked up by it.
    std::vector<int> shellmat;
    std::vector<int> alemat;
    std::vector<int> matids;
    std::vector<int> sortedmat; /* sort flag negative: material renumbering */
    // One entry per state found. The side files use it too: indexNcforc matches its blocks to
    // these times.
    std::vector<float> times;
    /* the datasets of the state being walked: they join the library only
       when the state is whole */
    bool deferring = false;
    // Owned here until keepState hands them to the library or cutShort ends them.
    std::vector<vdm_Dataset*> pending;
    std::vector<float> globals;
    int numstate = 0;
    int64_t familywords = 0;         /* what any count must fit in */
    int64_t secttotal[2] = {-1, -1}; /* sections of all elements: stresses, strains */
    // Where the element block of the state being walked begins. walkStates sets both values before
    // it calls defElemDatasets, which copies them into each location record.
    int elemmember = 0;
    int64_t elemoffset = 0; /* of the current state's element block */
    std::vector<float> elembuf; /* pieces of an element block being read */
    /* time-history database: listed entities, their lists and the states */
    std::vector<int> hnodes, hsolids, hresult, hsect, hshells, hsurface;
    int hnsolid = 0, hnbeam = 0, hnshell = 0, hntshell = 0;
    // A location record keeps an index into this vector, so entries are appended and not moved.
    std::vector<std::vector<int>> lists; /* the entities of each history */
    /* the support datasets of the histories, each declared once: entity
       lists (nodes and elements), step numbers and times, by name */
    SupportDict<vis_IdTran, vis_IdTranEnd> indexdict;
    SupportDict<vsy_IntVec, vsy_IntVecEnd> stepdict;
    SupportDict<vsy_DblVec, vsy_DblVecEnd> timedict;
    int numnodeindex = 0, numelemindex = 0, numsteps = 0, numtimes = 0;
    std::string histstep, histtime; /* the names the histories link to */
    /* "swforc": values of the blocks with data, 3 per weld and block */
    int numwelds = 0, numwblocks = 0;
    std::vector<float> wvalues;
    // Start of the first state of a history family. Each history is read from here by walking
    // through the states.
    int hmember = 0;
    int64_t hoffset = 0;
    // Words per state of the node and element blocks, leading words included.
    int64_t hnodewords = 0, helemwords = 0;
    int64_t helemnodes = 0; /* nodes of the listed sectioned elements */
    // Keeps the part names from being looked for a second time in the same open.
    bool partsread = false;
};

Impl* impl(vdm_D3DLib* p)
{
    // May return null: Init allocates with nothrow, and Open refuses to go on without the object.
    return static_cast<Impl*>(p->impl);
}

// In the order of the first six global values of a state; addStateAttributes pairs name k with
// value k.
const char* kGlobalNames[6] = {"KineticEnergy", "StrainEnergy", "TotalEnergy",
                               "XMomentum",     "YMomentum",    "ZMomentum"};

void fail(vdm_D3DLib* p, const char* op, int code, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));
// The text is built here, cut at 1023 characters, and passed on through "%s". A percent sign in a
// file name is therefore not taken for a format a second time.
void fail(vdm_D3DLib* p, const char* op, int code, const char* fmt, ...)
{
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    vdm_ReadFrameFail(&p->frame, op, code, "%s", text);
}

void reverse(unsigned char* b, int n)
{
    // Swaps in pairs from both ends: bytes 1 2 3 4 become 4 3 2 1. An odd middle byte would stay
    // where it is.
    for (int i = 0; i < n / 2; i++)
    {
        unsigned char t = b[i];
        b[i] = b[n - 1 - i];
        b[n - 1 - i] = t;
    }
}

int32_t int32At(const unsigned char* b)
{
    // Copied with memcpy because b need not be aligned for an int.
    int32_t v;
    memcpy(&v, b, 4);
    return v;
}

bool isDim(int32_t v)
{
    // The values accepted in control word 15. With the bytes in the wrong order a 4 reads as
    // 0x04000000, so this one test also settles the byte order.
    return v == 4 || v == 5 || v == 7;
}

/* a*b+c in 64 bits; false on overflow or a negative factor */
bool checkedMulAdd(int64_t a, int64_t b, int64_t c, int64_t* r)
{
    // c arrives by value, so a caller may pass the same variable as c and as the result, as
    // declareElementWords does to add up its sum. After a false return *r must not be used.
    if (a < 0 || b < 0 || c < 0)
        return false;
    int64_t m;
    if (__builtin_mul_overflow(a, b, &m))
        return false;
    return !__builtin_add_overflow(m, c, r);
}

/* a block of n words must lie in the family before anything is made for it */
bool fits(vdm_D3DLib* p, int64_t words)
{
    // Bounds the size and not the position: a block that passes may still run past the end, and
    // then the read itself fails. Zero words fit.
    return words >= 0 && words <= impl(p)->familywords;
}

bool readInts(vdm_D3DLib* p, int64_t n, int* dest)
{
    // The family delivers one 32-bit value per file word, whatever the word size of the file, so
    // dest needs n ints. The 1 asks for integer words, where readReals asks with 2 for real ones.
    int st = 0;
    vdm_D3DFamilyRead(&p->family, n, 1, dest, &st);
    return st == 0;
}

bool readReals(vdm_D3DLib* p, int64_t n, float* dest)
{
    int st = 0;
    vdm_D3DFamilyRead(&p->family, n, 2, dest, &st);
    return st == 0;
}

bool skipWords(vdm_D3DLib* p, int64_t n)
{
    // Nothing to skip is a success that leaves the family alone; a negative count is a failure.
    if (n <= 0)
        return n == 0;
    int st = 0;
    vdm_D3DFamilySkip(&p->family, n, &st);
    return st == 0;
}

/* A state's blocks lie in the member that holds its time word: each
   member ends its states with its end mark, so a state that would run on
   into the next member belongs to one cut short. */
bool skipInMember(vdm_D3DLib* p, int64_t n)
{
    // The room is found by dividing the bytes left by the word size, so a huge n cannot overflow.
    // With 600 bytes left and 8-byte words (units 2) at most 75 words can be skipped.
    const vdm_D3DFamily& f = p->family;
    if (n < 0 || f.file == NULL || n > (f.size - f.position) / (4 * (int64_t)f.units))
        return false;
    return skipWords(p, n);
}

/* the caller's progress function; false when it asked to stop */
bool progress(vdm_D3DLib* p, const char* text)
{
    // Callers give up on false and return without a report, since a stop the user asked for is not
    // an error.
    return vdm_ReadFrameProgressStep(&p->frame, text) != 0;
}

/* FEMZIP-compressed families carry word 51 = 76893465 behind word 15 = 4 */
bool isFemzip(const char* path)
{
    // A file that cannot be opened counts as not compressed; Open then reports it when the family
    // tries to open its first member.
    FILE* fp = fopen(path, "rb");
    if (fp == NULL)
        return false;
    unsigned char b[256];
    // 64 words of four bytes. A file shorter than 256 bytes is not taken for a compressed one.
    size_t got = fread(b, 4, 64, fp);
    fclose(fp);
    if (got != 64)
        return false;
    unsigned char w15[4], w51[4];
    // Word 15 starts at byte 60 and word 51 at byte 204, four bytes each.
    memcpy(w15, b + 60, 4);
    memcpy(w51, b + 204, 4);
    // The known value 4 in word 15 decides the byte order, and word 51 is then turned the same way
    // before it is compared.
    if (int32At(w15) != 4)
    {
        reverse(w15, 4);
        if (int32At(w15) != 4)
            return false;
        reverse(w51, 4);
    }
    return int32At(w51) == 76893465;
}

void closeFiles(vdm_D3DLib* p)
{
    // The pointers are cleared after fclose, so a second call, such as the one Term makes after
    // Close, does not close a file twice.
    vdm_D3DFamilyClose(&p->family);
    if (p->swforc)
        fclose(p->swforc);
    if (p->ncforc)
        fclose(p->ncforc);
    p->swforc = NULL;
    p->ncforc = NULL;
}

/* precision and byte order from the first words; false on a bad header */
bool detectFormat(vdm_D3DLib* p, unsigned char* raw)
{
    vdm_D3DFamily* fam = &p->family;
    // Cleared first, because the family may still carry the format of an earlier open.
    fam->swap = fam->wide = fam->half = 0;
    fam->units = 1;
    unsigned char head[120];
    if (fseeko(fam->file, 0, SEEK_SET) != 0 || fread(head, 8, 15, fam->file) != 15)
        return false;
    // Byte 112 is word 14 of a file of 8-byte words, where such a file keeps its version number. A
    // value between 900 and 1000, read as a double in either byte order, marks the file as wide.
    unsigned char w[8];
    memcpy(w, head + 112, 8);
    double v;
    memcpy(&v, w, 8);
    bool wide = v > 900.0 && v < 1000.0;
    if (!wide)
    {
        reverse(w, 8);
        memcpy(&v, w, 8);
        wide = v > 900.0 && v < 1000.0;
    }
    // A wide header is 128 units of four bytes, 512 bytes in all, and raw must have room for that.
    // A narrow one fills 256 bytes.
    int words = wide ? 128 : 64;
    if (fseeko(fam->file, 0, SEEK_SET) != 0 ||
        fread(raw, 4, (size_t)words, fam->file) != (size_t)words)
        return false;
    fam->wide = wide ? 1 : 0;
    fam->units = wide ? 2 : 1;
    if (!wide)
    {
        unsigned char c[4];
        // Control word 15 at byte 60 decides the byte order. If it is no valid value in either
        // order, the file is refused.
        memcpy(c, raw + 60, 4);
        if (!isDim(int32At(c)))
        {
            reverse(c, 4);
            if (!isDim(int32At(c)))
                return false;
            fam->swap = 1;
        }
        // The header is left in the host's order, so controlInt and the version in Open need no
        // swapping of their own.
        if (fam->swap)
            for (int k = 0; k < 64; k++)
                reverse(raw + 4 * k, 4);
    }
    else
    {
        unsigned char c[8];
        // Word 15 of a wide file is at byte 120. An integer fills four of the eight bytes, and
        // half records which four, for this word and for the later integer reads.
        memcpy(c, raw + 120, 8);
        if (isDim(int32At(c)))
            fam->half = 0;
        else if (isDim(int32At(c + 4)))
            fam->half = 1;
        else
        {
            // All eight bytes are turned round at once, which also exchanges the two halves. For
            // this reason half is found again after the swap.
            reverse(c, 8);
            if (isDim(int32At(c)))
                fam->half = 0;
            else if (isDim(int32At(c + 4)))
                fam->half = 1;
            else
                return false;
            fam->swap = 1;
        }
        // Whole 8-byte words are reversed, in agreement with the half found above.
        if (fam->swap)
            for (int k = 0; k < 64; k++)
                reverse(raw + 8 * k, 8);
    }
    return true;
}

int controlInt(vdm_D3DLib* p, const unsigned char* raw, int k)
{
    // Needs the units and half that detectFormat found, and raw in host order. In a wide file with
    // half 1, word 15 is read at byte 8 * 15 + 4 = 124.
    if (!p->family.wide)
        return int32At(raw + 4 * k);
    return int32At(raw + 8 * k + 4 * p->family.half);
}

/* magnitude of a word; the most negative one is as bad as the largest */
int mag(int v)
{
    // INT32_MIN has no positive counterpart in 32 bits, and negating it would overflow.
    return v == INT32_MIN ? INT32_MAX : (v < 0 ? -v : v);
}

/* four blanks stand for a word that is not set */
int unlessBlank(int v)
{
    return v == 0x20202020 ? 0 : v;
}

/* element value types every element gets, in the order of Impl::staged */
const int kStagedAssoc[6] = {0, 12, 4, 10, 1, 3};

// cls is 0 for solids, 1 thick shells, 2 shells, 3 beams, 9 SPH elements and 11 the spheres of
// particle groups; it is the index into the three tables. num is the element's number in the mesh,
// from 1. order, when not negative, replaces the order the class would get.
void addElem(vdm_D3DLib* p, int cls, int num, int mat, int shape, const int* nodes, int order = -1)
{
    static const int assoc0[12] = {1, 1, 2, 4, 9, 13, 13, 9, 12, 13, 13, 13};
    static const int assoc12[12] = {0, 2, 0, 0, 0, 1, 1, 7, 0, 1, 1, 1};
    static const int assoc4[12] = {0, 0, -9, -20, -9, 0, 0, -9, 0, 0, 0, 0};
    Impl* m = impl(p);
    vis_Connect* c = p->frame.connect;
    // An explicit order wins. Otherwise solids of a file with ten-node solids get order 3, and the
    // rest get 0.
    int maxi = order >= 0 ? order : (cls == 0 && m->tenflag) ? 3 : 0;
    vis_ConnectSetTopology(c, num, shape, maxi, 0, 0);
    vis_ConnectSetElemNode(c, num, nodes);
    int special = assoc12[cls];
    // Applies to classes whose first table value is 1, the solids and thick shells: one whose
    // material is in the ALE list gets 1 as its type-12 value.
    if (!m->alemat.empty() && assoc0[cls] == 1)
    {
        special = assoc12[cls];
        for (int a : m->alemat)
            if (a == mat)
                special = 1;
    }
    // Same order as kStagedAssoc. Slot 3 starts as the mesh number and is replaced by the user's
    // number where the file has one; slots 4 and 5 both hold the material, and
    // applySortedMaterials changes the two together.
    const int values[6] = {assoc0[cls], special, assoc4[cls], num, mat, mat};
    // Elements beyond the staged arrays, such as the solids of extension blocks added after the
    // arrays were sized, go to the mesh directly.
    bool staged = num >= 1 && (size_t)num <= m->staged[0].size();
    for (int t = 0; t < 6; t++)
    {
        if (staged)
            m->staged[t][(size_t)num - 1] = values[t];
        else
            vis_ConnectSetElemAssoc(c, kStagedAssoc[t], num, values[t]);
    }
}

/* the staged element values into the mesh, each type in one call */
void setStagedAssoc(vdm_D3DLib* p)
{
    Impl* m = impl(p);
    vis_Connect* c = p->frame.connect;
    int count = 0;
    vis_ConnectNumber(c, SYS_ELEM, &count);
    for (int t = 0; t < 6; t++)
    {
        std::vector<int>& v = m->staged[t];
        // The array call covers elements 1 to count, so it is made only if that many values were
        // staged. If the mesh counts more, the values are set one by one, and those already set
        // directly for the further elements are left alone.
        if (count >= 0 && (size_t)count <= v.size())
            vis_ConnectSetElemAssocArray(c, kStagedAssoc[t], count, v.data());
        else
            for (size_t e = 0; e < v.size(); e++)
                vis_ConnectSetElemAssoc(c, kStagedAssoc[t], (int)e + 1, v[e]);
        // Assigning an empty vector gives the memory back, which clear() would not do. It also
        // makes a later addElem go to the mesh directly.
        v = std::vector<int>();
    }
}

/* control words into the reader's counts; false after a reported error */
bool controlValues(vdm_D3DLib* p)
{
    Impl* m = impl(p);
    // The sizes derived here steer every later step, so the words are copied first and then tested
    // before any of them sizes an array.
    const int* w = p->control;
    p->filetype = w[11];
    m->tempflag = w[19];
    m->dispflag = w[20];
    m->velflag = w[21];
    m->accflag = w[22];
    // 6 if the file type is 21 and one of the displacement, velocity or acceleration flags is 2.
    // Such a block holds two values for each component, and the states' result datasets are
    // declared as complex.
    p->complexmode =
        (p->filetype == 21 && (m->dispflag == 2 || m->velflag == 2 || m->accflag == 2)) ? 6 : 0;
    p->eigenmode = p->filetype == 11 ? 2 : 0;
    p->ndim = 3;
    p->frame.numnp = w[16];
    m->filenp = w[16];
    m->numglobal = w[18];
    // The sign of the word is a flag of its own; the count itself is the magnitude.
    m->tenflag = w[23] < 0;
    p->nel8 = mag(w[23]);
    p->nv3d = p->nt3d = w[27];
    p->nel2 = w[28];
    p->nv1d = p->nt1d = w[30];
    p->nel4 = w[31];
    p->nv2d = p->nt2d = w[33];
    p->neiph = w[34];
    p->neips = w[35];
    // One word carries both the deletion option and the number of integration points.
    vdm_D3DLibDeletion(w[36], &m->delopt, &p->maxint);
    m->nsph = w[37];
    p->narbs = w[39];
    p->nelt = w[40];
    p->nv3dt = p->nt3dt = w[42];
    // 1000 or 0 turns a flag on, another value turns it off. The four flags stand for six stresses
    // per point, one plastic strain per point, eight resultants, and four further values
    // (thickness, two more and the energy) in a shell's record.
    for (int k = 0; k < 4; k++)
        p->ioshl[k] = (w[43 + k] == 1000 || w[43 + k] == 0) ? 1 : 0;
    m->numalemat = unlessBlank(w[47]);
    m->extcode = unlessBlank(w[48]);
    m->numext = unlessBlank(w[49]);
    // A negative word means that the fluid groups have masses as well as volume fractions.
    m->fluidgroups = mag(w[52]);
    m->fluidmass = w[52] < 0;
    m->particlecode = w[54];
    // Added in 64 bits, since four header words can exceed an int between them. A total outside
    // the range of int is kept as 0.
    int64_t mats = (int64_t)w[24] + w[29] + w[32] + w[41];
    p->nummat = mats > INT32_MAX || mats < INT32_MIN ? 0 : (int)mats;
    p->nfree = 6;
    // Tested apart from the counts below, which accept zero.
    if (p->frame.numnp < 1)
    {
        fail(p, "_OpenLSTC3D", SYS_ERROR_OPERATION, "Number of nodes is zero");
        return false;
    }
    /* every count is checked against the family before it sizes anything */
    /* the extra point values too: a negative count would make a shell
       point take no words, and any point count fit the record */
    int counts[] = {p->nel8,      p->nelt,       p->nel4,  p->nel2,  m->nsph,
                    p->nv3d,      p->nv3dt,      p->nv2d,  p->nv1d,  p->narbs,
                    m->numglobal, m->numalemat,  m->numext, w[57],   p->neiph,
                    p->neips};
    // Anything counted here takes at least one word somewhere, so a count larger than the whole
    // family cannot be genuine. Stopping here keeps the allocations further down within the size
    // of the data.
    for (int v : counts)
        if (v < 0 || !fits(p, v))
        {
            fail(p, "_OpenLSTC3D", SYS_ERROR_FORMAT,
                 "The header asks for %d words, the file holds %lld, filename= %s", v,
                 (long long)impl(p)->familywords, p->basename);
            return false;
        }
    /* the fluid values of a solid lie inside its record */
    if (p->nel8 > 0 && m->fluidgroups > 0 &&
        8 + (int64_t)m->fluidgroups * (m->fluidmass ? 2 : 1) > p->nv3d)
    {
        fail(p, "_OpenLSTC3D", SYS_ERROR_FORMAT,
             "The fluid values of a solid lie outside its record, filename= %s", p->basename);
        return false;
    }
    // SPH elements are not included: a file with particles and no structural element is refused as
    // having no elements.
    int64_t structural = (int64_t)p->nel8 + p->nelt + p->nel4 + p->nel2;
    if (structural < 1)
    {
        fail(p, "_OpenLSTC3D", SYS_ERROR_OPERATION, "Number of elements is zero");
        return false;
    }
    // numel and the element numbers are ints, so the sum is tested before it is narrowed.
    if (structural + m->nsph > 0x7fffffff)
    {
        fail(p, "_OpenLSTC3D", SYS_ERROR_FORMAT, "More elements than can be counted, filename= %s",
             p->basename);
        return false;
    }
    m->numstruct = (int)structural;
    p->frame.numel = (int)(structural + m->nsph);
    // Words per integration point: six stresses, one plastic strain and the extra values, each if
    // present. Both flags on and no extra values make 7.
    int64_t pw = 6 * p->ioshl[0] + p->ioshl[1] + p->neips;
    // What is left of a shell record after its points, resultants and further values must be
    // strains. With 45 words, 3 points of 7, 8 resultants and 4 values, 45 - 21 - 8 - 4 = 12 words
    // remain and istrn is 1; a record of 33 words leaves 0.
    int64_t rest = (int64_t)p->nv2d - (int64_t)p->maxint * pw - 8 * p->ioshl[2] - 4 * p->ioshl[3];
    p->istrn = rest > 1 ? 1 : 0;
    int tm = m->tempflag % 10;
    // Temperatures and a velocity block, but no displacements, accelerations or element records:
    // in that case the velocity block is declared as the temperature gradient.
    m->velsel = (tm != 0 && m->dispflag == 0 && m->velflag != 0 && m->accflag == 0 &&
                 p->nv3dt == 0 && p->nv3d == 0 && p->nv2d == 0 && p->nv1d == 0)
                    ? 2
                    : 1;
    return true;
}

/* words of one node record of the state */
int64_t nodeWords(vdm_D3DLib* p)
{
    Impl* m = impl(p);
    int64_t n = p->frame.numnp;
    int64_t words = 3 * n * mag(m->dispflag);
    int tm = m->tempflag % 10;
    if (tm == 1 || tm == 2)
        words += n;
    else if (tm != 0)
        words += 3 * n;
    if (tm != 0 && tm != 1)
        words += 3 * n;
    if (m->tempflag >= 10 || m->tempflag <= -10)
        words += n;
    words += 3 * n * mag(m->velflag);
    words += 3 * n * mag(m->accflag);
    return words;
}

bool readGeometry(vdm_D3DLib* p);
bool shellPoints(vdm_D3DLib* p, bool thick);
bool walkStates(vdm_D3DLib* p);
void searchRemesh(vdm_D3DLib* p);
void openModel(vdm_D3DLib* p);
int readPartNames(vdm_D3DLib* p);
} // namespace vdm_d3dlib_detail

namespace d3dlib = vdm_d3dlib_detail;

// Splits one header word. 3 gives option 0 and 3 points, 10003 the same, -5 gives option 1 and 5
// points, -10005 gives option 2 and 5 points. Option 1 means deletion words for nodes, option 2
// for elements.
void vdm_D3DLibDeletion(int w, int* option, int* maxint)
{
    if (w >= 0)
    {
        *option = 0;
        *maxint = w > 10000 ? w - 10000 : w;
    }
    else if (w >= -10000)
    {
        *option = 1;
        *maxint = -w;
    }
    else
    {
        *option = 2;
        /* the negation of INT_MIN would overflow; any such word is bad */
        int64_t m = -(int64_t)w - 10000;
        // A second offset of 10000 is taken off too: -20005 gives m = 10005 and so 5 points.
        if (m > 10000)
            m -= 10000;
        *maxint = m > 0x7fffffff ? 0x7fffffff : (int)m;
    }
}

// Returns an object on the heap that vdm_D3DLibEnd must free. The reader state inside can still be
// null after a failed allocation, and Open reports that.
vdm_D3DLib* vdm_D3DLibBegin(void)
{
    vdm_D3DLib* p = (vdm_D3DLib*)vut_mallocMem(sizeof(vdm_D3DLib));
    if (p == NULL)
    {
        vut_reportError("D3DLib", SYS_ERROR_MEMORY, "Creation Failure");
        return NULL;
    }
    vdm_D3DLibInit(p);
    return p;
}

// Prepares storage the caller provides; its partner is vdm_D3DLibTerm, which does not free the
// object itself.
void vdm_D3DLibInit(vdm_D3DLib* p)
{
    if (p == NULL)
    {
        vut_reportError("D3DLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // Has to come first, since it wipes everything. It also discards without freeing, so an object
    // in use must go through Term before it is initialised again.
    memset(p, 0, sizeof *p);
    vdm_ReadFrameInit(&p->frame, "D3DLib", 0x10, VDM_READFRAME_STATUS_ONE_VALUE);
    p->frame.library = vdm_LibraryBegin();
    p->frame.connect = vis_ConnectBegin();
    vdm_D3DFamilyInit(&p->family);
    // Both side files are looked for unless SetSearch turns them off before Open.
    p->swfwant = p->ncfwant = 1;
    p->swfpresent = p->ncfpresent = 1;
    // A failed allocation gives null in place of an exception, as callers of this C interface
    // expect no throw.
    p->impl = new (std::nothrow) d3dlib::Impl;
}

void vdm_D3DLibTerm(vdm_D3DLib* p)
{
    // Close reports an error on a library that is not open, hence the test.
    if (p->frame.type)
        vdm_D3DLibClose(p);
    // Also needed without a Close: the side files may be open although type was not set.
    d3dlib::closeFiles(p);
    // With connmode set, the mesh belongs to the caller and outlives the reader.
    if (p->frame.connect && !p->frame.connmode)
        vis_ConnectEnd(p->frame.connect);
    p->frame.connect = NULL;
    if (p->frame.library)
        vdm_LibraryEnd(p->frame.library);
    p->frame.library = NULL;
    // The model objects go after the library and the mesh. Deleting the Impl also ends the support
    // dictionaries through their deleters.
    d3dlib::Impl* m = d3dlib::impl(p);
    if (m && m->gprop)
        vis_GPropEnd(m->gprop);
    delete m;
    p->impl = NULL;
}

void vdm_D3DLibEnd(vdm_D3DLib* p)
{
    if (p == NULL)
        return;
    // For objects from vdm_D3DLibBegin only, because the storage itself is freed after Term. A
    // null pointer is accepted.
    vdm_D3DLibTerm(p);
    vut_freeMem(p);
}

int vdm_D3DLibError(vdm_D3DLib* p)
{
    return vdm_ReadFrame_Error(p);
}

void vdm_D3DLibDataFun(vdm_D3DLib* p, vdm_DataFun* df)
{
    // The frame fills the table first; the slots this reader serves itself are set afterwards and
    // so take effect.
    vdm_ReadFrameDataFun(p, df);
    vdm_DataFunSet(df, 1, (vdm_SlotFunc)vdm_D3DLibSetMode);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_D3DLibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_D3DLibClose);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_D3DLibReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_D3DLibAppend);
    vdm_DataFunSet(df, 20, (vdm_SlotFunc)vdm_ReadFrame_LibDataset);
}

// The checks run from cheap to costly, and type stays 0 until the header is accepted. A refused
// file therefore leaves the object closed and ready for another Open. Once type is set, an error
// in the model leaves the library open, with the error in the frame.
void vdm_D3DLibOpen(vdm_D3DLib* p, int domain, const char* path, int type)
{
    vdm_ReadFrame* f = &p->frame;
    if (domain > 0)
    {
        d3dlib::fail(p, "Open", SYS_ERROR_OPERATION, "Multiple domains not supported");
        return;
    }
    // Progress callers can see how far the open has come: 1 while opening, 2 when the mesh is
    // declared, 3 during the states.
    f->stage = 1;
    if (f->type)
    {
        d3dlib::fail(p, "Open", SYS_ERROR_OPERATION, "Library already open");
        return;
    }
    if (type == VDM_D3DLIB_FEMZIPTYPE)
    {
        d3dlib::fail(p, "Open", SYS_ERROR_FILE, "ZID_LIBAPI_FEMZIP support not compiled");
        return;
    }
    if (path == NULL || d3dlib::impl(p) == NULL || f->library == NULL || f->connect == NULL ||
        strlen(path) >= VDM_D3DFAMILY_PATH - 4)
    {
        d3dlib::fail(p, "Open", SYS_ERROR_FILE, "filename= %s", path ? path : "");
        return;
    }
    vdm_LibraryDef(f->library, path, type);
    if (d3dlib::isFemzip(path))
    {
        d3dlib::fail(p, "Open", SYS_ERROR_FILE, "ZID_LIBAPI_FEMZIP support not compiled");
        return;
    }
    vdm_D3DFamilySetBase(&p->family, path);
    p->family.record = f->library;
    if (!vdm_D3DFamilyOpenMember(&p->family, 0))
    {
        d3dlib::fail(p, "Open", SYS_ERROR_FILE, "filename= %s", path);
        return;
    }
    /* the base name was copied by the member naming; keep it */
    vdm_D3DFamilySetBase(&p->family, path);
    // paths[2] is the folder with its separator, so a file name can be added straight to it. It is
    // empty or unchanged in meaning for remeshed families, which look beside their own base name.
    std::string dir = p->family.paths[2];
    // The present flags start from what the caller wants and drop to 0 when the file cannot be
    // opened; openModel tests them before it indexes a side file.
    p->swfpresent = p->swfwant;
    p->ncfpresent = p->ncfwant;
    if (p->swfwant)
        p->swforc = fopen((dir + "swforc").c_str(), "rb");
    if (p->ncfwant)
        p->ncforc = fopen((dir + "ncforc").c_str(), "rb");
    if (!p->swforc)
        p->swfpresent = 0;
    else
        vdm_LibraryAddFile(f->library, (dir + "swforc").c_str());
    if (!p->ncforc)
        p->ncfpresent = 0;
    else
        vdm_LibraryAddFile(f->library, (dir + "ncforc").c_str());
    // A stop requested here closes the files and leaves type at 0, without a report.
    if (!d3dlib::progress(p, p->family.paths[1]))
    {
        d3dlib::closeFiles(p);
        return;
    }
    // Sized for the larger header, 64 words of 8 bytes.
    unsigned char raw[512];
    if (!d3dlib::detectFormat(p, raw))
    {
        d3dlib::closeFiles(p);
        d3dlib::fail(p, "Open", SYS_ERROR_FORMAT, "Not a state database, filename= %s", path);
        return;
    }
    for (int k = 0; k < 64; k++)
        p->control[k] = d3dlib::controlInt(p, raw, k);
    // Checked after the format is known, because the word cannot be read properly before that.
    if (p->control[17] != 6)
    {
        d3dlib::closeFiles(p);
        d3dlib::fail(p, "Open", SYS_ERROR_FORMAT,
                     "Not a state database (code word %d, 6 expected), filename= %s",
                     p->control[17], path);
        return;
    }
    // Word 14 is a real number: a double at byte 112 in a wide file, a float at byte 56 in a
    // narrow one.
    if (p->family.wide)
    {
        double v;
        memcpy(&v, raw + 112, 8);
        p->version = (float)v;
    }
    else
        memcpy(&p->version, raw + 56, 4);
    snprintf(p->vertext, sizeof p->vertext, "%12.5f", p->version);
    /* the title's bytes as the file holds them */
    for (int k = 0; k < 10; k++)
    {
        unsigned char b[4];
        int v = p->control[k];
        memcpy(b, &v, 4);
        // detectFormat reversed the header words, which is right for numbers but scrambles text,
        // so the reversal is undone for the title.
        if (p->family.swap)
            d3dlib::reverse(b, 4);
        memcpy(p->title + 4 * k, b, 4);
    }
    // Ten words of four characters make 40. The loop below then strips blanks and zero bytes from
    // the end.
    p->title[40] = '\0';
    for (int k = 39; k >= 0 && (p->title[k] == ' ' || p->title[k] == '\0'); k--)
        p->title[k] = '\0';
    // The detection moved the file behind the family's back; the seek brings file and family to
    // the first word again, where readHeaderBlocks starts.
    vdm_D3DFamilySeek(&p->family, 0, 0);
    if (type != VDM_D3DLIB_TYPE && type != VDM_D3DLIB_HISTTYPE)
    {
        d3dlib::closeFiles(p);
        d3dlib::fail(p, "Open", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    // From here on the library counts as open and Close has work to do.
    f->type = type;
    snprintf(p->basename, sizeof p->basename, "%s", path);
    d3dlib::Impl* m = d3dlib::impl(p);
    /* the model of an earlier open goes with it, its mesh too: defining
       the mesh anew keeps the part names it held, which would come back as
       this file's; a mesh the caller took stays the caller's */
    if (m->gprop)
    {
        vis_GPropEnd(m->gprop);
        // If no new mesh can be made, the old one stays in use, so connect is not left null.
        vis_Connect* fresh = vis_ConnectBegin();
        if (fresh)
        {
            if (!f->connmode)
                vis_ConnectEnd(f->connect);
            f->connect = fresh;
        }
    }
    *m = d3dlib::Impl();
    // Must follow the reset of the Impl, which would clear it. 8000 bytes of 8-byte words give
    // 1000 words, the limit that fits() applies to the counts in the file.
    m->familywords = vdm_D3DFamilyTotalBytes(&p->family) / (4 * p->family.units);
    m->gprop = vis_GPropBegin();
    d3dlib::openModel(p);
}

void vdm_D3DLibClose(vdm_D3DLib* p)
{
    vdm_ReadFrame* f = &p->frame;
    // type is the mark of an open library, so a second Close ends up here.
    if (!f->type)
    {
        d3dlib::fail(p, "Close", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (f->library)
    {
        // The library holds the location records and the readers of remeshed families as plain
        // pointers and needs to be told how to end them. The second call reaches vdm_D3DLibEnd of
        // each sub-reader, which closes that reader in turn.
        vdm_LibraryFreeObjects(f->library, vdm_D3DDataEnd);
        vdm_LibraryFreeLibObjects(f->library, (vdm_LibraryFreeFunc)vdm_D3DLibEnd);
    }
    d3dlib::closeFiles(p);
    vdm_ReadFrameFreeSubLibs(f);
    // The mesh, the properties and the Impl stay until the next Open or Term.
    f->numdataset = 0;
    f->type = 0;
}

void vdm_D3DLibAppend(vdm_D3DLib* p, const char* path, int type)
{
    // Appending is not offered by this reader: the call does nothing but report.
    d3dlib::fail(p, "Append", SYS_ERROR_OPERATION, "filename= %s, type= %d", path ? path : "",
                 type);
}

// Mode 1 sets how absent values are filled, mode 2 whether the caller owns the mesh. The value is
// passed on to the readers of remeshed families; one opened later copies it from its parent in
// searchRemesh.
void vdm_D3DLibSetMode(vdm_D3DLib* p, int mode, int value)
{
    if (mode != 1 && mode != 2)
    {
        d3dlib::fail(p, "SetMode", SYS_ERROR_ENUM, "mode= %d", mode);
    }
    else if (mode == 1)
        p->frame.undefmode = value;
    else
        p->frame.connmode = value;
    vdm_ReadFrame* f = &p->frame;
    for (int k = 0; k < f->numsublib; k++)
    {
        // sublibidst holds dataset numbers, and the reader hangs on the dataset as its library
        // object. Either lookup may come back empty, so both pointers start as null.
        vdm_Dataset* d = NULL;
        vdm_LibraryGetDataset(f->library, f->sublibidst[k], &d);
        void* lib = NULL;
        if (d)
            vdm_DatasetGetLibObject(d, &lib);
        if (lib)
            vdm_D3DLibSetMode((vdm_D3DLib*)lib, mode, value);
    }
}

// Takes function type 2, the progress function. Sub-readers get the same function and data, so a
// stop request reaches them as well.
void vdm_D3DLibSetFunction(vdm_D3DLib* p, int functype, vdm_ReadFrameProgress func, void* data)
{
    if (functype != 2)
    {
        d3dlib::fail(p, "SetFunction", SYS_ERROR_ENUM, "functype= %d", functype);
        return;
    }
    p->frame.progfunc = func;
    p->frame.progdata = data;
    vdm_ReadFrame* f = &p->frame;
    for (int k = 0; k < f->numsublib; k++)
    {
        vdm_Dataset* d = NULL;
        vdm_LibraryGetDataset(f->library, f->sublibidst[k], &d);
        void* lib = NULL;
        if (d)
            vdm_DatasetGetLibObject(d, &lib);
        if (lib)
            vdm_D3DLibSetFunction((vdm_D3DLib*)lib, functype, func, data);
    }
}

// 1 and 2 turn the search for "swforc" on and off, 3 and 4 that for "ncforc". Open looks at the
// settings, so a change has no effect on a library already open.
void vdm_D3DLibSetSearch(vdm_D3DLib* p, int search)
{
    switch (search)
    {
    case 1:
        p->swfwant = 1;
        break;
    case 2:
        p->swfwant = 0;
        break;
    case 3:
        p->ncfwant = 1;
        break;
    case 4:
        p->ncfwant = 0;
        break;
    default:
        d3dlib::fail(p, "SetSearch", SYS_ERROR_ENUM, "search= %d", search);
    }
}

void vdm_D3DLibPrint(vdm_D3DLib* p)
{
    printf("\n D3DLib Object:\n");
    printf(" ierr     = %d\n", p->frame.ierr);
    printf(" type     = %d\n", p->frame.type);
    printf(" conv     = %d\n", p->frame.conv);
    printf(" numnp    = %d\n", p->frame.numnp);
    printf(" numel    = %d\n", p->frame.numel);
    // The labels double as printf formats; each must keep exactly one %d for its int value.
    const struct
    {
        const char* label;
        int value;
    } rows[] = {{" ndim     = %d\n", p->ndim},
                {" nfree    = %d\n", p->nfree},
                {" narbs    = %d\n", p->narbs},
                {" nummat   = %d\n", p->nummat},
                {" nel8     = %d\n", p->nel8},
                {" nelt     = %d\n", p->nelt},
                {" nel4     = %d\n", p->nel4},
                {" nel2     = %d\n", p->nel2},
                {" nv3d     = %d\n", p->nv3d},
                {" nv3dt    = %d\n", p->nv3dt},
                {" nv2d     = %d\n", p->nv2d},
                {" nv1d     = %d\n", p->nv1d},
                {" nt3d     = %d\n", p->nt3d},
                {" nt3dt    = %d\n", p->nt3dt},
                {" nt2d     = %d\n", p->nt2d},
                {" nt1d     = %d\n", p->nt1d},
                {" neiph    = %d\n", p->neiph},
                {" neips    = %d\n", p->neips},
                {" maxint   = %d\n", p->maxint},
                {" ioshl[0] = %d\n", p->ioshl[0]},
                {" ioshl[1] = %d\n", p->ioshl[1]},
                {" ioshl[2] = %d\n", p->ioshl[2]},
                {" ioshl[3] = %d\n", p->ioshl[3]},
                {" istrn    = %d\n", p->istrn},
                {" numdataset = %d\n", p->frame.numdataset}};
    for (const auto& r : rows)
        printf(r.label, r.value);
}

namespace vdm_d3dlib_detail
{
/* the member being read, with its folder, for the messages */
std::string memberPath(const vdm_D3DLib* p, const char* member)
{
    // paths[2] ends with its separator, so nothing is put between the two.
    return std::string(p->family.paths[2]) + member;
}

bool shortRead(vdm_D3DLib* p)
{
    /* a truncated geometry is no model: nothing of it is declared */
    fail(p, "_OpenLSTC3D", SYS_ERROR_FORMAT, "The file ends inside the geometry, filename= %s",
         memberPath(p, p->family.paths[1]).c_str());
    return false;
}

// The size is tested before the vector is made, so a bad count in the file cannot ask for a huge
// array. A count of 0 empties out and succeeds without a read; a negative one fails.
bool readCounted(vdm_D3DLib* p, int64_t n, std::vector<int>& out)
{
    if (!fits(p, n))
        return false;
    out.assign((size_t)n, 0);
    return n == 0 || readInts(p, n, out.data());
}

bool readHistLists(vdm_D3DLib* p);
bool supportValues(vdm_D3DLib* p, const char* name, int kind, int64_t lrec, void* values);

/* the words between the control words and the coordinates */
bool readHeaderBlocks(vdm_D3DLib* p)
{
    // The blocks have no markers, so each must be consumed in full and in file order. One word too
    // many or too few would shift every block after it, up to the coordinates where this function
    // leaves the family.
    Impl* m = impl(p);
    const int* w = p->control;
    std::vector<int> buf;
    if (!skipWords(p, 64))
        return shortRead(p);
    // The block has w[57] words and its first one is kept, as the number of 20-node solids; the
    // rest is read to get past it.
    if (w[57] > 0)
    {
        if (!readCounted(p, w[57], buf))
            return shortRead(p);
        m->n20 = buf[0] > 0 ? buf[0] : 0;
    }
    // 2000000 gives 2, hence groups of 2 * 8 = 16 header words, the most that pgroup can hold.
    int pc = m->particlecode / 1000000;
    if (pc != 0)
    {
        int g = 0;
        if (!readInts(p, 1, &g))
            return shortRead(p);
        // Tested before the first group is read into the fixed array.
        if (g < 0 || g > 10 || pc < 0 || pc * 8 > 16)
        {
            fail(p, "_OpenLSTC3D", SYS_ERROR_FORMAT,
                 "A particle header is out of range, filename= %s", p->basename);
            return false;
        }
        m->numpgroups = g;
        m->pgroupwords = pc * 8;
        for (int k = 0; k < g; k++)
        {
            if (!readInts(p, m->pgroupwords, m->pgroup[k]))
                return shortRead(p);
            // Words 4 to 7 of a group count its variables, and each variable has a name of nine
            // words here. Counts of 3, 0, 2 and 4 make 9 names, 81 words to skip.
            int64_t s =
                (int64_t)m->pgroup[k][4] + m->pgroup[k][5] + m->pgroup[k][6] + m->pgroup[k][7];
            if (s < 0 || !fits(p, 9 * s) || !skipWords(p, 9 * s))
                return shortRead(p);
        }
    }
    if (p->frame.type == VDM_D3DLIB_HISTTYPE && !readHistLists(p))
        return false;
    // The material types are present for these two dimension codes only: a rigid count, the number
    // of materials, then one type per material.
    if (w[15] == 5 || w[15] == 7)
    {
        int two[2];
        if (!readInts(p, 2, two) || !readCounted(p, two[1], m->mattype))
            return shortRead(p);
        m->rigid = two[0];
    }
    if (m->numalemat > 0 && !readCounted(p, m->numalemat, m->alemat))
        return shortRead(p);
    if (m->nsph != 0)
    {
        int n = 0;
        if (!readInts(p, 1, &n))
            return shortRead(p);
        /* at most eleven flags; the count is tested before anything is
           taken from it */
        if (n < 1 || n > 12)
        {
            fail(p, "_OpenLSTC3D", SYS_ERROR_FORMAT,
                 "The count of smoothed particle flags is out of range, filename= %s", p->basename);
            return false;
        }
        // The count in the file includes its own word, so a count of 12 means the eleven flags the
        // arrays have room for.
        m->numsphflags = n - 1;
        if (!readInts(p, n - 1, m->sphflags))
            return shortRead(p);
        // Flags 1, 1, 6 give the offsets 1, 2 and 3 and a record of 9 words. Flags of 0 take no
        // room, and the next one gets the same offset.
        int at = 1;
        for (int k = 0; k < n - 1; k++)
        {
            // Rejecting odd values here keeps the record length small and the offsets rising.
            if (m->sphflags[k] < 0 || m->sphflags[k] > 1000)
                return shortRead(p);
            m->sphoffset[k] = at;
            at += m->sphflags[k];
        }
        m->sphreclen = at;
    }
    if (m->particlecode != 0 && pc == 0)
    {
        // Used only when no particle groups were announced in the same word.
        m->numairbags = m->particlecode % 1000;
        if (!readInts(p, 4, m->airbag))
            return shortRead(p);
        // One type word per variable, then the names: eight words each, or two when a particle has
        // 13 words. With counts of 5, 14 and 2 that is 21 + 168 = 189 words.
        int64_t ww = (int64_t)m->airbag[0] + m->airbag[1] + m->airbag[3];
        int64_t more = m->airbag[1] == 13 ? 2 * ww : 8 * ww;
        if (ww < 0 || !fits(p, ww + more) || !skipWords(p, ww + more))
            return shortRead(p);
    }
    return true;
}

/* n words lie in the open member from the current position */
bool inMember(vdm_D3DLib* p, int64_t n)
{
    const vdm_D3DFamily* fam = &p->family;
    // The caller has already held n against the family's size, so the product stays in range.
    // Unlike fits(), this looks at the position, so it tells whether the block is really there.
    return fam->file != NULL && n >= 0 && fam->position + n * fam->units * 4 <= fam->size;
}

/* the node coordinates in pieces, each set as one range */
bool setNodeCoords(vdm_D3DLib* p)
{
    vis_Connect* c = p->frame.connect;
    // 16384 nodes at a time, so the buffer does not grow with the model: 40000 nodes are read as
    // 16384, 16384 and 7232.
    const int piece = 1 << 14;
    // A mesh kept in double precision takes doubles, so the floats are widened into a second
    // buffer. Without that option the second buffer is empty.
    const bool dbl = (p->frame.conv & 0x10) != 0;
    std::vector<float> x((size_t)3 * piece);
    std::vector<double> d(dbl ? (size_t)3 * piece : 0);
    for (int first = 1; first <= p->frame.numnp; first += piece)
    {
        int n = std::min(piece, p->frame.numnp - first + 1);
        if (!readReals(p, 3 * (int64_t)n, x.data()))
            return false;
        if (dbl)
        {
            for (size_t k = 0; k < 3 * (size_t)n; k++)
                d[k] = x[k];
            vis_ConnectSetCoordsRangedv(c, first, n, (const double(*)[3])d.data());
        }
        else
            vis_ConnectSetCoordsRange(c, first, n, (const float(*)[3])x.data());
    }
    return true;
}

// Called only when the header announces a numbering. Node numbers go to the mesh at once, element
// numbers into elemids in mesh order, because the elements are not defined yet.
bool readUserNumbering(vdm_D3DLib* p, std::vector<int>& elemids)
{
    elemids.assign((size_t)impl(p)->numstruct, 0);
    Impl* m = impl(p);
    vis_Connect* c = p->frame.connect;
    int hdr[16] = {};
    if (!readInts(p, 10, hdr))
        return shortRead(p);
    // Counts the words taken, so that what is left of the narbs words can be skipped at the end.
    int64_t got = 10;
    // A negative first word means a longer header of 16 words and material lists at the end of the
    // block.
    if (hdr[0] < 0)
    {
        if (!readInts(p, 6, hdr + 10))
            return shortRead(p);
        got += 6;
    }
    std::vector<int> ids;
    if (!readCounted(p, p->frame.numnp, ids))
        return shortRead(p);
    for (int i = 0; i < p->frame.numnp; i++)
        vis_ConnectSetNodeAssoc(c, 10, i + 1, ids[(size_t)i]);
    got += p->frame.numnp;
    /* ids come as solids, beams, shells, thick shells */
    struct
    {
        // first is the mesh number of the first element of the class. With 10 solids, 4 thick
        // shells, 3 beams and 5 shells the starts are 1, 15, 18 and 11 in the order of the file.
        int count, first;
    } order[4] = {{p->nel8, 1},
                  {p->nel2, p->nel8 + p->nelt + 1},
                  {p->nel4, p->nel8 + p->nelt + p->nel2 + 1},
                  {p->nelt, p->nel8 + 1}};
    for (const auto& o : order)
    {
        if (!readCounted(p, o.count, ids))
            return shortRead(p);
        for (int i = 0; i < o.count; i++)
            elemids[(size_t)o.first + (size_t)i - 1] = ids[(size_t)i];
        got += o.count;
    }
    if (hdr[0] < 0)
    {
        // Three lists of k materials end the block; the first is kept for applySortedMaterials and
        // the other two are skipped.
        int k = hdr[15];
        if (k < 0 || !readCounted(p, k, m->sortedmat) || !fits(p, 2 * (int64_t)k) ||
            !skipWords(p, 2 * (int64_t)k))
            return shortRead(p);
    }
    else if (p->narbs > got && !skipWords(p, p->narbs - got))
        return shortRead(p);
    return true;
}

/* the mesh sized for every element, the particle groups' spheres among
   them, and its nodes */
bool defineD3DMesh(vdm_D3DLib* p)
{
    Impl* m = impl(p);
    vdm_ReadFrame* f = &p->frame;
    vis_Connect* c = p->frame.connect;
    /* discrete spheres of the particle groups follow the SPH elements */
    int64_t spheres = 0;
    for (int g = 0; g < m->numpgroups; g++)
    {
        // A negative count would lower the sum and let the mesh be made too small.
        if (m->pgroup[g][0] < 0 || m->pgroup[g][1] < 0)
            return shortRead(p);
        spheres += m->pgroup[g][1];
    }
    // The number of elements must be final before the mesh and the staged arrays are sized.
    if (!fits(p, spheres) || (int64_t)f->numel + spheres > 0x7fffffff)
        return shortRead(p);
    f->numel += (int)spheres;
    // The precision is chosen before vis_ConnectDef sets up the mesh.
    if (f->conv & 0x10)
        vis_ConnectPre(c, SYS_DOUBLE);
    if (!progress(p, p->family.paths[1]))
        return false;
    int64_t coordwords = 0;
    // The product is taken in 64 bits and held against the family, since a large node count times
    // three can exceed an int.
    if (!checkedMulAdd(f->numnp, 3, 0, &coordwords) || !fits(p, coordwords))
        return shortRead(p);
    /* the whole block is there before any node is set */
    if (!inMember(p, coordwords))
        return shortRead(p);
    vis_ConnectDef(c, f->numnp, f->numel);
    // One value per element known so far. Solids from extension blocks raise numel later and are
    // not covered; addElem sends those straight to the mesh.
    for (std::vector<int>& v : m->staged)
        v.assign((size_t)f->numel, 0);
    if (!setNodeCoords(p))
        return shortRead(p);
    if (!progress(p, p->family.paths[1]))
        return false;
    return true;
}

/* the solids, thick shells, beams and shells with their user numbers */
bool readStructuralElements(vdm_D3DLib* p)
{
    Impl* m = impl(p);
    // Solids and thick shells take nine words (eight nodes and a material), beams six, shells
    // five. 10 solids, 4 thick shells, 3 beams and 5 shells need 126 + 18 + 25 = 169 words.
    int64_t connwords = 0;
    if (!checkedMulAdd(9, (int64_t)p->nel8 + p->nelt, 6 * (int64_t)p->nel2 + 5 * (int64_t)p->nel4,
                       &connwords) ||
        !fits(p, connwords))
        return shortRead(p);
    /* every word is read over: no need to clear the array first */
    std::unique_ptr<int[]> ix(new (std::nothrow) int[(size_t)connwords + 1]);
    // Read in one piece, because the higher-order nodes that belong to the solids come after the
    // whole connectivity and the user numbering.
    if (!ix || !readInts(p, connwords, ix.get()))
        return shortRead(p);
    std::vector<int> elemids;
    // The user numbering stands at this place in the file. The ids are held back until the
    // elements exist at the end of the function.
    if (p->narbs > 0 && !readUserNumbering(p, elemids))
        return false;
    std::vector<int> extra;                       /* two words per ten-node solid */
    // -1 marks a solid that is not in the list; otherwise the entry is the number of its 13-word
    // record.
    std::vector<int> twenty((size_t)p->nel8, -1); /* record of a 20-node solid */
    std::vector<int> rec;
    if (m->tenflag && !readCounted(p, 2 * (int64_t)p->nel8, extra))
        return shortRead(p);
    if (!m->tenflag && m->n20 > 0)
    {
        // Each record is the solid's number and its twelve further nodes.
        if (!checkedMulAdd(13, m->n20, 0, &connwords) || !readCounted(p, connwords, rec))
            return shortRead(p);
        for (int k = 0; k < m->n20; k++)
        {
            int e = rec[13 * (size_t)k];
            // A number outside the solids is ignored. If a solid is listed twice, the later record
            // counts.
            if (e >= 1 && e <= p->nel8)
                twenty[(size_t)e - 1] = k;
        }
    }
    /* elements are defined in mesh order once the higher-order block has
       given the solids all their nodes: a topology is set once */
    for (int e = 0; e < p->nel8; e++)
    {
        const int* sw = &ix[9 * (size_t)e];
        if (m->tenflag)
        {
            // The file's order is not the mesh's: after the first seven nodes comes the second
            // extra word, then the eighth node of the main record, then the first extra word.
            int l[10] = {sw[0], sw[1],
                         sw[2], sw[3],
                         sw[4], sw[5],
                         sw[6], extra[2 * (size_t)e + 1],
                         sw[7], extra[2 * (size_t)e]};
            addElem(p, 0, e + 1, sw[8], 4, l);
        }
        else if (twenty[(size_t)e] >= 0)
        {
            /* only the listed solids gain their twelve further nodes; the
               others stay 8-node solids the mesh can use */
            int l[20];
            memcpy(l, sw, 8 * sizeof(int));
            memcpy(l + 8, &rec[13 * (size_t)twenty[(size_t)e] + 1], 12 * sizeof(int));
            addElem(p, 0, e + 1, sw[8], 7, l, 3);
        }
        else
        {
            int l[8];
            memcpy(l, sw, sizeof l);
            int shape = 7;
            // Called with shape 7, eight nodes; a solid with repeated corners can come back as a
            // shape with fewer nodes. l is a copy, because the call may change it.
            vis_D3DFwtElemShape(0, &shape, l);
            addElem(p, 0, e + 1, sw[8], shape, l);
        }
    }
    // Thick shells, beams and shells follow the solids in file and mesh alike, so w and num simply
    // run on through the three loops.
    const int* w = ix.get() + 9 * (size_t)p->nel8;
    int num = p->nel8 + 1;
    for (int e = 0; e < p->nelt; e++, w += 9, num++)
    {
        int l[8];
        memcpy(l, w, sizeof l);
        int shape = 7;
        vis_D3DFwtElemShape(1, &shape, l);
        addElem(p, 1, num, w[8], shape, l);
    }
    for (int e = 0; e < p->nel2; e++, w += 6, num++)
    {
        // A beam record has six words, of which the two end nodes and the material in the last one
        // are used.
        int l[2] = {w[0], w[1]};
        addElem(p, 3, num, w[5], 1, l);
    }
    m->shellmat.assign((size_t)p->nel4, 0);
    for (int e = 0; e < p->nel4; e++, w += 5, num++)
    {
        int l[10] = {w[0], w[1], w[2], w[3], 0, 0, 0, 0, 0, 0};
        int shape = 3;
        vis_D3DFwtElemShape(2, &shape, l);
        // Kept as read: declareElementWords and rigidShell look the material type up with it.
        m->shellmat[(size_t)e] = w[4];
        addElem(p, 2, num, w[4], shape, l);
    }
    // The connectivity is not needed any more and is released before the particle blocks are read.
    ix.reset();
    /* user ids in place of the element numbers */
    for (size_t e = 0; e < elemids.size() && e < m->staged[3].size(); e++)
        m->staged[3][e] = elemids[e];
    return true;
}

/* the SPH elements and the particle groups' spheres */
bool readParticleElements(vdm_D3DLib* p)
{
    Impl* m = impl(p);
    // Two words per particle, its node and its material. The node's address serves as a node list
    // of length one.
    if (m->nsph > 0)
    {
        std::vector<int> sph;
        if (!readCounted(p, 2 * (int64_t)m->nsph, sph))
            return shortRead(p);
        for (int k = 0; k < m->nsph; k++)
            addElem(p, 9, m->numstruct + k + 1, sph[2 * (size_t)k + 1], 0, &sph[2 * (size_t)k]);
    }
    // The spheres of the groups take the numbers after the last SPH element, in the order of the
    // file, matching the room defineD3DMesh made for them.
    int next = m->numstruct + m->nsph + 1;
    for (int g = 0; g < m->numpgroups; g++)
    {
        // Entries of this kind are passed over: two words, the second of which tells how many
        // words follow.
        for (int i = 0; i < m->pgroup[g][0]; i++)
        {
            int ab[2];
            if (!readInts(p, 2, ab) || ab[1] < 0 || !skipWords(p, ab[1]))
                return shortRead(p);
        }
        for (int i = 0; i < m->pgroup[g][1]; i++)
        {
            // Node and material are used; the three words after them are not.
            int nm[2];
            if (!readInts(p, 2, nm) || !skipWords(p, 3))
                return shortRead(p);
            addElem(p, 11, next++, nm[1], 0, nm);
        }
    }
    return true;
}

/* an extension block of nodes and solids: the nodes follow the last node of
   the mesh, the solids its last element; the block's variable codes size
   the node values each state holds for them */
bool extraNodesAndSolids(vdm_D3DLib* p)
{
    // Runs while numnp and numel still end at the elements before this block, since both serve as
    // offsets for its nodes and solids.
    Impl* m = impl(p);
    vdm_ReadFrame* f = &p->frame;
    int head[3] = {0, 0, 0};
    // Four words per node (number and three coordinates) and nine per solid. The new totals must
    // still fit in an int.
    if (!readInts(p, 3, head) || head[0] < 0 || head[1] < 0 || head[2] < 0 ||
        !fits(p, 4 * (int64_t)head[1] + 9 * (int64_t)head[2]) ||
        (int64_t)f->numnp + head[1] > 0x7fffffff || (int64_t)f->numel + head[2] > 0x7fffffff)
        return shortRead(p);
    const int per = head[0], nn = head[1], ns = head[2];
    std::vector<int> ids, solids, codes;
    // The multiplication is done in size_t, so a large nn does not overflow an int.
    std::vector<float> xyz((size_t)3 * nn);
    int q = 0;
    if (!readCounted(p, nn, ids) || !readReals(p, 3 * (int64_t)nn, xyz.data()) ||
        !readCounted(p, 9 * (int64_t)ns, solids) || !readInts(p, 1, &q) || q < 0 ||
        !readCounted(p, q, codes) || !skipWords(p, 3))
        return shortRead(p);
    // Adds to what earlier blocks asked for. A code up to 998 takes one value per unit, one up to
    // 1998 takes three, a higher one none: with per = 100, the codes 5 and 1005 need 100 + 300 =
    // 400 words in each state.
    int64_t words = m->extnodewords;
    for (int code : codes)
        words += code <= 998 ? per : (code <= 1998 ? 3 * (int64_t)per : 0);
    if (!fits(p, words) || words > 0x7fffffff)
        return shortRead(p);
    m->extnodewords = (int)words;
    vis_Connect* c = f->connect;
    for (int i = 0; i < nn; i++)
    {
        int index = f->numnp + i + 1;
        // Set in double precision one node at a time; the new nodes lie past those the coordinate
        // block filled.
        const double x[3] = {xyz[3 * (size_t)i], xyz[3 * (size_t)i + 1], xyz[3 * (size_t)i + 2]};
        vis_ConnectSetCoordsdv(c, index, x);
        vis_ConnectSetNodeAssoc(c, 10, index, ids[(size_t)i]);
    }
    // Raised before the solids are checked, as they may use the new nodes. filenp stays as it was,
    // because the node blocks of the states do not cover these nodes.
    f->numnp += nn;
    /* the record is laid out as a solid of the main block: eight nodes,
       then the material */
    for (int k = 0; k < ns; k++)
    {
        const int* r = &solids[9 * (size_t)k];
        // A node outside the mesh would make the element point at nothing, so the whole block is
        // refused.
        for (int j = 0; j < 8; j++)
            if (r[j] < 1 || r[j] > f->numnp)
                return shortRead(p);
        addElem(p, 0, f->numel + k + 1, r[8], 7, r);
    }
    // Counted after the loop, which uses numel as the offset of the new solids.
    f->numel += ns;
    return true;
}

/* airbag words, and the extra blocks of the kinds that add no nodes */
bool skipAirbagsAndExtraBlocks(vdm_D3DLib* p)
{
    Impl* m = impl(p);
    if (m->numairbags > 0)
    {
        // Geometry words per airbag, five or four by the header's first airbag word.
        int64_t per = m->airbag[0] == 5 ? 5 : 4;
        if (!fits(p, per * m->numairbags) || !skipWords(p, per * m->numairbags))
            return shortRead(p);
    }
    if (m->extcode == 67108864 && m->numext > 0)
    {
        // The blocks have different layouts and no common length, so a block of an unknown type
        // ends the reading: there is no way to find where the next one begins.
        for (int b = 0; b < m->numext; b++)
        {
            int t = 0;
            if (!readInts(p, 1, &t))
                return shortRead(p);
            if (t == 15 || t == 16)
            {
                int n = 0;
                std::vector<int> codes;
                if (!readInts(p, 1, &n) || !readCounted(p, n, codes))
                    return shortRead(p);
                // Words per entity in the states. A negative code repeats the size before it: 5,
                // 1002, -1 give 1 + 3 + 3 = 7.
                int sum = 0, prev = 0;
                for (int code : codes)
                {
                    int words = code < 0      ? prev
                                : code < 1000 ? 1
                                : code < 2000 ? 3
                                : code < 3000 ? 6
                                              : 1;
                    sum += words;
                    prev = words;
                }
                int mm = 0;
                if (!readInts(p, 1, &mm) || mm < 0 || !fits(p, 2 * (int64_t)mm) ||
                    !skipWords(p, 2 * (int64_t)mm))
                    return shortRead(p);
                // Stored as pairs, type and then sum, which walkStates goes through two at a time
                // to size the block in each state.
                m->extblocks.push_back(t);
                m->extblocks.push_back(sum);
            }
            else if (t == 2)
            {
                if (!extraNodesAndSolids(p))
                    return false;
            }
            else
            {
                /* new nodes and solids of other block types are not taken */
                fail(p, "_OpenLSTC3D", SYS_ERROR_FORMAT,
                     "An extra node or solid block of an unknown type, filename= %s", p->basename);
                return false;
            }
        }
    }
    return true;
}

/* materials numbered in the sorted order become the file's own */
void applySortedMaterials(vdm_D3DLib* p)
{
    Impl* m = impl(p);
    // The connectivity numbers materials by their place in the sorted list. With the list 30, 10,
    // 20 an element of material 2 gets 10. Numbers outside the list stay, and so do the materials
    // of particles.
    if (!m->sortedmat.empty())
    {
        int k = (int)m->sortedmat.size();
        std::vector<int>&mat1 = m->staged[4], &mat3 = m->staged[5];
        for (size_t e = 0; e < (size_t)m->numstruct && e < mat1.size(); e++)
        {
            int mat = mat1[e];
            if (mat >= 1 && mat <= k)
                mat1[e] = mat3[e] = m->sortedmat[(size_t)mat - 1];
        }
    }
}

/* the words of a state's element block, which must lie in the family */
bool declareElementWords(vdm_D3DLib* p)
{
    Impl* m = impl(p);
    int64_t ew = 0;
    // Counted from the shells themselves, by the same test as rigidShell. The two must agree, or
    // the records of the shells would be taken from the wrong places.
    int rigid = 0;
    for (int e = 0; e < p->nel4; e++)
    {
        int mat = m->shellmat[(size_t)e];
        if (mat >= 1 && (size_t)mat <= m->mattype.size() && m->mattype[(size_t)mat - 1] == 20)
            rigid++;
    }
    m->rigid = rigid;
    // Solids, thick shells, beams and shells are added one after another, the rigid shells left
    // out. 10 solids of 7 words and 5 shells of 33, two of them rigid, give 70 + 99 = 169 words.
    if (!checkedMulAdd(p->nel8, p->nv3d, 0, &ew) || !checkedMulAdd(p->nelt, p->nv3dt, ew, &ew) ||
        !checkedMulAdd(p->nel2, p->nv1d, ew, &ew) ||
        !checkedMulAdd((int64_t)p->nel4 - rigid, p->nv2d, ew, &ew))
        return shortRead(p);
    /* a state's element block lies in the family, and so does every point
       of a shell or thick-shell record the sections will be taken from */
    int64_t pw = 6 * p->ioshl[0] + p->ioshl[1] + p->neips;
    // If the points did not fit in a record, the offsets of elemValues would lead past its end, so
    // the header is refused as a whole.
    if (!fits(p, ew) || (shellPoints(p, false) && (int64_t)p->maxint * pw > p->nv2d) ||
        (shellPoints(p, true) && (int64_t)p->maxint * pw > p->nv3dt))
        return shortRead(p);
    m->elemwords = ew;
    return true;
}

bool readGeometry(vdm_D3DLib* p)
{
    // The steps follow the order of the file, each starting where the one before stopped, and the
    // first failure ends the chain with its report already made.
    if (!readHeaderBlocks(p) || !defineD3DMesh(p) || !readStructuralElements(p) ||
        !readParticleElements(p) || !skipAirbagsAndExtraBlocks(p))
        return false;
    // Works on the staged arrays, so it has to come before setStagedAssoc, which hands them over
    // and empties them.
    applySortedMaterials(p);
    setStagedAssoc(p);
    // The many calls that filled the mesh were not tested one by one; an error in any of them
    // shows up here.
    if (vis_ConnectError(p->frame.connect))
    {
        fail(p, "_OpenLSTC3D", SYS_ERROR_MEMORY, "%s", "");
        return false;
    }
    return declareElementWords(p);
}

/* "PARTNAME" records after the first end marker of the base file */
/* 1 when the part-name block was read whole, -1 when the member ends
   within it, 0 when there is none */
int readPartNames(vdm_D3DLib* p)
{
    Impl* m = impl(p);
    // Set before anything is read, so the attempt is made once, whatever comes of it.
    m->partsread = true;
    int two[2];
    // Two words open the block, its mark and the number of parts. If they are something else, the
    // words read are of no concern, as the caller moves on to the next member.
    if (!readInts(p, 2, two) || two[0] != 90001 || two[1] < 0 || !fits(p, two[1]))
        return 0;
    // A name has 72 characters in both formats: 9 words of 8 bytes or 18 of 4.
    int namewords = p->family.wide ? 9 : 18;
    int whole = 1;
    for (int k = 0; k < two[1]; k++)
    {
        int rec[19];
        if (!readInts(p, 1 + namewords, rec))
        {
            // The names read before the cut are still set and declared below.
            whole = -1;
            break;
        }
        char name[73];
        if (p->family.wide)
        {
            /* only the integer halves were delivered: take the raw bytes */
            memset(name, ' ', 72);
            for (int q = 0; q < 9; q++)
                memcpy(name + 8 * q, &rec[1 + q], 4);
        }
        else
        {
            for (int q = 0; q < 18; q++)
            {
                unsigned char b[4];
                memcpy(b, &rec[1 + q], 4);
                // The read turned each word into host order, which is wrong for text, so it is
                // turned back.
                if (p->family.swap)
                    reverse(b, 4);
                memcpy(name + 4 * q, b, 4);
            }
        }
        name[72] = '\0';
        // Blanks and zero bytes at the end are padding; a name made only of them becomes empty.
        int len = 72;
        while (len > 0 && (name[len - 1] == ' ' || name[len - 1] == '\0'))
            name[--len] = '\0';
        if (rec[0] > 0)
            vis_ConnectSetPartName(p->frame.connect, rec[0], name);
    }
    // Declared after the loop, when the mesh holds the names.
    vdm_LibraryDefPartName(p->frame.connect, p->frame.library);
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
    return whole;
}

void addStateAttributes(vdm_D3DLib* p, vdm_Dataset* ds, float time)
{
    Impl* m = impl(p);
    // For these file types the time word of a state is a frequency, and the global values are not
    // attached.
    if (p->filetype == 11 || p->filetype == 21 || p->filetype == 23)
        vdm_DatasetAddAttributefv(ds, "Frequency", 1, &time);
    else
    {
        vdm_DatasetAddAttributefv(ds, "Time", 1, &time);
        // Up to six values, or fewer if the file has fewer. They are the ones walkStates has just
        // read for this state.
        for (int k = 0; k < 6 && k < m->numglobal; k++)
            vdm_DatasetAddAttributefv(ds, kGlobalNames[k], 1, &m->globals[(size_t)k]);
    }
    vdm_DatasetSetDataSource(ds, p->family.paths[1]);
}

/* one state dataset with its location record */
void addStateDataset(vdm_D3DLib* p, vdm_Dataset* ds, vdm_D3DData* d, float time)
{
    // Takes over both objects. If one could not be made the other is ended, so callers need not
    // clean up.
    if (ds == NULL)
    {
        vdm_D3DDataEnd(d);
        return;
    }
    if (d == NULL)
    {
        vdm_DatasetEnd(ds);
        return;
    }
    vdm_DatasetSetKind(ds, d->kind);
    vdm_DatasetSetObject(ds, d);
    addStateAttributes(p, ds, time);
    // During a state the dataset waits in pending, because it is not yet known whether the state
    // is whole.
    if (impl(p)->deferring)
    {
        impl(p)->pending.push_back(ds);
        return;
    }
    vdm_LibraryAppendDataset(p->frame.library, ds);
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
}

int prefixCode(const char* name)
{
    // Starts as -1, so a name the lookup does not set a code for gives -1.
    int code = -1;
    vdm_DatasetPrefixCode(name, &code);
    return code;
}

// Must be called while the family stands on the first word of the block, since the current member
// and position become the dataset's location. The caller then skips the block.
void defNodeData(vdm_D3DLib* p, const char* prefix, int kind, int ncomp, int step, float time)
{
    int code = prefixCode(prefix);
    vdm_Dataset* ds = NULL;
    // Complex results are declared through the general call, which takes the complex and
    // eigenvalue modes.
    if (p->complexmode)
        vdm_DatasetDefResult(0, code, 0, NULL, "", 0, p->complexmode, p->eigenmode, 0, ncomp,
                             p->frame.numnp, step, 0, 0, &ds);
    else
        vdm_DatasetDefNodeData(code, 0, NULL, "", 0, 0, 0, 0, ncomp, p->frame.numnp, step, 0, 0,
                               &ds);
    vdm_D3DData* d = vdm_D3DDataBegin();
    if (d)
    {
        vdm_D3DDataSetLoc(d, p->family.member, p->family.position, ncomp * p->frame.numnp, kind, 0);
        vdm_D3DDataSetPrefix(d, code);
        vdm_D3DDataSetNumComp(d, ncomp);
        vdm_D3DDataSetComplex(d, p->complexmode);
    }
    addStateDataset(p, ds, d, time);
}

/* sections of element e (1-based, mesh order) for stresses (strain 0) or
   strains (strain 1) */
int beamPoints(vdm_D3DLib* p)
{
    // The first six words of a beam record are not point values, and each point after them takes
    // five. 21 words give (21 - 6) / 5 = 3 points; up to 6 words give none.
    return p->nv1d > 6 ? (p->nv1d - 6) / 5 : 0;
}

/* integration points of thick shells (or shells) that have records */
bool shellPoints(vdm_D3DLib* p, bool thick)
{
    return (p->ioshl[0] || p->ioshl[1]) && p->maxint > 0 && (thick ? p->nv3dt : p->nv2d) > 0;
}

int sectionsOf(vdm_D3DLib* p, int e, int strain)
{
    // The classes are consecutive ranges of mesh numbers, so comparing e with the four ends is
    // enough. Solids, and particles past the shells, have one section.
    int solids = p->nel8, tshells = solids + p->nelt, beams = tshells + p->nel2,
        shells = beams + p->nel4;
    if (e <= solids || e > shells)
        return 1;
    if (e <= beams && e > tshells)
    {
        int nip = beamPoints(p);
        return nip > 0 ? nip : 1;
    }
    // Strains of shells and thick shells are given at two surfaces, however many points the
    // stresses have.
    if (strain)
        return 2;
    return shellPoints(p, e <= beams) ? p->maxint : 1;
}

/* packed section specification of element e */
int sectionSpec(vdm_D3DLib* p, int e, int strain)
{
    int solids = p->nel8, tshells = solids + p->nelt, beams = tshells + p->nel2,
        shells = beams + p->nel4;
    // Packs a section type and a number of sections. The numbers have to equal those of
    // sectionsOf, which lays out the values this table describes.
    int word = 0;
    if (e <= solids || e > shells)
        vut_packTypeId(0, 1, &word);
    else if (e <= beams && e > tshells)
    {
        int nip = beamPoints(p);
        vut_packTypeId(nip ? 4 : 0, nip ? nip : 1, &word);
    }
    else if (strain)
        vut_packTypeId(2, 2, &word);
    else if (shellPoints(p, e <= beams))
        vut_packTypeId(p->maxint <= 3 ? 3 : 4, p->maxint, &word);
    else
        vut_packTypeId(0, 1, &word);
    return word;
}

bool sectioned(vdm_D3DLib* p)
{
    return ((p->nel4 > 0 || p->nelt > 0) && (p->ioshl[0] || p->ioshl[1])) ||
           (beamPoints(p) > 0 && p->nel2 > 0);
}

void defSectTable(vdm_D3DLib* p, const char* name)
{
    // Only the name and size are declared: one integer per element and no location record, as
    // ReadDataset computes the entries with sectionSpec. The id after the colon in the name tells
    // strains from stresses there.
    vdm_Dataset* ds = vdm_DatasetBegin();
    if (ds == NULL)
        return;
    vdm_DatasetDef(ds, name, p->frame.numel, 1, p->frame.numel, SYS_INTEGER);
    vdm_DatasetSetKind(ds, 5105);
    vdm_LibraryAppendDataset(p->frame.library, ds);
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
}

void defElemData(vdm_D3DLib* p, const char* prefix, const char* q1, const char* q2, int ncomp,
                 int strain, int step, float time, int column = 0, const char* other = "")
{
    Impl* m = impl(p);
    int code = prefixCode(prefix);
    int qual[2], nq = 0;
    if (q1)
        qual[nq++] = vdm_QualCodeOf(q1);
    if (q2)
        qual[nq++] = vdm_QualCodeOf(q2);
    // Stress and strain datasets carry several values per element if some class has points; other
    // quantities have one row per element.
    bool sect = (strcmp(prefix, "S") == 0 || (strcmp(prefix, "E") == 0)) && sectioned(p);
    // The total is worked out at the first use, -1 meaning not yet, and reused for later states,
    // since the layout is the same in all of them.
    int64_t& sections = impl(p)->secttotal[strain];
    if (sect && sections < 0)
    {
        /* the elements of one class have the same sections */
        sections = 0;
        const int64_t ends[5] = {p->nel8, (int64_t)p->nel8 + p->nelt,
                                 (int64_t)p->nel8 + p->nelt + p->nel2,
                                 (int64_t)p->nel8 + p->nelt + p->nel2 + p->nel4, p->frame.numel};
        // Each range between two ends is one class, so its first element speaks for all. With 3
        // points, no beam points and 10 solids, 4 thick shells, 3 beams and 5 shells, stresses
        // have 10 + 12 + 3 + 15 = 40 sections.
        int64_t done = 0;
        for (int64_t end : ends)
        {
            end = std::min<int64_t>(end, p->frame.numel);
            if (end > done)
                sections += (end - done) * sectionsOf(p, (int)done + 1, strain);
            done = std::max(done, end);
        }
    }
    int64_t total = (int64_t)ncomp * (sect ? sections : p->frame.numel);
    vdm_Dataset* ds = NULL;
    vdm_DatasetDefElemData(code, nq, qual, other, 0, 0, 0, 0, sect ? -4 : 0, ncomp, p->frame.numel,
                           step, 0, 0, &ds);
    if (ds && sect)
    {
        // The number of values is not rows times components here, so the length is set apart: 40
        // sections of six stresses are 240 values. The link names the table that tells a reader
        // how many sections each element has.
        vdm_DatasetSetLenRec(ds, total);
        vdm_DatasetAddAttributec(ds, "Link.Section", strain ? "ELEM.SECT.E:1" : "ELEM.SECT.E");
    }
    if (ds && strain)
        vdm_DatasetSetStrainType(ds, 1);
    vdm_D3DData* d = vdm_D3DDataBegin();
    if (d)
    {
        /* every element dataset reads from the start of the element block */
        vdm_D3DDataSetLoc(d, m->elemmember, m->elemoffset, (int)m->elemwords, 2000, sect ? -4 : 0);
        vdm_D3DDataSetPrefix(d, code);
        // -1 stands for a qualifier that is not there.
        vdm_D3DDataSetQual(d, nq > 0 ? qual[0] : -1, nq > 1 ? qual[1] : -1);
        vdm_D3DDataSetNumComp(d, ncomp);
        vdm_D3DDataSetTensor(d, strain);
        vdm_D3DDataSetComplex(d, p->complexmode);
        // Greater than 0 for the fluid values of solids: column c is word 6 + c of a solid's
        // record.
        vdm_D3DDataSetColumn(d, column);
    }
    addStateDataset(p, ds, d, time);
}

void defElemDatasets(vdm_D3DLib* p, int n, float time)
{
    Impl* m = impl(p);
    // The location record holds the length as an int, so a larger block gets no datasets.
    // walkStates skips the block all the same.
    if (m->elemwords == 0 || m->elemwords > 0x7fffffff)
        return;
    if (p->nel8 > 0 || (p->nelt > 0 && p->ioshl[0]) || (p->nel4 > 0 && p->ioshl[0]))
        defElemData(p, "S", NULL, NULL, 6, 0, n, time);
    if (p->complexmode == 0 && (p->nel8 > 0 || (p->ioshl[1] && (p->nelt > 0 || p->nel4 > 0))))
        defElemData(p, "E", "EQUIV", "PLAST", 1, 0, n, time);
    int g = m->fluidgroups;
    if (p->nel8 > 0 && g > 0)
    {
        /* fluid values of ALE solids after the plastic strain */
        defElemData(p, "DENS", "FLUID", NULL, 1, 0, n, time, 1);
        defElemData(p, "DOM_FLUID_PHASE", NULL, NULL, 1, 0, n, time, g + 2);
        for (int i = 1; i <= g; i++)
        {
            char phase[64] = "";
            // A single group needs no phase in its name, so the string stays empty.
            if (g >= 2)
                vdm_QualString(0, i, phase, 0.0);
            defElemData(p, "VOF", NULL, NULL, 1, 0, n, time, i + 1, phase);
        }
        for (int i = 1; i <= g && m->fluidmass; i++)
        {
            char phase[64] = "";
            if (g >= 2)
                vdm_QualString(0, i, phase, 0.0);
            defElemData(p, "MASS", NULL, NULL, 1, 0, n, time, i + g + 2, phase);
        }
    }
    // Resultants come from shells and from beams. Both fill eight components, beams with zeros in
    // the last two.
    if ((p->nel4 > 0 && p->ioshl[2]) || p->nel2 > 0)
        defElemData(p, "SFM", NULL, NULL, 8, 0, n, time);
    // The three datasets share the block of further shell values that the fourth flag announces.
    if (p->complexmode == 0 && p->nel4 > 0 && p->ioshl[3])
    {
        defElemData(p, "THICKNESS", NULL, NULL, 1, 0, n, time);
        defElemData(p, "SDV", "SHELL", NULL, 2, 0, n, time);
        defElemData(p, "SE", NULL, NULL, 1, 0, n, time);
    }
    // Solids hold strains in the last six of their extra values, hence at least six are needed;
    // shells and thick shells have them when the record leaves room.
    if (p->istrn == 1 && ((p->nel8 > 0 && p->neiph > 5) || p->nel4 + p->nelt > 0))
        defElemData(p, "E", NULL, NULL, 6, 1, n, time);
}

/* one airbag particle dataset; precision -1 integer data */
void defGasData(vdm_D3DLib* p, const char* prefix, const char* other, int column, int ncomp,
                int rows, int step, int precision, int member, int64_t offset, float time)
{
    // offset is the start of the state's airbag block, before the two words per airbag, which
    // ReadDataset skips itself. column is the first word of the quantity in a particle's record.
    int code = prefixCode(prefix);
    vdm_Dataset* ds = NULL;
    vdm_DatasetDefParticleData(code, 0, NULL, other, precision, ncomp, rows, step, 0, 0, &ds);
    vdm_D3DData* d = vdm_D3DDataBegin();
    if (d)
    {
        vdm_D3DDataSetLoc(d, member, offset, rows, -12, 0);
        vdm_D3DDataSetPrefix(d, code);
        vdm_D3DDataSetNumComp(d, ncomp);
        vdm_D3DDataSetColumn(d, column);
        vdm_D3DDataSetIndex(d, precision < 0 ? 1 : 0);
    }
    addStateDataset(p, ds, d, time);
}

/* the state walked so far is whole: its datasets join the library */
void keepState(vdm_D3DLib* p)
{
    Impl* m = impl(p);
    // Ownership passes to the library here, in the order the datasets were declared. The list must
    // be emptied afterwards, or a later cut would end datasets the library holds.
    for (vdm_Dataset* ds : m->pending)
        vdm_LibraryAppendDataset(p->frame.library, ds);
    m->pending.clear();
    m->deferring = false;
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
}

/* Every member of a family ends with its end mark (time -999999), after
   its last whole state. One that ends before the mark, within a state or
   between states, was cut short (a run killed before its end, a copy cut):
   the whole states stay, the one cut short is dropped, the walk ends there
   so that members after a cut one are not read, and what was cut is told
   as the walk's last progress text (a report would make callers refuse
   the open). state: the state cut short, in the member named member, or 0
   between states; names: the part names after the first member's end mark
   were cut. False when the progress call asked to stop. */
bool cutShort(vdm_D3DLib* p, int state, const char* member = NULL, bool names = false)
{
    Impl* m = impl(p);
    char what[1100];
    // The pending datasets are still ours. Each one's location record is ended first and then the
    // dataset, as the library that would do so has never seen them.
    if (state > 0)
    {
        for (vdm_Dataset* ds : m->pending)
        {
            vdm_D3DData* d = NULL;
            vdm_DatasetGetObject(ds, (void**)&d);
            vdm_D3DDataEnd(d);
            vdm_DatasetEnd(ds);
        }
        m->pending.clear();
        m->deferring = false;
        // The state was counted and its time stored when its time word was read. Both are taken
        // back, so the text below counts whole states only.
        m->numstate--;
        m->times.pop_back();
        snprintf(what, sizeof what, "State %d is incomplete, filename= %s", state,
                 memberPath(p, member).c_str());
    }
    else if (names)
        snprintf(what, sizeof what, "Part names are incomplete, filename= %s",
                 memberPath(p, p->family.paths[1]).c_str());
    else
        snprintf(what, sizeof what, "No end mark after state %d, filename= %s", m->numstate,
                 memberPath(p, p->family.paths[1]).c_str());
    char later[160] = "";
    // Members after the cut are left unread, and the text says how many there are.
    const int after = vdm_D3DFamilyMembersAfter(&p->family);
    if (after == 1)
        snprintf(later, sizeof later,
                 "; the family is cut there, and the member after it is not read");
    else if (after > 1)
        snprintf(later, sizeof later,
                 "; the family is cut there, and the %d members after it are not read", after);
    char text[1400];
    snprintf(text, sizeof text, "%s%s; %d whole states opened", what, later, m->numstate);
    // The caller's answer is passed on, so a stop requested at this message also keeps the side
    // files and remeshed families from being read.
    return progress(p, text);
}

/* the state walk of a type-7 family; false when Open was stopped */
bool walkStates(vdm_D3DLib* p)
{
    // Goes through the states without reading the large blocks. At each block the datasets are
    // declared with the current position and the block is skipped, so the order of the steps below
    // must be exactly that of the file.
    Impl* m = impl(p);
    vdm_ReadFrame* f = &p->frame;
    m->globals.assign((size_t)(m->numglobal > 0 ? m->numglobal : 0), 0.0f);
    int tm = m->tempflag % 10;
    // The node blocks cover the nodes of the main geometry, not those that extension blocks added
    // to numnp.
    int64_t nn = m->filenp;
    for (;;)
    {
        if (!progress(p, p->family.paths[1]))
            return false;
        float time = 0;
        if (!readReals(p, 1, &time))
            return cutShort(p, 0);
        // A time whose bits are a small integer is no real number a run would write, so something
        // other than a state stands here. Zero passes, its bits being 0, and the pattern of -0.0
        // is excluded first because it cannot be negated.
        int32_t bits;
        memcpy(&bits, &time, 4);
        if (bits != INT32_MIN && (bits < 0 ? -bits : bits) >= 1 &&
            (bits < 0 ? -bits : bits) <= 9999999)
        {
            fail(p, "_OpenLSTC3D", SYS_ERROR_FORMAT, "Time word");
            return false;
        }
        // Neighbouring floats near 999999 are 0.0625 apart, so this tolerance accepts the end mark
        // and nothing beside it.
        if (fabsf(time + 999999.0f) < 2e-7f)
        {
            if (p->family.member == 0 && !m->partsread)
            {
                /* part names the member ends within were cut short too */
                if (readPartNames(p) < 0)
                    return cutShort(p, 0, NULL, true);
            }
            // After an end mark the walk goes on in the next member. When there is none, the
            // family has ended as it should.
            int st = 0;
            vdm_D3DFamilyNextMember(&p->family, &st);
            if (st)
                return true;
            continue;
        }
        char text[300];
        snprintf(text, sizeof text, "%s time= %e", p->family.paths[1], (double)time);
        if (!progress(p, text))
            return false;
        int k = ++m->numstate;
        // A copy, so a message about a cut state names the member the state began in.
        const std::string stateMember = p->family.paths[1];
        m->times.push_back(time);
        // Read before the datasets are declared, since addStateAttributes attaches these values to
        // each of them.
        if (!m->globals.empty() && !readReals(p, m->numglobal, m->globals.data()))
        {
            fail(p, "_OpenLSTC3D", SYS_ERROR_FORMAT, "Global variables");
            return false;
        }
        // From here to keepState the new datasets are held back; any early return in between goes
        // through cutShort, which drops them.
        m->deferring = true;
        // The state number is shifted as the caller's id settings ask, and the result is the step
        // number in the dataset names.
        int offset[2] = {f->iparam[1], f->iparam[2]};
        int id[2] = {k, 0};
        vdm_IdRangeCombine(f->iparam[0], offset, f->idbase, id);
        int n = id[0];
        int dispw = mag(m->dispflag);
        if (dispw)
        {
            defNodeData(p, "X", -9, 3, n, time);
            // Two values per component when the flag is 2, so the skip uses the flag's magnitude
            // as a factor.
            if (!skipInMember(p, 3 * nn * dispw))
                return cutShort(p, k, stateMember.c_str());
        }
        if (tm != 0)
        {
            defNodeData(p, "TEMP", -3, 1, n, time);
            // Modes 1 and 2 have one temperature per node, other modes three.
            if (!skipInMember(p, (tm == 1 || tm == 2) ? nn : 3 * nn))
                return cutShort(p, k, stateMember.c_str());
            if (tm != 1)
            {
                defNodeData(p, "HEAT_FLUX", -3, 3, n, time);
                if (!skipInMember(p, 3 * nn))
                    return cutShort(p, k, stateMember.c_str());
            }
        }
        // The extra word per node has no dataset of its own, but it must be passed.
        if ((m->tempflag >= 10 || m->tempflag <= -10) && !skipInMember(p, nn))
            return cutShort(p, k, stateMember.c_str());
        int velw = mag(m->velflag);
        if (velw)
        {
            if (m->velsel == 1)
                defNodeData(p, "V", -9, 3, n, time);
            else
                defNodeData(p, "TEMP_GRAD", -3, 3, n, time);
            if (!skipInMember(p, 3 * nn * velw))
                return cutShort(p, k, stateMember.c_str());
        }
        int accw = mag(m->accflag);
        if (accw)
        {
            defNodeData(p, "A", -9, 3, n, time);
            if (!skipInMember(p, 3 * nn * accw))
                return cutShort(p, k, stateMember.c_str());
        }
        // Values at the nodes of extension blocks are passed over too.
        if (m->extnodewords && !skipInMember(p, (int64_t)m->extnodewords))
            return cutShort(p, k, stateMember.c_str());
        // Noted before the datasets are declared: all element datasets of the state point to the
        // start of the same block.
        m->elemmember = p->family.member;
        m->elemoffset = p->family.position;
        defElemDatasets(p, n, time);
        if (!skipInMember(p, m->elemwords))
            return cutShort(p, k, stateMember.c_str());
        if (m->delopt == 1)
        {
            defNodeData(p, "DELETED", -3, 1, n, time);
            if (!skipInMember(p, nn))
                return cutShort(p, k, stateMember.c_str());
        }
        else if (m->delopt == 2)
        {
            // The file has flags for structural elements only, while the dataset has a row for
            // every element; the rows of particles keep the fill value.
            vdm_Dataset* ds = NULL;
            vdm_DatasetDefElemData(prefixCode("DELETED"), 0, NULL, "", 0, 0, 0, 0, 0, 1, f->numel,
                                   n, 0, 0, &ds);
            if (ds)
                vdm_DatasetSetType(ds, SYS_INTEGER);
            vdm_D3DData* d = vdm_D3DDataBegin();
            if (d)
                vdm_D3DDataSetLoc(d, p->family.member, p->family.position, m->numstruct, -11, 0);
            addStateDataset(p, ds, d, time);
            if (!skipInMember(p, m->numstruct))
                return cutShort(p, k, stateMember.c_str());
        }
        if (m->nsph > 0)
        {
            // Place of each quantity among the particle flags. Stresses, strains and the energy of
            // particles have no entry, because they are appended to the general element datasets
            // by sphValues.
            const struct
            {
                int flag;
                const char *prefix, *q2;
            } sph[5] = {{0, "RADIUS", NULL},
                        {1, "PRES", NULL},
                        {4, "DENS", NULL},
                        {6, "NUMBER", "NEIGHBORS"},
                        {8, "MASS", NULL}};
            for (const auto& x : sph)
                if (x.flag < m->numsphflags && m->sphflags[x.flag] != 0)
                    defElemData(p, x.prefix, "PARTICLE", x.q2, 1, 0, n, time);
            if (!skipInMember(p, (int64_t)m->nsph * m->sphreclen))
                return cutShort(p, k, stateMember.c_str());
        }
        for (int g = 0; g < m->numpgroups; g++)
        {
            const int* h = m->pgroup[g];
            // Variables per item times the number of items, for both kinds of item in a group. The
            // first kind counts only with more than one variable. Nothing is declared; the block
            // is skipped.
            int64_t words = (h[6] > 1 ? (int64_t)h[0] * h[6] : 0) + (int64_t)h[1] * h[7];
            if (words < 0 || !skipInMember(p, words))
                return cutShort(p, k, stateMember.c_str());
        }
        if (m->numairbags > 0)
        {
            // Taken before the loop, which reads two words per airbag and so moves the position.
            int member = p->family.member;
            int64_t offset = p->family.position;
            int64_t particles = 0;
            for (int b = 0; b < m->numairbags; b++)
            {
                int cnt = 0;
                float vol = 0;
                if (!readInts(p, 1, &cnt) || !readReals(p, 1, &vol))
                    return cutShort(p, k, stateMember.c_str());
                particles += cnt > 0 ? cnt : 0;
            }
            /* the particles' records must lie in the family */
            if (particles > 0 && m->airbag[1] > 0 && particles <= 0x7fffffff &&
                fits(p, particles * m->airbag[1]))
            {
                // The first real value lies in column 1 of a 13-word record and in column 3
                // otherwise. Mass, position and velocity then start at 1, 6 and 9, or at 3, 8 and
                // 11.
                int c = m->airbag[1] == 13 ? 1 : 3;
                defGasData(p, "ID", "Gas", 0, 1, (int)particles, n, -1, member, offset, time);
                defGasData(p, "MASS", "", c, 1, (int)particles, n, 0, member, offset, time);
                defGasData(p, "X", "", c + 5, 3, (int)particles, n, 0, member, offset, time);
                defGasData(p, "V", "", c + 8, 3, (int)particles, n, 0, member, offset, time);
            }
            // The block holds airbag[2] records, whether or not the airbags' counts add up to
            // that.
            if (!skipInMember(p, (int64_t)m->airbag[2] * m->airbag[1]))
                return cutShort(p, k, stateMember.c_str());
        }
        for (size_t b = 0; b + 1 < m->extblocks.size(); b += 2)
        {
            // Type 15 has a header of six words and type 16 one of three, with the two counts one
            // place further on in the longer one.
            int h[6] = {};
            int nh = m->extblocks[b] == 15 ? 6 : 3;
            if (!readInts(p, nh, h))
                return cutShort(p, k, stateMember.c_str());
            int64_t nb = nh == 6 ? h[1] : h[0];
            int64_t mb = nh == 6 ? h[2] : h[1];
            // For type 16 with nb = 2, mb = 1 and 7 words per entity this is 5 + 2 + 14 = 21; for
            // type 15 it is 5 + 8 + 14 = 27.
            int64_t words = 5 * mb + (nh == 6 ? 4 : 1) * nb + (int64_t)m->extblocks[b + 1] * nb;
            if (nb < 0 || mb < 0 || !skipInMember(p, words))
                return cutShort(p, k, stateMember.c_str());
        }
        // Reached only when every block of the state was inside its member.
        keepState(p);
    }
}

void searchRemesh(vdm_D3DLib* p)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
    vdm_ReadFrame* f = &p->frame;
    // Counts failures in a row, so gaps in the names are tolerated: the search ends after 25 names
    // without a file, or after "zz".
    int failures = 0;
    while (failures < 25 && p->letters[0] < 26)
    {
        char name[VDM_D3DFAMILY_PATH + 4];
        snprintf(name, sizeof name, "%s%c%c", p->basename, letters[p->letters[0]],
                 letters[p->letters[1]]);
        // The letters count like two digits to base 26: "az" is followed by "ba". They are
        // advanced before the file is tried, so each name is tried once.
        if (++p->letters[1] == 26)
        {
            p->letters[1] = 0;
            p->letters[0]++;
        }
        FILE* probe = fopen(name, "rb");
        if (probe == NULL)
        {
            failures++;
            continue;
        }
        fclose(probe);
        failures = 0;
        vdm_D3DLib* sub = vdm_D3DLibBegin();
        if (sub == NULL)
            return;
        // Set before the open, since openModel searches for remeshed families only in a reader
        // without a parent.
        sub->frame.parent = f;
        vdm_Dataset* ds = vdm_DatasetBegin();
        if (ds == NULL)
        {
            vdm_D3DLibEnd(sub);
            return;
        }
        char dsname[64];
        snprintf(dsname, sizeof dsname, "REMESH.L:%d", f->numsublib + 1);
        vdm_DatasetDef(ds, dsname, 0, 0, 0, 0);
        // The dataset carries the reader, and Close of the base library ends it through there.
        vdm_DatasetSetLibObject(ds, sub);
        // The count before the append is the number the new dataset is registered under as a
        // sub-library.
        int idst = f->numdataset;
        vdm_LibraryAppendDataset(f->library, ds);
        vdm_LibraryNumDataset(f->library, &f->numdataset);
        vdm_ReadFrameAddSubLib(f, idst);
        // The settings must be in place before the open: they govern the step numbers, the
        // precision of the mesh and the progress calls made during it.
        memcpy(sub->frame.iparam, f->iparam, sizeof f->iparam);
        sub->frame.undefmode = f->undefmode;
        sub->frame.connmode = f->connmode;
        sub->frame.conv = f->conv;
        sub->frame.progfunc = f->progfunc;
        sub->frame.progdata = f->progdata;
        vdm_D3DLibOpen(sub, 0, name, f->type);
        /* a remeshed family is read with the base one */
        vdm_LibraryAddFilesOf(f->library, sub->frame.library);
        // The member name is replaced so that the progress call shows the family just read.
        const char* slash = strrchr(name, '/');
        snprintf(p->family.paths[1], VDM_D3DFAMILY_PATH, "%s", slash ? slash + 1 : name);
        if (!progress(p, p->family.paths[1]))
            return;
    }
}
} // namespace vdm_d3dlib_detail

namespace vdm_d3dlib_detail
{
void walkHistory(vdm_D3DLib* p);
void readHistory(vdm_D3DLib* p, const vdm_D3DData* d, float* out, int64_t lrec);
void indexSwforc(vdm_D3DLib* p);
void indexNcforc(vdm_D3DLib* p);
void readSwforc(vdm_D3DLib* p, const vdm_D3DData* d, float* out, int64_t lrec);
void readNcforc(vdm_D3DLib* p, const vdm_D3DData* d, float* out, int64_t lrec);

void openModel(vdm_D3DLib* p)
{
    Impl* m = impl(p);
    vdm_ReadFrame* f = &p->frame;
    // Nothing is declared before the geometry has been read whole, so a failure leaves a library
    // without model datasets.
    if (!controlValues(p) || !readGeometry(p))
        return;
    vis_GPropSetValuec(m->gprop, 3, p->title);
    vis_GPropSetValuec(m->gprop, 5, "LS/DYNA");
    vis_GPropSetValuec(m->gprop, 6, p->vertext);
    vis_GPropSetValuei(m->gprop, 2, f->type);
    // The mesh is declared before any state, so its datasets come first in the library.
    vdm_LibraryDefConnect(f->connect, f->library, (f->conv & 0x10) ? 17 : 1, 1041);
    vdm_LibraryDefGProp(m->gprop, f->library);
    vdm_LibraryNumDataset(f->library, &f->numdataset);
    f->stage = 2;
    if (!progress(p, NULL))
        return;
    f->stage = 3;
    // The section tables do not depend on the state and are declared once, under the names the
    // stress and strain datasets link to.
    if (m->elemwords != 0)
        defSectTable(p, "ELEM.SECT.E");
    if (p->istrn == 1)
        defSectTable(p, "ELEM.SECT.E:1");
    if (f->type == VDM_D3DLIB_HISTTYPE)
        walkHistory(p);
    if (f->type == VDM_D3DLIB_TYPE)
    {
        if (!walkStates(p))
            return;
        // The side files follow the walk, because their nodes and elements are looked up in the
        // mesh, and the contact forces are matched to the times of the states.
        if (p->swfpresent && p->swforc)
            indexSwforc(p);
        if (p->ncfpresent && p->ncforc && !m->times.empty())
            indexNcforc(p);
        if (f->parent == NULL)
            searchRemesh(p);
    }
}
} // namespace vdm_d3dlib_detail

namespace vdm_d3dlib_detail
{
/* the file point that destination section j takes */
int pointOrder(int j, int points)
{
    // With three or five points the file gives the middle one first. Sections run from one surface
    // to the other, so three points are taken as 1, 0, 2 and five as 1, 2, 0, 3, 4; other numbers
    // of points are taken in file order.
    static const int three[3] = {1, 0, 2};
    static const int five[5] = {1, 2, 0, 3, 4};
    if (points == 3 && j < 3)
        return three[j];
    if (points == 5 && j < 5)
        return five[j];
    return j;
}

bool rigidShell(vdm_D3DLib* p, int shell)
{
    Impl* m = impl(p);
    // shell counts from 0 within the shells. A material number outside the type list counts as not
    // rigid.
    int mat = m->shellmat[(size_t)shell];
    return mat >= 1 && (size_t)mat <= m->mattype.size() && m->mattype[(size_t)mat - 1] == 20;
}

enum Quantity
{
    kOther,
    kStress,
    kStrain,
    kResultant,
    kThickness,
    kEnergy,
    kShellValues
};

// Names outside this list give kOther, for which elemValues writes nothing.
int quantity(const char* prefix)
{
    if (strcmp(prefix, "S") == 0)
        return kStress;
    if (strcmp(prefix, "E") == 0)
        return kStrain;
    if (strcmp(prefix, "SFM") == 0)
        return kResultant;
    if (strcmp(prefix, "THICKNESS") == 0)
        return kThickness;
    if (strcmp(prefix, "SE") == 0)
        return kEnergy;
    if (strcmp(prefix, "SDV") == 0)
        return kShellValues;
    return kOther;
}

/* word(k) gives word k of the record of n words, zero outside it; every
   value is a word or zero, so the same steps run over word numbers give
   the element's layout once (see ElemLayout) */
template <class T, class Word>
void elemValues(vdm_D3DLib* p, int cls, Word word, int64_t n, int what, int tensor, int nsec,
                T* dst)
{
    // Offsets here repeat the layout assumed by the sizes in controlValues, so the two have to
    // change together. The dataset's own values are written to dst in its component order, nsec
    // sections after one another.
    int pw = 6 * p->ioshl[0] + p->ioshl[1] + p->neips;
    int nip = beamPoints(p);
    bool S = what == kStress;
    bool E = what == kStrain;
    if (cls == 0)
    {
        // A solid has its six stresses first, the plastic strain as word 6, and its strains, if
        // present, as the last six words.
        if (S)
            for (int c = 0; c < 6; c++)
                dst[c] = word(c);
        else if (E && !tensor)
            dst[0] = word(6);
        else if (E && tensor && p->istrn && p->neiph >= 6)
            for (int c = 0; c < 6; c++)
                dst[c] = word(n - 6 + c);
        return;
    }
    if (cls == 3)
    {
        if (what == kResultant)
        {
            // The file gives both shears and moments in another order than the dataset; the last
            // two components have no counterpart in a beam and are set to zero.
            const int order[6] = {0, 3, 4, 5, 1, 2};
            for (int c = 0; c < 6; c++)
                dst[c] = word(order[c]);
            dst[6] = dst[7] = T(0);
            return;
        }
        for (int j = 0; j < nsec && j < nip; j++)
        {
            // Point j of a beam starts after the six leading words: point 2 begins at word 16. Its
            // words are two shear stresses, the axial stress, the plastic strain and the axial
            // strain.
            const int64_t b = 6 + 5 * (int64_t)j;
            if (S)
            {
                T* o = dst + 6 * j;
                o[0] = word(b + 2);
                o[1] = o[2] = o[4] = T(0);
                o[3] = word(b);
                o[5] = word(b + 1);
            }
            else if (E && !tensor)
                dst[j] = word(b + 3);
            else if (E && tensor)
            {
                T* o = dst + 6 * j;
                o[0] = word(b + 4);
                o[1] = o[2] = o[3] = o[4] = o[5] = T(0);
            }
        }
        return;
    }
    /* thick shells (1) and shells (2): maxint points of pw words */
    int64_t after = (int64_t)p->maxint * pw;
    if (S && p->ioshl[0])
        for (int j = 0; j < nsec; j++)
            for (int c = 0; c < 6; c++)
                dst[6 * j + c] = word(pointOrder(j, p->maxint) * (int64_t)pw + c);
    else if (E && !tensor && p->ioshl[1])
        for (int j = 0; j < nsec; j++)
            dst[j] = word(pointOrder(j, p->maxint) * (int64_t)pw + 6 * p->ioshl[0]);
    else if (E && tensor && p->istrn)
    {
        // In a shell record the strains stand behind the resultants and three of the four further
        // values. With 3 points of 7 words they start at 21 + 8 + 3 = 32 and fill two sets of six,
        // up to word 43.
        int64_t b = cls == 1 ? after : after + 8 * p->ioshl[2] + 3 * p->ioshl[3];
        for (int j = 0; j < nsec && j < 2; j++)
            for (int c = 0; c < 6; c++)
                dst[6 * j + c] = word(b + 6 * j + c);
    }
    else if (cls == 2 && what == kResultant && p->ioshl[2])
    {
        // The last three resultants of the file come first in the dataset, followed by the first
        // five.
        const int order[8] = {5, 6, 7, 0, 1, 2, 3, 4};
        for (int c = 0; c < 8; c++)
            dst[c] = word(after + order[c]);
    }
    else if (cls == 2 && p->ioshl[3])
    {
        // Thickness, two shell values, then the energy. If strains are present their twelve words
        // stand before the energy, which moves it from t + 3 to t + 15.
        int64_t t = after + 8 * p->ioshl[2];
        if (what == kThickness)
            dst[0] = word(t);
        else if (what == kShellValues)
            dst[0] = word(t + 1), dst[1] = word(t + 2);
        else if (what == kEnergy)
            dst[0] = word(t + (p->istrn ? 15 : 3));
    }
}

/* values of the SPH particles after the structural elements' rows */
void sphValues(vdm_D3DLib* p, const vdm_D3DData* d, int what, bool only, const char* prefix,
               float* out, int64_t room)
{
    // The family must stand at the end of the element block, and out at the first row after the
    // structural elements.
    Impl* m = impl(p);
    if (m->nsph <= 0 || m->sphreclen <= 0)
        return;
    int flag = -1, count = 1;
    // Datasets with the particle qualifier are found by name; the others are general element
    // quantities to which particles contribute if the file has the matching flag.
    if (only)
    {
        const char* names[5] = {"RADIUS", "PRES", "DENS", "NUMBER", "MASS"};
        const int flags[5] = {0, 1, 4, 6, 8};
        for (int k = 0; k < 5; k++)
            if (strcmp(prefix, names[k]) == 0)
                flag = flags[k];
    }
    else if (what == kStress)
        flag = 2, count = 6;
    else if (what == kStrain && !d->tensor)
        flag = 3;
    else if (what == kStrain && d->tensor)
        flag = 7, count = 6;
    else if (what == kEnergy)
        flag = 5;
    // Nothing is written if the flag is absent or has fewer values than wanted, and the rows keep
    // their fill.
    if (flag < 0 || flag >= m->numsphflags || m->sphflags[flag] < count)
        return;
    // The deletion words stand between the element block and the particle records, and their
    // number depends on the deletion option.
    int64_t del = m->delopt == 1 ? m->filenp : m->delopt == 2 ? m->numstruct : 0;
    if (!skipWords(p, del))
        return;
    std::vector<float> rec((size_t)m->sphreclen);
    int nc = d->numcomp;
    // Stops before a particle whose values would not fit in the room left.
    for (int k = 0; k < m->nsph && (int64_t)(k + 1) * nc <= room; k++)
    {
        if (!readReals(p, m->sphreclen, rec.data()))
            return;
        for (int c = 0; c < count && c < nc; c++)
            out[(int64_t)k * nc + c] = rec[(size_t)m->sphoffset[flag] + (size_t)c];
    }
}

/* one element's values as the dataset takes them: a fluid column of a
   solid, or the quantity's steps */
template <class T, class Word>
void elemOne(vdm_D3DLib* p, const vdm_D3DData* d, int cls, Word word, int64_t n, int what,
             int nsec, T* dst)
{
    // Fluid columns exist for solids. Other classes leave dst untouched, which elemLayout notices
    // as values to be filled.
    if (d->column > 0)
    {
        if (cls == 0 && 6 + d->column < n)
            dst[0] = word(6 + d->column);
    }
    else
        elemValues(p, cls, word, n, what, d->tensor, nsec, dst);
}

/* where each of an element's width values comes from, the same for every
   element of a class: record word from[i] to value to[i], zeros, and
   whether some value is neither and keeps what the array was filled with */
struct ElemLayout
{
    std::vector<int64_t> to, from, zero;
    // True when some value is not written by the element's steps; the caller must then fill the
    // rows before copying.
    bool partial = false;
};

/* the element's steps run once over word numbers (k + 1, zero outside
   the record, -1 untouched) give the layout */
void elemLayout(vdm_D3DLib* p, const vdm_D3DData* d, int cls, int64_t words, int what, int nsec,
                int64_t width, ElemLayout* lay)
{
    // The steps may write more than width values, for instance eight resultants, so the probe has
    // room for the largest case.
    int64_t room = std::max<int64_t>(width, 6 * (int64_t)std::max(nsec, 2) + 8);
    std::vector<int64_t> probe((size_t)room, -1);
    // Stands in for the record: it returns the word's number plus one in place of its value, so
    // zero still means no word.
    auto word = [words](int64_t k) -> int64_t { return k >= 0 && k < words ? k + 1 : 0; };
    elemOne(p, d, cls, word, words, what, nsec, probe.data());
    // Reads off what the steps did. For the plastic strain of a solid the probe holds 7 in place
    // 0, so value 0 is copied from word 6.
    for (int64_t c = 0; c < width; c++)
    {
        int64_t v = probe[(size_t)c];
        if (v > 0)
        {
            lay->to.push_back(c);
            lay->from.push_back(v - 1);
        }
        else if (v == 0)
            lay->zero.push_back(c);
        else
            lay->partial = true;
    }
}

/* the element block of a state in pieces through a buffer the reader
   keeps, so that no copy of the whole block is made */
struct ElemStream
{
    // The unread words lie in buf from at to end. buf belongs to the Impl and must hold at least
    // one record of the longest class.
    vdm_D3DLib* p;
    float* buf;
    int64_t cap;
    int64_t left; /* words of the block not read yet */
    int64_t at = 0, end = 0;

    /* w words at buf + at; false past the block or when a read fails */
    bool need(int64_t w)
    {
        // Enough words are still in the buffer, which is the usual case.
        if (end - at >= w)
            return true;
        if (end - at + left < w)
            return false;
        // The rest of a record cut by the end of the buffer moves to the front, so each record
        // lies in one piece. Source and target may overlap, hence memmove. With 32768 words and
        // records of 45, 728 records fit and 8 words are moved.
        memmove(buf, buf + at, (size_t)(end - at) * sizeof(float));
        end -= at;
        at = 0;
        // Fills the buffer as far as the block allows, and not beyond it, since other data
        // follows.
        int64_t want = std::min(cap - end, left);
        if (!readReals(p, want, buf + end))
        {
            // Lets later calls fail as well, once the words in the buffer are used up.
            left = 0;
            return false;
        }
        end += want;
        left -= want;
        return true;
    }
};

/* six values of a stress or strain tensor */
inline void copySix(float* o, const float* r)
{
    // A fixed length of six, used for the runs of elements with one tensor each.
    float v[6];
    memcpy(v, r, sizeof v);
    memcpy(o, v, sizeof v);
}

/* reads the block's elements into out; at ends past the values written,
   or given the fill byte (fill >= 0: the caller did not fill the array);
   false when the block ended early */
bool elemBlockValues(vdm_D3DLib* p, const vdm_D3DData* d, float* out, int64_t lrec, int fill,
                     int what, bool only, int64_t* atp)
{
    // Works class by class: the layout is derived once, and then as many elements as lie in the
    // buffer are copied in one pass. Rows are written in mesh order, which is also the order of
    // the block.
    Impl* m = impl(p);
    int64_t& at = *atp;
    // With a negative fill the caller has filled the array already and nothing is done here.
    auto clear = [&](int64_t from, int64_t n) {
        if (fill >= 0 && n > 0)
            memset(out + from, fill, (size_t)n * sizeof(float));
    };
    // Compared in bytes with the member's size, before any value is written.
    const int64_t bytes = m->elemwords * p->family.units * 4;
    if (p->family.position + bytes > p->family.size)
        return false;
    const struct
    {
        int count, cls, words;
    } blocks[4] = {{p->nel8, 0, p->nv3d},
                   {p->nelt, 1, p->nv3dt},
                   {p->nel2, 3, p->nv1d},
                   {p->nel4, 2, p->nv2d}};
    // The longest record decides the least size of the buffer, as need() must be able to hold one
    // record whole.
    int64_t most = 0;
    for (const auto& b : blocks)
        if (b.count > 0)
            most = std::max<int64_t>(most, b.words);
    const int64_t cap = std::max<int64_t>((int64_t)1 << 15, most);
    // The buffer grows and is kept for the next dataset, so reading many states does not allocate
    // again.
    if ((int64_t)m->elembuf.size() < cap)
    {
        try
        {
            m->elembuf.resize((size_t)cap);
        }
        catch (const std::bad_alloc&)
        {
            // No memory is treated like a block that ended early: the caller fills the array.
            return false;
        }
    }
    ElemStream st{p, m->elembuf.data(), cap, m->elemwords};
    const bool sect = d->section == -4;
    const int nc = d->numcomp;
    int e = 0;
    for (const auto& b : blocks)
    {
        if (b.count <= 0)
            continue;
        // One value stands for the class, as its elements all have the same number of sections. e
        // is the number of elements before the class.
        const int nsec = sect ? sectionsOf(p, e + 1, d->tensor) : 1;
        e += b.count;
        const int64_t width = (int64_t)nsec * nc;
        ElemLayout lay;
        if (!only)
            elemLayout(p, d, b.cls, b.words, what, nsec, width, &lay);
        // Filled for the class at once, limited to what is left of the array; the copies below
        // then overwrite the values that exist.
        if (lay.partial)
            clear(at, std::min<int64_t>((int64_t)b.count * width, lrec - at));
        const int64_t ncopy = (int64_t)lay.to.size(), nzero = (int64_t)lay.zero.size();
        const int64_t* to = lay.to.data();
        const int64_t* from = lay.from.data();
        const int64_t* zero = lay.zero.data();
        /* the values one run of words: copied as a block */
        bool straight = nzero == 0 && !lay.partial && ncopy == width;
        // True when the values are neighbouring words in the right order, such as the six stresses
        // of a solid. Three shell points are taken as 1, 0, 2 and fail this test.
        for (int64_t i = 0; straight && i < ncopy; i++)
            straight = to[i] == i && from[i] == from[0] + i;
        const bool rigid = b.cls == 2 && m->rigid > 0;
        for (int k = 0; k < b.count;)
        {
            // An element is written whole or not at all, so the array is not overrun.
            if (at + width > lrec)
                return false;
            /* a rigid shell has no record: the next one starts here */
            if (rigid && rigidShell(p, k))
            {
                clear(at, width);
                at += width;
                k++;
                continue;
            }
            if (!st.need(b.words))
                return false;
            if (only)
            {
                // Particle datasets have no values for structural elements, so the row is only
                // filled. The buffer is not advanced, as the caller seeks to the end of the block
                // afterwards.
                clear(at, width);
                at += width;
                k++;
                continue;
            }
            /* the elements whose records are in the buffer, in one pass */
            int64_t run = b.count - k;
            if (b.words > 0)
                run = std::min(run, (st.end - st.at) / b.words);
            // The run is also limited by the array: with 100 values left and a width of 6, at most
            // 16 elements are taken.
            run = std::min(run, (lrec - at) / width);
            // The shell after this one may be rigid and have no record, so a class with rigid
            // shells goes one element at a time.
            if (rigid)
                run = 1;
            const float* r = st.buf + st.at;
            float* o = out + at;
            // Three ways to the same result: six floats at a time, a block per element, or the
            // layout's single copies and zeros.
            if (straight && width == 6)
                for (int64_t q = 0; q < run; q++)
                    copySix(o + 6 * q, r + q * b.words + from[0]);
            else if (straight)
                for (int64_t q = 0; q < run; q++)
                    memcpy(o + q * width, r + q * b.words + from[0], (size_t)width * sizeof(float));
            else
                for (int64_t q = 0; q < run; q++)
                {
                    const float* rq = r + q * b.words;
                    float* oq = o + q * width;
                    for (int64_t i = 0; i < ncopy; i++)
                        oq[to[i]] = rq[from[i]];
                    for (int64_t i = 0; i < nzero; i++)
                        oq[zero[i]] = 0.0f;
                }
            at += run * width;
            st.at += run * b.words;
            k += (int)run;
        }
    }
    return true;
}

/* fill as for elemBlockValues */
void readElemData(vdm_D3DLib* p, const vdm_D3DData* d, float* out, int64_t lrec, int fill)
{
    Impl* m = impl(p);
    // Counts the values already dealt with. It tells where the fill and the particles go on, even
    // after an early end.
    int64_t at = 0;
    bool done = false;
    char prefix[VDM_NAME_MAX] = "";
    vdm_DatasetPrefixName(d->prefix, prefix);
    const int what = quantity(prefix);
    int particle = vdm_QualCodeOf("PARTICLE");
    bool only = d->qual1 == particle || d->qual2 == particle;
    if (m->elemwords >= 0 && fits(p, m->elemwords))
        done = elemBlockValues(p, d, out, lrec, fill, what, only, &at);
    // Fills the rest before the particles are read, so rows without a particle value keep the
    // fill.
    if (fill >= 0 && at < lrec)
        memset(out + at, fill, (size_t)(lrec - at) * sizeof(float));
    if (!done)
        return;
    /* the particles follow the whole block, whatever of it was read */
    vdm_D3DFamilySeek(&p->family, d->member, d->offset + m->elemwords * p->family.units * 4);
    sphValues(p, d, what, only, prefix, out + at, lrec - at);
}
} // namespace vdm_d3dlib_detail

void vdm_D3DLibReadDataset(vdm_D3DLib* top, int idst, void* values)
{
    // Anything but 0 means the frame has dealt with the request or refused it.
    if (vdm_ReadFrameReadFront(&top->frame, "ReadDataset", idst, 0, NULL, values, NULL, 0) != 0)
        return;
    // current points to the frame of the reader that holds the dataset, which may be that of a
    // remeshed family. The cast holds only as long as frame is the first member of vdm_D3DLib.
    vdm_D3DLib* p = (vdm_D3DLib*)(top->frame.current ? top->frame.current : &top->frame);
    d3dlib::Impl* m = d3dlib::impl(p);
    vdm_Dataset* ds = NULL;
    vdm_LibraryGetDataset(p->frame.library, idst, &ds);
    if (ds == NULL || m == NULL || values == NULL)
        return;
    char name[VDM_NAME_MAX];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0, kind = 0;
    vdm_DatasetInq(ds, name, &lrec, &nrow, &ncol, &type);
    vdm_DatasetKind(ds, &kind);
    void* obj = NULL;
    vdm_DatasetGetObject(ds, &obj);
    vdm_D3DData* d = (vdm_D3DData*)obj;
    if (d)
        kind = d->kind;
    // Undefined values are marked, if asked for, in the results of the states; other datasets are
    // filled with zero.
    bool undef = p->frame.undefmode && (kind == 2000 || kind == -12 || kind == -9 || kind == -3);
    /* the nodes of extension blocks have no values in the node blocks */
    int64_t nn = m->filenp;
    /* node values read whole need no fill first; it is made when the read fails */
    bool whole = d && d->complexmode == 0 &&
                 ((kind == -3 && lrec == nn * d->numcomp) || (kind == -9 && lrec == 3 * nn));
    /* element values fill only what the records leave */
    bool elemfill = d && kind == 2000 && d->complexmode == 0 && vdm_DataTypeSize(type) == 4 &&
                    lrec > 0 && lrec <= 0x7fffffff;
    // Where the reads below may not cover the array, it is filled first, so a short or failed read
    // leaves defined values.
    if (!whole && !elemfill && lrec > 0 && lrec <= 0x7fffffff)
        vdm_DataTypeFill(values, (int)lrec, type, undef ? 1 : 0);
    // Model sizes and switches by position. The entries not set here keep the zeros of the fill.
    if (d == NULL && kind == 1012 && lrec >= 14)
    {
        int* v = (int*)values;
        v[0] = p->frame.numnp;
        v[1] = p->frame.numel;
        v[2] = p->ndim;
        v[3] = p->nfree;
        v[8] = m->velsel;
        v[9] = 4;
        v[10] = 0;
        v[11] = 1;
        v[13] = p->frame.type;
        return;
    }
    // Text at fixed places in 112 bytes: the title at 0, the program at 80, the version at 96.
    // lrec counts words of four bytes.
    if (d == NULL && kind == 1013 && lrec * 4 >= 112)
    {
        char* c = (char*)values;
        memset(c, 0, 112);
        memcpy(c, p->title, strlen(p->title));
        memcpy(c + 80, "LS/DYNA", 8);
        memcpy(c + 96, p->vertext, strnlen(p->vertext, 15));
        return;
    }
    // Not stored in the file: each element's entry is computed. A non-zero id means the table of
    // the strains.
    if (d == NULL && kind == 5105)
    {
        int id1 = 0, id2 = 0, id3 = 0;
        vdm_DatasetIds(ds, &id1, &id2, &id3);
        for (int e = 1; e <= p->frame.numel && e <= lrec; e++)
            ((int*)values)[e - 1] = d3dlib::sectionSpec(p, e, id1 != 0);
        return;
    }
    // Lists, steps and times of histories are known by name in the support dictionaries and are
    // answered from there.
    if (d == NULL && d3dlib::supportValues(p, name, kind, lrec, values))
        return;
    // What remains without a location record is model data, served from the mesh and the
    // properties.
    if (d == NULL)
    {
        int filled = 0, id1 = 0, id2 = 0, id3 = 0;
        vdm_DatasetIds(ds, &id1, &id2, &id3);
        vdm_LibraryReadModelDataset(p->frame.connect, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                    NULL, NULL, NULL, NULL, NULL, NULL, NULL, m->gprop, NULL, kind,
                                    id1, (p->frame.conv & 0x10) != 0, values, &filled);
        return;
    }
    vdm_D3DFamilySeek(&p->family, d->member, d->offset);
    // Datasets whose fill was put off get it here when there is no file to read or the read fails.
    if ((whole || elemfill) && p->family.file == NULL)
        vdm_DataTypeFill(values, (int)lrec, type, undef ? 1 : 0);
    else if (whole && !d3dlib::readReals(p, lrec, (float*)values))
        vdm_DataTypeFill(values, (int)lrec, type, undef ? 1 : 0);
    if (whole || p->family.file == NULL)
        return;
    // Reached when the length differs from the node block, for example with extension nodes: the
    // values present are read and the rest keeps the fill.
    if (kind == -3)
        d3dlib::readReals(p, std::min<int64_t>(nn * d->numcomp, lrec), (float*)values);
    else if (kind == -9)
    {
        if (d->complexmode == 0)
            d3dlib::readReals(p, std::min<int64_t>(3 * nn, lrec), (float*)values);
        else if (lrec >= 3 * nn)
        {
            /* lrec counts complex values: two floats each */
            std::vector<float> both((size_t)(6 * nn));
            if (!d3dlib::readReals(p, 6 * nn, both.data()))
                return;
            float* out = (float*)values;
            for (int64_t j = 0; j < 3 * nn; j++)
            {
                out[2 * j] = both[(size_t)j];
                out[2 * j + 1] = both[(size_t)(j + 3 * nn)];
            }
        }
    }
    else if (kind == 2000)
        d3dlib::readElemData(p, d, (float*)values, lrec, elemfill ? (undef ? 0xff : 0) : -1);
    else if (kind == -12)
    {
        // The records follow the two words per airbag. The columns asked for must lie inside a
        // record of v words.
        int v = m->airbag[1];
        if (v <= 0 || d->column + d->numcomp > v ||
            !d3dlib::skipWords(p, 2 * (int64_t)m->numairbags))
            return;
        // One buffer of 4-byte words serves integer and real columns; the bytes are copied as they
        // are.
        std::vector<int> rec((size_t)v);
        for (int64_t q = 0; q < d->length && (q + 1) * d->numcomp <= lrec; q++)
        {
            bool ok = d->index ? d3dlib::readInts(p, v, rec.data())
                               : d3dlib::readReals(p, v, (float*)rec.data());
            if (!ok)
                return;
            memcpy((int*)values + q * d->numcomp, &rec[(size_t)d->column],
                   sizeof(int) * (size_t)d->numcomp);
        }
    }
    else if (kind == 3100 || kind == 4003 || (kind == 2100 && d->column == 0))
        d3dlib::readHistory(p, d, (float*)values, lrec);
    else if (kind == -13 || (kind == 2100 && d->column > 0))
        d3dlib::readSwforc(p, d, (float*)values, lrec);
    else if (kind == -14)
        d3dlib::readNcforc(p, d, (float*)values, lrec);
    else if (kind == -11)
    {
        std::vector<float> flags((size_t)m->numstruct);
        if (!d3dlib::readReals(p, m->numstruct, flags.data()))
            return;
        /* the file lists shells before beams; the mesh beams before shells */
        int* out = (int*)values;
        int64_t solids = (int64_t)p->nel8 + p->nelt;
        for (int64_t q = 0; q < m->numstruct && q < lrec; q++)
        {
            // With 14 solids and thick shells, 5 shells and 3 beams, the file's row 14 (first
            // shell) goes to row 17 and its row 19 (first beam) to row 14.
            int64_t to = q;
            if (q >= solids && q < solids + p->nel4)
                to = q + p->nel2;
            else if (q >= solids + p->nel4)
                to = q - p->nel4;
            // A flag of 0 in the file marks a deleted element, and the dataset says 1 for deleted.
            if (to < lrec)
                out[to] = flags[(size_t)q] == 0.0f ? 1 : 0;
        }
    }
}

namespace vdm_d3dlib_detail
{
bool appendRange(std::vector<int>& list, int first, int last, int64_t limit)
{
    // Both ends are included: 3 and 6 add 3, 4, 5, 6. The limit is tested before anything is
    // added, so a wild range cannot fill the memory.
    if (first < 1 || last < first || (int64_t)list.size() + (last - first) + 1 > limit)
        return false;
    for (int n = first; n <= last; n++)
        list.push_back(n);
    return true;
}

bool readHistLists(vdm_D3DLib* p)
{
    // Turns the ranges in the header into lists of single entities, in the order in which the
    // states hold their records.
    Impl* m = impl(p);
    const int* w = p->control;
    std::vector<int> r;
    /* a listed entity is at least one word of every state */
    int64_t limit = m->familywords;
    if (w[25] > 0)
    {
        if (!readCounted(p, 2 * (int64_t)w[25], r))
            return shortRead(p);
        for (int k = 0; k < w[25]; k++)
            if (!appendRange(m->hnodes, r[2 * (size_t)k], r[2 * (size_t)k + 1], limit))
                return shortRead(p);
    }
    if (w[26] > 0)
    {
        // The list block can be longer than the ranges used, and it is read whole so that the
        // blocks after it are found.
        int64_t eb = 2 * ((int64_t)w[58] + w[60] + w[61] + w[62] + w[63]);
        if (eb < 2 * (int64_t)w[26] || !readCounted(p, eb, r))
            return shortRead(p);
        // Ranges are sorted by class: the first s1 are solids, those up to s2 beams, up to s3
        // shells, the rest thick shells.
        int64_t s1 = w[60], s2 = s1 + w[61], s3 = s2 + w[62];
        for (int i = 0; i < w[26]; i++)
        {
            int first = r[2 * (size_t)i], last = r[2 * (size_t)i + 1];
            std::vector<int> nums;
            if (!appendRange(nums, first, last, limit))
                return shortRead(p);
            for (int n : nums)
            {
                // The numbers count within a class, so the sizes of the classes before it in the
                // mesh are added. Solids come first and need no offset.
                if (i < s1)
                {
                    m->hsolids.push_back(n);
                    m->hsect.push_back(n);
                    m->hnsolid++;
                }
                else if (i < s2)
                {
                    m->hresult.push_back(p->nel8 + p->nelt + n);
                    m->hnbeam++;
                }
                else if (i < s3)
                {
                    int e = p->nel8 + p->nelt + p->nel2 + n;
                    m->hresult.push_back(e);
                    m->hsect.push_back(e);
                    m->hshells.push_back(e);
                    m->hsurface.push_back(e);
                    m->hnshell++;
                }
                else
                {
                    m->hsect.push_back(p->nel8 + n);
                    m->hsurface.push_back(p->nel8 + n);
                    m->hntshell++;
                }
            }
        }
    }
    return true;
}
} // namespace vdm_d3dlib_detail

namespace vdm_d3dlib_detail
{
int64_t histNodeRecord(vdm_D3DLib* p)
{
    // Words per listed node: displacements, temperatures, velocities, accelerations. With flags of
    // 1 and a temperature flag of 12 this is 3 + 5 + 3 + 3 = 14.
    Impl* m = impl(p);
    // Temperature words by mode: none, one value, one value and three fluxes, three values and
    // three fluxes.
    static const int temps[4] = {0, 1, 4, 6};
    int tm = mag(m->tempflag % 10);
    int64_t tw = (tm < 4 ? temps[tm] : 0) + (m->tempflag >= 10 || m->tempflag <= -10 ? 1 : 0);
    return 3 * (int64_t)mag(m->dispflag) + tw + 3 * (int64_t)mag(m->velflag) +
           3 * (int64_t)mag(m->accflag);
}

/* an entity list (enttype 1 nodes, 4 elements) as "INDX.NODE.T:%d" or
   "INDX.ELEM.T:%d", shared with an equal one declared before; its name,
   empty for an empty list */
std::string defIndexList(vdm_D3DLib* p, int enttype, const std::vector<int>& list)
{
    Impl* m = impl(p);
    char name[VDM_NAME_MAX] = "";
    if (list.empty())
        return name;
    // The dictionaries are made at the first use, so a plain state database has none unless a side
    // file needs them.
    if (!m->indexdict)
        m->indexdict.reset(vsy_DictionaryBegin());
    vis_IdTran* t = vis_IdTranBegin();
    if (t && m->indexdict)
    {
        // t is ended below in any case, while the dictionary keeps a copy of its own;
        // supportValues reads that copy back.
        vis_IdTranSetIdEnts(t, (int)list.size(), list.data(), NULL);
        vdm_LibraryDefIndex(p->frame.library, m->indexdict.get(),
                            enttype == 1 ? &m->numnodeindex : &m->numelemindex, enttype, t, name);
    }
    if (t)
        vis_IdTranEnd(t);
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
    return name;
}

/* the step numbers and times of the histories, "HIST.STEP.T:%d" and
   "HIST.TIME.T:%d", each shared with an equal one declared before; the
   histories declared next link to them */
void defStepsAndTimes(vdm_D3DLib* p, const std::vector<int>& steps, const std::vector<float>& times)
{
    Impl* m = impl(p);
    char name[VDM_NAME_MAX] = "";
    if (!m->stepdict)
        m->stepdict.reset(vsy_DictionaryBegin());
    if (!m->timedict)
        m->timedict.reset(vsy_DictionaryBegin());
    vsy_IntVec* sv = vsy_IntVecBegin();
    if (sv && m->stepdict && !steps.empty())
    {
        // These vectors are used from index 1, hence one entry more than there are steps.
        vsy_IntVecDef(sv, (int)steps.size() + 1);
        for (size_t k = 0; k < steps.size(); k++)
            vsy_IntVecSet(sv, (int)k + 1, steps[k]);
        vdm_LibraryDefHistSteps(p->frame.library, m->stepdict.get(), &m->numsteps, sv, name);
        // defHist and defSideData take the names from here, so this function has to run before the
        // histories are declared.
        m->histstep = name;
    }
    if (sv)
        vsy_IntVecEnd(sv);
    vsy_DblVec* tv = vsy_DblVecBegin();
    if (tv && m->timedict && !times.empty())
    {
        vsy_DblVecDef(tv, (int)times.size() + 1);
        for (size_t k = 0; k < times.size(); k++)
            vsy_DblVecSet(tv, (int)k + 1, times[k]);
        vdm_LibraryDefHistAbscissa(p->frame.library, m->timedict.get(), &m->numtimes, 1, tv, name);
        m->histtime = name;
    }
    if (tv)
        vsy_DblVecEnd(tv);
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
}

/* the entities of a history; their index goes to the history's record */
int historyList(vdm_D3DLib* p, const std::vector<int>& list)
{
    Impl* m = impl(p);
    m->lists.push_back(list);
    return (int)m->lists.size() - 1;
}

/* the list of that name in the dictionary handed to put entry by entry,
   1 to its count of them and no further than lrec; false when it has none */
template <class Count, class Put>
bool putSupportEntries(vsy_Dictionary* dict, const char* name, int64_t lrec, Count count, Put put)
{
    void* v = NULL;
    if (dict)
        vsy_DictionaryLookup(dict, name, &v);
    // A name that is not in the dictionary, or a dictionary not made yet, is no error: the caller
    // goes on to other kinds of data.
    if (!v)
        return false;
    int n = 0;
    count(v, &n);
    for (int q = 1; q <= n && q <= lrec; q++)
        put(v, q);
    return true;
}

/* the values of a support dataset read back from its list: entry q is the
   list's q-th value; false when the name is none of them */
bool supportValues(vdm_D3DLib* p, const char* name, int kind, int64_t lrec, void* values)
{
    Impl* m = impl(p);
    // The kind picks the dictionary, and with it the type behind the void pointer, which the two
    // small functions cast back.
    if (kind == 2101 || kind == 3101)
        return putSupportEntries(
            m->indexdict.get(), name, lrec,
            [](void* v, int* n) { vis_IdTranInq((vis_IdTran*)v, n); },
            [values](void* v, int q)
            { vis_IdTranGetId((vis_IdTran*)v, q, &((int*)values)[q - 1]); });
    if (kind == 5102)
        return putSupportEntries(
            m->stepdict.get(), name, lrec,
            [](void* v, int* n) { vsy_IntVecMaxIndex((vsy_IntVec*)v, n); },
            [values](void* v, int q) { vsy_IntVecGet((vsy_IntVec*)v, q, &((int*)values)[q - 1]); });
    if (kind == 5101)
        return putSupportEntries(
            m->timedict.get(), name, lrec,
            [](void* v, int* n) { vsy_DblVecMaxIndex((vsy_DblVec*)v, n); },
            [values](void* v, int q)
            {
                // Times are stored as doubles and handed out as floats.
                double t = 0;
                vsy_DblVecGet((vsy_DblVec*)v, q, &t);
                ((float*)values)[q - 1] = (float)t;
            });
    return false;
}

void defHist(vdm_D3DLib* p, const std::string& name, int kind, const char* prefix, int ncomp,
             int listindex, const char* index, int section, int qual1, int tensor)
{
    Impl* m = impl(p);
    // For the coordinates and velocities of elements, the rows are the nodes of the listed
    // elements, so helemnodes must be set before such a history is declared.
    int64_t nent = kind == 4003 ? m->helemnodes : (int64_t)m->lists[(size_t)listindex].size();
    int64_t states = (int64_t)m->times.size();
    vdm_Dataset* ds = vdm_DatasetBegin();
    vdm_D3DData* d = vdm_D3DDataBegin();
    if (ds == NULL || d == NULL)
    {
        if (ds)
            vdm_DatasetEnd(ds);
        vdm_D3DDataEnd(d);
        return;
    }
    // The length covers all states, one state after another, and within a state the entities in
    // list order.
    vdm_DatasetDef(ds, name.c_str(), ncomp * nent * states, ncomp, (int)nent, SYS_SINGLE);
    vdm_DatasetSetKind(ds, kind);
    vdm_DatasetAddAttributec(ds, "Link.Index", index);
    vdm_DatasetAddAttributec(ds, "Link.Step", m->histstep.c_str());
    vdm_DatasetAddAttributec(ds, "Link.Time", m->histtime.c_str());
    // Every history points to the first state; readHistory walks from there and picks its own
    // values.
    vdm_D3DDataSetLoc(d, m->hmember, m->hoffset, (int)nent, kind, section);
    vdm_D3DDataSetPrefix(d, prefixCode(prefix));
    vdm_D3DDataSetQual(d, qual1, -1);
    vdm_D3DDataSetNumComp(d, ncomp);
    vdm_D3DDataSetIndex(d, listindex);
    vdm_D3DDataSetTensor(d, tensor);
    vdm_DatasetSetObject(ds, d);
    vdm_LibraryAppendDataset(p->frame.library, ds);
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
}

/* next state of a history family: its time, globals read; false at the end */
bool histState(vdm_D3DLib* p, float* time, bool* bad)
{
    // Needs the family at the start of a state or at an end mark. On success it stands behind the
    // global values, at the first node word.
    Impl* m = impl(p);
    *bad = false;
    for (;;)
    {
        if (!readReals(p, 1, time))
            return false;
        int32_t bits;
        memcpy(&bits, time, 4);
        // Same test as in walkStates: a small integer here is not a time. bad tells the caller a
        // damaged file from a normal end.
        int32_t b = mag(bits);
        if (b >= 1 && b <= 9999999)
        {
            *bad = true;
            return false;
        }
        if (fabsf(*time + 999999.0f) < 2e-7f)
        {
            int st = 0;
            // An end mark only closes a member, so the search for a state goes on in the next one.
            vdm_D3DFamilyNextMember(&p->family, &st);
            if (st)
                return false;
            continue;
        }
        return m->globals.empty() || readReals(p, m->numglobal, m->globals.data());
    }
}

int f_numel(vdm_D3DLib* p)
{
    return p->frame.numel;
}

void walkHistory(vdm_D3DLib* p)
{
    Impl* m = impl(p);
    const int* w = p->control;
    // The position right after the geometry, kept for all histories.
    m->hmember = p->family.member;
    m->hoffset = p->family.position;
    m->globals.assign((size_t)(m->numglobal > 0 ? m->numglobal : 0), 0.0f);
    int64_t ns = (int64_t)m->hnodes.size();
    // One leading word, then a record per listed node.
    m->hnodewords = w[25] > 0 ? 1 + ns * histNodeRecord(p) : 0;
    // A solid or thick shell has 56 geometry words (8 nodes, 24 coordinates, 24 velocities), a
    // shell 28, besides its values, and each of the four classes adds one leading word. Two solids
    // of 7 words alone give 2 * 63 + 4 = 130.
    m->helemwords =
        w[26] > 0
            ? ((int64_t)p->nv3d + 56) * m->hnsolid + 1 + ((int64_t)p->nv3dt + 56) * m->hntshell +
                  1 + ((int64_t)p->nv2d + 28) * m->hnshell + 1 + (int64_t)p->nv1d * m->hnbeam + 1
            : 0;
    std::vector<int> steps;
    for (;;)
    {
        float time = 0;
        bool bad = false;
        if (!histState(p, &time, &bad))
        {
            if (bad)
            {
                fail(p, "_OpenLSTC3D", SYS_ERROR_FORMAT, "Time word");
                return;
            }
            break;
        }
        steps.push_back((int)steps.size() + 1);
        m->times.push_back(time);
        if (!skipWords(p, m->hnodewords) || !skipWords(p, m->helemwords))
            break;
    }
    if (steps.empty())
        return;
    // Declared once for the whole family, before the histories that link to it.
    defStepsAndTimes(p, steps, m->times);
    if (!m->hnodes.empty())
    {
        std::string n = defIndexList(p, 1, m->hnodes);
        int li = historyList(p, m->hnodes);
        if (m->tempflag % 10 != 0)
            defHist(p, "HIST.TEMP.N:1", 3100, "TEMP", 1, li, n.c_str(), 0, -1, 0);
        if (m->dispflag)
            defHist(p, "HIST.X.N:1", 3100, "X", 3, li, n.c_str(), 0, -1, 0);
        if (m->velflag)
            defHist(p, "HIST.V.N:1", 3100, "V", 3, li, n.c_str(), 0, -1, 0);
        if (m->accflag)
            defHist(p, "HIST.A.N:1", 3100, "A", 3, li, n.c_str(), 0, -1, 0);
    }
    /* the element lists, each for the entities it covers, whether or not a
       history of this file reads it; equal lists are one dataset (the
       sectioned list of solids alone is the solid list) */
    const bool surfaces = m->hnshell + m->hntshell > 0;
    std::string solids, sect, result, shells, surface;
    if (m->hnsolid > 0)
        solids = defIndexList(p, 4, m->hsolids);
    if (m->hnsolid > 0 || surfaces)
        sect = defIndexList(p, 4, m->hsect);
    if (m->hnshell + m->hnbeam > 0)
        result = defIndexList(p, 4, m->hresult);
    if (m->hnshell > 0)
        shells = defIndexList(p, 4, m->hshells);
    if (surfaces)
        surface = defIndexList(p, 4, m->hsurface);
    if (m->hnsolid > 0 || surfaces)
    {
        /* coordinates and velocities at the nodes of the listed elements */
        int li = historyList(p, m->hsect);
        // The mesh tells the nodes per element, so an element with repeated corners counts fewer
        // than eight. Elements outside the mesh add none, and histElemNodes passes over the same
        // ones.
        int64_t total = 0;
        for (int e : m->hsect)
        {
            int nn = 0;
            if (e >= 1 && e <= f_numel(p))
                vis_ConnectNumElemNode(p->frame.connect, e, &nn);
            total += nn;
        }
        m->helemnodes = total;
        defHist(p, "HIST.X.EL:1", 4003, "X", 3, li, sect.c_str(), 0, -1, 0);
        defHist(p, "HIST.V.EL:1", 4003, "V", 3, li, sect.c_str(), 0, -1, 0);
    }
    if (m->hnsolid > 0)
    {
        int li = historyList(p, m->hsolids);
        const char* n = solids.c_str();
        defHist(p, "HIST.S.E:1", 2100, "S", 6, li, n, 0, -1, 0);
        // The qualifier 1 tells histElemValues to take the plastic strain and not the strain
        // tensor.
        defHist(p, "HIST.E.[EQUIV,PLAST].E:1", 2100, "E", 1, li, n, 0, 1, 0);
        if (p->istrn == 1)
            defHist(p, "HIST.E.E:1", 2100, "E", 6, li, n, 0, -1, 1);
    }
    if (surfaces)
    {
        int li = historyList(p, m->hsurface);
        const char* n = surface.c_str();
        // The two surfaces are passed on as sections -1 and -2; 0 means a quantity without a
        // section.
        const char* sec[2] = {"Section=BOT", "Section=TOP"};
        for (int k = 0; k < 2; k++)
        {
            std::string s = sec[k];
            if (p->ioshl[0])
                defHist(p, "HIST.S.[" + s + "].E:1", 2100, "S", 6, li, n, -1 - k, -1, 0);
            if (p->ioshl[1])
                defHist(p, "HIST.E.[EQUIV,PLAST," + s + "].E:1", 2100, "E", 1, li, n, -1 - k, 1, 0);
            if (p->istrn)
                defHist(p, "HIST.E.[" + s + "].E:1", 2100, "E", 6, li, n, -1 - k, -1, 1);
        }
    }
    if (m->hnshell > 0 && p->ioshl[3])
    {
        int li = historyList(p, m->hshells);
        defHist(p, "HIST.THICKNESS.E:1", 2100, "THICKNESS", 1, li, shells.c_str(), 0, -1, 0);
        defHist(p, "HIST.SE.E:1", 2100, "SE", 1, li, shells.c_str(), 0, -1, 0);
    }
    // Resultants come from shells if they have them, or from beams if no shell is listed.
    if ((m->hnshell > 0 && p->ioshl[2]) || (m->hnshell == 0 && m->hnbeam > 0))
    {
        int li = historyList(p, m->hresult);
        defHist(p, "HIST.SFM.E:1", 2100, "SFM", 8, li, result.c_str(), 0, -1, 0);
    }
}

/* values of one listed element from the state's element block */
void histElemValues(vdm_D3DLib* p, const std::vector<float>& blk, int e, const char* prefix,
                    int section, int qual1, int tensor, const std::vector<int>& pos, float* out)
{
    Impl* m = impl(p);
    // Order of a state's element block: solids with geometry and values, geometry of thick shells,
    // geometry of shells, values of thick shells, beams, values of shells. A to E are the lengths
    // of the parts before the last.
    int64_t A = 1 + (56 + (int64_t)p->nv3d) * m->hnsolid, B = 1 + 56 * (int64_t)m->hntshell,
            C = 1 + 28 * (int64_t)m->hnshell, D = (int64_t)p->nv3dt * m->hntshell,
            E = 1 + (int64_t)p->nv1d * m->hnbeam;
    // The element's place among the listed ones of its class; -1 means it has no record and out is
    // left as it is.
    int k = pos[(size_t)e];
    if (k < 0)
        return;
    // at is the first value word and n the number of value words. For the second of two solids
    // with 7 words it is 1 + 112 + 7 = 120.
    int64_t at = 0, n = 0;
    int cls;
    if (e <= p->nel8)
        cls = 0, at = 1 + 56 * (int64_t)m->hnsolid + (int64_t)k * p->nv3d, n = p->nv3d;
    else if (e <= p->nel8 + p->nelt)
        cls = 1, at = A + B + C + (int64_t)k * p->nv3dt, n = p->nv3dt;
    else if (e <= p->nel8 + p->nelt + p->nel2)
        cls = 3, at = A + B + C + D + 1 + (int64_t)k * p->nv1d, n = p->nv1d;
    else
        cls = 2, at = A + B + C + D + E + (int64_t)k * p->nv2d, n = p->nv2d;
    // Words outside the element's record or the block read as zero.
    auto word = [&](int64_t j)
    { return j >= 0 && j < n && at + j < (int64_t)blk.size() ? blk[(size_t)(at + j)] : 0.0f; };
    bool S = strcmp(prefix, "S") == 0, Ep = strcmp(prefix, "E") == 0 && qual1 >= 0,
         Es = strcmp(prefix, "E") == 0 && tensor;
    if (cls == 0)
    {
        if (S)
            for (int c = 0; c < 6; c++)
                out[c] = word(c);
        else if (Ep)
            out[0] = word(6);
        else if (Es)
            for (int c = 0; c < 6; c++)
                out[c] = word(n - 6 + c);
        return;
    }
    if (cls == 3)
    {
        if (strcmp(prefix, "SFM") == 0)
        {
            // Same order as for beams in elemValues; the last two of the eight components keep the
            // fill.
            const int order[6] = {0, 3, 4, 5, 1, 2};
            for (int c = 0; c < 6; c++)
                out[c] = word(order[c]);
        }
        return;
    }
    int pw = 6 * p->ioshl[0] + p->ioshl[1] + p->neips;
    int mi = p->maxint;
    // The file point of a surface: with 3 points the bottom is 1 and the top 2, with 4 they are 0
    // and 3, with 5 they are 1 and 4.
    int pt = section == -1 ? ((mi == 5 || mi < 4) ? 1 : 0) : (mi < 4 ? 2 : mi - 1);
    /* with one or two points those indices run past the record's points */
    if (pt > mi - 1)
        pt = mi - 1;
    if (pt < 0)
        pt = 0;
    int64_t after = (int64_t)mi * pw;
    if (section != 0 && S)
        for (int c = 0; c < 6; c++)
            out[c] = word((int64_t)pt * pw + c);
    else if (section != 0 && Ep)
        out[0] = word((int64_t)pt * pw + 6 * p->ioshl[0]);
    else if (section != 0 && Es)
    {
        // The strains of the bottom surface come first, those of the top six words later.
        int64_t b = cls == 1 ? after : after + 8 * p->ioshl[2] + 3 * p->ioshl[3];
        for (int c = 0; c < 6; c++)
            out[c] = word(b + (section == -2 ? 6 : 0) + c);
    }
    else if (cls == 2 && strcmp(prefix, "SFM") == 0 && p->ioshl[2])
    {
        const int order[8] = {5, 6, 7, 0, 1, 2, 3, 4};
        for (int c = 0; c < 8; c++)
            out[c] = word(after + order[c]);
    }
    else if (cls == 2 && p->ioshl[3] && strcmp(prefix, "THICKNESS") == 0)
        out[0] = word(after + 8 * p->ioshl[2]);
    else if (cls == 2 && p->ioshl[3] && strcmp(prefix, "SE") == 0)
        out[0] = word(after + 8 * p->ioshl[2] + (p->istrn ? 15 : 3));
}

/* X or V of the nodes of every listed sectioned element in one state */
void histElemNodes(vdm_D3DLib* p, const std::vector<float>& blk, const std::vector<int>& iblk,
                   const std::vector<int>& pos, bool vel, float* out)
{
    Impl* m = impl(p);
    // A is the part of the solids, B the geometry of the thick shells; the geometry of the shells
    // starts behind both.
    int64_t A = 1 + (56 + (int64_t)p->nv3d) * m->hnsolid, B = 1 + 56 * (int64_t)m->hntshell;
    int64_t at = 0;
    for (int e : m->hsect)
    {
        int nn = 0;
        if (e < 1 || e > p->frame.numel)
            continue;
        vis_ConnectNumElemNode(p->frame.connect, e, &nn);
        int k = pos[(size_t)e];
        bool shell = e > p->nel8 + p->nelt + p->nel2;
        // First node number of the element's geometry. Each record has the node numbers, three
        // coordinates per node, then three velocities per node.
        int64_t r = e <= p->nel8 ? 1 + 56 * (int64_t)k
                    : shell      ? A + B + 1 + 28 * (int64_t)k
                                 : A + 1 + 56 * (int64_t)k;
        int corners = shell ? 4 : 8;
        // An element without a full record leaves its rows untouched, yet they are counted so that
        // the following ones keep their place.
        if (k < 0 || r + 7 * corners > (int64_t)blk.size())
        {
            at += 3 * (int64_t)nn;
            continue;
        }
        int nodes[10] = {};
        // blk and iblk hold the same words, read once as reals and once as integers; the node
        // numbers come from the integer one.
        memcpy(nodes, &iblk[(size_t)r], sizeof(int) * (size_t)corners);
        int shape = shell ? 3 : 7;
        // Repeated corners turn the element into a shape with fewer nodes, as they did when the
        // mesh was made, so the values match the mesh's nodes.
        vis_D3DFwtElemShape(shell ? 2 : 0, &shape, nodes);
        // Nodes by shape number: 3 is the four-node shell, 4 the tetrahedron, 7 the eight-node
        // solid.
        static const int counts[8] = {1, 2, 3, 4, 4, 5, 6, 8};
        int have = shape >= 0 && shape < 8 ? counts[shape] : 0;
        float values[24];
        const float* src = &blk[(size_t)(r + corners + (vel ? 3 * corners : 0))];
        vis_D3DFwtElemNodeData(shape, have, 3, src, values);
        for (int q = 0; q < have && q < nn; q++)
            for (int c = 0; c < 3; c++)
                out[at + 3 * q + c] = values[3 * q + c];
        // Advances by the mesh's count, the same one walkHistory added up for the length of the
        // dataset.
        at += 3 * (int64_t)nn;
    }
}

void readHistory(vdm_D3DLib* p, const vdm_D3DData* d, float* out, int64_t lrec)
{
    // The caller has moved the family to the first state. The states are then walked one by one,
    // with the unneeded block skipped, until the array is full or the family ends.
    Impl* m = impl(p);
    const std::vector<int>& list = m->lists[(size_t)d->index];
    char prefix[VDM_NAME_MAX] = "";
    vdm_DatasetPrefixName(d->prefix, prefix);
    int nc = d->numcomp;
    int64_t per = (int64_t)nc * (int64_t)list.size();
    bool node = d->kind == 3100;
    if (!fits(p, node ? m->hnodewords : m->helemwords))
        return;
    /* place of each listed element within its class in the block */
    std::vector<int> pos;
    if (!node)
    {
        // Thick shells and shells share a list but are counted apart, as their records are in
        // separate parts of the block. Beams are taken from the resultant list up to the last beam
        // number, which leaves the places of the shells alone.
        pos.assign((size_t)p->frame.numel + 1, -1);
        int ks = 0, kt = 0, kb = 0, kh = 0;
        for (int e : m->hsolids)
            if (e >= 1 && e <= p->frame.numel)
                pos[(size_t)e] = ks++;
        for (int e : m->hsurface)
            if (e >= 1 && e <= p->frame.numel)
                pos[(size_t)e] = e <= p->nel8 + p->nelt ? kt++ : kh++;
        for (int e : m->hresult)
            if (e >= 1 && e <= p->frame.numel && e <= p->nel8 + p->nelt + p->nel2)
                pos[(size_t)e] = kb++;
    }
    int64_t rec = histNodeRecord(p);
    int tm = m->tempflag % 10;
    // With flags of 1 throughout a node record has 10 words: displacement at 0, temperature at 3,
    // velocity at 4 and acceleration at 7.
    int64_t place = 0; /* of the quantity in a node record */
    if (strcmp(prefix, "V") == 0)
        place = 3 * (int64_t)mag(m->dispflag) +
                (rec - 3 * (int64_t)mag(m->dispflag) - 3 * (int64_t)mag(m->velflag) -
                 3 * (int64_t)mag(m->accflag));
    else if (strcmp(prefix, "A") == 0)
        place = rec - 3 * (int64_t)mag(m->accflag);
    else if (strcmp(prefix, "TEMP") == 0)
        place = 3 * (int64_t)mag(m->dispflag);
    (void)tm;
    std::vector<float> blk;
    std::vector<int> iblk;
    int64_t state = 0;
    float time = 0;
    bool bad = false;
    if (d->kind == 4003)
        per = 3 * m->helemnodes;
    // Only whole states are written. histState also steps over the end marks between members.
    while (per > 0 && state * per + per <= lrec && histState(p, &time, &bad))
    {
        float* o = out + state * per;
        if (d->kind == 4003)
        {
            if (!skipWords(p, m->hnodewords))
                return;
            // The block is read twice, so its start is kept to return to after the first pass.
            int member = p->family.member;
            int64_t at = p->family.position;
            blk.resize((size_t)m->helemwords);
            iblk.resize((size_t)m->helemwords);
            /* node numbers are integer words, coordinates reals */
            if (!readInts(p, m->helemwords, iblk.data()))
                return;
            vdm_D3DFamilySeek(&p->family, member, at);
            if (!readReals(p, m->helemwords, blk.data()))
                return;
            histElemNodes(p, blk, iblk, pos, strcmp(prefix, "V") == 0, o);
        }
        else if (node)
        {
            blk.resize((size_t)m->hnodewords);
            if (!readReals(p, m->hnodewords, blk.data()))
                return;
            for (size_t q = 0; q < list.size(); q++)
                for (int c = 0; c < nc; c++)
                {
                    // Skips the leading word of the block and the records of the nodes before this
                    // one.
                    int64_t j = 1 + (int64_t)q * rec + place + c;
                    if (j < (int64_t)blk.size())
                        o[(int64_t)q * nc + c] = blk[(size_t)j];
                }
            // Must be passed even though unused, since the next time word follows it.
            if (!skipWords(p, m->helemwords))
                return;
        }
        else
        {
            if (!skipWords(p, m->hnodewords))
                return;
            blk.resize((size_t)m->helemwords);
            if (!readReals(p, m->helemwords, blk.data()))
                return;
            for (size_t q = 0; q < list.size(); q++)
                if (list[q] >= 1 && list[q] <= p->frame.numel)
                    histElemValues(p, blk, list[q], prefix, d->section, d->qual1, d->tensor, pos,
                                   o + (int64_t)q * nc);
        }
        state++;
    }
}
} // namespace vdm_d3dlib_detail

namespace vdm_d3dlib_detail
{
bool lineAt(const char* line, size_t col, double* v)
{
    // Reads a number from a fixed column. On false v keeps its value, so callers set it
    // beforehand.
    return strlen(line) > col && sscanf(line + col, "%le", v) == 1;
}

// Both side files declare their datasets here. column says which quantity is wanted, block which
// block of "swforc", and filepos where a block of "ncforc" begins; member and offset stay 0,
// because the values are not in the family.
void defSideData(vdm_D3DLib* p, const std::string& name, int kind, int ncomp, int nent, int column,
                 int block, int64_t filepos, const char* index, const char* source,
                 const float* time)
{
    Impl* m = impl(p);
    vdm_Dataset* ds = vdm_DatasetBegin();
    vdm_D3DData* d = vdm_D3DDataBegin();
    if (ds == NULL || d == NULL)
    {
        if (ds)
            vdm_DatasetEnd(ds);
        vdm_D3DDataEnd(d);
        return;
    }
    vdm_DatasetDef(ds, name.c_str(), (int64_t)ncomp * nent, ncomp, nent, SYS_SINGLE);
    vdm_DatasetSetKind(ds, kind);
    if (time)
        vdm_DatasetAddAttributefv(ds, "Time", 1, time);
    vdm_DatasetAddAttributec(ds, "Link.Index", index);
    // Histories link to the steps and times declared just before; single blocks carry their time
    // as an attribute.
    if (kind == 2100)
    {
        vdm_DatasetAddAttributec(ds, "Link.Step", m->histstep.c_str());
        vdm_DatasetAddAttributec(ds, "Link.Time", m->histtime.c_str());
    }
    vdm_DatasetSetDataSource(ds, source);
    vdm_D3DDataSetLoc(d, 0, 0, nent, kind, 0);
    vdm_D3DDataSetNumComp(d, ncomp);
    vdm_D3DDataSetColumn(d, column);
    vdm_D3DDataSetIndex(d, block);
    vdm_D3DDataSetFilePos(d, filepos);
    vdm_DatasetSetObject(ds, d);
    vdm_LibraryAppendDataset(p->frame.library, ds);
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
}

// The whole file is read once and its numbers are kept in memory, so readSwforc needs no file.
// Datasets are declared at the end, when the number of blocks is known.
void indexSwforc(vdm_D3DLib* p)
{
    Impl* m = impl(p);
    FILE* fp = p->swforc;
    char line[133];
    int st = 0;
    vdm_D3DRewind(fp);
    for (int k = 0; k < 3 && !st; k++)
        vdm_D3DReadLine(fp, line, &st);
    std::vector<int> welds;
    std::vector<float> times, values;
    int inblock = 0; /* data lines of the open block */
    // The header line of the first block. Later ones are read where an empty line ends the block
    // before.
    vdm_D3DReadLine(fp, line, &st);
    while (!st)
    {
        vdm_D3DReadLine(fp, line, &st);
        if (st)
            break;
        if (strlen(line) <= 2)
        {
            /* a first block without data gives no welds; a later one has
               no values and no number, and the blocks after it are read on
               (each begins with its own header line) */
            if (inblock == 0 && welds.empty())
                break;
            inblock = 0;
            vdm_D3DReadLine(fp, line, &st);
            continue;
        }
        // Set to zero for each line, so a field that cannot be read gives 0 and not the value of
        // the line above.
        double axial = 0, shear = 0, third = 0, time = 0;
        lineAt(line, 12, &axial);
        lineAt(line, 25, &shear);
        lineAt(line, 93, &third);
        // The time is taken from the first data line of a block.
        if (inblock == 0)
        {
            lineAt(line, 38, &time);
            times.push_back((float)time);
        }
        // The first block defines the welds and their order. A line without an element number, or
        // with one the mesh does not know, ends the indexing before anything is declared.
        if (times.size() == 1)
        {
            int id = 0, index = 0;
            if (strlen(line) <= 87 || sscanf(line + 87, "%d", &id) != 1)
                return;
            vis_ConnectElemIndex(p->frame.connect, id, &index);
            if (index < 1)
                return;
            welds.push_back(index);
        }
        /* lines beyond the welds of the first block have no place */
        if (inblock < (int)welds.size())
            values.insert(values.end(), {(float)axial, (float)shear, (float)third});
        inblock++;
    }
    if (welds.empty())
        return;
    /* every block that has data counts, whether an empty line ends it or
       the end of the file does */
    int w = (int)welds.size(), b = (int)times.size();
    // Makes the array exactly 3 * w * b long, with zeros at the end if values are lacking, so the
    // indices of readSwforc stay inside it.
    values.resize((size_t)3 * w * b, 0.0f);
    m->numwelds = w;
    m->numwblocks = b;
    m->wvalues = values;
    std::vector<int> steps;
    for (int k = 1; k <= b; k++)
        steps.push_back(k);
    // The histories below link to these steps and times, which replace the names of earlier ones.
    defStepsAndTimes(p, steps, times);
    std::string index = defIndexList(p, 4, welds);
    const char* names[3] = {"SF.[AXIAL,WELD]", "SF.[SHEAR,WELD]", "LENGTH.[WELD]"};
    // A history covers the welds of all blocks; columns 1 to 3 name the component.
    for (int c = 0; c < 3; c++)
        defSideData(p, std::string("HIST.") + names[c] + ".E:1", 2100, 1, w * b, c + 1, 0, 0,
                    index.c_str(), "swforc", NULL);
    for (int i = 1; i <= b; i++)
        for (int c = 0; c < 3; c++)
            defSideData(p, std::string(names[c]) + ".E:" + std::to_string(i), -13, 1, w, c + 1, i,
                        0, index.c_str(), "swforc", &times[(size_t)i - 1]);
}

void readSwforc(vdm_D3DLib* p, const vdm_D3DData* d, float* out, int64_t lrec)
{
    Impl* m = impl(p);
    // Columns count from 1, with 0 left for the histories of the family itself.
    int w = m->numwelds, c = d->column - 1;
    // A state dataset covers its one block, a history all of them in order.
    int first = d->kind == -13 ? d->index : 1, last = d->kind == -13 ? d->index : m->numwblocks;
    int64_t at = 0;
    // Values are stored by block, weld and component. With 4 welds, the shear (c = 1) of the third
    // weld in block 2 is entry 3 * (4 + 2) + 1 = 19.
    for (int i = first; i <= last; i++)
        for (int j = 0; j < w && at < lrec; j++, at++)
            out[at] = m->wvalues[3 * ((size_t)(i - 1) * w + (size_t)j) + (size_t)c];
}

/* time of a " forces " line; false when the line holds none */
bool forcesTime(const char* line, double* t)
{
    char cut[133];
    // Works on a copy, which is cut at the closing bracket so that only the text inside is read.
    snprintf(cut, sizeof cut, "%s", line);
    char* close = strchr(cut, ')');
    if (close)
        *close = '\0';
    const char* open = strchr(cut, '(');
    // The number starts three characters after the opening bracket: "(t= 0.5)" gives 0.5.
    return open && strlen(open) > 3 && sscanf(open + 3, "%le", t) == 1;
}

// Notes where each block of contact forces starts and declares two datasets for it; the values
// stay in the file until readNcforc. A block is everything under one time, so several " forces "
// lines may belong to it.
void indexNcforc(vdm_D3DLib* p)
{
    Impl* m = impl(p);
    FILE* fp = p->ncforc;
    vdm_D3DRewind(fp);
    const std::vector<float>& st = m->times;
    // States count from 1. Past the last one the time is infinite, so later blocks stay with the
    // last state.
    auto stateTime = [&](size_t s) { return s <= st.size() ? (double)st[s - 1] : HUGE_VAL; };
    size_t s = 1;
    double T = stateTime(1), N = st.size() > 1 ? stateTime(2) : T + 1.0;
    // Number of the block within its state. It starts at -1 if the block's time is the state's
    // own, so the increment gives 0 and the name has no second number.
    int c = 0;
    bool open = false, first = true;
    double B = 0;
    int64_t bpos = 0;
    std::vector<int> nodes;
    std::string index;
    // Declares the datasets of the block that has just ended. With states at 0 and 1 and blocks at
    // 0, 0.5 and 1 the names end in ":1", ":1:1" and ":2".
    auto endBlock = [&]()
    {
        if (first)
        {
            // Without nodes in the first block nothing can be declared, and false ends the
            // indexing.
            if (nodes.empty())
                return false;
            index = defIndexList(p, 1, nodes);
            first = false;
        }
        // The block has reached the time of the next state, so the state moves on and the count
        // within it starts again.
        if (B >= N)
        {
            s++;
            T = N;
            N = stateTime(s + 1);
            c = B == T ? -1 : 0;
        }
        int u = ++c;
        std::string tail = ":" + std::to_string(s) + (u ? ":" + std::to_string(u) : "");
        float bt = (float)B;
        int n = (int)nodes.size();
        // Both read the same lines: column 1 stands for the three force components, column 4 for
        // the pressure behind them.
        defSideData(p, "FORCE.[CONTACT].N" + tail, -14, 3, n, 1, 0, bpos, index.c_str(), "ncforc",
                    &bt);
        defSideData(p, "PRES.[CONTACT].N" + tail, -14, 1, n, 4, 0, bpos, index.c_str(), "ncforc",
                    &bt);
        return true;
    };
    char line[133];
    int eof = 0;
    for (;;)
    {
        // Taken before the line is read, so that the stored position leads back to the " forces "
        // line itself.
        int64_t pos = (int64_t)ftello(fp);
        vdm_D3DReadLine(fp, line, &eof);
        if (eof)
            break;
        if (strncmp(line, " forces ", 8) == 0)
        {
            double t = 0;
            if (!forcesTime(line, &t))
                continue;
            if (!open)
            {
                open = true;
                B = t;
                bpos = pos;
                c = t == T ? -1 : 0;
            }
            else if (t != B)
            {
                // A new time closes the block before it; the same time means a further interface
                // of the same block.
                if (!endBlock())
                    return;
                B = t;
                bpos = pos;
            }
            // Three lines of headings follow each " forces " line.
            for (int k = 0; k < 3 && !eof; k++)
                vdm_D3DReadLine(fp, line, &eof);
            continue;
        }
        if (!open || strlen(line) <= 3)
            continue;
        // The nodes are collected from the first block, and their list serves as the index of all
        // blocks.
        if (first)
        {
            // Stays 0 if the line has no number; the entry is still added, so the rows keep step
            // with the lines of the file.
            int id = 0, index = 0;
            if (sscanf(line, "%d", &id) == 1)
                vis_ConnectNodeIndex(p->frame.connect, id, &index);
            nodes.push_back(index);
        }
        // Each node has two lines, and the second is not used.
        vdm_D3DReadLine(fp, line, &eof);
    }
    // The last block has no later time to close it.
    if (open)
        endBlock();
}

void readNcforc(vdm_D3DLib* p, const vdm_D3DData* d, float* out, int64_t lrec)
{
    // Goes back to the first " forces " line of the block and reads on until the number of nodes
    // known from the first block is reached.
    FILE* fp = p->ncforc;
    if (fp == NULL || fseeko(fp, (off_t)d->filepos, SEEK_SET) != 0)
        return;
    // k counts nodes and not lines. If the file ends early, the rows after k keep the fill.
    int n = d->length, k = 0, eof = 0;
    char line[133];
    while (k < n)
    {
        vdm_D3DReadLine(fp, line, &eof);
        if (eof)
            return;
        // A further interface of the block begins: its line and three headings are passed over
        // without counting.
        if (strncmp(line, " forces ", 8) == 0)
        {
            for (int q = 0; q < 3 && !eof; q++)
                vdm_D3DReadLine(fp, line, &eof);
            continue;
        }
        if (strlen(line) <= 3)
            continue;
        int id = 0;
        // Cleared for each node, so values absent from a line are written as zero.
        double v[4] = {};
        if (sscanf(line, "%d %le %le %le %le", &id, &v[0], &v[1], &v[2], &v[3]) >= 1)
        {
            if (d->column == 1 && 3 * (int64_t)k + 2 < lrec)
                for (int q = 0; q < 3; q++)
                    out[3 * k + q] = (float)v[q];
            else if (d->column == 4 && k < lrec)
                out[k] = (float)v[3];
            // Counted even if the row does not fit the array, so the loop still ends after n
            // nodes.
            k++;
        }
        // Passes the second line of the node, as the indexing does.
        vdm_D3DReadLine(fp, line, &eof);
    }
}
} // namespace vdm_d3dlib_detail
