#include "vis_statefile.h"

#include "vis_elemdat.h"
#include "vis_gridfun.h"
#include "vis_owncode.h"
#include "vis_sdrclwt.h"
#include "vis_state.h"
#include "vis_state_impl.h"
#include "vis_statelist.h"
#include "vis_writeblocks.h"
#include "vis_stateops.h"
#include "vut_array.h"
#include "vut_err.h"

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vis_statefileimpl
{
const int FIRST = 1;
const int OBJECT = 2090;
const int VERSION = 447;

/* node, particle and mode states and plain element states write one point
   per record; the others one line per element node */
bool plainRecords(const vis_State* s)
{
    return s->parenttype == SYS_NODE || s->parenttype == SYS_PARTICLE ||
           s->parenttype == SYS_MODE || (s->parenttype == SYS_ELEM && s->childtype == 0);
}

bool plainRecords(int parenttype, int childtype)
{
    return parenttype == SYS_NODE || parenttype == SYS_PARTICLE || parenttype == SYS_MODE ||
           (parenttype == SYS_ELEM && childtype == 0);
}

int elementNodes(vis_GridFun* gf, int k)
{
    int n = 0;
    vis_GridFunNumElemNode(gf, k, &n);
    return n < 0 ? 0 : n;
}

bool fileError(vis_State* s, const char* name, const char* path)
{
    vis_stateimpl::fail(s, name, SYS_ERROR_FILE, "pathname= %s", path);
    return false;
}

/* cnt binary records of entities k, k+1, ...: the number, then the nval
   values as doubles; the usual widths (NV) at a fixed size */
template <int NV, class T> void putFixed(char* rec, int k, int cnt, int nval, const T* v)
{
    const int nv = NV ? NV : nval;
    for (int i = 0; i < cnt; i++, k++, v += nv)
    {
        memcpy(rec, &k, sizeof(int));
        rec += sizeof(int);
        for (int j = 0; j < nv; j++, rec += sizeof(double))
        {
            const double x = (double)v[j];
            memcpy(rec, &x, sizeof x);
        }
    }
}

template <class T> void putRecords(char* rec, int k, int cnt, int nval, const T* v)
{
    switch (nval)
    {
    case 1:
        return putFixed<1>(rec, k, cnt, nval, v);
    case 3:
        return putFixed<3>(rec, k, cnt, nval, v);
    case 6:
        return putFixed<6>(rec, k, cnt, nval, v);
    default:
        return putFixed<0>(rec, k, cnt, nval, v);
    }
}

bool writeStateFile(vis_State* s, bool binary, const char* path)
{
    const char* name = "vis_StateWrite";
    const bool plain = plainRecords(s);
    if (!plain && !s->gridfun)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return false;
    }
    FILE* f = fopen(path, "wb");
    if (!f)
        return fileError(s, name, path);
    const int nval = s->nval;
    bool ok = true;
    const int head[3] = {FIRST, OBJECT, VERSION};
    const int def[8] = {s->nument, s->parenttype, s->childtype, s->datatype, s->systemtype, 0, 0,
                        0};
    if (binary)
        ok = fwrite(head, sizeof(int), 3, f) == 3 && fwrite(def, sizeof(int), 8, f) == 8;
    else
    {
        fprintf(f, "%d %d %d\n", head[0], head[1], head[2]);
        fprintf(f, "%d %d %d %d %d %d %d %d\n", def[0], def[1], def[2], def[3], def[4], 0, 0, 0);
    }
    std::vector<double> v;
    /* binary records go out a block at a time: a write call for each of
       a million small records costs more than making them (a failed write
       shows in ferror at the end) */
    std::unique_ptr<vis_WriteBlocks> blocks(binary ? new vis_WriteBlocks(f) : NULL);
    /* a plain real state without derivation: each record is the entity's
       own numbers, read straight from the storage (entity k's at k * nval),
       made in place in the block it goes out from */
    const float* rf = s->precision == 4 ? NULL : s->realf;
    const double* rd = s->precision == 4 ? s->reald : NULL;
    const size_t recBytes = sizeof(int) + sizeof(double) * (size_t)std::max(nval, 0);
    const bool direct = binary && plain && (rf || rd) && nval > 0 &&
                        recBytes <= vis_WriteBlocks::kBlock && !vis_stateimpl::isFaceEdge(s) &&
                        !vis_stateimpl::offsetLayout(s) && !s->offsets && !s->offsets64 &&
                        s->maxdatasize != 0 && !s->sectioned &&
                        !s->complex && s->complexmode == 1 && !vis_stateimpl::deriving(s);
    if (direct && ok)
    {
        /* as many whole records at a time as a block holds */
        const int run = (int)(vis_WriteBlocks::kBlock / recBytes);
        for (int k = 1; k <= s->nument;)
        {
            const int cnt = std::min(run, s->nument - k + 1);
            char* rec = blocks->room((size_t)cnt * recBytes);
            const int64_t o = (int64_t)k * nval;
            if (rf)
                putRecords(rec, k, cnt, nval, rf + o);
            else
                putRecords(rec, k, cnt, nval, rd + o);
            blocks->put((size_t)cnt * recBytes);
            k += cnt;
        }
    }
    for (int k = 1; !direct && k <= s->nument && ok; k++)
    {
        const int n = plain ? 1 : elementNodes(s->gridfun, k);
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(s, k, &ndat, &nchild, &nsec);
        v.assign((size_t)std::max<int64_t>(ndat, (int64_t)n * nval) + 1, 0.0);
        /* an entity without data writes the zeros it holds */
        vis_StateDatadv(s, 1, &k, v.data());
        const size_t count = (size_t)n * nval;
        if (binary)
        {
            blocks->add(&k, sizeof(int));
            if (!plain)
                blocks->add(&n, sizeof(int));
            if (count)
                blocks->add(v.data(), sizeof(double) * count);
            continue;
        }
        if (plain)
        {
            fprintf(f, "%d", k);
            for (int j = 0; j < nval; j++)
                fprintf(f, " %e", v[(size_t)j]);
            fprintf(f, "\n");
            continue;
        }
        fprintf(f, "%d %d\n", k, n);
        for (int p = 0; p < n; p++)
        {
            for (int j = 0; j < nval; j++)
                fprintf(f, " %e", v[(size_t)p * nval + j]);
            fprintf(f, "\n");
        }
    }
    if (blocks)
        blocks->flush();
    if (ferror(f))
        ok = false;
    if (fclose(f) != 0)
        ok = false;
    if (!ok)
        return fileError(s, name, path);
    return true;
}

