/* Extents, sums and the printed summary of a whole state. */
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_owncode.h"
#include "vis_state_impl.h"
#include "vis_stateops.h"
#include "vut_err.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vis_stateext
{
/* association type of user ids */
const int ASSOC_USERID = 10;

bool groupFits(vis_State* s, vis_Group* group, const char* name)
{
    if (group && vis_GroupCheck(group, s->nument, s->parenttype, 0, &s->ierr))
    {
        vis_stateimpl::report(name, s->ierr, "Group object");
        return false;
    }
    return true;
}

size_t readRoom(vis_State* s)
{
    size_t n = (size_t)(s->maxdatasize > 0 ? s->maxdatasize : s->nval) * 2 + 2;
    if (vis_stateimpl::isFaceEdge(s))
    {
        int maxnode = 0;
        if (s->gridfun)
            vis_GridFunMaxElemNode(s->gridfun, &maxnode);
        n += (size_t)(maxnode > 0 ? maxnode : 1) * 32 * (size_t)s->nval * 2;
    }
    return n;
}

struct Extent
{
    std::vector<float> v;  /* n minima then n maxima */
    std::vector<int> id, child, sect;
};

/* Running minima and maxima per component. An undefined value (NaN) is
   skipped wherever it sits, so a component starts at its first defined
   value; one that never gets one ends as NaN with location 0. */
struct Running
{
    Extent* x;
    int n, where;
    bool plain;
    std::vector<unsigned char> seen;

    Running(Extent* x_, int n_, int where_, bool plain_)
        : x(x_), n(n_), where(where_), plain(plain_), seen((size_t)n_, 0)
    {
    }

    inline void put(int j, float v, int e, int child, int sect)
    {
        if (v != v)
            return;
        float& lo = x->v[(size_t)j];
        float& hi = x->v[(size_t)n + j];
        if (!seen[(size_t)j])
        {
            seen[(size_t)j] = 1;
            lo = hi = v;
            for (size_t k : {(size_t)j, (size_t)n + j})
            {
                x->id[k] = e;
                x->child[k] = plain ? 1 : child;
                x->sect[k] = plain ? 1 : sect;
            }
            return;
        }
        if (where == 0)
        {
            if (v <= lo)
                lo = v;
            if (v >= hi)
                hi = v;
            return;
        }
        size_t k;
        if (v < lo)
        {
            lo = v;
            k = (size_t)j;
        }
        else if (v > hi)
        {
            hi = v;
            k = (size_t)n + j;
        }
        else
            return;
        x->id[k] = e;
        if (!plain)
        {
            x->child[k] = child;
            x->sect[k] = sect;
        }
    }

    void finish()
    {
        for (int j = 0; j < n; j++)
            if (!seen[(size_t)j])
                x->v[(size_t)j] = x->v[(size_t)n + j] = NAN;
    }
};

/* Single-precision real values stored one point per entity and read as
   stored: scanned straight from the storage, without a read per entity. */
bool storedAsRead(const vis_State* s)
{
    return !vis_stateimpl::isFaceEdge(s) && !vis_stateimpl::offsetLayout(s) &&
           !vis_stateimpl::deriving(s) && !s->complex && s->complexmode == 1 &&
           s->precision == 2 && s->realf && s->nrc == 1 && s->nderive == s->nval;
}

/* Bounds of n = N (or, for N = 0, s->nderive) components over the entities
   with data, held in locals so the loop keeps them in registers. */
template <int N> bool boundsOf(const vis_State* s, float* lo_out, float* hi_out)
{
    const int n = N ? N : s->nrc * s->nderive;
    float lo[N ? N : 1], hi[N ? N : 1];
    std::vector<float> wide;
    float* l = lo;
    float* h = hi;
    if (!N)
    {
        wide.assign(2 * (size_t)n, 0.0f);
        l = wide.data();
        h = l + n;
    }
    for (int j = 0; j < n; j++)
    {
        l[j] = INFINITY;
        h[j] = -INFINITY;
    }
    const float* re = s->realf;
    const unsigned char* flag = s->dataflag;
    bool any = false;
    for (int e = 1; e <= s->nument; e++)
    {
        if (!flag[e])
            continue;
        any = true;
        const float* p = re + (int64_t)e * n;
        for (int j = 0; j < n; j++)
        {
            l[j] = p[j] <= l[j] ? p[j] : l[j];
            h[j] = p[j] >= h[j] ? p[j] : h[j];
        }
    }
    for (int j = 0; j < n; j++)
    {
        lo_out[j] = l[j];
        hi_out[j] = h[j];
    }
    return any;
}

#if defined(__SSE2__)
/* Bounds kept in lanes: each lane holds the value the rule of boundsOf
   left there and the group of four entities it came from. */
struct LaneBounds
{
    __m128 lo, hi;
    __m128i lofrom, hifrom;
};

/* The rule of boundsOf for four values at once: lo takes p where p <= lo,
   hi where p >= hi. A lane of an entity without data holds a NaN, which
   no comparison takes. */
inline void keepBounds(__m128 p, __m128i group, LaneBounds& b)
{
    const __m128 tl = _mm_cmple_ps(p, b.lo), th = _mm_cmpge_ps(p, b.hi);
    b.lo = _mm_or_ps(_mm_and_ps(tl, p), _mm_andnot_ps(tl, b.lo));
    b.hi = _mm_or_ps(_mm_and_ps(th, p), _mm_andnot_ps(th, b.hi));
    const __m128i ml = _mm_castps_si128(tl), mh = _mm_castps_si128(th);
    b.lofrom = _mm_or_si128(_mm_and_si128(ml, group), _mm_andnot_si128(ml, b.lofrom));
    b.hifrom = _mm_or_si128(_mm_and_si128(mh, group), _mm_andnot_si128(mh, b.hifrom));
}

/* What boundsOf<N> gives for N = 1 or 3, four entities at a time. Values
   equal as bounds are equal in their bits but for the two zeros, where the
   rule keeps the last one met; so the lanes are folded in the order their
   values lie in the state, and the result is the same to the bit. */
template <int N> bool boundsWide(const vis_State* s, float* lo_out, float* hi_out)
{
    static_assert(N == 1 || N == 3, "lanes of one or three components");
    const float* re = s->realf + N; /* entity 1 */
    const unsigned char* flag = s->dataflag + 1;
    const int count = s->nument;
    LaneBounds lb[N];
    for (LaneBounds& b : lb)
    {
        b.lo = _mm_set1_ps(INFINITY);
        b.hi = _mm_set1_ps(-INFINITY);
        b.lofrom = b.hifrom = _mm_set1_epi32(-1);
    }
    const __m128i zero = _mm_setzero_si128();
    uint32_t seen = 0;
    int e = 0;
    for (; e + 4 <= count; e += 4)
    {
        uint32_t f4;
        memcpy(&f4, flag + e, sizeof f4);
        if (!f4)
            continue;
        seen |= f4;
        /* one lane per entity, all bits set where it has no data */
        __m128i none = _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)f4), zero);
        none = _mm_cmpeq_epi32(_mm_unpacklo_epi16(none, zero), zero);
        const __m128i group = _mm_set1_epi32(e);
        const float* p = re + (int64_t)e * N;
        if constexpr (N == 1)
            keepBounds(_mm_or_ps(_mm_loadu_ps(p), _mm_castsi128_ps(none)), group, lb[0]);
        else
        {
            /* x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3 */
            const __m128i n0 = _mm_shuffle_epi32(none, _MM_SHUFFLE(1, 0, 0, 0));
            const __m128i n1 = _mm_shuffle_epi32(none, _MM_SHUFFLE(2, 2, 1, 1));
            const __m128i n2 = _mm_shuffle_epi32(none, _MM_SHUFFLE(3, 3, 3, 2));
            keepBounds(_mm_or_ps(_mm_loadu_ps(p), _mm_castsi128_ps(n0)), group, lb[0]);
            keepBounds(_mm_or_ps(_mm_loadu_ps(p + 4), _mm_castsi128_ps(n1)), group, lb[1]);
            keepBounds(_mm_or_ps(_mm_loadu_ps(p + 8), _mm_castsi128_ps(n2)), group, lb[2]);
        }
    }
    /* lane k (of 4 N) holds component k % N and lies k places into its
       group: ordered by group, then by k, the lanes are in state order */
    float wl[4 * N], wh[4 * N];
    int32_t fl[4 * N], fh[4 * N];
    for (int r = 0; r < N; r++)
    {
        _mm_storeu_ps(wl + 4 * r, lb[r].lo);
        _mm_storeu_ps(wh + 4 * r, lb[r].hi);
        _mm_storeu_si128((__m128i*)(void*)(fl + 4 * r), lb[r].lofrom);
        _mm_storeu_si128((__m128i*)(void*)(fh + 4 * r), lb[r].hifrom);
    }
    float l[N], h[N];
    for (int j = 0; j < N; j++)
    {
        int ol[4], oh[4]; /* lanes of component j, in state order */
        for (int q = 0; q < 4; q++)
            ol[q] = oh[q] = j + N * q;
        auto before = [](const int32_t* from, int a, int b) {
            return from[a] != from[b] ? from[a] < from[b] : a < b;
        };
        for (int q = 1; q < 4; q++)
            for (int t = q; t > 0; t--)
            {
                if (before(fl, ol[t], ol[t - 1]))
                    std::swap(ol[t], ol[t - 1]);
                if (before(fh, oh[t], oh[t - 1]))
                    std::swap(oh[t], oh[t - 1]);
            }
        l[j] = INFINITY;
        h[j] = -INFINITY;
        for (int q = 0; q < 4; q++)
        {
            l[j] = wl[ol[q]] <= l[j] ? wl[ol[q]] : l[j];
            h[j] = wh[oh[q]] >= h[j] ? wh[oh[q]] : h[j];
        }
    }
    bool any = seen != 0;
    for (; e < count; e++)
    {
        if (!flag[e])
            continue;
        any = true;
        const float* p = re + (int64_t)e * N;
        for (int j = 0; j < N; j++)
        {
            l[j] = p[j] <= l[j] ? p[j] : l[j];
            h[j] = p[j] >= h[j] ? p[j] : h[j];
        }
    }
    for (int j = 0; j < N; j++)
    {
        lo_out[j] = l[j];
        hi_out[j] = h[j];
    }
    return any;
}
#endif

