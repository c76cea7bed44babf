/*
 * Keeps a tree of datasets in memory and serves it through the slot table of a vdm_DataFun, so
 * callers reach it as they would a library on file. Opening either starts an empty tree or walks a
 * byte stream, and the save functions turn the tree back into such a stream. Slot functions work
 * on p->cur, the library that libDataset moves down and up, while closing and streaming start at
 * p->top. A dataset's integer 1 records who owns its values: 1 for a block allocated here, 2 for a
 * place inside the caller's stream. Errors collect in p->ierr until the error slot fetches them.
 */
#include "vdm_memlib.h"
#include "vdm_memlib_impl.h"

#include "vdm_datafun.h"
#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_plex.h"
#include "vsy_machine.h"
#include "vdm_libdef.h"
#include "vdm_library.h"
#include "vsy_list.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace vdm_memlibimpl
{
// fmt may hold at most one %d, filled from value; messages without one pass 0. The code stays in
// p->ierr until error() collects it, and a later failure replaces it.
void fail(vdm_MemLib* p, const char* name, int code, const char* fmt, int value)
{
    char text[1024];
    snprintf(text, sizeof(text), fmt, value);
    p->ierr = code;
    vut_reportError(name, code, text);
}

/* Bytes of one value as the memory library keeps it; 0 carries no values. */
int valueSize(int type)
{
    int size = vdm_DataTypeSize(type);
    /* an unknown type holds no values here either, so lengths stay zero */
    return size > 0 ? size : 0;
}

// NULL covers a missing library, an index outside 0..numdataset-1 and a hole in the list, so
// callers need only one test.
vdm_Dataset* dataset(vdm_Library* lib, int idst)
{
    if (!lib || idst < 0 || idst >= lib->numdataset || !lib->list)
        return NULL;
    void* d = NULL;
    vsy_ListLookup(lib->list, idst, &d);
    return (vdm_Dataset*)d;
}

// Works depth first: nested libraries are released through their type 0 datasets before the
// library that holds them is ended.
void freeLibrary(vdm_Library* lib)
{
    for (int i = 0; i < lib->numdataset; i++)
    {
        vdm_Dataset* d = dataset(lib, i);
        if (!d || !d->object)
            continue;
        if (d->type == 0)
            freeLibrary((vdm_Library*)d->object);
        else
        {
            // Only owner 1 blocks came from the allocator. An owner 2 pointer lies in the middle
            // of the caller's stream and must not be passed to vut_freeMem.
            int owner = 0;
            vdm_DatasetGetInt(d, 1, &owner);
            if (owner == 1)
                vut_freeMem(d->object);
        }
        // Cleared before vdm_LibraryEnd so that no dataset still points at released memory while
        // the library is taken down.
        d->object = NULL;
    }
    vdm_LibraryEnd(lib);
}

// Called after each successful change to datasets, values or attributes. The creation date in
// cdate and ctime is left alone.
void stamp(vdm_MemLib* p)
{
    int flag = 0;
    vut_getDate(&flag, &p->mdate[0], &p->mdate[1], &p->mdate[2]);
    vut_getTime(&flag, &p->mtime[0], &p->mtime[1], &p->mtime[2]);
}

/* Reverses every word of the block in place; a tail shorter than a word
   stays as it is. */
void reverseWords(unsigned char* b, int64_t bytes, int word)
{
    // With bytes 10 and word 4, the words at 0 and 4 are reversed and the last two bytes are kept.
    // A word of 1 changes nothing.
    for (int64_t at = 0; at + word <= bytes; at += word)
        for (int i = 0; i < word / 2; i++)
        {
            unsigned char t = b[at + i];
            b[at + i] = b[at + word - 1 - i];
            b[at + word - 1 - i] = t;
        }
}

/* Word size a value of the data type is byte-reversed in; complex values
   reverse each part. */
int swapWord(int type)
{
    return (type == 4 || type == 7) ? 8 : 4;
}

// The name is stored even without a callback, because getString type 2 hands out p->name.
void progressStep(vdm_MemLib* p, vdm_Dataset* d)
{
    vdm_DatasetGetName(d, p->name);
    if (p->progress)
        p->progress(p, p->progressdata);
}

// Reading the request also clears it, so one vdm_MemLibAbort ends one walk. A request made before
// a walk starts stops it after the first dataset it finishes.
bool stopped(vdm_MemLib* p)
{
    if (!p->abort)
        return false;
    p->abort = 0;
    return true;
}

/* A cursor over the stream that refuses to read past its end. */
struct Reader
{
    // swap affects only what take copies out; code that reads records directly at pos must reverse
    // them itself and then advance pos and left together.
    const unsigned char* pos;
    int64_t left;
    bool swap;

    // Reverses the whole item as a single word, so it suits one scalar per call and not an array.
    // When too few bytes are left, neither the cursor nor out changes.
    bool take(void* out, int bytes)
    {
        if (left < bytes)
            return false;
        memcpy(out, pos, (size_t)bytes);
        if (swap)
            reverseWords((unsigned char*)out, bytes, bytes);
        pos += bytes;
        left -= bytes;
        return true;
    }
    // Counts and sizes in the stream are signed, so a negative one is refused here before it can
    // reach an allocation or a loop.
    bool count(int* n)
    {
        return take(n, 4) && *n >= 0;
    }
};

/* Deeper nesting than this is no saved library; it would only exhaust the
   stack. */
const int MAXDEPTH = 256;

// STOP means the user asked to abort and what was done so far stands; BAD means the stream does
// not fit the format or a needed object could not be made.
enum Walk
{
    WALK_DONE,
    WALK_STOP,
    WALK_BAD
};

/* The dataset record of S bytes at rec, in native order in out. */
bool datasetRecord(const unsigned char* rec, int size, bool swap, unsigned char* out)
{
    // The smallest record is 28 fixed bytes plus a name of one byte, its terminator. The layout is
    // two 4-byte words, the second being the name length n, then the name, one 8-byte value and
    // three 4-byte values.
    if (size < 29)
        return false;
    memcpy(out, rec, (size_t)size);
    if (swap)
        reverseWords(out, 8, 4);
    int n;
    memcpy(&n, out + 4, 4);
    // n is checked before it is used as an offset. With n = 5 the name fills bytes 8 to 12, the
    // 8-byte value starts at 13 and the last three words end at 33, so size must be at least 33.
    if (n < 1 || n > VDM_NAME_MAX || (int64_t)n + 28 > size || out[8 + n - 1] != '\0')
        return false;
    if (swap)
    {
        reverseWords(out + 8 + n, 8, 8);
        reverseWords(out + 16 + n, 12, 4);
    }
    return true;
}

/* The attribute record of R bytes at rec, in native order in out. */
bool attributeRecord(const unsigned char* rec, int size, bool swap, unsigned char* out)
{
    // Fixed part of 20 bytes plus a name of at least one byte. The layout is two words, the name
    // of n bytes, three words and then the values.
    if (size < 21)
        return false;
    memcpy(out, rec, (size_t)size);
    if (swap)
    {
        reverseWords(out, 8, 4);
        // A foreign record needs its lengths checked here, since they steer the reversal before
        // vdm_AttributeStreamCheck sees the record. With n = 4 the type is at 12, the byte count
        // at 20 and the values start at 24.
        int n;
        memcpy(&n, out + 4, 4);
        if (n < 1 || n > 256 || (int64_t)n + 20 > size)
            return false;
        reverseWords(out + 8 + n, 12, 4);
        int type, bytes;
        memcpy(&type, out + 8 + n, 4);
        memcpy(&bytes, out + 16 + n, 4);
        if (bytes < 0 || bytes > 256 || (int64_t)n + 20 + bytes > size)
            return false;
        int word = type == 4 ? 8 : (type == 13 ? 2 : (type == 3 ? 1 : 4));
        if (word > 1)
            reverseWords(out + 20 + n, bytes, word);
    }
    return vdm_AttributeStreamCheck(out, size) != 0;
}

// Reads one library: a dataset count, then per dataset a sized record, an attribute count with
// sized attribute records, and either a nested library block or an 8-byte length with values. On
// failure the partly built tree stays attached to lib, so closing the library releases it.
Walk loadBlock(vdm_MemLib* p, Reader& r, vdm_Library* lib, int level)
{
    int num = 0;
    if (!r.count(&num))
        return WALK_BAD;
    for (int i = 0; i < num; i++)
    {
        int size = 0;
        // Comparing size with the bytes left comes before the allocation, so a damaged size cannot
        // ask for more memory than the stream is long.
        if (!r.count(&size) || size > r.left)
            return WALK_BAD;
        // The record is reversed in a copy because the caller's stream is read only. The extra
        // byte keeps the request above zero when size is 0.
        unsigned char* rec = (unsigned char*)vut_mallocMem((uint64_t)size + 1);
        if (!rec)
            return WALK_BAD;
        bool good = datasetRecord(r.pos, size, r.swap, rec);
        vdm_Dataset* d = good ? vdm_DatasetBegin() : NULL;
        if (d)
        {
            vdm_DatasetStreamLoad(d, rec, size);
            good = vdm_DatasetError(d) == 0;
        }
        vut_freeMem(rec);
        if (!d || !good)
        {
            if (d)
                vdm_DatasetEnd(d);
            return WALK_BAD;
        }
        r.pos += size;
        r.left -= size;
        vdm_LibraryAppendDataset(lib, d);
        // A dataset the library did not accept is still owned here and must be ended. Once
        // appended it is released with the library, which is why the later error returns do not
        // end it.
        if (vdm_LibraryError(lib))
        {
            vdm_DatasetEnd(d);
            return WALK_BAD;
        }
        int numatt = 0;
        if (!r.count(&numatt))
            return WALK_BAD;
        for (int j = 0; j < numatt; j++)
        {
            int asize = 0;
            if (!r.count(&asize) || asize > r.left)
                return WALK_BAD;
            unsigned char* arec = (unsigned char*)vut_mallocMem((uint64_t)asize + 1);
            if (!arec)
                return WALK_BAD;
            vdm_Attribute* a = NULL;
            if (attributeRecord(r.pos, asize, r.swap, arec))
                a = vdm_AttributeBegin();
            if (a)
            {
                vdm_AttributeStreamLoad(a, arec);
                if (vdm_AttributeError(a))
                {
                    vdm_AttributeEnd(a);
                    a = NULL;
                }
            }
            vut_freeMem(arec);
            if (!a)
                return WALK_BAD;
            vdm_DatasetAddAttribute(d, a);
            r.pos += asize;
            r.left -= asize;
        }
        if (d->type == 0)
        {
            // The top library is level 0, so a library dataset found at level 256 is refused.
            if (level >= MAXDEPTH)
                return WALK_BAD;
            vdm_Library* sub = vdm_LibraryBegin();
            if (!sub)
                return WALK_BAD;
            vdm_LibraryDef(sub, lib->path, lib->type);
            // Attached before the recursion, so a failure deeper down still leaves the nested
            // library reachable for freeLibrary.
            vdm_DatasetSetObject(d, sub);
            // The current library follows the walk, so a progress callback that asks for it gets
            // the one being loaded. Both cur and depth are put back before the result is looked
            // at.
            vdm_Library* up = p->cur;
            p->cur = sub;
            p->depth++;
            Walk w = loadBlock(p, r, sub, level + 1);
            p->cur = up;
            p->depth--;
            if (w != WALK_DONE)
                return w;
        }
        else
        {
            int64_t bytes = 0;
            if (!r.take(&bytes, 8))
                return WALK_BAD;
            // Marked as belonging to the stream even when no values follow, so nothing here will
            // try to free them.
            vdm_DatasetSetInt(d, 1, 2);
            if (bytes != 0)
            {
                /* the block must be exactly what a read of the dataset copies */
                int vs = valueSize(d->type);
                // Dividing the bytes left by the value size bounds lrec before it is multiplied,
                // so the product cannot overflow. With 100 bytes left and 8-byte values, lrec may
                // be at most 12.
                if (vs == 0 || d->lrec <= 0 || d->lrec > r.left / vs || bytes != d->lrec * vs)
                    return WALK_BAD;
                // The values are not copied. The caller's stream must stay in place and unchanged
                // until the library is closed or the dataset is rewritten, and its bytes keep the
                // stream's own order.
                vdm_DatasetSetObject(d, (void*)r.pos);
                r.pos += bytes;
                r.left -= bytes;
            }
        }
        // Comes after a nested block, so the datasets inside a library are reported before the
        // library dataset itself. The callback runs before the stop test, so an abort it requests
        // takes effect at once.
        progressStep(p, d);
        if (stopped(p))
            return WALK_STOP;
    }
    return WALK_DONE;
}

/* Value bytes a dataset streams: its attached block, none for library
   datasets and datasets never written. */
int64_t valueBytes(vdm_Dataset* d)
{
    if (d->type == 0 || !d->object || d->lrec <= 0)
        return 0;
    return d->lrec * valueSize(d->type);
}

/* The size walk: counts an int64 for library datasets too. */
Walk sizeBlock(vdm_MemLib* p, vdm_Library* lib, int64_t* num)
{
    *num += 4;
    // The sum is an upper bound on what saveBlock writes. For a library dataset it includes 8
    // bytes that are not written as a length; without a nested library, 4 of them hold the zero
    // count. Any change to the layout must be made in both walks.
    for (int i = 0; i < lib->numdataset; i++)
    {
        vdm_Dataset* d = dataset(lib, i);
        if (!d)
        {
            *num += 8 + 29 + 8; /* saved as an unnamed dataset without values */
            continue;
        }
        int s = 0;
        vdm_DatasetStreamSize(d, &s);
        *num += 8 + s;
        int numatt = 0;
        vdm_DatasetNumAttribute(d, &numatt);
        for (int j = 0; j < numatt; j++)
        {
            vdm_Attribute* a = NULL;
            vdm_DatasetGetAttribute(d, j, &a);
            int as = 0;
            if (a)
                vdm_AttributeStreamNum(a, &as);
            *num += 4 + as;
        }
        *num += 8 + valueBytes(d);
        if (d->type == 0 && d->object)
        {
            Walk w = sizeBlock(p, (vdm_Library*)d->object, num);
            if (w != WALK_DONE)
                return w;
        }
        // Sizing reports progress as well, so a caller that sizes and then saves sees each dataset
        // twice.
        progressStep(p, d);
        if (stopped(p))
            return WALK_STOP;
    }
    return WALK_DONE;
}

// Moves the caller's cursor on by four. The copy goes through memcpy because names of odd length
// leave the cursor at unaligned addresses.
void putWord(unsigned char*& b, int v)
{
    memcpy(b, &v, 4);
    b += 4;
}

// Mirrors the layout loadBlock reads. No bounds are checked, so the buffer must hold the size
// given by vdm_MemLibStreamNum.
Walk saveBlock(vdm_MemLib* p, vdm_Library* lib, unsigned char*& b)
{
    // The full count is written first, so a walk that is stopped can leave fewer datasets in the
    // buffer than it announces.
    putWord(b, lib->numdataset);
    for (int i = 0; i < lib->numdataset; i++)
    {
        vdm_Dataset* d = dataset(lib, i);
        if (!d)
        {
            /* a hole streams as an unnamed dataset without values */
            vdm_Dataset* empty = vdm_DatasetBegin();
            int s = 0;
            vdm_DatasetStreamSize(empty, &s);
            putWord(b, s);
            vdm_DatasetStreamSave(empty, b);
            b += s;
            putWord(b, 0);
            memset(b, 0, 8);
            b += 8;
            vdm_DatasetEnd(empty);
            continue;
        }
        int s = 0;
        vdm_DatasetStreamSize(d, &s);
        putWord(b, s);
        vdm_DatasetStreamSave(d, b);
        b += s;
        int numatt = 0;
        vdm_DatasetNumAttribute(d, &numatt);
        putWord(b, numatt);
        for (int j = 0; j < numatt; j++)
        {
            vdm_Attribute* a = NULL;
            vdm_DatasetGetAttribute(d, j, &a);
            int as = 0;
            vdm_AttributeStreamNum(a, &as);
            putWord(b, as);
            vdm_AttributeStreamSave(a, b);
            b += as;
        }
        if (d->type == 0)
        {
            // A library dataset without a nested library is written as a block of zero datasets
            // and loads back as an empty library.
            vdm_Library* sub = (vdm_Library*)d->object;
            if (sub)
            {
                Walk w = saveBlock(p, sub, b);
                if (w != WALK_DONE)
                    return w;
            }
            else
                putWord(b, 0);
        }
        else
        {
            int64_t bytes = valueBytes(d);
            memcpy(b, &bytes, 8);
            b += 8;
            if (bytes > 0)
            {
                memcpy(b, d->object, (size_t)bytes);
                /* values still in the order of a foreign stream go out native */
                int owner = 0;
                // The reversal is done in the output buffer, so the source stream stays as it was
                // and can still be read with p->swap.
                vdm_DatasetGetInt(d, 1, &owner);
                if (owner == 2 && p->swap)
                    reverseWords(b, bytes, swapWord(d->type));
                b += bytes;
            }
        }
        progressStep(p, d);
        if (stopped(p))
            return WALK_STOP;
    }
    return WALK_DONE;
}

/* Mode 2 hands over a mesh the reader built; this one builds none. */
void setMode(void* obj, int mode, int value)
{
    // The fill value decides what readDataset returns for datasets never written. It reaches
    // appended libraries only as it stands at the first append.
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (mode == 1)
        p->fill = value;
    else if (mode != 2)
        fail(p, "vdm_MemLibSetMode", SYS_ERROR_ENUM, "mode= %d", mode);
}

void closeLibrary(vdm_MemLib* p);

void open(void* obj, int, const char* data, int libtype)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    // The stream length is valid for one call. It is taken and cleared before the checks, so a
    // refused open uses it up as well.
    int64_t streamlen = p->streamlen;
    p->streamlen = 0;
    if (libtype != VDM_MEMLIB_TYPE)
    {
        fail(p, "vdm_MemLibOpen", SYS_ERROR_ENUM, "type= %d", libtype);
        return;
    }
    if (p->open)
    {
        fail(p, "vdm_MemLibOpen", SYS_ERROR_OPERATION, "Already open", 0);
        return;
    }
    p->top = vdm_LibraryBegin();
    if (!p->top)
    {
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    vdm_LibraryDef(p->top, NULL, VDM_MEMLIB_TYPE);
    p->cur = p->top;
    p->depth = 0;
    p->parents = vsy_ListBegin();
    p->numown = 0;
    p->swap = 0;
    // Set before the stream is read, because the library is already in place and a failed load
    // takes it down through closeLibrary.
    p->open = VDM_MEMLIB_TYPE;
    /* no stream given at all opens empty, as status 2 does */
    if (p->status == 2 || (streamlen == 0 && (!data || data[0] == '\0')))
    {
        int flag = 0;
        vut_getDate(&flag, &p->cdate[0], &p->cdate[1], &p->cdate[2]);
        vut_getTime(&flag, &p->ctime[0], &p->ctime[1], &p->ctime[2]);
        memcpy(p->mdate, p->cdate, sizeof(p->mdate));
        memcpy(p->mtime, p->ctime, sizeof(p->mtime));
        return;
    }
    // A null pointer counts as an empty stream whatever length was announced, so the first take
    // fails instead of reading from it.
    Reader r = {(const unsigned char*)data, data ? streamlen : 0, false};
    int magic = 0;
    bool good = r.take(&magic, 4);
    // The magic number doubles as the byte order mark: if it matches only after reversal, the
    // stream is foreign and later scalars and records are reversed while reading.
    if (good && magic != VDM_MEMLIB_MAGIC)
    {
        reverseWords((unsigned char*)&magic, 4, 4);
        r.swap = true;
        good = magic == VDM_MEMLIB_MAGIC;
    }
    p->swap = r.swap ? 1 : 0;
    // With the magic number these make the 56-byte header. The first word is read but not
    // examined; the other twelve are the creation and modification dates and times in threes.
    int words[13];
    for (int i = 0; good && i < 13; i++)
        good = r.take(&words[i], 4);
    if (good)
    {
        memcpy(p->cdate, words + 1, sizeof(p->cdate));
        memcpy(p->ctime, words + 4, sizeof(p->ctime));
        memcpy(p->mdate, words + 7, sizeof(p->mdate));
        memcpy(p->mtime, words + 10, sizeof(p->mtime));
        // A stopped walk counts as good: the library stays open with the datasets loaded up to
        // then.
        good = loadBlock(p, r, p->top, 0) != WALK_BAD;
        p->cur = p->top;
        p->depth = 0;
    }
    if (!good || p->ierr)
    {
        int e = p->ierr;
        closeLibrary(p);
        if (!good)
            fail(p, "vdm_MemLibOpen", SYS_ERROR_OPERATION, "Data not from MemLibStreamSave", 0);
        else
            p->ierr = e;
    }
}

// Needs a library in p->top, so call it only after open has created one. Status, fill, dates and
// the progress callback survive, so the same object can be opened again.
void closeLibrary(vdm_MemLib* p)
{
    freeLibrary(p->top);
    p->top = NULL;
    p->cur = NULL;
    p->depth = 0;
    if (p->parents)
        vsy_ListEnd(p->parents);
    p->parents = NULL;
    if (p->plex)
        vdm_PlexEnd(p->plex);
    p->plex = NULL;
    p->numown = 0;
    p->open = 0;
}

void close(void* obj)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (!p->open)
    {
        fail(p, "vdm_MemLibClose", SYS_ERROR_OPERATION, "Library not open", 0);
        return;
    }
    closeLibrary(p);
}

