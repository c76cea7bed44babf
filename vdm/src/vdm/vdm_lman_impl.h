/* vdm_lman_impl.h - private: what the library manager's operations share:
 * error reporting, dataset lookup, attribute texts and whole-dataset reads
 * in the dataset's own data type, bounded by the dataset's length.
 */
#ifndef VDM_LMAN_IMPL_H
#define VDM_LMAN_IMPL_H

#include <stdint.h>
#include <string.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

struct vdm_LMan;
struct vdm_Library;
struct vdm_Dataset;
struct vdm_DataFun;
struct vis_RProp;

namespace vdm_lmanimpl
{
/* a byte buffer that is not cleared when it grows: whole datasets are
   read into it, and clearing millions of values first costs as much as
   the read */
struct RawBuf
{
    std::unique_ptr<unsigned char[]> p;
    size_t n = 0, cap = 0;
    unsigned char* data() { return p.get(); }
    size_t size() const { return n; }
    bool empty() const { return n == 0; }
    void clear() { n = 0; }
    unsigned char& operator[](size_t i) { return p[i]; }
    bool resize(size_t m)
    {
        if (m > cap || !p)
        {
            p.reset(new (std::nothrow) unsigned char[m ? m : 1]);
            cap = p ? m : 0;
            if (!p)
            {
                n = 0;
                return false;
            }
        }
        n = m;
        return true;
    }
    bool assignZero(size_t m)
    {
        if (!resize(m))
            return false;
        if (m)
            memset(p.get(), 0, m);
        return true;
    }
};

/* sets the manager's code and reports; printf-style text */
void lmanFail(vdm_LMan* p, const char* fn, int code, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;
vdm_Library* lmanLibrary(vdm_LMan* p);
vdm_Dataset* lmanDataset(vdm_Library* lib, int idst);
/* the exact name, -1 when absent */
int lmanFind(vdm_Library* lib, const char* name);
/* index of the attribute, -1 when absent */
int attIndex(vdm_Dataset* d, const char* name);
bool hasAtt(vdm_Dataset* d, const char* name);
/* text of a string attribute ("" and false when absent or not a text) */
bool attText(vdm_Dataset* d, const char* name, std::string& text);
/* bytes a value of a dataset data type takes (complex counted whole) */
int typeWidth(int type);
/* the whole dataset in its own type: lrec x width bytes; false when the
   reader failed or the size is not sane */
bool lmanReadRaw(vdm_DataFun* df, vdm_Library* lib, int idst, RawBuf& out);
/* integer dataset (or any type through conversion) */
bool lmanReadInts(vdm_DataFun* df, vdm_Library* lib, int idst, std::vector<int>& out);
/* the dataset the request names, by index or exact name; reports
   "Dataset not found= %s" */
int requestDataset(vdm_LMan* p, const char* fn, vdm_Library* lib, vis_RProp* rprop);
/* copies the request value types the dataset has as attributes; ints
   false leaves integer value types alone */
void copyRequestValues(vdm_Dataset* d, vis_RProp* rprop, bool ints);
/* the request's values as attributes of a written dataset */
void writeRequestValues(vdm_DataFun* df, int idst, vis_RProp* rprop);
/* "Contents"/"Category" and "DataType" when the request has none */
void writeDescription(vdm_DataFun* df, int idst, vis_RProp* rprop, int datatype);
/* null object (reported as objtext), request and function table;
   false ends the call */
bool objectsOk(vdm_LMan* p, const char* fn, const void* obj, const char* objtext,
               vis_RProp* rprop);
/* "Result type= %d" when the request has none */
bool resultTypeOk(vdm_LMan* p, const char* fn, vis_RProp* rprop);
/* the bound library's type code, 0 without one */
int libraryType(vdm_LMan* p);
/* objects, result type and a library of the kit's own types */
bool writeOk(vdm_LMan* p, const char* fn, const void* obj, const char* objtext,
             vis_RProp* rprop);
/* "Case %d" with the request's first id; returns true when opened */
bool openCase(vdm_DataFun* df, vis_RProp* rprop);
bool isNodata4(const void* v);
bool isNodata8(const void* v);
bool writableType(int libtype);
} // namespace vdm_lmanimpl

#endif
