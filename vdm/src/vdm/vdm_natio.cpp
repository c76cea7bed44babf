/*
 * Finds, reads, writes and declares datasets on behalf of the model dataset families. Reads first
 * take the shape from the library, check type and length against it, and only then size the buffer
 * and call the reader, either a function table or an object with its read slot. Writes define a
 * dataset and then send its values, with the index passed on to the describe functions. The
 * declare functions fill in a dataset completely before they append it to a library. No state is
 * kept between calls.
 */
#include "vdm_natio.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_nametab.h"

#include <string.h>

namespace vdm_natio
{
/* more values than any model dataset holds; a larger record length is
   taken for damage rather than allocated */
const int64_t kMaxValues = (int64_t)1 << 28;

int find(vdm_Library* lib, const char* text)
{
    if (!lib || lib->numdataset == 0)
        return -1;
    int idst = -1, count = 0;
    // The limit of 1 matches the single integer that receives the result.
    vdm_LibrarySearchDataset(lib, text, 1, &idst, &count);
    return count > 0 ? idst : -1;
}

std::vector<int> search(vdm_Library* lib, const char* pattern)
{
    std::vector<int> found;
    if (!lib || lib->numdataset <= 0)
        return found;
    // Room for every dataset, so the limit passed to the search is also the length of the array;
    // the list is cut to the real count afterwards.
    found.resize((size_t)lib->numdataset);
    int count = 0;
    vdm_LibrarySearchDataset(lib, pattern, lib->numdataset, found.data(), &count);
    found.resize(count > 0 ? (size_t)count : 0);
    return found;
}

vdm_Dataset* dataset(vdm_Library* lib, int idst)
{
    if (!lib || idst < 0 || idst >= lib->numdataset)
        return NULL;
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(lib, idst, &d);
    return d;
}

// On failure *s is left as it was, so callers test the result before they use it.
bool shape(vdm_Library* lib, int idst, Shape* s)
{
    vdm_Dataset* d = dataset(lib, idst);
    if (!d)
        return false;
    s->lrec = d->lrec;
    s->nrow = d->nrow;
    s->ncol = d->ncol;
    s->type = d->type;
    return true;
}

// The text is set to empty before the lookup result is tested, so it is terminated on failure too.
bool name(vdm_Library* lib, int idst, char* text)
{
    vdm_Dataset* d = dataset(lib, idst);
    text[0] = '\0';
    if (!d)
        return false;
    vdm_DatasetGetName(d, text);
    return true;
}

namespace
{
/* a table, or a reader object with its read slot */
struct Source
{
    // Either df is set, or obj and fn are; df wins when present, and with neither a read does
    // nothing.
    vdm_DataFun* df;
    void* obj;
    vdm_ReadDatasetFunc fn;
    void read(int idst, void* values) const
    {
        if (df)
            vdm_DataFunReadDataset(df, idst, values);
        else if (fn)
            fn(obj, idst, values);
    }
};

/* Raw bytes of a whole dataset, sized by its own record length and the
   width of its data type. */
bool readRaw(const Source& src, vdm_Library* lib, int idst, int width, Shape* s,
             std::vector<unsigned char>& raw)
{
    if (!shape(lib, idst, s) || s->lrec < 0 || s->lrec > kMaxValues)
        return false;
    // The extra byte keeps the buffer from being empty at length zero. Ten values of width 8 take
    // 81 bytes, all cleared first, so values a reader does not deliver stay zero.
    raw.assign((size_t)s->lrec * (size_t)width + 1, 0);
    if (s->lrec > 0)
        src.read(idst, raw.data());
    return true;
}

// True means that type and length were accepted; a failure during the read itself shows only in
// the reader. On false the list is empty.
bool readIntsFrom(const Source& src, vdm_Library* lib, int idst, std::vector<int>& out)
{
    out.clear();
    Shape s;
    if (!shape(lib, idst, &s) || (s.type != SYS_INTEGER && s.type != SYS_TEXT))
        return false;
    /* integers are read straight into the list: a copy of the bytes and a
       second cleared array were two more passes over the largest datasets
       of a mesh (its connectivity) */
    if (s.type == SYS_INTEGER)
    {
        if (s.lrec < 0 || s.lrec > kMaxValues)
            return false;
        out.resize((size_t)s.lrec);
        if (s.lrec > 0)
            src.read(idst, out.data());
        return true;
    }
    std::vector<unsigned char> raw;
    if (!readRaw(src, lib, idst, 4, &s, raw))
        return false;
    out.resize((size_t)s.lrec);
    if (s.lrec > 0)
        memcpy(out.data(), raw.data(), (size_t)s.lrec * 4);
    return true;
}
} // namespace

bool readIntsWith(void* obj, vdm_ReadDatasetFunc fn, vdm_Library* lib, int idst,
                  std::vector<int>& out)
{
    return readIntsFrom(Source{NULL, obj, fn}, lib, idst, out);
}

bool readInts(vdm_DataFun* df, vdm_Library* lib, int idst, std::vector<int>& out)
{
    return readIntsFrom(Source{df, NULL, NULL}, lib, idst, out);
}

bool readReals(vdm_DataFun* df, vdm_Library* lib, int idst, std::vector<double>& out)
{
    out.clear();
    Shape s;
    if (!shape(lib, idst, &s))
        return false;
    /* characters are no numbers to convert */
    int width = s.type == SYS_TEXT ? 0 : vdm_DataTypeSize(s.type);
    if (width <= 0)
        return false;
    // A complex value counts once in lrec but gives two doubles, so lrec 3 yields 6 numbers. The
    // type's width has to cover both parts for the loop below to stay inside the buffer.
    int parts = s.type == SYS_COMPLEX || s.type == SYS_DOUBLECOMPLEX ? 2 : 1;
    std::vector<unsigned char> raw;
    if (!readRaw(Source{df, NULL, NULL}, lib, idst, width, &s, raw))
        return false;
    size_t n = (size_t)s.lrec * (size_t)parts;
    out.resize(n);
    for (size_t i = 0; i < n; i++)
    {
        if (s.type == SYS_INTEGER)
        {
            int v;
            memcpy(&v, raw.data() + i * 4, 4);
            out[i] = v;
        }
        else if (s.type == SYS_SINGLE || s.type == SYS_COMPLEX)
        {
            float v;
            memcpy(&v, raw.data() + i * 4, 4);
            out[i] = v;
        }
        else
            memcpy(&out[i], raw.data() + i * 8, 8);
    }
    return true;
}

// With lrec 0 the dataset is only defined, and values is not used. The index goes straight into
// describe or describeNamed, which ignore -1.
int write(vdm_DataFun* df, const char* text, int64_t lrec, int nrow, int ncol, int type,
          const void* values)
{
    int idst = -1;
    vdm_DataFunDefDataset(df, text, lrec, nrow, ncol, type, &idst);
    if (idst >= 0 && lrec > 0)
        vdm_DataFunWriteDataset(df, idst, values);
    return idst;
}

void describe(vdm_DataFun* df, int idst, int group, const char* text)
{
    if (idst >= 0)
        vdm_DataFunSetDescription(df, idst, group, text);
}

void describeNamed(vdm_DataFun* df, int idst, const char* model, const char* text)
{
    if (idst < 0)
        return;
    vdm_DataFunAddAttribute(df, idst, "Model", 0, 3, model);
    vdm_DataFunAddAttribute(df, idst, "Description", 0, 3, text);
}

/* The library refuses some datasets and then leaves them with the caller */
vdm_Dataset* appendTaken(vdm_Library* lib, vdm_Dataset* d)
{
    // The append reports nothing that is used here, so an unchanged count is the sign of a
    // refusal.
    const int before = vdm_LibraryNumDataset(lib, NULL);
    vdm_LibraryAppendDataset(lib, d);
    if (vdm_LibraryNumDataset(lib, NULL) == before)
    {
        vdm_DatasetEnd(d);
        return NULL;
    }
    return d;
}

vdm_Dataset* declare(vdm_Library* lib, const char* text, int64_t lrec, int nrow, int ncol, int type,
                     int kind, int group, const char* description)
{
    vdm_Dataset* d = vdm_DatasetBegin();
    if (!d)
        return NULL;
    vdm_DatasetDef(d, text, lrec, nrow, ncol, type);
    vdm_DatasetSetDescription(d, group, description);
    vdm_DatasetSetKind(d, kind);
    return appendTaken(lib, d);
}

vdm_Dataset* declareNamed(vdm_Library* lib, const char* text, int64_t lrec, int nrow, int ncol,
                          int type, int kind, const char* model, const char* description)
{
    vdm_Dataset* d = vdm_DatasetBegin();
    if (!d)
        return NULL;
    vdm_DatasetDef(d, text, lrec, nrow, ncol, type);
    vdm_DatasetAddAttributec(d, "Model", model);
    vdm_DatasetAddAttributec(d, "Description", description);
    vdm_DatasetSetKind(d, kind);
    return appendTaken(lib, d);
}

// A null text gives all zeros. A text of 80 characters or more fills the words with no terminating
// zero, which is why unpackName adds its own.
void packName(const char* text, int* words)
{
    char buf[80];
    memset(buf, 0, sizeof(buf));
    if (text)
    {
        size_t n = strlen(text);
        memcpy(buf, text, n < 80 ? n : 80);
    }
    memcpy(words, buf, 80);
}

// text needs 81 bytes, 80 for the words and one for the terminator.
void unpackName(const int* words, char* text)
{
    memcpy(text, words, 80);
    text[80] = '\0';
}
} // namespace vdm_natio