void defDataset(void* obj, const char* name, int64_t lrec, int nrow, int ncol, int type,
                int* idst)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    // Only a library dataset may have length zero. When nothing is open this test is skipped and
    // the shared routine receives the closed state instead.
    if (p->open && lrec == 0 && type != 0)
    {
        fail(p, "vdm_MemLibDefDataset", SYS_ERROR_VALUE, "Zero Dataset length", 0);
        return;
    }
    int e = 0;
    vdm_Library_DefDataset(p->cur, name, lrec, nrow, ncol, type, idst, p->name, p->open != 0,
                           "vdm_MemLibDefDataset", &e);
    if (e)
        p->ierr = e;
    else
        stamp(p);
}

void getNumEntities(void* obj, int enttype, int* num)
{
    // The count is the number of columns of the first dataset found by that name in the current
    // library, so it depends on where libDataset has moved. A missing dataset or a closed library
    // gives 0.
    vdm_MemLib* p = (vdm_MemLib*)obj;
    const char* name = enttype == 1 ? "X.N" : (enttype == 4 ? "ELEM.NODE.EL" : NULL);
    if (!name)
    {
        fail(p, "vdm_MemLibGetNumEntities", SYS_ERROR_ENUM, "entitytype= %d", enttype);
        return;
    }
    *num = 0;
    if (!p->cur)
        return;
    int idst = 0, count = 0;
    vdm_LibrarySearchDataset(p->cur, name, 1, &idst, &count);
    vdm_Dataset* d = count ? dataset(p->cur, idst) : NULL;
    if (d)
        *num = d->ncol;
}

