/* vdm_odbplace.cpp - putting database result values into kit buffers:
 * tensor components in kit order, section resultants in the kit's
 * resultant layout, real and imaginary parts interleaved, values that fall
 * on one slot merged, and tiny magnitudes flushed to zero. */
#include "vdm_odb.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vdm_odbplace
{
/* kit component of each input component, per kind of value */
const int orderLen[4] = {6, 3, 4, 6};
// Row 0 swaps the last two components: input 4 goes to slot 5 and input 5 to slot 4. Row 1 sends
// input 2 to slot 3 and leaves slot 2 unwritten. Zeros past a row's length in orderLen are padding
// and are not read.
const int order[4][6] = {
    {0, 1, 2, 3, 5, 4},
    {0, 1, 3, 0, 0, 0},
    {0, 1, 2, 3, 0, 0},
    {0, 1, 2, 3, 4, 5},
};

/* input component -> kit component of the resultant layouts; sign -1
   stores the negated value */
struct Entry
{
    int in, out, sign;
};
// In single precision input, component 2 is skipped and 3, 4 and 5 go to slots 2, 6 and 7. The
// double precision table below has no such gap, so the two must not be exchanged.
const Entry layout1f[] = {{0, 0, 1}, {1, 1, 1}, {3, 2, 1}, {4, 6, 1}, {5, 7, 1}};
const Entry layout1d[] = {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 6, 1}, {4, 7, 1}};
const Entry layout2[] = {{0, 3, 1}, {1, 4, 1}, {2, 5, 1}};
const Entry layoutm1[] = {{0, 0, 1}, {1, 5, 1}, {2, 4, 1}};
// Input 1 is the one component in these tables that is stored negated: a value of 2.5 lands in
// slot 2 as -2.5.
const Entry layoutm2[] = {{0, 1, 1}, {1, 2, -1}, {2, 3, 1}};

// An unknown layout gives a count of 0 with a null table, so the loop in resultant() does not run
// and nothing is written.
const Entry* entries(int layout, bool doubleInput, int* n)
{
    switch (layout)
    {
    case 1:
        *n = 5;
        return doubleInput ? layout1d : layout1f;
    case 2:
        *n = 3;
        return layout2;
    case -1:
        *n = 3;
        return layoutm1;
    case -2:
        *n = 3;
        return layoutm2;
    default:
        *n = 0;
        return nullptr;
    }
}

/* a magnitude of 1e-20 or less is stored as 0; tested before narrowing */
inline double clamp(double v)
{
    // Both limits are inclusive. A NaN fails both comparisons and passes through unchanged.
    return (v >= -1e-20 && v <= 1e-20) ? 0.0 : v;
}

// A slot is unset when all its bits are 1. As a float that pattern is a NaN, which compares
// unequal even to itself, so the bits are copied out and compared as an integer.
inline bool unsetf(const float* f)
{
    uint32_t u;
    std::memcpy(&u, f, 4);
    return u == 0xFFFFFFFFu;
}
inline bool unsetd(const double* d)
{
    uint64_t u;
    std::memcpy(&u, d, 8);
    return u == ~uint64_t(0);
}

/* one slot of whichever buffer is given */
struct Out
{
    // If both pointers are given, the float buffer wins. With neither, put() does nothing, unset()
    // is false and get() returns 0.
    float* f;
    double* d;
    void put(long slot, double v) const
    {
        if (f)
            f[slot] = (float)v;
        else if (d)
            d[slot] = v;
    }
    bool unset(long slot) const { return f ? unsetf(f + slot) : (d ? unsetd(d + slot) : false); }
    double get(long slot) const { return f ? (double)f[slot] : (d ? d[slot] : 0.0); }
    Out at(long slot) const { return Out{f ? f + slot : nullptr, d ? d + slot : nullptr}; }
};

/* the resultant layout of one value at out (its first slot); input
   components past the value's own are not read */
