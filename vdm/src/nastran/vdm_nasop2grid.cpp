/* vdm_nasop2grid.cpp - OUTPUT2 grid-point result blocks as datasets. */
#include "vdm_nasop2grid.h"

#include "vdm_naslibio.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vdm_readutil.h"
#include "vdm_resultdef.h"
#include "vdm_auxtab.h"
#include "vis_idtran.h"
#include "vis_gprop.h"
#include "vis_rcase.h"
#include "vis_sprop.h"
#include "vdm_propdef.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vsy_cvect.h"
#include "vsy_dictionary.h"

#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

namespace vdm_nasop2grid
{
/* the most qualifier codes one dataset gets, and its text */
const int MAXTEXT = 256;

// Indexed directly by the approach code, which callers get as ident[0] / 10, so the order of the
// rows is the meaning of the table. Codes without a row get the same values as row 0 from
// vdm_NASOP2ApproachOf.
const vdm_NASOP2Approach approaches[17] = {
    {4, 0, 0, 0, 0}, {4, 0, 5, 7, 1}, {4, 2, 4, 5, 2}, {4, 0, 0, 0, 0}, {4, 0, 0, 0, 0},
    {7, 0, 2, 4, 6}, {7, 0, 1, 4, 4}, {4, 0, 0, 0, 3}, {4, 1, 3, 5, 3}, {4, 2, 7, 5, 7},
    {7, 0, 3, 4, 1}, {4, 0, 0, 0, 1}, {7, 0, 1, 4, 4}, {4, 0, 0, 0, 1}, {4, 0, 0, 0, 1},
    {7, 0, 1, 4, 8}, {4, 0, 0, 0, 0}};

// One row of the table below. The row number is the kind code that vdm_NASOP2ClassifyGrid hands
// out and that descriptors store, so rows can't be reordered or removed without changing the codes
// there.
struct Kind
{
    const char* prefix;
    // Entries left out of a row's initializer are null, which is why loops over q test each
    // pointer before looking up its code.
    const char* q[3];
};
/* the quantities a grid-point subtable can hold */
const Kind kinds[45] = {
    {nullptr, {}},
    {"D", {}},
    {"XF", {}},
    {"R", {}},
    {"R", {"MPC"}},
    {"V", {}},
    {"A", {}},
    {"PRES", {"CONTACT"}},
    {"TRAC", {"CONTACT"}},
    {"FORCE", {"CONTACT"}},
    {"SEP", {"CONTACT", "INITIAL"}},
    {"SEP", {"CONTACT", "FINAL"}},
    {"TEMP", {}},
    {"XF_HEAT_FLOW", {}},
    {"R_HEAT_FLOW", {}},
    {"D", {"DEFORM"}},
    {"V", {"DEFORM"}},
    {"A", {"DEFORM"}},
    {"H", {}},
    {"H_DOT", {}},
    {"PRES", {"GLUE"}},
    {"TRAC", {"GLUE"}},
    {"FORCE", {"GLUE"}},
    {"STAT", {"CONTACT"}},
    {"FORCE", {"CONTACT", "NORMAL"}},
    {"FORCE", {"CONTACT", "FRICTION"}},
    {"UNKNOWN", {}},
    {"D", {"OPT"}},
    {"TEMP", {}},
    {"PRES", {}},
    {"STAT", {"CONTACT"}},
    {"D", {"CONTACT", "SLIP", "INC"}},
    {"D", {"CONTACT", "SLIP", "TOT"}},
    {"PRES_DOT", {}},
    {"PRES_DOTDOT", {}},
    {"R", {"CYCLIC"}},
    {"D", {"GLUE", "SLIP", "INC"}},
    {"D", {"GLUE", "SLIP", "TOT"}},
    {"V", {"ACOUSTIC"}},
    {"INTENSITY", {"ACOUSTIC"}},
    {"KE", {}},
    {"PRES", {"SOUND"}},
    {"PRES", {"SOUND", "RMS"}},
    {"DECIBEL", {"SOUND"}},
    {"DECIBEL", {"SOUND", "AWEIGHT"}},
};

// The trailing blanks count: table names are compared padded to eight characters, so "OUGV1   "
// doesn't match "OUGV1MX " and a trimmed name would match nothing in the padded lists.
bool named(const char* name, const char* n)
{
    return strcmp(name, n) == 0;
}
// Compares only as many characters as n has, so "OUG1" accepts "OUG1F   " as well as "OUG1    ".
bool begins(const char* name, const char* n)
{
    return strncmp(name, n, strlen(n)) == 0;
}

/* four characters of a text word as the file holds them */
void wordChars(int w, int swap, char c[4])
{
    // The word is made unsigned first, so that the right shifts bring in zeros and not copies of
    // the sign bit. With swap set, 0x41424344 becomes 0x44434241.
    uint32_t u = (uint32_t)w;
    if (swap)
        u = (u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24);
    // Exactly four bytes are written and no terminator; callers that build strings add their own.
    memcpy(c, &u, 4);
}

/* title, subtitle and label: 32 words of 4 characters each from word 51
   on */
void titles(const vdm_NASOP2Results* r, const int* ident, char out[3][129])
{
    // Counting from zero, the title takes words 50 to 81, the subtitle 82 to 113 and the label 114
    // to 145, so ident must be a full IDENT array and not just the words that were read.
    for (int t = 0; t < 3; t++)
    {
        out[t][0] = '\0';
        char raw[129];
        for (int k = 0; k < 32; k++)
            wordChars(ident[50 + 32 * t + k], r->swap, raw + 4 * k);
        raw[128] = '\0';
        vdm_TrimFixedText(raw, 128, out[t]);
    }
}

using Quals = vdm_NASOP2Quals;

/* appends an item to a qualifier text, comma separated, cut at the size */
void addText(std::string& text, const std::string& item)
{
    // An empty item returns early, so no stray comma is left in the text.
    if (item.empty())
        return;
    std::string t = text.empty() ? item : text + "," + item;
    // The cut leaves at most 255 characters, so the text and its terminator fit in MAXTEXT bytes.
    // The end of the newest item is what gets lost.
    if (t.size() > (size_t)MAXTEXT - 1)
        t.resize((size_t)MAXTEXT - 1);
    text = t;
}

/* the rotor speed (word index of the words delivered last) and its label
   (the word after it) */
void rotorLabel(vdm_NASOP2Results* r, int index)
{
    // The result lives in r and is used later in the same turn of the block walk. It is cleared
    // before the early returns so that one subtable's rotor text can't carry over to the next.
    r->rotorflag = false;
    r->rotortext.clear();
    // Both the speed at index and the label at index + 1 have to lie inside the IDENT record.
    if (r->family != 7 || index + 1 >= VDM_NASOP2_IDENT)
        return;
    char c[5] = {0, 0, 0, 0, 0};
    vdm_NASLibioGetChars(r->io, index + 1, c);
    // A label of four zero bytes or four blanks means there is no rotor speed, and rotorflag stays
    // false.
    if (memcmp(c, "\0\0\0\0", 4) == 0 || memcmp(c, "    ", 4) == 0)
        return;
    char label[8];
    vdm_TrimFixedText(c, 4, label);
    r->rotorflag = true;
    if (strcmp(label, "SYNC") == 0)
    {
        r->rotortext = "Synchronous";
        return;
    }
    // A speed of 100.0 with the label RPM gives "RotorSpeed=1.000000e+02,RPM". A SYNC label has
    // returned above, so its number is not read.
    float v = 0.0f;
    vdm_NASLibioGetFloat(r->io, index, 1, &v);
    char text[64];
    snprintf(text, sizeof text, "RotorSpeed=%e,%s", (double)v, label);
    r->rotortext = text;
}

/* the step of a link value: distinct values numbered in turn per subcase */
int linkStep(vdm_NASOP2Results* r, float v, int zeroflag)
{
    if (zeroflag && v == 0.0f)
        return 0;
    // The map is keyed by the bits of the float, so only exactly equal values share a step. No
    // tolerance is applied, and 0.0 and -0.0 are different keys.
    uint32_t bits;
    memcpy(&bits, &v, 4);
    auto it = r->linksteps.find(bits);
    if (it != r->linksteps.end())
        return it->second;
    int step = 0;
    // A zero gets a number of its own only when it is the first value of the subcase. The values
    // 0.0, 0.5, 0.0, 1.0 give steps 1, 2, 1, 3, while 0.5, 0.0, 1.0 give 1, 0, 2, and that late
    // zero is not stored.
    if (v != 0.0f || r->linksteps.empty())
    {
        step = ++r->linkcounter;
        r->linksteps[bits] = step;
    }
    return step;
}

/* reads one IDENT record: words and reals; false at the end of the block
   or on an error */
bool readIdent(vdm_NASLibio* io, int* ident, float* reals, int* count)
{
    int nread = 0, status = 0, failed = 0;
    // A short record leaves its missing words at zero, so callers can test optional words such as
    // ident[27] without checking the count.
    memset(ident, 0, VDM_NASOP2_IDENT * sizeof(int));
    vdm_NASLibioReadData(io, ident, VDM_NASOP2_IDENT, 0, &nread, &status, &failed);
    *count = nread;
    if (failed || status == 2 || nread == 0)
        return false;
    // Only the first nread reals are filled and the rest of the array is left as it was, so a
    // caller has to compare its index with *count before using a real.
    vdm_NASLibioGetFloat(io, 0, nread, reals);
    /* title, subtitle and label: the characters of each word */
    if (io->wide && nread > 50)
        vdm_NASLibioGetTextWords(io, 50, (nread < VDM_NASOP2_IDENT ? nread : VDM_NASOP2_IDENT) - 50,
                                 ident + 50);
    // Status 0 means the record still has words, and they are passed over so that the next read
    // starts at the data record. *count was stored earlier because this call overwrites nread.
    if (status == 0)
        vdm_NASLibioReadData(io, nullptr, 0, 1, &nread, &status, &failed);
    return !failed && status != 2;
}

/* passes over one record; false when the block ended or failed */
bool skipRecord(vdm_NASLibio* io)
{
    // A null buffer and a length of zero deliver no words; the call is made only to move to the
    // end of the record.
    int nread = 0, status = 0, failed = 0;
    vdm_NASLibioReadData(io, nullptr, 0, 1, &nread, &status, &failed);
    return !failed && status != 2;
}

// With solution 200 a name already in the library gets a suffix from a counter kept per name in r;
// other solutions leave the choice to the library. It has to run before the dataset is appended,
// or the search would find the dataset itself.
void uniqueName(vdm_NASOP2Results* r, vdm_Dataset* d)
{
    if (r->sol != 200)
    {
        int n = 0;
        vdm_LibraryUniqueName(r->library, d, &n);
        return;
    }
    char name[VDM_NAME_MAX];
    vdm_DatasetGetName(d, name);
    int idst = -1, count = 0;
    vdm_LibrarySearchDataset(r->library, name, 1, &idst, &count);
    if (!count)
        return;
    // The counter starts at zero for a new name, so the first clash on "X" gives "X:1" and the
    // next "X:2".
    int k = ++r->uniquecount[name];
    char out[VDM_NAME_MAX + 16];
    snprintf(out, sizeof out, "%s:%d", name, k);
    // A suffixed name that would not fit in VDM_NAME_MAX with its terminator is not used, and the
    // dataset keeps the name it had.
    if (strlen(out) < VDM_NAME_MAX)
        vdm_DatasetSetName(d, out);
}

// The descriptor is copied to the heap and owned by r->descs, while the dataset holds a plain
// pointer to it, so r has to outlive any use of that pointer. Since descs holds pointers, its
// growth doesn't move the descriptors. Changes to the caller's desc after this call don't reach
// the copy; use descs.back() for that.
void addDataset(vdm_NASOP2Results* r, vdm_Dataset* d, const vdm_NASOP2Desc& desc)
{
    r->descs.emplace_back(new vdm_NASOP2Desc(desc));
    vdm_DatasetSetObject(d, r->descs.back().get());
    vdm_LibraryAppendDataset(r->library, d);
}
} // namespace vdm_nasop2grid