// Gives the library at the current nesting level, which is NULL while nothing is open.
void getLibrary(void* obj, vdm_Library** lib)
{
    *lib = ((vdm_MemLib*)obj)->cur;
}

// Stores a private copy, so the caller may reuse values afterwards.
void writeDataset(void* obj, int idst, const void* values)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (!p->open)
    {
        fail(p, "vdm_MemLibWriteDataset", SYS_ERROR_OPERATION, "File not open", 0);
        return;
    }
    vdm_Dataset* d = dataset(p->cur, idst);
    if (!d)
    {
        fail(p, "vdm_MemLibWriteDataset", SYS_ERROR_OPERATION, "Dataset= %d does not exist",
             idst);
        return;
    }
    if (d->type == 0)
        return; /* its object is the nested library */
    // A length of zero or an unknown type leaves block NULL, and the dataset then reads as never
    // written.
    uint64_t bytes = d->lrec > 0 ? (uint64_t)d->lrec * (uint64_t)valueSize(d->type) : 0;
    void* block = NULL;
    if (bytes > 0)
    {
        block = vut_mallocMem(bytes);
        if (!block)
        {
            p->ierr = SYS_ERROR_MEMORY;
            return;
        }
        memcpy(block, values, (size_t)bytes);
    }
    // The old block goes only after the new one is filled. A failed allocation thus keeps the old
    // values, and values may even point into the old block.
    int owner = 0;
    vdm_DatasetGetInt(d, 1, &owner);
    if (owner == 1 && d->object)
        vut_freeMem(d->object);
    vdm_DatasetSetObject(d, block);
    // Owner 1 also marks the values as native, so they are no longer reversed on reading even if
    // the library came from a foreign stream.
    vdm_DatasetSetInt(d, 1, 1);
    stamp(p);
}