/* Reads a state file held in memory. Everything is parsed and checked
   before the state is touched, so a refused file leaves it as it was. */
struct Reader
{
    const char* data;
    size_t size;
    size_t at = 0;
    bool binary = false;
    bool swapped = false;

    bool readInt(int* out)
    {
        if (binary)
        {
            if (size - at < 4)
                return false;
            memcpy(out, data + at, 4);
            at += 4;
            if (swapped)
                vut_swapInt(out, 4);
            return true;
        }
        while (at < size && (data[at] == ' ' || data[at] == '\n' || data[at] == '\r' ||
                             data[at] == '\t' || data[at] == '\v' || data[at] == '\f'))
            at++;
        if (at >= size)
            return false;
        char* end = NULL;
        errno = 0;
        const long v = strtol(data + at, &end, 10);
        if (end == data + at || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
            return false;
        at = (size_t)(end - data);
        *out = (int)v;
        return true;
    }

    bool readDouble(double* out)
    {
        if (binary)
        {
            if (size - at < 8)
                return false;
            memcpy(out, data + at, 8);
            at += 8;
            if (swapped)
                vut_swapDouble(out, 8);
            return true;
        }
        if (at >= size)
            return false;
        char* end = NULL;
        *out = strtod(data + at, &end);
        if (end == data + at)
            return false;
        at = (size_t)(end - data);
        return true;
    }
};

bool validDef(int nument, int parenttype, int childtype, int datatype)
{
    if (nument < 1)
        return false;
    bool pair = false;
    switch (parenttype)
    {
    case SYS_NODE:
    case SYS_PARTICLE:
    case SYS_MODE:
        pair = childtype == 0;
        break;
    case SYS_EDGE:
    case SYS_FACE:
        pair = childtype == 0 || childtype == 1;
        break;
    case SYS_ELEM:
        pair = childtype == 0 || childtype == 1 || childtype == SYS_INTPNT;
        break;
    default:
        break;
    }
    return pair && (datatype == 0 || datatype == 1 || datatype == 2 || datatype == 3 ||
                    datatype == 5 || datatype == 9 || (datatype >= 11 && datatype <= 266));
}

bool loadFile(const char* path, std::vector<char>& buf)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return false;
    bool ok = true;
    /* a file of known size is read in one go into its room */
    if (fseek(f, 0, SEEK_END) == 0)
    {
        const long size = ftell(f);
        if (size > 0 && fseek(f, 0, SEEK_SET) == 0)
        {
            buf.resize((size_t)size);
            buf.resize(fread(buf.data(), 1, (size_t)size, f));
        }
        else
            rewind(f);
    }
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        buf.insert(buf.end(), chunk, chunk + n);
    if (ferror(f))
        ok = false;
    fclose(f);
    buf.push_back('\0');
    return ok;
}