using namespace vdm_nasop2grid;

namespace vdm_nasop2grid
{
// Gives vis_IdTranEnd the void* signature that vsy_DictionaryForEach calls; the destructor uses it
// for dictionaries of id lists.
void endIdTran(void* t)
{
    vis_IdTranEnd((vis_IdTran*)t);
}
void endCVect(void* t)
{
    vsy_CVectEnd((vsy_CVect*)t);
}
} // namespace vdm_nasop2grid

vdm_NASOP2Results::~vdm_NASOP2Results()
{
    // The entries are ended before their dictionary, because once the dictionary is gone there is
    // no way left to reach them. Dictionaries are made on demand, so any of these may be null.
    for (vsy_Dictionary* d :
         {sectdict, dofdict, nodeindexdict, elemindexdict, modeindexdict, panelindexdict})
        if (d)
        {
            vsy_DictionaryForEach(d, endIdTran);
            vsy_DictionaryEnd(d);
        }
    // These two hold vsy_CVect entries and not id lists, so they need the other callback.
    for (vsy_Dictionary* d : {laysdict, equndict})
        if (d)
        {
            vsy_DictionaryForEach(d, endCVect);
            vsy_DictionaryEnd(d);
        }
    if (lays)
        vsy_CVectEnd(lays);
    vdm_NASOP2ElemMeshEnd(emesh);
}

// Returns the step number written in the last 16 characters of the label, or 0 when there is none.
// Only family 2 is looked at, and a marker with number 0 can't be told from no marker.
int vdm_NASOP2StepMark(const vdm_NASOP2Results* r, const int* ident)
{
    if (r->family != 2)
        return 0;
    /* the label as written: a blank label before the marker is usual, and
       trimming would move the marker off its place */
    char label[129];
    for (int k = 0; k < 32; k++)
        wordChars(ident[114 + k], r->swap, label + 4 * k);
    label[128] = '\0';
    // The marker has to start exactly at offset 112. In "STEP 12" the digits start at offset 117,
    // after the four letters and one separator, and atoi returns 12.
    if (memcmp(label + 112, "STEP", 4) != 0)
        return 0;
    return atoi(label + 117);
}

// Callers can rely on *seid being 0 whenever this returns false. An id of 0 can also come with
// true, so the return value and not the id tells whether the subtable names a superelement.
bool vdm_NASOP2SuperelementOf(const vdm_NASOP2Results* r, const int* ident, int* seid)
{
    *seid = 0;
    /* subtitle characters 97 to 111 mark it, 113 to 120 hold the id */
    char sub[129];
    for (int k = 0; k < 32; k++)
        wordChars(ident[82 + k], r->swap, sub + 4 * k);
    sub[128] = '\0';
    // The comparison covers the three leading blanks and the twelve letters, on the untrimmed
    // subtitle, because the field is known only by its place.
    if (memcmp(sub + 96, "   SUPERELEMENT", 15) != 0)
        return false;
    // The eight characters are copied out and terminated so that strtol stops at the end of the
    // field and doesn't run on into the text after it.
    char digits[9];
    memcpy(digits, sub + 112, 8);
    digits[8] = '\0';
    char* end = nullptr;
    long v = strtol(digits, &end, 10);
    // When strtol converts nothing, end still equals digits. That is how a blank id field is told
    // from a written 0.
    if (end == digits || v < 0 || v > 99999999)
        return false;
    *seid = (int)v;
    return true;
}

