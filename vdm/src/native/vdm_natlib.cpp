/* vdm_natlib.cpp - the native library: open, define, write, read, update. */
#include "vdm_natlib.h"

#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataloc.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vdm_natlibio.h"
#include "vdm_plex.h"
#include "vis_connect.h"
#include "vis_model.h"
#include "vsy_machine.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace vdm_natlibimpl
{
// Entries the offset and size tables grow by. A table in the file spans a whole number of these
// steps, and memory holds the same capacity, because Update writes a table out in full, unused
// entries included.
const int TABLESTEP = 4096;

// Leaves the code in frame.ierr and reports it under the operation's public name: op "Open"
// becomes "vdm_NatLibOpen". A message longer than 1023 characters is cut by vsnprintf.
void fail(vdm_NatLib* p, const char* op, int code, const char* fmt, ...)
{
    char name[128], text[1024];
    snprintf(name, sizeof name, "vdm_NatLib%s", op);
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    p->frame.ierr = code;
    vut_reportError(name, code, text);
}

/* The block file's pending code, reported under the operation; false when
   there was one. */
bool ioOk(vdm_NatLib* p, const char* op, const char* text)
{
    int e = vdm_NatLibioError(p->io);
    if (!e)
        return true;
    fail(p, op, e, "%s", text);
    return false;
}

/* Word a value of the data type is byte-reversed in; 1 leaves it. */
int swapWord(int type)
{
    // Type 3 is handled as single bytes, so byte order does not touch it. Types 4 and 7 use 8-byte
    // words, and every other type falls through to 4.
    if (type == 3)
        return 1;
    return (type == 4 || type == 7) ? 8 : 4;
}

/* Element size of an attribute value of the type. */
int attWord(int type)
{
    // Zero marks a type this format has no element size for: readRecord rejects the record on it,
    // and reverseWords leaves the bytes alone for a word of 0 or 1.
    switch (type)
    {
    case 1:
    case 2:
        return 4;
    case 4:
        return 8;
    case 13:
        return 2;
    case 3:
        return 1;
    default:
        return 0;
    }
}

/* The kit's free refuses NULL loudly; most of these arrays may not exist. */
void dropMem(void* mem)
{
    if (mem)
        vut_freeMem(mem);
}

// Works in place on whole words only. With 10 bytes and a word of 4, the words at 0 and 4 are
// reversed and the last 2 bytes stay as they are.
void reverseWords(void* v, int64_t bytes, int word)
{
    unsigned char* b = (unsigned char*)v;
    if (word <= 1)
        return;
    for (int64_t at = 0; at + word <= bytes; at += word)
        for (int i = 0; i < word / 2; i++)
        {
            unsigned char t = b[at + i];
            b[at + i] = b[at + word - 1 - i];
            b[at + word - 1 - i] = t;
        }
}

// The order flags are compared as zero or nonzero, so two different nonzero values still mean the
// same order. The answer is meaningful only once fileorder is set, which Open does before any
// table or record is converted.
bool foreign(const vdm_NatLib* p)
{
    return (p->fileorder != 0) != (p->machorder != 0);
}

// The widths, in bytes, are those of a dataset name (w1), an attribute name (w2) and an attribute
// value (w3). The format indexes the table directly, so it must be between 0 and 5 when this is
// called; readExisting checks the number from the file first.
void setWidths(vdm_NatLib* p)
{
    static const int widths[6][3] = {
        {0, 0, 0}, {32, 16, 32}, {64, 16, 32}, {64, 16, 64}, {64, 32, 64}, {256, 256, 256}};
    p->w1 = widths[p->format][0];
    p->w2 = widths[p->format][1];
    p->w3 = widths[p->format][2];
}

/* Word width of the file's records: int64, or int32 in version 0. */
int wordSize(const vdm_NatLib* p)
{
    return p->fileversion == 0 ? 4 : 8;
}

// Copies through memcpy, so the bytes need no alignment. A 4-byte word is sign-extended: a stored
// -1 comes back as -1 and not as 4294967295.
int64_t getWord(const unsigned char* b, int ws)
{
    if (ws == 4)
    {
        int32_t v;
        memcpy(&v, b, 4);
        return v;
    }
    int64_t v;
    memcpy(&v, b, 8);
    return v;
}

// Counterpart of getWord. With 4-byte words only the low 32 bits of the value are kept.
void putWord(unsigned char* b, int ws, int64_t value)
{
    if (ws == 4)
    {
        int32_t v = (int32_t)value;
        memcpy(b, &v, 4);
    }
    else
        memcpy(b, &value, 8);
}

// Gives NULL for a missing library and for an index outside 0 to n - 1, so callers can pass an
// unchecked index. The comma expression fills n before idst is compared with it.
vdm_Dataset* datasetAt(vdm_Library* lib, int idst)
{
    vdm_Dataset* d = NULL;
    int n = 0;
    if (!lib || idst < 0 || (vdm_LibraryNumDataset(lib, &n), idst >= n))
        return NULL;
    vdm_LibraryGetDataset(lib, idst, &d);
    return d;
}

// The cast holds only for datasets that readRecord or DefDataset gave a locator. Datasets of
// appended files carry another kind of object, so callers must sort those out before they come
// here.
vdm_DataLoc* locOf(vdm_Dataset* d)
{
    void* obj = NULL;
    if (d)
        vdm_DatasetGetObject(d, &obj);
    return (vdm_DataLoc*)obj;
}

// Adapter with the signature vdm_DatasetFreeObject expects. Ending a locator also ends the child
// library it owns.
void freeLoc(void* obj)
{
    vdm_DataLocEnd((vdm_DataLoc*)obj);
}

// Each pointer is stored as soon as its own reallocation succeeds, since the old block may have
// moved. When a later one fails, tablecap keeps its old value, which all three arrays still cover.
// New entries are zeroed because Update takes offset 0 with size 0 to mean a record that has no
// place in the file yet.
bool growTables(vdm_NatLib* p, int cap)
{
    int64_t* off = (int64_t*)vut_reallocMem(p->offsets, sizeof(int64_t) * (size_t)cap);
    if (!off)
        return false;
    p->offsets = off;
    int64_t* siz = (int64_t*)vut_reallocMem(p->sizes, sizeof(int64_t) * (size_t)cap);
    if (!siz)
        return false;
    p->sizes = siz;
    unsigned char* dirty = (unsigned char*)vut_reallocMem(p->dirty, (size_t)cap);
    if (!dirty)
        return false;
    p->dirty = dirty;
    for (int i = p->tablecap; i < cap; i++)
    {
        p->offsets[i] = p->sizes[i] = 0;
        p->dirty[i] = 0;
    }
    p->tablecap = cap;
    return true;
}

// Rewrites up to three numeric qualifiers at the end of a dataset name. Parameter 0 selects the
// mode and parameters 1 to 3 hold one number per qualifier: mode 0 adds it, mode 1 makes the
// numbering start at it, mode 2 puts it in place of the old qualifier. An unknown mode leaves the
// name unchanged.
void renumber(vdm_NatLib* p, vdm_Dataset* d)
{
    int mode = p->frame.params[0];
    const int* inc = &p->frame.params[1];
    int* first = p->frame.first;
    char name[VDM_NAME_MAX], base[VDM_NAME_MAX];
    vdm_DatasetGetName(d, name);
    int q[3] = {0, 0, 0};
    vdm_NameQual(name, base, &q[0], &q[1], &q[2]);
    if (mode == 0)
        for (int i = 0; i < 3; i++)
            q[i] += inc[i];
    else if (mode == 1)
        for (int i = 0; i < 3; i++)
        {
            // The first qualifier seen since Open becomes the origin for all later datasets. With
            // an increment of 10 and a first qualifier of 3, that dataset gets 3 + 10 - 3 = 10,
            // and a later 5 becomes 12.
            if (first[i] == -1)
                first[i] = q[i];
            q[i] += inc[i] - first[i];
        }
    else if (mode == 2)
        for (int i = 0; i < 3; i++)
            q[i] = inc[i];
    else
        return;
    char out[VDM_NAME_MAX + 40];
    // Zero qualifiers at the end are dropped, but a zero before a nonzero one must stay to hold
    // its position: 2,0,0 gives "base:2" and 0,0,3 gives "base:0:0:3".
    if (q[2])
        snprintf(out, sizeof out, "%s:%d:%d:%d", base, q[0], q[1], q[2]);
    else if (q[1])
        snprintf(out, sizeof out, "%s:%d:%d", base, q[0], q[1]);
    else if (q[0])
        snprintf(out, sizeof out, "%s:%d", base, q[0]);
    else
        snprintf(out, sizeof out, "%s", base);
    // The buffer has room for the qualifiers beyond the name limit, so the result is cut back to
    // what a dataset name may hold.
    out[VDM_NAME_MAX - 1] = '\0';
    vdm_DatasetSetName(d, out);
}

/* Bytes of the fixed part of an information record and of one attribute. */
int64_t fixedBytes(const vdm_NatLib* p)
{
    // Three words stand before the name and five after it. With 8-byte words and a 256-byte name
    // this is 256 + 64 = 320.
    return (int64_t)p->w1 + 8 * wordSize(p);
}

int64_t attBytes(const vdm_NatLib* p)
{
    // An attribute is its name, a length word, a type word and a value field of fixed width. In
    // format 5 with 8-byte words that is 256 + 256 + 16 = 528, however short the value is.
    return (int64_t)p->w2 + p->w3 + 2 * wordSize(p);
}

/* One information record read into a dataset; false with the library's
   code set on a record that does not fit the file. */
bool readRecord(vdm_NatLib* p, int i, int64_t filebytes)
{
    const char* op = "Open";
    int ws = wordSize(p);
    // The record's full length depends on its attribute count, which is stored in the fixed part.
    // That part is therefore read and checked alone before the attributes are read.
    int64_t fixed = fixedBytes(p);
    std::vector<unsigned char> rec((size_t)fixed);
    vdm_NatLibioRead(p->io, fixed, p->offsets[i], p->sizes[i], rec.data());
    if (!ioOk(p, op, "Read dataset"))
        return false;
    bool swap = foreign(p);
    int64_t w[8];
    for (int k = 0; k < 8; k++)
    {
        // Words 0 to 2 lie before the name and words 3 to 7 behind it. With 8-byte words and a
        // 256-byte name, word 2 is at 16, the name at 24, word 3 at 280 and word 7 at 312.
        int at = k < 3 ? k * ws : 3 * ws + p->w1 + (k - 3) * ws;
        if (swap)
            reverseWords(rec.data() + at, ws, ws);
        w[k] = getWord(rec.data() + at, ws);
    }
    int64_t length = w[0], lrec = w[3], natt = w[7];
    int64_t nrow = w[4], ncol = w[5], type = w[6];
    int size = vdm_DataTypeSize((int)type);
    // Everything is checked before it is narrowed to int or used as an allocation size. The limits
    // divide filebytes instead of multiplying the stored numbers, so a huge count cannot overflow
    // the test. Only type 0 may have a record length of zero.
    if (type < 0 || type > 100 || size < 0 || lrec < 0 || nrow < 0 || nrow > INT32_MAX ||
        ncol < 0 || ncol > INT32_MAX || natt < 0 || natt > filebytes / attBytes(p) ||
        (size > 0 && lrec > filebytes / size) || length < 0 || length > filebytes ||
        (type != 0 && lrec == 0))
    {
        fail(p, op, SYS_ERROR_FORMAT, "Read dataset");
        return false;
    }
    if (natt > 0)
    {
        // The second read starts at the beginning of the record again and brings in the fixed part
        // along with the attributes. These bytes are still in the file's order, so each attribute
        // is converted separately below.
        rec.resize((size_t)(fixed + natt * attBytes(p)));
        vdm_NatLibioRead(p->io, (int64_t)rec.size(), p->offsets[i], p->sizes[i], rec.data());
        if (!ioOk(p, op, "Read dataset"))
            return false;
    }
    char name[VDM_NAME_MAX + 1];
    // Name fields can be wider or narrower than VDM_NAME_MAX depending on the format. The smaller
    // width is copied and its last byte becomes the terminator, so a field without one still ends.
    int nl = p->w1 < VDM_NAME_MAX ? p->w1 : VDM_NAME_MAX;
    memcpy(name, rec.data() + 3 * ws, (size_t)nl);
    name[nl - 1] = '\0';
    if (name[0] == '\0')
    {
        fail(p, op, SYS_ERROR_FORMAT, "Read dataset");
        return false;
    }
    vdm_Dataset* d = vdm_DatasetBegin();
    vdm_DataLoc* loc = vdm_DataLocBegin();
    if (!d || !loc)
    {
        vdm_DatasetEnd(d);
        vdm_DataLocEnd(loc);
        fail(p, op, SYS_ERROR_MEMORY, "Read dataset");
        return false;
    }
    vdm_DatasetDef(d, name, lrec, (int)nrow, (int)ncol, (int)type);
    // The name is put in the frame before the progress call so that the callback can see which
    // dataset is being read. Renumbering comes later, so the callback sees the name as stored in
    // the file.
    strcpy(p->frame.text, name);
    if (p->frame.progress)
        p->frame.progress(p, p->frame.progressdata);
    // Four zero parameters mean that renumbering is off. Mode 0 is itself zero, so the mode alone
    // cannot tell.
    if (p->frame.params[0] || p->frame.params[1] || p->frame.params[2] || p->frame.params[3])
        renumber(p, d);
    // The byte length is computed from the record length and element size; the stored length is
    // only range-checked. Later reads transfer this many bytes into the caller's buffer.
    vdm_DataLocDef(loc, lrec * size, w[1], w[2]);
    const unsigned char* a = rec.data() + fixed;
    for (int64_t k = 0; k < natt; k++, a += attBytes(p))
    {
        char aname[257];
        int al = p->w2 < 256 ? p->w2 : 256;
        memcpy(aname, a, (size_t)al);
        aname[al - 1] = '\0';
        // The two words are converted in copies, because the name before them and the value after
        // them need a different treatment from the same buffer.
        unsigned char lw[8], tw[8];
        memcpy(lw, a + p->w2, (size_t)ws);
        memcpy(tw, a + p->w2 + ws, (size_t)ws);
        if (swap)
        {
            reverseWords(lw, ws, ws);
            reverseWords(tw, ws, ws);
        }
        int64_t alen = getWord(lw, ws), atype = getWord(tw, ws);
        int word = attWord((int)atype);
        // Before format 5 the stored length of a type 3 value is counted one short of the length
        // used in memory. The extra byte is the zero that the cleared value buffer supplies behind
        // the text.
        if (p->format < 5 && atype == 3)
            alen += 1;
        // Type 3 may exceed the field by one for that terminating zero. With a 64-byte field, a
        // stored text length of 64 becomes 65 and passes, while an 8-byte type may have at most 64
        // / 8 = 8 elements.
        if (word == 0 || alen < 1 || alen > p->w3 / word + (atype == 3 ? 1 : 0))
        {
            vdm_DatasetEnd(d);
            vdm_DataLocEnd(loc);
            fail(p, op, SYS_ERROR_FORMAT, "Read dataset");
            return false;
        }
        unsigned char value[520];
        memset(value, 0, sizeof value);
        // The whole field is copied whatever the length says. The widest field is 256 bytes, which
        // leaves zeros behind it in the 520-byte buffer.
        memcpy(value, a + p->w2 + 2 * ws, (size_t)p->w3);
        if (swap)
            reverseWords(value, p->w3, word);
        vdm_Attribute* att = vdm_AttributeBegin();
        if (!att)
            continue;
        vdm_AttributeDef(att, aname, (int)alen, (int)atype);
        vdm_AttributeSetValue(att, value);
        vdm_DatasetAddAttribute(d, att);
    }
    /* a dataset the library refuses is ours to give back, attributes and all */
    int before = vdm_LibraryNumDataset(p->own, NULL);
    // The append returns nothing that is checked here, so success is recognized by the count
    // having risen by exactly one.
    vdm_LibraryAppendDataset(p->own, d);
    if (vdm_LibraryNumDataset(p->own, NULL) != before + 1)
    {
        vdm_LibraryError(p->own);
        vdm_DatasetEnd(d);
        vdm_DataLocEnd(loc);
        fail(p, op, SYS_ERROR_FORMAT, "Read dataset");
        return false;
    }
    // The locator is attached only once the library has accepted the dataset. Up to here every
    // failure path must free d and loc separately; from here on release finds the locator through
    // the dataset.
    vdm_DatasetSetObject(d, loc);
    return true;
}

/* The tables and base record of an existing file. */
bool readExisting(vdm_NatLib* p)
{
    const char* op = "Open";
    int ws = wordSize(p);
    int64_t filebytes = p->io->filebytes;
    std::vector<unsigned char> base((size_t)p->baselen);
    vdm_NatLibioRead(p->io, p->baselen, p->baseaddr, p->baseblock, base.data());
    if (!ioOk(p, op, "Read base size"))
        return false;
    // Word 1 is the byte order flag. It can be tested before the order is known, since zero stays
    // zero and nonzero stays nonzero when the bytes are reversed. On a mismatch the whole base
    // record is reversed and the flag read again for its true value.
    int64_t order = getWord(base.data() + ws, ws);
    if ((order != 0) != (p->machorder != 0))
    {
        reverseWords(base.data(), p->baselen, ws);
        p->fileorder = (int)getWord(base.data() + ws, ws);
    }
    else
        p->fileorder = (int)order;
    int64_t w[20] = {0};
    // A base record of 28 bytes in 4-byte words or 56 bytes in 8-byte words holds 7 words, so the
    // rest of w stays zero. The 800-byte record supplies all 20.
    for (int k = 0; k < 20 && k * ws < p->baselen; k++)
        w[k] = getWord(base.data() + k * ws, ws);
    // The number becomes an index into the width table, so it has to be within range before
    // setWidths runs.
    if (w[0] < 1 || w[0] > 5)
    {
        fail(p, op, SYS_ERROR_FORMAT, "Unrecognized version number");
        return false;
    }
    p->format = (int)w[0];
    setWidths(p);
    int64_t n = w[2];
    // Subtracting TABLESTEP leaves room to round the count up to a full step within an int. Each
    // dataset also needs one entry in both tables, hence two words of file per dataset.
    if (n < 0 || n > INT32_MAX - TABLESTEP || n > filebytes / (2 * ws))
    {
        fail(p, op, SYS_ERROR_FORMAT, "Read dataset offset");
        return false;
    }
    p->offaddr = w[3];
    p->offsize = w[4];
    p->sizaddr = w[5];
    p->sizsize = w[6];
    // Only file version 2 has the words that follow the table addresses: the kit version and two
    // pairs of date and time.
    if (p->fileversion == 2)
    {
        p->kitversion = (int)w[7];
        for (int k = 0; k < 3; k++)
        {
            p->cdate[k] = (int)w[8 + k];
            p->ctime[k] = (int)w[11 + k];
            p->sdate[k] = (int)w[14 + k];
            p->stime[k] = (int)w[17 + k];
        }
    }
    // Rounds up to full steps as the file's tables are laid out: 0 and 4096 datasets both give
    // 4096 entries, and 4097 give 8192.
    int cap = (int)(((n - 1) / TABLESTEP + 1) * TABLESTEP);
    // A table larger than the whole file cannot be real, and this finds out before memory is taken
    // for it.
    if ((int64_t)cap * ws > filebytes)
    {
        fail(p, op, SYS_ERROR_FORMAT, "Read dataset offset");
        return false;
    }
    if (!growTables(p, cap))
    {
        fail(p, op, SYS_ERROR_MEMORY, "Read dataset offset");
        return false;
    }
    std::vector<unsigned char> table((size_t)cap * (size_t)ws);
    const char* texts[2] = {"Read dataset offset", "Read dataset size"};
    int64_t* arrays[2] = {p->offsets, p->sizes};
    int64_t addr[2] = {p->offaddr, p->sizaddr}, size[2] = {p->offsize, p->sizsize};
    for (int t = 0; t < 2; t++)
    {
        // Both tables are loaded to full capacity, not just to n entries, because the next Update
        // writes all of them back.
        vdm_NatLibioRead(p->io, (int64_t)table.size(), addr[t], size[t], table.data());
        if (!ioOk(p, op, texts[t]))
            return false;
        if (foreign(p))
            reverseWords(table.data(), (int64_t)table.size(), ws);
        for (int i = 0; i < cap; i++)
            arrays[t][i] = getWord(table.data() + (size_t)i * ws, ws);
    }
    for (int i = 0; i < (int)n; i++)
    {
        if (!readRecord(p, i, filebytes))
            return false;
        // The count advances only after a record is complete. When the progress callback asks to
        // stop, the datasets read so far stay usable and the reading still counts as successful.
        p->numds = i + 1;
        if (p->frame.abort)
        {
            p->frame.abort = 0;
            break;
        }
    }
    /* a file read this far owns its records as written */
    p->written = p->numds;
    return true;
}

// Fills the frame's node, element and dataset counts for the current library. A mesh, if present,
// is asked first; otherwise the column counts of "X.N" and "ELEM.NODE.EL" are used. If either
// count is still zero, the first two integers of "PARAMETER.INT.T" replace both.
void countEntities(vdm_NatLib* p)
{
    vdm_LibFrame* f = &p->frame;
    f->numnode = f->numelem = 0;
    vdm_Library* lib = f->library;
    if (f->connect)
    {
        vis_ConnectNumber(f->connect, 1, &f->numnode);
        vis_ConnectNumber(f->connect, 4, &f->numelem);
    }
    else if (lib)
    {
        int idx = -1, num = 0;
        vdm_LibrarySearchDataset(lib, "X.N", 1, &idx, &num);
        if (num > 0)
            vdm_DatasetNumCol(datasetAt(lib, idx), &f->numnode);
        num = 0;
        vdm_LibrarySearchDataset(lib, "ELEM.NODE.EL", 1, &idx, &num);
        if (num > 0)
            vdm_DatasetNumCol(datasetAt(lib, idx), &f->numelem);
    }
    if (lib)
        vdm_LibraryNumDataset(lib, &f->numdataset);
    if ((f->numnode == 0 || f->numelem == 0) && lib)
    {
        int idx = -1, num = 0;
        vdm_LibrarySearchDataset(lib, "PARAMETER.INT.T", 1, &idx, &num);
        vdm_Dataset* d = num > 0 ? datasetAt(lib, idx) : NULL;
        int64_t lrec = 0;
        int type = 0;
        if (d)
        {
            vdm_DatasetLenRec(d, &lrec);
            vdm_DatasetType(d, &type);
        }
        // The values are read into an int array, so the dataset must be of type 1 and hold at
        // least the two counts. The upper limit keeps the temporary array small, and the index
        // must lie within numds.
        if (d && type == 1 && lrec >= 2 && lrec <= 100000 && idx < p->numds)
        {
            std::vector<int> v((size_t)lrec);
            vdm_NatLibReadDataset(p, idx, v.data());
            if (!p->frame.ierr)
            {
                f->numnode = v[0];
                f->numelem = v[1];
            }
            // This lookup is optional, so a failed read must not remain in the frame as the error
            // of the operation that asked for the counts.
            p->frame.ierr = 0;
        }
    }
}

// Gives back all that belongs to the open library but leaves io, the stack block and the
// connection sizes, which outlive a Close. Nothing is written here, so unsaved changes must have
// gone through Update before.
void release(vdm_NatLib* p)
{
    dropMem(p->offsets);
    dropMem(p->sizes);
    dropMem(p->dirty);
    p->offsets = p->sizes = NULL;
    p->dirty = NULL;
    p->tablecap = 0;
    if (p->own)
    {
        /* appended datasets carry their own readers' objects, not locators */
        int nown = 0;
        vdm_LibraryNumDataset(p->own, &nown);
        // Once a chain of appended files exists, only indices below firstappended carry locators.
        // Passing the others to freeLoc would free an object of another type.
        if (p->frame.plex && p->frame.firstappended < nown)
            nown = p->frame.firstappended;
        vdm_LibFrameCloseChain(&p->frame);
        for (int i = 0; i < nown; i++)
        {
            vdm_Dataset* d = datasetAt(p->own, i);
            if (d)
                vdm_DatasetFreeObject(d, freeLoc);
        }
        vdm_LibraryEnd(p->own);
    }
    p->own = NULL;
    p->frame.library = NULL;
    p->depth = 0;
    p->numds = 0;
    p->frame.numdataset = 0;
    p->frame.connect = NULL;
    // Covers the case where own is NULL and the block above, with its own call, was skipped.
    vdm_LibFrameCloseChain(&p->frame);
    /* after the appended files, which were given its mesh */
    vdm_NatLibEndAppendModel(p);
    p->frame.open = 0;
}

/* One information record built in the file's layout and order. */
void buildRecord(vdm_NatLib* p, vdm_Dataset* d, std::vector<unsigned char>& rec)
{
    int ws = wordSize(p);
    int natt = 0;
    vdm_DatasetNumAttribute(d, &natt);
    // Clearing the whole record pads short names and values with zeros, and the strncpy calls
    // below rely on it: they copy at most one byte less than the field, so the last byte remains a
    // terminator.
    rec.assign((size_t)(fixedBytes(p) + natt * attBytes(p)), 0);
    int64_t length = 0, address = 0, size = 0;
    vdm_DataLoc* loc = locOf(d);
    if (loc)
        vdm_DataLocInq(loc, &length, &address, &size);
    char name[VDM_NAME_MAX];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
    bool swap = foreign(p);
    unsigned char* b = rec.data();
    int64_t head[3] = {length, address, size};
    for (int k = 0; k < 3; k++)
        putWord(b + k * ws, ws, head[k]);
    strncpy((char*)b + 3 * ws, name, (size_t)p->w1 - 1);
    int64_t tail[5] = {lrec, nrow, ncol, type, natt};
    for (int k = 0; k < 5; k++)
        putWord(b + 3 * ws + p->w1 + k * ws, ws, tail[k]);
    if (swap)
    {
        // The two groups of words are reversed separately, since the name between them is text and
        // must keep its byte order.
        reverseWords(b, 3 * ws, ws);
        reverseWords(b + 3 * ws + p->w1, 5 * ws, ws);
    }
    unsigned char* a = b + fixedBytes(p);
    for (int k = 0; k < natt; k++, a += attBytes(p))
    {
        vdm_Attribute* att = NULL;
        vdm_DatasetGetAttribute(d, k, &att);
        if (!att)
            continue;
        char aname[257];
        int alen = 0, atype = 0;
        vdm_AttributeInq(att, aname, &alen, &atype);
        strncpy((char*)a, aname, (size_t)p->w2 - 1);
        int word = attWord(atype);
        // The length is limited to what the fixed field can store, for example 256 / 8 = 32
        // elements of an 8-byte type. Anything beyond that does not reach the file.
        if (word > 0 && alen > p->w3 / word)
            alen = p->w3 / word;
        unsigned char value[520];
        memset(value, 0, sizeof value);
        vdm_AttributeValue(att, value);
        memcpy(a + p->w2 + 2 * ws, value, (size_t)p->w3);
        putWord(a + p->w2, ws, alen);
        putWord(a + p->w2 + ws, ws, atype);
        if (swap)
        {
            // The length and type are reversed in the file's word size, but the value in its own
            // element size, which can differ: 2 bytes for type 13 beside 8-byte words.
            reverseWords(a + p->w2, 2 * ws, ws);
            reverseWords(a + p->w2 + 2 * ws, p->w3, word);
        }
    }
}
} // namespace vdm_natlibimpl