/* A binary file of plain records in the machine's order, the kind the
   binary writer makes: checked against its size as the whole-file reader
   checks it, then read a window of records at a time straight into the
   state, where the whole file and a copy of every value were held first.
   The same state results, the same errors are given. Returns false,
   having read nothing the caller needs, for any other file: the caller
   reads it whole. */
bool readPlainBinary(vis_State* s, const char* path, bool* done)
{
    const char* name = "vis_StateRead";
    *done = false;
    FILE* f = fopen(path, "rb");
    if (!f)
        return false;
    struct Closer
    {
        FILE* f;
        ~Closer() { fclose(f); }
    } closer{f};
    long size = -1;
    if (fseek(f, 0, SEEK_END) == 0)
        size = ftell(f);
    int head[11];
    if (size < (long)sizeof head || fseek(f, 0, SEEK_SET) != 0 ||
        fread(head, sizeof head, 1, f) != 1)
        return false;
    const int version = head[2];
    const int* def = head + 3;
    const int nument = def[0], parenttype = def[1], childtype = def[2], datatype = def[3];
    if (head[0] != FIRST || head[1] != OBJECT || !validDef(nument, parenttype, childtype, datatype) ||
        !plainRecords(parenttype, childtype))
        return false;
    const int nval = vis_stateimpl::valuesPerPoint(datatype);
    const size_t rec = 4 + 8 * (size_t)nval;
    /* the whole-file reader's count check, on the bytes after the header */
    if ((size_t)nument > ((size_t)size - sizeof head) / rec)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_FORMAT, "pathname= %s", path);
        *done = true;
        return true;
    }
    *done = true;
    const auto define = [&] { vis_StateDef(s, nument, parenttype, childtype, datatype); };
    if (vis_owncode::codeOf(s, define))
        return true;
    /* a system type the state refuses is reported; the records are read
       all the same */
    if (version >= 360)
        vis_StateSetSystemType(s, def[4]);
    /* the records write every value of a new float array: it is not
       cleared first, only entity 0's place and, should the file shrink,
       what was not read */
    const bool fills = !s->realf && s->precision != 4 && s->complexmode == 1;
    if (vis_owncode::codeOf(s, [&] { vis_stateimpl::clearState(s, fills); }))
        return true;
    float* const unset = fills ? s->realf : NULL;
    auto clearFrom = [s, unset](int k)
    {
        if (unset)
        {
            const int64_t from = vis_stateimpl::entStart(s, k);
            memset(unset + from, 0, sizeof(float) * (size_t)(s->total - from));
        }
    };
    if (unset)
        memset(unset, 0, sizeof(float) * (size_t)vis_stateimpl::entStart(s, 1));
    /* a window that stays in cache, reused for every stretch of records */
    const int per = (int)std::max<size_t>(1, ((size_t)256 << 10) / rec);
    std::vector<char> window((size_t)per * rec);
    for (int k = 1; k <= nument;)
    {
        const int n = std::min(per, nument - k + 1);
        if (fread(window.data(), rec, (size_t)n, f) != (size_t)n)
        {
            /* the file shrank under the reader */
            clearFrom(k);
            fileError(s, name, path);
            return true;
        }
        bool stored = false;
        const auto store = [&]
        {
            stored = vis_stateimpl::storeRecordBytes(s, k, n, window.data() + 4, rec, nval,
                                                     "vis_StateSetDatadv");
        };
        if (vis_owncode::codeOf(s, store) || !stored)
            return clearFrom(k), true;
        k += n;
    }
    return true;
}