bool vdm_NASOP2ReadIdent(vdm_NASLibio* io, int* ident, float* reals, int* count)
{
    return readIdent(io, ident, reals, count);
}
void vdm_NASOP2WordChars(int w, int swap, char c[4])
{
    wordChars(w, swap, c);
}
bool vdm_NASOP2SkipRecord(vdm_NASLibio* io)
{
    return skipRecord(io);
}
// Walks the subtables from the current position to the end of the block. For each one head is
// called first, then entry once per complete entry, then tail, so a caller can set up in head,
// collect in entry and finish in tail. The entry pointer is reused and is valid only during the
// call.
void vdm_NASOP2EachSubtable(vdm_NASLibio* io,
                            const std::function<void(int64_t, const int*, const float*)>& head,
                            const std::function<void(const int*, int)>& entry,
                            const std::function<void()>& tail)
{
    for (;;)
    {
        int64_t pos = 0;
        // The position is taken before the IDENT record is read, so that head gets a place from
        // which the whole subtable can be read again.
        vdm_NASLibioTell(io, &pos);
        int ident[VDM_NASOP2_IDENT];
        float reals[VDM_NASOP2_IDENT];
        int count = 0;
        if (!vdm_NASOP2ReadIdent(io, ident, reals, &count))
            return;
        head(pos, ident, reals);
        const int len = ident[9];
        bool ended = false;
        // The entry length comes from the file, and this range keeps a damaged word from asking
        // for a huge buffer. Outside it the data record is skipped, and head and tail are still
        // called without any entry between them.
        if (len > 0 && len <= 100000)
        {
            std::vector<int> e((size_t)len);
            int status = 0, failed = 0, nread = 0;
            while (status == 0)
            {
                vdm_NASLibioReadData(io, e.data(), len, 0, &nread, &status, &failed);
                if (failed)
                    break;
                // A remainder shorter than one entry at the end of the record is dropped, so entry
                // never sees words left over from the read before.
                if (nread == len)
                    entry(e.data(), len);
            }
            ended = failed || status == 2;
        }
        else
            ended = !vdm_NASOP2SkipRecord(io);
        // Runs after a failed read too, so a call to tail doesn't prove that all entries arrived.
        tail();
        if (ended)
            return;
    }
}

void vdm_NASOP2Titles(const vdm_NASOP2Results* r, const int* ident, char out[3][129])
{
    titles(r, ident, out);
}
void vdm_NASOP2UniqueName(vdm_NASOP2Results* r, vdm_Dataset* d)
{
    uniqueName(r, d);
}
void vdm_NASOP2AddDataset(vdm_NASOP2Results* r, vdm_Dataset* d, const vdm_NASOP2Desc& desc)
{
    addDataset(r, d, desc);
}
// Passes zeroflag 0, so a zero value goes through the numbering and may get step 1 if it comes
// first in its subcase.
int vdm_NASOP2LinkStep(vdm_NASOP2Results* r, float v)
{
    return linkStep(r, v, 0);
}
void vdm_NASOP2RotorLabel(vdm_NASOP2Results* r, int index)
{
    rotorLabel(r, index);
}
void vdm_NASOP2AddText(std::string& text, const std::string& item)
{
    addText(text, item);
}
// Type 2 picks COS or SIN and type 3 SYM or ASYM, by kind 1 or 2. Type 2 with harmonic 3 and kind
// 2 adds "Harmonic=3" to the text and the SIN qualifier. A negative harmonic adds nothing, and
// another kind adds the text alone.
void vdm_NASOP2CyclicQual(int type, int harmonic, int kind, vdm_NASOP2Quals* q, std::string& text)
{
    if (harmonic < 0)
        return;
    addText(text, "Harmonic=" + std::to_string(harmonic));
    if (kind != 1 && kind != 2)
        return;
    if (type == 2)
        q->add(vdm_NASOP2Qual(kind == 1 ? "COS" : "SIN"));
    else if (type == 3)
        q->add(vdm_NASOP2Qual(kind == 1 ? "SYM" : "ASYM"));
}

vdm_NASOP2Approach vdm_NASOP2ApproachOf(int approach)
{
    if (approach >= 0 && approach <= 16)
        return approaches[approach];
    return {4, 0, 0, 0, 0};
}

// The code of a qualifier is its index in vdm_QualTable, found by a linear search that passes over
// rows without a name. An unknown name gives -1.
int vdm_NASOP2Qual(const char* name)
{
    for (int i = 0; i < VDM_NUMQUAL; i++)
        if (vdm_QualTable[i].name && strcmp(vdm_QualTable[i].name, name) == 0)
            return i;
    return -1;
}

// Returns 0 for real data, 1 for format 2 and 2 for format 3, and brings *format into line with
// the sort code. Sort code 1 with format 1, for example, sets *format to 2 and returns 1.
int vdm_NASOP2ComplexForm(int sortcode, int* format)
{
    if (sortcode == 0 || sortcode == 2)
    {
        *format = 0;
        return 0;
    }
    if (sortcode == 1 || sortcode == 3)
    {
        if (*format == 3)
            return 2;
        *format = 2;
        return 1;
    }
    // For the remaining sort codes, such as 4 to 6, the format word alone decides and is left
    // unchanged.
    return *format == 2 ? 1 : (*format == 3 ? 2 : 0);
}

int vdm_NASOP2RATable(const char* name, int* nqual, int qual[2])
{
    *nqual = 0;
    // Seven characters are the least that hold the four-character key starting at offset 3.
    if (!begins(name, "RA") || strlen(name) < 7)
        return 0;
    struct Row
    {
        const char* key;
        int code;
        const char* q1;
        const char* q2;
    };
    static const Row rows[] = {{"CONS", 5, "CONSTRAINT", nullptr},
                               {"NATC", 6, "CONC", "ATTACHMENT"},
                               {"DATC", 7, "DIST", "ATTACHMENT"},
                               {"EATC", 8, "INERTIA", "ATTACHMENT"},
                               {"EFFM", 9, "EFF", "INERTIA"}};
    // The third letter of the name is not compared, so "RARCONS " and "RADCONS " both match CONS
    // and return 5. "RADNATC " returns 6 with two qualifiers; a row adds at most two, which is the
    // size of qual.
    for (const Row& row : rows)
        if (strncmp(name + 3, row.key, 4) == 0)
        {
            qual[(*nqual)++] = vdm_NASOP2Qual(row.q1);
            if (row.q2)
                qual[(*nqual)++] = vdm_NASOP2Qual(row.q2);
            return row.code;
        }
    return 0;
}