void readDataset(void* obj, int idst, void* values)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    vdm_Dataset* d = dataset(p->cur, idst);
    if (!d)
    {
        fail(p, "vdm_MemLibReadDataset", SYS_ERROR_VALUE, "idst= %d", idst);
        return;
    }
    // At the top level, indices from numown up are served by the plex. With numown = 3, datasets 0
    // to 2 are read here and 3 onwards there. This comes before the type and object tests, which
    // concern local datasets only.
    if (p->plex && p->cur == p->top && idst >= p->numown)
    {
        vdm_PlexReadDataset(p->plex, idst, values);
        int e = vdm_PlexError(p->plex);
        if (e)
            fail(p, "vdm_MemLibReadDataset", e, "idst= %d", idst);
        return;
    }
    if (d->type == 0)
    {
        fail(p, "vdm_MemLibReadDataset", SYS_ERROR_OPERATION, "datatype= SYS_NODATATYPE", 0);
        return;
    }
    uint64_t bytes = d->lrec > 0 ? (uint64_t)d->lrec * (uint64_t)valueSize(d->type) : 0;
    if (bytes == 0)
        return;
    if (!d->object)
    {
        // With fill set every bit is one, which reads as -1 in integers and as NaN in IEEE
        // floating point; otherwise the values are zero.
        memset(values, p->fill ? 0xff : 0, (size_t)bytes);
        return;
    }
    memcpy(values, d->object, (size_t)bytes);
    // Only the caller's copy is reversed. Reversing the stream in place would make the next read
    // wrong.
    int owner = 0;
    vdm_DatasetGetInt(d, 1, &owner);
    if (owner == 2 && p->swap)
        reverseWords((unsigned char*)values, (int64_t)bytes, swapWord(d->type));
}