template <typename T>
void resultant(Out out, const T* re, const T* im, int first, int available, int layout, int cplx,
               bool doubleInput)
{
    int n = 0;
    const Entry* e = entries(layout, doubleInput, &n);
    // Complex data takes two slots per component, real then imaginary. Kit component 2 therefore
    // uses slots 4 and 5 instead of slot 2.
    const int mul = cplx == 5 ? 2 : 1;
    for (int i = 0; i < n; ++i)
    {
        // Entries are skipped one by one, so a value with fewer components still fills the slots
        // it has data for and leaves the others as they were.
        if (e[i].in >= available)
            continue;
        double v = (double)re[first + e[i].in];
        out.put((long)mul * e[i].out, e[i].sign * clamp(v));
        if (cplx == 5 && im)
        {
            double w = (double)im[first + e[i].in];
            out.put((long)mul * e[i].out + 1, e[i].sign * clamp(w));
        }
    }
}

// Writes one value into the block of one entity. The selector decides whether and at which column
// it goes in, and the row then gives the kit slot of each column.
template <typename T>
void place(const T* re, const T* im, int first, int selector, int number, float* outf, double* outd,
           int base, int entity, int row, int firstComp, int perEntity, int available, int layout,
           int cplx, bool doubleInput)
{
    if (!re || perEntity <= 0 || entity < 1)
        return;
    const bool complex = cplx == 5;
    const int mul = complex ? 2 : 1;
    // Entities count from 1 and each takes perEntity components. With base 0, entity 3 and
    // perEntity 6 the block starts at slot 12, or at slot 24 for complex data. The base itself is
    // not doubled.
    Out out = Out{outf, outd}.at((long)base + (long)mul * (entity - 1) * perEntity);
    // An out-of-range row falls back to row 3, which keeps the components in input order.
    if (row < 0 || row > 3)
        row = 3;
    int column0 = 0;
    if (selector == 0)
    {
        column0 = firstComp - 1;
    }
    else if (selector > 0)
    {
        // A positive selector lets through only the value with the same number, or one with a
        // negative number. Selector 2 with number 3 writes nothing, while number -1 is written
        // from column 0.
        if (number != selector && number >= 0)
            return;
    }
    else if (selector != -4)
    {
        return;
    }
    if (layout != 0)
    {
        /* eight kit components; a narrower entity cannot take them */
        if (perEntity >= 8)
            resultant(out, re, im, first, available, layout, cplx, doubleInput);
        return;
    }
    const int n = perEntity < available ? perEntity : available;
    for (int k = 0; k < n; ++k)
    {
        const int column = column0 + k;
        // A firstComp of 0 starts at column -1. That component is dropped and the next one goes to
        // column 0.
        if (column < 0)
            continue;
        // Columns past the end of the row keep their own number. For row 0, column 4 goes to slot
        // 5 and column 6 stays 6.
        const int kit = column < orderLen[row] ? order[row][column] : column;
        if (kit >= perEntity)
            continue; /* would land in the next entity */
        out.put((long)mul * kit, clamp((double)re[first + k]));
        if (complex && im)
            out.put((long)mul * kit + 1, clamp((double)im[first + k]));
    }
}

/* whether a value replaces, or adds to, the one in the slot */
void combineOne(Out out, long slot, double v, int mode)
{
    const double c = clamp(v);
    // An unset slot has no earlier value to compare with or add to, so the first value is stored
    // in every mode.
    if (mode <= 0 || out.unset(slot))
    {
        out.put(slot, c);
        return;
    }
    const double s = out.get(slot);
    switch (mode)
    {
    // Keeps the value of larger magnitude together with its sign: -7 replaces 5, and on a tie the
    // earlier value stays.
    case 1:
        if (std::fabs(v) > std::fabs(s))
            out.put(slot, c);
        break;
    // A negative value replaces anything above it, and any other value replaces what is not above
    // it. With 5 in the slot, -3 is stored and 2 is not.
    case 2:
        if (v < 0 ? v < s : !(v < s))
            out.put(slot, c);
        break;
    // Only the addend is flushed to zero; the sum is stored as it comes out.
    case 3:
        out.put(slot, s + c);
        break;
    case 4:
        if (v > s)
            out.put(slot, c);
        break;
    default:
        break;
    }
}

