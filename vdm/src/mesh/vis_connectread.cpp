#include "vis_connect.h"
#include "vis_connect_impl.h"

#include "vis_shape.h"
#include "vut_array.h"
#include "vut_err.h"

#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vis_cmread
{
const char* const kName = "vis_ConnectRead";

/* the mesh keeps what was read; the code tells the caller the rest is lost */
void fail(vis_Connect* c, int code)
{
    c->ierr = code;
    vut_reportError(kName, code, "");
}

/* A whole record whose numbers lie outside the file's own counts (or that
   would be stored below the node table) is left out alone: the read goes
   on with the next record, and the code tells the caller one is missing. */
void refuse(vis_Connect* c)
{
    fail(c, SYS_ERROR_FORMAT);
}

/* the bytes of a file, with a zero right after them: the text readers
   hand the bytes to strtod/strtoll, which stop at that zero. The room is
   not cleared first (a 100 MB file would be written twice); only the bytes
   read and the zero after them are ever looked at. */
class FileBytes
{
public:
    static constexpr size_t npos = std::string::npos;
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    size_t size() const { return n_; }
    const char* data() const { return p_ ? p_ : ""; }
    const char* c_str() const { return data(); }
    char operator[](size_t i) const { return p_[i]; }
    size_t find(char ch, size_t from) const
    {
        if (from >= n_)
            return npos;
        const void* at = memchr(p_ + from, ch, n_ - from);
        return at ? (size_t)((const char*)at - p_) : npos;
    }
    /* room for more bytes past the end, not cleared; false if out of memory */
    char* grow(size_t more)
    {
        if (more > (size_t)-1 - n_ - 1)
            return NULL;
        if (n_ + more + 1 > cap_)
        {
            size_t want = std::max(n_ + more + 1, cap_ + cap_ / 2);
            char* q = (char*)realloc(p_, want);
            if (!q)
                return NULL;
            p_ = q;
            cap_ = want;
        }
        return p_ + n_;
    }
    /* the first got bytes of the room from grow were written */
    void commit(size_t got)
    {
        n_ += got;
        p_[n_] = 0;
    }

    /* A binary file is read a window at a time: the bytes held are a
       window of the file, refilled as it is read on, so they are parsed
       while in cache and a large file needs no room of its size. rest is
       what the file held past the window when it was opened. */
    void stream(FILE* f, size_t rest)
    {
        f_ = f;
        rest_ = rest;
    }
    /* bytes of the file not yet in the window */
    size_t pending() const { return rest_; }
    /* the window from byte from on kept (moved to the front), and more read
       behind it until want bytes are held or the file ends; a file that
       is shorter than it was ends there. False if out of memory. */
    bool refill(size_t from, size_t want)
    {
        const size_t keep = n_ - from;
        if (keep > 0 && from > 0)
            memmove(p_, p_ + from, keep);
        n_ = keep;
        const size_t target = std::max(want, kWindow);
        if (target > n_ && !grow(std::min(target - n_, rest_)))
            return false;
        while (n_ < target && rest_ > 0)
        {
            const size_t got = fread(p_ + n_, 1, std::min(target - n_, rest_), f_);
            if (got == 0)
            {
                rest_ = 0;
                break;
            }
            n_ += got;
            rest_ -= got;
        }
        if (p_)
            p_[n_] = 0;
        return true;
    }
    ~FileBytes()
    {
        free(p_);
        if (f_)
            fclose(f_);
    }

private:
    static constexpr size_t kWindow = 256 * 1024;
    char* p_ = NULL;
    size_t n_ = 0, cap_ = 0;
    FILE* f_ = NULL;
    size_t rest_ = 0;
};

/* window: a file of known size is read a window at a time (binary mesh
   files, whose reader asks for the bytes it needs) */
bool slurp(const char* path, FileBytes& data, bool window = false)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return false;
    /* a regular file is read in one piece into room of its size; a pipe or
       a device, whose size is unknown, in chunks */
    long size = -1;
    if (fseek(f, 0, SEEK_END) == 0)
    {
        size = ftell(f);
        if (fseek(f, 0, SEEK_SET) != 0)
            size = -1;
    }
    if (window && size > 0)
    {
        data.stream(f, (size_t)size);
        return data.refill(0, 0);
    }
    bool ok = true;
    if (size > 0)
    {
        char* room = data.grow((size_t)size);
        if (room)
            data.commit(fread(room, 1, (size_t)size, f));
        else
            ok = false;
    }
    char buf[65536];
    size_t n;
    while (ok && (n = fread(buf, 1, sizeof buf, f)) > 0)
    {
        char* room = data.grow(n);
        if (room)
        {
            memcpy(room, buf, n);
            data.commit(n);
        }
        else
            ok = false;
    }
    fclose(f);
    return ok;
}

/* numbers of a file held in memory (whole, or a window at a time), as text
   tokens or as binary values */
struct Src
{
    FileBytes& d;
    size_t pos = 0;
    bool text = true;
    bool swap = false;

    explicit Src(FileBytes& data) : d(data) {}
    /* bytes of the file from pos on, held or not */
    size_t left() const { return d.size() - pos + d.pending(); }
    /* are the next n bytes held (read into the window if they are not) */
    bool need(size_t n) { return d.size() - pos >= n || needMore(n); }
    /* the rare part of need, kept out of the parsing loops */
    __attribute__((noinline)) bool needMore(size_t n)
    {
        if (d.pending() == 0 || n > left())
            return false;
        /* the window starts at pos from now on, even when room ran out */
        const bool room = d.refill(pos, n);
        pos = 0;
        return room && d.size() >= n;
    }