void vdm_NASOP2RandomTable(const char* name, const int* ident, vdm_NASOP2Random* r)
{
    *r = vdm_NASOP2Random();
    // Spreads selected bits of ident[19] into comp as 0 or 1, in the order given by which. For the
    // value 512, only bit 9 is set: the b9 list puts the 1 in comp[0], and the bs list puts it in
    // comp[3].
    auto bits = [&](const int* which, int n) {
        r->label = ident[19];
        r->count = n;
        for (int i = 0; i < n; i++)
            r->comp[i] = (ident[19] >> which[i]) & 1;
    };
    auto any = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (named(name, n))
                return true;
        return false;
    };
    static const int b9[6] = {9, 10, 11, 12, 13, 14};
    static const int bs[6] = {8, 10, 12, 9, 11, 13};
    static const int b8[8] = {8, 9, 10, 11, 12, 13, 14, 15};
    bool known = true;
    if (any({"LCROUG1 ", "RMSOUG1 ", "PKOUG1  "}))
        bits(b9, 6);
    else if (any({"LCROES1 ", "RMSOES1 ", "PKOES1  ", "LCROEN1 ", "RMSOEN1 ", "PKOEN1  "}))
        bits(bs, 6);
    else if (any({"LCROEGF1", "RMSOEGF1", "PKOEGF1 "}))
        bits(b8, 6);
    else if (any({"LCROEF1 ", "RMSOEF1 ", "PKOEF1  "}))
        bits(b8, 8);
    else if (any({"RMSOUGS ", "LCROUGS ", "PKOUGS  "}))
    {
        r->label = ident[19];
        r->count = 1;
        r->word27 = ident[26];
        r->comp[0] = ident[26];
        // Here and below, a component number plus a fixed offset is used directly as a qualifier
        // code, so these sums depend on the order of vdm_QualTable. Component 3 gives code 21.
        if (ident[26] >= 1 && ident[26] <= 6)
            r->compqual = ident[26] + 18;
    }
    else if (any({"RMSOESS ", "RMSOES1C", "RMSOESN ", "RMSOEN1C", "LCROESS ", "LCROES1C",
                  "LCROESN ", "LCROEN1C", "PKOESS  ", "PKOES1C "}))
    {
        r->word17 = ident[16];
        r->label = ident[19];
        r->word27 = ident[26];
        // Turns the file's component number into the order used here. Word value 2 becomes
        // component 4 and qualifier code 7.
        static const int comp[6] = {1, 4, 2, 6, 5, 3};
        int w = ident[26];
        if (w >= 1 && w <= 6)
        {
            r->count = 1;
            r->comp[0] = comp[w - 1];
            r->compqual = comp[w - 1] + 3;
        }
        else if (w == 7)
            r->compqual = vdm_NASOP2Qual("VONMISES");
        else if (w == 8 || w == 9)
        {
            r->compqual = vdm_NASOP2Qual(w == 8 ? "MAXIMUM" : "MINIMUM");
            r->princqual = vdm_NASOP2Qual("PRINCIPAL");
        }
    }
    else if (any({"RMSOEFS ", "LCROEFS ", "PKOEFS  "}) || any({"RMSOEGFS", "LCROEGFS", "PKOEGFS "}))
    {
        r->word17 = ident[16];
        r->label = ident[19];
        r->word27 = ident[26];
        r->count = 1;
        r->comp[0] = ident[26];
        // grid-point force summaries name translations and rotations,
        // element force summaries the plate force components
        r->compqual = ident[26] + (any({"RMSOEGFS", "LCROEGFS", "PKOEGFS "}) ? 18 : 10);
    }
    else if (named(name, "RSFAIL1 "))
    {
        r->label = ident[19];
        known = false;
    }
    else
        known = false;
    // The known names start with RMS, LCR or PK, so whatever is neither of the first two is a peak
    // table. RSFAIL1 keeps its label but gets no statistic, because known was cleared for it.
    if (known)
        r->statqual = vdm_NASOP2Qual(begins(name, "RMS") ? "RMS"
                                     : begins(name, "LCR") ? "LCR"
                                                           : "PEAK");
}

// Finds the node and component that belong to the ordinal-th subtable of an attachment or
// constraint mode block. ordinal counts from 1; without a case, or past the end of the list, out
// stays 0, 0.
void vdm_NASOP2NodeDof(vdm_NASOP2Results* r, int racode, int ordinal, int out[2])
{
    out[0] = out[1] = 0;
    int k = racode == 5 ? 0 : 1;
    vis_RCase* rc = r->modecase[k];
    if (!rc || ordinal < 1)
        return;
    std::vector<int>& dofs = r->modedofs[k];
    if (!r->modedofsmade[k])
    {
        // A separate flag records that the scan was done, so that a case without any matching
        // constraint is not scanned again on every call.
        r->modedofsmade[k] = true;
        // The order of these loops defines the numbering: by node first, then by component 1 to 6.
        // The pairs are stored flat, so ordinal 2 is found at positions 2 and 3.
        for (int g = 1; g <= r->numnode; g++)
            for (int d = 1; d <= 6; d++)
            {
                int type = 0, master = 0;
                float values[8] = {0};
                vis_RCaseSPC(rc, g, d, &type, values, &master);
                if (type == 1)
                    dofs.insert(dofs.end(), {g, d});
            }
    }
    if ((size_t)ordinal * 2 <= dofs.size())
    {
        out[0] = dofs[(size_t)ordinal * 2 - 2];
        out[1] = dofs[(size_t)ordinal * 2 - 1];
    }
}

// Called for each subtable that is described, it gathers what kind of solution the file holds. The
// first part may refine the values in r on every call; the part after the spropdefined test runs
// once per object.
void vdm_NASOP2SolutionType(vdm_NASOP2Results* r, int subcase, int approach, int thermal)
{
    vdm_NASOP2Approach ap = vdm_NASOP2ApproachOf(approach);
    if (approach == 10 || approach == 12)
        r->nonlinear = 1;
    /* a cyclic-symmetry harmonic run of a solid model has a fourth
       dimension */
    if (r->gprop && thermal == 2)
    {
        int flag = 0, dim = 0;
        vis_GPropValueFlag(r->gprop, 1, &flag);
        if (flag)
            vis_GPropValueInteger(r->gprop, 1, &dim);
        if (dim == 3)
            vis_GPropSetValuei(r->gprop, 1, 4);
    }
    // The first subtable with a recognised thermal code settles this, and later ones don't change
    // it.
    if (r->analysis == 0)
    {
        if (thermal == 0 || thermal == 2 || thermal == 3)
            r->analysis = 1;
        else if (thermal == 1)
            r->analysis = 2;
    }
    // A type of 0 or 1 may still be replaced by that of a later subtable; 2 or more is kept.
    if (r->soltype < 2)
        r->soltype = ap.soltype;
    // Once the defaults are defined, each subcase with its own property set is given the type of
    // its own approach, which may differ from the overall one.
    if (r->spropdefined && r->spropkey && ap.soltype > 0)
    {
        void* v = nullptr;
        vsy_HashTableLookup(r->spropkey, subcase, &v);
        if (v)
            vis_SPropReDef((vis_SProp*)v, ap.soltype);
    }
    // Nothing can be defined until a type is known and a first property set exists. Returning
    // before the flag is set lets a later subtable try again.
    if (!r->soltype || !r->sprops || r->sprops->empty() || !(*r->sprops)[0])
        return;
    vis_SProp* first = (*r->sprops)[0];
    vis_SPropReDef(first, r->soltype);
    vis_SPropSetValuei(first, 16, r->nonlinear);
    vis_SPropSetValuei(first, 0, r->analysis);
    if (r->spropdefined)
        return;
    if (r->soltype == 1 || r->soltype == 3)
    {
        for (int t : {5, 6, 7})
            vis_SPropSetValued(first, t, 1.0);
        vis_SPropSetValuei(first, 26, 1);
    }
    else if (r->soltype == 2)
    {
        vis_SPropSetValuei(first, 17, 1);
        vis_SPropSetValuei(first, 26, 1);
    }
    // Set before the library search, so the early returns below also count as done.
    r->spropdefined = true;
    /* the solution properties become datasets once, unless the model
       declared them already */
    int idst = -1, count = 0;
    vdm_LibrarySearchDataset(r->library, "SOLN.*", 1, &idst, &count);
    if (count)
        return;
    vsy_List* list = vsy_ListBegin();
    if (!list)
        return;
    // Null slots in sprops are left out of the list. The list only carries the pointers to
    // vdm_LibraryDefSProp and is ended straight after.
    for (vis_SProp* sp : *r->sprops)
        if (sp)
            vsy_ListAppend(list, sp);
    vdm_LibraryDefSProp(r->library, list);
    vsy_ListEnd(list);
}