// Merges one value into a run of slots. firstSlot counts from 1 and limit is the number of
// components in the buffer. For complex data, real and imaginary parts are merged separately.
template <typename T>
void combine(const T* re, const T* im, int first, int firstSlot, int limit, int count, float* outf,
             double* outd, int layout, int mode, int cplx, bool doubleInput)
{
    if (!re || firstSlot < 1 || limit <= 0)
        return;
    const bool complex = cplx == 5;
    const int mul = complex ? 2 : 1;
    Out out{outf, outd};
    if (layout != 0)
    {
        // A resultant may reach kit component 7, so eight components must remain from firstSlot
        // on. This path overwrites its slots and does not look at mode.
        if (limit - (firstSlot - 1) >= 8)
            resultant(out.at((long)mul * (firstSlot - 1)), re, im, first, count, layout, cplx,
                      doubleInput);
        return;
    }
    const int n = limit < count ? limit : count;
    // The second condition stops at the end of the buffer. With limit 6, firstSlot 5 and three
    // components, slots 4 and 5 are written and the third component is dropped.
    for (int i = 0; i < n && firstSlot - 1 + i < limit; ++i)
    {
        const long slot = (long)mul * (firstSlot - 1 + i);
        combineOne(out, slot, (double)re[first + i], mode);
        if (complex && im)
            combineOne(out, slot + 1, (double)im[first + i], mode);
    }
}
} // namespace vdm_odbplace

void vdm_odb_PlaceValues(const float* re, const float* im, int first, int selector, int number,
                         float* outf, double* outd, int base, int entity, int row, int firstComp,
                         int perEntity, int available, int layout, int cplx)
{
    vdm_odbplace::place(re, im, first, selector, number, outf, outd, base, entity, row, firstComp,
                        perEntity, available, layout, cplx, false);
}

// The last argument passed on tells that the input is double, which selects layout1d over layout1f
// for layout 1. It depends on the input type, not on the output buffer.
void vdm_odb_PlaceValuesd(const double* re, const double* im, int first, int selector, int number,
                          float* outf, double* outd, int base, int entity, int row, int firstComp,
                          int perEntity, int available, int layout, int cplx)
{
    vdm_odbplace::place(re, im, first, selector, number, outf, outd, base, entity, row, firstComp,
                        perEntity, available, layout, cplx, true);
}

// Here out is already the first slot of the value and its room is not checked. The caller must
// provide 8 slots, or 16 when cplx is 5, as layout 1 reaches component 7.
void vdm_odb_PlaceResultantf(float* out, const float* re, const float* im, int first, int available,
                             int layout, int cplx)
{
    vdm_odbplace::resultant(vdm_odbplace::Out{out, nullptr}, re, im, first, available, layout, cplx,
                            false);
}

void vdm_odb_PlaceResultantfd(double* out, const float* re, const float* im, int first,
                              int available, int layout, int cplx)
{
    vdm_odbplace::resultant(vdm_odbplace::Out{nullptr, out}, re, im, first, available, layout, cplx,
                            false);
}

void vdm_odb_PlaceResultantdf(float* out, const double* re, const double* im, int first,
                              int available, int layout, int cplx)
{
    vdm_odbplace::resultant(vdm_odbplace::Out{out, nullptr}, re, im, first, available, layout, cplx,
                            true);
}

void vdm_odb_PlaceResultantd(double* out, const double* re, const double* im, int first,
                             int available, int layout, int cplx)
{
    vdm_odbplace::resultant(vdm_odbplace::Out{nullptr, out}, re, im, first, available, layout, cplx,
                            true);
}

void vdm_odb_CombineValues(const float* re, const float* im, int first, int firstSlot, int limit,
                           int count, float* outf, double* outd, int layout, int mode, int cplx)
{
    vdm_odbplace::combine(re, im, first, firstSlot, limit, count, outf, outd, layout, mode, cplx,
                          false);
}

// Either output precision may be used with double input. Merging compares in double, and a float
// buffer narrows the value only when it is stored.
void vdm_odb_CombineValuesd(const double* re, const double* im, int first, int firstSlot, int limit,
                            int count, float* outf, double* outd, int layout, int mode, int cplx)
{
    vdm_odbplace::combine(re, im, first, firstSlot, limit, count, outf, outd, layout, mode, cplx,
                          true);
}