/* The magnitude a read of a plain single-precision vector state gives
   is narrow(sqrt(x*x + y*y + z*z)), taken in double. The squares of floats
   are exact in double, and a square root and the narrowing to float never
   decrease, so the bounds of the magnitudes are those functions of the
   bounds of the sums of squares: the sums are bounded here and the root
   taken twice. No sum is -0, so the order of comparison does not show in
   the bits; a sum with a NaN component is NaN and drops out. */
bool magnitudeReadable(const vis_State* s)
{
    return s->datatype == SYS_VECTOR && s->derive == 329 && s->precision != 4 &&
           vis_stateimpl::fastReadable(s);
}

inline double sumOfSquares(const float* v)
{
    return (double)v[0] * v[0] + (double)v[1] * v[1] + (double)v[2] * v[2];
}

inline float magnitudeOf(double sum)
{
    return vis_stateimpl::narrow(sqrt(sum));
}

bool magnitudeBounds(const vis_State* s, float* lo_out, float* hi_out)
{
    const float* re = s->realf + 3; /* entity 1 */
    const unsigned char* flag = s->dataflag + 1;
    const int count = s->nument;
    uint32_t seen = 0;
    int e = 0;
    double lo = INFINITY, hi = -INFINITY;
#if defined(__SSE2__)
    __m128d lo2 = _mm_set1_pd(INFINITY), hi2 = _mm_set1_pd(-INFINITY);
    const __m128i zero = _mm_setzero_si128();
    for (; e + 4 <= count; e += 4)
    {
        uint32_t f4;
        memcpy(&f4, flag + e, sizeof f4);
        if (!f4)
            continue;
        seen |= f4;
        /* one lane per entity, all bits set where it has no data */
        __m128i none = _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)f4), zero);
        none = _mm_cmpeq_epi32(_mm_unpacklo_epi16(none, zero), zero);
        /* x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3, to x0..x3, y0..y3, z0..z3 */
        const float* p = re + (int64_t)e * 3;
        const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4), c = _mm_loadu_ps(p + 8);
        const __m128 u = _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 0, 3, 2));
        const __m128 x = _mm_shuffle_ps(a, u, _MM_SHUFFLE(3, 0, 3, 0));
        const __m128 y =
            _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                           _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 z =
            _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),
                           _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0));
        for (int half = 0; half < 2; half++)
        {
            const __m128 xh = half ? _mm_movehl_ps(x, x) : x;
            const __m128 yh = half ? _mm_movehl_ps(y, y) : y;
            const __m128 zh = half ? _mm_movehl_ps(z, z) : z;
            const __m128d xd = _mm_cvtps_pd(xh), yd = _mm_cvtps_pd(yh), zd = _mm_cvtps_pd(zh);
            __m128d sum =
                _mm_add_pd(_mm_add_pd(_mm_mul_pd(xd, xd), _mm_mul_pd(yd, yd)), _mm_mul_pd(zd, zd));
            const __m128i gone =
                half ? _mm_unpackhi_epi32(none, none) : _mm_unpacklo_epi32(none, none);
            sum = _mm_or_pd(sum, _mm_castsi128_pd(gone));
            /* given a NaN first, min and max give the second: the bound */
            lo2 = _mm_min_pd(sum, lo2);
            hi2 = _mm_max_pd(sum, hi2);
        }
    }
    double l2[2], h2[2];
    _mm_storeu_pd(l2, lo2);
    _mm_storeu_pd(h2, hi2);
    lo = l2[0] <= l2[1] ? l2[0] : l2[1];
    hi = h2[0] >= h2[1] ? h2[0] : h2[1];