void readStateFile(vis_State* s, const char* path)
{
    const char* name = "vis_StateRead";
    bool done = false;
    if (readPlainBinary(s, path, &done) && done)
        return;
    std::vector<char> buf;
    if (!loadFile(path, buf))
    {
        fileError(s, name, path);
        return;
    }
    Reader r;
    r.data = buf.data();
    r.size = buf.size() - 1;
    int head[3] = {0, 0, 0};
    if (r.size >= 12)
    {
        memcpy(head, r.data, 12);
        if (head[0] == FIRST)
            r.binary = true;
        else
        {
            vut_swapInt(head, 12);
            if (head[0] == FIRST)
                r.binary = r.swapped = true;
        }
    }
    if (r.binary)
        r.at = 12;
    else if (!r.readInt(&head[0]) || !r.readInt(&head[1]) || !r.readInt(&head[2]))
        head[0] = 0;
    if (head[0] != FIRST || head[1] != OBJECT)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_FORMAT, "pathname= %s", path);
        return;
    }
    const int version = head[2];
    int def[8];
    for (int& d : def)
        if (!r.readInt(&d))
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_FORMAT, "pathname= %s", path);
            return;
        }
    const int nument = def[0], parenttype = def[1], childtype = def[2], datatype = def[3];
    if (!validDef(nument, parenttype, childtype, datatype))
    {
        /* the definition reports what is wrong with it and changes nothing */
        vis_StateDef(s, nument, parenttype, childtype, datatype);
        return;
    }
    const bool plain = plainRecords(parenttype, childtype);
    vis_GridFun* gf = s->gridfun;
    int nelem = 0;
    if (!plain)
    {
        if (!gf)
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "GridFun object");
            return;
        }
        vis_GridFunNumber(gf, SYS_ELEM, &nelem);
    }
    const int nval = vis_stateimpl::valuesPerPoint(datatype);
    /* every record takes some bytes: a count beyond what is left is refused
       before anything is sized by it */
    const size_t least = r.binary ? (plain ? 4 + 8 * (size_t)nval : 8) : 2;
    if ((size_t)nument > (r.size - r.at) / least)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_FORMAT, "pathname= %s", path);
        return;
    }
    /* the state is made anew only once the whole file has been checked */
    auto makeState = [&]() -> bool
    {
        const auto define = [&] { vis_StateDef(s, nument, parenttype, childtype, datatype); };
        if (vis_owncode::codeOf(s, define))
            return false;
        /* a refused system type is reported and the records still read */
        if (version >= 360)
            vis_StateSetSystemType(s, def[4]);
        return !vis_owncode::codeOf(s, [&] { vis_StateClear(s); });
    };
    if (r.binary && plain)
    {
        /* fixed-size records: the whole run is checked against the bytes
           left, then read in one pass */
        const size_t rec = 4 + 8 * (size_t)nval;
        if ((size_t)nument > (r.size - r.at) / rec)
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_FORMAT, "pathname= %s", path);
            return;
        }
        std::vector<double> values((size_t)nument * nval);
        const char* at = r.data + r.at;
        for (int k = 0; k < nument; k++, at += rec)
        {
            memcpy(&values[(size_t)k * nval], at + 4, 8 * (size_t)nval);
            if (r.swapped)
                vut_swapDouble(&values[(size_t)k * nval], 8 * nval);
        }
        if (!makeState())
            return;
        if (vis_stateimpl::storeRecords(s, values.data(), nval, "vis_StateSetDatadv"))
            return;
        /* a kind the run does not store goes the way of every record */
    }
    std::vector<size_t> start((size_t)nument + 2, 0);
    std::vector<double> values;
    for (int k = 1; k <= nument; k++)
    {
        int id = 0, n = 1;
        bool ok = r.readInt(&id);
        if (ok && !plain)
        {
            /* the count must be the element's own: the records of other
               elements would be read as this one's otherwise */
            ok = r.readInt(&n) && k <= nelem && n == elementNodes(gf, k);
        }
        start[(size_t)k] = values.size();
        const size_t count = (size_t)n * nval;
        if (ok && count > (r.size - r.at) / (r.binary ? 8 : 2))
            ok = false;
        for (size_t i = 0; i < count && ok; i++)
        {
            double v = 0;
            ok = r.readDouble(&v);
            values.push_back(v);
        }
        if (!ok)
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_FORMAT, "pathname= %s", path);
            return;
        }
    }
    start[(size_t)nument + 1] = values.size();
    if (!makeState())
        return;
    std::vector<double> v;
    for (int k = 1; k <= nument; k++)
    {
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(s, k, &ndat, &nchild, &nsec);
        const size_t a = start[(size_t)k], b = start[(size_t)k + 1];
        const int64_t room =
            std::max<int64_t>({(int64_t)ndat, (int64_t)(b - a), (int64_t)s->maxdatasize * s->nrc,
                               vis_stateimpl::entEnd(s, k) - vis_stateimpl::entStart(s, k)});
        v.assign((size_t)room + 1, 0.0);
        std::copy(values.begin() + (std::ptrdiff_t)a, values.begin() + (std::ptrdiff_t)b,
                  v.begin());
        if (vis_owncode::codeOf(s, [&] { vis_StateSetDatadv(s, k, v.data()); }))
            return;
    }
}

