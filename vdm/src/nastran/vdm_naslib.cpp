/* vdm_naslib.cpp - NASTRAN OUTPUT2 model reader. */
#include "vdm_naslib.h"
#include "vdm_ranges.h"
#include "vdm_h5.h"
#include "vdm_naslib_impl.h"


namespace vdm_naslib_detail
{

void setError(vdm_NASLib* p, int code, const char* text)
{
    p->ierr = code;
    snprintf(p->errtext, sizeof p->errtext, "%s", text);
    vut_reportError("vdm_NASLibOpen", code, text);
}

/* A read error of the tape, with what the reading met: its end (cut short)
   or marks that do not fit (damaged). */
void setIOError(vdm_NASLib* p, const vdm_NASLibio* io)
{
    char why[200];
    vdm_NASLibioFailReason(io, why, sizeof why);
    char text[256];
    if (why[0])
        snprintf(text, sizeof text, "IO error: %s", why);
    else
        snprintf(text, sizeof text, "%s", "IO error");
    setError(p, SYS_ERROR_FORMAT, text);
}

/* The file ends inside a data block: what was opened, as a cut state
   family says it. Told through the error reporter with no error set, so
   that the file opens and its reader hears of the cut once. */
void reportCut(const vdm_NASLibImpl* m, const char* name, const char* path)
{
    const int whole = m->io->numheads - (m->io->endcut ? 0 : 1);
    char trimmed[9];
    snprintf(trimmed, sizeof trimmed, "%s", name);
    for (int i = (int)strlen(trimmed) - 1; i >= 0 && trimmed[i] == ' '; i--)
        trimmed[i] = '\0';
    char what[64] = "";
    if (trimmed[0])
        snprintf(what, sizeof what, " (%s)", trimmed);
    char text[1400];
    snprintf(text, sizeof text,
             "Data block %d%s is incomplete, filename= %.1024s; %d whole data block%s opened",
             whole + 1, what, path, whole, whole == 1 ? "" : "s");
    vut_reportError("vdm_NASLibOpen", SYS_ERROR_FORMAT, text);
}

/* the next entry of the record, whole, into e: true; else false with code
   -1 on a read error, 1 at the end of the table, 0 at the end of the
   record */
bool nextEntry(vdm_NASLibio* io, std::vector<int>& e, int* status, int* code)
{
    int nread = 0, failed = 0, n = (int)e.size();
    vdm_NASLibioReadData(io, e.data(), n, 0, &nread, status, &failed);
    *code = failed ? -1 : *status == 2 ? 1 : nread < n ? (*status == 1 ? 0 : -1) : 2;
    return *code == 2;
}

/* a block name (8 characters, blank padded) among the names given */
template <size_t N> bool namedIn(const char* name, const char* const (&names)[N])
{
    for (const char* n : names)
        if (strcmp(name, n) == 0)
            return true;
    return false;
}

/* passes over the rest of the record: -1 on a read error, 1 at the end of
   the table, else 0 */
int passRecord(vdm_NASLibio* io)
{
    int nread = 0, status = 0, failed = 0;
    vdm_NASLibioReadData(io, nullptr, 0, 1, &nread, &status, &failed);
    return failed ? -1 : status == 2 ? 1 : 0;
}

bool isGeom1(const char* name)
{
    static const char* const names[] = {"GEOM1   ", "GEOM1Q  ", "GEOM1S  ",
                                        "GEOM1VU ", "GEOM1X  ", "GEOM1EXA"};
    return namedIn(name, names);
}

/* Passes over the rest of the block, one logical record per call. */
bool skipBlock(vdm_NASLibio* io)
{
    for (;;)
    {
        int nread = 0, status = 0, failed = 0;
        vdm_NASLibioReadData(io, nullptr, 0, 1, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
    }
}

/* Reads n reals of the last delivery from index: doubles in 8-byte files,
   floats otherwise. */
bool isGeom2(const char* name)
{
    static const char* const names[] = {"GEOM2   ", "IGEOM2  ", "GEOM2S  ",
                                        "GEOM2EXA", "GEOM2VU ", "GEOM2X  "};
    return namedIn(name, names);
}

/* Where an element entry keeps its grids, property and material: word
   numbers from 0, -1 for none; ok false for the kinds whose grids come in
   special forms (rigid and weld lists, heat-boundary faces), which are
   not read here. */
struct ElemLayout
{
    bool ok;
    int first, pid, mid;
    /* the row's grid count, once the table's rows are known */
    int nodes = 0;
    /* an element of the row is its grids and ids alone: no grid order,
       midside, grounding, own values or orientation grid to work out */
    bool plain = false;
    /* shells: the words of the thickness, offset, thickness flag and
       material system, the corners, and the length past which the system
       is given (see shellSlots); th -1 for other types */
    int th = -1, zo = -1, tf = -1, mc = -1, corners = 0, longer = 0;
    /* the length past which the thickness flag is given: the table's words,
       or none when the key gives the length */
    int tflen = 0;
};

/* the shell words of the type (th -1: no shell) */
void shellSlots(int type, int* th, int* zo, int* tf, int* mc, int* corners, int* longer)
{
    switch (type)
    {
    case 177:
    case 367:
        *th = 6, *zo = 7, *tf = 9, *mc = 14, *corners = 4, *longer = 14;
        break;
    case 326:
        *th = 14, *zo = 15, *tf = 16, *mc = 17, *corners = 4, *longer = 17;
        break;
    case 282:
    case 385:
        *th = 5, *zo = 6, *tf = 9, *mc = 13, *corners = 3, *longer = 13;
        break;
    case 327:
        *th = 8, *zo = 9, *tf = 13, *mc = 14, *corners = 3, *longer = 14;
        break;
    /* the shells of producer family 7 carry no material system word */
    case 9953:
    case 1691:
        *th = 5, *zo = 6, *tf = 9, *mc = -1, *corners = 3, *longer = INT_MAX;
        break;
    case 9954:
    case 1692:
        *th = 6, *zo = 7, *tf = 9, *mc = -1, *corners = 4, *longer = INT_MAX;
        break;
    case 9955:
    case 1693:
        *th = 8, *zo = 9, *tf = 13, *mc = -1, *corners = 3, *longer = INT_MAX;
        break;
    case 9956:
    case 1694:
        *th = 14, *zo = 15, *tf = 16, *mc = -1, *corners = 4, *longer = INT_MAX;
        break;
    default:
        *th = *zo = *tf = *mc = -1, *corners = *longer = 0;
        break;
    }
}

ElemLayout elemLayout(int row, int type, int family)
{
    const vdm_NASElemRow& r = vdm_NASElemTable[row];
    auto is = [&](const char* c) { return strcmp(r.card, c) == 0; };
    if (is("CRBE3") || is("CRBE1") || is("CWELD") || is("CWELDP") || is("CFAST") ||
        is("CFASTP") || is("CHBDYE") || is("CHBDYG") || is("CHBDYP") || type == 562 ||
        type == 565 || type == 566 || type == 607)
        return {false, 0, -1, -1};
    if (is("CONM1") || is("CONM2") || type == 11 || (family == 7 && r.feature == 12))
        return {true, 1, -1, -1};
    if (is("CONROD"))
        return {true, 1, -1, 3};
    if (is("CELAS2") || is("CELAS4") || is("CDAMP2") || is("CDAMP4") || is("CMASS2") ||
        is("CMASS4"))
        return {true, 2, -1, -1};
    if (type == 107)
        return {true, 2, -1, 1};
    if (is("CHEXAL") || is("CPENTAL"))
        return {true, 3, 1, -1};
    if (is("MICPNT") || (family == 7 && strncmp(r.card, "ACFACE", 6) == 0))
        return {true, 1, -1, -1};
    if (is("BEAMAERO") || is("T3AERO") || is("Q4AERO"))
        return {true, 4, -1, -1};
    return {true, 2, 1, -1};
}

/* springs, dampers and masses on scalar degrees of freedom */
inline bool scalarRow(int row)
{
    const vdm_NASElemRow& r = vdm_NASElemTable[row];
    return (r.feature == 9 && (r.spec == 0 || r.spec == 4)) || (r.feature == 13 && r.spec == 0);
}

/* Quadratic solids and shells keep the midside grids they have: each
   edge without one is flagged in maxj from bit 16 on; with none the
   element is linear. */
void keepMidsides(vdm_NASLibImpl::Elem& el)
{
    int corners = 0, complete = 0;
    vis_ShapeCornerNum(el.shape, 0, &corners);
    vis_ElemNodeNum(el.shape, 3, el.maxj & 0xffff, 0, &complete);
    if (complete > (int)el.grids.size() || complete <= corners)
        return;
    int missing = 0;
    for (int k = corners; k < complete; k++)
        if (el.grids[(size_t)k] <= 0)
            missing++;
    if (missing == 0)
        return;
    if (missing == complete - corners)
    {
        el.maxi = 2;
        el.maxj = 0;
        el.grids.resize((size_t)corners);
        return;
    }
    size_t n = (size_t)corners;
    for (int k = corners; k < complete; k++)
    {
        if (el.grids[(size_t)k] > 0)
            el.grids[n++] = el.grids[(size_t)k];
        else
            el.maxj |= 1 << (16 + (k - corners));
    }
    el.grids.resize(n);
}

/* Shell records of older producers carry one word more per entry than
   the table says: look past the first entry, and when the grid words line
   up one word later, or the next word cannot start an entry, take the
   longer length. One word left is the longer entry's last when the
   logical record ends there or its physical record holds just that
   entry, not when physical records merely cut the entries. */
int shellLength(vdm_NASLibio* io, const std::vector<int>& e, int len, int n)
{
    std::vector<int> peek((size_t)len + 2);
    int c = 0, failed = 0;
    vdm_NASLibioPeek(io, peek.data(), len + 2, &c, &failed);
    if (failed || c == 0 || c == len)
        return len;
    if (c == 1 && (io->recwords == len + 1 || !vdm_NASLibioRecordGoesOn(io)))
        return len + 1;
    int j = n + 3;
    if (j >= len)
        return len;
    bool same = true, shifted = true;
    for (int k = j; k < len; k++)
    {
        if (k >= c || e[(size_t)k] != peek[(size_t)k])
            same = false;
        if (k + 1 >= c || e[(size_t)k] != peek[(size_t)k + 1])
            shifted = false;
    }
    if (same)
        return len;
    if (shifted || peek[0] < 0)
        return len + 1;
    return len;
}

/* Quadratic shells (of the table's words entries) of newer producers
   carry the thickness flag, and then the material system, after those
   words: two words left, or the next entry's last two words repeating the
   two after this one, make the entry two longer; else one longer when the
   word after the entry can be a flag and the next entry's flag too (one
   word left, or neither above 1, unless exactly one entry of the table's
   words follows). Words a peek cannot see (a record going on in the next
   physical record) count as 0. */
int quadShellLength(vdm_NASLibio* io, int len, int words)
{
    const int W = words;
    std::vector<int> p((size_t)W + 4, 0);
    int c = 0, failed = 0;
    vdm_NASLibioPeek(io, p.data(), W + 4, &c, &failed);
    if (failed || c == 0)
        return len;
    /* a short peek tells the end of the record only when nothing follows
       in another physical record, or this entry began the loaded one */
    const bool whole = !vdm_NASLibioRecordGoesOn(io) || io->recwords == len + c;
    if (c == 2 && whole)
        return len + 1;
    if (c == W + 4 && p[0] == p[(size_t)W + 2] && p[1] == p[(size_t)W + 3])
        return len + 2;
    const int a = std::min(c, W + 2);
    if (a == 1 && whole)
        return len + 1;
    if (a == W || (uint32_t)p[0] > 1u || (uint32_t)p[(size_t)W + 1] > 1u)
        return len;
    return len + 1;
}

/* Elements that carry their own values (rods, masses, springs, dampers)
   share one property per distinct set of them; its number, or 0. The
   entry is the reader's last delivery. */
int ownValues(vdm_NASLibImpl* m, const char* card, const int* e)
{
    auto R = [&](int k) {
        double d = 0.0;
        vdm_NASLibioGetDouble(m->io, k, 1, &d);
        return d;
    };
    if (strcmp(card, "CONROD") == 0)
        return vdm_NASFilStoreCONROD(m->props, m->implicit, nullptr, e[3], R(4), R(5), R(6),
                                     R(7));
    if (strcmp(card, "CONM2") == 0)
    {
        double x[3] = {R(4), R(5), R(6)};
        double in[6] = {R(7), R(9), R(12), -R(8), -R(11), -R(10)};
        return vdm_NASFilStoreCONM2(m->props, m->implicit, nullptr, R(3), x, in);
    }
    if (strcmp(card, "CONM1") == 0)
    {
        double v[21];
        for (int k = 0; k < 21; k++)
            v[k] = R(3 + k);
        return vdm_NASFilStoreCONM1(m->props, m->implicit, nullptr, v);
    }
    if (strlen(card) == 6 && (strncmp(card, "CELAS", 5) == 0 || strncmp(card, "CDAMP", 5) == 0 ||
                              strncmp(card, "CMASS", 5) == 0))
    {
        int form = card[5] - '0';
        if (form != 1 && form != 2 && form != 4)
            return 0;
        bool celas2 = strcmp(card, "CELAS2") == 0;
        return vdm_NASFilStoreScalarProp(m->props, m->implicit, nullptr, card,
                                         form == 1 ? e[1] : 0, form == 4 ? 0 : e[4],
                                         form == 1 ? 0.0 : R(1), celas2 ? R(6) : 0.0,
                                         celas2 ? R(7) : 0.0, form == 4 ? 0 : e[5]);
    }
    return 0;
}

/* entries of n words the file could still hold: those of the loaded
   record and those after it */
size_t fileRoom(vdm_NASLibio* io, int n)
{
    int64_t pos = 0;
    vdm_NASLibioTell(io, &pos);
    int64_t bytes = io->filesize - pos;
    int64_t words = (bytes > 0 ? bytes / (io->wide ? 8 : 4) : 0) +
                    (io->loaded ? io->recwords - io->cursor : 0);
    return n > 0 && words > 0 ? (size_t)(words / n) : 0;
}

/* one record more of an entry of len words */
template <class T> void pushFor(vdm_NASLibImpl* m, std::vector<T>& v, const T& rec, int len)
{
    if (v.size() == v.capacity())
        vdm_NASGrowList(v, 1, fileRoom(m->io, len));
    v.push_back(rec);
}

/* a real of the entry: the float of a 4-byte word (the entry may have
   come in two deliveries), or the double of an 8-byte word */
inline double entryReal(vdm_NASLibImpl* m, const int* e, int k)
{
    if (!m->wide)
    {
        float f;
        memcpy(&f, &e[k], 4);
        return f;
    }
    double d = 0.0;
    vdm_NASLibioGetDouble(m->io, k, 1, &d);
    return d;
}

/* A shell's material orientation: an angle of 512 or more without a
   system names the system (one beyond any system id is left an angle). */
void shellOrient(int at, int mcid, double theta, vdm_NASOrientRec* o)
{
    if (mcid < 0 && theta >= 512.0 && theta < 512.0 * 2147483647.0)
    {
        mcid = (int)(theta * 0.001953125) - 1;
        theta = 0.0;
    }
    memset(o, 0, sizeof *o);
    o->elem = at;
    o->mcid = mcid;
    o->theta = theta;
}

/* The thickness and orientation records of the shell words kept, after
   those made before, in the order the shells came. */
void shellRecords(vdm_NASLibImpl* m)
{
    if (m->shellwords.empty())
        return;
    m->thick.reserve(m->thick.size() + m->shellwords.size());
    m->matorients.reserve(m->matorients.size() + m->shellwords.size());
    m->shellwords.forEach([m](const vdm_NASLibImpl::ShellWords& w) {
        vdm_NASThickRec t;
        t.elem = w.elem;
        t.tflag = w.tflag;
        for (int k = 0; k < 4; k++)
            t.t[k] = w.t[k] < 0.0f ? 0.0 : (double)w.t[k];
        t.zoffs = w.zoffs;
        m->thick.push_back(t);
        vdm_NASOrientRec o;
        shellOrient(w.elem, w.mcid, w.theta, &o);
        m->matorients.push_back(o);
    });
    m->shellwords.clear();
}

/* A shell of 4-byte words whose words continue the last run of shells
   (bit for bit) joins it: true, else nothing done. th..longer as
   shellSlots gives them, tflen as ElemLayout. */
inline bool shellJoinsRun(vdm_NASLibImpl* m, int len, const int* e, int at, int th, int zo, int tf,
                          int mc, int corners, int longer, int tflen)
{
    const int tflag = len > tflen && len > tf ? e[tf] : 0;
    const int mcid = len > longer && len > mc ? e[mc] : -1;
    auto word = [&](int k) { return (uint32_t)e[10 + (k < corners ? k : corners - 1)]; };
    auto bits = [](float f)
    {
        uint32_t u;
        memcpy(&u, &f, 4);
        return u;
    };
    return m->shellwords.extend(at,
                                [&](const vdm_NASLibImpl::ShellWords& r)
                                {
                                    return r.tflag == tflag && r.mcid == mcid &&
                                           bits(r.t[0]) == word(0) && bits(r.t[1]) == word(1) &&
                                           bits(r.t[2]) == word(2) && bits(r.t[3]) == word(3) &&
                                           bits(r.zoffs) == (uint32_t)e[zo] &&
                                           bits(r.theta) == (uint32_t)e[th];
                                });
}

/* the word of the material angle of the plane, axisymmetric and chock
   elements (of n grids) that give one, else -1 */
int planeAngleWord(vdm_NASLibImpl* m, int type, int n)
{
    if (type == 107)
        return n + 2;
    if (m->variant != 7)
        return -1;
    if ((type >= 980 && type <= 983) || (type >= 996 && type <= 999))
        return n + 2;
    if (type == 956 || type == 957 || type == 984 || type == 985)
        return 6;
    if (type == 958 || type == 959 || type == 986 || type == 987)
        return 10;
    if (type >= 9901 && type <= 9904)
        return n + 3;
    return -1;
}

/* Shell thickness, offset and material angle or system; the material
   angle of plane elements; beam orientation vector and end offsets. at:
   the element's position (from 1). */
void elemExtras(vdm_NASLibImpl* m, int type, const ElemLayout& lay, int len, const int* e, int at)
{
    auto R = [&](int k) { return entryReal(m, e, k); };
    int th, zo, tf, mc, corners, longer;
    shellSlots(type, &th, &zo, &tf, &mc, &corners, &longer);
    const int tflen = lay.tflen;
    if (th >= 0 && len >= 10 + corners && !m->wide)
    {
        /* the words as they are: the records are made when asked for */
        if (shellJoinsRun(m, len, e, at, th, zo, tf, mc, corners, longer, tflen))
            return;
        const int tflag = len > tflen && len > tf ? e[tf] : 0;
        const int mcid = len > longer && len > mc ? e[mc] : -1;
        auto word = [&](int k) { return (uint32_t)e[10 + (k < corners ? k : corners - 1)]; };
        vdm_NASLibImpl::ShellWords w;
        w.elem = at;
        w.tflag = tflag;
        w.mcid = mcid;
        for (int k = 0; k < 4; k++)
        {
            const uint32_t u = word(k);
            memcpy(&w.t[k], &u, 4);
        }
        memcpy(&w.zoffs, &e[zo], 4);
        memcpy(&w.theta, &e[th], 4);
        m->shellzoffs = m->shellzoffs || w.zoffs != 0.0f;
        m->shellwords.start(w);
        return;
    }
    if (th >= 0 && len >= 10 + corners)
    {
        vdm_NASThickRec t;
        t.elem = at;
        t.tflag = len > tflen && len > tf ? e[tf] : 0;
        for (int k = 0; k < 4; k++)
        {
            double v = R(10 + (k < corners ? k : corners - 1));
            t.t[k] = v < 0.0 ? 0.0 : v;
        }
        t.zoffs = R(zo);
        pushFor(m, m->thick, t, len);
        vdm_NASOrientRec o;
        shellOrient(at, len > longer && len > mc ? e[mc] : -1, R(th), &o);
        pushFor(m, m->matorients, o, len);
        return;
    }
    const int aw = planeAngleWord(m, type, lay.nodes);
    if (aw >= 0 && aw < len)
    {
        const double theta = R(aw);
        if (theta != 0.0)
        {
            vdm_NASOrientRec o;
            memset(&o, 0, sizeof o);
            o.elem = at;
            o.mcid = -1;
            o.theta = theta;
            m->matorients.push_back(o);
        }
        return;
    }
    bool bar = type == 180 || type == 298 || type == 60;
    /* a gap's entry is nine words: its system word is the last */
    if ((bar || type == 104 || type == 261) && len >= (type == 261 ? 10 : 9))
    {
        vdm_NASElemSysRec r;
        memset(&r, 0, sizeof r);
        r.elem = at;
        bool vector = false;
        if (type == 261)
            vector = e[9] != 2;
        else if (bar)
            vector = e[7] == 0 || e[7] == 1;
        else
            vector = e[7] < 2 && e[8] < 0;
        int v0 = type == 261 ? 6 : 4;
        if (vector)
            for (int k = 0; k < 3; k++)
                r.v[k] = R(v0 + k);
        else if (type == 261 || e[7] == 2)
            r.g0 = type == 261 ? e[6] : e[4];
        if (vector || r.g0 != 0)
            m->elemsys.push_back(r);
        int a = type == 180 ? 10 : type == 261 ? 12 : -1;
        if (a > 0 && len >= a + 6)
        {
            vdm_NASOffsetRec o;
            memset(&o, 0, sizeof o);
            o.elem = at;
            bool any = false;
            for (int k = 0; k < 3; k++)
            {
                o.a[k] = R(a + k);
                o.b[k] = R(a + 3 + k);
                any = any || o.a[k] != 0.0 || o.b[k] != 0.0;
            }
            if (any)
                m->offsets.push_back(o);
        }
    }
}

/* whether an element of the id and shape is kept already (out of line:
   ids come again seldom) */
__attribute__((noinline)) bool keptAlready(const vdm_NASLibImpl* m, int id, int shape)
{
    for (const auto& o : m->elems)
        if (o.id == id && o.shape == shape)
            return true;
    return false;
}

/* a repeated id of the same shape is the same element again */
inline bool isRepeat(vdm_NASLibImpl* m, int id, int shape)
{
    return !m->elemids.insert(id) && keptAlready(m, id, shape);
}

/* a spring, damper or mass with one end grounded is a point on the other
   end */
void groundScalar(vdm_NASLibImpl::Elem& el)
{
    if (el.grids.size() != 2)
        return;
    bool grounded = el.grids[0] <= 0 || el.grids[1] <= 0;
    if (el.grids[0] <= 0)
        el.grids[0] = el.grids[1];
    if (grounded)
    {
        el.shape = SYS_SHAPE_POINT;
        el.maxi = 1;
        el.grids.resize(1);
    }
}

/* the kit's node order of an element as the file lists its grids */
void orderElem(vdm_NASLibImpl* m, vdm_NASLibImpl::Elem& el, int variant)
{
    const vdm_NASElemRow& r = vdm_NASElemTable[el.row];
    /* the kit's node order, before the midside flags that name its edges */
    if (variant && el.shape > SYS_SHAPE_POINT && el.shape <= SYS_SHAPE_HEXAHEDRON)
    {
        if (!m->order)
        {
            m->order = vdm_ConnOrderBegin();
            if (m->order)
                vdm_ConnOrderDef(m->order, 10);
        }
        int count = (int)el.grids.size();
        int from[VDM_CONNORDER_MAXNODE];
        bool fits = m->order && count <= VDM_CONNORDER_MAXNODE;
        if (fits)
        {
            vdm_ConnOrderGet(m->order, count, el.shape, variant, from);
            for (int k = 0; k < count; k++)
                if (from[k] < 0 || from[k] >= count)
                    fits = false;
        }
        if (fits)
            vdm_ConnOrderApplyInPlace(m->order, count, el.shape, variant, el.grids.data());
    }
    if ((r.feature == 1 || r.feature == 2) && el.maxi == 3 && el.shape >= SYS_SHAPE_TRIANGLE)
        keepMidsides(el);
}

/* whether an element of the row is made as addElem makes it with nothing
   but its words copied (see ElemLayout::plain) */
bool plainRow(int row, int type)
{
    const vdm_NASElemRow& r = vdm_NASElemTable[row];
    bool own = r.feature == 9 || r.feature == 13 || (r.feature == 4 && r.spec == 1);
    bool midsides = (r.feature == 1 || r.feature == 2) && r.maxi == 3;
    bool oriented = type == 180 || type == 298 || type == 60 || type == 104 || type == 261;
    return r.ordervariant == 0 && !own && !midsides && !oriented && !scalarRow(row);
}

void addElem(vdm_NASLibImpl* m, int row, int type, const ElemLayout& lay, const int* e, int len)
{
    const vdm_NASElemRow& r = vdm_NASElemTable[row];
    if (lay.plain)
    {
        if (isRepeat(m, e[0], r.shape))
            return;
        m->elems.push_plain(e[0], row, lay.pid >= 0 ? e[lay.pid] : 0, lay.mid >= 0 ? e[lay.mid] : 0,
                            r.shape, r.maxi, r.maxj, e + lay.first, (size_t)lay.nodes);
        /* most shells continue the run before them: that test here, with
           the record's shell words (elemExtras finds them again) */
        const int at = (int)m->elems.size();
        if (lay.th >= 0 && len >= 10 + lay.corners && !m->wide &&
            shellJoinsRun(m, len, e, at, lay.th, lay.zo, lay.tf, lay.mc, lay.corners, lay.longer,
                          lay.tflen))
            return;
        elemExtras(m, type, lay, len, e, at);
        return;
    }
    vdm_NASLibImpl::Elem& el = m->making;
    static_cast<vdm_NASLibImpl::ElemHead&>(el) = vdm_NASLibImpl::ElemHead();
    el.id = e[0];
    el.row = row;
    el.pid = lay.pid >= 0 ? e[lay.pid] : 0;
    el.mid = lay.mid >= 0 ? e[lay.mid] : 0;
    el.shape = r.shape;
    el.maxi = r.maxi;
    el.maxj = r.maxj;
    int variant = r.ordervariant;
    int n = lay.nodes;
    el.grids.assign(e + lay.first, e + lay.first + n);
    /* a nine-node quadrilateral without its centre grid has eight */
    if (r.feature == 1 && r.shape == SYS_SHAPE_QUADRILATERAL && r.maxi == 3 && r.maxj == 3 &&
        el.grids[8] == 0)
    {
        el.maxj = 0;
        el.grids.resize(8);
        variant = 0;
    }
    if (scalarRow(row))
        groundScalar(el);
    orderElem(m, el, variant);
    /* only rods, springs, dampers and masses carry values of their own */
    if (r.feature == 9 || r.feature == 13 || (r.feature == 4 && r.spec == 1))
    {
        /* masses in a system of their own */
        if (strcmp(r.card, "CONM1") == 0 || strcmp(r.card, "CONM2") == 0)
            el.csys = e[2];
        el.implicit = ownValues(m, r.card, e);
    }
    /* beams oriented by a grid */
    if ((type == 180 || type == 298 || type == 60 || type == 104) && e[7] == 2)
        el.g0 = e[4];
    else if (type == 261 && e[9] == 2)
        el.g0 = e[6];
    /* beams oriented by a coordinate system (a bar's flag -1, a gap's
       system word not negative) take that system as their own, as a deck's
       CBUSH and CGAP do; their results then turn with it */
    else if (len > 8 && e[8] > 0 &&
             (((type == 180 || type == 298 || type == 60) && e[7] == -1) ||
              (type == 104 && e[7] < 2)))
        el.csys = e[8];
    /* an orientation grid is the element's system code, and its node
       dataset is declared, as for a deck */
    if (el.g0 != 0)
    {
        el.csys = -2;
        m->extraelemflags |= 0x1000;
    }
    if (isRepeat(m, el.id, el.shape))
        return;
    m->elems.push_back(el);
    elemExtras(m, type, lay, len, e, (int)m->elems.size());
}

/* element kinds whose grids come in lists or faces: 1 CRBE3, 2 CRBE1, 3
   CWELD by its form word, 4 CWELDP and CFAST, 5 CHBDYG, 6 CHBDYP, 7 CHBDYE
   (a side of another element), 8 the 82-word CWELD and CFASTP entries; 0
   for the others */
int specialForm(int row, int type)
{
    const char* card = vdm_NASElemTable[row].card;
    if (strcmp(card, "CRBE3") == 0)
        return 1;
    if (strcmp(card, "CRBE1") == 0)
        return 2;
    if (type == 559 || type == 562 || type == 564)
        return 3;
    if (type == 565 || type == 566)
        return 4;
    if (type == 406)
        return 5;
    if (type == 407)
        return 6;
    if (type == 405)
        return 7;
    if ((type == 569 || type == 607) && vdm_NASElemTable[row].words == 82)
        return 8;
    return 0;
}

/* an element of no material with its topology and grids */
vdm_NASLibImpl::Elem newElem(int id, int row, int pid, int shape, int maxi,
                             std::vector<int> grids)
{
    vdm_NASLibImpl::Elem el;
    el.id = id;
    el.row = row;
    el.pid = pid;
    el.mid = 0;
    el.shape = shape;
    el.maxi = maxi;
    el.maxj = 0;
    el.grids = std::move(grids);
    return el;
}

/* a point element of the grids gathered */
bool addPoint(vdm_NASLibImpl* m, int row, int id, int pid, const std::vector<int>& grids)
{
    if (grids.empty() || !m->elemids.insert(id))
        return false;
    m->elems.push_back(newElem(id, row, pid, SYS_SHAPE_POINT, (int)grids.size(), grids));
    return true;
}

/* a weld of two ends: a point element of end A's grids, then end B's,
   joined at the grids ga and gb */
void addConnector(vdm_NASLibImpl* m, int row, int id, int pid, const std::vector<int>& a,
                  const std::vector<int>& b, int ga, int gb)
{
    std::vector<int> grids(a);
    grids.insert(grids.end(), b.begin(), b.end());
    if (!addPoint(m, row, id, pid, grids))
        return;
    vdm_NASLibImpl::ElemMore& el = m->elems.moreOf(m->elems.back());
    el.connector = true;
    el.enda = (int)a.size();
    el.endb = (int)b.size();
    el.cona = ga;
    el.conb = gb;
}

/* a weld as a line between two grids */
void addWeldLine(vdm_NASLibImpl* m, int row, int id, int pid, int g1, int g2)
{
    if (g1 == 0 || g2 == 0 || !m->elemids.insert(id))
        return;
    m->elems.push_back(newElem(id, row, pid, SYS_SHAPE_LINE, 0, {g1, g2}));
}

/* a heat-boundary surface of the topology given */
void addFace(vdm_NASLibImpl* m, int row, int id, int pid, int shape, int maxi, int maxj,
             int maxk, const int* nodes, int n)
{
    if (n <= 0 || isRepeat(m, id, shape))
        return;
    vdm_NASLibImpl::Elem el =
        newElem(id, row, pid, shape, maxi, std::vector<int>(nodes, nodes + n));
    el.maxj = maxj;
    el.maxk = maxk;
    el.spec = 6;
    m->elems.push_back(std::move(el));
}

/* the grid words 8..39 of an 82-word weld entry that end A and end B
   select, each end in word order: by two runs up to their first 0, by a
   count and a list, or by packed positions */
void weldEnds(const std::vector<int>& e, std::vector<int>* a, std::vector<int>* b)
{
    auto run = [&](int from, int to, std::vector<int>* out) {
        for (int k = from; k <= to && e[(size_t)k] != 0; k++)
            out->push_back(e[(size_t)k]);
    };
    if (e[23] == 0 && e[24] != 0)
    {
        run(8, 23, a);
        run(24, 39, b);
        return;
    }
    if (e[6] == 0)
    {
        /* a count of grids from the word after it, within the entry */
        auto listed = [&](int at, std::vector<int>* out) {
            int c = std::max(0, std::min(e[(size_t)at], 81 - at));
            for (int k = 0; k < c; k++)
                if (e[(size_t)(at + 1 + k)] != 0)
                    out->push_back(e[(size_t)(at + 1 + k)]);
        };
        listed(51, a);
        listed(63, b);
        return;
    }
    /* four groups per end: a count, then positions 1..32 of 6 bits each,
       four in the first word and the rest in the second */
    for (int end = 0; end < 2; end++)
    {
        bool chosen[33] = {false};
        for (int g = 0; g < 4; g++)
        {
            int at = (end == 0 ? 51 : 63) + 3 * g;
            int c = std::max(0, std::min(e[(size_t)at], 9));
            for (int j = 0; j < c; j++)
            {
                uint32_t word = (uint32_t)e[(size_t)(at + (j < 4 ? 1 : 2))];
                int pos = (int)((word >> (6 * (j < 4 ? j : j - 4))) & 63u);
                if (pos >= 1 && pos <= 32)
                    chosen[pos] = true;
            }
        }
        for (int pos = 1; pos <= 32; pos++)
            if (chosen[pos] && e[(size_t)(7 + pos)] != 0)
                (end == 0 ? a : b)->push_back(e[(size_t)(7 + pos)]);
    }
}

/* The element records whose grids come in lists or faces: rigid elements
   of the element table, welds and heat-boundary surfaces. -1 on a read
   error, 1 at the end of the table, 0 at the end of the record. */
int readSpecial(vdm_NASLibImpl* m, int row, int type, int form, int hint)
{
    vdm_NASLibio* io = m->io;
    const vdm_NASElemRow& r = vdm_NASElemTable[row];
    int len = form == 3 ? 27 : form >= 4 ? (hint ? hint : r.words) : r.words;
    if (form == 4 && len < 24)
        len = 24;
    int nread = 0, status = 0, failed = 0;
    /* an entry too short for the words the form reads is not read */
    static const int need[9] = {0, 0, 0, 0, 24, 16, 15, 3, 82};
    if (len < need[form])
        return passRecord(io);
    auto word = [&](int* w) {
        vdm_NASLibioReadData(io, w, 1, 0, &nread, &status, &failed);
        return !failed && nread == 1;
    };
    std::vector<int> e((size_t)len);
    bool extra = false, decided = false;
    for (;;)
    {
        int code = 0;
        if (!nextEntry(io, e, &status, &code))
            return code;
        std::vector<int> grids;
        int w = 0;
        if (form == 1)
        {
            /* CRBE3: the reference grid, then groups (weight, components,
               grids) up to a -3; after a -2 nothing is a grid */
            grids.push_back(e[2]);
            bool passed = false;
            int ingroup = 0;
            while (status == 0 && word(&w) && w != -3)
            {
                if (w == -2)
                    passed = true;
                if (passed)
                    continue;
                if (w == -1)
                    ingroup = 0;
                else if (ingroup++ >= 2)
                    grids.push_back(w);
            }
            addPoint(m, row, e[0], 0, grids);
        }
        else if (form == 2)
        {
            /* CRBE1: pairs up to a first word of -1; -2 and -4 pairs pass,
               after a -3 pair every pair passes */
            bool passed = false;
            int pair[2];
            while (status == 0)
            {
                vdm_NASLibioReadData(io, pair, 2, 0, &nread, &status, &failed);
                if (failed || nread < 2 || pair[0] == -1)
                    break;
                if (pair[0] == -3)
                    passed = true;
                if (!passed && pair[0] != -2 && pair[0] != -4)
                    grids.push_back(pair[0]);
            }
            addPoint(m, row, e[0], 0, grids);
        }
        else if (form == 3)
        {
            int f = e[3];
            if (f == 0 || f == 100)
            {
                std::vector<int> a, b;
                int na = e[6] / 10, nb = e[6] % 10;
                if (na > 0 && na <= 8)
                    a.assign(e.begin() + 8, e.begin() + 8 + na);
                else if (na == 0 && e[4] != 0)
                    a.push_back(e[4]);
                if (nb > 0 && nb <= 8)
                    b.assign(e.begin() + 16, e.begin() + 16 + nb);
                else if (nb == 0 && e[5] != 0)
                    b.push_back(e[5]);
                addConnector(m, row, e[0], e[1], a, b, e[4], e[5]);
            }
            else if (f == 1)
            {
                if (e[4] != 0)
                {
                    grids.push_back(e[4]);
                    if (e[5] != 0)
                        grids.push_back(e[5]);
                }
                else if (e[2] != 0)
                    grids.push_back(e[2]);
                addPoint(m, row, e[0], e[1], grids);
            }
            else if (f == 2)
                addWeldLine(m, row, e[0], e[1], e[4], e[5]);
            /* older producers write one more word after an entry */
            if (!decided && (type == 559 || type == 564) &&
                (m->variant == 2 || (m->variant == 7 && m->version < 6.0f)))
            {
                decided = true;
                int peek = 0, c = 0, bad = 0;
                vdm_NASLibioPeek(io, &peek, 1, &c, &bad);
                if (!bad && c == 1 && (unsigned)peek - 1u > 499999998u)
                    extra = true;
            }
            if (extra && status == 0 && !word(&w))
                return failed ? -1 : 0;
        }
        else if (form == 4)
        {
            /* CWELDP, CFAST: both ends' grids up to their first 0 */
            std::vector<int> a, b;
            for (int k = 8; k < 16 && e[(size_t)k] != 0; k++)
                a.push_back(e[(size_t)k]);
            for (int k = 16; k < 24 && e[(size_t)k] != 0; k++)
                b.push_back(e[(size_t)k]);
            addConnector(m, row, e[0], e[1], a, b, e[4], e[5]);
        }
        else if (form == 5 || form == 6)
        {
            /* CHBDYG: a surface of its type on up to eight grids; CHBDYP: a
               point or a line of two grids and a middle one */
            int g[8], n = 0, shape = 0, maxi = 0, maxj = 0, maxk = 0, nodes[16];
            int count = 0;
            if (form == 5)
            {
                for (int k = 8; k < 16 && e[(size_t)k] != 0; k++)
                    g[n++] = e[(size_t)k];
                if (n > 0)
                    count = vdm_NASFilRigidTopology(0, e[2], n, g, &shape, &maxi, &maxj, &maxk,
                                                    nodes);
            }
            else
            {
                if (e[5] != 0)
                {
                    g[n++] = e[5];
                    if (e[6] != 0)
                        g[n++] = e[6];
                }
                if (n > 0)
                    count = vdm_NASFilLineTopology(0, e[2], n, g, e[10], &shape, &maxi, &maxj,
                                                   nodes);
            }
            addFace(m, row, e[0], form == 6 ? e[1] : 0, shape, maxi, maxj, maxk, nodes, count);
        }
        else if (form == 7)
            m->sides.push_back({e[0], e[1], e[2]});
        else
        {
            /* the 82-word weld: a line of words 8 and 9, or of its two ends,
               or of the grids of words 4 and 5 when the ends hold none */
            if (e[2] == -1)
                addWeldLine(m, row, e[0], e[1], e[8], e[9]);
            else
            {
                std::vector<int> a, b;
                weldEnds(e, &a, &b);
                if (!a.empty() || !b.empty())
                    addConnector(m, row, e[0], e[1], a, b, e[4], e[5]);
                else
                    addWeldLine(m, row, e[0], e[1], e[4], e[5]);
            }
        }
        if (failed)
            return -1;
        if (status == 2)
            return 1;
        if (status == 1)
            return 0;
    }
}

/* Surfaces on sides of elements of the table, once all of them are in: a
   side the element does not have, or an element the table lacks, makes
   nothing. */
void enterSideFaces(vdm_NASLibImpl* m)
{
    if (m->sides.empty())
        return;
    int row = vdm_NASElemTableFind("CHBDYE");
    std::unordered_map<int, size_t> byid;
    for (size_t i = m->elems.size(); i-- > 0;)
        byid[m->elems[i].id] = i;
    std::vector<int> nodes(64);
    std::vector<std::array<int, 3>> sides;
    sides.swap(m->sides);
    for (const auto& s : sides)
    {
        auto it = byid.find(s[1]);
        if (it == byid.end() || row < 0)
            continue;
        int shape = 0, maxi = 0, maxj = 0, maxk = 0, n = 0;
        {
            const vdm_NASLibImpl::ElemRec& e = m->elems[it->second];
            n = vdm_NASFilSideTopology(vdm_NASElemTable[e.row].feature, e.shape, e.maxi, e.maxj,
                                       e.grids.data(), (int)e.grids.size(), 0, s[2], &shape,
                                       &maxi, &maxj, &maxk, nodes.data());
        }
        addFace(m, row, s[0], 0, shape, maxi, maxj, maxk, nodes.data(), n);
    }
}

/* capacity for more entries, at least doubling */
bool readGeom2Records(vdm_NASLibImpl* m)
{
    vdm_NASLibio* io = m->io;
    int nread = 0, status = 0, failed = 0;
    for (;;)
    {
        int key[3] = {0, 0, 0};
        vdm_NASLibioReadData(io, key, 3, 0, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
        if (status == 1)
            continue;
        if (key[2] == 65535)
            continue;
        int type = 0, variant = 0, hint = 0;
        vdm_NASLib_DecodeKey(key, &type, &variant, &hint);
        if (type == 105)
        {
            /* grid ids of a grid-point table whose coordinates are still to
               come name every point already */
            const bool take = m->gridsource != 2;
            int per = hint ? hint : 1;
            std::vector<int> e((size_t)per);
            for (;;)
            {
                vdm_NASLibioReadData(io, e.data(), per, 0, &nread, &status, &failed);
                if (failed)
                    return false;
                if (status == 2)
                    return true;
                if (nread == per && take && e[0] != 0 && m->gridids.insert(e[0]))
                    m->spoints.push_back(e[0]);
                if (status == 1)
                    break;
            }
            continue;
        }
        int row = type == 0 ? vdm_NASElemTableFindKey(key[0], 0, 1)
                            : vdm_NASElemTableFindKey(type, m->variant, 0);
        ElemLayout lay = row >= 0 ? elemLayout(row, type, m->variant) : ElemLayout{false, 0, 0, 0};
        /* a plane or axisymmetric kind makes the model two-dimensional; the
           first such kind is the model's */
        if (row >= 0 && vdm_NASElemTable[row].twod != 0)
        {
            m->planar = true;
            m->extraelemflags |= 0x20;
            if (m->planekind == 0)
                m->planekind = vdm_NASElemTable[row].twod;
        }
        int special = row >= 0 ? specialForm(row, type) : 0;
        if (special)
        {
            int r = readSpecial(m, row, type, special, hint);
            if (r < 0)
                return false;
            if (r > 0)
                return true;
            continue;
        }
        if (lay.ok)
        {
            const vdm_NASElemRow& r = vdm_NASElemTable[row];
            int n = 0;
            vis_ElemNodeNum(r.shape, r.maxi, r.maxj, r.maxk, &n);
            lay.nodes = n;
            lay.plain = plainRow(row, type);
            shellSlots(type, &lay.th, &lay.zo, &lay.tf, &lay.mc, &lay.corners, &lay.longer);
            int len = hint ? hint : r.words;
            lay.tflen = hint ? 0 : r.words;
            /* shell records whose entries may be longer than the table's:
               linear shells by their grid words, quadratic ones by the
               words after the first entry */
            bool shell = !hint && (type == 177 || type == 282 || type == 367 || type == 385);
            bool shell8 = !hint && (type == 326 || type == 327);
            /* every word an entry is read for: the grids and, for the
               beams, the orientation words */
            int need = lay.first + n;
            if (type == 180 || type == 298 || type == 60 || type == 104)
                need = std::max(need, 8);
            if (type == 261)
                need = std::max(need, 10);
            if (strcmp(r.card, "CONM1") == 0)
                need = std::max(need, 24);
            if (strcmp(r.card, "CONM2") == 0)
                need = std::max(need, 13);
            if (strcmp(r.card, "CONROD") == 0)
                need = std::max(need, 8);
            if (scalarRow(row))
                need = std::max(need, r.words);
            need = std::max(need, lay.pid + 1);
            need = std::max(need, lay.mid + 1);
            if (len >= need)
            {
                /* room for the entries the loaded record holds at once:
                   growing entry by entry moves the whole list many times */
                int left = m->io->recwords - m->io->cursor;
                if (left > len)
                {
                    size_t more = (size_t)(left / len);
                    m->elemids.reserve(m->elemids.size() + more);
                    if (type == 177 || type == 282 || type == 326 || type == 327 || type == 367 ||
                        type == 385)
                    {
                        size_t room = fileRoom(io, len);
                        if (m->wide)
                        {
                            vdm_NASGrowList(m->thick, more, room);
                            vdm_NASGrowList(m->matorients, more, room);
                        }
                    }
                }
                std::vector<int> e((size_t)len + 1);
                /* entries read nothing through the reader's deliveries
                   (as the own values of rods and masses do) are taken
                   where they lie */
                const bool inplace = !m->wide && !(r.feature == 9 || r.feature == 13 ||
                                                   (r.feature == 4 && r.spec == 1));
                for (;;)
                {
                    if (inplace && !shell && !shell8)
                    {
                        int count = 0;
                        if (const int* w = vdm_NASLibioTakeEntries(io, len, &count))
                        {
                            for (int k = 0; k < count; k++)
                                addElem(m, row, type, lay, w + (size_t)k * len, len);
                            continue;
                        }
                    }
                    vdm_NASLibioReadData(io, e.data(), len, 0, &nread, &status, &failed);
                    if (failed)
                        return false;
                    if (status == 2)
                        return true;
                    if ((shell || shell8) && nread == len)
                    {
                        int longer =
                            shell ? shellLength(io, e, len, n) : quadShellLength(io, len, r.words);
                        shell = shell8 = false;
                        /* the entry read so far is the head of the
                           longer one: the rest follows directly (a mark
                           taken before the record was loaded cannot be
                           returned to) */
                        if (longer != len && status == 0)
                        {
                            if (e.size() < (size_t)longer + 1)
                                e.resize((size_t)longer + 1);
                            int more = 0;
                            vdm_NASLibioReadData(io, e.data() + len, longer - len, 0, &more,
                                                 &status, &failed);
                            if (failed)
                                return false;
                            if (status == 2)
                                return true;
                            len = longer;
                            nread += more;
                        }
                    }
                    if (nread == len)
                        addElem(m, row, type, lay, e.data(), len);
                    if (status == 1)
                        break;
                }
                continue;
            }
        }
        vdm_NASLibioReadData(io, nullptr, 0, 1, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
    }
}

/* an element table, then the surfaces on sides of its elements */
bool readGeom2(vdm_NASLibImpl* m)
{
    if (!readGeom2Records(m))
        return false;
    enterSideFaces(m);
    return true;
}

void reals(vdm_NASLibio* io, int index, int n, double* out)
{
    vdm_NASLibioGetDouble(io, index, n, out);
}

/* a double of two 4-byte words as the file lays them */
double wordsDouble(const int* w, int swap)
{
    uint64_t lo = (uint32_t)w[swap ? 1 : 0];
    uint64_t hi = (uint32_t)w[swap ? 0 : 1];
    uint64_t u = (hi << 32) | lo;
    double d;
    memcpy(&d, &u, 8);
    return d;
}

/* A double made of two 4-byte words as the record input delivered them. */
double pairDouble(vdm_NASLibio* io, int index, int swap)
{
    int w[2];
    vdm_NASLibioGetInteger(io, index, 2, w);
    return wordsDouble(w, swap);
}

int readCord(vdm_NASLibImpl* m, int type, int variant, int hint);
bool opensSuperelement(const char* name);

/* The boundary grids of the superelements (453: an entry naming the
   superelement, then pairs whose second word is a grid, up to a pair
   starting with -1) and their placement (457: the superelement, three of
   its grids and the three grids of this model they go to). -1 on a read
   error, 1 at the end of the table, else 0. */
int readSuperelements(vdm_NASLibImpl* m, int kind, int hint)
{
    vdm_NASLibio* io = m->io;
    int per = hint ? hint : (kind == 453 ? 8 : 7);
    int nread = 0, status = 0, failed = 0;
    if (per < (kind == 453 ? 1 : 7))
        return passRecord(io);
    std::vector<int> e((size_t)per);
    for (;;)
    {
        int code = 0;
        if (!nextEntry(io, e, &status, &code))
            return code;
        if (kind == 453)
        {
            /* a list given again replaces the earlier one */
            std::vector<int>& list = m->selists[e[0]];
            list.clear();
            while (status == 0)
            {
                int pair[2];
                vdm_NASLibioReadData(io, pair, 2, 0, &nread, &status, &failed);
                if (failed)
                    return -1;
                if (nread < 2 || pair[0] == -1)
                    break;
                int g = pair[1] == INT_MIN ? 0 : std::abs(pair[1]);
                if (g != 0)
                    list.push_back(g);
            }
        }
        else
        {
            if (!m->selists.count(e[0]))
                m->selists[e[0]] = {e[4], e[5], e[6]};
            m->seplace.push_back({e[0], e[1], e[2], e[3], e[4], e[5], e[6]});
        }
        if (status == 2)
            return 1;
        if (status == 1)
            return 0;
    }
}

bool readGeom1(vdm_NASLibImpl* m)
{
    vdm_NASLibio* io = m->io;
    int nread = 0, status = 0, failed = 0;
    for (;;)
    {
        int key[3] = {0, 0, 0};
        vdm_NASLibioReadData(io, key, 3, 0, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
        if (status == 1)
            continue;
        /* a filler key: the next three words are the next key */
        if (key[2] == 65535)
            continue;
        int type = 0, variant = 0, hint = 0;
        vdm_NASLib_DecodeKey(key, &type, &variant, &hint);
        if (key[2] == 453 || key[2] == 457)
        {
            int r = readSuperelements(m, key[2], hint);
            if (r != 0)
                return r > 0;
            continue;
        }
        if (type >= 5 && type <= 10)
        {
            int r = readCord(m, type, variant, hint);
            if (r != 0)
                return r > 0;
            continue;
        }
        int need = variant == 2 ? 10 : 7;
        int per = hint ? hint : (variant == 2 ? 10 : 8);
        if (type == 1 && per >= need)
        {
            /* grids of a grid-point table already read stand */
            bool take = m->gridsource != 2 && m->gridsource != 3;
            bool took = false;
            std::vector<int> e((size_t)per);
            /* what holds for every entry of the record, worked out once
               (the stores of each grid could change it for all the
               compiler knows) */
            const bool single = !m->wide && variant != 2;
            const int cdix = (m->wide || variant != 2) ? 5 : 8;
            const bool hascd = cdix < per;
            auto grid = [&, single, cdix, hascd](const int* w) {
                took = true;
                vdm_NASLibImpl::Grid g;
                g.id = w[0];
                g.cp = w[1];
                if (single)
                    for (int k = 0; k < 3; k++)
                    {
                        /* the delivery's own words: floats in machine order */
                        float f;
                        memcpy(&f, &w[(size_t)(2 + k)], 4);
                        g.x[k] = f;
                    }
                else if (m->wide || variant != 2)
                    reals(io, 2, 3, g.x);
                else
                    for (int k = 0; k < 3; k++)
                        g.x[k] = pairDouble(io, 2 + 2 * k, m->swap);
                g.kind = 1;
                if (g.cp == -1)
                {
                    /* a scalar point has no place: the origin */
                    g.kind = 2;
                    g.cp = 0;
                    g.x[0] = g.x[1] = g.x[2] = 0.0;
                }
                /* results at grids with a displacement system name it */
                const int cd = hascd ? w[(size_t)cdix] : 0;
                if (g.kind == 1 && cd > 0)
                    m->nodesys = true;
                if (g.kind == 1)
                {
                    g.cd = cd > 0 ? cd : 0;
                    g.ps = cdix + 1 < per && w[(size_t)cdix + 1] > 0 ? w[(size_t)cdix + 1] : 0;
                }
                /* a grid repeated by a later table of the family keeps
                   its first definition */
                if (g.id >= 0 && m->gridids.insert(g.id))
                {
                    if (m->grids.size() == m->grids.capacity())
                        vdm_NASGrowList(m->grids, 1, fileRoom(io, per));
                    m->grids.push_back(g);
                    if (g.kind == 1 && hascd && cd == -1)
                        m->fluidgrids.insert(g.id);
                }
            };
            /* grids of 4-byte words need no delivery: taken where they lie */
            const bool inplace = !m->wide && variant != 2;
            /* room for as many grids as the rest of the file could hold, up
               to a few million: a large list then never moves (room not
               written to costs no memory) */
            if (take && m->grids.empty())
                vdm_NASReserve(m->grids, std::min(fileRoom(io, per), (size_t)1 << 22));
            for (;;)
            {
                if (inplace)
                {
                    int count = 0;
                    if (const int* at = vdm_NASLibioTakeEntries(io, per, &count))
                    {
                        for (int k = 0; take && k < count; k++)
                            grid(at + (size_t)k * per);
                        continue;
                    }
                }
                vdm_NASLibioReadData(io, e.data(), per, 0, &nread, &status, &failed);
                if (failed)
                    return false;
                if (status == 2)
                {
                    if (took)
                        m->gridsource = 1;
                    return true;
                }
                if (nread == per && take)
                    grid(e.data());
                if (status == 1)
                    break;
            }
            if (took)
                m->gridsource = 1;
            continue;
        }
        vdm_NASLibioReadData(io, nullptr, 0, 1, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
    }
}

/* NASTRAN types 1..3 map to the kit's rectangular, cylindrical and
   spherical systems, 7 to spherical; 4, 5, 6 and 8 have no kit form (0);
   anything else is not a type (-1). */
int kitType(int type)
{
    static const int table[8] = {1, 2, 4, 0, 0, 0, 4, 0};
    if (type < 1 || type > 8)
        return -1;
    return table[type - 1];
}

/* the system of this id, made when absent, (re)defined with the kit type;
   it knows the table so that systems given in other systems resolve */
vis_CoordSys* systemOf(vdm_NASLibImpl* m, int id, int kt)
{
    void* v = nullptr;
    vsy_HashTableLookup(m->systems, id, &v);
    vis_CoordSys* cs = (vis_CoordSys*)v;
    if (!cs)
    {
        cs = vis_CoordSysBegin();
        if (!cs)
            return nullptr;
        vis_CoordSysSetId(cs, id);
        vsy_HashTableInsert(m->systems, id, cs);
    }
    /* a type the kit has no form for is none it can be given: the system
       keeps the kit's own (rectangular) and takes its origin and axes */
    if (kt > 0)
        vis_CoordSysDef(cs, kt);
    vis_CoordSysSetObject(cs, 1020, m->systems);
    return cs;
}

/* the older layout passes over the types without a kit form, the layout of
   two records defines them too, with none */
void defineSystem(vdm_NASLibImpl* m, int id, int type, const double v[12], bool older)
{
    if (older && (type < 1 || type > 3))
        return;
    int kt = kitType(type);
    if (kt < 0)
        return;
    vis_CoordSys* cs = systemOf(m, id, kt);
    /* the nine values are the local axes, column by column */
    if (cs)
        vis_CoordSysSetOriginTriad(cs, v, v + 3);
}

/* the triad of a NASTRAN system: A the origin, B on the z axis, C in the
   xz plane */
const int kTriadKind = 2;

/* CORD1R/C/S and CORD2R/C/S of a GEOM1 table; a NASTRAN type other than
   1..3 has no kit form and the entry is passed over, and the basic system
   cannot be redefined. Returns -1 on a read error, 1 at the end of the
   table, else 0. */
int readCord(vdm_NASLibImpl* m, int type, int variant, int hint)
{
    vdm_NASLibio* io = m->io;
    bool cord1 = type <= 7;
    int need = cord1 ? 6 : (variant == 2 && !m->wide ? 22 : 13);
    int per = hint ? hint : need;
    if (per < need)
        return passRecord(io);
    std::vector<int> e((size_t)per);
    for (;;)
    {
        int nread = 0, status = 0, failed = 0;
        vdm_NASLibioReadData(io, e.data(), per, 0, &nread, &status, &failed);
        if (failed)
            return -1;
        if (status == 2)
            return 1;
        if (nread == per && e[0] > 0 && e[1] >= 1 && e[1] <= 3)
        {
            int kt = kitType(e[1]);
            vis_CoordSys* cs = systemOf(m, e[0], kt);
            if (cs && cord1)
                vis_CoordSysSetGids(cs, kTriadKind, e[3], e[4], e[5]);
            else if (cs)
            {
                double x[9];
                if (m->wide || variant != 2)
                    reals(io, 4, 9, x);
                else
                    for (int k = 0; k < 9; k++)
                        x[k] = pairDouble(io, 4 + 2 * k, m->swap);
                vis_CoordSysSetPointsdv(cs, kTriadKind, x, x + 3, x + 6, e[3]);
            }
        }
        if (status == 1)
            return 0;
    }
}

bool readCSTM(vdm_NASLibImpl* m, const int trailer[7])
{
    vdm_NASLibio* io = m->io;
    int nread = 0, status = 0, failed = 0;
    if (trailer[3] == 0 && trailer[4] == 0)
    {
        for (;;)
        {
            int e[14];
            vdm_NASLibioReadData(io, e, 14, 0, &nread, &status, &failed);
            if (failed)
                return false;
            if (status == 2)
                return true;
            if (nread == 14)
            {
                double v[12];
                reals(io, 2, 12, v);
                defineSystem(m, e[0], e[1], v, true);
            }
            if (status == 1 || nread < 14)
                break;
        }
        return skipBlock(io);
    }
    int nsys = trailer[2];
    if ((int64_t)trailer[5] != (int64_t)12 * nsys || trailer[6] != 0 || nsys <= 0)
        return skipBlock(io);
    std::vector<int> entries;
    for (int i = 0; i < nsys; i++)
    {
        int e[4];
        vdm_NASLibioReadData(io, e, 4, 0, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
        if (nread == 4)
            entries.insert(entries.end(), e, e + 4);
        if (status == 1)
            break;
    }
    if (status == 0)
    {
        vdm_NASLibioReadData(io, nullptr, 0, 1, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
    }
    bool single = !m->wide && trailer[4] == 1;
    int per = (m->wide || single) ? 1 : 2;
    std::vector<double> values;
    /* the words of a record read as floats, kept to be taken as doubles */
    std::vector<int> words;
    for (;;)
    {
        int w[2];
        vdm_NASLibioReadData(io, w, per, 0, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            break;
        if (nread == per)
        {
            double d;
            if (per == 2)
                d = pairDouble(io, 0, m->swap);
            else
                reals(io, 0, 1, &d);
            values.push_back(d);
            if (single)
                words.push_back(w[0]);
        }
        if (status == 1)
            break;
    }
    /* a trailer that says single precision over values written as doubles:
       the first system's directions, read as floats, are no cosines */
    bool cosines = true;
    for (size_t k = 3; k < 12 && k < values.size(); k++)
        cosines = cosines && !(values[k] < -1.0 || values[k] > 1.0);
    if (single && !cosines)
    {
        values.clear();
        for (size_t k = 0; k + 1 < words.size(); k += 2)
            values.push_back(wordsDouble(&words[k], m->swap));
    }
    for (size_t i = 0; i + 3 < entries.size(); i += 4)
    {
        int64_t pos = entries[i + 3];
        if (pos < 1 || pos - 1 + 12 > (int64_t)values.size())
            continue;
        defineSystem(m, entries[i], entries[i + 1], &values[(size_t)(pos - 1)], false);
    }
    return status == 2 || skipBlock(io);
}

/* Entries of 7 words (single precision coordinates, or doubles in 8-byte
   files) or, when the trailer says so, 10 words with double coordinates. */

bool readGPDT(vdm_NASLibImpl* m, const int trailer[7])
{
    vdm_NASLibio* io = m->io;
    /* the trailer settles the precision when it says 10 words; otherwise
       the first entry does: single precision when its systems and the
       next entry's first words look like systems and ids, else the low
       half of a double stands where the systems would be */
    bool settled = m->wide || trailer[2] == 10;
    bool dbl = !m->wide && trailer[2] == 10 && trailer[4] == 2;
    int per = dbl ? 10 : 7;
    /* grids of GEOM1 or of an earlier grid-point table stand */
    bool take = m->gridsource != 1 && m->gridsource != 3;
    int nread = 0, status = 0, failed = 0;
    auto within = [](int v, int lo) { return v >= lo && v <= 499999999; };
    for (;;)
    {
        int e[10];
        vdm_NASLibioReadData(io, e, per, 0, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
        bool fromwords = false;
        if (!settled && nread == per)
        {
            settled = true;
            int peek[2] = {0, 0}, c = 0, bad = 0;
            if (status == 0)
                vdm_NASLibioPeek(io, peek, 2, &c, &bad);
            bool single = within(e[5], -1) && within(e[6], 0) &&
                          (c == 0 || (c == 2 && within(peek[0], 1) && within(peek[1], -1)));
            if (!single && status == 0)
            {
                int more = 0;
                vdm_NASLibioReadData(io, e + 7, 3, 0, &more, &status, &failed);
                if (failed)
                    return false;
                if (status == 2)
                    return true;
                if (more == 3)
                {
                    dbl = true;
                    per = 10;
                    nread = 10;
                    fromwords = true;
                }
            }
        }
        if (nread == per && take)
        {
            vdm_NASLibImpl::Grid g;
            g.id = e[0];
            g.kind = e[1] == -1 ? 2 : 1;
            g.cp = e[1] < 0 ? 0 : e[1];
            if (dbl)
                for (int k = 0; k < 3; k++)
                    g.x[k] = fromwords ? wordsDouble(e + 2 + 2 * k, m->swap)
                                       : pairDouble(io, 2 + 2 * k, m->swap);
            else
                reals(io, 2, 3, g.x);
            /* the systems follow the coordinates */
            const int cd = e[dbl ? 8 : 5], ps = e[dbl ? 9 : 6];
            if (g.kind == 1)
            {
                g.cd = cd > 0 ? cd : 0;
                g.ps = ps > 0 ? ps : 0;
                m->nodesys = m->nodesys || cd > 0;
            }
            m->gpdt.push_back(g);
        }
        if (status == 1)
            break;
    }
    if (take)
        m->gridsource = 3;
    return skipBlock(io);
}

/* Reads whole records of integers into out, n words at a time, until the
   end of the logical record (status 1) or of the block (status 2). */
bool readInts(vdm_NASLibio* io, std::vector<int>& out, int* status)
{
    int chunk[1024];
    for (;;)
    {
        int nread = 0, failed = 0;
        vdm_NASLibioReadData(io, chunk, 1024, 0, &nread, status, &failed);
        if (failed)
            return false;
        out.insert(out.end(), chunk, chunk + nread);
        if (*status != 0)
            return true;
        if (nread < 1024)
            return false;
    }
}

/* GPL: record 1 the grid ids in node order, record 2 pairs we have no use
   for. An id of 0 or below is no grid: "Improper Id". */
bool readGPL(vdm_NASLibImpl* m)
{
    vdm_NASLibio* io = m->io;
    bool take = m->gridsource != 1 && m->gridsource != 3;
    std::vector<int> ids;
    int status = 0;
    if (!readInts(m->io, ids, &status))
        return false;
    if (status == 1 && !skipBlock(io))
        return false;
    if (!take)
        return true;
    for (int id : ids)
        if (id <= 0)
        {
            m->improper = true;
            return true;
        }
    m->tableids.swap(ids);
    m->gridsource = m->gridsource == 2 ? 3 : 2;
    return true;
}

/* BGPDT: one record of points in the basic system, in node order; the
   layout follows trailer word 5: 9 words (id, single coordinates), 12
   words (id, double coordinates) or 4 words without ids. Word 1 is the
   displacement system, -1 for a scalar point. */
bool readBGPDT(vdm_NASLibImpl* m, const int trailer[7])
{
    vdm_NASLibio* io = m->io;
    m->bgpdtseen = true;
    bool take = m->gridsource != 1 && m->gridsource != 3;
    int layout = trailer[4];
    int per = layout == 1 ? 9 : layout == 2 ? 12 : 4;
    bool withids = layout == 1 || layout == 2;
    int nread = 0, status = 0, failed = 0;
    std::vector<vdm_NASLibImpl::Grid> points;
    for (;;)
    {
        int e[12];
        vdm_NASLibioReadData(io, e, per, 0, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            break;
        if (nread == per && take)
        {
            vdm_NASLibImpl::Grid g;
            g.id = withids ? e[2] : 0;
            g.kind = e[0] == -1 ? 2 : 1;
            g.cp = 0;
            if (!withids)
                reals(io, 1, 3, g.x);
            else if (layout == 1 || m->wide)
                reals(io, 6, 3, g.x);
            else
                for (int k = 0; k < 3; k++)
                    g.x[k] = pairDouble(io, 6 + 2 * k, m->swap);
            if (g.kind == 2)
                g.x[0] = g.x[1] = g.x[2] = 0.0;
            else if (e[0] > 0)
            {
                g.cd = e[0];
                m->nodesys = true;
            }
            points.push_back(g);
        }
        if (status == 1)
            break;
    }
    if (status != 2 && !skipBlock(io))
        return false;
    if (!take)
        return true;
    m->bgpdt.swap(points);
    if (withids)
    {
        m->tableids.clear();
        for (const auto& g : m->bgpdt)
            m->tableids.push_back(g.id);
    }
    m->gridsource = (withids || m->gridsource != 0) ? 3 : 2;
    return true;
}

/* EQEXIN: record 1 pairs of grid id and the solver's internal number,
   which is the node index of the grid-point tables; record 2 (the
   degree-of-freedom codes) is not needed. Files that give their grids
   only through GPDT name them here. */
bool readEQEXIN(vdm_NASLibImpl* m)
{
    std::vector<int> pairs;
    int status = 0;
    if (!readInts(m->io, pairs, &status))
        return false;
    if (status == 1 && !skipBlock(m->io))
        return false;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] > 0 && pairs[i + 1] > 0)
            m->eqexin.emplace(pairs[i + 1], pairs[i]);
    return true;
}



/* Systems given on grids or in other systems are built once the nodes
   stand (with the coordinates as the file gives them); then grids given in
   a local system move into the basic one. A system that cannot be built
   (a missing grid or reference, a loop of references) leaves its grids
   where they are. */
void placeInSystems(vdm_NASLibImpl* m, const std::vector<int>& ids, std::vector<double>& x)
{
    int numsys = 0;
    vsy_HashTableCount(m->systems, &numsys);
    int n = (int)ids.size();
    if (numsys == 0 || n == 0)
        return;
    vis_IdTran* tran = vis_IdTranBegin();
    vis_GridFun* gf = vis_GridFunBegin();
    if (tran && gf)
    {
        vis_IdTranSetIdEnts(tran, n, ids.data(), nullptr);
        vis_ConnectGridFun(m->connect, gf);
        int status = 0;
        vdm_CoordSysResolveAll(m->systems, tran, gf, &status);
        for (int i = 0; i < n; i++)
        {
            const vdm_NASLibImpl::Grid& g = m->grids[(size_t)i];
            if (g.cp <= 0 || g.kind != 1)
                continue;
            void* v = nullptr;
            vsy_HashTableLookup(m->systems, g.cp, &v);
            int resolved = 0;
            if (v)
                vis_CoordSysResolve((vis_CoordSys*)v, &resolved);
            if (!resolved)
                continue;
            double* xi = &x[(size_t)i * 3];
            vis_CoordSysLocalToGlobaldv((vis_CoordSys*)v, g.x, xi);
            /* the array form sets coordinates only once */
            vis_ConnectSetCoordsdv(m->connect, i + 1, xi);
        }
        /* the systems keep no pointer to what is freed here */
        int key = 0;
        void* v = nullptr;
        vsy_HashTableInitIter(m->systems);
        for (vsy_HashTableNextIter(m->systems, &key, &v); v;
             vsy_HashTableNextIter(m->systems, &key, &v))
        {
            vis_CoordSysSetObject((vis_CoordSys*)v, 2110, nullptr);
            vis_CoordSysSetObject((vis_CoordSys*)v, 2070, nullptr);
        }
    }
    if (gf)
        vis_GridFunEnd(gf);
    if (tran)
        vis_IdTranEnd(tran);
}

/* the rigid elements of the constraint tables join the elements: points
   of all their grids, or the row's line or triangle */
void addRigids(vdm_NASLibImpl* m)
{
    for (const auto& rg : m->geom4.rigids)
    {
        const vdm_NASElemRow& r = vdm_NASElemTable[rg.row];
        vdm_NASLibImpl::Elem el =
            newElem(rg.id, rg.row, 0, r.shape,
                    r.shape == SYS_SHAPE_POINT ? (int)rg.grids.size() : r.maxi, rg.grids);
        int n = 0;
        vis_ElemNodeNum(el.shape, el.maxi, 0, 0, &n);
        if (n != (int)el.grids.size() || n == 0)
            continue;
        if (isRepeat(m, el.id, el.shape))
            continue;
        m->elems.push_back(std::move(el));
    }
}

/* one constraint of a grid: every degree of freedom the code's digits
   name, all six for a code of 0; a grid that is no node is passed over */
void constrain(vdm_NASLibImpl* m, int sid, int grid, int comp, int kind, double value,
               vsy_HashTable* cases = nullptr)
{
    auto it = m->nodeindex.find(grid);
    if (it == m->nodeindex.end())
        return;
    vis_RCase* rc = nullptr;
    vdm_RCaseHashGet(cases ? cases : m->rcase, sid, &rc);
    if (!rc)
        return;
    double v[2] = {value, 0.0};
    if (comp <= 0)
        comp = 123456;
    for (int c = comp; c > 0; c /= 10)
    {
        int d = c % 10;
        if (d >= 1 && d <= 6)
            vis_RCaseSetSPCdv(rc, it->second, d, kind, v, 0);
    }
}

/* the EDT sets of the ids that are nodes (elements), named "SET1-%d" and
   "GROUP-%d"; a group's grid set first */
/* The ids of a GROUP's THRU/BY list that the model has, in list order. A
   range walks the model's sorted ids where that is shorter, so that
   "1 THRU 2000000000" costs what the model holds. */
std::vector<int> groupIdsInModel(const std::vector<int>& v, const std::vector<int>& known)
{
    struct Walk
    {
        const std::vector<int>& known;
        std::vector<int> out;
    } w{known, {}};
    vis_IdTranWalkThruBy(
        (int)v.size(), v.data(),
        [](int id, int last, int step, void* data)
        {
            Walk& w = *(Walk*)data;
            auto lo = std::lower_bound(w.known.begin(), w.known.end(), id);
            auto hi = std::upper_bound(lo, w.known.end(), last);
            if (((int64_t)last - id) / step + 1 <= hi - lo)
            {
                for (int64_t k = id; k <= last; k += step)
                    if (std::binary_search(lo, hi, (int)k))
                        w.out.push_back((int)k);
            }
            else
                for (auto it = lo; it != hi; ++it)
                    if (((int64_t)*it - id) % step == 0)
                        w.out.push_back(*it);
        },
        &w);
    return w.out;
}

void meshCounts(const vdm_NASLibImpl* m, int* nn, int* ne);

void buildSets(vdm_NASLibImpl* m)
{
    vis_Connect* c = m->connect;
    int nn = 0, ne = 0;
    meshCounts(m, &nn, &ne);
    /* the element ids are looked up only when a set or bolt lists
       elements */
    bool elemsets = false, elembolts = false;
    for (const vdm_NASOP2Set& s : m->edtsets)
        elemsets = elemsets || s.haselems;
    for (const auto& b : m->bolts)
        elembolts = elembolts || b.kind == 3;
    std::unordered_set<int> elemids;
    std::vector<int> elemorder; /* the ids in the model's order */
    for (int i = 1; elemsets && i <= ne; i++)
    {
        int id = 0;
        vis_ConnectElemAssoc(c, 10, 1, &i, &id);
        if (elemids.insert(id).second)
            elemorder.push_back(id);
    }
    /* bolts: the bolt id of each node (element) they hold, by index, in
       a translation named after the bolt qualifier */
    std::unordered_map<int, int> elemindex;
    for (int i = 1; elembolts && i <= ne; i++)
    {
        int id = 0;
        vis_ConnectElemAssoc(c, 10, 1, &i, &id);
        elemindex.emplace(id, i);
    }
    for (int pass = 0; pass < 2 && !m->bolts.empty(); pass++)
    {
        bool nodes = pass == 0;
        vis_IdTran* t = nullptr;
        for (const auto& b : m->bolts)
        {
            if (b.kind != (nodes ? 2 : 3))
                continue;
            if (!t)
            {
                t = vis_IdTranBegin();
                if (!t)
                    break;
                vis_IdTranDef(t, nodes ? nn : ne);
                vis_IdTranSetEntType(t, nodes ? 1 : 4, 0);
                vis_IdTranSetQualCode(t, 145);
            }
            for (int id : b.ids)
            {
                int ix = 0;
                if (nodes)
                {
                    auto it = m->nodeindex.find(id);
                    ix = it == m->nodeindex.end() ? 0 : it->second;
                }
                else
                {
                    auto it = elemindex.find(id);
                    ix = it == elemindex.end() ? 0 : it->second;
                }
                if (ix > 0)
                    vis_IdTranSetId(t, ix, b.id);
            }
        }
        if (t)
        {
            char name[64] = "";
            vdm_DatasetQualName(145, name);
            vsy_DictionaryInsert(nodes ? m->idlists : m->elemlists, name, t);
        }
    }
    std::vector<int> knowngrids, knownelems; /* sorted, made when a GROUP needs them */
    for (const vdm_NASOP2Set& s : m->edtsets)
        for (int pass = 0; pass < 2; pass++)
        {
            bool grids = pass == 0;
            if (grids ? !s.hasgrids : !s.haselems)
                continue;
            std::vector<int> ids;
            if (grids ? s.allgrids : s.allelems)
            {
                if (grids)
                    for (const auto& g : m->grids)
                        ids.push_back(g.id);
                else
                    ids = elemorder;
            }
            else if (s.group)
            {
                std::vector<int>& known = grids ? knowngrids : knownelems;
                if (known.empty())
                {
                    if (grids)
                        m->nodeindex.keys(known);
                    else
                        known = elemorder;
                    std::sort(known.begin(), known.end());
                }
                ids = groupIdsInModel(grids ? s.grids : s.elems, known);
            }
            else
                ids = s.grids;
            vis_IdTran* t = vis_IdTranBegin();
            if (!t)
                continue;
            vis_IdTranSetEntType(t, grids ? 1 : 4, 0);
            vis_IdTranSetTag(t, s.id);
            char name[32];
            snprintf(name, sizeof name, s.group ? "GROUP-%d" : "SET1-%d", s.id);
            vis_IdTranSetName(t, name);
            for (int id : ids)
                if (grids ? m->nodeindex.count(id) != 0 : elemids.count(id) != 0)
                    vis_IdTranAddId(t, id);
            /* a GROUP and a SET1 of one id have different names; a second
               set of one name replaces the first */
            vsy_Dictionary* lists = grids ? m->idlists : m->elemlists;
            void* old = nullptr;
            vsy_DictionaryLookup(lists, name, &old);
            if (old)
                vis_IdTranEnd((vis_IdTran*)old);
            vsy_DictionaryInsert(lists, name, t);
        }
}

/* Solution properties of the subcases, the parameters on the first, the
   case control sets split into sets of nodes and of elements, the general
   properties and the units. */
void buildAnalysis(vdm_NASLibImpl* m, const std::unordered_set<int>& elemids)
{
    const vdm_NASOP2Case& c = m->cases;
    m->gprop = vis_GPropBegin();
    /* what the file's header says of it */
    if (m->gprop)
    {
        char date[64];
        snprintf(date, sizeof date, "%02d/%02d/%02d", m->date[0], m->date[1], m->date[2]);
        vis_GPropSetValuei(m->gprop, 2, VDM_NASTRAN_OUTPUT2);
        vis_GPropSetValuec(m->gprop, 3, m->title);
        vis_GPropSetValuec(m->gprop, 4, m->tag);
        vis_GPropSetValuec(m->gprop, 5, "Nastran");
        vis_GPropSetValuec(m->gprop, 6, m->verstext);
        vis_GPropSetValuec(m->gprop, 8, date);
        if (m->planekind > 0)
            vis_GPropSetValuei(m->gprop, 1, m->planekind);
    }
    auto sprop = [&](size_t r) -> vis_SProp* {
        while (m->sprops.size() <= r)
        {
            vis_SProp* sp = vis_SPropBegin();
            if (!sp)
                return nullptr;
            vis_SPropDef(sp, 1);
            m->sprops.push_back(sp);
        }
        return m->sprops[r];
    };
    for (size_t r = 0; r < c.subcases.size(); r++)
    {
        const vdm_NASOP2Case::Subcase& s = c.subcases[r];
        vis_SProp* sp = sprop(r);
        if (!sp)
            return;
        vsy_HashTableInsert(m->spropkey, s.id, sp);
        if (m->sol == 0 && s.sol != 0)
        {
            int one = 1;
            vis_SPropAddUserValue(sp, 1, "SOL", &one, 1, &s.sol);
            if (m->gprop)
                vis_GPropAddUserValue(m->gprop, 1, "SOL", &one, 1, &s.sol);
        }
        if (s.sol != 0)
            m->sol = s.sol;
        vis_SPropSetValuei(sp, 22, s.id);
        if (s.w3)
            vis_SPropSetValuei(sp, 8, s.w3);
        if (s.w2)
            vis_SPropSetValuei(sp, 18, s.w2);
        if (s.w4)
        {
            vis_SPropSetValuei(sp, 2, 1);
            vis_SPropSetValueiv(sp, 3, &s.w4);
        }
    }
    if (c.fourdim && m->gprop)
        vis_GPropSetValuei(m->gprop, 1, 4);
    if (m->geom4.gvalue10 >= 0 && m->gprop)
        vis_GPropSetValuei(m->gprop, 10, m->geom4.gvalue10);
    /* the axis the constraint tables name: the origin and third axis of
       its system, or the basic z axis when the system is not at hand */
    if (m->geom4.axisgiven && m->gprop)
    {
        double origin[3] = {0.0, 0.0, 0.0}, triad[9] = {0, 0, 0, 0, 0, 0, 0, 0, 1.0};
        void* v = nullptr;
        vsy_HashTableLookup(m->systems, m->geom4.axissys, &v);
        int resolved = 0;
        if (v)
            vis_CoordSysResolve((vis_CoordSys*)v, &resolved);
        if (resolved)
            vis_CoordSysGetOriginTriad((vis_CoordSys*)v, origin, triad);
        vis_GPropSetValuedv(m->gprop, 11, origin);
        vis_GPropSetValuedv(m->gprop, 12, triad + 6);
    }
    bool btu = false;
    for (const auto& p : c.params)
    {
        vis_SProp* sp = sprop(0);
        if (!sp)
            break;
        int one = 1, two = 2, nine = 9;
        if (p.type == 1 || p.type == 7)
            vis_SPropAddUserValue(sp, 1, p.name.c_str(), &one, 1, &p.ivalue);
        else if (p.type == 2 || p.type == 5)
        {
            float f[2] = {(float)p.dvalue[0], (float)p.dvalue[1]};
            vis_SPropAddUserValue(sp, 1, p.name.c_str(), p.type == 2 ? &one : &two, 2, f);
        }
        else if (p.type == 3)
        {
            char text[9] = {0};
            strncpy(text, p.text.c_str(), 8);
            vis_SPropAddUserValue(sp, 1, p.name.c_str(), &nine, 3, text);
        }
        else if (p.type == 4 || p.type == 6)
            vis_SPropAddUserValue(sp, 1, p.name.c_str(), p.type == 4 ? &one : &two, 4, p.dvalue);
        if (p.name == "UNITBTU" || p.name == "UNITSYS")
        {
            if (!m->units)
                m->units = vis_UnitsBegin();
            if (p.name == "UNITBTU" && p.text == "YES")
                btu = true;
            if (p.name == "UNITSYS" && m->units)
                vdm_NASFilSetUnits(p.text.c_str(), m->units);
        }
    }
    /* the BTU mark negates the base of unit type 1; a code the units
       object does not know would only be refused, and the file with it,
       so the base stays as the unit system set it (the mark itself is
       kept with the parameters) */
    if (btu && m->units)
    {
        int code = 0;
        char name[32] = "";
        vis_UnitsGetBase(m->units, 1, &code);
        if (code)
            vis_UnitsGetName(m->units, 1, -code, name);
        if (name[0])
            vis_UnitsSetBase(m->units, 1, -code);
    }
    /* a set's ids that are nodes, and those that are elements; a set
       given again replaces the earlier one */
    for (const auto& set : c.sets)
        for (int pass = 0; pass < 2; pass++)
        {
            bool nodes = pass == 0;
            vis_IdTran* t = vis_IdTranBegin();
            if (!t)
                continue;
            vis_IdTranSetTag(t, set.id);
            char name[32];
            snprintf(name, sizeof name, "SET-%d", set.id);
            vis_IdTranSetName(t, name);
            auto known = [&](int id) {
                return nodes ? m->nodeindex.count(id) != 0 : elemids.count(id) != 0;
            };
            std::vector<int> ids;
            for (int id : set.members)
                if (known(id))
                    ids.push_back(id);
            size_t limit = nodes ? m->nodeindex.size() : elemids.size();
            for (const auto& r : set.ranges)
            {
                /* a range wider than the model looks at the model instead */
                if ((size_t)((int64_t)r.second - r.first) < limit)
                {
                    for (int id = r.first; id <= r.second; id++)
                        if (known(id))
                            ids.push_back(id);
                }
                else if (nodes)
                {
                    for (const auto& g : m->grids)
                        if (g.id >= r.first && g.id <= r.second)
                            ids.push_back(g.id);
                }
                else
                    for (int id : elemids)
                        if (id >= r.first && id <= r.second)
                            ids.push_back(id);
            }
            std::sort(ids.begin(), ids.end());
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
            vsy_HashTable* table = nodes ? m->nodesets : m->elemsets;
            void* old = nullptr;
            vsy_HashTableLookup(table, set.id, &old);
            if (old)
            {
                vsy_HashTableRemove(table, set.id);
                vis_IdTranEnd((vis_IdTran*)old);
            }
            if (ids.empty())
            {
                vis_IdTranEnd(t);
                continue;
            }
            for (int id : ids)
                vis_IdTranAddId(t, id);
            vsy_HashTableInsert(table, set.id, t);
        }
}

/* the constraint tables' cases, by node index */
void buildCases(vdm_NASLibImpl* m)
{
    const vdm_NASOP2Geom4& g = m->geom4;
    if (m->nodeindex.empty())
        return;
    for (const auto& c : g.spcs)
        constrain(m, c.sid, c.grid, c.comp, c.kind, c.value);
    for (const auto& r : g.ranges)
    {
        if (r.last < r.first)
            continue;
        /* a range wider than the model looks at the nodes instead */
        if ((int64_t)r.last - r.first < (int64_t)m->nodeindex.size())
            for (int id = r.first; id <= r.last; id++)
                constrain(m, r.sid, id, r.comp, 1, 0.0);
        else
            for (const auto& g2 : m->grids)
                if (g2.id >= r.first && g2.id <= r.last)
                    constrain(m, r.sid, g2.id, r.comp, 1, 0.0);
    }
    for (const auto& c : g.boundary)
        constrain(m, c.sid, c.grid, c.comp, 1, 0.0, m->rcaseby);
    for (const auto& r : g.boundaryranges)
        if (r.last >= r.first)
            for (const auto& g2 : m->grids)
                if (g2.id >= r.first && g2.id <= r.last)
                    constrain(m, r.sid, g2.id, r.comp, 1, 0.0, m->rcaseby);
    for (const auto& a : g.adds)
    {
        if (a.sid <= 0)
            continue;
        vis_RCase* rc = nullptr;
        vdm_RCaseHashGet(m->rcase, a.sid, &rc);
        for (int s : a.sets)
        {
            void* v = nullptr;
            if (s != a.sid)
                vsy_HashTableLookup(m->rcase, s, &v);
            if (v && rc)
                vis_RCaseAdd(rc, (vis_RCase*)v);
        }
    }
    for (const auto& c : g.mpcs)
    {
        void* v = nullptr;
        vsy_HashTableLookup(m->mcase, c.sid, &v);
        vis_MCase* mc = (vis_MCase*)v;
        if (!mc)
        {
            mc = vis_MCaseBegin();
            if (!mc)
                continue;
            vis_MCaseSetId(mc, c.sid);
            vsy_HashTableInsert(m->mcase, c.sid, mc);
        }
        std::vector<int> ix;
        for (int grid : c.grids)
        {
            auto it = m->nodeindex.find(grid);
            ix.push_back(it == m->nodeindex.end() ? 0 : it->second);
        }
        int maxindex = 0, maxterms = 0, maxrhs = 0;
        vis_MCaseMax(mc, &maxindex, &maxterms, &maxrhs);
        vis_MCaseSetMPCdv(mc, maxindex + 1, (int)ix.size(), ix.data(), c.comps.data(),
                          c.coefs.data(), 0.0);
    }
    /* loads need elements too: a model of nodes alone carries none */
    int nn = 0, ne = 0;
    meshCounts(m, &nn, &ne);
    if (g.loads.empty() || ne == 0)
        return;
    if (!m->gridfun)
    {
        m->gridfun = vis_GridFunBegin();
        if (!m->gridfun)
            return;
        vis_ConnectGridFun(m->connect, m->gridfun);
    }
    for (const auto& l : g.loads)
    {
        int ix = 0;
        if (l.kind != 3)
        {
            auto it = m->nodeindex.find(l.grid);
            if (it == m->nodeindex.end())
                continue;
            ix = it->second;
        }
        vis_LCase* lc = nullptr;
        vdm_LCaseHashGet(m->lcase, m->gridfun, l.sid, &lc);
        if (!lc)
            continue;
        if (l.kind == 3)
        {
            const double zero[3] = {0, 0, 0};
            vis_LCaseSetAcceldv(lc, l.v, zero, zero, zero);
        }
        else
            vis_LCaseAddConcdv(lc, ix, l.kind, l.v);
    }
}

/* The grid id an element names that is no node: the first such, by
   element position (from 1), or 0 when every element stands on nodes. */
struct Undefined
{
    int elem = 0, id = 0, grid = 0;
};

void fillMesh(vdm_NASLibImpl* m, const std::vector<int>& conn);

/* The node count of an element's topology (0 for a polygon or polyhedron
   or an unknown shape); elements come in runs of one topology, whose count
   is asked once. */
class TopologyNodes
{
  public:
    int operator()(const vdm_NASLibImpl::ElemRec& e, int maxk)
    {
        if (e.shape != m_shape || e.maxi != m_maxi || e.maxj != m_maxj || maxk != m_maxk)
        {
            m_shape = e.shape, m_maxi = e.maxi, m_maxj = e.maxj, m_maxk = maxk;
            m_npe = 0;
            if (m_shape >= 0 && m_shape < SYS_SHAPE_POLYGON)
                vis_ElemNodeNum(m_shape, m_maxi, m_maxj, m_maxk, &m_npe);
        }
        return m_npe;
    }

  private:
    int m_shape = -1, m_maxi = 0, m_maxj = 0, m_maxk = 0, m_npe = 0;
};

/* The model's grids and elements completed and checked, the grid index
   and the element extras made; the kit mesh built now, or (*later true on
   return) left to its first use when *later comes true and the element
   records give the counts the mesh will have. */
bool buildMesh(vdm_NASLibImpl* m, Undefined* bad, bool* later)
{
    addRigids(m);
    /* bearings of the dynamics table: lines of row CBEAR */
    int bearing = vdm_NASElemTableFind("CBEAR");
    if (bearing >= 0)
        for (const auto& b : m->cases.bearings)
            if (m->elemids.insert(b.id))
                m->elems.push_back(newElem(b.id, bearing, b.pid, SYS_SHAPE_LINE, 0, {b.g1, b.g2}));
    /* Grids of the GEOM1 tables carry their ids. Without them the grid-
       point tables give the nodes in order: coordinates from GPDT (by
       node index) or BGPDT, ids from GPL or BGPDT, else from EQEXIN. */
    if (m->grids.empty() && m->gridsource != 1)
    {
        std::vector<vdm_NASLibImpl::Grid> nodes;
        std::unordered_set<int> seen;
        if (!m->gpdt.empty())
        {
            size_t count = m->gpdt.size();
            std::vector<vdm_NASLibImpl::Grid> byindex(count);
            std::vector<char> seen(count, 0);
            for (const auto& g : m->gpdt)
                if (g.id >= 1 && (size_t)g.id <= count)
                {
                    byindex[(size_t)g.id - 1] = g;
                    seen[(size_t)g.id - 1] = 1;
                }
            size_t n = 0;
            while (n < count && seen[n])
                n++;
            byindex.resize(n);
            nodes.swap(byindex);
        }
        else if (!m->bgpdt.empty())
            nodes = m->bgpdt;
        else
            for (size_t i = 0; i < m->tableids.size(); i++)
            {
                vdm_NASLibImpl::Grid g;
                g.kind = 1;
                g.cp = 0;
                g.x[0] = g.x[1] = g.x[2] = 0.0;
                nodes.push_back(g);
            }
        for (size_t i = 0; i < nodes.size(); i++)
        {
            int id = i < m->tableids.size() ? m->tableids[i] : 0;
            if (id <= 0)
            {
                auto it = m->eqexin.find((int)i + 1);
                id = it != m->eqexin.end() ? it->second : 0;
            }
            /* a repeated id would make two nodes of one grid */
            if (id > 0 && !seen.insert(id).second)
                id = 0;
            nodes[i].id = id;
        }
        m->grids.swap(nodes);
        /* scalar points of the element tables that the grid-point tables
           already hold are not made twice */
        std::vector<int> extra;
        for (int id : m->spoints)
            if (seen.insert(id).second)
                extra.push_back(id);
        m->spoints.swap(extra);
    }
    /* scalar points the element tables declare join grids that carry
       ids; nodes known only by index could not be told apart from them */
    if (!m->grids.empty() && m->grids[0].id != 0)
        for (int id : m->spoints)
        {
            vdm_NASLibImpl::Grid g;
            g.id = id;
            g.cp = 0;
            g.kind = 2;
            g.x[0] = g.x[1] = g.x[2] = 0.0;
            m->grids.push_back(g);
        }
    /* grids of springs, dampers and masses that no table declares are
       scalar points */
    if (m->elems.anyRow(scalarRow))
    {
        vdm_NASOP2IdSet known;
        known.reserve(m->grids.size());
        for (const auto& g : m->grids)
            if (g.id > 0)
                known.insert(g.id);
        if (m->grids.empty() || m->grids[0].id != 0)
            for (const auto& e : m->elems)
                if (scalarRow(e.row))
                    for (int id : e.grids)
                        if (id > 0 && known.insert(id))
                        {
                            vdm_NASLibImpl::Grid g;
                            g.id = id;
                            g.cp = 0;
                            g.kind = 2;
                            g.x[0] = g.x[1] = g.x[2] = 0.0;
                            m->grids.push_back(g);
                        }
    }
    /* a superelement's model of grids alone is one element of them all */
    int superrow = vdm_NASElemTableFind("SUPER");
    if (m->elems.empty() && !m->grids.empty() && m->sefirst[0] && superrow >= 0)
    {
        std::vector<int> all;
        for (const auto& g : m->grids)
            all.push_back(g.id);
        m->elems.push_back(newElem(1, superrow, 0, SYS_SHAPE_POINT, (int)all.size(), all));
    }
    /* the superelements this model holds: an element of each one's
       boundary grids, with its placement property */
    for (const auto& se : m->selists)
    {
        if (se.second.empty() || superrow < 0)
            continue;
        vdm_NASOP2SuperProp(m->props, se.first);
        m->elems.push_back(newElem(se.first, superrow, se.first, SYS_SHAPE_POINT,
                                   (int)se.second.size(), se.second));
        m->seelem[se.first] = (int)m->elems.size();
    }
    int n = (int)m->grids.size();
    /* grid ids to node indices; an element naming a grid the file never
       defines ends the model */
    vdm_NASIdIndex& index = m->nodeindex;
    index.reserve((size_t)n);
    for (int i = 0; i < n; i++)
        if (m->grids[(size_t)i].id > 0)
            index[m->grids[(size_t)i].id] = i + 1;
    /* every element is kept (one naming an undefined grid ends the
       model), in order: kept counts them */
    size_t kept = 0;
    /* the node indices of every element in turn, looked up once */
    std::vector<int> conn;
    /* a mesh built later looks the grids up again then */
    const bool keep = !*later;
    if (keep)
        conn.reserve(m->elems.grids());
    /* a mesh built later gives the node counts the element records do
       only when each is its topology's */
    TopologyNodes nodes;
    bool astopology = true;
    if (!keep)
    {
        /* nothing is kept of the lookups: the elements are checked in a
           few ranges at once, each range the first element of its own
           that names an undefined grid (the first in file order wins) and
           whether its node counts are their topologies' */
        const int ne = (int)m->elems.size();
        const int parts = vdm_RangeParts(ne);
        std::vector<char> topo((size_t)parts, 1);
        auto check = [&](int k, int lo, int hi) -> int
        {
            TopologyNodes own;
            bool as = true;
            for (int i = lo; i < hi; i++)
            {
                const vdm_NASLibImpl::ElemRec& e = m->elems[(size_t)i - 1];
                if (as)
                {
                    int npe = own(e, m->elems.more(e).maxk);
                    as = npe > 0 && (size_t)npe == e.grids.size();
                }
                for (int g : e.grids)
                    if (index.valueOr(g, 0) == 0)
                        return i;
            }
            topo[(size_t)k] = as ? 1 : 0;
            return 0;
        };
        const int first = ne > 0 ? vdm_InRanges(ne, parts, check) : 0;
        if (first)
        {
            const vdm_NASLibImpl::ElemRec& e = m->elems[(size_t)first - 1];
            for (int g : e.grids)
                if (index.valueOr(g, 0) == 0)
                {
                    bad->elem = first;
                    bad->id = e.id;
                    bad->grid = g;
                    return false;
                }
        }
        for (char t : topo)
            astopology = astopology && t;
        kept = (size_t)ne;
    }
    for (const auto& e : m->elems)
    {
        if (!keep)
            break;
        if (*later && astopology)
        {
            int npe = nodes(e, m->elems.more(e).maxk);
            astopology = npe > 0 && (size_t)npe == e.grids.size();
        }
        for (int g : e.grids)
        {
            /* node indices are from 1: 0 is a grid no table defines */
            int node = index.valueOr(g, 0);
            if (node == 0)
            {
                bad->elem = (int)kept + 1;
                bad->id = e.id;
                bad->grid = g;
                return false;
            }
            if (keep)
                conn.push_back(node);
        }
        kept++;
    }
    /* the extras follow their elements to the mesh; those of elements
       left out go */
    {
        /* every element is kept, in order (kept is the identity): a
           record's position is its element's index, and only records
           beyond the elements go; the others stay where they are */
        const size_t count = kept;
        auto remap = [&](auto& recs) {
            size_t out = 0;
            for (size_t i = 0; i < recs.size(); i++)
                if (recs[i].elem >= 1 && (size_t)recs[i].elem <= count)
                {
                    if (out != i)
                        recs[out] = recs[i];
                    out++;
                }
            recs.resize(out);
        };
        /* material systems of the element lists: by element id, by position
           among the elements entered before the list, or for the later
           elements that take no material angle */
        if (!m->matsys.empty())
        {
            shellRecords(m);
            std::unordered_map<int, int> byid;
            for (size_t k = 0; k < kept; k++)
                byid.emplace(m->elems[k].id, (int)k + 1);
            std::unordered_set<int> angled;
            for (const auto& o : m->matorients)
                angled.insert(o.elem);
            auto give = [&](int pos, int sys) {
                vdm_NASOrientRec o;
                memset(&o, 0, sizeof o);
                o.elem = pos;
                o.mcid = sys;
                m->matorients.push_back(o);
            };
            for (const auto& ms : m->matsys)
            {
                if (ms.kind == 2)
                    for (int pos = ms.first; pos <= ms.last && (size_t)pos <= m->elems.size(); pos++)
                        give(pos, ms.sys);
                else if (ms.kind == 3)
                {
                    for (size_t pos = 1; pos <= m->elems.size(); pos++)
                        if (!angled.count((int)pos))
                            give((int)pos, ms.sys);
                }
                else if ((int64_t)ms.last - ms.first < (int64_t)kept * ms.step)
                {
                    for (int64_t id = ms.first; id <= ms.last; id += ms.step)
                    {
                        auto it = byid.find((int)id);
                        if (it != byid.end())
                            give(it->second, ms.sys);
                    }
                }
                else
                    for (size_t k = 0; k < kept; k++)
                    {
                        int id = m->elems[k].id;
                        if (id >= ms.first && id <= ms.last && (id - ms.first) % ms.step == 0)
                            give((int)k + 1, ms.sys);
                    }
            }
        }
        remap(m->thick);
        remap(m->matorients);
        remap(m->elemsys);
        remap(m->offsets);
    }
    *later = *later && astopology;
    if (*later)
    {
        m->meshlater = 1;
        m->numnode = n;
        m->numelem = (int)kept;
        m->lngelemnode = (int64_t)m->elems.grids();
        return true;
    }
    fillMesh(m, conn);
    return true;
}

/* The kit mesh of the grids and elements buildMesh completed; conn holds
   the node indices of every element in turn. */
/* What the grids say of themselves, as a deck's grids do: the kind (a
   scalar point or not), and where given the position and displacement
   systems and the permanent constraints. Results in displacement systems
   name DOF.CID.N, which is declared from these. A system 0 is stored as
   none: it reads the same and keeps the datasets of such models as they
   were. */
void nodeAssociations(vdm_NASLibImpl* m)
{
    const int n = (int)m->grids.size();
    std::vector<int> v((size_t)n);
    for (int type : {0, 9, 4, 7})
    {
        bool any = false;
        for (int i = 0; i < n; i++)
        {
            const vdm_NASLibImpl::Grid& g = m->grids[(size_t)i];
            int value = type == 0 ? g.kind : g.kind != 1 ? 0 : type == 9 ? g.cp
                      : type == 4 ? g.cd : g.ps;
            v[(size_t)i] = value > 0 ? value : 0;
            any = any || value > 0;
        }
        if (any)
            vis_ConnectSetNodeAssocArray(m->connect, type, n, v.data());
    }
}

/* the card name of an element-table row as the two words of four
   characters the deck reader gives its elements, NUL padded; a
   superelement's name is "SUPER " */
void elemCardWords(int row, int words[2])
{
    static const std::vector<std::array<int, 2>> table = [] {
        std::vector<std::array<int, 2>> w(VDM_NASELEM_NUMROW);
        for (int i = 0; i < VDM_NASELEM_NUMROW; i++)
        {
            char nm[9] = {0};
            const char* card = vdm_NASElemTable[i].card;
            strncpy(nm, strcmp(card, "SUPER") ? card : "SUPER ", 8);
            memcpy(w[(size_t)i].data(), nm, 8);
        }
        return w;
    }();
    words[0] = words[1] = 0;
    if (row >= 0 && row < VDM_NASELEM_NUMROW)
        words[0] = table[(size_t)row][0], words[1] = table[(size_t)row][1];
}

void fillMesh(vdm_NASLibImpl* m, const std::vector<int>& conn)
{
    int n = (int)m->grids.size();
    m->connect = vis_ConnectBegin();
    vis_ConnectPre(m->connect, 4);
    vis_ConnectDef(m->connect, n, (int)m->elems.size());
    /* whole arrays at once: per-node calls grow the mesh's storage node by
       node */
    std::vector<double> x((size_t)n * 3);
    std::vector<int> ids((size_t)n);
    for (int i = 0; i < n; i++)
    {
        const vdm_NASLibImpl::Grid& g = m->grids[(size_t)i];
        memcpy(&x[(size_t)i * 3], g.x, sizeof g.x);
        ids[(size_t)i] = g.id;
    }
    if (n > 0)
    {
        vis_ConnectSetCoordsArraydv(m->connect, n, (double(*)[3])x.data());
        vis_ConnectSetNodeAssocArray(m->connect, 10, n, ids.data());
        nodeAssociations(m);
    }
    placeInSystems(m, ids, x);
    int nprops = 0;
    vsy_DictionaryCount(m->props, &nprops);
    bool withprops = nprops > 0;
    /* the associations every element has go in whole arrays, the rare
       ones element by element */
    size_t ne = m->elems.size();
    std::vector<int> userids(ne), features(ne), pids(ne), specs(ne), namea(ne), nameb(ne), rows,
        parts, mids, own, systems, g0s, twods;
    if (withprops)
        rows.resize(ne), parts.resize(ne);
    /* One pass over the elements (a million records are many cache
       lines): their associations, and elements of one topology in a row
       given to the mesh as one run; the welds' end values after all
       topologies, as they always came. */
    std::vector<size_t> connectors;
    const vdm_NASLibImpl::ElemRec* first = nullptr;
    size_t runk = 0, runat = 0, at = 0;
    int runnpe = 0;
    bool extends = false;
    int firstmaxk = 0;
    auto giveRun = [&](size_t end) {
        const vdm_NASLibImpl::ElemRec& e = *first;
        if (end - runk > 1)
            vis_ConnectSetElemRange(m->connect, (int)runk + 1, (int)(end - runk), e.shape, e.maxi,
                                    e.maxj, firstmaxk, conn.data() + runat);
        else
        {
            vis_ConnectSetTopology(m->connect, (int)runk + 1, e.shape, e.maxi, e.maxj, firstmaxk);
            vis_ConnectSetElemNode(m->connect, (int)runk + 1, conn.data() + runat);
        }
    };
    for (size_t k = 0; k < ne; k++)
    {
        const vdm_NASLibImpl::ElemRec& e = m->elems[k];
        const vdm_NASLibImpl::ElemMore& more = m->elems.more(e);
        bool joins = first && extends && e.shape == first->shape && e.maxi == first->maxi &&
                     e.maxj == first->maxj && more.maxk == firstmaxk &&
                     e.grids.size() == (size_t)runnpe;
        if (!joins)
        {
            if (first)
                giveRun(k);
            first = &e;
            firstmaxk = more.maxk;
            runk = k;
            runat = at;
            runnpe = 0;
            if (e.shape >= 0 && e.shape < SYS_SHAPE_POLYGON)
                vis_ElemNodeNum(e.shape, e.maxi, e.maxj, more.maxk, &runnpe);
            extends = runnpe > 0 && e.grids.size() == (size_t)runnpe;
        }
        at += e.grids.size();
        const vdm_NASElemRow& r = vdm_NASElemTable[e.row];
        userids[k] = e.id;
        features[k] = r.feature;
        pids[k] = e.pid;
        specs[k] = more.spec >= 0 ? more.spec : r.spec;
        int words[2];
        elemCardWords(e.row, words);
        namea[k] = words[0], nameb[k] = words[1];
        if (features[k] == 4 && specs[k] == 1)
            m->rodlike = true;
        /* what the property resolution reads: the kind's row, the part
           (the property id) and the own-values property */
        if (withprops)
        {
            rows[k] = e.row;
            parts[k] = e.pid;
        }
        auto sparse = [&](std::vector<int>& v, int value) {
            if (value && v.empty())
                v.resize(ne, 0);
            if (value)
                v[k] = value;
        };
        sparse(mids, more.matid);
        sparse(own, more.implicit);
        sparse(systems, more.csys ? more.csys : r.syscode);
        sparse(g0s, more.g0);
        if (m->planar)
            sparse(twods, r.twod);
        if (more.connector)
            connectors.push_back(k);
    }
    if (first)
        giveRun(ne);
    /* a weld's two ends: their patches' shapes and orders, or point
       topologies of their grid counts; and the grids they join */
    for (size_t k : connectors)
    {
        const vdm_NASLibImpl::ElemMore& e = m->elems.more(m->elems[k]);
        int i = (int)k + 1;
        int topo = 0;
        auto patch = [](int shape, int order)
        { return (int)(((unsigned)shape << 28) + ((unsigned)order << 16)); };
        if (e.patches)
            topo = patch(e.shapea, e.enda);
        else
            vis_ElemPackTopology(SYS_SHAPE_POINT, e.enda, 0, 0, &topo);
        vis_ConnectSetElemAssoc(m->connect, 26, i, topo);
        if (e.patches)
            topo = patch(e.shapeb, e.endb);
        else
            vis_ElemPackTopology(SYS_SHAPE_POINT, e.endb, 0, 0, &topo);
        vis_ConnectSetElemAssoc(m->connect, 27, i, topo);
        if (e.cona)
            vis_ConnectSetElemAssoc(m->connect, 28, i, e.cona);
        if (e.conb)
            vis_ConnectSetElemAssoc(m->connect, 29, i, e.conb);
    }
    if (ne > 0)
    {
        const std::pair<int, std::vector<int>*> arrays[] = {
            {10, &userids}, {0, &features}, {2, &pids}, {1, &mids},   {12, &specs},
            {8, &rows},  {3, &parts},    {15, &own}, {4, &systems}, {30, &g0s},
            {25, &twods}, {31, &namea}, {32, &nameb}};
        for (const auto& a : arrays)
            if (!a.second->empty())
                vis_ConnectSetElemAssocArray(m->connect, a.first, (int)ne, a.second->data());
    }
}
/* the node and element counts of the mesh, built or declared */
void meshCounts(const vdm_NASLibImpl* m, int* nn, int* ne)
{
    *nn = *ne = 0;
    if (m->connect)
        vis_ConnectInq(m->connect, nn, ne);
    else if (m->meshlater != 0)
        *nn = m->numnode, *ne = m->numelem;
}

/* Once the mesh is built: the offsets and orientations the element
   records queued made global, the material systems set on the elements. */
void resolveElementData(vdm_NASLibImpl* m)
{
    /* a mesh the caller gave is not the reader's to change */
    if (m->extrasresolved || !m->connect || m->given)
        return;
    shellRecords(m);
    vdm_NASFilResolveMatOrient(m->matorients.data(), m->matorients.size(), m->connect, m->systems,
                               nullptr);
    vdm_NASFilResolveOffsets(m->offsets.data(), m->offsets.size(), m->connect, m->systems);
    vdm_NASFilResolveOrient(m->elemsys.data(), m->elemsys.size(), m->connect, m->systems);
    m->extrasresolved = true;
}

vis_Connect* ensureMesh(vdm_NASLibImpl* m)
{
    if (m->meshlater != 1)
        return m->connect;
    std::vector<int> conn;
    conn.reserve(m->elems.grids());
    for (const auto& e : m->elems)
        for (int g : e.grids)
            conn.push_back(m->nodeindex.valueOr(g, 0));
    fillMesh(m, conn);
    /* the mesh datasets were declared from these counts at Open */
    if (vdm_LibraryConnectHasCounts(m->connect, m->numnode, m->numelem, m->lngelemnode))
    {
        m->meshlater = 2;
        resolveElementData(m);
        if (m->xdb)
            vdm_NASLib_XDBMeshBuilt(m);
    }
    else
    {
        vis_ConnectEnd(m->connect);
        m->connect = nullptr;
        m->meshlater = -1;
    }
    return m->connect;
}

vis_Connect* meshOfOwner(void* owner)
{
    return ensureMesh((vdm_NASLibImpl*)owner);
}

/* What the read cache asks of the elements while the mesh is not built,
   from the element records as the mesh will hold them (vdm_NASOP2MeshFacts) */
bool elemFacts(void* owner, int what, int from, int n, int* out)
{
    const vdm_NASLibImpl* m = (const vdm_NASLibImpl*)owner;
    const size_t ne = m->elems.size();
    if (ne != (size_t)m->numelem || from < 0 || n < 0 || (size_t)from + (size_t)n > ne)
        return false;
    /* one loop per fact: a million elements ask no question each */
    auto each = [&](auto fact)
    {
        for (int k = 0; k < n; k++)
            out[k] = fact(m->elems[(size_t)from + (size_t)k]);
    };
    using Rec = vdm_NASLibImpl::ElemRec;
    switch (what)
    {
    case 0:
        each([](const Rec& e) { return e.id; });
        break;
    case 1:
        each([](const Rec& e) { return (int)e.grids.size(); });
        break;
    case 2:
        each([](const Rec& e) { return e.shape; });
        break;
    case 3:
        each([](const Rec& e) { return e.maxi; });
        break;
    default:
        each([](const Rec& e) { return e.maxj; });
        break;
    }
    return true;
}

void makeFacts(vdm_NASLibImpl* m)
{
    vdm_NASOP2MeshFacts& f = m->facts;
    f.numnode = m->numnode;
    f.numelem = m->numelem;
    f.elems = elemFacts;
    f.owner = m;
}

/* Whether the kit mesh of an OUTPUT2 model may wait for its first use:
   nothing the open does after the mesh stands needs it (no properties to
   tie, systems to resolve, sets, loads, bolts, superelements, fluid grids,
   element systems, element-id tables, element histories or random
   functions), so the open declares the same datasets from the counts. */
bool meshCanWait(vdm_NASLib* p, vdm_NASLibImpl* m)
{
    int nprops = 0, numsys = 0;
    vsy_DictionaryCount(m->props, &nprops);
    vsy_HashTableCount(m->systems, &numsys);
    if (m->given || p->parent || m->sefirst[0] || !m->selists.empty() || !m->seplace.empty() ||
        nprops > 0 || numsys > 0 || !m->cases.sets.empty() || !m->edtsets.empty() ||
        !m->bolts.empty() || !m->geom4.loads.empty() || !m->fluidgrids.empty() ||
        !m->elemsys.empty() || m->extraelemflags != 0 || m->grids.empty() || m->elems.empty() ||
        m->nodesys)
        return false;
    for (const vdm_NASLibImpl::Block& b : m->blocks)
    {
        int second = 0, cls = vdm_NASOP2ElemClass(b.name, &second);
        if (cls == 5 || cls == 10 || cls == 13 || cls == 14 || vdm_NASOP2ElemSort2Code(b.name) ||
            !strcmp(b.name, "AUTO    ") || !strcmp(b.name, "PSDF    "))
            return false;
    }
    return true;
}

bool opensSuperelement(const char* name)
{
    static const char* const names[] = {"GPLS    ", "GPDTS   ", "BGPDTS  ", "GEOM1S  ",
                                        "GEOM2S  ", "GEOM3S  ", "GEOM4S  ", "GEOM1EXA",
                                        "GEOM2EXA", "GEOM3EXA", "GEOM4EXA"};
    return namedIn(name, names);
}

/* Scans the blocks from the reader's place to the end of the file or to
   the block that begins the next superelement (boundary above 0, next its
   position), then completes the model and declares its datasets. 0 on an
   error (reported; the model is of no use), 1 when the caller stopped it,
   2 when done. */
/* Once the model stands, the result blocks of the directory are described
   from their IDENT records; their data records are passed over. */
bool describeResults(vdm_NASLib* p, vdm_NASLibImpl* m)
{
    vdm_NASOP2Results& r = m->results;
    r.io = m->io;
    r.library = m->library;
    r.family = m->variant;
    r.version = m->version;
    r.swap = m->swap;
    r.wide = m->wide;
    r.convention = p->convention;
    r.idmode = p->params[0];
    r.idoffset[0] = p->params[1];
    r.idoffset[1] = p->params[2];
    r.sol = m->sol;
    r.nodeindex = &m->nodeindex;
    r.cidwanted = m->nodesys;
    for (int k = 0; k < 2; k++)
    {
        void* v = nullptr;
        vsy_HashTableLookup(m->rcaseby, k + 2, &v);
        r.modecase[k] = (vis_RCase*)v;
    }
    int nn = 0, ne = 0;
    meshCounts(m, &nn, &ne);
    r.numnode = nn;
    /* fluid grids, and the elements of the structure and of the fluid
       (an element all of whose grids are fluid) */
    std::vector<char> fluidnode((size_t)nn + 1, 0);
    r.numfluid = 0;
    for (int id : m->fluidgrids)
    {
        auto it = m->nodeindex.find(id);
        if (it != m->nodeindex.end() && it->second >= 1 && it->second <= nn &&
            !fluidnode[(size_t)it->second])
        {
            fluidnode[(size_t)it->second] = 1;
            r.numfluid++;
        }
    }
    r.structelems = ne > 0 && r.numfluid == 0;
    r.fluidelems = false;
    for (int i = 1; r.numfluid > 0 && i <= ne; i++)
    {
        int nix = 0, ix[64];
        vis_ConnectNumElemNode(m->connect, i, &nix);
        bool allfluid = nix > 0 && nix <= 64 && r.numfluid > 0;
        if (allfluid)
        {
            vis_ConnectElemNode(m->connect, i, &nix, ix);
            for (int k = 0; k < nix && allfluid; k++)
                allfluid = ix[k] >= 1 && ix[k] <= nn && fluidnode[(size_t)ix[k]];
        }
        (allfluid ? r.fluidelems : r.structelems) = true;
        if (r.fluidelems && r.structelems)
            break;
    }
    r.sprops = &m->sprops;
    r.cycleflag = m->cases.cycleflag;
    r.cycle = m->cases.cycle;
    r.spropkey = m->spropkey;
    r.gprop = m->gprop;
    int64_t here = 0;
    vdm_NASLibioTell(m->io, &here);
    bool ok = true;
    /* the mesh facts stay with the object: another superelement's object
       may hand it a table later */
    if (!r.emesh)
        r.emesh = new vdm_NASOP2ElemMesh;
    vdm_NASOP2ElemMesh& mesh = *r.emesh;
    mesh.numelem = ne;
    bool family = m->sefirst[0] != '\0' || p->parent;
    bool elemtables = family;
    for (const vdm_NASLibImpl::Block& b : m->blocks)
    {
        int second = 0;
        elemtables = elemtables || vdm_NASOP2ElemClass(b.name, &second) != 0;
    }
    /* a mesh not built yet: the node counts, and the section kinds the
       sections take, come from the element records */
    mesh.kinds.clear();
    const bool counts = elemtables && ne > 0;
    std::vector<int> nums;
    vdm_NASResize(nums, counts ? (size_t)ne : 0);
    /* an element of feature 2 (shells) or 4 (beams) */
    bool sectioned = false;
    if (!m->connect && ne > 0)
    {
        vdm_NASResize(mesh.kinds, (size_t)ne);
        /* the node counts from the records when the sections want them
           (the read cache then takes them) */
        for (int i = 0; i < ne; i++)
        {
            const vdm_NASLibImpl::ElemRec& e = m->elems[(size_t)i];
            const vdm_NASElemRow& row = vdm_NASElemTable[e.row];
            const int spec = m->elems.more(e).spec;
            const unsigned char kind = vdm_NASOP2SectKind(row.feature, spec >= 0 ? spec : row.spec);
            mesh.kinds[(size_t)i] = kind;
            sectioned = sectioned || kind != 0;
            if (counts)
                nums[(size_t)i] = (int)e.grids.size();
        }
    }
    if (counts)
    {
        /* node counts and features of all elements, one call each */
        if (m->connect)
        {
            std::vector<int> ix((size_t)ne), features((size_t)ne);
            vis_ConnectNumElemNodeArray(m->connect, nums.data());
            for (int i = 1; i <= ne; i++)
                ix[(size_t)i - 1] = i;
            vis_ConnectElemAssoc(m->connect, 0, ne, ix.data(), features.data());
            for (int i = 0; i < ne; i++)
                sectioned = sectioned || features[(size_t)i] == 2 || features[(size_t)i] == 4;
        }
        for (int i = 0; i < ne; i++)
            mesh.elemnodes += nums[(size_t)i];
        if (sectioned)
            mesh.sectioned = true;
        mesh.nodecounts.swap(nums);
    }
    else
        mesh.nodecounts.clear();
    mesh.elemsys = !m->elemsys.empty() || !m->matorients.empty() || !m->shellwords.empty();
    /* element ids are looked up only by the ply, pressure, state-variable
       and acoustic tables */
    std::unordered_map<int, int>& elemindex = r.elemindex;
    bool byid = family;
    for (const vdm_NASLibImpl::Block& b : m->blocks)
    {
        int second = 0, cls = vdm_NASOP2ElemClass(b.name, &second);
        byid = byid || cls == 5 || cls == 10 || cls == 13 || cls == 14;
    }
    for (int i = 1; byid && i <= ne; i++)
    {
        int id = 0;
        vis_ConnectElemAssoc(m->connect, 10, 1, &i, &id);
        elemindex[id] = i;
    }
    mesh.elemindex = &elemindex;
    mesh.connect = m->connect;
    mesh.appendindex = p->appendindex;
    mesh.nodesys = m->nodesys;
    mesh.acoustic = r.fluidelems;
    /* superelements: the object's own id (the root's the first of the
       case control's), and in a further superelement's object the objects
       of the family by id */
    vdm_NASLib* root = p->parent ? p->parent : p;
    auto idOf = [root](vdm_NASLib* obj) {
        vdm_Library* lib = root->impl ? root->impl->library : nullptr;
        int n = 0;
        if (lib)
            vdm_LibraryNumDataset(lib, &n);
        for (int i = 0; i < n; i++)
        {
            vdm_Dataset* d = nullptr;
            vdm_LibraryGetDataset(lib, i, &d);
            void* o = nullptr;
            if (d)
                vdm_DatasetGetLibObject(d, &o);
            char name[VDM_NAME_MAX];
            if (o == obj && d)
            {
                vdm_DatasetGetName(d, name);
                if (strncmp(name, "SEMESH.L:", 9) == 0)
                    return atoi(name + 9);
            }
        }
        return -1;
    };
    if (p->parent)
        r.seid = idOf(p);
    else
    {
        std::vector<int> seids;
        for (const auto& sc : m->cases.subcases)
            seids.push_back(sc.se);
        std::sort(seids.begin(), seids.end());
        r.seid = seids.empty() ? 0 : seids[0];
    }
    if (p->parent)
        r.owner = [root](int id) -> vdm_NASOP2Results* {
            if (!root->impl)
                return nullptr;
            if (root->impl->results.seid == id)
                return &root->impl->results;
            for (vdm_NASLib* sub : root->impl->subs)
                if (sub->impl && sub->impl->results.seid == id)
                    return &sub->impl->results;
            return nullptr;
        };
    for (size_t bi = 0; bi < m->blocks.size(); bi++)
    {
        const vdm_NASLibImpl::Block& b = m->blocks[bi];
        mesh.nextname = bi + 1 < m->blocks.size() ? m->blocks[bi + 1].name : nullptr;
        if (vdm_NASOP2IsExtMatrix(b.name))
        {
            vdm_NASLibioSeek(m->io, b.pos);
            if (!vdm_NASOP2DefExtMatrix(&r, b.name, b.pos, p->appendindex))
            {
                ok = false;
                break;
            }
            continue;
        }
        if (vdm_NASOP2IsModalMatrix(b.name))
        {
            vdm_NASOP2DefModalMatrix(&r, b.name, b.pos, b.trailer);
            continue;
        }
        if (vdm_NASOP2IsEigenTable(b.name))
        {
            vdm_NASLibioSeek(m->io, b.pos);
            if (!vdm_NASOP2DefEigen(&r, b.name, ne))
            {
                ok = false;
                break;
            }
            continue;
        }
        if (int summary = vdm_NASOP2SummaryTable(b.name))
        {
            vdm_NASLibioSeek(m->io, b.pos);
            if (!vdm_NASOP2DefSummary(&r, b.name, summary))
            {
                ok = false;
                break;
            }
            continue;
        }
        if (!strcmp(b.name, "AUTO    ") || !strcmp(b.name, "PSDF    "))
        {
            vdm_NASLibioSeek(m->io, b.pos);
            if (!vdm_NASOP2DefRandomFunctions(&r, b.name))
            {
                ok = false;
                break;
            }
            continue;
        }
        if (int second = vdm_NASOP2ElemSort2Route(&r, b.name, b.pos))
        {
            vdm_NASLibioSeek(m->io, b.pos);
            if (!vdm_NASOP2DefElemSort2(&r, m->connect, b.name, second))
            {
                ok = false;
                break;
            }
            continue;
        }
        if (vdm_NASOP2IsGridSort2(b.name))
        {
            vdm_NASLibioSeek(m->io, b.pos);
            if (!vdm_NASOP2DefGridSort2(&r, b.name))
            {
                ok = false;
                break;
            }
            continue;
        }
        int second = 0;
        int cls = vdm_NASOP2ElemClass(b.name, &second);
        bool grid = vdm_NASOP2IsGridTable(b.name);
        if (!grid && !cls)
            continue;
        snprintf(p->steptext, sizeof p->steptext, "%s", b.name);
        vdm_NASLibioSeek(m->io, b.pos);
        if (grid ? !vdm_NASOP2DefGridSort1(&r, 0, b.name)
                 : !vdm_NASOP2DefElemSort1(&r, &mesh, b.name, cls, second))
        {
            ok = false;
            break;
        }
    }
    if (ok)
        vdm_NASOP2RotAngLinks(&r);
    vdm_NASLibioSeek(m->io, here);
    return ok;
}

/* The model is whole: the caller hears of it once more and may stop; then
   the result blocks are described, except those of a superelement known
   only by its place in the file, whose results could not be told from
   another's. 1 when stopped, 2 when done, 0 on an error. */
int finishScan(vdm_NASLib* p, vdm_NASLibImpl* m)
{
    p->phase = 2;
    snprintf(p->steptext, sizeof p->steptext, "%s", "");
    if (p->progress)
        p->progress(p, p->progressdata);
    if (p->abort)
    {
        p->abort = 0;
        return 1;
    }
    p->phase = 3;
    if (!m->seidseq && !describeResults(p, m))
    {
        setIOError(p, m->io);
        return 0;
    }
    return 2;
}

/* A superelement's placement in the model that holds it: the three grids
   its placement record names here (A) and there (B) give the shift B1 -
   A1, the point A1 and the turn from A's triad to B's, into the property
   of the superelement's element there. */
void placeInParent(vdm_NASLib* p, vdm_NASLibImpl* m)
{
    vdm_NASLibImpl* pm = p->parent->impl;
    if (!pm || !pm->connect || !m->connect)
        return;
    for (const auto& loc : pm->seplace)
    {
        if (loc[0] != m->seid)
            continue;
        auto el = pm->seelem.find(m->seid);
        if (el == pm->seelem.end())
            return;
        double a[3][3], b[3][3];
        for (int k = 0; k < 3; k++)
        {
            auto ia = m->nodeindex.find(loc[(size_t)(1 + k)]);
            auto ib = pm->nodeindex.find(loc[(size_t)(4 + k)]);
            if (ia == m->nodeindex.end() || ib == pm->nodeindex.end())
                return;
            vis_ConnectCoordsdv(m->connect, 1, &ia->second, &a[k]);
            vis_ConnectCoordsdv(pm->connect, 1, &ib->second, &b[k]);
        }
        double ta[9], tb[9], r[9], t[3];
        int ea = 0, eb = 0;
        vut_triadFromPoints(ta, 0, a[0], a[1], a[2], &ea);
        vut_triadFromPoints(tb, 0, b[0], b[1], b[2], &eb);
        if (ea || eb)
            return;
        /* the triads hold their axes as rows: A's directions in B's are
           tb^T . ta */
        vut_mulMat3dAT(tb, ta, r);
        for (int k = 0; k < 3; k++)
            t[k] = b[0][k] - a[0][k];
        int pid = 0, ix = el->second;
        vis_ConnectElemAssoc(pm->connect, 2, 1, &ix, &pid);
        void* v = nullptr;
        vsy_HashTableLookup(pm->eprop, pid, &v);
        if (!v)
            return;
        vis_EPropSetValuedv((vis_EProp*)v, 127, t);
        vis_EPropSetValuedv((vis_EProp*)v, 128, a[0]);
        vis_EPropSetValuedv((vis_EProp*)v, 129, r);
        return;
    }
}

/* The caller's mesh stands for the model: its node and element ids are
   those of the results, and the model tables are not read. */
void takeGivenMesh(vdm_NASLib* p, vdm_NASLibImpl* m)
{
    m->given = true;
    m->connect = p->connectgiven;
    int nn = 0, ne = 0;
    vis_ConnectInq(m->connect, &nn, &ne);
    for (int i = 1; i <= nn; i++)
    {
        int id = 0, cd = 0;
        vis_ConnectNodeAssoc(m->connect, 10, 1, &i, &id);
        vis_ConnectNodeAssoc(m->connect, 4, 1, &i, &cd);
        /* a mesh without user ids is numbered by index */
        m->nodeindex.emplace(id > 0 ? id : i, i);
        m->nodesys = m->nodesys || cd > 0;
    }
}

/* the model tables a given mesh stands in for */
bool givenMeshSkips(const char* name)
{
    static const char* const names[] = {
        "CASECC  ", "CSTM    ", "CSTMS   ", "GEOM1   ", "GEOM1Q  ", "GEOM1S  ", "GEOM1EXA",
        "GEOM1VU ", "GEOM1X  ", "GEOM2   ", "IGEOM2  ", "GEOM2S  ", "GEOM2EXA", "GEOM2VU ",
        "GEOM2X  ", "GEOM3   ", "IGEOM3  ", "GEOM3S  ", "GEOM3EXA", "GEOM3X  ", "GEOM4   ",
        "IGEOM4  ", "GEOM4S  ", "GEOM4EXA", "GPL     ", "GPLS    ", "GPDT    ", "GPDTS   ",
        "BGPDT   ", "BGPDTS  ", "ECT     ", "EPT     ", "IEPT    ", "EPTS    ", "MPT     ",
        "IMPT    ", "MPTS    "};
    return namedIn(name, names);
}

/* the restraint, multipoint and (with loads) load cases, each kind in the
   order of its set ids */
void defineCases(vdm_NASLibImpl* m, bool loads)
{
    int nn = 0, ne = 0, count = 0;
    meshCounts(m, &nn, &ne);
    for (vsy_HashTable* cases : {m->rcase, m->mcase, m->lcase})
    {
        if (cases == m->lcase && !loads)
            continue;
        vsy_HashTableCount(cases, &count);
        std::vector<int> keys((size_t)count);
        if (count)
            vsy_HashTableAllKeys(cases, keys.data());
        std::sort(keys.begin(), keys.end());
        for (int key : keys)
        {
            if (cases == m->rcase)
                vdm_LibraryDefRCase(m->library, cases, key, nn);
            else if (cases == m->lcase)
                vdm_LibraryDefLCase(m->library, cases, key, 6, nn, ne);
            else
                vdm_LibraryDefMCase(m->library, cases, key);
        }
    }
}

/* The mesh of the grids and elements read, its model datasets, the
   properties, materials, cases and sets; false with the error set when an
   element names a grid that no table defines (reported under fn) or no
   grid was read. */
bool assembleModel(vdm_NASLib* p, vdm_NASLibImpl* m, const char* fn, bool later)
{
    Undefined bad;
    later = later && meshCanWait(p, m);
    bool built = buildMesh(m, &bad, &later);
    /* results need a model to stand on; grids alone are one of points */
    if (m->grids.empty())
    {
        setError(p, SYS_ERROR_OPERATION, "No nodes or elements defined");
        return false;
    }
    if (!built)
    {
        vis_IdTran* ids = vis_IdTranBegin();
        if (ids)
        {
            vis_IdTranDef(ids, bad.elem);
            vis_IdTranSetId(ids, bad.elem, bad.id);
        }
        p->ierr = vdm_ReportUndefConnect(ids, bad.elem, bad.grid, fn);
        snprintf(p->errtext, sizeof p->errtext,
                 "Undefined element connection, element= %d, index= %d, node= %d", bad.id,
                 bad.elem, bad.grid);
        if (ids)
            vis_IdTranEnd(ids);
        return false;
    }
    /* the model datasets, declared the way the bulk-data reader declares
       its own: coordinates in double precision, scalar points flagged */
    bool scalar = false;
    for (const auto& g : m->grids)
        if (g.kind == 2)
            scalar = true;
    /* the model is complete only with nodes and elements; the library
       refuses (and would drop) datasets of no length */
    int nn = 0, ne = 0;
    meshCounts(m, &nn, &ne);
    /* shells bring thickness and fibre datasets, shell offsets the offset
       one, material orientations their directions, beam vectors the
       element systems, beam offsets theirs */
    int elemflags = 0x01 | 0x10 | 0x400;
    if (!m->thick.empty() || !m->shellwords.empty())
    {
        elemflags |= 0x2C00;
        for (const auto& t : m->thick)
            if (t.zoffs != 0.0)
                elemflags |= 0x10000;
        if (m->shellzoffs)
            elemflags |= 0x10000;
    }
    if (!m->matorients.empty() || !m->shellwords.empty())
        elemflags |= 0x08;
    if (!m->elemsys.empty())
        elemflags |= 0x02;
    if (!m->offsets.empty())
        elemflags |= 0x20000;
    elemflags |= m->extraelemflags;
    const int nodeflags = 0x01 | (scalar ? 0x02 : 0) | 0x10;
    if (nn > 0 && ne > 0 && later)
    {
        /* the optional datasets the mesh would show: none of what such a
           model sets (no part names, no systems, no extra associations) */
        vis_Connect* none = vis_ConnectBegin();
        vis_ConnectPre(none, 4);
        vdm_LibraryDefConnectCounts(none, m->library, nn, ne, m->lngelemnode, nodeflags,
                                    elemflags);
        vis_ConnectEnd(none);
    }
    else if (nn > 0 && ne > 0)
        vdm_LibraryDefConnect(m->connect, m->library, nodeflags, elemflags);
    /* the systems of a CSTM table are the model's, in double precision as
       the coordinates */
    if (m->cstm)
        vdm_LibraryDefCoordSys(m->systems, m->library, 1);
    /* properties numbered and tied to their elements, then declared with
       the materials */
    /* with no property at all there is nothing to tie (and looking for
       one per element costs as much as the rest of the open) */
    int nprops = 0;
    vsy_DictionaryCount(m->props, &nprops);
    if (nprops > 0)
        vdm_NASFilResolveProps(m->props, m->eprop, m->connect);
    if (nprops > 0 && m->rodlike && m->connect)
        vdm_NASFilBeamToTruss(m->eprop, m->connect, ne);
    if (!later)
        resolveElementData(m);
    int count = 0;
    vsy_HashTableCount(m->eprop, &count);
    if (count)
        vdm_LibraryDefEProp(m->library, m->eprop);
    vsy_HashTableCount(m->mprop, &count);
    if (count)
        vdm_LibraryDefMProp(m->library, m->mprop);
    /* constraint cases in the order of their set ids */
    buildCases(m);
    {
        /* the element ids are looked up only for the case control sets */
        std::unordered_set<int> elemids;
        for (int i = 1; !m->cases.sets.empty() && i <= ne; i++)
        {
            int id = 0;
            vis_ConnectElemAssoc(m->connect, 10, 1, &i, &id);
            elemids.insert(id);
        }
        buildAnalysis(m, elemids);
        vdm_LibraryDefSets(m->nodesets, m->library, 1021);
        vdm_LibraryDefSets(m->elemsets, m->library, 1019);
        if (m->gprop)
            vdm_LibraryDefGProp(m->gprop, m->library);
        if (m->units)
            vdm_LibraryDefUnits(m->units, m->library);
    }
    if (nn > 0)
    {
        buildSets(m);
        vdm_LibraryDefIdLists(m->idlists, m->library);
        vdm_LibraryDefIdLists(m->elemlists, m->library);
    }
    defineCases(m, true);
    return true;
}

int scanModel(vdm_NASLib* p, vdm_NASLibImpl* m, const char* path, int64_t* next, int* boundary,
              bool* byid)
{
    if (p->connectgiven && !m->given)
        takeGivenMesh(p, m);
    *boundary = 0;
    *byid = false;
    bool aborted = false;
    /* the block the file was cut in, when it ends inside one the model is
       whole without: its name as far as it was read */
    char cutname[9] = "";
    bool cut = false;
    bool skipped = false;
    for (;;)
    {
        vdm_NASLibImpl::Block b;
        int header[4] = {0, 0, 0, 0}, recnum = 0, endflag = 0;
        int64_t start = 0;
        vdm_NASLibioTell(m->io, &start);
        vdm_NASLibioReadDBHead(m->io, b.name, b.trailer, header, &recnum, &endflag);
        if (endflag)
        {
            cut = m->io->endcut != 0;
            if (cut)
                snprintf(cutname, sizeof cutname, "%s", b.name);
            break;
        }
        /* the first block that opens a superelement's model names the
           kind; the next block of that name begins the next superelement,
           which is read from that block on by an object of its own */
        if (!m->given && opensSuperelement(b.name))
        {
            if (!m->sefirst[0])
                snprintf(m->sefirst, sizeof m->sefirst, "%s", b.name);
            else if (strcmp(m->sefirst, b.name) == 0)
            {
                *next = start;
                *boundary = 1;
                if (strcmp(b.name, "GPLS    ") == 0 && m->variant == 7 && m->version >= 8.0f)
                {
                    *boundary = header[2];
                    *byid = true;
                }
                if (*boundary == 0)
                    *boundary = 1;
                break;
            }
        }
        vdm_NASLibioTell(m->io, &b.pos);
        m->blocks.push_back(b);
        /* the caller hears of every block and may stop the scan: no error,
           and nothing more is read or defined */
        snprintf(p->steptext, sizeof p->steptext, "%s", b.name);
        if (p->progress)
            p->progress(p, p->progressdata);
        if (p->abort)
        {
            p->abort = 0;
            aborted = true;
            break;
        }
        bool ok;
        skipped = false;
        if (m->given && givenMeshSkips(b.name))
        {
            skipped = true;
            ok = skipBlock(m->io);
        }
        else if (isGeom1(b.name))
        {
            /* an external superelement's grids are taken whatever came
               before them */
            if (strcmp(b.name, "GEOM1EXA") == 0)
                m->gridsource = 0;
            ok = readGeom1(m);
        }
        else if (isGeom2(b.name))
            ok = readGeom2(m);
        else if (strcmp(b.name, "GPDT    ") == 0 || strcmp(b.name, "GPDTS   ") == 0)
            ok = readGPDT(m, b.trailer);
        else if (strcmp(b.name, "CSTM    ") == 0 || strcmp(b.name, "CSTMS   ") == 0)
        {
            ok = readCSTM(m, b.trailer);
            m->cstm = m->cstm || ok;
        }
        else if (strcmp(b.name, "GPL     ") == 0 || strcmp(b.name, "GPLS    ") == 0)
            ok = readGPL(m);
        else if (strcmp(b.name, "BGPDT   ") == 0 || strcmp(b.name, "BGPDTS  ") == 0)
            ok = readBGPDT(m, b.trailer);
        else if (strcmp(b.name, "EQEXIN  ") == 0 || strcmp(b.name, "EQEXINS ") == 0)
            ok = readEQEXIN(m);
        else if (strcmp(b.name, "GEOM4   ") == 0 || strcmp(b.name, "IGEOM4  ") == 0 ||
                 strcmp(b.name, "GEOM4S  ") == 0 || strcmp(b.name, "GEOM4EXA") == 0)
        {
            m->geom4.omachpr = m->cases.omachpr;
            ok = vdm_NASOP2ReadGEOM4(m->io, m->variant, m->wide, m->swap, &m->geom4) == 0;
        }
        else if (strcmp(b.name, "GEOM3   ") == 0 || strcmp(b.name, "IGEOM3  ") == 0 ||
                 strcmp(b.name, "GEOM3S  ") == 0 || strcmp(b.name, "GEOM3EXA") == 0 ||
                 strcmp(b.name, "GEOM3X  ") == 0)
            ok = vdm_NASOP2ReadGEOM3(m->io, &m->geom4) == 0;
        else if (strcmp(b.name, "CASECC  ") == 0)
            ok = vdm_NASOP2ReadCASECC(m->io, m->variant, m->version, &m->cases) == 0;
        else if (strcmp(b.name, "PVT     ") == 0 || strcmp(b.name, "PVT0    ") == 0)
            ok = vdm_NASOP2ReadPVT(m->io, &m->cases) == 0;
        else if ((strcmp(b.name, "HISADD  ") == 0 && m->variant == 2) ||
                 (strcmp(b.name, "DESCYC  ") == 0 && m->variant == 7))
            ok = vdm_NASOP2ReadCycles(m->io, b.name[0] == 'D', &m->cases) == 0;
        else if (strcmp(b.name, "DYNAMICS") == 0)
            ok = vdm_NASOP2ReadDYNAMICS(m->io, &m->cases) == 0;
        else if (strcmp(b.name, "EDT     ") == 0)
        {
            int r = vdm_NASOP2ReadEDT(m->io, m->variant, m->version, &m->edtsets, &m->bolts);
            ok = r != 1;
            m->edtbad = r == 2;
        }
        else if (strcmp(b.name, "EPT     ") == 0 || strcmp(b.name, "IEPT    ") == 0 ||
                 strcmp(b.name, "EPTS    ") == 0)
        {
            ok = vdm_NASOP2ReadEPT(m->io, m->variant, !m->eptread, m->props, &m->matorient,
                                   (int)m->elems.size(), &m->matsys) == 0;
            m->eptread = true;
        }
        else if (strcmp(b.name, "MPT     ") == 0 || strcmp(b.name, "IMPT    ") == 0 ||
                 strcmp(b.name, "MPTS    ") == 0)
        {
            ok = vdm_NASOP2ReadMPT(m->io, m->variant, !m->mptread, m->mprop, &m->thermal) == 0;
            m->mptread = true;
        }
        else
        {
            skipped = true;
            ok = skipBlock(m->io);
        }
        if (!ok || m->improper || m->edtbad)
            break;
    }
    /* A run killed while it wrote leaves the file cut inside a block: the
       blocks before it are whole and open, the one cut is left out. A cut
       in a block the model is read from leaves no model to open. */
    if (m->io->ierr && m->io->lastcut && skipped && !m->blocks.empty())
    {
        snprintf(cutname, sizeof cutname, "%s", m->blocks.back().name);
        m->blocks.pop_back();
        vdm_NASLibioError(m->io);
        cut = true;
    }
    /* cut before any grid: there is nothing to open, and the cut is what
       the user hears */
    if (vdm_NASLibioError(m->io) || (cut && m->grids.empty() && !m->given))
    {
        setIOError(p, m->io);
        return 0;
    }
    if (m->improper)
    {
        setError(p, SYS_ERROR_VALUE, "Improper Id");
        return 0;
    }
    if (m->edtbad)
    {
        setError(p, SYS_ERROR_FORMAT, "Datablock EDT");
        return 0;
    }
    if (!m->library)
        m->library = vdm_LibraryBegin();
    vdm_LibraryDef(m->library, path, 10);
    if (aborted)
        return 1;
    if (!m->given)
    {
        if (!assembleModel(p, m, "vdm_NASLib_OpenOUTPUT2", true))
            return 0;
        if (p->parent)
            placeInParent(p, m);
    }
    const int r = finishScan(p, m);
    /* the cut is told once the file is open */
    if (r == 2 && cut)
        reportCut(m, cutname, path);
    return r;
}

void slotFail(vdm_NASLib* p, const char* fn, int code, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    char text[1024];
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    p->ierr = code;
    snprintf(p->errtext, sizeof p->errtext, "%.255s", text);
    vut_reportError(fn, code, text);
}

/* the library queries answer for: the one entered, else the object */
vdm_NASLib* currentOf(vdm_NASLib* p)
{
    return p->current ? p->current : p;
}

void openOutput2(vdm_NASLib* p, const char* path);

} // namespace vdm_naslib_detail

using namespace vdm_naslib_detail;

bool vdm_NASLib_AssembleModel(vdm_NASLib* p, vdm_NASLibImpl* m, const char* fn, bool later)
{
    return assembleModel(p, m, fn, later);
}

vis_Connect* vdm_NASLib_EnsureMesh(vdm_NASLibImpl* m)
{
    return ensureMesh(m);
}

vis_Connect* vdm_NASLib_MeshOfOwner(void* owner)
{
    return meshOfOwner(owner);
}

void vdm_NASLib_MeshCounts(const vdm_NASLibImpl* m, int* nn, int* ne, int64_t* lng)
{
    meshCounts(m, nn, ne);
    *lng = 0;
    if (m->connect)
        vis_ConnectLngElemNode(m->connect, lng);
    else if (m->meshlater != 0)
        *lng = m->lngelemnode;
}

void vdm_NASLib_DefineCases(vdm_NASLibImpl* m, bool loads)
{
    defineCases(m, loads);
}

void vdm_NASLib_GroundScalar(vdm_NASLibImpl::Elem& el)
{
    groundScalar(el);
}

void vdm_NASLib_OrderElem(vdm_NASLibImpl* m, vdm_NASLibImpl::Elem& el, int variant)
{
    orderElem(m, el, variant);
}

void vdm_NASLib_DefineSystem(vdm_NASLibImpl* m, int id, int type, const double v[12])
{
    defineSystem(m, id, type, v, false);
}

void vdm_NASLibEnd(vdm_NASLib* p)
{
    if (!p)
        return;
    vdm_NASLib_CloseWrite(p);
    vdm_NASLib_CloseH5(p);
    delete p->impl;
    free(p);
}

int vdm_NASLibError(vdm_NASLib* p)
{
    int e = p->ierr;
    p->ierr = 0;
    /* every superelement's error is cleared; the first is told when the
       object itself has none */
    if (p->impl)
        for (vdm_NASLib* sub : p->impl->subs)
        {
            int se = vdm_NASLibError(sub);
            if (!e)
                e = se;
        }
    return e;
}

void vdm_NASLibClose(vdm_NASLib* p)
{
    if (p->libtype == 0 && !p->impl)
    {
        p->ierr = SYS_ERROR_OPERATION;
        snprintf(p->errtext, sizeof p->errtext, "Library not open");
        vut_reportError("vdm_NASLibClose", p->ierr, p->errtext);
        return;
    }
    vdm_NASLib_CloseWrite(p);
    /* the appended files close with the set that holds them */
    if (p->plex)
        vdm_PlexEnd(p->plex);
    p->plex = nullptr;
    p->firstappended = 0;
    /* a mesh the caller took stays the caller's */
    if (p->impl && p->keepconnect)
        p->impl->connect = nullptr;
    vdm_NASLib_CloseH5(p);
    delete p->impl;
    p->impl = nullptr;
    p->libtype = 0;
    p->current = nullptr;
}

void vdm_NASLib_AdoptModel(vdm_NASLib* p, vis_Connect* connect, vdm_Library* library)
{
    delete p->impl;
    p->impl = new vdm_NASLibImpl;
    p->impl->connect = connect;
    p->impl->library = library;
    p->current = p;
}

void vdm_NASLibOpen(vdm_NASLib* p, const char* path)
{
    p->ierr = 0;
    p->errtext[0] = '\0';
    vdm_NASLibOpen(p, 0, path, VDM_NASTRAN_OUTPUT2);
}

namespace vdm_naslib_detail
{
void openOutput2(vdm_NASLib* p, const char* path)
{
    std::unique_ptr<vdm_NASLibImpl> m(new vdm_NASLibImpl);
    m->io = vdm_NASLibioBegin();
    int err = 0;
    vdm_NASLibioOpen(m->io, path, &err);
    if (err == SYS_ERROR_FILE)
    {
        char text[256 + 16];
        snprintf(text, sizeof text, "filename= %.240s", path);
        setError(p, SYS_ERROR_FILE, text);
        return;
    }
    if (err == 0)
        vdm_NASLibioReadLabel(m->io, m->date, m->title, m->tag, &m->version, m->verstext, &err);
    if (err)
    {
        /* the name, and on a line of its own what the header's reading met */
        char why[200];
        vdm_NASLibioFailReason(m->io, why, sizeof why);
        char text[256 + 16];
        if (why[0])
        {
            /* the reason whole; the name takes the room that is left */
            int room = 255 - 11 - (int)strlen(why);
            snprintf(text, sizeof text, "filename= %.*s\n%s", room, path, why);
        }
        else
            snprintf(text, sizeof text, "filename= %.240s", path);
        setError(p, SYS_ERROR_FORMAT, text);
        return;
    }
    vdm_NASLibioGetParami(m->io, 1, &m->wide);
    vdm_NASLibioGetParami(m->io, 2, &m->swap);
    vdm_NASLibioGetParami(m->io, 3, &m->variant);
    int64_t next = 0;
    int boundary = 0;
    bool byid = false;
    int r = scanModel(p, m.get(), path, &next, &boundary, &byid);
    if (r == 0)
        return;
    p->impl = m.release();
    /* further superelements: each an object of its own on the same reader,
       listed as a library dataset "SEMESH.L:%d" */
    vdm_NASLibImpl* root = p->impl;
    while (r == 2 && boundary > 0)
    {
        int numsub = (int)root->subs.size() + 1;
        int seid = 0;
        bool seidseq = false;
        /* the superelement's own id where its head gives one; any other
           boundary is no id (it would name every superelement 1). Else
           the case control's superelements in order, each once; without
           one the superelement is known by its place only */
        if (byid)
            seid = boundary;
        else
        {
            std::vector<int> seids = root->cases.seids;
            std::sort(seids.begin(), seids.end());
            seids.erase(std::unique(seids.begin(), seids.end()), seids.end());
            if ((size_t)numsub < seids.size())
                seid = seids[(size_t)numsub];
            if (seid == 0)
            {
                seid = numsub;
                seidseq = true;
            }
        }
        vdm_NASLib* sub = vdm_NASLibBegin();
        if (!sub)
            break;
        root->subs.push_back(sub);
        std::unique_ptr<vdm_NASLibImpl> sm(new vdm_NASLibImpl);
        sm->io = root->io;
        sm->ownio = false;
        sm->seid = seid;
        sm->seidseq = seidseq;
        sm->version = root->version;
        sm->variant = root->variant;
        sm->wide = root->wide;
        sm->swap = root->swap;
        snprintf(sm->verstext, sizeof sm->verstext, "%s", root->verstext);
        memcpy(sm->date, root->date, sizeof sm->date);
        memcpy(sm->title, root->title, sizeof sm->title);
        memcpy(sm->tag, root->tag, sizeof sm->tag);
        sub->progress = p->progress;
        sub->progressdata = p->progressdata;
        sub->phase = 1;
        sub->libtype = p->libtype;
        sub->parent = p;
        sub->current = p;
        vdm_NASLibSetParams(sub, p->params[0], p->params[1], p->params[2], p->params[3]);
        sub->markundef = p->markundef;
        sub->keepconnect = p->keepconnect;
        vdm_NASLibSetConvention(sub, p->convention);
        char name[256];
        snprintf(name, sizeof name, "SEMESH.L:%d", seid);
        vdm_Dataset* d = vdm_DatasetBegin();
        if (d)
        {
            vdm_DatasetDef(d, name, 0, 0, 0, 0);
            vdm_DatasetSetLibObject(d, sub);
            vdm_LibraryAppendDataset(root->library, d);
        }
        vdm_NASLibioSeek(root->io, next);
        r = scanModel(sub, sm.get(), path, &next, &boundary, &byid);
        /* a superelement that could not be read keeps its error; the
           file's reading ends there */
        if (r == 0)
            break;
        sub->impl = sm.release();
    }
}
} // namespace vdm_naslib_detail

void vdm_NASLibSetFunction(vdm_NASLib* p, int functype, void (*func)(void*, void*), void* data)
{
    if (functype != 2)
    {
        p->ierr = SYS_ERROR_ENUM;
        snprintf(p->errtext, sizeof p->errtext, "functype= %d", functype);
        vut_reportError("vdm_NASLibSetFunction", SYS_ERROR_ENUM, p->errtext);
        return;
    }
    vdm_NASLibSetProgress(p, func, data);
}

void vdm_NASLibSetProgress(vdm_NASLib* p, void (*func)(void*, void*), void* data)
{
    p->progress = func;
    p->progressdata = data;
}

namespace vdm_naslib_detail
{
/* every object of the family answers for the same library */
void setFamilyCurrent(vdm_NASLib* p, vdm_NASLib* next)
{
    vdm_NASLib* root = p;
    while (root->parent)
        root = root->parent;
    root->current = next;
    if (root->impl)
        for (vdm_NASLib* sub : root->impl->subs)
            sub->current = next;
}
} // namespace vdm_naslib_detail

void vdm_NASLibAbort(vdm_NASLib* p)
{
    p->abort = 1;
    /* an abandoned read leaves no superelement library entered */
    if (!p->current)
        return;
    vdm_NASLib* top = p->current;
    while (top->parent)
        top = top->parent;
    vdm_naslib_detail::setFamilyCurrent(p, top);
}

void vdm_NASLibGetInteger(vdm_NASLib* p, int type, int* value)
{
    if (type != 1)
    {
        slotFail(p, "vdm_NASLibGetInteger", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    *value = currentOf(p)->phase;
}

void vdm_NASLibGetString(vdm_NASLib* p, int type, char* text)
{
    if (type != 2)
    {
        slotFail(p, "vdm_NASLibGetString", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    snprintf(text, 256, "%s", currentOf(p)->steptext);
}

int vdm_NASLibNumBlocks(vdm_NASLib* p)
{
    return p->impl ? (int)p->impl->blocks.size() : 0;
}

void vdm_NASLibGetBlock(vdm_NASLib* p, int index, char name[9], int64_t* pos, int trailer[7])
{
    memcpy(name, "        ", 9);
    *pos = 0;
    memset(trailer, 0, 7 * sizeof(int));
    if (!p->impl || index < 0 || index >= (int)p->impl->blocks.size())
        return;
    const vdm_NASLibImpl::Block& b = p->impl->blocks[(size_t)index];
    memcpy(name, b.name, 9);
    *pos = b.pos;
    memcpy(trailer, b.trailer, 7 * sizeof(int));
}

int vdm_NASLibFindBlock(vdm_NASLib* p, const char* name)
{
    if (!p->impl)
        return -1;
    for (size_t i = 0; i < p->impl->blocks.size(); i++)
        if (strcmp(p->impl->blocks[i].name, name) == 0)
            return (int)i;
    return -1;
}

void vdm_NASLibGetVersion(vdm_NASLib* p, float* version, char* text, int* variant, int* wide,
                          int* swap)
{
    if (!p->impl)
        return;
    *version = p->impl->version;
    strcpy(text, p->impl->verstext);
    *variant = p->impl->variant;
    *wide = p->impl->wide;
    *swap = p->impl->swap;
}

vis_Connect* vdm_NASLibGetConnect(vdm_NASLib* p)
{
    return p->impl ? ensureMesh(p->impl) : nullptr;
}

int vdm_NASLibNumCoordSys(vdm_NASLib* p)
{
    int n = 0;
    if (p->impl)
        vsy_HashTableCount(p->impl->systems, &n);
    return n;
}

vdm_Library* vdm_NASLibGetLibrary(vdm_NASLib* p)
{
    return p->impl ? p->impl->library : nullptr;
}

vsy_HashTable* vdm_NASLibGetEProp(vdm_NASLib* p)
{
    return p->impl ? p->impl->eprop : nullptr;
}

vsy_HashTable* vdm_NASLibGetMProp(vdm_NASLib* p)
{
    return p->impl ? p->impl->mprop : nullptr;
}

vsy_HashTable* vdm_NASLibGetRCase(vdm_NASLib* p)
{
    return p->impl ? p->impl->rcase : nullptr;
}

vsy_HashTable* vdm_NASLibGetMCase(vdm_NASLib* p)
{
    return p->impl ? p->impl->mcase : nullptr;
}

vis_RCase* vdm_NASLibGetBoundaryCase(vdm_NASLib* p, int slot)
{
    void* v = nullptr;
    if (p->impl)
        vsy_HashTableLookup(p->impl->rcaseby, slot, &v);
    return (vis_RCase*)v;
}

vsy_HashTable* vdm_NASLibGetLCase(vdm_NASLib* p)
{
    return p->impl ? p->impl->lcase : nullptr;
}

void vdm_NASLibGetExtras(vdm_NASLib* p, int kind, const void** recs, int* n)
{
    *recs = nullptr;
    *n = 0;
    if (!p->impl)
        return;
    vdm_NASLibImpl* m = p->impl;
    shellRecords(m);
    switch (kind)
    {
    case 1:
        *recs = m->thick.data(), *n = (int)m->thick.size();
        break;
    case 2:
        *recs = m->matorients.data(), *n = (int)m->matorients.size();
        break;
    case 3:
        *recs = m->elemsys.data(), *n = (int)m->elemsys.size();
        break;
    case 4:
        *recs = m->offsets.data(), *n = (int)m->offsets.size();
        break;
    default:
        break;
    }
}

vis_SProp* vdm_NASLibGetSProp(vdm_NASLib* p, int subcase)
{
    void* v = nullptr;
    if (p->impl)
        vsy_HashTableLookup(p->impl->spropkey, subcase, &v);
    return (vis_SProp*)v;
}

vsy_HashTable* vdm_NASLibGetSets(vdm_NASLib* p, int entity)
{
    if (!p->impl)
        return nullptr;
    return entity == 4 ? p->impl->elemsets : p->impl->nodesets;
}

vis_GProp* vdm_NASLibGetGProp(vdm_NASLib* p)
{
    return p->impl ? p->impl->gprop : nullptr;
}

int vdm_NASLibGetValue(vdm_NASLib* p, int which)
{
    if (!p->impl)
        return 0;
    switch (which)
    {
    case 1:
        return p->impl->sol;
    case 2:
        return p->impl->cases.cycleflag;
    case 3:
        return p->impl->cases.cycle;
    case 4:
        return p->impl->cases.norm[0];
    case 5:
        return p->impl->cases.norm[1];
    default:
        return 0;
    }
}

vsy_Dictionary* vdm_NASLibGetIdLists(vdm_NASLib* p, int entity)
{
    if (!p->impl)
        return nullptr;
    return entity == 4 ? p->impl->elemlists : p->impl->idlists;
}

void vdm_NASLibOpen(vdm_NASLib* p, int domain, const char* path, int libtype)
{
    const char* fn = "vdm_NASLibOpen";
    if (domain > 0)
    {
        slotFail(p, fn, SYS_ERROR_OPERATION, "Multiple domains not supported");
        return;
    }
    p->phase = 1;
    if (p->libtype || p->impl)
    {
        slotFail(p, fn, SYS_ERROR_OPERATION, "Library already open");
        return;
    }
    if (libtype == 34)
    {
        if (!vdm_H5Available())
            slotFail(p, fn, SYS_ERROR_OPERATION, "ZID_LIBAPI_HDF5 support not compiled");
        else
            vdm_NASLib_OpenH5(p, path);
        return;
    }
    if (p->status == 2 && libtype == VDM_NASTRAN_XDB)
    {
        slotFail(p, fn, SYS_ERROR_OPERATION, "XDB not supported for writing");
        return;
    }
    if (libtype == VDM_NASTRAN_XDB && path)
    {
        p->appendindex = domain == 0 ? 0 : -domain - 1;
        p->current = p;
        vdm_NASLib_OpenXDB(p, path);
        if (p->impl)
            p->libtype = libtype;
        else
            p->current = nullptr;
        return;
    }
    /* only OUTPUT2 files are read and written here */
    if (libtype != VDM_NASTRAN_OUTPUT2)
    {
        slotFail(p, fn, SYS_ERROR_ENUM, "type= %d", libtype);
        return;
    }
    if (!path)
    {
        slotFail(p, fn, SYS_ERROR_FILE, "filename= %s", "");
        return;
    }
    if (p->status == 2)
    {
        vdm_NASLib_OpenWrite(p, path);
        if (p->writer)
            p->libtype = libtype;
        return;
    }
    p->appendindex = domain == 0 ? 0 : -domain - 1;
    p->current = p;
    openOutput2(p, path);
    if (p->impl)
        p->libtype = libtype;
    else
        p->current = nullptr;
}

void vdm_NASLibSetMode(vdm_NASLib* p, int mode, int value)
{
    if (mode == 1)
        p->markundef = value;
    else if (mode == 2)
        p->keepconnect = value;
    else
        slotFail(p, "vdm_NASLibSetMode", SYS_ERROR_ENUM, "mode= %d", mode);
    if (p->impl)
        for (vdm_NASLib* sub : p->impl->subs)
            vdm_NASLibSetMode(sub, mode, value);
}

void vdm_NASLibSetConvention(vdm_NASLib* p, int mask)
{
    p->convention = mask;
}

void vdm_NASLibSetStatus(vdm_NASLib* p, int status)
{
    if (p->libtype)
    {
        slotFail(p, "vdm_NASLibSetStatus", SYS_ERROR_OPERATION, "status= %d", status);
        return;
    }
    p->status = status;
}

void vdm_NASLibSetParams(vdm_NASLib* p, int idmode, int off1, int off2, int param4)
{
    p->params[0] = idmode;
    p->params[1] = off1;
    p->params[2] = off2;
    p->params[3] = param4;
}

void vdm_NASLibSetConnect(vdm_NASLib* p, vis_Connect* connect)
{
    if (p->libtype)
    {
        slotFail(p, "vdm_NASLibSetConnect", SYS_ERROR_OPERATION, "Connect previously set");
        return;
    }
    p->connectgiven = connect;
}

void vdm_NASLibGetConnect(vdm_NASLib* p, vis_Connect** connect)
{
    vdm_NASLib* c = currentOf(p);
    *connect = c->connectgiven ? c->connectgiven : (c->impl ? ensureMesh(c->impl) : nullptr);
}

void vdm_NASLibGetLibrary(vdm_NASLib* p, vdm_Library** library)
{
    vdm_NASLib* c = currentOf(p);
    *library = c->impl ? c->impl->library : nullptr;
}

void vdm_NASLibGetNumEntities(vdm_NASLib* p, int enttype, int* num)
{
    if (enttype != 1 && enttype != 4)
    {
        slotFail(p, "vdm_NASLibGetNumEntities", SYS_ERROR_ENUM, "entitytype= %d", enttype);
        return;
    }
    int nn = 0, ne = 0;
    vdm_NASLib* c = currentOf(p);
    if (!c->connectgiven && c->impl && c->impl->meshlater == 1)
        /* the counts the mesh was declared with: no need to build it */
        meshCounts(c->impl, &nn, &ne);
    else
    {
        vis_Connect* connect = nullptr;
        vdm_NASLibGetConnect(p, &connect);
        if (connect)
            vis_ConnectInq(connect, &nn, &ne);
    }
    *num = enttype == 1 ? nn : ne;
}

void vdm_NASLibAppend(vdm_NASLib* p, const char* path, int libtype)
{
    const char* fn = "vdm_NASLibAppend";
    if (!p->libtype || !p->impl)
    {
        slotFail(p, fn, SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (p->status == 2)
    {
        slotFail(p, fn, SYS_ERROR_OPERATION, "Library not appendable");
        return;
    }
    vis_Connect* connect = nullptr;
    vdm_NASLibGetConnect(p, &connect);
    int e = vdm_PlexChainAppend(&p->plex, &p->firstappended, p->impl->library, connect,
                                p->markundef, p->convention, p->params, nullptr, 0, path, libtype);
    if (e)
        slotFail(p, fn, e, "filename= %s", path ? path : "");
}

void vdm_NASLibLibDataset(vdm_NASLib* p, int oper, int idst)
{
    const char* fn = "vdm_NASLibLibDataset";
    vdm_NASLib* cur = currentOf(p);
    vdm_NASLib* next = cur;
    if (oper == 1)
    {
        /* the index is one of this object's datasets, wherever the
           family stands, so a sibling is entered from inside another */
        int num = 0;
        if (p->impl && p->impl->library)
            vdm_LibraryNumDataset(p->impl->library, &num);
        if (idst < 0 || idst >= num)
        {
            slotFail(p, fn, SYS_ERROR_VALUE, "idst= %d", idst);
            return;
        }
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(p->impl->library, idst, &d);
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = -1;
        void* obj = nullptr;
        if (d)
        {
            vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
            vdm_DatasetGetLibObject(d, &obj);
        }
        if (type != 0 || !obj)
        {
            slotFail(p, fn, SYS_ERROR_OPERATION, "Dataset is not library");
            return;
        }
        next = (vdm_NASLib*)obj;
    }
    else if (oper == 2)
    {
        if (!cur->parent)
            return;
        next = cur->parent;
    }
    else if (oper == 3)
    {
        while (next->parent)
            next = next->parent;
    }
    else
    {
        slotFail(p, fn, SYS_ERROR_ENUM, "oper= %d", oper);
        return;
    }
    vdm_naslib_detail::setFamilyCurrent(p, next);
}

namespace
{
/* The element datasets the element records queue (thicknesses, fibres
   and offsets of shells, material and beam orientations, beam end
   offsets), filled as the bulk-data reader fills its own: false for any
   other dataset, or when no mesh could be built. */
bool elementData(vdm_NASLibImpl* m, vdm_Dataset* ds, void* values)
{
    void* obj = nullptr;
    vdm_DatasetGetObject(ds, &obj);
    int kind = 0;
    vdm_DatasetKind(ds, &kind);
    /* the material systems and their flags are the mesh's, set as the
       orientations resolve */
    const bool assoc = kind == 1060 || kind == 1062;
    if (obj || !values ||
        !(assoc || kind == 1050 || kind == 1053 || kind == 1054 || kind == 1055 || kind == 1061 ||
          kind == 1018 || kind == 1052))
        return false;
    vis_Connect* mesh = ensureMesh(m);
    if (!mesh)
        return false;
    resolveElementData(m);
    if (assoc)
        return false;
    char name[VDM_NAME_MAX];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(ds, name, &lrec, &nrow, &ncol, &type);
    const size_t n = (size_t)(lrec > 0 ? lrec : 0);
    if (kind == 1061 || kind == 1018)
    {
        memset(values, 0, n * sizeof(float));
        if (kind == 1061)
            vdm_NASFilVectorData(m->matorients.data(), m->matorients.size(), mesh, (float*)values);
        else
            vdm_NASFilElemSysData(m->elemsys.data(), m->elemsys.size(), mesh, (float*)values);
        return true;
    }
    memset(values, 0, n * sizeof(double));
    if (kind == 1052)
        vdm_NASFilOffsetData(m->offsets.data(), m->offsets.size(), mesh, (double*)values);
    else
        vdm_NASFilThicknessData(m->thick.data(), m->thick.size(), mesh, m->eprop, 0, kind,
                                (double*)values);
    return true;
}
} // namespace

void vdm_NASLibReadDataset(vdm_NASLib* p, int idst, void* values)
{
    vdm_NASLibReadDatasetCols(p, idst, 0, nullptr, values, nullptr);
}

void vdm_NASLibReadDatasetCols(vdm_NASLib* p, int idst, int count, const int* list, void* values,
                               int64_t* position)
{
    const char* fn = position ? "vdm_NASLibReadDatasetCols" : "vdm_NASLibReadDataset";
    vdm_NASLib* c = currentOf(p);
    vdm_Library* lib = c->impl ? c->impl->library : nullptr;
    int num = 0;
    if (lib)
        vdm_LibraryNumDataset(lib, &num);
    if (idst < 0 || idst >= num)
    {
        slotFail(p, fn, SYS_ERROR_VALUE, "idst= %d", idst);
        return;
    }
    if (position)
        position[0] = -2;
    vdm_Dataset* ds = nullptr;
    vdm_LibraryGetDataset(lib, idst, &ds);
    int type = 0;
    if (ds)
        vdm_DatasetType(ds, &type);
    if (!ds || type == 0)
    {
        slotFail(p, fn, SYS_ERROR_OPERATION, "idst= %d is a library dataset", idst);
        return;
    }
    int err = 0;
    if (vdm_PlexChainRead(c->plex, c->firstappended, idst, count, list, values, position,
                          position != nullptr, &err))
    {
        if (err)
            slotFail(p, fn, err, "idst= %d", idst);
        return;
    }
    if (c->libtype == 34 && !list)
        vdm_NASLib_ReadDatasetH5(c, idst, values);
    if (c->libtype == 34 && list && !vdm_NASLib_ReadDatasetColsH5(c, idst, count, list, values,
                                                                   position))
        slotFail(p, fn, SYS_ERROR_OPERATION, "idst= %d", idst);
    /* result datasets of a database come from its tables, its model
       datasets as those of an OUTPUT2 file */
    if (c->libtype == VDM_NASTRAN_XDB &&
        vdm_NASLib_ReadXDB(c, idst, position ? count : 0, list, values, position))
        return;
    if (c->libtype != VDM_NASTRAN_OUTPUT2 && c->libtype != VDM_NASTRAN_XDB)
        return;
    vdm_NASLibImpl* m = c->impl;
    if (!list && elementData(m, ds, values))
        return;
    if (!m->anglesmade)
    {
        /* angles of elements whose material direction is an angle */
        int nn = 0, ne = 0;
        meshCounts(m, &nn, &ne);
        /* an angle of 0 turns nothing, as no angle: the list is made at
           the first other one */
        auto angle = [&](const vdm_NASOrientRec& o) {
            if (o.mcid < 0 && !o.byid && o.elem >= 1 && o.elem <= ne)
            {
                const float theta = (float)o.theta;
                if (m->elemangles.empty() && theta == 0.0f)
                    return;
                if (m->elemangles.empty())
                    m->elemangles.assign((size_t)ne, 0.0f);
                m->elemangles[(size_t)o.elem - 1] = theta;
            }
        };
        for (const vdm_NASOrientRec& o : m->matorients)
            angle(o);
        /* the shells' records come after those made before them */
        m->shellwords.forEach([&angle](const vdm_NASLibImpl::ShellWords& w) {
            vdm_NASOrientRec o;
            shellOrient(w.elem, w.mcid, w.theta, &o);
            angle(o);
        });
        m->anglesmade = true;
    }
    vdm_NASOP2ReadModel rm;
    rm.io = m->io;
    rm.library = m->library;
    rm.connect = m->connect;
    /* a mesh left to its first use is built by the first read that needs
       it; until then the element records stand in */
    if (m->meshlater == 1)
    {
        if (!m->readcache)
        {
            makeFacts(m);
            rm.facts = &m->facts;
        }
        rm.mesh = meshOfOwner;
        rm.owner = m;
        rm.xform.mesh = meshOfOwner;
        rm.xform.meshowner = m;
    }
    rm.eprop = m->eprop;
    rm.mprop = m->mprop;
    rm.rcase = m->rcase;
    rm.mcase = m->mcase;
    rm.lcase = m->lcase;
    rm.nodesets = m->nodesets;
    rm.elemsets = m->elemsets;
    rm.gprop = m->gprop;
    rm.units = m->units;
    rm.nodeindex = &m->nodeindex;
    rm.results = &m->results;
    rm.xform.connect = m->connect;
    rm.xform.coordsys = m->systems;
    rm.xform.eprop = m->eprop;
    rm.xform.family = m->variant;
    rm.xform.version = m->version;
    rm.xform.bgpdtseen = m->bgpdtseen ? 1 : 0;
    rm.xform.elemangles = m->elemangles.empty() ? nullptr : &m->elemangles;
    rm.markundef = p->markundef;
    rm.convention = p->convention;
    rm.swap = m->swap;
    rm.cache = &m->readcache;
    rm.title = m->title;
    rm.verstext = m->verstext;
    memcpy(rm.date, m->date, sizeof rm.date);
    rm.sol = m->sol;
    rm.libtype = c->libtype;
    vdm_NASOP2ReadValues(&rm, idst, position ? count : 0, list, values, position);
}

namespace vdm_naslib_detail
{
vdm_Library* currentLibrary(void* obj)
{
    vdm_Library* lib = nullptr;
    vdm_NASLibGetLibrary((vdm_NASLib*)obj, &lib);
    return lib;
}
void slotAttValue(void* obj, int idst, int iatt, void* value)
{
    if (vdm_Library* lib = currentLibrary(obj))
        vdm_LibraryAttValue(lib, idst, iatt, value);
}
void slotNumDataset(void* obj, int* num)
{
    *num = 0;
    if (vdm_Library* lib = currentLibrary(obj))
        vdm_LibraryNumDataset(lib, num);
}
void slotNumAttribute(void* obj, int idst, int* num)
{
    *num = 0;
    if (vdm_Library* lib = currentLibrary(obj))
        vdm_LibraryNumAttribute(lib, idst, num);
}
void slotInqDataset(void* obj, int idst, char* name, int64_t* lrec, int* nrow, int* ncol,
                    int* type)
{
    if (vdm_Library* lib = currentLibrary(obj))
        vdm_LibraryInqDataset(lib, idst, name, lrec, nrow, ncol, type);
}
void slotInqAttribute(void* obj, int idst, int iatt, char* name, int* len, int* type)
{
    if (vdm_Library* lib = currentLibrary(obj))
        vdm_LibraryInqAttribute(lib, idst, iatt, name, len, type);
}
void slotGetZero(void*, int, int, int* value)
{
    *value = 0;
}
void slotOpen(void* obj, int domain, const char* path, int libtype)
{
    vdm_NASLibOpen((vdm_NASLib*)obj, domain, path, libtype);
}
void slotGetLibrary(void* obj, vdm_Library** library)
{
    vdm_NASLibGetLibrary((vdm_NASLib*)obj, library);
}
void slotGetConnect(void* obj, vis_Connect** connect)
{
    vdm_NASLibGetConnect((vdm_NASLib*)obj, connect);
}
} // namespace vdm_naslib_detail

void vdm_NASLibDataFun(vdm_NASLib* p, vdm_DataFun* df)
{
    vdm_DataFunSetObj(df, p);
    /* no dataset or attribute definition; objects are written whole */
    for (int slot : {5, 8, 10, 12, 15, 16, 21, 22, 31, 32})
        vdm_DataFunSet(df, slot, NULL);
    vdm_DataFunSet(df, 1, (vdm_SlotFunc)vdm_NASLibSetMode);
    vdm_DataFunSet(df, 2, (vdm_SlotFunc)vdm_NASLibSetConvention);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)slotOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_NASLibClose);
    vdm_DataFunSet(df, 6, (vdm_SlotFunc)vdm_NASLibGetNumEntities);
    vdm_DataFunSet(df, 7, (vdm_SlotFunc)slotGetLibrary);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_NASLibReadDataset);
    vdm_DataFunSet(df, 11, (vdm_SlotFunc)vdm_NASLibSetStatus);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_NASLibAppend);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_NASLibError);
    vdm_DataFunSet(df, 17, (vdm_SlotFunc)vdm_NASLibSetParams);
    vdm_DataFunSet(df, 18, (vdm_SlotFunc)vdm_NASLibSetConnect);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)slotGetConnect);
    vdm_DataFunSet(df, 20, (vdm_SlotFunc)vdm_NASLibLibDataset);
    vdm_DataFunSet(df, 23, (vdm_SlotFunc)slotAttValue);
    vdm_DataFunSet(df, 24, (vdm_SlotFunc)slotNumDataset);
    vdm_DataFunSet(df, 25, (vdm_SlotFunc)slotNumAttribute);
    vdm_DataFunSet(df, 26, (vdm_SlotFunc)slotInqDataset);
    vdm_DataFunSet(df, 27, (vdm_SlotFunc)slotInqAttribute);
    vdm_DataFunSet(df, 28, (vdm_SlotFunc)vdm_NASLibGetInteger);
    vdm_DataFunSet(df, 29, (vdm_SlotFunc)vdm_NASLibGetString);
    vdm_DataFunSet(df, 30, (vdm_SlotFunc)slotGetZero);
    vdm_DataFunSet(df, 33, (vdm_SlotFunc)vdm_NASLibReadDatasetCols);
    vdm_NASLib_WriteFun(p, df);
}
