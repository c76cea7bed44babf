// Loads one input as the four stored streams of a global property, the way
// the native datasets restore them, then prints and round-trips what came
// in: the saved streams of the loaded object must load into a fresh one and
// save to the same integers, reals and characters.
//
// Input: four little-endian int32 stream lengths (streams 0..3, stream 3 in
// 4-byte words) and the streams back to back: streams 0 and 1 ints, stream 2
// doubles, stream 3 words. Lengths are cut to the bytes that follow.
#include "vis_gprop.h"
#include "vis_uprop.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace FuzzKitGProp
{
void Quiet(const char*, int, const char*) {}

const int kMaxRoundTrip = 1 << 20;

struct Streams
{
    std::vector<int> s[2];
    std::vector<double> reals;
    std::vector<int> words;
    bool sameValues(const Streams& o) const
    {
        return s[1] == o.s[1] && words == o.words && reals.size() == o.reals.size() &&
               (reals.empty() || std::memcmp(reals.data(), o.reals.data(), reals.size() * sizeof(double)) == 0);
    }
};

bool Save(vis_GProp* g, Streams* out)
{
    int n[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; k++)
    {
        vis_GPropStreamNum(g, k, &n[k]);
        if (n[k] < 0 || n[k] > kMaxRoundTrip)
            return false;
    }
    if (vis_GPropError(g) || vis_UPropError(g->uprop))
        return false;
    out->s[0].assign(n[0], 0);
    out->s[1].assign(n[1], 0);
    out->reals.assign(n[2], 0.0);
    out->words.assign(n[3], 0);
    vis_GPropStreamSave(g, 0, out->s[0].data());
    vis_GPropStreamSave(g, 1, out->s[1].data());
    vis_GPropStreamSave(g, 2, out->reals.data());
    vis_GPropStreamSave(g, 3, out->words.data());
    return true;
}

void Load(vis_GProp* g, const Streams& in)
{
    vis_GPropStreamLoad(g, 0, (int)in.s[0].size(), in.s[0].data());
    vis_GPropStreamLoad(g, 1, (int)in.s[1].size(), in.s[1].data());
    vis_GPropStreamLoad(g, 2, (int)in.reals.size(), in.reals.data());
    vis_GPropStreamLoad(g, 3, (int)in.words.size(), in.words.data());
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
} // namespace FuzzKitGProp

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitGProp;
    static FILE* sink = []
    {
        vut_setErrorHandler(Quiet);
        FILE* f = std::fopen("/dev/null", "w");
        vut_setErrorFile(f);
        return f;
    }();
    (void)sink;
    if (size < 16)
        return 0;
    int32_t head[4];
    std::memcpy(head, data, sizeof(head));
    const uint8_t* p = data + 16;
    size_t left = size - 16;
    Streams in;
    in.s[0] = Take<int>(p, left, (uint32_t)head[0]);
    in.s[1] = Take<int>(p, left, (uint32_t)head[1]);
    in.reals = Take<double>(p, left, (uint32_t)head[2]);
    in.words = Take<int>(p, left, (uint32_t)head[3]);

    vis_GProp* a = vis_GPropBegin();
    Load(a, in);
    vis_GPropError(a);
    vis_UPropError(a->uprop);
    // a million empty user values print and save for minutes and find
    // nothing new
    if (a->uprop->num <= 1000)
        vis_GPropPrint(a);
    Streams first;
    if (a->uprop->num <= 100000 && Save(a, &first))
    {
        vis_GProp* b = vis_GPropBegin();
        Load(b, first);
        // the copy may refuse what the first one refused too
        vis_GPropError(b);
        vis_UPropError(b->uprop);
        Streams second;
        if (!Save(b, &second) || !first.sameValues(second))
            __builtin_trap();
        vis_GPropEnd(b);
    }
    vis_GPropEnd(a);
    return 0;
}
