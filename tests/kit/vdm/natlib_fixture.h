// A memory library opened for writing, and small readers of what it holds,
// shared by the tests of the native model datasets.
#ifndef NATLIB_FIXTURE_H
#define NATLIB_FIXTURE_H

#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_memlib.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace natlib
{
// Owns a datafun and the memory library behind it for one test. The constructor attaches mem to df
// before it opens df, and put(), ints() and doubles() then all go through that one df.
struct MemLib
{
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_MemLib* mem = vdm_MemLibBegin();
    MemLib()
    {
        vdm_MemLibDataFun(mem, df);
        vdm_DataFunOpen(df, 0, "", VDM_MEMLIB_TYPE);
    }
    // Takes the pair down in reverse order of creation: the memory library first, then the datafun
    // it was attached to.
    ~MemLib()
    {
        vdm_MemLibEnd(mem);
        vdm_DataFunEnd(df);
    }
    // The destructor ends both handles, so a copy would end them a second time.
    MemLib(const MemLib&) = delete;
    MemLib& operator=(const MemLib&) = delete;

    vdm_Library* lib()
    {
        vdm_Library* l = nullptr;
        vdm_DataFunGetLibrary(df, &l);
        return l;
    }
    int find(const char* name)
    {
        int idst = -1, count = 0;
        // An empty library is not searched at all; count then stays 0 and the result is -1, as for
        // an unknown name.
        if (lib()->numdataset > 0)
            vdm_LibrarySearchDataset(lib(), name, 1, &idst, &count);
        return count ? idst : -1;
    }
    // lrec -1: one value per element of v (complex types hold two each)
    template <class T>
    int put(const char* name, int nrow, int ncol, int type, const std::vector<T>& v,
            int64_t lrec = -1)
    {
        int idst = -1;
        // Types 6 and 7 take two values per element, so 6 doubles give lrec 3 there and lrec 6 for
        // other types.
        if (lrec < 0)
            lrec = (int64_t)v.size() / (type == 6 || type == 7 ? 2 : 1);
        vdm_DataFunDefDataset(df, name, lrec, nrow, ncol, type, &idst);
        vdm_DataFunWriteDataset(df, idst, v.data());
        return idst;
    }
    std::vector<int> ints(const char* name)
    {
        int i = find(name);
        if (i < 0)
            return {};
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(lib(), i, &d);
        // Type 4 gets room for two ints per element. The extra one keeps data() a usable pointer
        // when lrec is 0, and the resize below drops it again.
        std::vector<int> v((size_t)d->lrec * (d->type == 4 ? 2 : 1) + 1);
        vdm_DataFunReadDataset(df, i, v.data());
        v.resize((size_t)d->lrec);
        return v;
    }
    std::vector<double> doubles(const char* name)
    {
        int i = find(name);
        if (i < 0)
            return {};
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(lib(), i, &d);
        std::vector<double> v((size_t)d->lrec + 1);
        vdm_DataFunReadDataset(df, i, v.data());
        v.resize((size_t)d->lrec);
        return v;
    }
};

// "NAME lrec nrow ncol type" of every dataset, in library order.
inline std::vector<std::string> shapes(vdm_Library* lib, bool withKind = false)
{
    std::vector<std::string> out;
    // A null library yields an empty list.
    for (int i = 0; lib && i < lib->numdataset; i++)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(lib, i, &d);
        std::string s = std::string(d->name) + " " + std::to_string(d->lrec) + " " +
                        std::to_string(d->nrow) + " " + std::to_string(d->ncol) + " " +
                        std::to_string(d->type);
        if (withKind)
            s += " " + std::to_string(d->kind);
        out.push_back(s);
    }
    return out;
}

// Text of a dataset's attribute, "" when it has none of that name.
inline std::string attText(vdm_Library* lib, int idst, const char* name)
{
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(lib, idst, &d);
    int index = 0, count = 0;
    vdm_DatasetSearchAttribute(d, name, 1, &index, &count);
    if (!count)
        return "";
    vdm_Attribute* a = nullptr;
    vdm_DatasetGetAttribute(d, index, &a);
    char buf[300] = "";
    // Type 3 is read as text and has to fit the 300 bytes of buf with its terminator. Type 1 is
    // read as integers joined by blanks, so 3 and 4 give "3 4". Other types leave buf as it is and
    // yield "".
    if (a->type == 3)
        vdm_AttributeValue(a, buf);
    else if (a->type == 1)
    {
        std::vector<int> v((size_t)a->length);
        vdm_AttributeValue(a, v.data());
        std::string s;
        for (int x : v)
            s += (s.empty() ? "" : " ") + std::to_string(x);
        return s;
    }
    return buf;
}
} // namespace natlib

#endif