// linktype selects which attributes are written and how many values are read: v needs two reals
// for type 7 and three for type 8, and iv two integers for type 6. Types without a case, such as
// 0, add nothing, which is how callers switch the link off.
void vdm_NASOP2LinkAttributes(int linktype, const float* v, const int* iv, vdm_Dataset* d)
{
    const double twopi = 6.283185307179586;
    switch (linktype)
    {
    case 1:
        vdm_DatasetAddAttributefv(d, "Time", 1, v);
        break;
    case 2:
        vdm_DatasetAddAttributefv(d, "Frequency", 1, v);
        break;
    case 3:
        vdm_DatasetAddAttributefv(d, "LoadFactor", 1, v);
        break;
    case 4:
    {
        // An eigenvalue of 39.478 gives a frequency of about 1.0. A negative one keeps its sign,
        // so -39.478 gives about -1.0 and sqrt is not called with a negative number.
        double l = v[0];
        float f = (float)(l >= 0.0 ? sqrt(l) / twopi : -sqrt(-l) / twopi);
        vdm_DatasetAddAttributefv(d, "Eigenvalue", 1, v);
        vdm_DatasetAddAttributefv(d, "Frequency", 1, &f);
        break;
    }
    case 5:
        // Load case 0 is taken as not given, and no attribute is written.
        if (iv[0])
            vdm_DatasetAddAttributeiv(d, "LoadCase", 1, iv);
        break;
    case 6:
        vdm_DatasetAddAttributeiv(d, "NodeDof", 2, iv);
        break;
    case 7:
    {
        // Both parts of the eigenvalue are stored, but the frequency comes from the size of the
        // second alone: -0.5 and 12.566 give about 2.0.
        float f = (float)(fabs((double)v[1]) / twopi);
        vdm_DatasetAddAttributefv(d, "Eigenvalue", 2, v);
        vdm_DatasetAddAttributefv(d, "Frequency", 1, &f);
        break;
    }
    case 8:
        vdm_DatasetAddAttributefv(d, "LoadFactor", 1, v);
        vdm_DatasetAddAttributefv(d, "Time", 1, v + 1);
        vdm_DatasetAddAttributefv(d, "ArcLength", 1, v + 2);
        break;
    default:
        break;
    }
}

// Turns the words of an IDENT record into the list of quantities the subtable holds, each as a
// kind code, a start position and a number of components, together with the layout and flags that
// defGrid needs. An unknown type code leaves ntriple at 0, and no dataset is made.
void vdm_NASOP2ClassifyGrid(const vdm_NASOP2Results* r, const char* name, const int* ident,
                            vdm_NASOP2GridClass* c)
{
    *c = vdm_NASOP2GridClass();
    c->approach = ident[0] / 10;
    // The second word packs three numbers. 1601 means type code 1, sort code 1 and a hundreds
    // digit of 6.
    int tcode = ident[1] % 100;
    int sortcode = ident[1] / 1000;
    int rdigit = (ident[1] / 100) % 10;
    int deform = r->family == 7 ? ident[2] : 0;
    c->word13 = tcode == 1 ? ident[12] : 0;
    c->word14 = r->family == 7 && r->version >= 12.0f ? ident[13] : 0;
    c->thermal = ident[22];
    // A zero thermal word is read as heat transfer when the file is known to hold heat results.
    // The two table names below are tested after this so that they have the last word: OUPV1 ends
    // at 0 even then.
    if (c->thermal == 0 && (r->heat || r->heatflux))
        c->thermal = 1;
    if (named(name, "TOUGV1  "))
        c->thermal = 1;
    if (named(name, "OUPV1   "))
        c->thermal = 0;
    // In these tables the vectors carry no coordinate system id attribute; defGrid tests basic
    // before asking for one.
    for (const char* b : {"OUGV1PAT", "OQGCF1  ", "OQGGF1  ", "OBC1    ", "OBG1    ", "OSLIDE1 ",
                          "OSLIDEG1", "BOUGV1  ", "BOUGF1  ", "BOPHIG  ", "BOPHIGF ", "BOPHIGS "})
        if (named(name, b))
            c->basic = 1;
    c->sort1 = sortcode == 0 || sortcode == 1 || sortcode == 4;
    c->random = (sortcode == 4 || sortcode == 5 || sortcode == 6) ? ident[7] : 0;
    // For these sort codes the hundreds digit, when it maps to something, overrides the random
    // code taken from ident[7]. Digits 5 to 9 give 5, 1, 2, 3, 4, so 1601 gives 1, which defGrid
    // names PSD. Digits 1 to 4 change nothing.
    if (rdigit && (sortcode == 1 || sortcode == 3 || sortcode == 4 || sortcode == 6))
    {
        static const int bydigit[10] = {-1, -1, -1, -1, -1, 5, 1, 2, 3, 4};
        if (bydigit[rdigit] > 0)
            c->random = bydigit[rdigit];
    }
    // A copy is passed because vdm_NASOP2ComplexForm may change the format, and ident has to stay
    // as read.
    int format = ident[8];
    c->cplx = vdm_NASOP2ComplexForm(sortcode, &format);
    // The default layout. defGrid tests for this value to decide whether the second word of an
    // entry can be read as a point type.
    c->layout = -42;
    int ncomp = 6;
    // Adds one quantity to the list; a fifth one would be dropped, since triple has four rows.
    auto one = [&](int kind, int slot, int n) {
        if (c->ntriple < 4)
        {
            c->triple[c->ntriple][0] = kind;
            c->triple[c->ntriple][1] = slot;
            c->triple[c->ntriple][2] = n;
            c->ntriple++;
        }
    };
    // Codes 2 and 3 are the cyclic types and are handled with the structural tables. In the heat
    // branch a type code picks a single value: 1 gives TEMP, 10 gives H and 11 gives H_DOT.
    if (c->thermal != 0 && c->thermal != 2 && c->thermal != 3)
    {
        static const int heat[12] = {0, 12, 13, 14, 0, 0, 0, 0, 0, 0, 18, 19};
        if (tcode >= 1 && tcode <= 11 && heat[tcode])
            one(heat[tcode], 1, 1);
    }
    else
    {
        // A summary table holds one component per point, so ncomp is reduced before the switch
        // uses it.
        if (named(name, "RMSOUGS ") || named(name, "LCROUGS ") || named(name, "PKOUGS  "))
        {
            ncomp = 1;
            c->layout = -24;
        }
        bool nx = r->family == 7;
        switch (tcode)
        {
        case 1:
        case 7:
            // The order of these tests matters: a deform subtable or one of the named tables is
            // settled first, and only then does word14 decide between a pressure and a
            // displacement.
            if (deform)
                one(15, 1, ncomp);
            else if (named(name, "OUGOPDS "))
                one(27, 1, ncomp);
            else if (named(name, "OGPKE1  "))
                one(40, 1, ncomp);
            else if (named(name, "OUG1F   "))
            {
                if (c->word13 == 2)
                {
                    // Four single values lie side by side, so kinds 41 to 44 take positions 1 to
                    // 4.
                    c->layout = -65;
                    for (int k = 0; k < 4; k++)
                        one(41 + k, 1 + k, 1);
                }
                else
                    one(29, 1, 1);
            }
            else if (c->word14 == 1)
                one(29, 1, 1);
            else
                one(1, 1, ncomp);
            break;
        case 2:
            one(2, 1, ncomp);
            break;
        case 3:
            // The same type code serves three kinds of reaction, told apart by ident[10]. Other
            // values describe nothing.
            if (ident[10] == 0)
                one(3, 1, ncomp);
            else if (ident[10] == 1)
                one(4, 1, ncomp);
            else if (ident[10] == 2)
                one(35, 1, ncomp);
            break;
        case 5:
            if (begins(name, "OFCON3D"))
            {
                c->layout = -30;
                one(8, 7, 3);
                one(23, 4, 1);
                one(24, 10, 3);
                one(25, 13, 3);
            }
            break;
        case 10:
        case 11:
        {
            bool v = tcode == 10;
            // Random results are tested first, so they stay V or A with ncomp components even when
            // word14 is 1.
            if (c->random)
                one(v ? 5 : 6, 1, ncomp);
            else if (deform)
                one(v ? 16 : 17, 1, ncomp);
            else if (c->word14 == 1)
                one(v ? 33 : 34, 1, 1);
            else
                one(v ? 5 : 6, 1, ncomp);
            break;
        }
        case 39:
            one(4, 1, ncomp);
            break;
        default:
            // The type codes below are read this way for family 7 only; in other families they
            // leave the list empty.
            if (!nx)
                break;
            switch (tcode)
            {
            case 53:
                c->layout = -59;
                one(38, 1, 3);
                break;
            case 54:
                c->layout = -59;
                one(39, 1, 3);
                break;
            case 62:
                c->layout = -14;
                one(7, 1, 1);
                one(8, 2, 3);
                break;
            case 63:
                one(9, 1, ncomp);
                break;
            case 64:
                c->layout = -14;
                one(10, 1, 1);
                break;
            case 65:
                c->layout = -14;
                one(11, 1, 1);
                break;
            case 66:
                c->layout = -14;
                one(20, 1, 1);
                one(21, 2, 3);
                break;
            case 67:
                one(22, 1, ncomp);
                break;
            case 71:
                c->layout = -33;
                one(26, 1, 1);
                break;
            case 72:
                c->layout = -34;
                one(28, 1, 1);
                break;
            case 74:
                c->layout = -14;
                // The same six values are contact slip when ident[12] is 0 and glue slip
                // otherwise: three incremental components followed by three total ones.
                if (ident[12] == 0)
                {
                    one(31, 1, 3);
                    one(32, 4, 3);
                }
                else
                {
                    one(36, 1, 3);
                    one(37, 4, 3);
                }
                break;
            case 75:
                c->layout = -40;
                one(30, 1, 1);
                break;
            default:
                break;
            }
        }
    }
    // The type code would name another quantity; for this table the first one is always described
    // as XF.
    if (named(name, "RALDATC ") && c->ntriple > 0)
        c->triple[0][0] = 2;
    if (c->ntriple > 0 && c->triple[0][0] == 0)
        c->ntriple = 0;
}