#endif
    bool any = seen != 0;
    for (; e < count; e++)
    {
        if (!flag[e])
            continue;
        any = true;
        const double sum = sumOfSquares(re + (int64_t)e * 3);
        lo = sum <= lo ? sum : lo;
        hi = sum >= hi ? sum : hi;
    }
    if (lo > hi)
        *lo_out = *hi_out = NAN;
    else
    {
        *lo_out = magnitudeOf(lo);
        *hi_out = magnitudeOf(hi);
    }
    return any;
}

/* where = 0 plain extent, 1 with locations, 2 with sections as well */
bool scan(vis_State* s, vis_Group* group, int where, Extent* x)
{
    const int n = s->nrc * s->nderive;
    x->v.assign((size_t)2 * n, 0.0f);
    x->id.assign((size_t)2 * n, 0);
    x->child.assign((size_t)2 * n, 0);
    x->sect.assign((size_t)2 * n, 0);
    if (n <= 0)
        return false;
    bool any = false;
    const bool plain = s->childtype == 0 && !s->sectioned && !vis_stateimpl::isFaceEdge(s);
    Running r(x, n, where, plain);
    if (where == 0 && storedAsRead(s) && s->dataflag && !group && !s->iparam15)
    {
        /* A comparison with NaN is false, so undefined values drop out by
           themselves once the bounds start at the infinities; a component
           that never gets a value ends with its bounds crossed. */
        float* lo = x->v.data();
        float* hi = lo + n;
        switch (n)
        {
        case 1:
#if defined(__SSE2__)
            any = boundsWide<1>(s, lo, hi);
#else
            any = boundsOf<1>(s, lo, hi);
#endif
            break;
        case 3:
#if defined(__SSE2__)
            any = boundsWide<3>(s, lo, hi);
#else
            any = boundsOf<3>(s, lo, hi);
#endif
            break;
        case 6:
            any = boundsOf<6>(s, lo, hi);
            break;
        default:
            any = boundsOf<0>(s, lo, hi);
            break;
        }
        for (int j = 0; j < n; j++)
            if (lo[j] > hi[j])
                lo[j] = hi[j] = NAN;
        return any;
    }
    if (where == 0 && plain && n == 1 && s->dataflag && !group && !s->iparam15 &&
        magnitudeReadable(s))
        return magnitudeBounds(s, x->v.data(), x->v.data() + 1);
    if (storedAsRead(s) && s->dataflag)
    {
        const float* re = s->realf;
        const unsigned char* flag = s->dataflag;
        for (int e = 1; e <= s->nument; e++)
        {
            if (!flag[e] || (group && !vis_GroupFlag(group, e)))
                continue;
            const float* p = re + (int64_t)e * n;
            if (s->iparam15)
            {
                bool zero = true;
                for (int j = 0; j < n && zero; j++)
                    zero = p[j] == 0.0f;
                if (zero)
                    continue;
            }
            any = true;
            for (int j = 0; j < n; j++)
                r.put(j, p[j], e, 1, 1);
        }
        r.finish();
        return any;
    }
    if (plain && n == 1 && s->dataflag && vis_stateimpl::fastReadable(s))
    {
        /* a derived value of a plain state, one an entity: read a block
           of entities at a time, then taken in order as below */
        const int block = 4096;
        std::vector<int> ids;
        std::vector<float> vals((size_t)block);
        ids.reserve((size_t)block);
        for (int e0 = 1; e0 <= s->nument; e0 += block)
        {
            const int e1 = s->nument - e0 >= block ? e0 + block : s->nument + 1;
            ids.clear();
            for (int e = e0; e < e1; e++)
                if (s->dataflag[e] && (!group || vis_GroupFlag(group, e)))
                    ids.push_back(e);
            if (ids.empty())
                continue;
            vis_StateData(s, (int)ids.size(), ids.data(), vals.data());
            for (size_t i = 0; i < ids.size(); i++)
            {
                if (s->iparam15 && vals[i] == 0.0f)
                    continue;
                any = true;
                r.put(0, vals[i], ids[i], 1, 1);
            }
        }
        r.finish();
        return any;
    }
    std::vector<float> buf(readRoom(s));
    for (int e = 1; e <= s->nument; e++)
    {
        if (group && !vis_GroupFlag(group, e))
            continue;
        if (!s->dataflag || !s->dataflag[e])
            continue;
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(s, e, &ndat, &nchild, &nsec);
        if (nsec == 0 || ndat < 0 || (size_t)ndat > buf.size())
            continue;
        vis_StateData(s, 1, &e, buf.data());
        if (s->iparam15)
        {
            bool zero = true;
            for (int i = 0; i < ndat && zero; i++)
                zero = buf[(size_t)i] == 0.0f;
            if (zero)
                continue;
        }
        const int points = ndat / n;
        if (points < 1)
            continue;
        any = true;
        const int ns = (s->sectioned && s->nsecs) ? s->nsecs[e] : 1;
        const int pps = (s->sectioned && s->section == 0 && ns > 0) ? points / ns : points;
        for (int i = 1; i <= points; i++)
        {
            int child = i, sect = 1;
            if (s->sectioned)
            {
                if (s->section == 0)
                {
                    child = pps > 0 ? ((i - 1) % pps) + 1 : i;
                    sect = pps > 0 ? ((i - 1) / pps) + 1 : 1;
                }
                else
                {
                    sect = s->section == -2 ? ns : s->section;
                    child = i;
                }
            }
            const float* p = buf.data() + (size_t)(i - 1) * n;
            for (int j = 0; j < n; j++)
                r.put(j, p[j], e, child, sect);
        }
    }
    r.finish();
    return any;
}