// Hands a block over without copying. On true the dataset owns it and will free it with
// vut_freeMem, so it must come from vut_mallocMem, hold lrec values and not be the block already
// attached. On false the caller keeps it and should write normally. Comparing slot 8 shows whether
// df is served by this library at all.
bool adoptValues(vdm_DataFun* df, int idst, void* block)
{
    if (!df || df->slot[8] != (vdm_SlotFunc)writeDataset || !df->obj || !block)
        return false;
    vdm_MemLib* p = (vdm_MemLib*)df->obj;
    vdm_Dataset* d = p->open ? dataset(p->cur, idst) : NULL;
    /* what writeDataset would refuse or store nothing of goes to it */
    if (!d || d->type == 0 || d->lrec <= 0 || valueSize(d->type) == 0)
        return false;
    int owner = 0;
    vdm_DatasetGetInt(d, 1, &owner);
    if (owner == 1 && d->object)
        vut_freeMem(d->object);
    vdm_DatasetSetObject(d, block);
    vdm_DatasetSetInt(d, 1, 1);
    stamp(p);
    return true;
}

// Lends the stored values without a copy; NULL tells the caller to use readDataset instead. The
// pointer is good only until the dataset is rewritten or the library closed, and must not be
// freed.
const void* heldValues(vdm_DataFun* df, int idst)
{
    if (!df || df->slot[9] != (vdm_SlotFunc)readDataset || !df->obj)
        return NULL;
    vdm_MemLib* p = (vdm_MemLib*)df->obj;
    vdm_Dataset* d = dataset(p->cur, idst);
    /* what readDataset would not copy as it is */
    if (!d || d->type == 0 || !d->object || (p->plex && p->cur == p->top && idst >= p->numown))
        return NULL;
    int owner = 0;
    vdm_DatasetGetInt(d, 1, &owner);
    if (owner == 2 && p->swap)
        return NULL;
    /* values inside a stream may lie at any byte: read in place only where
       they are aligned for their type */
    const int width = valueSize(d->type);
    // Never zero, so the modulo is defined. Address 20 passes for 4-byte values but not for 8-byte
    // ones, and wider values such as complex pairs need 8.
    const uintptr_t align = width >= 8 ? 8 : width > 0 ? (uintptr_t)width : 1;
    if ((uintptr_t)d->object % align != 0)
        return NULL;
    return d->object;
}