    void skipSpace()
    {
        while (pos < d.size() && isspace((unsigned char)d[pos]))
            pos++;
    }
    bool getInt(int& v)
    {
        if (!text)
        {
            if (!need(4))
                return false;
            memcpy(&v, d.data() + pos, 4);
            if (swap)
                vut_swapInt(&v, 4);
            pos += 4;
            return true;
        }
        skipSpace();
        const char* s = d.c_str() + pos;
        char* end = NULL;
        errno = 0;
        long long x = strtoll(s, &end, 10);
        if (end == s || errno || x < INT_MIN || x > INT_MAX)
            return false;
        v = (int)x;
        pos += (size_t)(end - s);
        return true;
    }
    bool getFloat(float& v)
    {
        if (!text)
        {
            if (!need(4))
                return false;
            memcpy(&v, d.data() + pos, 4);
            if (swap)
                vut_swapInt(&v, 4);
            pos += 4;
            return true;
        }
        double x;
        if (!getDouble(x))
            return false;
        v = (float)x;
        return true;
    }
    bool getDouble(double& v)
    {
        if (!text)
        {
            if (!need(8))
                return false;
            memcpy(&v, d.data() + pos, 8);
            if (swap)
                vut_swapDouble(&v, 8);
            pos += 8;
            return true;
        }
        skipSpace();
        const char* s = d.c_str() + pos;
        char* end = NULL;
        v = strtod(s, &end);
        if (end == s)
            return false;
        pos += (size_t)(end - s);
        return true;
    }
    bool getInts(int* v, int n)
    {
        /* binary words in one piece: the same values, one test for all */
        if (!text && n >= 0)
        {
            if (left() / 4 < (size_t)n || !need(4 * (size_t)n))
                return false;
            memcpy(v, d.data() + pos, 4 * (size_t)n);
            if (swap)
                vut_swapInt(v, 4 * (int64_t)n);
            pos += 4 * (size_t)n;
            return true;
        }
        for (int k = 0; k < n; k++)
            if (!getInt(v[k]))
                return false;
        return true;
    }
    /* the next n bytes of a binary file in the machine's order, where they
       lie; NULL (nothing taken) for any other file or when fewer are left */
    const char* take(size_t n)
    {
        if (text || swap || !need(n))
            return NULL;
        const char* p = d.data() + pos;
        pos += n;
        return p;
    }
    /* can the rest hold n more values of at least bytes each (text: a digit
       and a separator) */
    bool fits(long long n, int bytes) const
    {
        long long per = text ? 2 : bytes;
        /* a product where it cannot overflow: this runs once per element */
        const long long room = (long long)left() + 1;
        return n >= 0 && (n < (1LL << 40) ? n * per <= room : n <= room / per);
    }
    /* a count no larger than the records of bytes each (text: a digit and
       a separator) that the rest can hold: ids within it never outgrow the
       file, whatever its header says */
    int holding(int n, int bytes) const
    {
        long long per = text ? 2 : bytes;
        return (int)std::min<long long>(n, ((long long)left() + 1) / per);
    }
    bool getLine(std::string& line)
    {
        if (pos >= d.size())
            return false;
        size_t e = d.find('\n', pos);
        if (e == FileBytes::npos)
            e = d.size();
        line.assign(d.data() + pos, e - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        pos = e < d.size() ? e + 1 : e;
        return true;
    }
};

/* the first word of a line, upper-cased, and where the rest starts */
std::string firstWord(const std::string& line, size_t* rest)
{
    size_t i = 0;
    while (i < line.size() && isspace((unsigned char)line[i]))
        i++;
    size_t s = i;
    while (i < line.size() && !isspace((unsigned char)line[i]))
        i++;
    std::string w = line.substr(s, i - s);
    for (char& ch : w)
        ch = (char)toupper((unsigned char)ch);
    *rest = i;
    return w;
}

/* up to n numbers from text, stopping at the first that is not one */
int scanDoubles(const char* s, double* v, int n)
{
    int k = 0;
    while (k < n)
    {
        char* end = NULL;
        double x = strtod(s, &end);
        if (end == s)
            break;
        v[k++] = x;
        s = end;
    }
    return k;
}

int scanInts(const char* s, int* v, int n)
{
    int k = 0;
    while (k < n)
    {
        char* end = NULL;
        errno = 0;
        long long x = strtoll(s, &end, 10);
        if (end == s || errno || x < INT_MIN || x > INT_MAX)
            break;
        v[k++] = (int)x;
        s = end;
    }
    return k;
}

void setTri(vis_Connect* c, int e, int a, int b, int d)
{
    int ix[3] = {a, b, d};
    vis_ConnectSetTopology(c, e, SYS_SHAPE_TRIANGLE, 2, 0, 0);
    vis_ConnectSetElemNode(c, e, ix);
}

void mergeCoincident(vis_Connect* c)
{
    double ext[6] = {0, 0, 0, 0, 0, 0};
    vis_ConnectExtentdv(c, NULL, ext);
    double dx = ext[3] - ext[0], dy = ext[4] - ext[1], dz = ext[5] - ext[2];
    float keep = c->tolerance;
    c->tolerance = (float)(sqrt(dx * dx + dy * dy + dz * dz) * 1.e-7);
    vis_ConnectMerge(c, NULL);
    c->tolerance = keep;
}

/* ---------------------------------------------------------------- mesh file */

bool readAssoc(vis_Connect* c, Src& s, int nn, int ne)
{
    std::vector<int> vals;
    /* single values of entities numbered one after another (as written)
       are set a run at a time; the run is set before anything else */
    const size_t kRun = 65536;
    std::vector<int> run(kRun);
    size_t runlen = 0;
    int runfirst = 0, runhead = 0, runtype = 0;
    auto setRun = [&]()
    {
        const int n = (int)runlen;
        runlen = 0;
        if (n == 0)
            return;
        if (runhead == 1)
        {
            vis_ConnectSetNodeAssocValues(c, runtype, runfirst, n, run.data());
            return;
        }
        /* elements of one value (the kind of each, as written) in one call */
        const int v = run[0];
        int differ = 0;
        for (int k = 1; k < n; k++)
            differ |= run[(size_t)k] ^ v;
        if (differ == 0)
            vis_ConnectSetElemAssocRange(c, runtype, runfirst, n, v);
        else
            vis_ConnectSetElemAssocValues(c, runtype, runfirst, n, run.data());
    };
    for (;;)
    {
        int h[3];
        if (!s.getInts(h, 3))
            return setRun(), false;
        if (h[0] == 0 && h[1] == 0 && h[2] == 0)
            return setRun(), true;
        const bool runs = h[0] == 1 || (h[0] == 4 && h[1] == 0);
        const int last = h[0] == 1 ? nn : ne;
        for (;;)
        {
            /* binary records of one value in the machine's order that
               continue the run are taken whole, as many as follow */
            if (runs && !s.text && !s.swap && runlen > 0 && runhead == h[0] &&
                runtype == h[2])
            {
                s.need(16);
                const size_t lim = std::min((s.d.size() - s.pos) / 16, kRun - runlen);
                const char* p = s.d.data() + s.pos;
                int next = runfirst + (int)runlen;
                size_t k = 0;
                for (; k < lim; k++, next++)
                {
                    int q[4];
                    memcpy(q, p + 16 * k, sizeof q);
                    if (q[2] != 1 || q[0] != next || q[0] > last)
                        break;
                    run[runlen++] = q[3];
                }
                s.pos += 16 * k;
            }
            int r[3];
            if (!s.getInts(r, 3))
                return setRun(), false;
            if (r[0] == 0 && r[1] == 0 && r[2] == 0)
                break;
            int index = r[0], no = r[1], num = r[2];
            if (num < 1 || !s.fits(num, 4))
                return setRun(), false;
            vals.resize((size_t)num);
            if (!s.getInts(vals.data(), num))
                return setRun(), false;
            if (runs && index >= 1 && index <= last && num == 1)
            {
                if (runlen > 0 && (runhead != h[0] || runtype != h[2] ||
                                   index != runfirst + (int)runlen || runlen >= kRun))
                    setRun();
                if (runlen == 0)
                {
                    runfirst = index;
                    runhead = h[0];
                    runtype = h[2];
                }
                run[runlen++] = vals[0];
                continue;
            }
            setRun();
            if (h[0] == 1)
            {
                if (index < 1 || index > nn)
                {
                    refuse(c);
                    continue;
                }
                vis_ConnectSetNodeAssoc(c, h[2], index, vals[0]);
                for (int k = 1; k < num; k++)
                    vis_ConnectAddNodeAssoc(c, h[2], index, vals[(size_t)k]);
            }
            else if (h[0] == 4 && h[1] == 0)
            {
                if (index < 1 || index > ne)
                {
                    refuse(c);
                    continue;
                }
                vis_ConnectSetElemAssoc(c, h[2], index, vals[0]);
                for (int k = 1; k < num; k++)
                    vis_ConnectAddElemAssoc(c, h[2], index, vals[(size_t)k]);
            }
            else if (h[0] == 4 && (h[1] == 2 || h[1] == 3))
            {
                int nent = 0;
                if (index >= 1 && index <= ne)
                    vis_ConnectElemNum(c, h[1], index, &nent);
                if (no < 1 || no > nent)
                {
                    refuse(c);
                    continue;
                }
                vis_ConnectSetElemEntAssoc(c, h[2], h[1], index, no, vals[0]);
                for (int k = 1; k < num; k++)
                    vis_ConnectAddElemEntAssoc(c, h[2], h[1], index, no, vals[(size_t)k]);
            }
        }
    }
}

bool readElemData(vis_Connect* c, Src& s, int ne, int pre, bool faces)
{
    int maxn = 0;
    vis_ConnectMaxElemNode(c, &maxn);
    std::vector<int> pos((size_t)maxn + 1);
    std::vector<double> v(3 * ((size_t)maxn + 1));
    std::vector<float> vf(3 * ((size_t)maxn + 1));
    for (;;)
    {
        int r[2];
        if (!s.getInts(r, 2))
            return false;
        if (r[0] == 0 && r[1] == 0)
            return true;
        int id = r[0], no = r[1];
        if (id < 1 || id > ne)
            return false;
        int nent = 0;
        vis_ConnectElemNum(c, faces ? 3 : 2, id, &nent);
        if (no < 1 || no > nent)
            return false;
        int shape = -1, maxi = 0, maxj = 0, maxk = 0, m = 0;
        vis_ConnectTopology(c, id, &shape, &maxi, &maxj, &maxk);
        int total = 0;
        vis_ElemNodeNum(shape, maxi, maxj, maxk, &total);
        if (total > maxn)
            return false;
        if (faces)
            vis_ElemFaceNodes(shape, maxi, maxj, maxk, no - 1, &m, pos.data());
        else
            vis_ElemEdgeNodes(shape, maxi, maxj, maxk, no - 1, &m, pos.data());
        if (m < 1 || m > maxn || !s.fits(3LL * m, pre == 4 ? 8 : 4))
            return false;
        for (int k = 0; k < 3 * m; k++)
        {
            if (pre == 4 ? !s.getDouble(v[(size_t)k]) : !s.getFloat(vf[(size_t)k]))
                return false;
            if (pre != 4)
                v[(size_t)k] = vf[(size_t)k];
        }
        if (faces)
        {
            if (pre == 4)
                vis_ConnectSetElemNormdv(c, id, no, v.data());
            else
                vis_ConnectSetElemNorm(c, id, no, vf.data());
        }
        else
            vis_ConnectSetElemTangdv(c, id, no, v.data());
    }
}

bool readNames(vis_Connect* c, Src& s)
{
    for (;;)
    {
        int r[2];
        if (!s.getInts(r, 2))
            return false;
        if (r[0] == 0 && r[1] == 0)
            return true;
        int len = r[1];
        if (len < 0 || (size_t)len > s.left())
            return false;
        std::string name;
        if (s.text)
        {
            std::string rest;
            s.getLine(rest);
            if (!s.getLine(name))
                return false;
            if (name.size() > (size_t)len)
                name.resize((size_t)len);
        }
        else
        {
            if (!s.need((size_t)len))
                return false;
            name.assign(s.d.data() + s.pos, (size_t)len);
            s.pos += (size_t)len;
        }
        vis_ConnectSetPartName(c, r[0], name.c_str());
    }
}

/* Binary element records in the machine's order from p on that go on with
   a run: how many of the first lim do (ids next, next + 1, ..., the run's
   shape, orders and node count, no negative node). The header is compared
   as three 64-bit words against the one the run expects, so nothing of the
   loop lives in memory but the records. */
size_t takeElemRun(const char* p, size_t lim, int next, const int topo[4], int npe)
{
    const size_t rec = sizeof(int) * (6 + (size_t)npe);
    uint64_t want[3];
    const int head[6] = {next, topo[0], topo[1], topo[2], topo[3], npe};
    memcpy(want, head, sizeof want);
    const uint64_t sign = 0x8000000080000000ULL;
    size_t k = 0;
    for (; k < lim; k++, p += rec)
    {
        const int id[2] = {next + (int)k, topo[0]};
        memcpy(&want[0], id, sizeof want[0]);
        uint64_t h[3];
        memcpy(h, p, sizeof h);
        if ((h[0] ^ want[0]) | (h[1] ^ want[1]) | (h[2] ^ want[2]))
            break;
        if (npe == 8)
        {
            uint64_t w[4];
            memcpy(w, p + sizeof h, sizeof w);
            if ((w[0] | w[1] | w[2] | w[3]) & sign)
                break;
            continue;
        }
        int neg = 0;
        for (int q = 0; q < npe; q++)
        {
            int v;
            memcpy(&v, p + sizeof h + sizeof(int) * (size_t)q, sizeof v);
            neg |= v;
        }
        if (neg < 0)
            break;
    }
    return k;
}

void readMesh(vis_Connect* c, FileBytes& data, bool text)
{
    Src s(data);
    s.text = text;
    int h[7];
    if (!text && data.size() >= 4)
    {
        int first;
        memcpy(&first, data.data(), 4);
        if (first != 1)
        {
            vut_swapInt(&first, 4);
            if (first == 1)
                s.swap = true;
        }
    }
    if (!s.getInts(h, 7) || h[0] != 1)
    {
        fail(c, SYS_ERROR_FORMAT);
        return;
    }
    int nn = h[1], ne = h[2], pre = h[3] == 4 ? 4 : 2, version = h[4];
    int h2[8];
    float h3[8];
    bool ok = s.getInts(h2, 8);
    for (int k = 0; ok && k < 8; k++)
        ok = s.getFloat(h3[k]);
    if (!ok || nn < 0 || ne < 0)
    {
        fail(c, SYS_ERROR_FORMAT);
        return;
    }
    /* Every node and element takes its record, so a file cut short holds
       fewer than its counts say: the mesh is made for as many as the rest
       can hold and the read keeps the records before the cut. Numbers past
       those are refused like numbers past the counts, so nothing is made
       for records that are not there and no number outgrows the file. */
    const long long room = (long long)s.left() + 1;
    const long long nodeBytes = text ? 8 : 16, elemBytes = text ? 12 : 24;
    nn = (int)std::min<long long>(nn, room / nodeBytes);
    ne = (int)std::min<long long>(ne, (room - nn * nodeBytes) / elemBytes);
    vis_ConnectPre(c, pre);
    vis_ConnectDef(c, nn, ne);
    vis_ConnectSetParami(c, 22, h2[0]);
    vis_ConnectSetParami(c, 27, h2[1]);
    vis_ConnectSetParamf(c, 16, h3[0]);
    vis_ConnectSetParamf(c, 31, h3[1]);
    /* nodes numbered one after another (as written) are set a run at a
       time, each run before anything after it is read */
    const bool dbl = text || pre == 4;
    const int kRun = 4096;
    std::vector<double> rund(dbl ? 3 * (size_t)kRun : 0);
    std::vector<float> runf(dbl ? 0 : 3 * (size_t)kRun);
    int runfirst = 0, runlen = 0;
    auto setRun = [&]()
    {
        if (runlen > 0 && dbl)
            vis_ConnectSetCoordsRangedv(c, runfirst, runlen, (const double(*)[3])rund.data());
        else if (runlen > 0)
            vis_ConnectSetCoordsRange(c, runfirst, runlen, (const float(*)[3])runf.data());
        runlen = 0;
    };
    const size_t nodeRec = sizeof(int) + (dbl ? sizeof(double[3]) : sizeof(float[3]));
    /* binary single precision in the machine's order: a run's records are
       taken together when their ids go on one after another, else one by
       one as below (which gives the same runs and the same errors) */
    const bool batch = !text && !s.swap && !dbl;
    for (int i = 0; i < nn; i++)
    {
        if (batch && runlen == kRun)
            setRun();
        if (batch && runlen == 0)
        {
            const int m = std::min(kRun, nn - i);
            const size_t bytes = nodeRec * (size_t)m;
            if (const char* p = s.take(bytes))
            {
                int id0, bad = 0;
                memcpy(&id0, p, sizeof id0);
                /* ids past the mesh go the single way, which refuses each */
                if (id0 < 1 || id0 > nn - m + 1)
                    bad = 1;
                for (int k = 0; k < m && !bad; k++)
                {
                    int id;
                    memcpy(&id, p + nodeRec * (size_t)k, sizeof id);
                    bad |= id ^ (id0 + k);
                }
                if (bad == 0)
                {
                    for (int k = 0; k < m; k++)
                        memcpy(&runf[3 * (size_t)k], p + nodeRec * (size_t)k + sizeof(int),
                               sizeof(float[3]));
                    runfirst = id0;
                    runlen = m;
                    i += m - 1;
                    continue;
                }
                s.pos -= bytes;
            }
        }
        int id;
        double x[3];
        float xf[3];
        if (const char* p = s.take(nodeRec))
        {
            memcpy(&id, p, sizeof id);
            if (dbl)
                memcpy(x, p + sizeof id, sizeof x);
            else
                memcpy(xf, p + sizeof id, sizeof xf);
        }
        else
        {
            if (!s.getInt(id))
                return setRun(), fail(c, SYS_ERROR_FORMAT);
            for (int k = 0; k < 3; k++)
                if (dbl ? !s.getDouble(x[k]) : !s.getFloat(xf[k]))
                    return setRun(), fail(c, SYS_ERROR_FORMAT);
        }
        if (id < 1 || id > nn)
        {
            refuse(c);
            continue;
        }
        if (runlen == kRun || (runlen > 0 && id != runfirst + runlen))
            setRun();
        if (runlen == 0)
            runfirst = id;
        for (int k = 0; k < 3; k++)
        {
            if (dbl)
                rund[3 * (size_t)runlen + k] = x[k];
            else
                runf[3 * (size_t)runlen + k] = xf[k];
        }
        runlen++;
    }
    setRun();
    std::vector<int> ix;
    int last[4] = {-2, -1, -1, -1}, lastwant = -1;
    /* one element as the single calls make it: 1 made, 0 refused by the
       setter (which told why; the node list goes with it), -1 a node count
       the mesh does not give it */
    auto setOne = [&](int id, const int* r, const int* nodes, int n) -> int
    {
        int before = c->ierr;
        c->ierr = 0;
        vis_ConnectSetTopology(c, id, r[0], r[1], r[2], r[3]);
        int err = c->ierr;
        if (err == 0)
            c->ierr = before;
        else
            return 0;
        int m = 0;
        vis_ConnectNumElemNode(c, id, &m);
        if (m != n)
            return -1;
        if (n > 0)
            vis_ConnectSetElemNode(c, id, nodes);
        return 1;
    };
    /* Elements numbered on from the one made last, of its topology, are
       gathered and set a run at a time; a run is set before anything after
       it is done or refused. The run's topology was taken by the single
       calls for a new element of static storage, so the next new ones of
       it are taken alike. */
    const int kElemRun = 4096;
    std::vector<int> runix;
    int erfirst = 0, erlen = 0, ernext = -1, ern = 0, ertopo[4] = {0, 0, 0, 0};
    auto setElems = [&]() -> bool
    {
        if (erlen == 0)
            return true;
        const int end = erfirst + erlen;
        erlen = 0;
        vis_ConnectSetElemRange(c, erfirst, end - erfirst, ertopo[0], ertopo[1], ertopo[2],
                                ertopo[3], runix.data());
        int have = 0;
        vis_ConnectNumber(c, SYS_ELEM, &have);
        if (have == end - 1)
            return true;
        /* storage ran out part way: the rest one by one, as always */
        ernext = -1;
        for (int id = std::max(have + 1, erfirst); id < end; id++)
            if (setOne(id, ertopo, &runix[(size_t)(id - erfirst) * (size_t)ern], ern) < 0)
                return false;
        return true;
    };
    /* k records at p that go on with the run, their node lists written
       straight into the mesh's arrays: 1 taken, 0 when the mesh takes them
       only the usual way, -1 a node count it does not give them */
    std::vector<int> one;
    auto putDirect = [&](const char* p, size_t k, size_t rec) -> int
    {
        const int after = ernext - 1;
        if (!vis_connectimpl::appendElemLists(c, after, (int)k, ern, p + 6 * sizeof(int), rec))
            return 0;
        int have = 0;
        vis_ConnectNumber(c, SYS_ELEM, &have);
        if (have >= after + (int)k)
            return 1;
        /* storage ran out part way: the rest one by one, as always */
        ernext = -1;
        one.resize((size_t)ern);
        for (int id = std::max(have + 1, after + 1); id <= after + (int)k; id++)
        {
            memcpy(one.data(), p + (size_t)(id - after - 1) * rec + 6 * sizeof(int),
                   sizeof(int) * (size_t)ern);
            if (setOne(id, ertopo, one.data(), ern) < 0)
                return -1;
        }
        return 1;
    };
    /* Binary records in the machine's order that go on with the run are
       taken as many at a time as the window holds, in a loop of their own:
       a record that does not continue it, or has a negative node, ends the
       stretch and goes the single way below, which gives the same runs and
       the same errors. */
    const bool block = !s.text && !s.swap;
    for (int i = 0; i < ne; i++)
    {
        if (block && ernext > 0)
        {
            /* what the single way gathered goes first, so the run can go
               on straight into the mesh */
            if (erlen > 0 && !setElems())
                return fail(c, SYS_ERROR_FORMAT);
            const size_t rec = sizeof(int) * (6 + (size_t)ern);
            /* ids past the mesh go the single way, which refuses them */
            if (ernext > 0 && ernext <= ne && s.need(rec))
            {
                const char* p = s.d.data() + s.pos;
                const size_t held = std::min((s.d.size() - s.pos) / rec, (size_t)(ne - i));
                const size_t k =
                    takeElemRun(p, std::min(held, (size_t)(ne - ernext + 1)), ernext, ertopo, ern);
                const int put = k > 0 ? putDirect(p, k, rec) : 0;
                if (put < 0)
                    return fail(c, SYS_ERROR_FORMAT);
                /* a mesh that takes them only the usual way gets them one
                   by one below */
                if (put > 0)
                {
                    s.pos += rec * k;
                    i += (int)k;
                    if (ernext > 0)
                        ernext += (int)k;
                    if (i == ne)
                        break;
                }
            }
        }
        int r[6];
        if (const char* p = s.take(sizeof r))
            memcpy(r, p, sizeof r);
        else if (!s.getInts(r, 6))
            return setElems(), fail(c, SYS_ERROR_FORMAT);
        int id = r[0], n = r[5];
        /* a node count the rest cannot hold leaves no next record to go on with */
        if (n < 0 || !s.fits(n, 4))
            return setElems(), fail(c, SYS_ERROR_FORMAT);
        const bool inMesh = id >= 1 && id <= ne;
        if (inMesh && id == ernext && n == ern && r[1] == ertopo[0] && r[2] == ertopo[1] &&
            r[3] == ertopo[2] && r[4] == ertopo[3])
        {
            if (erlen == kElemRun && !setElems())
                return fail(c, SYS_ERROR_FORMAT);
            if (id == ernext)
            {
                if (erlen == 0)
                    erfirst = id;
                int* to = &runix[(size_t)erlen * (size_t)n];
                int sign = 0;
                /* hexahedra, the usual solid, at a fixed size */
                if (const char* p = n == 8 ? s.take(8 * sizeof(int)) : NULL)
                {
                    int v[8];
                    memcpy(v, p, sizeof v);
                    sign = v[0] | v[1] | v[2] | v[3] | v[4] | v[5] | v[6] | v[7];
                    memcpy(to, v, sizeof v);
                }
                else if (!s.getInts(to, n))
                    return setElems(), fail(c, SYS_ERROR_FORMAT);
                else
                    for (int k = 0; k < n; k++)
                        sign |= to[k];
                if (sign < 0) // left out; the next record goes the single way
                {
                    refuse(c);
                    continue;
                }
                erlen++;
                ernext++;
                continue;
            }
        }
        if (!setElems())
            return fail(c, SYS_ERROR_FORMAT);
        ernext = -1;
        ix.resize((size_t)n + 1);
        if (!s.getInts(ix.data(), n))
            return fail(c, SYS_ERROR_FORMAT);
        /* 0 is an absent node; a negative one is no node at all and would be
           stored as an index below the node table */
        if (!inMesh ||
            std::find_if(ix.begin(), ix.begin() + n, [](int k) { return k < 0; }) != ix.begin() + n)
        {
            refuse(c);
            continue;
        }
        /* the shape's own count decides before anything is sized by it */
        const bool fixed = r[1] >= SYS_SHAPE_POINT && r[1] <= SYS_SHAPE_HEXAHEDRON;
        if (fixed)
        {
            /* orders past any real element would overflow the count */
            if (r[2] < 0 || r[2] > 512 || r[3] < 0 || (r[3] & 0xffff) > 512 || r[4] < 0 ||
                r[4] > 512)
            {
                refuse(c);
                continue;
            }
            /* elements come in runs of one topology: its count is kept */
            if (r[1] != last[0] || r[2] != last[1] || r[3] != last[2] || r[4] != last[3])
            {
                lastwant = -1;
                vis_ElemNodeNum(r[1], r[2], r[3], r[4], &lastwant);
                std::copy(r + 1, r + 5, last);
            }
            /* the setter would read the shape's count from a list of n */
            const int want = lastwant;
            if (want != n)
            {
                refuse(c);
                continue;
            }
        }
        else if (r[1] == -1 && n != 0)
        {
            refuse(c);
            continue;
        }
        int had = 0;
        vis_ConnectNumber(c, SYS_ELEM, &had);
        const int made = setOne(id, r + 1, ix.data(), n);
        if (made < 0)
            return fail(c, SYS_ERROR_FORMAT);
        if (made > 0 && fixed && n > 0 && id == had + 1 && c->mode == 0)
        {
            ernext = id + 1;
            ern = n;
            std::copy(r + 1, r + 5, ertopo);
            runix.resize((size_t)kElemRun * (size_t)n);
        }
    }
    if (!setElems())
        return fail(c, SYS_ERROR_FORMAT);
    if (!readAssoc(c, s, nn, ne))
        return fail(c, SYS_ERROR_FORMAT);
    if (version <= 409)
        return;
    if (!readElemData(c, s, ne, pre, false) || !readElemData(c, s, ne, pre, true) ||
        !readNames(c, s))
        return fail(c, SYS_ERROR_FORMAT);
    for (;;)
    {
        int r[4];
        if (!s.getInts(r, 4))
            return fail(c, SYS_ERROR_FORMAT);
        if (r[0] == 0 && r[1] == 0 && r[2] == 0 && r[3] == 0)
            break;
        vis_ConnectSetPartIJK(c, r[0], r + 1);
    }
}

/* ---------------------------------------------------------------- STL, OBJ */

void readBinarySTL(vis_Connect* c, const char* path)
{
    int status = 0;
    vis_Connect_ReadBinarySTL(c, path, &status);
    if (status == 1)
        fail(c, SYS_ERROR_FILE);
    else if (status == 2)
        fail(c, SYS_ERROR_FORMAT);
}

void readSTL(vis_Connect* c, const char* path, FileBytes& data)
{
    size_t head = std::min<size_t>(256, data.size());
    for (size_t k = 0; k < head; k++)
        if ((unsigned char)data[k] >= 127)
            return readBinarySTL(c, path);
    Src s(data);
    std::string line;
    int nn = 0, ne = 0, nv = 0, first = 0, prev = 0;
    bool bad = false;
    while (s.getLine(line))
    {
        size_t rest = 0;
        std::string w = firstWord(line, &rest);
        if (w.empty() || w == "SOLID" || w == "FACET" || w == "ENDLOOP" || w == "ENDFACET" ||
            w == "ENDSOLID" || w == "END")
            continue;
        if (w == "OUTER")
        {
            nv = 0;
            continue;
        }
        if (w != "VERTEX")
        {
            bad = true;
            break;
        }
        double x[3];
        if (scanDoubles(line.c_str() + rest, x, 3) != 3)
        {
            bad = true;
            break;
        }
        vis_ConnectSetCoordsdv(c, ++nn, x);
        nv++;
        if (nv == 1)
            first = nn;
        else if (nv >= 3)
            setTri(c, ++ne, first, prev, nn);
        prev = nn;
    }
    mergeCoincident(c);
    if (bad)
        fail(c, SYS_ERROR_FORMAT);
}

/* vertex and normal numbers of one face word; 0 for an absent normal */
bool objRef(const char* w, int numv, int numvn, int* v, int* vn, bool* isnum)
{
    *isnum = false;
    char* end = NULL;
    errno = 0;
    long long x = strtoll(w, &end, 10);
    if (end == w)
        return true;
    *isnum = true;
    if (errno || x < INT_MIN || x > INT_MAX)
        return false;
    long long idx = x < 0 ? x + numv + 1 : x;
    if (x == 0 || idx < 1 || idx > numv)
        return false;
    *v = (int)idx;
    *vn = 0;
    if (*end != '/')
        return true;
    const char* t = end + 1;
    if (*t != '/')
    {
        strtoll(t, &end, 10);
        t = end;
    }
    if (*t != '/')
        return true;
    t++;
    errno = 0;
    x = strtoll(t, &end, 10);
    if (end == t)
        return true;
    if (errno || x < INT_MIN || x > INT_MAX)
        return false;
    idx = x < 0 ? x + numvn + 1 : x;
    if (x == 0 || idx < 1 || idx > numvn)
        return false;
    *vn = (int)idx;
    return true;
}

void readOBJ(vis_Connect* c, FileBytes& data)
{
    Src s(data);
    std::string line;
    int nn = 0, ne = 0;
    /* a vertex line without three numbers keeps its number, so the faces
       after it use the vertices the file means; it makes no node, and a
       face or line on it is left out. A normal line alike reads as none. */
    std::vector<char> noVertex;
    std::vector<double> normals;
    std::vector<int> trinorm; /* three normal numbers per triangle, by element */
    std::vector<int> trielem;
    bool bad = false;
    while (!bad && s.getLine(line))
    {
        size_t rest = 0;
        std::string w = firstWord(line, &rest);
        const char* r = line.c_str() + rest;
        if (w == "V")
        {
            double x[3] = {0, 0, 0};
            if (nn == INT_MAX)
                bad = true;
            else if (scanDoubles(r, x, 3) != 3)
            {
                noVertex.resize((size_t)nn + 1, 0);
                noVertex[(size_t)nn++] = 1;
                refuse(c);
            }
            else
                vis_ConnectSetCoordsdv(c, ++nn, x);
        }
        else if (w == "VN")
        {
            double x[3] = {0, 0, 0};
            if (normals.size() / 3 >= (size_t)INT_MAX)
                bad = true;
            else
            {
                if (scanDoubles(r, x, 3) != 3)
                {
                    x[0] = x[1] = x[2] = 0;
                    refuse(c);
                }
                normals.insert(normals.end(), x, x + 3);
            }
        }
        else if (w == "F" || w == "L" || w == "P")
        {
            std::vector<int> vs, ns;
            int numvn = (int)(normals.size() / 3);
            const char* p = r;
            bool left = false;
            for (;;)
            {
                while (*p == ' ' || *p == '\t')
                    p++;
                if (!*p)
                    break;
                const char* e = p;
                while (*e && *e != ' ' && *e != '\t')
                    e++;
                std::string word(p, (size_t)(e - p));
                p = e;
                int v = 0, vn = 0;
                bool isnum = false;
                /* a number past the vertices or normals read so far */
                if (!objRef(word.c_str(), nn, numvn, &v, &vn, &isnum))
                {
                    left = true;
                    break;
                }
                if (!isnum)
                    break;
                if ((size_t)v <= noVertex.size() && noVertex[(size_t)v - 1])
                    left = true;
                vs.push_back(v);
                ns.push_back(vn);
            }
            if (left) // the whole face, polyline or point list is left out
            {
                refuse(c);
                continue;
            }
            size_t k = vs.size();
            if (w == "F")
            {
                for (size_t j = 2; j < k; j++)
                {
                    setTri(c, ++ne, vs[0], vs[j - 1], vs[j]);
                    trielem.push_back(ne);
                    trinorm.push_back(ns[0]);
                    trinorm.push_back(ns[j - 1]);
                    trinorm.push_back(ns[j]);
                }
            }
            else if (w == "L")
            {
                for (size_t j = 1; j < k; j++)
                {
                    int ix[2] = {vs[j - 1], vs[j]};
                    vis_ConnectSetTopology(c, ++ne, SYS_SHAPE_LINE, 2, 0, 0);
                    vis_ConnectSetElemNode(c, ne, ix);
                }
            }
            else
            {
                for (size_t j = 0; j < k; j++)
                {
                    vis_ConnectSetTopology(c, ++ne, SYS_SHAPE_POINT, 1, 0, 0);
                    vis_ConnectSetElemNode(c, ne, &vs[j]);
                }
            }
        }
    }
    if (!normals.empty())
    {
        for (size_t t = 0; t < trielem.size(); t++)
        {
            double v[9];
            for (int j = 0; j < 3; j++)
            {
                int q = trinorm[3 * t + (size_t)j];
                for (int k = 0; k < 3; k++)
                    v[3 * j + k] = q > 0 ? normals[3 * ((size_t)q - 1) + (size_t)k] : 0.;
            }
            vis_ConnectSetElemNormdv(c, trielem[t], 1, v);
        }
    }
    if (bad)
        fail(c, SYS_ERROR_FORMAT);
}

/* ---------------------------------------------------------- mesher files */

void readPair(vis_Connect* c, const char* path)
{
    FileBytes pts, fcs;
    if (!slurp((std::string(path) + ".points").c_str(), pts) ||
        !slurp((std::string(path) + ".faces").c_str(), fcs))
        return fail(c, SYS_ERROR_FILE);
    Src s(pts);
    std::string line;
    int np = 0;
    /* counts size nothing: a file cut short ends at its last whole line */
    if (!s.getLine(line) || scanInts(line.c_str(), &np, 1) != 1 || np < 0)
        return fail(c, SYS_ERROR_FORMAT);
    for (int i = 1; i <= np; i++)
    {
        double x[3];
        if (!s.getLine(line) || scanDoubles(line.c_str(), x, 3) != 3)
            return fail(c, SYS_ERROR_FORMAT);
        float xf[3] = {(float)x[0], (float)x[1], (float)x[2]};
        vis_ConnectSetCoords(c, i, xf);
    }
    Src f(fcs);
    int nf = 0;
    if (!f.getLine(line) || scanInts(line.c_str(), &nf, 1) != 1 || nf < 0)
        return fail(c, SYS_ERROR_FORMAT);
    for (int e = 1; e <= nf; e++)
    {
        int v[5];
        if (!f.getLine(line))
            return fail(c, SYS_ERROR_FORMAT);
        int got = scanInts(line.c_str(), v, 5);
        int want = got >= 1 && v[0] == 3 ? 4 : 5;
        if (got < want)
            return fail(c, SYS_ERROR_FORMAT);
        if (std::any_of(v + 1, v + want, [np](int k) { return k < 1 || k > np; }))
        {
            refuse(c);
            continue;
        }
        vis_ConnectSetTopology(c, e, want == 4 ? SYS_SHAPE_TRIANGLE : SYS_SHAPE_QUADRILATERAL, 2, 0,
                               0);
        vis_ConnectSetElemNode(c, e, v + 1);
    }
}

void readNoboite(vis_Connect* c, const char* path)
{
    FileBytes data;
    if (!slurp((std::string(path) + ".noboite").c_str(), data))
        return fail(c, SYS_ERROR_FILE);
    Src s(data);
    std::string line;
    int h[3];
    if (!s.getLine(line) || scanInts(line.c_str(), h, 3) != 3)
        return fail(c, SYS_ERROR_FORMAT);
    int ne = h[0], np = h[1];
    if (ne < 0 || np < 0)
        return fail(c, SYS_ERROR_FORMAT);
    /* the connectivity comes before the coordinates it names; both are kept
       up to a cut, the list growing with what the file holds */
    std::vector<int> con;
    con.reserve((size_t)std::min<long long>(4LL * ne, (long long)s.left() / 2 + 1));
    bool cut = false;
    for (long long k = 0; k < 4LL * ne && !cut; k++)
    {
        int v = 0;
        if (s.getInt(v))
            con.push_back(v);
        else
            cut = true;
    }
    for (int i = 1; i <= np && !cut; i++)
    {
        double x[3];
        for (int k = 0; k < 3 && !cut; k++)
            cut = !s.getDouble(x[k]);
        if (cut)
            break;
        float xf[3] = {(float)x[0], (float)x[1], (float)x[2]};
        vis_ConnectSetCoords(c, i, xf);
    }
    const int whole = (int)(con.size() / 4);
    for (int e = 1; e <= whole; e++)
    {
        int* ix = &con[4 * ((size_t)e - 1)];
        if (std::any_of(ix, ix + 4, [np](int k) { return k < 1 || k > np; }))
        {
            refuse(c);
            continue;
        }
        vis_ConnectSetTopology(c, e, SYS_SHAPE_TETRAHEDRON, 2, 0, 0);
        vis_ConnectSetElemNode(c, e, ix);
    }
    if (cut)
        fail(c, SYS_ERROR_FORMAT);
}

void readSurf19(vis_Connect* c, FileBytes& data)
{
    Src s(data);
    std::string line;
    int h[7];
    if (!s.getLine(line) || scanInts(line.c_str(), h, 7) < 4 || h[0] != 1)
        return fail(c, SYS_ERROR_FILE);
    int nt = h[1], np = h[2], version = h[3];
    if (nt < 0 || np < 0)
        return fail(c, SYS_ERROR_FORMAT);
    /* a file cut short holds fewer records than its counts say */
    np = s.holding(np, 2);
    nt = s.holding(nt, 2);
    int skip = version > 215 ? 3 : 2;
    for (int k = 0; k < skip; k++)
        if (!s.getLine(line))
            return fail(c, SYS_ERROR_FORMAT);
    for (int i = 0; i < np; i++)
    {
        double v[6];
        if (!s.getLine(line) || scanDoubles(line.c_str(), v, 4) != 4)
            return fail(c, SYS_ERROR_FORMAT);
        int id = 0;
        scanInts(line.c_str(), &id, 1);
        if (id < 1 || id > np)
        {
            refuse(c);
            continue;
        }
        vis_ConnectSetCoordsdv(c, id, v + 1);
    }
    for (int pass = 0; pass < (version > 211 ? 2 : 1); pass++)
        for (;;)
        {
            int v[4];
            if (!s.getLine(line) || scanInts(line.c_str(), v, 1) != 1)
                return fail(c, SYS_ERROR_FORMAT);
            if (v[0] == 0)
                break;
        }
    for (int i = 0; i < nt; i++)
    {
        int v[7];
        if (!s.getLine(line) || scanInts(line.c_str(), v, 4) != 4)
            return fail(c, SYS_ERROR_FORMAT);
        if (v[0] < 1 || v[0] > nt ||
            std::any_of(v + 1, v + 4, [np](int k) { return k < 1 || k > np; }))
        {
            refuse(c);
            continue;
        }
        setTri(c, v[0], v[1], v[2], v[3]);
    }
    for (;;)
    {
        if (!s.getLine(line))
            break;
        double v[10];
        int id = 0;
        if (scanInts(line.c_str(), &id, 1) != 1 || id == 0)
            break;
        if (scanDoubles(line.c_str(), v, 10) != 10)
            return fail(c, SYS_ERROR_FORMAT);
        if (id < 1 || id > nt)
        {
            refuse(c);
            continue;
        }
        vis_ConnectSetElemNormdv(c, id, 1, v + 1);
    }
}

/* data lines of the ".node"/".ele" pair: comments, blanks and words skipped */
bool dataLine(Src& s, std::string& line)
{
    while (s.getLine(line))
    {
        size_t i = 0;
        while (i < line.size() && isspace((unsigned char)line[i]))
            i++;
        if (i < line.size() &&
            (isdigit((unsigned char)line[i]) || line[i] == '-' || line[i] == '+' || line[i] == '.'))
            return true;
    }
    return false;
}

void readNodeEle(vis_Connect* c, const char* path)
{
    std::string p(path);
    size_t at = p.find(".node");
    if (at == std::string::npos)
        return fail(c, SYS_ERROR_FILE);
    FileBytes nodes, eles;
    if (!slurp(path, nodes))
        return fail(c, SYS_ERROR_FILE);
    Src s(nodes);
    std::string line;
    int h[4];
    if (!dataLine(s, line) || scanInts(line.c_str(), h, 4) != 4)
        return fail(c, SYS_ERROR_FILE);
    int np = h[0], dim = h[1];
    if (np < 0 || dim < 1)
        return fail(c, SYS_ERROR_FORMAT);
    np = s.holding(np, 2); // as for the mesh file's counts
    for (int i = 0; i < np; i++)
    {
        double v[4] = {0, 0, 0, 0};
        if (!dataLine(s, line))
            return fail(c, SYS_ERROR_FORMAT);
        int want = 1 + std::min(dim, 3);
        if (scanDoubles(line.c_str(), v, want) != want)
            return fail(c, SYS_ERROR_FORMAT);
        int id = 0;
        scanInts(line.c_str(), &id, 1);
        if (id < 1 || id > np)
        {
            refuse(c);
            continue;
        }
        float x[3] = {(float)v[1], dim > 1 ? (float)v[2] : 0.f, dim > 2 ? (float)v[3] : 0.f};
        vis_ConnectSetCoords(c, id, x);
    }
    if (!slurp((p.substr(0, at) + ".ele").c_str(), eles))
        return fail(c, SYS_ERROR_FILE);
    Src e(eles);
    int eh[3];
    if (!dataLine(e, line) || scanInts(line.c_str(), eh, 3) != 3)
        return fail(c, SYS_ERROR_FORMAT);
    int ne = eh[0], npe = eh[1];
    if (ne < 0)
        return fail(c, SYS_ERROR_FORMAT);
    ne = e.holding(ne, 2);
    if (npe != 3 && npe != 4 && npe != 6)
        return fail(c, SYS_ERROR_FORMAT);
    for (int i = 0; i < ne; i++)
    {
        int v[7];
        if (!dataLine(e, line) || scanInts(line.c_str(), v, npe + 1) != npe + 1)
            return fail(c, SYS_ERROR_FORMAT);
        if (v[0] < 1 || v[0] > ne ||
            std::any_of(v + 1, v + npe + 1, [np](int k) { return k < 1 || k > np; }))
        {
            refuse(c);
            continue;
        }
        int shape = npe == 4 ? SYS_SHAPE_TETRAHEDRON : SYS_SHAPE_TRIANGLE;
        int order = npe == 6 ? 3 : 2;
        int want = 0;
        vis_ElemNodeNum(shape, order, order, order, &want);
        if (want > npe)
            return fail(c, SYS_ERROR_FORMAT);
        if (npe == 3)
            vis_ConnectSetTopology(c, v[0], SYS_SHAPE_TRIANGLE, 2, 2, 2);
        else if (npe == 6)
            vis_ConnectSetTopology(c, v[0], SYS_SHAPE_TRIANGLE, 3, 3, 3);
        else
            vis_ConnectSetTopology(c, v[0], SYS_SHAPE_TETRAHEDRON, 2, 2, 2);
        vis_ConnectSetElemNode(c, v[0], v + 1);
    }
}
} // namespace vis_cmread

void vis_ConnectRead(vis_Connect* c, int type, const char* path)
{
    using namespace vis_cmread;
    static const int codes[9] = {-1, -2, -4, -5, -6, -10, -11, -19, -20};
    if (std::find(codes, codes + 9, type) == codes + 9)
    {
        char msg[40];
        snprintf(msg, sizeof msg, "type= %d", type);
        c->ierr = SYS_ERROR_ENUM;
        vut_reportError(kName, SYS_ERROR_ENUM, msg);
        return;
    }
    if (!path)
        return fail(c, SYS_ERROR_FILE);
    switch (type)
    {
    case -5:
        return readBinarySTL(c, path);
    case -10:
        return readPair(c, path);
    case -11:
        return readNoboite(c, path);
    case -20:
        return readNodeEle(c, path);
    default:
        break;
    }
    FileBytes data;
    if (!slurp(path, data, type == -2))
        return fail(c, SYS_ERROR_FILE);
    switch (type)
    {
    case -1:
    case -2:
        return readMesh(c, data, type == -1);
    case -4:
        return readSTL(c, path, data);
    case -6:
        return readOBJ(c, data);
    default:
        return readSurf19(c, data);
    }
}