void locate(vis_State* s, vis_Group* group, float* extent, int* ids, int* childnos, int* sectnos)
{
    const char* name = "vis_StateExtentLoc";
    if (!groupFits(s, group, name) || s->maxdatasize == 0)
        return;
    const int n = s->nrc * s->nderive;
    Extent x;
    scan(s, group, sectnos ? 2 : 1, &x);
    for (int k = 0; k < 2 * n; k++)
    {
        extent[k] = x.v[(size_t)k];
        ids[k] = x.id[(size_t)k];
        if (childnos && s->childtype != 0)
            childnos[k] = x.child[(size_t)k];
        if (sectnos)
            sectnos[k] = s->sectioned ? x.sect[(size_t)k] : 1;
    }
}

const char* parentText(int type)
{
    static const char* texts[16] = {"None",     "Node",     "Edge",   "Face",
                                    "Element",  "Point",    "Line",   "Surface",
                                    "Volume",   "CoordSys", "DofTag", "Equation",
                                    "Integration Point", "Particle", "Mode", "Panel"};
    return type >= 0 && type <= 15 ? texts[type] : "None";
}

std::string componentName(int derivetype, int j)
{
    static const char* vec[3] = {"x", "y", "z"};
    static const char* ten[6] = {"xx", "yy", "zz", "xy", "yz", "zx"};
    static const char* gen[9] = {"xx", "xy", "xz", "yx", "yy", "yz", "zx", "zy", "zz"};
    static const char* res[8] = {"Nxx/Nxx", "Nyy/Myy", "Nxy/Mzz",    "Mxx/Torque",
                                 "Myy/Qxy", "Mxy/Qzx", "Qxz/TBimom", "Qyz/"};
    static const char* six[6] = {"tx", "ty", "tz", "rx", "ry", "rz"};
    switch (derivetype)
    {
    case SYS_SCALAR:
        return "s";
    case SYS_VECTOR:
        return j <= 3 ? vec[j - 1] : "";
    case SYS_TENSOR:
        return j <= 6 ? ten[j - 1] : "";
    case SYS_GENERALTENSOR:
        return j <= 9 ? gen[j - 1] : "";
    case SYS_ELEMRESULT:
        return j <= 8 ? res[j - 1] : "";
    case SYS_SIXDOF:
        return j <= 6 ? six[j - 1] : "";
    default:
    {
        char text[32];
        snprintf(text, sizeof text, "s%d", j);
        return text;
    }
    }
}
} // namespace vis_stateext