// Fetching the code resets it, so a second call returns SYS_ERROR_NONE.
int error(void* obj)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    int e = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return e;
}

// Has to come before open, which starts empty and ignores its data when the status is 2.
void setStatus(void* obj, int status)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (p->open)
        fail(p, "vdm_MemLibSetStatus", SYS_ERROR_OPERATION, "File already open", 0);
    else if (status < 1 || status > 3)
        fail(p, "vdm_MemLibSetStatus", SYS_ERROR_ENUM, "status= %d", status);
    else
        p->status = status;
}

void append(void* obj, const char* path, int libtype)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    int64_t streamlen = p->streamlen;
    p->streamlen = 0;
    if (!p->open)
    {
        fail(p, "vdm_MemLibAppend", SYS_ERROR_OPERATION, "Library not open", 0);
        return;
    }
    // The plex adds its datasets to p->top and numbers them from there, so appending is refused
    // inside a nested library.
    if (p->cur != p->top)
    {
        fail(p, "vdm_MemLibAppend", SYS_ERROR_OPERATION, "LibDataset not at top level", 0);
        return;
    }
    if (!p->plex)
    {
        // Fixed at the first append as the border between local and appended indices; later
        // appends reuse the same plex and offset.
        p->numown = p->top->numdataset;
        p->plex = vdm_PlexBegin();
        if (!p->plex)
        {
            p->ierr = SYS_ERROR_MEMORY;
            return;
        }
        vdm_PlexSetIdOffset(p->plex, p->numown);
        vdm_PlexSetMode(p->plex, 1, p->fill);
    }
    vdm_PlexSetStreamLength(p->plex, streamlen);
    vdm_PlexAppend(p->plex, NULL, p->top, path, libtype);
    int e = vdm_PlexError(p->plex);
    if (e)
    {
        // Reported here because fail only formats an integer. The path is cut at 1024 characters
        // so that it fits in text with its prefix.
        char text[1100];
        snprintf(text, sizeof(text), "filename= %.1024s", path ? path : "");
        p->ierr = e;
        vut_reportError("vdm_MemLibAppend", e, text);
    }
}

void setParams(void* obj, int a, int b, int c, int d)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    p->params[0] = a;
    p->params[1] = b;
    p->params[2] = c;
    p->params[3] = d;
}

void libDataset(void* obj, int oper, int idst)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (oper == 1)
    {
        vdm_Dataset* d = dataset(p->cur, idst);
        if (!d)
            fail(p, "vdm_MemLibLibDataset", SYS_ERROR_VALUE, "idst= %d", idst);
        else if (d->type != 0 || !d->object)
            fail(p, "vdm_MemLibLibDataset", SYS_ERROR_OPERATION, "Dataset is not library", 0);
        else
        {
            // The parent is stored under the depth being entered. Going down from the top stores
            // it at 1 and sets depth to 1; going up looks up 1 and returns to depth 0.
            vsy_ListInsert(p->parents, p->depth + 1, p->cur);
            p->depth++;
            p->cur = (vdm_Library*)d->object;
        }
    }
    else if (oper == 2)
    {
        // Going up from the top level does nothing and is no error.
        if (p->depth > 0)
        {
            void* up = NULL;
            vsy_ListLookup(p->parents, p->depth, &up);
            p->cur = (vdm_Library*)up;
            p->depth--;
        }
    }
    else if (oper == 3)
    {
        p->depth = 0;
        p->cur = p->top;
    }
    else
        fail(p, "vdm_MemLibLibDataset", SYS_ERROR_ENUM, "oper= %d", oper);
}