void printValues(FILE* f, vis_State* s, const float* v, int n)
{
    if (s->nrc == 2)
        for (int i = 0; i + 1 < n; i += 2)
            fprintf(f, " %e %e(i)", (double)v[i], (double)v[i + 1]);
    else
        for (int i = 0; i < n; i++)
            fprintf(f, " %e", (double)v[i]);
}

void printData(FILE* f, vis_State* s)
{
    /* every section under its own number, whichever one reads select */
    const int savedSection = s->section;
    if (s->sectioned)
        s->section = 0;
    std::vector<float> v;
    for (int k = 1; k <= s->nument; k++)
    {
        int flag = 0;
        vis_StateDataStat(s, 1, &k, &flag);
        if (!flag)
            continue;
        int ndat = 0, nchild = 1, nsec = 1;
        vis_StateDataNum(s, k, &ndat, &nchild, &nsec);
        v.assign((size_t)(ndat > 0 ? ndat : 0) + 1, 0.0f);
        vis_StateData(s, 1, &k, v.data());
        if (s->childtype == 0 && !s->sectioned)
        {
            fprintf(f, "%d", k);
            printValues(f, s, v.data(), ndat);
            fprintf(f, "\n");
            continue;
        }
        fprintf(f, "%d\n", k);
        const int perPoint = s->nderive * s->nrc;
        for (int sec = 0; sec < nsec; sec++)
        {
            if (s->sectioned)
                fprintf(f, "section= %d, laypos= %d\n", sec + 1, s->laypos ? s->laypos[k] : 0);
            for (int p = 0; p < nchild; p++)
            {
                fprintf(f, "%d", p + 1);
                printValues(f, s, v.data() + (size_t)(sec * nchild + p) * perPoint, perPoint);
                fprintf(f, "\n");
            }
        }
        fprintf(f, "\n");
    }
    s->section = savedSection;
}