// Exact names come first, then four prefixes for whole groups of names. A table found only by
// prefix, such as "OUG1F   ", is not in the list.
bool vdm_NASOP2IsGridTable(const char* name)
{
    static const char* const names[] = {
        "OUGV1   ", "OUGF1   ", "BOUGV1  ", "BOUGF1  ", "OUGV1PAT", "OUBGV1  ", "OUPV1   ",
        "OPHIG   ", "OPHKS   ", "BOPHIG  ", "BOPHIGF ", "BOPHIGS ", "TOUGV1  ", "OUGPSD1 ",
        "OUGRMS1 ", "OUGNO1  ", "OUGATO1 ", "OUGCRM1 ", "OVG1    ", "OAG1    ", "OPRPSD1 ",
        "OPRATO1 ", "OPRRMS1 ", "OPRNO1  ", "OPRCRM1 ", "OGPKE1  ", "OUGV1MX ", "LCROUG1 ",
        "RMSOUG1 ", "PKOUG1  ", "RSOUG1  ", "RMSOUGS ", "LCROUGS ", "PKOUGS  ", "OUGOPDS ",
        "NORSCALV", "OPP1    ", "OPGPSD1 ", "OPGRMS1 ", "OPGNO1  ", "OQMG1   ", "OQBG1   ",
        "OBQG1   ", "OQP1    ", "OQGPSD1 ", "OQGRMS1 ", "OQGNO1  ", "OQMPSD1 ", "OQMRMS1 ",
        "OQMNO1  ", "OCYCFOR1", "OTEMP1  ", "RARCONS ", "RARNATC ", "RARDATC ", "RAREATC ",
        "RADCONS ", "RADNATC ", "RADDATC ", "RADEATC ", "RADEFFM ", "RALDATC ",
        "OACVELO1", "OACINT1 ", "OQGGF1  ", "OQGCF1  ", "OSPDSI1 ", "OSPDS1  ", "OSLIDE1 ",
        "OSLIDEG1", "OCONST1 ", "OBG1    ", "OBC1    "};
    for (const char* n : names)
        if (named(name, n))
            return true;
    return begins(name, "OUG1") || begins(name, "OPG1") || begins(name, "OQG1") ||
           begins(name, "OFCON3D");
}

namespace vdm_nasop2grid
{
/* one object's part of a block; *next is the object the rest of the block
   is handed to, if any */
bool defGrid(vdm_NASOP2Results* r, int pass, const char* name, vdm_NASOP2Results** next);
} // namespace vdm_nasop2grid

// pass is 0 for the normal walk and 1 for the repeat that describes fluid pressures; callers
// outside this walk start with 0. Every object that takes over is run with the same pass and name.
bool vdm_NASOP2DefGridSort1(vdm_NASOP2Results* r, int pass, const char* name)
{
    /* a hand-over starts the owner at the subtable that names it, so the
       walk always moves on */
    while (r)
    {
        vdm_NASOP2Results* next = nullptr;
        if (!vdm_nasop2grid::defGrid(r, pass, name, &next))
            return false;
        r = next;
    }
    return true;
}