// Types -2 to -5 write three integers, so values needs room for three; types 1 and -1 write one.
void getInteger(void* obj, int type, int* values)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    const int* from = NULL;
    switch (type)
    {
    case 1:
        values[0] = 0;
        return;
    case -1:
        values[0] = p->param_1;
        return;
    case -2:
        from = p->cdate;
        break;
    case -3:
        from = p->ctime;
        break;
    case -4:
        from = p->mdate;
        break;
    case -5:
        from = p->mtime;
        break;
    default:
        fail(p, "vdm_MemLibGetInteger", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    memcpy(values, from, 3 * sizeof(int));
}

// Copies the name without a length, so text must be as large as p->name.
void getString(void* obj, int type, char* text)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (type == 2)
        strcpy(text, p->name);
    else
        fail(p, "vdm_MemLibGetString", SYS_ERROR_ENUM, "type= %d", type);
}

void query30(void*, int, int, int* value)
{
    *value = 0;
}

void secondObject(void*, vis_Connect** object)
{
    if (object)
        *object = NULL;
}

// Stand in for slots that have no work to do for a library in memory, so a call through them is
// harmless.
void nothing(void*) {}
void convention(void*, int) {}
void setConnect(void*, vis_Connect*) {}

void defAttribute(void* obj, int idst, const char* name, int length, int type, int* iatt)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    // The shared routine reports into a local, so a success leaves an earlier uncollected error in
    // p->ierr untouched.
    int e = 0;
    vdm_Library_DefAttribute(p->cur, idst, name, length, type, iatt, p->open != 0,
                             "vdm_MemLibDefAttribute", &e);
    if (e)
        p->ierr = e;
    else
        stamp(p);
}

void setAttVal(void* obj, int idst, int iatt, const void* value)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    int e = 0;
    vdm_Library_SetAttVal(p->cur, idst, iatt, value, p->open != 0, "vdm_MemLibSetAttVal", &e);
    if (e)
        p->ierr = e;
    else
        stamp(p);
}

/* The queries need an open library; closed, they answer nothing. */
void attValue(void* obj, int idst, int iatt, void* value)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (p->cur)
        vdm_LibraryAttValue(p->cur, idst, iatt, value);
}

// Sets its result to 0 when closed, while the other queries of this group leave the caller's
// variables as they were.
void numDataset(void* obj, int* num)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    *num = 0;
    if (p->cur)
        vdm_LibraryNumDataset(p->cur, num);
}

void numAttribute(void* obj, int idst, int* num)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (p->cur)
        vdm_LibraryNumAttribute(p->cur, idst, num);
}

void inqDataset(void* obj, int idst, char* name, int64_t* lrec, int* nrow, int* ncol, int* type)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (p->cur)
        vdm_LibraryInqDataset(p->cur, idst, name, lrec, nrow, ncol, type);
}

void inqAttribute(void* obj, int idst, int iatt, char* name, int* length, int* type)
{
    vdm_MemLib* p = (vdm_MemLib*)obj;
    if (p->cur)
        vdm_LibraryInqAttribute(p->cur, idst, iatt, name, length, type);
}

void beginGroup(void*, const char*) {}
void endGroup(void*) {}
} // namespace vdm_memlibimpl

// Pairs with vdm_MemLibEnd, which also frees the object. An object in the caller's own storage
// uses vdm_MemLibInit and vdm_MemLibTerm instead.
vdm_MemLib* vdm_MemLibBegin(void)
{
    vdm_MemLib* p = (vdm_MemLib*)vut_mallocMem(sizeof(vdm_MemLib));
    if (p)
        vdm_MemLibInit(p);
    return p;
}