using namespace vdm_natlibimpl;

// Allocates and initializes in one step and gives NULL when memory runs out. The result is to be
// given back with vdm_NatLibEnd, which also frees the structure itself.
vdm_NatLib* vdm_NatLibBegin(void)
{
    vdm_NatLib* p = (vdm_NatLib*)vut_mallocMem(sizeof(vdm_NatLib));
    if (!p)
        return NULL;
    memset(p, 0, sizeof *p);
    vdm_NatLibInit(p);
    return p;
}

// Prepares a structure the caller provides; vdm_NatLibTerm is its counterpart. The structure is
// cleared without looking at its contents, so running this on one in use would lose whatever it
// owns.
void vdm_NatLibInit(vdm_NatLib* p)
{
    if (!p)
    {
        vut_reportError("NatLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof *p);
    vdm_LibFrameInit(&p->frame, "vdm_NatLib", VDM_LIBFRAME_STATUS_A, NULL, NULL);
    p->w1 = p->w2 = p->w3 = 256;
    p->format = 5;
    int flag = 0;
    vut_machByteOrder(&flag, &p->machorder);
    p->stack = (vdm_Dataset**)vut_mallocMem(sizeof(vdm_Dataset*));
    // A failed allocation is not an error yet: with a capacity of 0, the first push in LibDataset
    // makes the stack grow.
    p->stackcap = p->stack ? 1 : 0;
    p->io = vdm_NatLibioBegin();
}

// Frees everything the structure owns but not the structure. Close leaves the open flag set when
// the file could not be closed, and this is what the second test picks up: io is then ended and
// the memory released without another attempt at writing.
void vdm_NatLibTerm(vdm_NatLib* p)
{
    if (p->frame.open)
        vdm_NatLibClose(p);
    if (p->frame.open)
    {
        /* a close that failed still gives everything back */
        vdm_NatLibioEnd(p->io);
        p->io = NULL;
        release(p);
    }
    dropMem(p->stack);
    p->stack = NULL;
    dropMem(p->connsizes);
    p->connsizes = NULL;
    vdm_NatLibioEnd(p->io);
    p->io = NULL;
}

void vdm_NatLibEnd(vdm_NatLib* p)
{
    if (!p)
        return;
    vdm_NatLibTerm(p);
    vut_freeMem(p);
}

int vdm_NatLibError(vdm_NatLib* p)
{
    return vdm_LibFrame_Error(p);
}

// Mode 5 is kept in this library; every other mode is passed on to the shared frame.
void vdm_NatLibSetMode(vdm_NatLib* p, int mode, int value)
{
    if (mode == 5)
        p->mode5 = value;
    else
        vdm_LibFrame_SetMode(p, mode, value);
}

// Bit 0x80 is remembered for the next Open, which then begins with format 1 and its narrow fields.
// For an existing file, the format stored in the file takes over.
static void natlibSetConvention(vdm_NatLib* p, int flags)
{
    vdm_LibFrame_SetConvention(p, flags);
    p->shortformat = flags & 0x80;
}

// Opens an existing file and reads all its dataset records, or lays out a new one, with the result
// left in frame.ierr. The frame's intanswer follows the progress: 1 while reading, 2 at the final
// callback, 3 when done. After a failure past the first checks the library still counts as open,
// so it must be closed or ended.
void vdm_NatLibOpen(vdm_NatLib* p, int domain, const char* path, int type)
{
    if (domain > 0)
    {
        fail(p, "Open", SYS_ERROR_OPERATION, "Multiple domains not supported");
        return;
    }
    p->frame.intanswer = 1;
    if (p->frame.open)
    {
        fail(p, "Open", SYS_ERROR_OPERATION, "Library already open");
        return;
    }
    if (type == VDM_NATIVE_HDF5)
    {
        fail(p, "Open", SYS_ERROR_OPERATION, "ZID_LIBAPI_HDF5 support not compiled");
        return;
    }
    if (type != VDM_NATIVE)
    {
        fail(p, "Open", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    // Term gives io away, so a structure that is opened again after it needs a new one.
    if (!p->io && !(p->io = vdm_NatLibioBegin()))
    {
        fail(p, "Open", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->depth = 0;
    p->own = vdm_LibraryBegin();
    p->frame.library = p->own;
    // Set before the file is touched, so that Close or Term will free the library even if a later
    // step fails.
    p->frame.open = 1;
    p->numds = 0;
    p->written = 0;
    p->modified = 0;
    p->format = 5;
    // -1 means that no qualifier has been seen yet; renumber in mode 1 takes its origin from the
    // first dataset.
    p->frame.first[0] = p->frame.first[1] = p->frame.first[2] = -1;
    if (p->own)
        vdm_LibraryDef(p->own, path ? path : "", VDM_NATIVE);
    int exist = 0;
    vdm_NatLibioOpen(p->io, path, p->frame.status, &exist);
    int e = vdm_NatLibioError(p->io);
    if (e)
    {
        fail(p, "Open", e, "filename= %s", path ? path : "");
        return;
    }
    vdm_NatLibioVersion(p->io, &p->fileversion);
    // Version 2 has an 800-byte base record. The others hold 7 words each: 7 * 8 = 56 bytes in
    // version 1 and 7 * 4 = 28 in version 0.
    p->baselen = p->fileversion == 2 ? 800 : (p->fileversion == 1 ? 56 : 28);
    vdm_NatLibioBaseAddress(p->io, &p->baseaddr);
    int link = 0;
    vdm_NatLibioLinkSize(p->io, &link);
    p->baseblock = p->baselen + link;
    p->format = 5;
    setWidths(p);
    if (p->shortformat)
    {
        p->format = 1;
        setWidths(p);
    }
    if (exist)
    {
        if (!readExisting(p))
            return;
    }
    else
    {
        // A new file takes the machine's own byte order, so nothing is converted when it is
        // written or read back here.
        p->fileorder = p->machorder;
        if (!growTables(p, TABLESTEP))
        {
            fail(p, "Open", SYS_ERROR_MEMORY, "Allocation");
            return;
        }
        // The space reserved in the file must match the capacity just set up in memory, since
        // Update writes tablecap entries into each table.
        int64_t tablebytes = (int64_t)TABLESTEP * wordSize(p);
        int64_t a, s;
        vdm_NatLibioAlloc(p->io, p->baselen, 1, &a, &s);
        p->baseaddr = a;
        p->baseblock = s;
        vdm_NatLibioAlloc(p->io, tablebytes, 1, &p->offaddr, &p->offsize);
        vdm_NatLibioAlloc(p->io, tablebytes, 1, &p->sizaddr, &p->sizsize);
        if (!ioOk(p, "Open", "Allocation"))
            return;
        // A zero in the first element tells the first Update to fill in the creation date and
        // time.
        memset(p->cdate, 0, sizeof p->cdate);
        memset(p->ctime, 0, sizeof p->ctime);
        /* the header and base record are written by Close even without a
           dataset, so a new file always opens again */
        p->modified = 1;
    }
    vdm_NatLibCountEntities(p);
    // Until something is appended, every dataset belongs to the file, so the first foreign index
    // equals their number.
    p->frame.firstappended = p->numds;
    p->frame.intanswer = 2;
    if (p->frame.progress)
    {
        p->frame.progress(p, p->frame.progressdata);
        // A stop requested at this last callback leaves the library open with all datasets read,
        // but intanswer stays at 2.
        if (p->frame.abort)
        {
            p->frame.abort = 0;
            return;
        }
    }
    p->frame.intanswer = 3;
}

void vdm_NatLibCountEntities(vdm_NatLib* p)
{
    countEntities(p);
}

// Writes pending changes, closes the file and releases the memory, in that order, because Update
// needs the dataset list and the tables that release frees. If the file cannot be closed, the
// memory is kept and the library stays open until Term.
void vdm_NatLibClose(vdm_NatLib* p)
{
    if (!p->frame.open)
    {
        fail(p, "Close", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (p->io && !p->io->stream)
    {
        /* the file never opened: nothing to write, give back what Open took */
        release(p);
        return;
    }
    if (p->modified)
        vdm_NatLibUpdate(p);
    vdm_NatLibioClose(p->io);
    if (!ioOk(p, "Close", ""))
        return;
    release(p);
}

// Reserves file space for the values at once and adds the dataset to the library; its information
// record reaches the file only at the next Update. The new index is returned through idst, which
// stays -1 on every failure.
void vdm_NatLibDefDataset(vdm_NatLib* p, const char* name, int64_t lrec, int nrow, int ncol,
                          int type, int* idst)
{
    *idst = -1;
    if (!p->frame.open || !p->own || !p->io || !p->io->stream)
    {
        fail(p, "DefDataset", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (p->frame.plex)
    {
        /* the appended files' datasets take the indices after the file's own
           from the first Append on: a new dataset would share an index with
           one of them, and Close could write neither */
        fail(p, "DefDataset", SYS_ERROR_OPERATION, "Datasets cannot be defined after Append");
        return;
    }
    char prefix[VDM_NAME_MAX], other[VDM_NAME_MAX], middle[VDM_NAME_MAX];
    int hist, pre, nqual, qual[VDM_MAXQUAL], imag, section, enttype = 0, subtype, id1, id2, id3;
    // The name is parsed only for its entity type, which identifies the library datasets refused
    // below.
    vdm_DatasetParseName(name, prefix, &hist, &pre, &nqual, qual, other, &imag, &section, middle,
                         &enttype, &subtype, &id1, &id2, &id3);
    if (lrec == 0 && type != 0)
    {
        fail(p, "DefDataset", SYS_ERROR_VALUE, "Zero Dataset length");
        return;
    }
    if (enttype == 6002)
    {
        fail(p, "DefDataset", SYS_ERROR_OPERATION, "Library datasets not supported in VDM_NATIVE");
        return;
    }
    int size = vdm_DataTypeSize(type);
    // Keeps lrec * size from overflowing by dividing first. With 8-byte elements, the largest
    // record length accepted is INT64_MAX / 16.
    if (size < 0 || lrec < 0 || (size > 0 && lrec > INT64_MAX / 2 / size))
    {
        fail(p, "DefDataset", SYS_ERROR_VALUE, "Dataset allocation");
        return;
    }
    int64_t a, s;
    vdm_NatLibioAlloc(p->io, lrec * size, 1, &a, &s);
    if (!ioOk(p, "DefDataset", "Dataset allocation"))
        return;
    vdm_DataLoc* loc = vdm_DataLocBegin();
    vdm_Dataset* d = vdm_DatasetBegin();
    if (!loc || !d)
    {
        vdm_DataLocEnd(loc);
        vdm_DatasetEnd(d);
        fail(p, "DefDataset", SYS_ERROR_MEMORY, "Dataset allocation");
        return;
    }
    vdm_DataLocDef(loc, lrec * size, a, s);
    vdm_DatasetDef(d, name, lrec, nrow, ncol, type);
    // Memory and file tables must grow together. The 4097th dataset takes both from 4096 to 8192
    // entries, which is 65536 bytes per table with 8-byte words.
    if (p->numds >= p->tablecap)
    {
        if (!growTables(p, p->tablecap + TABLESTEP))
        {
            vdm_DataLocEnd(loc);
            vdm_DatasetEnd(d);
            fail(p, "DefDataset", SYS_ERROR_MEMORY, "Dataset allocation");
            return;
        }
        int64_t bytes = (int64_t)p->tablecap * wordSize(p);
        vdm_NatLibioResize(p->io, bytes, 1, p->offaddr, p->offsize);
        vdm_NatLibioResize(p->io, bytes, 1, p->sizaddr, p->sizsize);
        if (!ioOk(p, "DefDataset", "Dataset allocation"))
        {
            vdm_DataLocEnd(loc);
            vdm_DatasetEnd(d);
            return;
        }
    }
    *idst = p->numds;
    vdm_LibraryAppendDataset(p->own, d);
    vdm_DatasetSetObject(d, loc);
    p->modified = 1;
    p->numds++;
    p->frame.numdataset++;
    // Moves along with numds so that the file's own datasets always lie below it; the refusal
    // after Append keeps this true.
    p->frame.firstappended = p->numds;
}

// Writes the values straight to the space DefDataset reserved. The byte count comes from the
// locator, so data must point to at least that many bytes. Only format 5 files can be written.
void vdm_NatLibWriteDataset(vdm_NatLib* p, int idst, const void* data)
{
    if (p->format != 5)
    {
        fail(p, "WriteDataset", SYS_ERROR_OPERATION, "Write operation not permitted");
        return;
    }
    vdm_Dataset* d = idst < p->numds ? datasetAt(p->own, idst) : NULL;
    vdm_DataLoc* loc = locOf(d);
    if (!loc)
    {
        fail(p, "WriteDataset", SYS_ERROR_VALUE, "idst= %d", idst);
        return;
    }
    int64_t length, address, size;
    vdm_DataLocInq(loc, &length, &address, &size);
    char name[VDM_NAME_MAX];
    int type = 0;
    vdm_DatasetGetName(d, name);
    vdm_DatasetType(d, &type);
    // Takes the node and element counts from the values as they pass by, as long as one of them is
    // unknown. Eight bytes are needed for the two integers.
    if ((p->frame.numnode == 0 || p->frame.numelem == 0) && strcmp(name, "PARAMETER.INT.T") == 0 &&
        length >= 8)
    {
        const int* v = (const int*)data;
        p->frame.numnode = v[0];
        p->frame.numelem = v[1];
    }
    if (foreign(p) && swapWord(type) > 1)
    {
        /* the caller's values are converted in a copy, never in place */
        std::vector<unsigned char> copy((const unsigned char*)data,
                                        (const unsigned char*)data + length);
        reverseWords(copy.data(), length, swapWord(type));
        vdm_NatLibioWrite(p->io, length, address, size, copy.data());
    }
    else
        vdm_NatLibioWrite(p->io, length, address, size, data);
    if (!ioOk(p, "WriteDataset", ""))
        return;
    p->modified = 1;
}

// Datasets of appended files are dealt with by the split call, and a nonzero answer means there is
// nothing left to do. The file's own values are read through the locator into data, which must
// have room for the full byte length, and are converted there in place.
void vdm_NatLibReadDataset(vdm_NatLib* p, int idst, void* data)
{
    int split = vdm_LibFrameReadSplit(&p->frame, "ReadDataset", idst, 0, NULL, data, NULL, 0);
    if (split != 0)
        return;
    // The index refers to the frame's current library, which is a child library after a push
    // through LibDataset.
    vdm_DataLoc* loc = locOf(datasetAt(p->frame.library, idst));
    if (!loc)
    {
        fail(p, "ReadDataset", SYS_ERROR_VALUE, "idst= %d", idst);
        return;
    }
    int64_t length, address, size;
    vdm_DataLocInq(loc, &length, &address, &size);
    vdm_NatLibioRead(p->io, length, address, size, data);
    if (!ioOk(p, "ReadDataset", ""))
        return;
    int type = 0;
    vdm_DatasetType(datasetAt(p->frame.library, idst), &type);
    if (foreign(p))
        reverseWords(data, length, swapWord(type));
}

// Adds the datasets of another file behind those already present. The first call creates the chain
// and loads the mesh, which must exist before the chain opens any file with it. From then on
// DefDataset is refused.
void vdm_NatLibAppend(vdm_NatLib* p, const char* path, int type)
{
    vdm_LibFrame* f = &p->frame;
    if (!f->open || !f->library)
    {
        fail(p, "Append", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (!f->plex)
    {
        if (int e =
                vdm_PlexChainMake(&f->plex, &f->firstappended, f->library, f->mode1, f->convention))
        {
            fail(p, "Append", e, "filename= %s", path ? path : "");
            return;
        }
        /* a data file without a mesh of its own (a Fluent data file) reads
           its values on the mesh the library holds */
        vdm_NatLibLoadAppendModel(p);
    }
    int e = vdm_PlexChainAppend(&f->plex, &f->firstappended, f->library, p->appconnect, f->mode1,
                                f->convention, f->params, NULL, f->streamlen, path, type);
    if (e)
    {
        fail(p, "Append", e, "filename= %s", path ? path : "");
        return;
    }
    // Only the frame's total grows; numds still counts the datasets that have records in this
    // file.
    vdm_LibraryNumDataset(f->library, &f->numdataset);
}

// Column-wise reading exists only for datasets of appended files. A split result of 0 means the
// dataset belongs to this file, and that is reported as unsupported.
void vdm_NatLibReadDatasetCols(vdm_NatLib* p, int idst, int count, const int* list, void* values,
                               int64_t* position)
{
    int split =
        vdm_LibFrameReadSplit(&p->frame, "ReadDatasetCols", idst, count, list, values, position, 1);
    if (split == 0)
        fail(p, "ReadDatasetCols", SYS_ERROR_OPERATION, "ReadDatasetCols not supported");
}

// Brings the file's description up to date: base record, new or changed information records, both
// tables, then the header. The tables follow the records because storing a record can change its
// entry. After a failure modified stays set, so a later Update or Close tries again.
void vdm_NatLibUpdate(vdm_NatLib* p)
{
    if (p->format != 5)
    {
        fail(p, "Update", SYS_ERROR_OPERATION, "Write operation not permitted");
        return;
    }
    if (!p->frame.open || !p->io || !p->io->stream)
    {
        fail(p, "Update", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    int ws = wordSize(p);
    if (p->cdate[0] == 0)
    {
        int flag = 0;
        vut_getDate(&flag, &p->cdate[0], &p->cdate[1], &p->cdate[2]);
        vut_getTime(&flag, &p->ctime[0], &p->ctime[1], &p->ctime[2]);
    }
    std::vector<unsigned char> base((size_t)p->baselen, 0);
    // The order of these words is the one readExisting takes apart: format, byte order, dataset
    // count, the two table locations, kit version, then dates and times.
    int64_t w[20] = {p->format, p->fileorder, p->numds, p->offaddr, p->offsize, p->sizaddr,
                     p->sizsize, VDM_KIT_VERSION};
    for (int k = 0; k < 3; k++)
    {
        w[8 + k] = w[14 + k] = p->cdate[k];
        w[11 + k] = w[17 + k] = p->ctime[k];
    }
    // Only whole words that fit are stored. The 28 and 56 byte records end after the 7th word, so
    // they carry neither the kit version nor the dates.
    for (int k = 0; k < 20 && (k + 1) * ws <= p->baselen; k++)
        putWord(base.data() + k * ws, ws, w[k]);
    if (foreign(p))
        reverseWords(base.data(), p->baselen, ws);
    vdm_NatLibioWrite(p->io, p->baselen, p->baseaddr, p->baseblock, base.data());
    if (!ioOk(p, "Update", "Write base size"))
        return;
    std::vector<unsigned char> rec;
    for (int i = 0; i < p->numds; i++)
    {
        // Records below written are already in the file and are skipped unless an attribute change
        // marked them dirty. Those from written on have never been stored completely.
        if (i < p->written && !p->dirty[i])
            continue;
        vdm_Dataset* d = datasetAt(p->own, i);
        if (!d)
            continue;
        buildRecord(p, d, rec);
        int64_t n = (int64_t)rec.size();
        // A record that already has a place is resized, since added attributes make it longer; one
        // with both entries zero gets its first allocation, and its place is entered in the
        // tables.
        if (p->offsets[i] != 0 || p->sizes[i] != 0)
            vdm_NatLibioResize(p->io, n, 0, p->offsets[i], p->sizes[i]);
        else
            vdm_NatLibioAlloc(p->io, n, 0, &p->offsets[i], &p->sizes[i]);
        if (!ioOk(p, "Update", "Write dataset information"))
            return;
        vdm_NatLibioWrite(p->io, n, p->offsets[i], p->sizes[i], rec.data());
        if (!ioOk(p, "Update", "Write dataset information"))
            return;
        p->dirty[i] = 0;
    }
    p->written = p->numds;
    std::vector<unsigned char> table((size_t)p->tablecap * (size_t)ws);
    const char* texts[2] = {"Disk write offsets", "Disk write sizes"};
    int64_t* arrays[2] = {p->offsets, p->sizes};
    int64_t addr[2] = {p->offaddr, p->sizaddr}, size[2] = {p->offsize, p->sizsize};
    for (int t = 0; t < 2; t++)
    {
        for (int i = 0; i < p->tablecap; i++)
            putWord(table.data() + (size_t)i * ws, ws, arrays[t][i]);
        if (foreign(p))
            reverseWords(table.data(), (int64_t)table.size(), ws);
        vdm_NatLibioWrite(p->io, (int64_t)table.size(), addr[t], size[t], table.data());
        if (!ioOk(p, "Update", texts[t]))
            return;
    }
    vdm_NatLibioWriteHeader(p->io);
    if (!ioOk(p, "Update", "Disk update"))
        return;
    p->modified = 0;
}

// Adds an attribute without a value and returns its index for SetAttVal. Datasets of appended
// files are accepted too, but only a record of this file is marked to be written again.
void vdm_NatLibDefAttribute(vdm_NatLib* p, int idst, const char* name, int length, int type,
                            int* iatt)
{
    *iatt = -1;
    vdm_Dataset* d =
        idst >= 0 && idst < p->frame.numdataset ? datasetAt(p->frame.library, idst) : NULL;
    if (!d)
    {
        fail(p, "DefAttribute", SYS_ERROR_VALUE, "idst= %d", idst);
        return;
    }
    vdm_Attribute* att = vdm_AttributeBegin();
    if (!att)
        return;
    vdm_AttributeDef(att, name, length, type);
    // The count before the addition is the index the new attribute will have.
    vdm_DatasetNumAttribute(d, iatt);
    vdm_DatasetAddAttribute(d, att);
    /* the record is rewritten by the next Update, so the change is kept */
    if (p->frame.library == p->own && idst < p->numds)
    {
        p->dirty[idst] = 1;
        p->modified = 1;
    }
}

void vdm_NatLibSetAttVal(vdm_NatLib* p, int idst, int iatt, const void* value)
{
    vdm_Dataset* d =
        idst >= 0 && idst < p->frame.numdataset ? datasetAt(p->frame.library, idst) : NULL;
    if (!d)
    {
        fail(p, "SetAttVal", SYS_ERROR_VALUE, "idst= %d", idst);
        return;
    }
    int natt = 0;
    vdm_DatasetNumAttribute(d, &natt);
    vdm_Attribute* att = NULL;
    if (iatt >= 0 && iatt < natt)
        vdm_DatasetGetAttribute(d, iatt, &att);
    if (!att)
    {
        fail(p, "SetAttVal", SYS_ERROR_VALUE, "iatt= %d", iatt);
        return;
    }
    vdm_AttributeSetValue(att, value);
    // An attribute changed on an appended dataset or inside a child library lives in memory only,
    // since it has no record among this file's tables.
    if (p->frame.library == p->own && idst < p->numds)
    {
        p->dirty[idst] = 1;
        p->modified = 1;
    }
}

// Moves the current library through nested ones: oper 1 enters the library of a dataset, 2 goes
// back one level, 3 returns to the file's own library. Reading and attribute calls work on
// whichever is current, so indices from one level do not apply to another.
void vdm_NatLibLibDataset(vdm_NatLib* p, int oper, int idst)
{
    if (oper == 1)
    {
        vdm_Dataset* d = datasetAt(p->frame.library, idst);
        vdm_Library* sub = NULL;
        if (locOf(d))
            vdm_DataLocGetLibrary(locOf(d), &sub);
        if (!sub)
        {
            fail(p, "LibDataset", SYS_ERROR_OPERATION, "No library found with idst= %d", idst);
            return;
        }
        if (p->depth == p->stackcap)
        {
            vdm_Dataset** s = (vdm_Dataset**)vut_reallocMem(
                p->stack, sizeof(vdm_Dataset*) * (size_t)(p->stackcap + 1));
            if (!s)
                return;
            p->stack = s;
            p->stackcap++;
        }
        // The stack holds the datasets that were entered, not their libraries; going back looks
        // the library up again through the locator.
        p->stack[p->depth++] = d;
        p->frame.library = sub;
    }
    else if (oper == 2)
    {
        if (p->depth == 0)
        {
            fail(p, "LibDataset", SYS_ERROR_OPERATION, "NatLibLibdataset PUSH not called");
            return;
        }
        // After entering A and then B, the first step back finds A on top and selects its library.
        // The second leaves the stack empty and selects the file's own.
        p->depth--;
        vdm_Library* sub = NULL;
        if (p->depth > 0)
            vdm_DataLocGetLibrary(locOf(p->stack[p->depth - 1]), &sub);
        p->frame.library = sub ? sub : p->own;
    }
    else if (oper == 3)
    {
        p->depth = 0;
        p->frame.library = p->own;
    }
    else
    {
        fail(p, "LibDataset", SYS_ERROR_ENUM, "oper= %d", oper);
        return;
    }
    // The counts describe the current library, so they have to be taken anew after each move.
    p->numds = 0;
    if (p->frame.library)
        vdm_LibraryNumDataset(p->frame.library, &p->numds);
    countEntities(p);
}

// Type 1 gives the progress state of Open and -1 the kit version. Types -2 to -5 copy a date or
// time, for which values must have room for three integers. An unknown type leaves values
// untouched.
void vdm_NatLibGetInteger(vdm_NatLib* p, int type, int* values)
{
    switch (type)
    {
    case 1:
        values[0] = p->frame.intanswer;
        break;
    case -1:
        values[0] = p->kitversion;
        break;
    case -2:
        memcpy(values, p->cdate, sizeof p->cdate);
        break;
    case -3:
        memcpy(values, p->ctime, sizeof p->ctime);
        break;
    case -4:
        memcpy(values, p->sdate, sizeof p->sdate);
        break;
    case -5:
        memcpy(values, p->stime, sizeof p->stime);
        break;
    default:
        fail(p, "GetInteger", SYS_ERROR_ENUM, "type= %d", type);
    }
}

void vdm_NatLibSetFunction(vdm_NatLib* p, int functype, vdm_LibFrameProgress func, void* data)
{
    vdm_LibFrameSetFunction(&p->frame, functype, func, data);
}

void vdm_NatLibSetCallback(vdm_NatLib* p, vdm_LibFrameProgress func, void* data)
{
    p->frame.progress = func;
    p->frame.progressdata = data;
}

// Only raises a flag, meant to be set from the progress callback. Open looks at it after each
// record and after its final callback, and clears it when it stops.
void vdm_NatLibAbort(vdm_NatLib* p)
{
    p->frame.abort = 1;
}

void vdm_NatLibInqNumDataset(vdm_NatLib* p, int* num)
{
    *num = p->frame.numdataset;
}

// Keeps a copy, so the caller's array may go away afterwards. The previous sizes are dropped
// first, and a count of zero or less or a NULL array just clears them. The stored count is nonzero
// only when the copy exists.
void vdm_NatLibSetConnSizes(vdm_NatLib* p, int count, const int* sizes)
{
    dropMem(p->connsizes);
    p->connsizes = NULL;
    p->nconnsizes = 0;
    if (count <= 0 || !sizes)
        return;
    p->connsizes = (int*)vut_mallocMem(sizeof(int) * (size_t)count);
    if (!p->connsizes)
        return;
    memcpy(p->connsizes, sizes, sizeof(int) * (size_t)count);
    p->nconnsizes = count;
}

void vdm_NatLibSetColumnLengths(vdm_NatLib* p, int count, const int* sizes)
{
    vdm_NatLibSetConnSizes(p, count, sizes);
}

// Fills the slot for callers that ask for an underlying object: this library has none to offer,
// and the answer is NULL.
static void natlibGetObject(vdm_NatLib* p, void** object)
{
    (void)p;
    *object = NULL;
}

void vdm_NatLibDataFun(vdm_NatLib* p, vdm_DataFun* df)
{
    // The frame fills the table first so that the entries below replace its general ones. The
    // casts drop the signatures, so a function whose parameters change must still match what
    // callers of its slot pass.
    vdm_LibFrameDataFun(p, df);
    vdm_DataFunSet(df, 1, (vdm_SlotFunc)vdm_NatLibSetMode);
    vdm_DataFunSet(df, 2, (vdm_SlotFunc)natlibSetConvention);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_NatLibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_NatLibClose);
    vdm_DataFunSet(df, 5, (vdm_SlotFunc)vdm_NatLibDefDataset);
    vdm_DataFunSet(df, 8, (vdm_SlotFunc)vdm_NatLibWriteDataset);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_NatLibReadDataset);
    vdm_DataFunSet(df, 10, (vdm_SlotFunc)vdm_NatLibUpdate);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_NatLibAppend);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)natlibGetObject);
    vdm_DataFunSet(df, 20, (vdm_SlotFunc)vdm_NatLibLibDataset);
    vdm_DataFunSet(df, 21, (vdm_SlotFunc)vdm_NatLibDefAttribute);
    vdm_DataFunSet(df, 22, (vdm_SlotFunc)vdm_NatLibSetAttVal);
    vdm_DataFunSet(df, 27, (vdm_SlotFunc)vdm_LibFrame_InqAttribute);
    vdm_DataFunSet(df, 28, (vdm_SlotFunc)vdm_NatLibGetInteger);
    vdm_DataFunSet(df, 31, (vdm_SlotFunc)vdm_LibFrame_Nothing);
    vdm_DataFunSet(df, 32, (vdm_SlotFunc)vdm_LibFrame_Nothing);
    vdm_DataFunSet(df, 33, (vdm_SlotFunc)vdm_NatLibReadDatasetCols);
}
