// Loads one input as the four stored streams of an element, material or
// solution property, the way the native datasets restore them, then
// queries, copies and round-trips what came in: the saved streams of the
// loaded object must load into a fresh one and save to the same integers,
// reals and characters.
//
// Input: byte 0 the object (mod 3: element, material, solution), byte 1 bit
// 0 the fixed layout flag, byte 2 the class; then four little-endian int32
// stream lengths (kinds 0..3, kind 3 in 4-byte words) and the streams back
// to back: kinds 0 and 1 ints, kind 2 doubles, kind 3 words. Lengths are
// cut to the bytes that follow.
#include "vis_eprop.h"
#include "vis_mprop.h"
#include "vis_sprop.h"
#include "vis_uprop.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace FuzzKitPropStream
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

// One set of entry points per object, so one driver serves the three.
template <class Obj> struct Api
{
    Obj* (*begin)();
    void (*end)(Obj*);
    int (*error)(Obj*);
    void (*def)(Obj*, int);
    void (*param)(Obj*, int, int);
    void (*size)(Obj*, int, int*);
    void (*save)(Obj*, int, void*);
    void (*load)(Obj*, int, int, const void*);
    void (*copy)(Obj*, Obj*);
    void (*print)(Obj*);
    int kinds;
};

template <class Obj> bool Save(const Api<Obj>& api, Obj* o, Streams* out)
{
    int n[4] = {0, 0, 0, 0};
    for (int k = 0; k < api.kinds; k++)
    {
        api.size(o, k, &n[k]);
        if (n[k] < 0 || n[k] > kMaxRoundTrip)
            return false;
    }
    if (api.error(o))
        return false;
    out->s[0].assign(n[0], 0);
    out->s[1].assign(n[1], 0);
    out->reals.assign(n[2], 0.0);
    out->words.assign(n[3], 0);
    api.save(o, 0, out->s[0].data());
    api.save(o, 1, out->s[1].data());
    api.save(o, 2, out->reals.data());
    if (api.kinds > 3)
        api.save(o, 3, out->words.data());
    return true;
}

template <class Obj> void Load(const Api<Obj>& api, Obj* o, const Streams& in)
{
    api.load(o, 0, (int)in.s[0].size(), in.s[0].data());
    api.load(o, 1, (int)in.s[1].size(), in.s[1].data());
    api.load(o, 2, (int)in.reals.size(), in.reals.data());
    if (api.kinds > 3)
        api.load(o, 3, (int)in.words.size(), in.words.data());
}

int UserCount(vis_EProp* e)
{
    return e->uprop->num;
}
int UserCount(vis_SProp* s)
{
    return s->uprop->num;
}
int UserCount(vis_MProp*)
{
    return 0;
}

template <class Obj> void Run(const Api<Obj>& api, int fixed, int cls, const Streams& in)
{
    Obj* a = api.begin();
    api.def(a, cls);
    api.param(a, 1, fixed);
    Load(api, a, in);
    api.error(a);
    api.print(a);
    Streams first;
    // a round trip over a million empty user values finds nothing new and
    // costs most of the runs
    if (UserCount(a) <= 100000 && Save(api, a, &first))
    {
        Obj* b = api.begin();
        api.def(b, cls);
        Load(api, b, first);
        // the loaded object may refuse what the first one refused too
        api.error(b);
        Streams second;
        if (!Save(api, b, &second) || !first.sameValues(second))
            __builtin_trap();
        Obj* c = api.begin();
        api.copy(c, a);
        api.error(c);
        Streams third;
        if (!Save(api, c, &third) || !first.sameValues(third))
            __builtin_trap();
        api.end(c);
        api.end(b);
    }
    api.end(a);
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

void EQuery(vis_EProp* e)
{
    int n = 0;
    vis_EPropNumValue(e, &n);
    std::vector<int> types(n > 0 ? n : 1);
    vis_EPropValueTypes(e, &n, types.data());
    vis_EPropNumIndepDof(e, &n);
    std::vector<float> out(64 * 16 * 2);
    // thickness and the shell matrix at the nodes of a cubic quadrilateral
    vis_EPropEval(e, 7, 3, 4, 4, out.data());
    vis_EPropError(e);
    vis_EProp* m = vis_EPropBegin();
    vis_EPropDef(m, 1);
    vis_EPropMerge(m, e);
    vis_EPropEnd(m);
}

// a million empty user values print for minutes and find nothing new
void EPrint(vis_EProp* e)
{
    if (e->uprop->num <= 100000)
        EQuery(e);
    if (e->uprop->num <= 1000)
        vis_EPropPrint(e);
}

void SPrint(vis_SProp* s)
{
    if (s->uprop->num <= 1000)
        vis_SPropPrint(s);
}
} // namespace FuzzKitPropStream

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitPropStream;
    static FILE* sink = []
    {
        vut_setErrorHandler(Quiet);
        FILE* f = std::fopen("/dev/null", "w");
        vut_setErrorFile(f);
        return f;
    }();
    (void)sink;
    if (size < 19)
        return 0;
    int object = data[0] % 3, fixed = data[1] & 1, cls = data[2];
    int32_t head[4];
    std::memcpy(head, data + 3, sizeof(head));
    const uint8_t* p = data + 19;
    size_t left = size - 19;
    Streams in;
    in.s[0] = Take<int>(p, left, (uint32_t)head[0]);
    in.s[1] = Take<int>(p, left, (uint32_t)head[1]);
    in.reals = Take<double>(p, left, (uint32_t)head[2]);
    in.words = Take<int>(p, left, (uint32_t)head[3]);

    if (object == 0)
    {
        static const Api<vis_EProp> api = {vis_EPropBegin, vis_EPropEnd, vis_EPropError, vis_EPropDef,
                                           vis_EPropSetParami, vis_EPropStreamSize, vis_EPropStreamSave,
                                           vis_EPropStreamLoad, vis_EPropCopy, EPrint, 4};
        Run(api, fixed, 1 + cls % 16, in);
    }
    else if (object == 1)
    {
        static const Api<vis_MProp> api = {vis_MPropBegin, vis_MPropEnd, vis_MPropError, vis_MPropDef,
                                           vis_MPropSetParami, vis_MPropStreamSize, vis_MPropStreamSave,
                                           vis_MPropStreamLoad, vis_MPropCopy, vis_MPropPrint, 3};
        Run(api, fixed, cls % 6, in);
    }
    else
    {
        static const Api<vis_SProp> api = {vis_SPropBegin, vis_SPropEnd, vis_SPropError, vis_SPropDef,
                                           vis_SPropSetParami, vis_SPropStreamSize, vis_SPropStreamSave,
                                           vis_SPropStreamLoad, vis_SPropCopy, SPrint, 4};
        Run(api, fixed, cls % 11, in);
    }
    return 0;
}