void vdm_MemLibInit(vdm_MemLib* p)
{
    if (!p)
    {
        vut_reportError("MemLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // Zero is the closed state: no library, plex, callback or pending abort. Running this on an
    // open object would lose the pointers to its tree.
    memset(p, 0, sizeof(*p));
    p->ierr = SYS_ERROR_NONE;
    p->status = 1;
}

// Quiet on a closed object, unlike the close slot, which reports an error there.
void vdm_MemLibTerm(vdm_MemLib* p)
{
    if (p->open)
        vdm_memlibimpl::closeLibrary(p);
}

void vdm_MemLibEnd(vdm_MemLib* p)
{
    if (!p)
        return;
    vdm_MemLibTerm(p);
    vut_freeMem(p);
}

void vdm_MemLibSetFunction(vdm_MemLib* p, int functype, vdm_MemLibProgressFunc func,
                           void* userdata)
{
    if (functype != 2)
    {
        vdm_memlibimpl::fail(p, "vdm_MemLibSetFunction", SYS_ERROR_ENUM, "functype= %d",
                             functype);
        return;
    }
    vdm_MemLibSetProgress(p, func, userdata);
}

void vdm_MemLibSetProgress(vdm_MemLib* p, vdm_MemLibProgressFunc func, void* userdata)
{
    p->progress = func;
    p->progressdata = userdata;
}

// Only leaves a request; the running walk sees it once the current dataset is finished, so it may
// be called from the progress callback.
void vdm_MemLibAbort(vdm_MemLib* p)
{
    p->abort = 1;
}

// Counts the current level only, without the contents of nested libraries.
void vdm_MemLibNumDataset(vdm_MemLib* p, int* num)
{
    *num = (p->open && p->cur) ? p->cur->numdataset : 0;
}

// Call it before every open or append that passes a stream, since both reset the length to 0.
// Negative lengths count as none.
void vdm_MemLibSetStreamLength(vdm_MemLib* p, int64_t nbytes)
{
    p->streamlen = nbytes > 0 ? nbytes : 0;
}

// Starts from 56, the fourteen 4-byte header words vdm_MemLibStream writes. The result is a buffer
// size and can exceed the bytes actually used when there are library datasets.
void vdm_MemLibStreamNum(vdm_MemLib* p, int64_t* num)
{
    *num = 0;
    if (!p->open)
    {
        vdm_memlibimpl::fail(p, "vdm_MemLibStreamNum", SYS_ERROR_OPERATION, "File not open", 0);
        return;
    }
    *num = 56;
    vdm_memlibimpl::sizeBlock(p, p->top, num);
}

// Returns 1 only when an abort stopped the walk. Not being open gives 0 as well and shows up
// through the error slot.
int vdm_MemLibStream(vdm_MemLib* p, void* buffer)
{
    if (!p->open)
    {
        vdm_memlibimpl::fail(p, "vdm_MemLibStream", SYS_ERROR_OPERATION, "File not open", 0);
        return 0;
    }
    unsigned char* b = (unsigned char*)buffer;
    vdm_memlibimpl::putWord(b, VDM_MEMLIB_MAGIC);
    vdm_memlibimpl::putWord(b, 100);
    // The order must match the offsets 1, 4, 7 and 10 that open reads them back from.
    const int* groups[4] = {p->cdate, p->ctime, p->mdate, p->mtime};
    for (const int* g : groups)
        for (int i = 0; i < 3; i++)
            vdm_memlibimpl::putWord(b, g[i]);
    return vdm_memlibimpl::saveBlock(p, p->top, b) == vdm_memlibimpl::WALK_STOP ? 1 : 0;
}

// The casts drop the signatures, so the compiler cannot check them: each function must take
// exactly what callers of its slot pass. Slots 8 and 9 also identify this library to adoptValues
// and heldValues. df refers to p, which must therefore outlive its use. Slots 12, 15 and 16 are
// not set.
void vdm_MemLibDataFun(vdm_MemLib* p, vdm_DataFun* df)
{
    vdm_DataFunSetObj(df, p);
    vdm_DataFunSet(df, 1, (vdm_SlotFunc)vdm_memlibimpl::setMode);
    vdm_DataFunSet(df, 2, (vdm_SlotFunc)vdm_memlibimpl::convention);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_memlibimpl::open);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_memlibimpl::close);
    vdm_DataFunSet(df, 5, (vdm_SlotFunc)vdm_memlibimpl::defDataset);
    vdm_DataFunSet(df, 6, (vdm_SlotFunc)vdm_memlibimpl::getNumEntities);
    vdm_DataFunSet(df, 7, (vdm_SlotFunc)vdm_memlibimpl::getLibrary);
    vdm_DataFunSet(df, 8, (vdm_SlotFunc)vdm_memlibimpl::writeDataset);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_memlibimpl::readDataset);
    vdm_DataFunSet(df, 10, (vdm_SlotFunc)vdm_memlibimpl::nothing);
    vdm_DataFunSet(df, 11, (vdm_SlotFunc)vdm_memlibimpl::setStatus);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_memlibimpl::append);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_memlibimpl::error);
    vdm_DataFunSet(df, 17, (vdm_SlotFunc)vdm_memlibimpl::setParams);
    vdm_DataFunSet(df, 18, (vdm_SlotFunc)vdm_memlibimpl::setConnect);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)vdm_memlibimpl::secondObject);
    vdm_DataFunSet(df, 20, (vdm_SlotFunc)vdm_memlibimpl::libDataset);
    vdm_DataFunSet(df, 21, (vdm_SlotFunc)vdm_memlibimpl::defAttribute);
    vdm_DataFunSet(df, 22, (vdm_SlotFunc)vdm_memlibimpl::setAttVal);
    vdm_DataFunSet(df, 23, (vdm_SlotFunc)vdm_memlibimpl::attValue);
    vdm_DataFunSet(df, 24, (vdm_SlotFunc)vdm_memlibimpl::numDataset);
    vdm_DataFunSet(df, 25, (vdm_SlotFunc)vdm_memlibimpl::numAttribute);
    vdm_DataFunSet(df, 26, (vdm_SlotFunc)vdm_memlibimpl::inqDataset);
    vdm_DataFunSet(df, 27, (vdm_SlotFunc)vdm_memlibimpl::inqAttribute);
    vdm_DataFunSet(df, 28, (vdm_SlotFunc)vdm_memlibimpl::getInteger);
    vdm_DataFunSet(df, 29, (vdm_SlotFunc)vdm_memlibimpl::getString);
    vdm_DataFunSet(df, 30, (vdm_SlotFunc)vdm_memlibimpl::query30);
    vdm_DataFunSet(df, 31, (vdm_SlotFunc)vdm_memlibimpl::beginGroup);
    vdm_DataFunSet(df, 32, (vdm_SlotFunc)vdm_memlibimpl::endGroup);
}