void vis_StateDataMax(vis_State* s, int* maxnum, int* maxchild, int* maxsecs)
{
    *maxnum = s->nrc * s->maxdatasize;
    *maxchild = s->maxchild;
    *maxsecs = s->maxsecs;
}

void vis_StateExtent(vis_State* s, vis_Group* group, float* extent)
{
    if (!vis_stateext::groupFits(s, group, "vis_StateExtent") || s->maxdatasize == 0)
        return;
    vis_stateext::Extent x;
    /* no entity contributing leaves the caller's array as it was */
    if (!vis_stateext::scan(s, group, 0, &x))
        return;
    memcpy(extent, x.v.data(), x.v.size() * sizeof(float));
}

void vis_StateExtentLoc(vis_State* s, vis_Group* group, float* extent, int* ids, int* childnos)
{
    vis_stateext::locate(s, group, extent, ids, childnos, NULL);
}

void vis_StateExtentLocSect(vis_State* s, vis_Group* group, float* extent, int* ids,
                            int* childnos, int* sectnos)
{
    vis_stateext::locate(s, group, extent, ids, childnos, sectnos);
}

void vis_StateSumdv(vis_State* s, vis_Group* group, double* sums)
{
    if (!vis_stateext::groupFits(s, group, "vis_StateSumdv") || s->maxdatasize == 0)
        return;
    const int n = s->nrc * s->nderive;
    for (int j = 0; j < n; j++)
        sums[j] = 0.0;
    std::vector<double> buf(vis_stateext::readRoom(s));
    for (int e = 1; e <= s->nument; e++)
    {
        if (group && !vis_GroupFlag(group, e))
            continue;
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(s, e, &ndat, &nchild, &nsec);
        if (nsec == 0 || ndat <= 0 || (size_t)ndat > buf.size())
            continue;
        vis_StateDatadv(s, 1, &e, buf.data());
        for (int i = 0; i + n <= ndat; i += n)
            for (int j = 0; j < n; j++)
                sums[j] += buf[(size_t)i + j];
    }
}