// Makes one walk from the current position to the end of the block. Each turn reads an IDENT
// record, classifies it, works out subcase and step, scans or skips the data record and then
// defines datasets. They get the position of the subtable and not its values, so no results are
// held in memory here.
bool vdm_nasop2grid::defGrid(vdm_NASOP2Results* r, int pass, const char* name,
                             vdm_NASOP2Results** next)
{
    *next = nullptr;
    int64_t blockstart = 0;
    vdm_NASLibioTell(r->io, &blockstart);
    // Counts the subtables of each kind within a subcase, with one slot per row of kinds. It
    // becomes the step number for approaches that number their steps by occurrence.
    int counter[45] = {0};
    int prevsubcase = 0;
    int nsub = 0;
    /* a model of structure and fluid: the fluid's pressures are described
       by a second pass over the block */
    bool fluid = r->numfluid > 0;
    int numstruct = r->numnode - r->numfluid;
    bool secondpass = false;
    int lastsecond = 0;
    /* the skip test: a subtable of every grid followed by one of the same
       layout and size needs no scan */
    int64_t prevpos = -1;
    int prevwords[4] = {0, 0, 0, 0}, prevcount = 0;
    int raq[2] = {-1, -1}, nraq = 0;
    r->racode = vdm_NASOP2RATable(name, &nraq, raq);
    bool plainids = named(name, "NORSCALV");
    for (;;)
    {
        int64_t pos = 0;
        vdm_NASLibioTell(r->io, &pos);
        int ident[VDM_NASOP2_IDENT];
        float reals[VDM_NASOP2_IDENT];
        int count = 0;
        if (!readIdent(r->io, ident, reals, &count))
            break;
        int64_t predicted = -1;
        if (!fluid && (r->convention & 0x4) && prevpos >= 0 && prevcount == r->numnode)
        {
            // Assumes that the next subtable is as long as the last one: with subtables at 1000
            // and 5000 the next is looked for at 9000. The guess counts only if a full IDENT
            // record with the same leading words and entry length is found there.
            int64_t guess = pos + (pos - prevpos);
            vdm_NASLibioSeek(r->io, guess);
            int look[VDM_NASOP2_IDENT];
            float lreals[VDM_NASOP2_IDENT];
            int lcount = 0;
            readIdent(r->io, look, lreals, &lcount);
            if (lcount == VDM_NASOP2_IDENT && look[0] == prevwords[0] &&
                look[1] == prevwords[1] && look[2] == prevwords[2] && look[9] == prevwords[3])
                predicted = guess;
            /* a guess past the block or into a record is no fault of the
               file */
            vdm_NASLibioError(r->io);
            vdm_NASLibioSeek(r->io, pos);
            // The look-ahead went into its own arrays, yet ident is read again. This leaves the
            // stream at this subtable's data record and makes its words the last ones delivered,
            // which rotorLabel depends on.
            if (!readIdent(r->io, ident, reals, &count))
                break;
        }
        prevpos = pos;
        prevwords[0] = ident[0];
        prevwords[1] = ident[1];
        prevwords[2] = ident[2];
        prevwords[3] = ident[9];
        vdm_NASOP2GridClass c;
        vdm_NASOP2ClassifyGrid(r, name, ident, &c);
        rotorLabel(r, begins(name, "OQG") || begins(name, "OQM") ? 11 : 23);
        char text3[3][129];
        titles(r, ident, text3);
        /* a subtable of another superelement: its object takes the rest of
           the block; one that no object has is passed over */
        int seid = 0;
        if (r->owner && vdm_NASOP2SuperelementOf(r, ident, &seid) && seid != r->seid)
        {
            vdm_NASOP2Results* o = r->owner(seid);
            // The id is checked again on the object returned, so an owner that hands back itself
            // or some other object can't cause an endless hand-over.
            if (o && o != r && o->seid == seid)
            {
                // Goes back to the IDENT record, so that the new object reads this subtable as its
                // first.
                vdm_NASLibioSeek(r->io, pos);
                *next = o;
                return vdm_NASLibioError(r->io) == 0;
            }
            // Only the data record is left to pass over, since the IDENT record has been read. The
            // subtable is not counted in nsub or counter.
            if (!skipRecord(r->io))
                break;
            continue;
        }
        const int stepmark = vdm_NASOP2StepMark(r, ident);
        vdm_NASOP2Random rnd;
        vdm_NASOP2RandomTable(name, ident, &rnd);
        r->lastapproach = c.approach;
        vdm_NASOP2Approach ap = vdm_NASOP2ApproachOf(c.approach);
        int category = ap.category, linktype = ap.linktype;
        int linkword = ap.linkword;
        if (named(name, "OQGCF1  ") || named(name, "OBC1    "))
            linkword = 4;
        // These subtables carry three link values in a row: load factor, time and arc length.
        if (c.approach == 10 && r->sol == 401 && r->version >= 12.0f)
            linktype = 8;
        if (r->racode)
        {
            category = r->racode == 7 ? 7 : r->racode;
            if (r->racode == 7)
                linktype = 5;
            else if (r->racode == 5 || r->racode == 6)
                linktype = 6;
        }
        int subcase = ident[3];
        // Called before any dataset of the subtable is made, so the solution properties are in the
        // library ahead of the results.
        vdm_NASOP2SolutionType(r, subcase, c.approach, c.thermal);
        nsub++;
        if (nsub == 1)
            r->firstsubcase = subcase;
        if (subcase != prevsubcase)
            memset(counter, 0, sizeof counter);
        // Unlike counter, this state is kept in r and outlives the block. Tables that follow each
        // other for the same subcase therefore give the same time the same step number.
        if (subcase != r->linksubcase)
        {
            r->linkcounter = 0;
            r->linksteps.clear();
            r->linkvalues.clear();
            r->linksubcase = subcase;
        }
        int kind0 = c.ntriple > 0 ? c.triple[0][0] : 0;
        int n = ++counter[kind0];
        int a = c.approach;
        // Approach 1 has a single step per subcase. For approaches 5, 6, 10, 12 and 15 the step is
        // the count within the subcase, so the second displacement subtable gets 2. The others
        // carry it in ident[4].
        int step = a == 1 ? 1 : (a == 5 || a == 6 || a == 10 || a == 12 || a == 15) ? n : ident[4];
        float lv[3] = {0.0f, 0.0f, 0.0f};
        int liv[2] = {0, 0};
        if (linktype)
        {
            if (r->racode == 5 || r->racode == 6)
                vdm_NASOP2NodeDof(r, r->racode, nsub, liv);
            else if (linktype == 5)
                liv[0] = ident[linkword];
            else
            {
                int nv = linktype == 7 ? 2 : (linktype == 8 ? 3 : 1);
                // Stops at the number of words read, because reals beyond it are not filled; a
                // missing value stays 0.
                for (int k = 0; k < nv && linkword + k < count; k++)
                    lv[k] = reals[linkword + k];
                r->linkvalues[a == 1 ? subcase : step] = lv[0];
            }
            // The step follows the value and not the count, so a time that comes up twice in a
            // subcase keeps one number.
            if (a == 6 || a == 10)
                step = linkStep(r, lv[0], 0);
        }
        // These summaries hold one value over the whole range, so they have no step and no link
        // attribute. Words 7 to 9 are listed apart because they name derived quantities and leave
        // count at 0.
        if (rnd.word27 && (rnd.count == 1 || rnd.word27 == 7 || rnd.word27 == 8 || rnd.word27 == 9))
        {
            step = 0;
            linktype = 0;
        }
        std::string qtext;
        if (plainids)
        {
            const char* sub = text3[1];
            if (strlen(sub) > 8)
            {
                // The text after the first eight characters of the subtitle becomes the qualifier,
                // with blanks turned into underscores.
                char t[129];
                vdm_TrimFixedText(sub + 8, 120, t);
                qtext = t;
                std::replace(qtext.begin(), qtext.end(), ' ', '_');
            }
            step = ident[4];
        }
        if (r->rotorflag)
            addText(qtext, r->rotortext);
        if (stepmark)
            addText(qtext, "Step=" + std::to_string(stepmark));
        if (r->family == 6 && ident[11])
            addText(qtext, "DesignCycle=" + std::to_string(ident[11]));
        if (r->family == 7 && r->version >= 13.0f && ident[27])
            addText(qtext, "BoltSequence=" + std::to_string(ident[27]));
        if (named(name, "OUGOPDS "))
            step = ident[4];
        if (named(name, "OUGRMS1 ") || named(name, "OUGNO1  "))
        {
            step = 0;
            linktype = 0;
        }
        if (named(name, "OUGV1MX "))
        {
            step = 1;
            // Makes the next subtable with a nonzero subcase start its link numbering afresh.
            r->linksubcase = 0;
        }
        int ids[2] = {subcase, step};
        vdm_IdRangeCombine(r->idmode, r->idoffset, r->idbase, ids);
        /* entities: without the scan asked for, the data record is passed
           over unread and every grid of the model is taken to be there */
        int nent = r->numnode;
        bool ok;
        char indexname[VDM_NAME_MAX] = "";
        if (predicted >= 0)
        {
            // The subtable is taken to hold every grid, like the one before it, so the data record
            // is jumped over without a read and no index is made.
            vdm_NASLibioSeek(r->io, predicted);
            ok = true;
        }
        else if (((r->convention & 0x4) || fluid) && r->nodeindex && ident[9] > 0 &&
                 ident[9] <= 4096)
        {
            std::vector<int> found;
            std::vector<int> e((size_t)ident[9]);
            int status = 0, failed = 0, nread = 0;
            // Entries with a special layout or a set word13 or word14 are taken without looking at
            // a point type, in either pass.
            bool direct = c.layout != -42 || c.word13 || c.word14;
            int second = 0;
            for (;;)
            {
                vdm_NASLibioReadData(r->io, e.data(), ident[9], 0, &nread, &status, &failed);
                if (failed)
                    break;
                if (nread == ident[9])
                {
                    // The first word of an entry is normally ten times the id plus a one-digit
                    // code, so 1011 is point 101. NORSCALV and layout -59 hold the id itself.
                    // Points that the model doesn't have are left out.
                    auto it = r->nodeindex->find(plainids || c.layout == -59 ? e[0] : e[0] / 10);
                    bool take = it != r->nodeindex->end();
                    if (take && !direct)
                    {
                        /* the point type: 1 a grid, 2 a scalar or fluid point */
                        int ptype = ident[9] > 1 ? e[1] : 0;
                        // In a model of fluid points only, every point belongs to the second pass,
                        // whatever its type says.
                        bool later = ptype == 2 || numstruct == 0;
                        if (fluid && later)
                            second++;
                        if (pass == 1)
                            take = later;
                        else if (fluid)
                            take = ptype == 1;
                    }
                    if (take)
                        found.push_back(it->second);
                }
                // Tested after the entry is used, because the read that reaches the end of the
                // record can still deliver a last full entry.
                if (status != 0)
                    break;
            }
            lastsecond = second;
            ok = !failed && status != 2;
            nent = (int)found.size();
            // An index is needed only for a part of the grids; a full set is described by its
            // count alone, and indexname stays empty.
            if (nent > 0 && nent != r->numnode)
            {
                vis_IdTran* list = vis_IdTranBegin();
                if (list)
                {
                    vis_IdTranSetIdEnts(list, nent, found.data(), nullptr);
                    if (!r->nodeindexdict)
                        r->nodeindexdict = vsy_DictionaryBegin();
                    vdm_LibraryDefIndex(r->library, r->nodeindexdict, &r->numnodeindex, 1, list,
                                        indexname);
                    vis_IdTranEnd(list);
                }
            }
        }
        else
            ok = skipRecord(r->io);
        {
            int k0 = c.ntriple > 0 ? c.triple[0][0] : 0;
            bool motion = k0 == 1 || k0 == 5 || k0 == 6;
            if (pass == 1)
            {
                // Subtables with word14 set were already described in full by the first pass, so
                // the repeat makes nothing of them.
                if (c.word14)
                    c.ntriple = 0;
                else if (motion)
                {
                    // For fluid points the first component of a displacement, velocity or
                    // acceleration is the pressure or its first or second derivative, so kinds 1,
                    // 5 and 6 become 29, 33 and 34 with one value.
                    c.triple[0][0] = k0 == 1 ? 29 : (k0 == 5 ? 33 : 34);
                    c.triple[0][1] = 1;
                    c.triple[0][2] = 1;
                }
            }
            else if (!c.word14 && motion)
            {
                // Notes that the block holds motions whose fluid part may need the repeat. With no
                // structural points there is nothing to describe now, and the repeat does it all.
                secondpass = true;
                if (fluid && numstruct == 0)
                    c.ntriple = 0;
            }
        }
        int cplx = c.cplx, linkcomplex = c.cplx;
        if ((cplx == 1 || cplx == 2) && ((r->convention & 0x100000) || c.word13))
        {
            // Forms 5 and 6 keep both parts in one complex dataset. Without this, forms 1 and 2
            // lead to two linked datasets, one for each part.
            cplx += 4;
            linkcomplex = 0;
        }
        if (c.sort1 && nent > 0)
            for (int t = 0; t < c.ntriple; t++)
            {
                int kind = c.triple[t][0];
                if (kind <= 0 || kind >= 45)
                    continue;
                vdm_nasop2grid::Quals q;
                for (const char* qn : vdm_nasop2grid::kinds[kind].q)
                    if (qn)
                        q.add(vdm_NASOP2Qual(qn));
                q.add(rnd.compqual);
                q.add(rnd.princqual);
                q.add(rnd.statqual);
                for (int k = 0; k < nraq; k++)
                    q.add(raq[k]);
                if (c.random >= 1 && c.random <= 5)
                {
                    static const char* const rq[6] = {nullptr, "PSD", "ATO", "RMS", "NOZ", "CRM"};
                    q.add(vdm_NASOP2Qual(rq[c.random]));
                }
                std::string ttext = qtext;
                if ((c.thermal == 2 || c.thermal == 3) && r->family == 7 && r->version >= 11.0f)
                    vdm_NASOP2CyclicQual(c.thermal, ident[25], ident[26], &q, ttext);
                if (begins(name, "OUGV1MX"))
                {
                    if (subcase == 1)
                        q.add(vdm_NASOP2Qual("MAXIMUM"));
                    else if (subcase == 2)
                        q.add(vdm_NASOP2Qual("RMS"));
                }
                if (c.word14 == -1 && r->structelems)
                    q.add(vdm_NASOP2Qual("STRUCT"));
                else if (c.word14 == 1 && r->fluidelems)
                    q.add(vdm_NASOP2Qual("FLUID"));
                if (stepmark && c.approach == 2)
                    q.add(vdm_NASOP2Qual("VIBE"));
                int prefix = -1;
                vdm_DatasetPrefixCode(vdm_nasop2grid::kinds[kind].prefix, &prefix);
                int ncomp = c.triple[t][2];
                // A system id goes only with full vectors of 3 or 6 components that are not in the
                // basic system and not split by a random component.
                bool cid = r->cidwanted && (ncomp == 3 || ncomp == 6) && !c.basic && rnd.count == 0;
                int dcplx = (c.layout == -65 || cplx == 5 || cplx == 6) ? cplx : 0;
                vdm_Dataset* d = nullptr;
                vdm_DatasetDefResult(0, prefix, q.n, q.code, ttext.c_str(), 0, dcplx, category,
                                     cid ? 1 : 0, ncomp, nent, ids[0], ids[1], 0, &d);
                if (!d)
                    continue;
                uniqueName(r, d);
                vdm_NASOP2Desc desc;
                desc.pos = pos;
                desc.layout = c.layout;
                desc.slot = c.triple[t][1];
                desc.ncomp = ncomp;
                desc.cplx = cplx;
                desc.kind = kind;
                desc.index = 0;
                char imag[VDM_NAME_MAX] = "";
                // Asked for after uniqueName, so that the partner's name is built from the final
                // name of d.
                if (linkcomplex == 1 || linkcomplex == 2)
                    vdm_DatasetImagName(d, imag);
                addDataset(r, d, desc);
                vdm_NASOP2LinkAttributes(linktype, lv, liv, d);
                vdm_DatasetSetTitles(d, text3[0], text3[1], text3[2], "");
                if (dcplx == 0)
                    vdm_DatasetSetComplex(d, cplx, linkcomplex ? 1 : 0);
                vdm_DatasetSetDataSource(d, name);
                if (indexname[0])
                {
                    vdm_DatasetAddAttributec(d, "Link.Index", indexname);
                    // Set on the stored copy, since addDataset has already copied desc. The local
                    // desc keeps index 0, so the partner below has to be marked again.
                    r->descs.back()->index = 1;
                }
                if (rnd.label)
                    vdm_DatasetAddAttributeiv(d, "DCOMLABEL", 1, &rnd.label);
                if (rnd.count)
                    vdm_DatasetAddAttributeiv(d, "Component", rnd.count, rnd.comp);
                if (linkcomplex == 1 || linkcomplex == 2)
                {
                    vdm_Dataset* im = nullptr;
                    // The second part uses form cplx + 2, so 1 is paired with 3 and 2 with 4. It
                    // is read from the same position and slot as the first.
                    vdm_DatasetDefResult(0, prefix, q.n, q.code, ttext.c_str(), 0, cplx + 2,
                                         category, cid ? 1 : 0, ncomp, nent, ids[0], ids[1], 0,
                                         &im);
                    if (!im)
                        continue;
                    vdm_DatasetSetName(im, imag);
                    desc.cplx = cplx + 2;
                    addDataset(r, im, desc);
                    vdm_NASOP2LinkAttributes(linktype, lv, liv, im);
                    vdm_DatasetSetTitles(im, text3[0], text3[1], text3[2], "");
                    vdm_DatasetSetDataSource(im, name);
                    if (indexname[0])
                    {
                        vdm_DatasetAddAttributec(im, "Link.Index", indexname);
                        r->descs.back()->index = 1;
                    }
                }
            }
        prevsubcase = subcase;
        prevcount = nent;
        // Tested only here, so the last subtable of the block is still described before the walk
        // ends.
        if (!ok)
            break;
    }
    if (vdm_NASLibioError(r->io))
        return false;
    // The repeat is started by pass 0 only, so it can't start another. lastsecond is that of the
    // last subtable scanned, and without fluid points there the block is not read twice.
    if (pass == 0 && secondpass && lastsecond > 0)
    {
        vdm_NASLibioSeek(r->io, blockstart);
        return vdm_NASOP2DefGridSort1(r, 1, name);
    }
    return true;
}

// Gives the prefix of a kind and adds its qualifiers to q without clearing what q already holds.
// Kind 0 and codes past the table return null and leave q alone.
const char* vdm_NASOP2GridKind(int kind, vdm_NASOP2Quals* q)
{
    if (kind <= 0 || kind >= 45)
        return nullptr;
    for (const char* qn : vdm_nasop2grid::kinds[kind].q)
        if (qn)
            q->add(vdm_NASOP2Qual(qn));
    return vdm_nasop2grid::kinds[kind].prefix;
}