int listState(vis_State* s, int type, vis_Group* group, const char* path, const char* name)
{
    int err = 0;
    if (type == -5)
        vis_StateSummary(s, path, group, &err);
    else
        vis_StateListValues(s, path, group, &err);
    if (err)
        vis_stateimpl::fail(s, name, SYS_ERROR_FILE, "pathname= %s", path ? path : "");
    return err;
}
} // namespace vis_statefileimpl

void vis_StateWrite(vis_State* s, vis_RProp* rprop, int type, const char* pathname)
{
    const char* name = "vis_StateWrite";
    switch (type)
    {
    case -1:
    case -2:
        /* a state without values makes no file */
        if (s->maxdatasize == 0)
            return;
        vis_statefileimpl::writeStateFile(s, type == -2, pathname);
        return;
    case 14:
    {
        vis_SDRCLwt* w = vis_SDRCLwtBegin();
        if (!w)
        {
            s->ierr = SYS_ERROR_MEMORY;
            return;
        }
        vis_SDRCLwtWriteState(w, s, rprop, pathname);
        const int e = vis_SDRCLwtError(w);
        vis_SDRCLwtEnd(w);
        /* any error of the writer fails the write, not only its file code */
        if (e != 0)
            vis_stateimpl::fail(s, name, e == 1 ? SYS_ERROR_FILE : e, "pathname= %s", pathname);
        return;
    }
    case -5:
    case -6:
        vis_statefileimpl::listState(s, type, NULL, pathname, name);
        return;
    default:
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
}

void vis_StateRead(vis_State* s, int type, const char* pathname)
{
    if (type != -1 && type != -2)
    {
        vis_stateimpl::fail(s, "vis_StateRead", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    vis_statefileimpl::readStateFile(s, pathname);
}

void vis_StateList(vis_State* s, int type, vis_Group* group, const char* pathname)
{
    if (type != -5 && type != -6)
    {
        vis_stateimpl::fail(s, "vis_StateList", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    vis_statefileimpl::listState(s, type, group, pathname, "vis_StateList");
}

void vis_StatePrint(vis_State* s)
{
    FILE* f = vut_getErrorFile();
    fprintf(f, "\n State Object:\n");
    fprintf(f, " ipre     = %d\n", s->precision);
    fprintf(f, " nument   = %d\n", s->nument);
    fprintf(f, " enttype  = %d\n", s->parenttype);
    fprintf(f, " subtype  = %d\n", s->childtype);
    fprintf(f, " datatype = %d\n", s->datatype);
    fprintf(f, " nrows    = %d\n", s->nval);
    fprintf(f, " engstr   = %d\n", s->engstrain);
    fprintf(f, " magphs   = %d\n", s->magphase);
    fprintf(f, " derive   = %d\n", s->derive);
    fprintf(f, " sectype  = %d\n", s->sectioned);
    fprintf(f, " section  = %d\n", s->section);
    fprintf(f, " system   = %d\n", s->system);
    fprintf(f, " systemtype = %d\n", s->systemtype);
    fprintf(f, "state data\n");
    if (s->maxdatasize == 0)
    {
        fprintf(f, " no data\n");
        return;
    }
    if (vis_stateimpl::isFaceEdge(s))
    {
        if (s->elemdat)
            vis_ElemDatPrint(s->elemdat);
        return;
    }
    vis_statefileimpl::printData(f, s);
    if (s->rotang && s->rotang != s && s->rotang->maxdatasize != 0)
        vis_statefileimpl::printData(f, s->rotang);
}