void vis_StateSum(vis_State* s, vis_Group* group, float* sums)
{
    if (s->maxdatasize == 0)
        return;
    const int n = s->nrc * s->nderive;
    std::vector<double> work((size_t)(n > 512 ? n : 512), 0.0);
    /* a group that does not fit leaves the caller's sums alone */
    if (vis_owncode::codeOf(s, [&] { vis_StateSumdv(s, group, work.data()); }))
        return;
    for (int j = 0; j < s->nderive; j++)
        sums[j] = (float)work[(size_t)j];
}

void vis_StateSummary(vis_State* s, const char* pathname, vis_Group* group, int* ierr)
{
    *ierr = 0;
    if (s->maxdatasize == 0)
        return;
    const bool elementSide = s->parenttype == SYS_ELEM || vis_stateimpl::isFaceEdge(s);
    if (elementSide && !s->gridfun)
        return;
    FILE* f = stdout;
    if (pathname)
    {
        f = fopen(pathname, "a+");
        if (!f)
        {
            *ierr = 1;
            return;
        }
    }
    /* one label per number of a point, however many the type has */
    std::vector<std::string> labels;
    const int mode = s->complexmode;
    for (int j = 1; j <= s->nderive; j++)
    {
        const std::string c = vis_stateext::componentName(s->derivetype, j);
        if (mode == 1 || mode == 5)
            labels.push_back(c.substr(0, 511));
        if (mode == 3 || mode == 5)
            labels.push_back((c + "(i)").substr(0, 511));
    }
    const int n = s->nrc * s->nderive;
    while ((int)labels.size() < n)
        labels.push_back("");
    std::vector<float> ext((size_t)2 * n + 2, 0.0f);
    std::vector<int> ids((size_t)2 * n + 2, 0), child((size_t)2 * n + 2, 0),
        sect((size_t)2 * n + 2, 0);
    if (s->parenttype == SYS_NODE || s->parenttype == SYS_PARTICLE || s->parenttype == SYS_MODE)
    {
        vis_StateExtentLoc(s, group, ext.data(), ids.data(), child.data());
        if (s->parenttype == SYS_NODE && s->gridfun)
            for (int k = 0; k < 2 * n; k++)
                if (ids[(size_t)k] > 0)
                    vis_GridFunNodeAssoc(s->gridfun, vis_stateext::ASSOC_USERID, 1, &ids[(size_t)k],
                                         &ids[(size_t)k]);
        fprintf(f, "%s Summary\n", vis_stateext::parentText(s->parenttype));
        fprintf(f, "              Minimum  Node Id       Maximum  Node Id\n");
        for (int j = 0; j < n; j++)
            fprintf(f, "%8s%13.5e %8d %13.5e %8d\n", labels[(size_t)j].c_str(), ext[(size_t)j],
                    ids[(size_t)j], ext[(size_t)n + j], ids[(size_t)n + j]);
    }
    else if (s->parenttype == SYS_ELEM)
    {
        vis_StateExtentLocSect(s, group, ext.data(), ids.data(), child.data(), sect.data());
        for (int k = 0; k < 2 * n; k++)
            if (ids[(size_t)k] > 0)
                vis_GridFunElemAssoc(s->gridfun, vis_stateext::ASSOC_USERID, 1, &ids[(size_t)k],
                                     &ids[(size_t)k]);
        const bool all = s->sectioned && s->section == 0;
        if (s->childtype == 0)
        {
            fprintf(f, "Element Summary\n");
            if (all)
                fprintf(f, "                 Minimum  Elem Id Sect"
                           "       Maximum  Elem Id Sect\n");
            else
                fprintf(f, "                 Minimum  Elem Id"
                           "       Maximum  Elem Id\n");
            for (int j = 0; j < n; j++)
            {
                const size_t a = (size_t)j, b = (size_t)n + j;
                if (all)
                    fprintf(f, "%11s%13.5e %8d%5d %13.5e %8d%5d\n", labels[a].c_str(), ext[a],
                            ids[a], sect[a], ext[b], ids[b], sect[b]);
                else
                    fprintf(f, "%11s%13.5e %8d %13.5e %8d\n", labels[a].c_str(), ext[a], ids[a],
                            ext[b], ids[b]);
            }
        }
        else
        {
            fprintf(f, s->childtype == 1 ? "Element Node Summary\n"
                                         : "Element Integration Point Summary\n");
            if (all)
                fprintf(f, "                 Minimum  Elem Id  No Sect"
                           "       Maximum  Elem Id  No Sect\n");
            else
                fprintf(f, "                 Minimum  Elem Id  No"
                           "       Maximum  Elem Id  No\n");
            for (int j = 0; j < n; j++)
            {
                const size_t a = (size_t)j, b = (size_t)n + j;
                if (all)
                    fprintf(f, "%11s%13.5e %8d%4d%5d %13.5e %8d%4d%5d\n", labels[a].c_str(),
                            ext[a], ids[a], child[a], sect[a], ext[b], ids[b], child[b], sect[b]);
                else
                    fprintf(f, "%11s%13.5e %8d%4d %13.5e %8d%4d\n", labels[a].c_str(), ext[a],
                            ids[a], child[a], ext[b], ids[b], child[b]);
            }
        }
    }
    fprintf(f, "\n");
    /* a summary cut by a full disk is an error, not a summary */
    const bool bad = ferror(f) != 0;
    if (pathname ? fclose(f) != 0 || bad : fflush(f) != 0 || bad)
        *ierr = 1;
}
