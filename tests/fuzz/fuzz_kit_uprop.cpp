// Loads one input as the four stored streams of a set of user values, the
// way an owner restores them from a file, then queries, saves, reloads and
// copies what came in. A stream that loads must save and load again to the
// same streams.
//
// Input: seven little-endian int32 (lengths of streams 0..3 in elements,
// offsets of streams 1..3), then the stream elements back to back: stream 0
// and 1 ints, stream 2 doubles, stream 3 chars. Lengths are cut to the bytes
// that follow; offsets are handed over as they are.
#include "vis_uprop.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace FuzzKitUProp
{
void Quiet(const char*, int, const char*) {}

// The largest stream a round trip allocates, and the longest value a query
// reads back. An input of a few kilobytes carries at most a few thousand
// elements; a longer stream is values declared without their data, whose
// zeros cost the fuzzer its runs and reach no other code. Larger declared
// values are only loaded, queried for their sizes and freed.
const int64_t kMaxRoundTrip = 1 << 16;

struct Streams
{
    std::vector<int> s0, s1;
    std::vector<double> s2;
    std::vector<char> s3;
    bool operator==(const Streams& o) const
    {
        return s0 == o.s0 && s1 == o.s1 && s3 == o.s3 && s2.size() == o.s2.size() &&
               (s2.empty() || std::memcmp(s2.data(), o.s2.data(), s2.size() * sizeof(double)) == 0);
    }
};

bool Save(vis_UProp* u, Streams* s)
{
    int n[4] = {0, 0, 0, 0};
    for (int t = 0; t < 4; t++)
    {
        vis_UPropStreamNum(u, t, &n[t]);
        if (n[t] > kMaxRoundTrip)
            return false;
    }
    if (vis_UPropError(u))
        return false;
    s->s0.assign(n[0], 0);
    s->s1.assign(n[1], 0);
    s->s2.assign(n[2], 0.0);
    s->s3.assign(n[3], 0);
    vis_UPropStreamSave(u, 0, 0, s->s0.data());
    vis_UPropStreamSave(u, 1, 0, s->s1.data());
    vis_UPropStreamSave(u, 2, 0, s->s2.data());
    vis_UPropStreamSave(u, 3, 0, s->s3.data());
    return vis_UPropError(u) == 0;
}

void Load(vis_UProp* u, const Streams& s)
{
    vis_UPropStreamLoad(u, 0, (int)s.s0.size(), 0, s.s0.data());
    vis_UPropStreamLoad(u, 1, (int)s.s1.size(), 0, s.s1.data());
    vis_UPropStreamLoad(u, 2, (int)s.s2.size(), 0, s.s2.data());
    vis_UPropStreamLoad(u, 3, (int)s.s3.size(), 0, s.s3.data());
}

template <class T> std::vector<T> Take(const uint8_t*& p, size_t& left, uint32_t n)
{
    size_t count = left / sizeof(T);
    if (n < count)
        count = n;
    std::vector<T> v(count);
    if (count)
        std::memcpy(v.data(), p, count * sizeof(T));
    p += count * sizeof(T);
    left -= count * sizeof(T);
    return v;
}

void Query(vis_UProp* u)
{
    int num = 0;
    vis_UPropGetNum(u, &num);
    for (int i = 0; i < num && i < 64; i++)
        for (int part = 1; part <= 5; part++)
        {
            int type = i - 1000000 * part, flag = 0, length = 0, datatype = 0;
            char name[64];
            vis_UPropValueFlag(u, type, &flag);
            vis_UPropValueParams(u, type, &length, &datatype);
            vis_UPropValueName(u, type, name);
            if (length < 0 || length > kMaxRoundTrip)
                continue;
            std::vector<double> out((size_t)length + 1);
            int kind = part == 3 || (part == 5 && datatype == 3) ? 3 : 4;
            vis_UPropGetPart(u, type, kind, out.data(), "fuzz");
        }
}
} // namespace FuzzKitUProp

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitUProp;
    static FILE* sink = []
    {
        vut_setErrorHandler(Quiet);
        FILE* f = std::fopen("/dev/null", "w");
        vut_setErrorFile(f);
        return f;
    }();
    (void)sink;
    if (size < 28)
        return 0;
    int32_t head[7];
    std::memcpy(head, data, sizeof(head));
    const uint8_t* p = data + 28;
    size_t left = size - 28;
    Streams in;
    in.s0 = Take<int>(p, left, (uint32_t)head[0]);
    in.s1 = Take<int>(p, left, (uint32_t)head[1]);
    in.s2 = Take<double>(p, left, (uint32_t)head[2]);
    in.s3 = Take<char>(p, left, (uint32_t)head[3]);

    vis_UProp* u = vis_UPropBegin();
    vis_UPropStreamLoad(u, 0, (int)in.s0.size(), 0, in.s0.data());
    vis_UPropStreamLoad(u, 1, (int)in.s1.size(), head[4], in.s1.data());
    vis_UPropStreamLoad(u, 2, (int)in.s2.size(), head[5], in.s2.data());
    vis_UPropStreamLoad(u, 3, (int)in.s3.size(), head[6], in.s3.data());
    vis_UPropError(u);
    Query(u);
    vis_UPropError(u);

    // a round trip over a million empty user values finds nothing new and
    // costs the fuzzer most of its runs
    int count = 0;
    vis_UPropGetNum(u, &count);
    Streams first;
    if (count <= 100000 && Save(u, &first))
    {
        vis_UProp* v = vis_UPropBegin();
        Load(v, first);
        Streams second;
        if (vis_UPropError(v) != 0 || !Save(v, &second) || !(first == second))
            __builtin_trap();
        vis_UProp* w = vis_UPropBegin();
        vis_UPropCopy(w, u);
        Streams third;
        if (vis_UPropError(w) != 0 || !Save(w, &third) || !(first == third))
            __builtin_trap();
        int num = 0;
        vis_UPropGetNum(u, &num);
        if (num <= 1000 && first.s1.size() + first.s2.size() + first.s3.size() < 100000)
            vis_UPropPrint(w);
        vis_UPropEnd(w);
        vis_UPropEnd(v);
    }
    vis_UPropEnd(u);
    return 0;
}
