/* vdm_lmantext.cpp - whole datasets as text: the dump file written by
 * Export and read back by Import, the value listing and the table of
 * contents. The dump file is outside input to Import: every name is read
 * to a bounded width and every count is checked against the bytes the
 * file still holds before anything is allocated.
 */
#include "vdm_lman.h"

#include "vdm_lman_impl.h"

#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vdm_nametab.h"

#include "vut_err.h"

#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

using namespace vdm_lmanimpl;

namespace vdm_lmantext
{
/* one line without its end; false at the end of the file. Lines longer
   than the limit are refused rather than read into memory whole. */
bool readLine(FILE* f, std::string& line, size_t limit, bool* toolong)
{
    line.clear();
    *toolong = false;
    int ch;
    // Tells an empty line from the end of the file: a lone newline returns true with an empty
    // line, while EOF before any character returns false. Import depends on this, since an
    // attribute without values is written as an empty line.
    bool any = false;
    while ((ch = fgetc(f)) != EOF)
    {
        any = true;
        if (ch == '\n')
            return true;
        // Characters past the limit are dropped but still read up to the line end, so the next
        // call starts on the next line. The caller gets the first limit characters and learns from
        // toolong that there were more.
        if (line.size() >= limit)
        {
            *toolong = true;
            continue;
        }
        line.push_back((char)ch);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

// Lays values out in fixed fields that Import can split again: integers 10 wide and eight to a
// line, reals 16 wide and five to a line, text in words of four characters and ten to a line.
// Other types write nothing, which is why Import gives them no field width. buf must hold lrec
// values packed without gaps.
void writeValues(FILE* f, int type, int64_t lrec, const unsigned char* buf)
{
    int64_t k = 0;
    if (type == 1)
    {
        for (k = 0; k < lrec; k++)
        {
            int v;
            // memcpy, because a byte buffer carries no promise of alignment for an int. The reals
            // below are fetched the same way.
            memcpy(&v, buf + 4 * k, 4);
            fprintf(f, "%10d", v);
            if (k % 8 == 7)
                fputc('\n', f);
        }
        // Ends a part-filled last line. With lrec 10 the loop ends one line after k = 7 and this
        // ends the second, which holds two values; with lrec 8 nothing is added.
        if (lrec % 8)
            fputc('\n', f);
    }
    else if (type == 2 || type == 4)
    {
        for (k = 0; k < lrec; k++)
        {
            if (type == 2)
            {
                // A missing value is a word padded to the 16 characters of a number, so the
                // columns stay aligned. Import reads it back without the blanks.
                if (isNodata4(buf + 4 * k))
                    fputs("  nodata        ", f);
                else
                {
                    float v;
                    memcpy(&v, buf + 4 * k, 4);
                    fprintf(f, "%16e", (double)v);
                }
            }
            else
            {
                if (isNodata8(buf + 8 * k))
                    fputs("nodata          ", f);
                else
                {
                    double v;
                    memcpy(&v, buf + 8 * k, 8);
                    fprintf(f, "%16e", v);
                }
            }
            if (k % 5 == 4)
                fputc('\n', f);
        }
        if (lrec % 5)
            fputc('\n', f);
    }
    else if (type == 3)
    {
        for (k = 0; k < lrec; k++)
        {
            char g[5];
            memcpy(g, buf + 4 * k, 4);
            // A zero byte would end the fputs early and a newline would split the line; either
            // would shift the words that Import cuts by position.
            for (int j = 0; j < 4; j++)
                if (g[j] == '\0' || g[j] == '\n')
                    g[j] = ' ';
            g[4] = '\0';
            fputs(g, f);
            // The z puts a visible character behind the last word, which may be blank. Import
            // takes it off the line length: 40 characters and the z give (41 - 1) / 4 = 10 words.
            if (k % 10 == 9)
                fputs("z\n", f);
        }
        if (lrec % 10)
            fputs("z\n", f);
    }
}
} // namespace vdm_lmantext

// Writes one record per matching dataset: a FORM line, the name, the sizes, three lines per
// attribute, a line repeating type and length, then the values. Import expects the same lines in
// the same order and field widths, so a change here needs its counterpart there.
void vdm_LManExport(vdm_LMan* p, const char* pattern, const char* path)
{
    using namespace vdm_lmantext;
    static const char* fn = "vdm_LManExport";
    if (!p->datafun)
        return lmanFail(p, fn, SYS_ERROR_NULLOBJECT, "DataFun object");
    vdm_Library* lib = lmanLibrary(p);
    int num = 0;
    if (lib)
        vdm_LibraryNumDataset(lib, &num);
    // A missing library leaves num at 0 and ends here too. The test stands before fopen, so an
    // existing file is not truncated when there is nothing to export.
    if (num <= 0)
        return lmanFail(p, fn, SYS_ERROR_OPERATION, "No datasets");
    FILE* f = path ? fopen(path, "wb") : NULL;
    if (!f)
        return lmanFail(p, fn, SYS_ERROR_FILE, "filename= %s", path ? path : "");
    fprintf(f, "%d %d %d\n", 7946, 0, VDM_KIT_VERSION);
    std::vector<int> found = vdm_natio::search(lib, pattern ? pattern : "*");
    RawBuf buf;
    for (int idst : found)
    {
        vdm_Dataset* d = lmanDataset(lib, idst);
        vdm_natio::Shape s;
        vdm_natio::shape(lib, idst, &s);
        int w = typeWidth(s.type);
        // Left out before FORM is written, because Import refuses a length of zero and a type
        // without a width.
        if (s.lrec <= 0 || w == 0)
            continue;
        int natt = 0;
        vdm_DatasetNumAttribute(d, &natt);
        fputs("FORM\n", f);
        fprintf(f, "%s\n", d->name);
        fprintf(f, "%12lld%10d%10d%10d%10d\n", (long long)s.lrec, s.nrow, s.ncol, s.type, natt);
        for (int a = 0; a < natt; a++)
        {
            vdm_Attribute* att = NULL;
            vdm_DatasetGetAttribute(d, a, &att);
            char name[300] = "";
            int len = 0, type = 0;
            vdm_AttributeInq(att, name, &len, &type);
            fprintf(f, "%s\n", name);
            fprintf(f, "%10d%10d\n", type, len);
            // Zeroed and larger than the attribute, so a text of att->size bytes still has a zero
            // behind it when it goes to fputs. The len * 8 part has room for len doubles, the
            // widest type printed here.
            std::vector<unsigned char> v((size_t)att->size + 16 + (size_t)len * 8, 0);
            vdm_AttributeValue(att, v.data());
            for (int k = 0; k < len && type != 3; k++)
            {
                if (type == 1)
                {
                    int iv;
                    memcpy(&iv, v.data() + 4 * k, 4);
                    fprintf(f, "%10d", iv);
                }
                else if (type == 2)
                {
                    float fv;
                    memcpy(&fv, v.data() + 4 * k, 4);
                    fprintf(f, "%16e", (double)fv);
                }
                else if (type == 4)
                {
                    double dv;
                    memcpy(&dv, v.data() + 8 * k, 8);
                    fprintf(f, "%16e", dv);
                }
            }
            if (type == 3)
                fputs((const char*)v.data(), f);
            // Written even when no value was printed, so that Import still finds a third line for
            // the attribute.
            fputc('\n', f);
        }
        // Repeated so that Import can check that it is still in step after the attributes, before
        // it takes the lines that follow as values.
        fprintf(f, "%10d%12lld\n", s.type, (long long)s.lrec);
        if (!lmanReadRaw(p->datafun, lib, idst, buf))
        {
            fclose(f);
            return lmanFail(p, fn, SYS_ERROR_MEMORY, "%s", "");
        }
        writeValues(f, s.type, s.lrec, buf.data());
    }
    /* a write that failed on the way (a full disk) shows in the error flag
       or at the close: an error, not an export */
    const bool bad = ferror(f) != 0;
    // fclose stands first in the test so that it runs whether or not bad is set; with the operands
    // swapped, an earlier write error would leave the file open.
    if (fclose(f) != 0 || bad)
        return lmanFail(p, fn, SYS_ERROR_FILE, "filename= %s", path);
}

// Defines each dataset, then its attributes, then writes its values, one record after the other.
// Nothing is undone on an error: the datasets read before it stay defined.
void vdm_LManImport(vdm_LMan* p, const char* path)
{
    using namespace vdm_lmantext;
    static const char* fn = "vdm_LManImport";
    if (!p->datafun)
        return lmanFail(p, fn, SYS_ERROR_NULLOBJECT, "DataFun object");
    FILE* f = path ? fopen(path, "rb") : NULL;
    if (!f)
        return lmanFail(p, fn, SYS_ERROR_FILE, "filename= %s", path ? path : "");
    fseek(f, 0, SEEK_END);
    long fsize = ftell(f);
    fseek(f, 0, SEEK_SET);
    // Shrinks with each line read, so the same test is stricter when it is made later in a record.
    auto left = [&]() -> int64_t { return (int64_t)fsize - (int64_t)ftell(f); };
    auto bad = [&](int code, const char* text) {
        fclose(f);
        lmanFail(p, fn, code, "%s", text);
    };
    std::string line;
    bool toolong = false;
    const size_t limit = 1 << 16;
    if (!readLine(f, line, limit, &toolong))
        return bad(SYS_ERROR_FORMAT, "Read preamble");
    int h1 = 0, h2 = 0, h3 = 0;
    // Three integers must be there, but their values are not compared with anything, so a dump
    // with another version number is read as well.
    if (sscanf(line.c_str(), "%d %d %d", &h1, &h2, &h3) != 3)
        return bad(SYS_ERROR_FORMAT, "Read preamble");
    std::vector<unsigned char> buf;
    for (;;)
    {
        // The end of the file is accepted only here, between two records. An empty line is not an
        // end: it fails the FORM test below.
        if (!readLine(f, line, limit, &toolong))
            break;
        if (line.compare(0, 4, "FORM") != 0)
            return bad(SYS_ERROR_FORMAT, "Read preamble");
        std::string name;
        if (!readLine(f, name, limit, &toolong) || toolong || name.empty() ||
            name.size() >= VDM_NAME_MAX)
            return bad(SYS_ERROR_FORMAT, "Dataset name");
        if (!readLine(f, line, limit, &toolong))
            return bad(SYS_ERROR_FORMAT, "Dataset size");
        long long lrec = 0;
        int nrow = 0, ncol = 0, type = 0, natt = 0;
        if (sscanf(line.c_str(), "%12lld%10d%10d%10d%10d", &lrec, &nrow, &ncol, &type, &natt) != 5 ||
            lrec <= 0 || nrow < 0 || ncol < 0 || natt < 0)
            return bad(SYS_ERROR_FORMAT, "Dataset size");
        /* each attribute takes at least three lines of the file */
        if ((int64_t)natt * 6 > left())
            return bad(SYS_ERROR_FORMAT, "Attribute count");
        /* the values must be in the file: at least their field widths;
           types without value lines stay within the file's size too */
        int minw = type == 1 ? 10 : type == 2 || type == 4 ? 16 : type == 3 ? 4 : 0;
        // Dividing the bytes left, rather than multiplying lrec, cannot overflow. For type 1 with
        // 9000 bytes left, 9000 / 10 allows 900 values, so a length of 1000 is refused before the
        // dataset is defined.
        if (typeWidth(type) == 0 || lrec > left() / (minw ? minw : 1))
            return bad(SYS_ERROR_FORMAT, "Dataset length");
        int idst = -1;
        vdm_DataFunDefDataset(p->datafun, name.c_str(), lrec, nrow, ncol, type, &idst);
        if (idst < 0 || vdm_DataFunError(p->datafun))
        {
            fclose(f);
            return lmanFail(p, fn, SYS_ERROR_VALUE, "Dataset= %s", name.c_str());
        }
        for (int a = 0; a < natt; a++)
        {
            std::string aname, vline;
            if (!readLine(f, aname, limit, &toolong) || toolong || aname.empty() ||
                aname.size() > 255 || !readLine(f, line, limit, &toolong))
                return bad(SYS_ERROR_FORMAT, "Attribute");
            int atype = 0, alen = 0;
            // The limit of 256 entries keeps the value buffer below at no more than 256 * 8 + 8 =
            // 2056 bytes.
            if (sscanf(line.c_str(), "%10d%10d", &atype, &alen) != 2 || alen < 0 || alen > 256)
                return bad(SYS_ERROR_FORMAT, "Attribute");
            if (!readLine(f, vline, limit, &toolong))
                return bad(SYS_ERROR_FORMAT, "Attribute");
            int iatt = -1;
            // All three lines have been read by now, so a refused attribute can be skipped and the
            // next one still starts at its name line.
            vdm_DataFunDefAttribute(p->datafun, idst, aname.c_str(), alen, atype, &iatt);
            if (iatt < 0)
            {
                vdm_DataFunError(p->datafun);
                continue;
            }
            // Eight bytes per entry fit the widest type, and the spare eight keep a zero behind a
            // text of alen characters. Entries missing from the line stay zero.
            std::vector<unsigned char> v((size_t)alen * 8 + 8, 0);
            const char* at = vline.c_str();
            bool set = true;
            for (int k = 0; k < alen && atype != 3; k++)
            {
                int used = 0;
                if (atype == 1)
                {
                    int iv = 0;
                    if (sscanf(at, "%10d%n", &iv, &used) == 1)
                        memcpy(v.data() + 4 * k, &iv, 4);
                }
                else if (atype == 2)
                {
                    float fv = 0;
                    if (sscanf(at, "%16e%n", &fv, &used) == 1)
                        memcpy(v.data() + 4 * k, &fv, 4);
                }
                else if (atype == 4)
                {
                    double dv = 0;
                    if (sscanf(at, "%16le%n", &dv, &used) == 1)
                        memcpy(v.data() + 8 * k, &dv, 8);
                }
                else
                    set = false;
                // used counts the characters taken, leading blanks included, so a 7 printed in a
                // field of 10 moves at by 10 to the next field. If nothing could be scanned it is
                // 0, and at stays where it is.
                at += used;
            }
            if (atype == 3)
            {
                std::string t = vline.substr(0, (size_t)alen);
                memcpy(v.data(), t.c_str(), t.size());
            }
            if (set && (atype == 1 || atype == 2 || atype == 3 || atype == 4))
                vdm_DataFunSetAttVal(p->datafun, idst, iatt, v.data());
            vdm_DataFunError(p->datafun);
        }
        if (!readLine(f, line, limit, &toolong))
            return bad(SYS_ERROR_FORMAT, "Dataset type");
        int type2 = 0;
        long long lrec2 = 0;
        if (sscanf(line.c_str(), "%10d%12lld", &type2, &lrec2) != 2 || type2 != type ||
            lrec2 != lrec)
            return bad(SYS_ERROR_FORMAT, "Dataset type");
        int w = typeWidth(type);
        // The earlier test still counted the attribute lines as room for values. Now only the rest
        // of the file is left, so the length is tested again before memory is taken for it.
        if (minw && lrec > left() / minw)
            return bad(SYS_ERROR_FORMAT, "Dataset length");
        if (buf.size() < (size_t)lrec * (size_t)w)
            buf.resize((size_t)lrec * (size_t)w);
        // buf is shared by all records and only grows, so it may still hold the previous dataset.
        memset(buf.data(), 0, (size_t)lrec * (size_t)w);
        int64_t k = 0;
        // Each pass takes one line from the file, so the loop ends with the last value or with the
        // error for a file that stops early.
        while (k < lrec && minw)
        {
            if (!readLine(f, line, limit, &toolong))
                return bad(SYS_ERROR_FORMAT, "Dataset values");
            const char* at = line.c_str();
            if (type == 3)
            {
                size_t groups = line.size() >= 1 ? (line.size() - 1) / 4 : 0;
                for (size_t g = 0; g < groups && k < lrec; g++, k++)
                    memcpy(buf.data() + 4 * k, at + 4 * g, 4);
                continue;
            }
            int64_t before = k;
            while (k < lrec)
            {
                int used = 0;
                if (type == 1)
                {
                    int iv = 0;
                    // A failed scan means that the line is used up, so the number of values on a
                    // line is free and need not be eight.
                    if (sscanf(at, "%10d%n", &iv, &used) != 1)
                        break;
                    memcpy(buf.data() + 4 * k, &iv, 4);
                }
                else
                {
                    char tok[17] = "";
                    if (sscanf(at, "%16s%n", tok, &used) != 1)
                        break;
                    // A missing value is stored as w bytes of 0xff. It takes the place of a
                    // number, so k still moves on by one.
                    if (strcmp(tok, "nodata") == 0)
                        memset(buf.data() + (size_t)w * (size_t)k, 0xff, (size_t)w);
                    else if (type == 2)
                    {
                        float fv = 0;
                        sscanf(tok, "%16e", &fv);
                        memcpy(buf.data() + 4 * k, &fv, 4);
                    }
                    else
                    {
                        double dv = 0;
                        sscanf(tok, "%16le", &dv);
                        memcpy(buf.data() + 8 * k, &dv, 8);
                    }
                }
                at += used;
                k++;
            }
            // Empty lines are passed over, but a line with characters and no value in it is an
            // error.
            if (k == before && !line.empty())
                return bad(SYS_ERROR_FORMAT, "Dataset values");
        }
        vdm_DataFunWriteDataset(p->datafun, idst, buf.data());
        vdm_DataFunError(p->datafun);
    }
    fclose(f);
}

namespace vdm_lmantext
{
// Prints one value in the listing's format, which differs from the dump's. Types 6 and 7 are pairs
// of floats or doubles, the second marked (i). Text words get no blank between them, so a longer
// text runs together; other types print nothing.
void printValue(int type, const unsigned char* v)
{
    if (type == 1)
    {
        int iv;
        memcpy(&iv, v, 4);
        printf(" % 8d", iv);
    }
    else if (type == 2)
    {
        float fv;
        memcpy(&fv, v, 4);
        printf(" % 10.3e", (double)fv);
    }
    else if (type == 3)
    {
        char g[5];
        memcpy(g, v, 4);
        g[4] = '\0';
        printf("%s", g);
    }
    else if (type == 4)
    {
        double dv;
        memcpy(&dv, v, 8);
        printf(" %16.9e", dv);
    }
    else if (type == 6)
    {
        float a, b;
        memcpy(&a, v, 4);
        memcpy(&b, v + 4, 4);
        printf(" %16.9e %16.9e(i)", (double)a, (double)b);
    }
    else if (type == 7)
    {
        double a, b;
        memcpy(&a, v, 8);
        memcpy(&b, v + 8, 8);
        printf(" %16.9e %16.9e(i)", a, b);
    }
}
} // namespace vdm_lmantext

// Cuts each dataset's flat array into entries and prints them with their entity numbers. iparam[1]
// and iparam[2] bound the entity numbers, 0 leaving that side open, and a nonzero iparam[0] hides
// entries that are all zero.
void vdm_LManList(vdm_LMan* p, const char* pattern)
{
    using namespace vdm_lmantext;
    static const char* fn = "vdm_LManList";
    if (!p->datafun)
        return lmanFail(p, fn, SYS_ERROR_NULLOBJECT, "DataFun object");
    vdm_Library* lib = lmanLibrary(p);
    int num = 0;
    if (lib)
        vdm_LibraryNumDataset(lib, &num);
    if (num <= 0)
        return lmanFail(p, fn, SYS_ERROR_OPERATION, "No datasets");
    std::vector<int> elemsize, eips;
    bool eipsRead = false;
    int es = lmanFind(lib, "ELEM.SIZE.E");
    if (es >= 0)
        lmanReadInts(p->datafun, lib, es, elemsize);
    RawBuf buf;
    for (int idst : vdm_natio::search(lib, pattern ? pattern : "*"))
    {
        vdm_Dataset* d = lmanDataset(lib, idst);
        vdm_natio::Shape s;
        vdm_natio::shape(lib, idst, &s);
        printf("\n Dataset: %s\n", d->name);
        int w = typeWidth(s.type);
        if (s.lrec <= 0 || w == 0 || s.nrow <= 0 || s.ncol <= 0)
            continue;
        // The attribute holds the name of another dataset, whose integers go into v. If either is
        // missing, v stays empty and the defaults below apply.
        auto linkInts = [&](const char* att, std::vector<int>& v) {
            v.clear();
            std::string name;
            if (attText(d, att, name))
            {
                int i = lmanFind(lib, name.c_str());
                if (i >= 0)
                    lmanReadInts(p->datafun, lib, i, v);
            }
        };
        std::vector<int> lsize, lindex, lsect;
        linkInts("Link.Size", lsize);
        linkInts("Link.Index", lindex);
        linkInts("Link.Section", lsect);
        std::string st;
        attText(d, "Structure", st);
        int structure = st == "ElementNode"   ? 1
                        : st == "VariableRow" ? 2
                        : st == "LowerTriangle" || st == "SparseLowerTriangle" ? 3
                        : st == "ElementIP"   ? 4
                                              : 0;
        // Read for the first dataset that needs it. The flag is set before the lookup, so a
        // missing table is not searched for again.
        if ((structure == 4) && !eipsRead)
        {
            eipsRead = true;
            int ei = lmanFind(lib, "ELEM.EIPS.E");
            if (ei >= 0)
                lmanReadInts(p->datafun, lib, ei, eips);
        }
        if (!lmanReadRaw(p->datafun, lib, idst, buf))
        {
            vdm_DataFunError(p->datafun);
            continue;
        }
        int nent = s.ncol;
        // A plain dataset may hold several blocks. With nrow 3, ncol 4 and lrec 24 there are 24 /
        // 12 = 2, so nent becomes 24 / 3 = 8 and the entities run through the four columns twice.
        if (structure == 0 && lsize.empty() && lsect.empty())
        {
            int64_t block = (int64_t)s.nrow * s.ncol;
            if (block > 0 && s.lrec / block > 1)
                nent = (int)(s.lrec / s.nrow);
        }
        int64_t pos = 0;
        for (int k = 0; k < nent && pos < s.lrec; k++)
        {
            int col = k % s.ncol;
            int entity = (size_t)col < lindex.size() ? lindex[(size_t)col] : col + 1;
            int secs = 1;
            if ((size_t)col < lsect.size())
                secs = lsect[(size_t)col] & 0xffffff;
            // Link.Size wins over the structure. Otherwise an ElementNode entry with nrow 3,
            // element size 8 and one section takes 24 values, and triangle entries take 1, 2, 3
            // and so on. The cast to size_t turns entity 0 into a huge index, which then gets the
            // default.
            int64_t cnt;
            if ((size_t)k < lsize.size())
                cnt = lsize[(size_t)k];
            else if (structure == 1 || structure == 2)
                cnt = (int64_t)((size_t)(entity - 1) < elemsize.size() ? elemsize[(size_t)entity - 1] : 0) *
                      s.nrow * secs;
            else if (structure == 3)
                cnt = k + 1;
            else if (structure == 4)
                cnt = (int64_t)((size_t)(entity - 1) < eips.size() ? eips[(size_t)entity - 1] : 1) *
                      s.nrow * secs;
            else
                cnt = (int64_t)s.nrow * secs;
            // Later entries start where this one ends, so after a count that does not fit the rest
            // of the dataset cannot be placed.
            if (cnt < 0 || pos + cnt > s.lrec)
                break;
            bool inRange = (p->iparam[1] == 0 || entity >= p->iparam[1]) &&
                           (p->iparam[2] == 0 || entity <= p->iparam[2]);
            bool allZero = true;
            for (int64_t j = 0; j < cnt * w && allZero; j++)
                if (buf[(size_t)(pos * w + j)])
                    allZero = false;
            if (inRange && !(p->iparam[0] && allZero))
            {
                printf("%8d ", entity);
                for (int64_t j = 0; j < cnt; j++)
                    printValue(s.type, buf.data() + (pos + j) * w);
                printf("\n");
            }
            // Done for hidden entries too, since pos is the start of the next one.
            pos += cnt;
        }
    }
}

void vdm_LManTOC(vdm_LMan* p, const char* pattern)
{
    if (!p->datafun)
        return lmanFail(p, "vdm_LManTOC", SYS_ERROR_NULLOBJECT, "DataFun object");
    vdm_Library* lib = lmanLibrary(p);
    if (lib)
        vdm_LibraryTOC(lib, pattern ? pattern : "*", p->iparam[3]);
}
