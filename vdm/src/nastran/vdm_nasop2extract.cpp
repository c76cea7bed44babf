/* vdm_nasop2extract.cpp - stresses, strains, forces and heat fluxes of
 * OUTPUT2 element tables: one entry of an element type becomes the values
 * of one element location, rotated into the basic system where NASTRAN
 * gives them in a local one. */
#include "vdm_nasop2read.h"
#include "vdm_nasop2read_impl.h"

#include "vdm_nasop2extract.h"
#include "vdm_nasop2xform.h"
#include "vdm_naslibio.h"

#include "vut_matrix.h"
#include "vis_connect.h"
#include "vis_shape.h"

#include <string.h>

#include <algorithm>
#include <unordered_map>

using vdm_nasop2read::Read;

namespace vdm_nasop2extract
{
inline bool any(int t, std::initializer_list<int> l)
{
    return std::find(l.begin(), l.end(), t) != l.end();
}

// Type 255 counts as a solid only when nx is set, which the callers derive from family 7. The same
// number from another family matches nothing here and falls through to whatever branch comes next,
// so every family-dependent type needs this flag beside its number.
inline bool isSolid(int t, bool nx)
{
    return t == 39 || t == 67 || t == 68 || (nx && t == 255);
}
// Types 70 and 82 are listed here and in isCornerShell: an entry of 17 words has the plain layout,
// any other length the one with corner blocks. Callers that know the length therefore ask isShell
// first and isCornerShell second; in the other order a 17-word entry would be read with corner
// strides.
inline bool isShell(int t, int len, bool nx)
{
    return any(t, {33, 74, 235, 236}) || ((t == 70 || t == 82) && len == 17) ||
           (nx && (t == 227 || t == 228));
}
inline bool isCornerShell(int t)
{
    return any(t, {64, 70, 75, 82, 144, 237});
}

/* The plane stress tensor of a plain shell entry, asked for six
   components: the first word of fibre 1 (b1) and 2 (b2) and the step
   between its three words; false for any other type or ask. */
bool shellFibres(const vdm_NASOP2ItemAsk& a, int t, int len, bool nx, int* b1, int* b2, int* s)
{
    if (!isShell(t, len, nx) || a.curvature)
        return false;
    // Parts 3 and 4 are the second half of a complex value (imaginary part, phase), parts 1 and 2
    // the first half; part 0 is a real table. Complex words come in pairs, hence the step of 2:
    // with no von Mises word, fibre 1 takes words 2, 4, 6 or 3, 5, 7 and fibre 2 words 9, 11, 13
    // or 10, 12, 14. Real entries use 2, 3, 4 and 10, 11, 12, random ones 2, 3, 4 and 6, 7, 8.
    bool second = a.part == 3 || a.part == 4;
    int vm1 = a.vonmises == 1 ? 1 : 0, vm2 = a.vonmises == 2 ? 1 : 0;
    if (a.part == 0)
    {
        *b1 = 2;
        *b2 = a.random != 0 ? 6 + vm1 : 10;
        *s = 1;
    }
    else
    {
        *b1 = second ? 3 : 2;
        *b2 = 9 + 2 * vm1 + vm2 + (second ? 1 : 0);
        *s = 2;
    }
    return true;
}

/* words of one entry, each checked against the entry length */
struct Words
{
    // Held by reference, so the entry must outlive this object; each use here is a local one
    // beside the entry it reads.
    const vdm_NASOP2Entry& e;
    // Set by the first read outside the entry and not cleared again. A caller can thus read a
    // whole group of words, test the flag once, and drop the group if any of them was out of
    // range.
    bool bad = false;
    float f(int i)
    {
        if (i < 0 || i >= e.len)
        {
            bad = true;
            return 0.0f;
        }
        return e.f[i];
    }
    // The integer view of the same word index as f. Markers such as 1 or -1 have to be tested
    // through it, because as a float the integer 1 is a tiny number next to zero and -1 is a NaN.
    int i(int k)
    {
        if (k < 0 || k >= e.len)
        {
            bad = true;
            return 0;
        }
        return e.i[k];
    }
};

/* a safety factor from a margin: the int 1 marks none */
float safety(Words& w, int k)
{
    // The marker gives 0, any other margin is raised by one, so a margin of 0.25 becomes 1.25.
    // Without the integer test the marker would come out as a factor of 1. A word past the entry
    // yields 1 here, but w.bad is then set and the caller returns false.
    if (w.i(k) == 1)
        return 0.0f;
    return 1.0f + w.f(k);
}

/* The first word of a location of a plane or axisymmetric element entry
   (three normal stresses and a shear, interleaved with their second halves
   in complex tables), or -1 for any other type. */
int planeWord(int t, bool nx, int loc, bool real, bool rnd, int vm1, int vm2)
{
    // Start of location 0: word 2 for type 53, word 3 for 242 to 245 and for most of 271 to 278.
    // Types 271 and 275 have a single location starting at word 1, so loc is not looked at for
    // them.
    int from;
    if (t == 53 || (nx && t >= 242 && t <= 245))
        from = 2 + (t == 53 ? 0 : 1);
    else if (nx && t >= 271 && t <= 278)
    {
        if (t == 271 || t == 275)
            return 1;
        from = 3;
    }
    else
        return -1;
    // Real entries step 8 words a location up to type 245 and 6 above it: type 53 at location 2
    // starts at 8 * 2 + 2 = 18. Random entries step 5 words and complex ones 9, longer where von
    // Mises words are present, so a complex entry of type 53 has location 1 at word 11.
    if (real && !rnd)
        return (t <= 245 ? 8 : 6) * loc + from;
    return loc * (real ? 5 + vm1 : 9 + 2 * vm1 + vm2) + from;
}

/* family-7 layered shells: two-fibre values at each node, none at the
   centre */
inline bool layeredShell(int t, bool nx)
{
    return nx && ((t >= 300 && t <= 303) || (t >= 312 && t <= 323) || (t >= 328 && t <= 331) ||
                  (t >= 337 && t <= 340));
}

inline bool nonlinearSolid(int t, bool nx)
{
    return t == 85 || t == 91 || t == 93 || (nx && t == 256);
}

/* the entry lengths of nonlinear solids whose word 1 names the system of
   their values, and whose values start two words later */
inline bool longNonlinearSolid(int t, int len)
{
    // Each length is 16 words for each of 5, 7 or 9 locations plus 4 words in front: 16 * 5 + 4 =
    // 84, 16 * 7 + 4 = 116, 16 * 9 + 4 = 148. Any other length is read with two words fewer in
    // front and no system id.
    return (t == 85 && len == 84) || (t == 91 && len == 116) || (t == 93 && len == 148);
}

/* element-node output marks its word 2 with the text GRID, which reads
   backwards in a file of the other byte order */
inline bool gridMarked(const vdm_NASOP2Entry& e)
{
    // The length test comes first so that word 2 exists before it is looked at. The bytes are then
    // compared as they lie in memory, which is why both spellings have to be accepted.
    if (e.len <= 2 || e.i[2] == 0)
        return false;
    char c[4];
    memcpy(c, &e.i[2], 4);
    return memcmp(c, "GRID", 4) == 0 || memcmp(c, "DIRG", 4) == 0;
}

// The arguments stand in storage order xx, yy, zz, xy, yz, zx. Entries that hold zx before yz must
// be swapped by the caller, as the composite plies do with their two transverse shears.
inline void tensor(float* v, float xx, float yy, float zz, float xy, float yz, float zx)
{
    v[0] = xx;
    v[1] = yy;
    v[2] = zz;
    v[3] = xy;
    v[4] = yz;
    v[5] = zx;
}
} // namespace vdm_nasop2extract

using namespace vdm_nasop2extract;

// Component count and slot choose the block, then the element type chooses the words: 6 components
// for slots 1 and 10, 3 for slots 2, 1 and 4, 8 for slot 1, and single values through the switch.
// False means the entry has no such value or is too short; v may be partly filled by then and must
// not be used. A null xf counts as not family 7, but it is still handed on to vdm_NASLibTransform
// by the kinds that turn.
bool vdm_NASLibStressItem(const vdm_NASOP2Xform* xf, const vdm_NASOP2Entry& e,
                          const vdm_NASOP2ItemAsk& a, float* v)
{
    Words w{e};
    int t = e.etype;
    bool nx = xf && xf->family == 7;
    int loc = a.location, sec = a.section;
    bool real = a.part == 0, second = a.part == 3 || a.part == 4;
    // Refused before v is cleared, so for these two parts the caller's array stays as it was.
    if (a.part == 5 || a.part == 6)
        return false;
    // In a solid's complex entry, vonmises 1 adds a word after each half and 2 adds one word after
    // both halves. That is the term 2 * vm1 + vm2 in the strides: a location takes 13, 15 or 14
    // words, and the second half starts 6 + vm1 words after the first.
    int vm1 = a.vonmises == 1 ? 1 : 0, vm2 = a.vonmises == 2 ? 1 : 0;
    bool rnd = a.random != 0;
    for (int k = 0; k < a.ncomp; k++)
        v[k] = 0.0f;
    // Elements whose entry holds either stresses or strains ignore the slot and read the same
    // words for both. Only the kinds that carry both in one entry, mainly nonlinear ones, use slot
    // 10 to move on to the strains.
    if (a.ncomp == 6 && (a.slot == 1 || a.slot == 10))
    {
        if (isSolid(t, nx))
        {
            if (real && !rnd)
            {
                // A location takes 21 words and the tensor is spread over them. At the centre b is
                // 4, so xx, yy, zz come from words 5, 13, 19 and xy, yz, zx from 6, 14, 20.
                // Location 1 starts 21 words later, with xx at 26. The words in between serve
                // slots 2 and 4.
                int b = 21 * loc + 4;
                tensor(v, w.f(b + 1), w.f(b + 9), w.f(b + 15), w.f(b + 2), w.f(b + 10),
                       w.f(b + 16));
            }
            else
            {
                // Random and complex entries hold the six components side by side. In a complex
                // entry without von Mises words, location 2 starts at 2 * 13 + 5 = 31: words 31 to
                // 36 are the first half and 37 to 42 the second.
                int b = real ? 5 + loc * (7 + vm1) : loc * (13 + 2 * vm1 + vm2) + 5;
                if (a.part == 2 || a.part == 4)
                {
                    /* a magnitude or a phase alone does not turn: the pair
                       does, through its real and imaginary parts */
                    float pair[12];
                    for (int k = 0; k < 6; k++)
                    {
                        pair[2 * k] = w.f(b + k);
                        pair[2 * k + 1] = w.f(b + 6 + vm1 + k);
                    }
                    if (w.bad)
                        return false;
                    // Both halves go in interleaved, magnitude then phase for each component, and
                    // the argument before the array is 6 where a plain tensor passes 0. After the
                    // turn only the asked half is picked out, so a magnitude dataset and a phase
                    // dataset each do this work on their own.
                    vdm_NASLibTransform(xf, a.elem, t, 0, 0, 0, 0, 6, a.engstrain, 6, pair);
                    for (int k = 0; k < 6; k++)
                        v[k] = pair[2 * k + (second ? 1 : 0)];
                    return true;
                }
                if (second)
                    b += 6 + vm1;
                for (int k = 0; k < 6; k++)
                    v[k] = w.f(b + k);
            }
            if (w.bad)
                return false;
            vdm_NASLibTransform(xf, a.elem, t, 0, 0, 0, 0, 6, a.engstrain, 0, v);
            return true;
        }
        if (nonlinearSolid(t, nx))
        {
            const bool given = longNonlinearSolid(t, e.len);
            // The slot is itself part of the offset. In an 84-word entry of type 85, location 1
            // has its stresses from 1 + 16 + 2 + 2 = 21 and its strains, at slot 10, from word 30.
            // A shorter form starts two words earlier and passes 0 for both the flag and the
            // system id.
            const int b = a.slot + 16 * loc + 2 + (given ? 2 : 0);
            for (int k = 0; k < 6; k++)
                v[k] = w.f(b + k);
            const int cid = given ? w.i(1) : 0;
            if (w.bad)
                return false;
            vdm_NASLibTransform(xf, a.elem, t, a.nxword12, given ? 1 : 0, cid, 0, 6, a.engstrain,
                                0, v);
            return true;
        }
        if (layeredShell(t, nx))
        {
            // There is nothing for location 0, and a zero in word 2 means the entry has no node
            // values, so nothing is written. Real entries step 8 words a node, from words 4 and
            // 12; complex ones step 14, from words 4 and 18, with the second half six words
            // further on.
            if (loc < 1 || w.i(2) == 0)
                return false;
            const int b = real ? 8 * loc - 4 : 14 * (loc - 1) + 4;
            /* the first kinds name the system of their values in word 1 */
            const int cid = t <= 303 ? w.i(1) : 0;
            // A pair needs to be turned only if the entry names a system. With cid 0 the plain
            // path below copies the asked half directly, since no rotation mixes the components.
            if (!real && (a.part == 2 || a.part == 4) && cid != 0)
            {
                /* a magnitude or a phase alone does not turn: the pair does */
                float pair[12];
                for (int k = 0; k < 6; k++)
                {
                    pair[2 * k] = w.f(b + k);
                    pair[2 * k + 1] = w.f(b + 6 + k);
                }
                if (w.bad)
                    return false;
                vdm_NASLibTransform(xf, a.elem, t, 0, 1, cid, 0, 6, a.engstrain, 6, pair);
                for (int k = 0; k < 6; k++)
                    v[k] = pair[2 * k + (second ? 1 : 0)];
                return true;
            }
            for (int k = 0; k < 6; k++)
                v[k] = w.f(b + (second ? 6 : 0) + k);
            if (w.bad)
                return false;
            if (cid != 0)
                vdm_NASLibTransform(xf, a.elem, t, 0, 1, cid, 0, 6, a.engstrain, 0, v);
            return true;
        }
        if (nx && t >= 341 && t <= 346)
        {
            /* two fibres per node, not turned */
            if (loc < 1 || (sec != 1 && sec != 2))
                return false;
            int b = second ? 29 * (loc - 1) + (sec == 2 ? 19 : 5) : 17 * loc - (sec == 2 ? 4 : 12);
            for (int k = 0; k < 6; k++)
                v[k] = w.f(b + k);
            return !w.bad;
        }
        int pw = planeWord(t, nx, loc, real, rnd, vm1, vm2);
        if (pw >= 0)
        {
            /* the shear lies in the element's plane */
            auto planeTensor = [&](int b, int step, float* out) {
                // Plane code 21 puts the shear into xy, any other value into zx. The component not
                // used is set to zero, and yz is zero in both cases.
                float shear = w.f(b + 3 * step);
                bool xy = a.plane == 21;
                tensor(out, w.f(b), w.f(b + step), w.f(b + 2 * step), xy ? shear : 0.0f, 0.0f,
                       xy ? 0.0f : shear);
            };
            if (a.part == 2 || a.part == 4)
            {
                /* a magnitude or a phase alone does not turn: the pair does */
                float m[6], ph[6], pair[12];
                // The halves alternate word by word: at location 0 of type 53 the magnitudes are
                // words 2, 4, 6, 8 and the phases 3, 5, 7, 9. Both are read whatever part was
                // asked, because the turn needs the pair.
                planeTensor(pw, 2, m);
                planeTensor(pw + 1, 2, ph);
                if (w.bad)
                    return false;
                for (int k = 0; k < 6; k++)
                {
                    pair[2 * k] = m[k];
                    pair[2 * k + 1] = ph[k];
                }
                vdm_NASLibTransform(xf, a.elem, t, 0, 0, 0, a.plane, 6, a.engstrain, 6, pair);
                for (int k = 0; k < 6; k++)
                    v[k] = pair[2 * k + (second ? 1 : 0)];
                return true;
            }
            // Real and random entries have their four words side by side, so the step is 1. For a
            // complex real or imaginary part the step is 2, starting one word later for the
            // imaginary one.
            planeTensor(real ? pw : pw + (second ? 1 : 0), real ? 1 : 2, v);
            if (w.bad)
                return false;
            vdm_NASLibTransform(xf, a.elem, t, 0, 0, 0, a.plane, 6, a.engstrain, 0, v);
            return true;
        }
        int b1, b2, s;
        if (shellFibres(a, t, e.len, nx, &b1, &b2, &s))
        {
            // Section 1 is the first fibre and section 2 the second; any other section is refused
            // before a word is read. The tensor is returned without a call to vdm_NASLibTransform,
            // and the shortcut in vdm_NASOP2ElemRule relies on that when it copies the three words
            // itself.
            int b = sec == 2 ? b2 : b1;
            if (sec != 1 && sec != 2)
                return false;
            tensor(v, w.f(b), w.f(b + s), 0.0f, w.f(b + 2 * s), 0.0f, 0.0f);
            return !w.bad;
        }
        if (isCornerShell(t))
        {
            // Location 0 is the centre and k the k-th corner. A real entry steps 17 words a
            // location with the second fibre 8 words on: corner 1, fibre 2 reads words 17 + 4 + 8
            // = 29, 30 and 31. A random entry without von Mises words steps 9, with the second
            // fibre 4 words on.
            int b, s = 1;
            if (real && !rnd)
                b = 17 * loc + 4 + (sec == 2 ? 8 : 0);
            else if (real)
                b = loc * (9 + 2 * vm1) + 4 + (sec == 2 ? 4 + vm1 : 0);
            else
            {
                b = loc * (15 + 4 * vm1 + 2 * vm2) + 4 + (sec == 2 ? 7 + vm2 : 0) +
                    (second ? 1 : 0);
                s = 2;
            }
            if (sec != 1 && sec != 2)
                return false;
            tensor(v, w.f(b), w.f(b + s), 0.0f, w.f(b + 2 * s), 0.0f, 0.0f);
            return !w.bad;
        }
        if (any(t, {1, 3, 10, 11, 12, 13, 14}))
            v[0] = w.f(second ? 2 : 1);
        else if (any(t, {117, 118, 200}) || (nx && any(t, {349, 350, 351})))
            v[0] = w.f(1);
        else if (nx && t == 363)
        {
            if (loc < 1)
                return false;
            v[0] = w.f(3 * loc - 1);
        }
        else if (nx && (t == 347 || t == 348))
            v[0] = w.f(sec + 5 * loc - 4);
        else if (t == 2 || t == 69)
        {
            if (loc != 1 && loc != 2)
                return false;
            // Beam values exist only at the two ends, four stress points each, and sec is added to
            // the word before the first point. A real type 2 entry has points 1 to 4 of end A in
            // words 3 to 6 and of end B in 103 to 106; type 69 has end B in 13 to 16. The second
            // half of a complex entry lies four words after the first at either end.
            int endb = t == 2 ? (rnd ? 62 : second ? 106 : 102) : (rnd ? 8 : second ? 16 : 12);
            int enda = second ? 6 : 2;
            v[0] = w.f(sec + (loc == 1 ? enda : endb));
        }
        else if (t == 34)
        {
            // Section 0 asks for the axial stress alone. A stress point gets its bending stress
            // plus that axial stress, which the entry stores once for both ends.
            if (sec == 0)
                v[0] = w.f(second ? 10 : 5);
            else
            {
                if (loc != 1 && loc != 2)
                    return false;
                // Real entries have end A in words 1 to 4, the axial stress in 5 and end B in 9 to
                // 12. Complex ones have end A in 1 to 4 and 6 to 9, the axial stress in 5 and 10,
                // and end B in 11 to 14 and 15 to 18. The halves are thus 5 words apart at end A
                // and 4 at end B, which is the distance given to vdm_NASLibMagSum.
                int pa = 0, pb = 8;
                if (rnd)
                    pb = 5;
                else if (!real)
                    pa = second ? 5 : 0, pb = second ? 14 : 10;
                if (a.part == 2 || a.part == 4)
                    v[0] = vdm_NASLibMagSum(a.part, sec + (loc == 1 ? pa : pb), loc == 1 ? 5 : 4,
                                            5 + pa, 5, e.f, e.len);
                else
                    v[0] = w.f(sec + (loc == 1 ? pa : pb)) + w.f(5 + pa);
            }
        }
        else if (t == 100)
        {
            /* bars with stations: the ends are the entries of stations 0
               and 1, each point stress with the axial stress added */
            if (sec < 1 || sec > 4 || (loc != 1 && loc != 2) ||
                w.f(1) != (loc == 1 ? 0.0f : 1.0f))
                return false;
            // Magnitudes and phases cannot be added word by word, so the sum goes through
            // vdm_NASLibMagSum. For point 1 the magnitudes are words 2 and 6 and the phases words
            // 9 and 13; part 2 names the magnitude words, part 4 the phase words. Real and
            // imaginary parts add directly.
            if (a.part == 2)
                v[0] = vdm_NASLibMagSum(a.part, sec + 1, 7, 6, 7, e.f, e.len);
            else if (a.part == 4)
                v[0] = vdm_NASLibMagSum(a.part, sec + 8, 7, 13, 7, e.f, e.len);
            else
                v[0] = w.f(sec + (second ? 8 : 1)) + w.f(second ? 13 : 6);
        }
        else if (any(t, {95, 96, 97, 98, 232, 233}))
        {
            /* a composite shell entry holds one ply: the section of its
               number */
            if (sec != w.i(1))
                return false;
            // Words 5 and 6 are given in swapped order because the entry holds the shear that
            // belongs in zx first, then the one for yz. plyValues reads the same five words in the
            // same way.
            tensor(v, w.f(2), w.f(3), 0.0f, w.f(4), w.f(6), w.f(5));
        }
        else if (t == 4)
            v[3] = w.f(second ? 2 : 1);
        else if (any(t, {102, 126}) || (nx && t == 352) || (t >= 55 && t <= 61))
        {
            // Types 55 to 61 have no second half, so an imaginary or phase request gets nothing.
            // The other types here keep it in words 7 to 12.
            if (second && t >= 55 && t <= 61)
                return false;
            for (int k = 0; k < 6; k++)
                v[k] = w.f(1 + k + (second ? 6 : 0));
        }
        else if (nx && ((t >= 246 && t <= 249) || any(t, {281, 283, 284, 285}) ||
                        (t >= 287 && t <= 290)))
        {
            /* nonlinear plane elements: the shear in the element's plane */
            bool one = t == 281 || t == 285;
            // Types 281 and 285 have one location without a leading block. The others step 12
            // words: at location 1 b is 14, so the stresses are words 15 to 18, and the strains,
            // seven words on, 22 to 25.
            int b = (one ? 0 : 12 * loc + 2) + (a.slot == 10 ? 7 : 0);
            bool xy = a.plane == 21;
            float shear = w.f(b + 4);
            tensor(v, w.f(b + 1), w.f(b + 2), w.f(b + 3), xy ? shear : 0.0f, 0.0f,
                   xy ? 0.0f : shear);
            if (w.bad)
                return false;
            vdm_NASLibTransform(xf, a.elem, t, 0, 0, 0, a.plane, 6, a.engstrain, 0, v);
            return true;
        }
        else if (nx && any(t, {240, 241, 254}))
        {
            /* two fibres of 12 words a location, strains 7 words on */
            if (sec != 1 && sec != 2)
                return false;
            // At location 0 the stresses of fibre 1 are words 4 to 7, its plastic and creep
            // strains 9 and 10 (slots 8 and 9), and its strains start at 11. Fibre 2 is 12 words
            // further on, and the next location 25.
            int b = 25 * loc + (sec == 2 ? 15 : 3) + (a.slot == 10 ? 7 : 0);
            for (int k = 0; k < 4; k++)
                v[k] = w.f(b + 1 + k);
        }
        /* element-node output of hyperelastic and nonlinear elements: only
           entries marked GRID, at the nodes */
        else if (any(t, {139, 162, 164, 167, 168, 169, 170, 171}) || (nx && t >= 250 && t <= 253))
        {
            // A node block takes 7 words from word 3 on, so node 2 starts at word 10. The mark is
            // tested because an entry of these types without it is not laid out by nodes, and its
            // words would be taken for node values.
            if (loc < 1 || !gridMarked(e))
                return false;
            const int b = 7 * (loc - 1) + 3;
            const bool zx = t >= 250 && a.plane != 21;
            const float shear = w.f(b + 2);
            tensor(v, w.f(b), w.f(b + 1), 0.0f, zx ? 0.0f : shear, 0.0f, zx ? shear : 0.0f);
        }
        else if (any(t, {140, 160, 161, 163, 165, 166}))
        {
            if (loc < 1 || !gridMarked(e))
                return false;
            const int b = 20 * (loc - 1) + 3;
            tensor(v, w.f(b), w.f(b + 7), w.f(b + 13), w.f(b + 1), w.f(b + 8), w.f(b + 14));
        }
        else if (t == 201 || t == 202 || (t >= 204 && t <= 223) || (nx && (t == 257 || t == 258)))
        {
            if (loc < 1 || !gridMarked(e))
                return false;
            const int b = 15 * (loc - 1) + (a.slot == 10 ? 11 : 3);
            for (int k = 0; k < 6; k++)
                v[k] = w.f(b + k);
        }
        else if (nx && ((t >= 261 && t <= 264) || t == 266 || (t >= 291 && t <= 298)))
        {
            if (loc < 1 || !gridMarked(e))
                return false;
            // Node 1 has its stresses from word 3 and its strains from word 9, and each further
            // node is 11 words on: the strains of node 3 start at 22 + 9 = 31.
            const int b = 11 * (loc - 1) + (a.slot == 10 ? 9 : 3);
            /* the plane elements among them have their shear in their plane */
            const bool zx = t <= 266 && a.plane != 21;
            const float shear = w.f(b + 3);
            tensor(v, w.f(b), w.f(b + 1), w.f(b + 2), zx ? 0.0f : shear, 0.0f, zx ? shear : 0.0f);
        }
        /* nonlinear elements: stresses at slot 1, strains at slot 10; an
           int -1 marks a value not computed */
        else if (t == 40)
        {
            int k = a.slot == 1 ? 4 : 5;
            v[0] = w.i(k) == -1 ? 0.0f : w.f(k);
        }
        else if (any(t, {87, 89, 92}))
            v[0] = w.f(a.slot == 1 ? 1 : 3);
        else if (t == 94)
        {
            if (loc < 1)
                return false;
            // Section 0 reads the same words as section 1: at location 1 both give u = 2, hence
            // the stress in word 3 and the strain in word 5. Section 2 gives u = 8, six words on,
            // and the next location lies 25 words on.
            int u = sec == 0 ? 25 * loc - 23 : 25 * loc + 6 * sec - 29;
            v[0] = w.f(u + (a.slot == 1 ? 1 : 3));
        }
        else if (any(t, {88, 90, 172, 173}))
        {
            /* an entry of 13 words holds one fibre that serves both */
            bool single = e.len == 13;
            int from = a.slot == 1 ? 2 : 9;
            if (sec == 2)
                from += single ? 0 : 12;
            else if (sec != 1 && !(sec == 0 && single))
                return false;
            for (int k = 0; k < 4; k++)
                v[k] = w.i(from + k) == -1 ? 0.0f : w.f(from + k);
        }
        else
            return false;
        return !w.bad;
    }
    if (a.ncomp == 3 && a.slot == 2)
    {
        if (isSolid(t, nx) && real && !rnd)
        {
            int b = 21 * loc + 4;
            v[0] = w.f(b + 3);
            v[1] = w.f(b + 11);
            v[2] = w.f(b + 17);
        }
        else if (isShell(t, e.len, nx) && real)
        {
            // A shell fibre supplies two of the three values; the middle component keeps the zero
            // set at the start. Fibre 2 reads 8 words after fibre 1, as the tensor does in a real
            // entry.
            v[0] = w.f(sec == 2 ? 15 : 7);
            v[2] = w.f(sec == 2 ? 14 : 6);
        }
        else if (isCornerShell(t) && real)
        {
            int b = 17 * loc + 4;
            v[0] = w.f(sec == 2 ? b + 13 : b + 5);
            v[2] = w.f(sec == 2 ? b + 12 : b + 4);
        }
        else
            return false;
        return !w.bad;
    }
    if (a.ncomp == 3 && (a.slot == 1 || a.slot == 4) && t == 86)
    {
        for (int k = 0; k < 3; k++)
            v[k] = w.f(a.slot + k);
        return !w.bad;
    }
    if (a.ncomp == 8 && a.slot == 1)
    {
        if (isShell(t, e.len, nx))
        {
            // One set of eight holds both fibres: the first three components come from fibre 1,
            // the next three from fibre 2, and the last two stay zero. The section is therefore
            // not looked at in this block. The complex offsets name the first half, and the second
            // lies one word after each.
            static const int re[6] = {2, 3, 4, 10, 11, 12}, ra[6] = {2, 3, 4, 6, 7, 8},
                             c1[6] = {2, 4, 6, 9, 11, 13};
            for (int k = 0; k < 6; k++)
                v[k] = w.f(real ? (rnd ? ra[k] : re[k]) : c1[k] + (second ? 1 : 0));
        }
        else if (isCornerShell(t))
        {
            if (real)
            {
                // The same triples at corner stride: at location 1 a real entry gives words 21,
                // 22, 23 and 29, 30, 31, a random one 13, 14, 15 and 17, 18, 19.
                int b = (rnd ? 9 : 17) * loc + 4;
                int o = rnd ? 4 : 8;
                const int at[6] = {b, b + 1, b + 2, b + o, b + o + 1, b + o + 2};
                for (int k = 0; k < 6; k++)
                    v[k] = w.f(at[k]);
            }
            else
            {
                int b = 15 * loc + 4 + (second ? 1 : 0);
                const int at[6] = {b, b + 2, b + 4, b + 7, b + 9, b + 11};
                for (int k = 0; k < 6; k++)
                    v[k] = w.f(at[k]);
            }
        }
        else if (any(t, {40, 224, 225}))
            v[0] = w.f(1);
        else if (t == 226)
        {
            const int at[6] = {1, 2, 3, 10, 11, 12};
            for (int k = 0; k < 6; k++)
                v[k] = w.f(at[k]);
        }
        else if (any(t, {102, 126}))
            for (int k = 0; k < 6; k++)
                v[k] = w.f(1 + k + (second ? 6 : 0));
        else
            return false;
        return !w.bad;
    }
    if (a.ncomp != 1)
        return false;
    // Each slot is one scalar quantity, and each branch one layout that holds it. A type without
    // the quantity returns false, which leaves its place in the dataset unwritten instead of
    // storing a zero.
    switch (a.slot)
    {
    case 1:
        if (any(t, {1, 3, 10}))
            v[0] = w.f(second ? 4 : rnd ? 2 : 3);
        else if (nx && t == 363 && loc >= 1)
            v[0] = w.f(3 * loc);
        else
            return false;
        break;
    // Slots 2 and 3 are neighbouring margins in a beam entry: type 2 has them in words 9 and 10 at
    // end A and in 109 and 110 at end B, type 69 in 9 and 10 and in 19 and 20.
    case 2:
    case 3:
        if (t == 34 && real)
            v[0] = safety(w, a.slot == 2 ? 8 : 15);
        else if (t == 100 && real && (loc == 1 || loc == 2) && w.f(1) == (loc == 1 ? 0.0f : 1.0f))
            v[0] = safety(w, 9);
        else if (t == 2 && real && (loc == 1 || loc == 2))
            v[0] = safety(w, a.slot + (loc == 1 ? 7 : 107));
        else if (t == 69 && real && (loc == 1 || loc == 2))
            v[0] = safety(w, a.slot + (loc == 1 ? 7 : 17));
        else
            return false;
        break;
    case 4:
        if (isSolid(t, nx) && real && !rnd)
            v[0] = w.f(21 * loc + 4 + 8);
        else if (isShell(t, e.len, nx) && real)
            v[0] = w.f(sec == 2 ? 16 : 8);
        else if (isCornerShell(t) && real)
            v[0] = w.f(17 * loc + (sec == 2 ? 18 : 10));
        else if (nx && t >= 300 && t <= 303 && loc >= 1)
            v[0] = w.f(real ? 8 * loc + 2 : 14 * loc + 2);
        else if (nx && t >= 341 && t <= 346 && loc >= 1 && (sec == 1 || sec == 2))
            v[0] = w.f(real ? 17 * loc + (sec == 2 ? 2 : -6) : 29 * (loc - 1) + (sec == 2 ? 31 : 17));
        else if ((t == 2 || t == 69) && real && (loc == 1 || loc == 2) && sec >= 1 && sec <= 4)
            v[0] = w.f(sec + (loc == 1 ? 2 : t == 2 ? 102 : 12));
        else if (t == 34 && real)
            v[0] = sec <= 1 ? w.f(5) : w.f(loc == 2 ? sec + 8 : sec);
        else if (any(t, {1, 3, 10, 11, 12, 13}) && real)
            v[0] = w.f(1);
        else
            return false;
        break;
    case 5:
        if (t == 34)
            v[0] = w.f(second ? 10 : 5);
        else if (t == 100)
            v[0] = w.f(second ? 13 : 6);
        else if (nx && t == 363)
            v[0] = w.f(3 * loc - 1);
        else
            return false;
        break;
    case 7:
        if (t == 144)
            v[0] = w.f(17 * loc + (sec == 2 ? 18 : 10));
        else
            return false;
        break;
    case 8: /* equivalent plastic strain, and creep strain one word on */
    case 9:
    {
        // k is 0 for slot 8 and 1 for slot 9. The nonlinear solids add the slot itself instead,
        // which already holds that step: at location 0 of a short entry words 10 and 11, behind
        // the six stresses in 3 to 8.
        int k = a.slot - 8;
        if (any(t, {87, 89, 92}))
            v[0] = w.f(4 + k);
        else if (nx && any(t, {240, 241, 254}) && (sec == 1 || sec == 2))
            v[0] = w.f(25 * loc + (sec == 2 ? 21 : 9) + k);
        else if (nx && (t == 281 || t == 285))
            v[0] = w.f(6 + k);
        else if (nx && ((t >= 246 && t <= 249) || (t >= 337 && t <= 340) || t == 283 ||
                        t == 284 || (t >= 287 && t <= 290)))
            v[0] = w.f(12 * loc + 8 + k);
        else if (t == 94 && loc >= 1)
            v[0] = w.f(25 * loc + 6 * sec - 25 + k);
        else if (any(t, {88, 90, 172, 173}) && (sec == 1 || sec == 2))
            v[0] = w.f((sec == 1 || e.len == 13 ? 7 : 19) + k);
        else if (nonlinearSolid(t, nx))
            v[0] = w.f(a.slot + 16 * loc + 2 + (longNonlinearSolid(t, e.len) ? 2 : 0));
        else
            return false;
        break;
    }
    case 11:
        // The word after the components. For solids: a random entry with its von Mises word has
        // location 1 in words 13 to 18 and this value in 8 + 11 = 19. A complex entry with
        // vonmises 2 fills words 5 to 16 with both halves at the centre, so the value is word 17;
        // with vonmises 1 the halves have one each, in words 11 and 18.
        if (isSolid(t, nx))
            v[0] = w.f(real ? 8 * loc + 11
                            : second ? 15 * loc + 18
                                     : loc * (13 + 2 * vm1 + vm2) + 11 + 6 * vm2);
        else if (planeWord(t, nx, 0, true, false, 0, 0) >= 0)
            v[0] = t == 271 || t == 275
                       ? w.f(real ? 5 : second ? 10 : 9)
                       : w.f(real ? 6 * loc + 7
                                  : second ? 11 * loc + 12
                                           : loc * (9 + 2 * vm1 + vm2) + 11);
        else if (isShell(t, e.len, nx))
            v[0] = w.f(real ? (sec == 2 ? 10 : 5)
                            : second ? (sec == 2 ? 18 : 9)
                                     : (sec == 2 ? 16 + vm1 : 8));
        else if (isCornerShell(t) && !a.curvature)
        {
            int b = loc * (15 + 4 * vm1 + 2 * vm2) + 4;
            v[0] = w.f(real ? 11 * loc + (sec == 2 ? 12 : 7)
                            : second ? 19 * loc + (sec == 2 ? 20 : 11)
                                     : (sec == 2 ? b + 14 + vm1 : b + 6));
        }
        else
            return false;
        break;
    default:
        return false;
    }
    return !w.bad;
}

bool vdm_NASLibDecodeForceItem(int family, int etype, int c, int* location, int* component)
{
    *location = 0;
    *component = 0;
    bool nx = family == 7;
    /* beams and bends share the order of their six resultants */
    static const int beamorder[6] = {3, 2, 5, 6, 1, 4};
    if (etype == 34)
    {
        int d = (c - 2) / 8;
        if (d > 3)
        {
            static const int far[4] = {5, 6, 1, 4};
            if (d > 7)
                return false;
            *component = far[d - 4];
            return true;
        }
        *location = (c - 2) / 16 + 1;
        *component = d % 2 == 0 ? 3 : 2;
        return true;
    }
    if (etype == 2)
    {
        // r counts the words of one seven-word half from 0; the seventh has no component here and
        // is refused, and so is anything before the first. Item 8 gives r = 4 and component 1 at
        // end A, item 11 starts the second half and gives r = 0 again, and item 168 is component 1
        // at end B.
        int r;
        if (c - 2 < 16)
            *location = 1, r = (c - 4) % 7;
        else if (c >= 162 && c <= 177)
            *location = 2, r = (c - 164) % 7;
        else
            return false;
        if (r < 0 || r > 5)
            return false;
        *component = beamorder[r];
        return true;
    }
    if (etype == 69)
    {
        *location = (c - 2) / 13;
        int r = ((c - 2) % 13 - 1) % 6;
        if (r < 0 || r > 5)
            return false;
        *component = r == 0 ? 1 : beamorder[r];
        return true;
    }
    if (etype == 1 || etype == 3 || etype == 10)
    {
        *component = c == 4 ? 1 : 4;
        return true;
    }
    if ((etype >= 11 && etype <= 14) || (etype >= 20 && etype <= 23))
    {
        *component = 1;
        return true;
    }
    // Item 2 is component 1 and item 9 component 8; items 10 to 17, the second half of a complex
    // entry, wrap round to the same components. Item 1, the element id, gives 0 and is refused by
    // the test.
    if (etype == 33 || etype == 74 || (nx && (etype == 227 || etype == 228)))
    {
        *component = (c - 2) % 8 + 1;
        return *component >= 1;
    }
    // A location takes 17 items, its node id and two halves of eight. Item 4 is component 1 at the
    // centre and item 12 the same component in the second half; item 21 is component 1 at location
    // 1. Item 3, the node id of the centre, gives component 0 and is refused.
    if (isCornerShell(etype))
    {
        *location = (c - 3) / 17;
        *component = ((c - 3) % 17 - 1) % 8 + 1;
        return *component >= 1;
    }
    return false;
}

bool vdm_NASLibDecodeStressItem(int family, int etype, int c, int* layer, int* location,
                                int* component)
{
    *layer = *location = *component = 0;
    bool nx = family == 7;
    if (isSolid(etype, nx))
    {
        *location = (c - 5) / 13;
        *component = ((c - 5) % 13 - 1) / 2;
        return true;
    }
    if (isCornerShell(etype))
    {
        *location = (c - 3) / 15;
        // Fibres come back as negative layers, -1 and -2. Item 12 gives b = 8, hence layer -2, and
        // t = (12 - 7 - 5) / 2 = 0, hence component 1. Two neighbouring items share a component
        // because the complex halves alternate. The third pair is the in-plane shear, which is
        // component 4 of the tensor and not 3.
        int b = (c - 3) % 15 - 1;
        *layer = -(b / 7) - 1;
        int t = (c - 15 * *location - 7 * (b / 7) - 5) / 2;
        *component = t == 0 || t == 1 ? t + 1 : 4;
        return true;
    }
    if (etype == 33 || etype == 74 || (nx && (etype == 227 || etype == 228)))
    {
        // The first item of each fibre's seven has u = 0 and is no stress, so it is refused. Items
        // 3 and 4 give u = 1 in layer -1, items 7 and 8 give u = 3 and become component 4, and
        // item 10 begins the stresses of layer -2.
        int b = c - 2;
        if (b < 0 || b / 7 >= 2)
            return false;
        *layer = -(b / 7) - 1;
        int u = (b % 7 + 1) / 2;
        if (u < 1 || u > 3)
            return false;
        *component = u == 3 ? 4 : u;
        return true;
    }
    if (etype == 2)
    {
        if (c >= 2 && c <= 11)
            *location = 1, *layer = (c - 4) % 4 + 1;
        else if (c >= 102 && c <= 111)
            *location = 2, *layer = (c - 104) % 4 + 1;
        else
            return false;
        *component = 1;
        return true;
    }
    if (etype == 34)
    {
        // The axial items 6 and 11 are taken out first, as the rhythm of five below would make
        // them a fifth stress point. Items 2 to 5 and 7 to 10 are points 1 to 4 of end A in either
        // half, and items 12 on count in fours for end B: item 16 is point 1 again.
        if (c == 6 || c == 11)
            *location = 0, *layer = 0;
        else if (c <= 11)
            *location = 1, *layer = (c - 2) % 5 + 1;
        else
            *location = 2, *layer = (c - 12) % 4 + 1;
        *component = 1;
        return true;
    }
    return false;
}

float vdm_NASLibMagSum(int part, int w1, int d1, int w2, int d2, const float* f, int len)
{
    // Words outside the entry read as 0 here, so a short entry gives the sum of what it holds; no
    // flag reaches the caller as it would through Words.
    auto at = [&](int k) { return k >= 0 && k < len ? f[k] : 0.0f; };
    float m1, p1, m2, p2;
    if (part == 2)
    {
        // For a magnitude, w1 and w2 name the magnitude words and the phases lie d1 and d2 words
        // after them. For a phase they name the phase words, and the distances lead back to the
        // magnitudes. Both parts are thus formed from the same four words.
        m1 = at(w1), p1 = at(w1 + d1), m2 = at(w2), p2 = at(w2 + d2);
    }
    else
    {
        p1 = at(w1), m1 = at(w1 - d1), p2 = at(w2), m2 = at(w2 - d2);
    }
    float x1, y1, x2, y2, r, deg;
    // The two values are added as vectors: 3 at phase zero and 4 a quarter turn ahead give a
    // magnitude of 5, not 7.
    vut_polarToRectf(&x1, &y1, m1, p1);
    vut_polarToRectf(&x2, &y2, m2, p2);
    vut_rectToPolarf(&r, &deg, x1 + x2, y1 + y2);
    return part == 2 ? r : deg;
}

// The result has a fixed order of eight components whatever the element type; components a type
// lacks stay zero. v must have room for eight even if the dataset has fewer, and locationValues
// copies out the first ncomp. elem is used for welds and fasteners alone, to find how many nodes
// end A has.
bool vdm_NASLibElemForce(const vdm_NASOP2Xform* xf, const vdm_NASOP2Entry& e, int location,
                         int part, float v[8], int elem)
{
    Words w{e};
    int t = e.etype;
    bool nx = xf && xf->family == 7;
    bool real = part == 0, second = part == 3 || part == 4;
    if (part == 5 || part == 6)
        return false;
    for (int k = 0; k < 8; k++)
        v[k] = 0.0f;
    /* words given in order; a negative entry k marks -(k) negated through
       the complex part, 0 an unset value */
    auto take = [&](const int* at, int off) {
        // 0 can stand for an unset value in the word tables because word 0 of an entry is the
        // element id and not a force. The offset is added to the word number and not to the sign,
        // so one table serves both halves of a complex entry.
        for (int k = 0; k < 8; k++)
        {
            int a = at[k];
            if (a == 0)
                continue;
            v[k] = a < 0 ? vdm_NASLibNegate(part, w.f(-a + off)) : w.f(a + off);
        }
    };
    // Types 235 and 236 count as shells for stresses but have no force words here, and they end in
    // the refusal at the bottom.
    if (isShell(t, e.len, nx) && t != 235 && t != 236)
    {
        static const int at[8] = {1, 2, 3, -4, -5, -6, 7, 8};
        take(at, second ? 8 : 0);
    }
    else if (isCornerShell(t) || (nx && t >= 341 && t <= 346))
    {
        // A real entry steps 9 words a location, its node id and eight forces: location 1 has them
        // in words 12 to 19. A complex entry of the corner shells steps 17, with the second half 8
        // words after the first.
        int B = (nx && t >= 341) || real ? 9 * location : 17 * location;
        const int at[8] = {B + 3, B + 4, B + 5, -(B + 6), -(B + 7), -(B + 8), B + 9, B + 10};
        take(at, second && !(nx && t >= 341) ? 8 : 0);
    }
    else if (nx && (t == 347 || t == 348))
    {
        /* an 8-word block a location, its signs changed plainly */
        const int B = 8 * location;
        const int at[7] = {B + 6, B + 3, B + 2, B + 7, B + 4, B + 5, B + 8};
        const float sign[7] = {1, -1, -1, 1, 1, 1, 1};
        for (int k = 0; k < 7; k++)
            v[k] = sign[k] * w.f(at[k]);
    }
    else if (t == 34 || any(t, {117, 118, 200}))
    {
        static const int a[8] = {7, -2, -1, 8, 5, 6, 0, 0}, b[8] = {7, -4, -3, 8, 5, 6, 0, 0};
        bool endb = location == 2;
        if (t != 34)
        {
            /* welds and fasteners: every node of end A takes the bar's end
               A, every node of end B its end B; an end without its
               topology holds one node */
            int na = 1;
            // Without a mesh, or for an element number below 1, na stays 1: location 1 is then end
            // A and all later ones end B. With a topology, maxi is the node count of end A, so for
            // maxi 4 locations 1 to 4 take end A and 5 onwards end B.
            vis_Connect* mesh = elem >= 1 && xf ? vdm_NASOP2XformMesh(xf) : nullptr;
            if (mesh)
            {
                int topo = 0, shape = 0, maxi = 0, maxj = 0, maxk = 0;
                vis_ConnectElemAssoc(mesh, 26, 1, &elem, &topo);
                if (topo != 0)
                {
                    vis_ElemUnpackTopology(topo, &shape, &maxi, &maxj, &maxk);
                    na = maxi > 0 ? maxi : 1;
                }
            }
            endb = location > na;
        }
        take(endb ? b : a, second ? 8 : 0);
    }
    else if (t == 69)
    {
        /* bends: no sign changes; the complex halves interleave at end B */
        static const int ra[8] = {6, 2, 3, 7, 4, 5, 0, 0}, rb[8] = {13, 9, 10, 14, 11, 12, 0, 0},
                         cb[8] = {19, 15, 16, 20, 17, 18, 0, 0},
                         sa[8] = {12, 8, 9, 13, 10, 11, 0, 0},
                         sb[8] = {25, 21, 22, 26, 23, 24, 0, 0};
        // End A's first half is in words 2 to 7 of both real and complex entries, so ra serves
        // both. Its second half, words 8 to 13, pushes end B from 9 to 14 in a real entry to 15 to
        // 20 in a complex one, followed by its own second half in 21 to 26.
        const bool endb = location == 2;
        take(second ? (endb ? sb : sa) : endb ? (real ? rb : cb) : ra, 0);
    }
    else if (t == 100)
    {
        /* bars with stations: the entries of stations 0 and 1 are the ends */
        const float station = w.f(1);
        // The station is compared exactly, so the entries of stations between the ends give
        // nothing. Location 0 takes station 0 here, while the stresses of this type need location
        // 1 or 2.
        if (w.bad || !((station == 0.0f && location <= 1) || (station == 1.0f && location == 2)))
            return false;
        static const int at[8] = {6, -3, -2, 7, 4, 5, 0, 0};
        take(at, 0);
    }
    else if (t == 2)
    {
        static const int a[8] = {7, -4, -3, 8, 5, 6, 9, 0};
        // End B lies 90 words after end A in a real entry and 160 in a complex one, and a second
        // half 7 words after its first. Component 1, word 7 at end A, is thus word 97 at a real
        // end B and word 174 in the second half of a complex one.
        int off = (location == 2 ? (real ? 90 : 160) : 0) + (second ? 7 : 0);
        take(a, off);
    }
    else if (any(t, {1, 3, 10}))
    {
        v[0] = w.f(real ? 1 : second ? 2 : 1);
        v[3] = w.f(real ? 2 : second ? 4 : 3);
    }
    else if ((t >= 11 && t <= 14) || (t >= 20 && t <= 23))
        v[0] = w.f(second ? 2 : 1);
    else if (any(t, {102, 126, 280}) || (nx && t == 352))
    {
        for (int k = 0; k < 6; k++)
            v[k] = w.f(1 + k + (second ? 6 : 0));
        // Six zeros are taken as no result for type 280: the location is left unwritten rather
        // than filled with zeros.
        if (t == 280 && !w.bad)
        {
            bool zero = true;
            for (int k = 0; k < 6; k++)
                zero = zero && v[k] == 0.0f;
            if (zero)
                return false;
        }
    }
    else
        return false;
    return !w.bad;
}

bool vdm_NASLibElemFlux(const vdm_NASOP2Xform* xf, const vdm_NASOP2Entry& e, int elem, int slot,
                        int ncomp, float* v)
{
    Words w{e};
    int t = e.etype;
    bool nx = xf && xf->family == 7;
    if (ncomp == 1)
    {
        // The one-component flux exists for types 107 to 109 alone and always comes from word 7;
        // slot has no say in it.
        if (t < 107 || t > 109)
            return false;
        v[0] = w.f(7);
        return !w.bad;
    }
    if (ncomp != 3)
        return false;
    bool solid = any(t, {39, 67, 68, 53}) || (nx && (t == 255 || (t >= 242 && t <= 245)));
    bool plain = any(t, {33, 64, 70, 74, 75, 82, 144, 237, 1, 2, 3, 10, 34, 69}) ||
                 (nx && (t == 227 || t == 228));
    if (!solid && !plain)
        return false;
    // The three components start at word slot + 2. In the plain types the integer 1 marks a
    // component that is not there and becomes 0; in the solid types the word is taken as it
    // stands. The solid types alone are then turned.
    for (int k = 0; k < 3; k++)
        v[k] = w.i(slot + 2 + k) == 1 && plain ? 0.0f : w.f(slot + 2 + k);
    if (w.bad)
        return false;
    if (solid)
        vdm_NASLibTransform(xf, elem, t, 0, 0, 0, 0, 3, 0, 0, v);
    return true;
}

namespace vdm_nasop2extract
{
/* The word of a random-response summary entry that holds the value of
   section j (from 1) at location loc (0 the element, else 1 up to the
   corners): von Mises stress summaries or force summaries; -1 where the
   element type has none. */
int summaryWord(int t, bool nx, bool stress, bool elemflag, int j, int loc)
{
    // k counts nodes or ends from 0, and location 0 falls on the first one. elemflag tells an
    // element dataset, for which the centre word is returned where the type has one.
    const int k = loc > 0 ? loc - 1 : 0;
    const bool shell = any(t, {33, 74}) || (nx && (t == 227 || t == 228));
    if (!stress)
    {
        if (shell || any(t, {2, 34, 69, 1, 3, 10, 11, 12, 13, 14}))
            return 1;
        if (isCornerShell(t))
            return elemflag ? 3 : 12 + 9 * k;
        return -1;
    }
    // These are the words where a real stress entry of the same type holds its first value: 5 at a
    // solid's centre and 21 words more for each node, 2 and 10 for the fibres of a plain shell, 3
    // and 103 for point 1 at the ends of a type 2 beam.
    if (isSolid(t, nx))
        return elemflag ? 5 : 26 + 21 * k;
    if (shell)
        return j == 1 ? 2 : 10;
    if (isCornerShell(t))
        return (elemflag ? 4 : 21 + 17 * k) + (j == 2 ? 8 : 0);
    switch (t)
    {
    case 2:
        return elemflag ? -1 : 100 * k + j + 2;
    case 34:
        return elemflag ? 5 : j + 8 * k;
    case 53:
        return elemflag ? 2 : 10 + 8 * k;
    case 69:
        return elemflag ? -1 : 10 * k + j + 2;
    case 1:
    case 3:
    case 10:
    case 11:
    case 12:
    case 13:
        return 1;
    default:
        return -1;
    }
}

/* what a stress or strain dataset asks of one location */
vdm_NASOP2ItemAsk stressAsk(const Read& r, int number, int section, int loc)
{
    // Apart from the element, section and location, the request comes from the dataset's
    // description and from the IDENT record read last. It must therefore be built after r.table or
    // r.next has loaded the subtable being read, or the plane code would belong to another one.
    const vdm_NASOP2Desc* d = r.desc;
    vdm_NASOP2ItemAsk a;
    a.elem = number;
    a.section = section;
    a.location = loc;
    a.slot = d->slot;
    a.ncomp = d->ncomp;
    a.part = d->cplx;
    a.random = d->random;
    a.vonmises = d->vonmises;
    a.curvature = d->curv;
    a.engstrain = r.engstrain ? 1 : 0;
    /* the plane code of plane elements: written from version 9 on */
    if (r.m->xform.family == 7 && r.m->xform.version >= 9.0f)
        a.plane = r.ident[14];
    if (r.m->xform.family == 7 && r.m->xform.version >= 5.0f)
        a.nxword12 = r.ident[11];
    return a;
}

/* the values of one location, or nothing */
bool locationValues(Read& r, const vdm_NASOP2Entry& e, int number, int section, int loc,
                    float* v)
{
    // The dataset's layout code picks the decoder. v needs room for the dataset's components. On
    // false the callers write nothing, so the place in the dataset is left alone.
    const vdm_NASOP2Desc* d = r.desc;
    const vdm_NASOP2Xform* xf = &r.m->xform;
    switch (d->layout)
    {
    case -3:
    case -28:
    case -10:
        return vdm_NASLibStressItem(xf, e, stressAsk(r, number, section, loc), v);
    case -20:
    {
        // One value a location: word 1 for the first list, one word per end for types 2, 34 and
        // 69, otherwise every second word, so location 3 reads word 8.
        int t = e.etype, w;
        if (any(t, {1, 3, 4, 10, 11, 12, 33, 38, 74, 102}) ||
            (xf->family == 7 && (t == 227 || t == 228)))
            w = 1;
        else if (t == 2)
            w = loc <= 1 ? 2 : 22;
        else if (t == 34 || t == 69)
            w = loc <= 1 ? 2 : 4;
        else
            w = 2 * loc + 2;
        if (w >= e.len)
            return false;
        v[0] = e.f[w];
        return true;
    }
    case -4:
    case -11:
    {
        if (d->kind >= 60 && d->kind <= 62)
        {
            if (e.etype < 76 || e.etype > 79)
                return false;
            // The second half of a complex value starts at word 9 instead of 2. For a single
            // value, word 9 is also tested as an integer, with -1 giving 0, and so the entry must
            // reach beyond it even if the value lies before it.
            int s = (d->cplx == 3 || d->cplx == 4 ? 9 : 2) + d->slot;
            if (d->ncomp == 1)
            {
                if (s >= e.len || e.len <= 9)
                    return false;
                v[0] = e.i[9] == -1 ? 0.0f : e.f[s];
                return true;
            }
            if (s + d->ncomp > e.len)
                return false;
            for (int k = 0; k < d->ncomp; k++)
                v[k] = e.f[s + k];
            return true;
        }
        float f8[8];
        if (!vdm_NASLibElemForce(xf, e, loc, d->cplx, f8, number))
            return false;
        for (int k = 0; k < d->ncomp && k < 8; k++)
            v[k] = f8[k];
        return true;
    }
    case -6:
    case -13:
        return vdm_NASLibElemFlux(xf, e, number, d->slot, d->ncomp, v);
    case -25:
    case -26:
    {
        int w = summaryWord(e.etype, xf->family == 7, d->layout == -25, d->elem != 0, section, loc);
        if (w < 0 || w >= e.len)
            return false;
        v[0] = e.f[w];
        return true;
    }
    default:
        return false;
    }
}
} // namespace vdm_nasop2extract

void vdm_NASOP2ElemRule(Read& r)
{
    // Each subtable is opened at its position, its entries are read in turn, and each entry's
    // element decides where the values go. Entries of elements the model lacks are read and
    // dropped. The first word of an entry is ten times the element id plus a code digit, hence the
    // division by 10.
    const vdm_NASOP2Desc* d = r.desc;
    vdm_nasop2read::Sections sect;
    bool sectioned = d->section == -4;
    if (sectioned && !r.sections(sect))
        return;
    std::vector<float> v((size_t)r.ncomp);
    for (int64_t pos : r.positions())
    {
        if (!r.table(pos))
            continue;
        int etype = r.ident[2];
        int len = r.ident[9];
        /* a subtable of plain shells asked for their fibre tensors: the
           words of each fibre are known before the first entry, and no
           location is turned (what vdm_NASLibStressItem does for them) */
        int fb1 = 0, fb2 = 0, fs = 0;
        bool fibres = false;
        // The solids are kept out as vdm_NASLibStressItem tests them before the shells.
        // shellFibres looks only at the part, the random and von Mises settings and the curvature
        // flag, so the element, section and location put into the request here do not matter.
        if ((d->layout == -3 || d->layout == -28 || d->layout == -10) && d->ncomp == 6 &&
            (d->slot == 1 || d->slot == 10) && d->cplx != 5 && d->cplx != 6 &&
            !isSolid(etype, r.m->xform.family == 7))
            fibres = shellFibres(stressAsk(r, 1, 1, 0), etype, len, r.m->xform.family == 7,
                                 &fb1, &fb2, &fs);
        /* the usual whole read of such a table: one location per element
           and as many sections as every other, so that the places follow
           from the element number alone; what the loop below does for it,
           with what holds for every entry worked out once */
        if (fibres && d->elem && sectioned && r.n == 0 && sect.alike)
        {
            const int nsec = sect.nsec;
            // The last word of each fibre's triple is checked once against the length of the
            // subtable: for a real 17-word entry, 4 and 12 are both inside. Sections beyond the
            // second get no values, just as in the general loop.
            const bool first = nsec >= 1 && fb1 + 2 * fs < len;
            const bool second = nsec >= 2 && fb2 + 2 * fs < len;
            // With one location per element, the sections of an element lie ncomp values apart, so
            // the second fibre goes right behind the first.
            const int64_t next = r.ncomp;
            while (r.entry(len))
            {
                int number = 0;
                if (!r.elemNumber(r.ei[0] / 10, &number) || nsec <= 0)
                    continue;
                const int64_t at = sect.firstOf(number);
                const float* f = r.ef;
                if (first)
                    r.putPlaneTensor(at, f[fb1], f[fb1 + fs], f[fb1 + 2 * fs]);
                if (second)
                    r.putPlaneTensor(at + next, f[fb2], f[fb2 + fs], f[fb2 + 2 * fs]);
            }
            continue;
        }
        while (r.entry(len))
        {
            int number = 0;
            if (!r.elemNumber(r.ei[0] / 10, &number))
                continue;
            vdm_NASOP2Entry e;
            e.etype = etype;
            e.len = r.elen;
            e.i = r.ei;
            e.f = r.ef;
            int el = number - 1;
            int nn = r.cache->nnodes[(size_t)el];
            bool one = d->elem || nn <= 0;
            int nsec = sectioned ? sect.countOf(number) : 1;
            int64_t locs = one ? 1 : nn;
            int64_t words = locs * r.ncomp * nsec;
            if (nsec <= 0)
                continue;
            int64_t at = 0;
            // Three ways to a place: a whole sectioned read takes the offset from the section
            // table, a dataset of one value set per element uses slotOne, and the rest use
            // slotElemNodes. When a slot call returns false the element is passed over.
            if (sectioned && r.n == 0)
                at = sect.firstOf(number);
            else if (one && !sectioned)
            {
                if (!r.slotOne(number, words, &at))
                    continue;
            }
            else if (!r.slotElemNodes(number, words, &at))
                continue;
            for (int j = 1; j <= nsec; j++)
            {
                // An element's block holds its sections in turn, each with the values of all its
                // locations. With 4 nodes and 6 components, the third node of section 2 starts at
                // at + 24 + 12 = at + 36.
                int64_t base = at + (int64_t)(j - 1) * locs * r.ncomp;
                if (one && fibres && e.len == len)
                {
                    int b = j == 2 ? fb2 : fb1;
                    if ((j != 1 && j != 2) || b + 2 * fs >= e.len)
                        continue;
                    r.putPlaneTensor(base, e.f[b], e.f[b + fs], e.f[b + 2 * fs]);
                    continue;
                }
                if (one)
                {
                    if (locationValues(r, e, number, j, 0, v.data()))
                        r.putRun(base, v.data(), r.ncomp);
                    continue;
                }
                // Entries have values for corners only. A corner count of 1, or one above the node
                // count, does not describe the element's nodes, so each node is then taken as a
                // corner.
                int corners = vdm_nasop2read::cornersOf(r.cache->shapeOf((size_t)el));
                if (corners == 1 || corners > nn)
                    corners = nn;
                int written = 0;
                for (int k = 1; k <= corners; k++)
                {
                    if (!locationValues(r, e, number, j, k, v.data()))
                        continue;
                    written++;
                    // Corner k of the entry need not be node k of the element; cornerNode gives
                    // the node's place, counted from 0.
                    int64_t node = base + (int64_t)r.cornerNode(number, k - 1) * r.ncomp;
                    r.putRun(node, v.data(), r.ncomp);
                }
                // Midside nodes are filled after the corners because they are derived from them,
                // and only if at least one corner was written: an element without values would
                // otherwise be filled from places nothing was stored in.
                if (written && corners < nn)
                    r.fillMidside(number, base, r.ncomp);
            }
        }
    }
}

void vdm_NASOP2ElemHistRule(Read& r)
{
    // Here a subtable belongs to one element, named in its IDENT record, and its entries are the
    // steps. The subtables are read one after another from the block's position, so each must be
    // consumed to its end before r.next is called again.
    const vdm_NASOP2Desc* d = r.desc;
    /* by sections: each element's block holds its sections' values over
       the steps, as its sections' values in turn at each step */
    vdm_nasop2read::Sections sect;
    const bool sectioned = d->section == -4;
    if (sectioned && (d->value <= 0 || !r.sections(sect)))
        return;
    vdm_NASLibioSeek(r.m->io, d->pos);
    std::vector<float> v((size_t)r.ncomp);
    // Without sections this runs on from one element's history to the next and is not set back.
    // Elements the model lacks do not move it, so the order of the known elements in the file is
    // their order in the dataset.
    int64_t at = 0;
    for (int t = 0; t < d->records; t++)
    {
        if (!r.next())
            return;
        int etype = r.ident[2];
        int len = r.ident[9];
        int number = 0;
        if (!r.elemNumber(r.ident[4] / 10, &number))
        {
            /* an element the model lacks has no room in the history */
            r.skipRest();
            if (r.status == 2)
                return;
            continue;
        }
        int el = number - 1;
        int nn = r.cache->nnodes[(size_t)el];
        int corners = vdm_nasop2read::cornersOf(r.cache->shapeOf((size_t)el));
        if (corners == 1 || corners > nn)
            corners = nn;
        int64_t step = d->elem ? r.ncomp : (int64_t)nn * r.ncomp;
        const int nsec = sectioned ? sect.countOf(number) : 1;
        // firstOf is the element's offset within one state. As each element's block holds all its
        // steps, the offset is multiplied by the number of steps: an element starting at 48 in a
        // state starts at 480 in a history of 10 steps.
        if (sectioned)
            at = sect.firstOf(number) * d->value;
        int steps = 0;
        while (r.entry(len))
        {
            // Entries past the declared steps, or of an element without sections, are still read
            // so that the reader ends at the next subtable, but nothing is stored: they would run
            // into the next element's block.
            if (sectioned && (nsec <= 0 || steps++ >= d->value))
                continue;
            if (sectioned)
            {
                vdm_NASOP2Entry e;
                e.etype = etype;
                e.len = r.elen;
                e.i = r.ei;
                e.f = r.ef;
                for (int j = 1; j <= nsec; j++)
                {
                    const int64_t base = at + (int64_t)(j - 1) * step;
                    int written = 0;
                    // For an element dataset the loop runs once with location 0, otherwise over
                    // corners 1 to corners.
                    for (int k = d->elem ? 0 : 1; k <= (d->elem ? 0 : corners); k++)
                    {
                        if (!locationValues(r, e, number, j, k, v.data()))
                            continue;
                        written++;
                        r.putRun(d->elem ? base
                                         : base + (int64_t)r.cornerNode(number, k - 1) * r.ncomp,
                                 v.data(), r.ncomp);
                    }
                    if (written && !d->elem && corners < nn)
                        r.fillMidside(number, base, r.ncomp);
                }
                at += step * nsec;
                continue;
            }
            vdm_NASOP2Entry e;
            e.etype = etype;
            e.len = r.elen;
            e.i = r.ei;
            e.f = r.ef;
            if (d->elem)
            {
                if (locationValues(r, e, number, 1, 0, v.data()))
                    r.putRun(at, v.data(), r.ncomp);
            }
            else
            {
                int written = 0;
                for (int k = 1; k <= corners; k++)
                {
                    if (!locationValues(r, e, number, 1, k, v.data()))
                        continue;
                    written++;
                    int64_t node = at + (int64_t)r.cornerNode(number, k - 1) * r.ncomp;
                    r.putRun(node, v.data(), r.ncomp);
                }
                if (written && corners < nn)
                    r.fillMidside(number, at, r.ncomp);
            }
            // The place moves on even if the entry gave no values, so the later steps keep their
            // positions.
            at += step;
        }
        if (r.status == 2)
            return;
    }
}

void vdm_NASOP2BalanceHistRule(Read& r)
{
    const vdm_NASOP2Desc* d = r.desc;
    if (d->kind != 10 && d->kind != 31)
        return;
    const int steps = d->value;
    vdm_NASLibioSeek(r.m->io, d->pos);
    /* where each element's history begins, in the order the elements
       first come: the order of the dataset's index set */
    std::unordered_map<int, int64_t> first;
    // The offset at which the next new element's history will begin.
    int64_t next = 0;
    // The first value word: the second half of a complex entry starts six words after the first.
    const int from = r.part == 3 || r.part == 4 ? 8 : 2;
    for (int t = 0; t < d->records; t++)
    {
        if (!r.next())
            return;
        const int len = r.ident[9];
        int number = 0, node = 0;
        // A zero in this IDENT word means the record belongs to no element. Such a record gets
        // neither a block nor a place and is read past below.
        const bool known = r.ident[5] != 0 && r.elemNumber(r.ident[5], &number);
        int nn = known ? r.cache->nnodes[(size_t)number - 1] : 0;
        int64_t base = 0;
        if (known)
        {
            // An element comes again for each of its grids, so its block is reserved once, for all
            // nodes and steps, and found again afterwards. With 3 components, 4 nodes and 10 steps
            // it takes 120 values. The room is reserved before the grid is looked up, so an
            // element whose first grid is not found still keeps its turn in the order.
            auto it = first.find(number);
            if (it == first.end())
            {
                first.emplace(number, next);
                base = next;
                next += (int64_t)r.ncomp * nn * steps;
            }
            else
                base = it->second;
        }
        /* the grid's place among the element's nodes */
        int place = -1;
        // The node list below has room for 64 nodes, so larger elements get no place and their
        // records are skipped.
        vis_Connect* mesh = known && nn <= 64 ? vdm_NASOP2ReadMesh(r.m) : nullptr;
        if (mesh && r.nodeNumber(r.ident[4] / 10, &node))
        {
            int ix[64], nix = 0;
            vis_ConnectElemNode(mesh, number, &nix, ix);
            for (int k = 0; k < nix && place < 0; k++)
                if (ix[k] == node)
                    place = k;
        }
        if (place < 0)
        {
            /* no element, or a grid it does not have: read past */
            r.skipRest();
            if (r.status == 2)
                return;
            continue;
        }
        int64_t at = base + (int64_t)place * r.ncomp;
        // s counts the entries so that steps beyond the declared ones are read but not stored.
        // Each step moves on by the whole element, as the nodes of one step lie together. A short
        // entry leaves its last components unwritten.
        for (int s = 0; r.entry(len); s++)
        {
            if (s < steps)
                for (int k = 0; k < r.ncomp && from + k < r.elen; k++)
                    r.put(at + k, r.ef[(size_t)(from + k)]);
            at += (int64_t)r.ncomp * nn;
        }
        if (r.status == 2)
            return;
    }
}

namespace vdm_nasop2extract
{
/* the ply values of a composite shell entry: a tensor, or a scalar */
bool plyValues(const Read& r, const vdm_NASOP2Entry& e, float* v)
{
    const vdm_NASOP2Desc* d = r.desc;
    if (!any(e.etype, {95, 96, 97, 98, 232, 233}))
        return false;
    // The second half of a complex ply entry starts at word 7, five words after the first: two
    // in-plane normal values, their shear and the two transverse shears.
    int b = d->cplx == 3 || d->cplx == 4 ? 7 : 2;
    if (d->cplx == 5 || d->cplx == 6)
        return false;
    if (r.ncomp == 1)
    {
        int w = d->vonmises == 2 ? 12 : 2;
        if (w >= e.len)
            return false;
        v[0] = e.f[w];
        return true;
    }
    if (r.ncomp != 6 || b + 4 >= e.len)
        return false;
    const float s1 = e.f[b], s2 = e.f[b + 1], t12 = e.f[b + 2], t1z = e.f[b + 3],
                t2z = e.f[b + 4];
    // Slot 1 is the in-plane tensor; the transverse shears join it only if bit 0x1 of the
    // convention is set and are zero otherwise. Any other slot holds the transverse shears alone.
    if (d->slot == 1)
        tensor(v, s1, s2, 0.0f, t12, (r.m->convention & 0x1) ? t2z : 0.0f,
               (r.m->convention & 0x1) ? t1z : 0.0f);
    else
        tensor(v, 0.0f, 0.0f, 0.0f, 0.0f, t2z, t1z);
    return true;
}
/* a failure index or strength ratio of a composite shell ply: an index
   not computed is written as the int -1 */
bool failureValue(const Read& r, const vdm_NASOP2Entry& e, float* v)
{
    const int slot = r.desc->slot;
    if (!any(e.etype, {95, 96, 97, 98, 232, 233}) || slot < 0 || slot >= e.len)
        return false;
    std::fill(v, v + r.ncomp, 0.0f);
    v[0] = e.i[slot] == -1 ? 0.0f : e.f[slot];
    return true;
}
/* layered solids of the family-7 producer: hexahedra 267, 269, 304, 306
   and wedges 268, 270, 305, 307 */
bool layeredSolid(int etype)
{
    return (etype >= 267 && etype <= 270) || (etype >= 304 && etype <= 307);
}
bool layeredHexa(int etype)
{
    return any(etype, {267, 269, 304, 306});
}

/* the faces a ply's values may lie on: node positions (from 0) of the
   face, then of the nodes opposite them */
struct PlyFace
{
    // 3 for a wedge's triangles, 4 for a hexahedron's quadrilaterals. The fourth position of a
    // triangle is filler and must not be used, so loops over a face run to n.
    int n;
    int at[4], opp[4];
};
const PlyFace kWedgePlyFaces[] = {{3, {0, 1, 2, 0}, {3, 4, 5, 0}}, {3, {3, 4, 5, 0}, {0, 1, 2, 0}}};
const PlyFace kHexaPlyFaces[] = {{4, {0, 1, 2, 3}, {4, 5, 6, 7}}, {4, {4, 5, 6, 7}, {0, 1, 2, 3}},
                                 {4, {0, 4, 5, 1}, {3, 7, 6, 2}}, {4, {3, 7, 6, 2}, {0, 4, 5, 1}},
                                 {4, {0, 3, 7, 4}, {1, 2, 6, 5}}, {4, {1, 2, 6, 5}, {0, 3, 7, 4}}};

/* the first face whose first three nodes are the grids at the three
   words named; null when none is (a ply naming other grids writes
   nothing) */
const PlyFace* plyFace(const Read& r, int number, bool hexa, const int words[3])
{
    // The words hold grid ids as they stand, without a code digit, and are changed to node numbers
    // before they are compared with the element's connectivity. One id that is outside the entry
    // or unknown to the model drops the whole ply.
    int nodes[3];
    for (int j = 0; j < 3; j++)
        if (words[j] < 0 || words[j] >= r.elen || !r.nodeNumber(r.ei[(size_t)words[j]], &nodes[j]))
            return nullptr;
    int conn[64], nix = 0;
    vis_Connect* mesh = vdm_NASOP2ReadMesh(r.m);
    if (!mesh)
        return nullptr;
    // The count is asked before the nodes are fetched: conn holds 64, and the face tables reach
    // position 7 of a hexahedron or 5 of a wedge, which must exist.
    vis_ConnectNumElemNode(mesh, number, &nix);
    if (nix < (hexa ? 8 : 6) || nix > 64)
        return nullptr;
    vis_ConnectElemNode(mesh, number, &nix, conn);
    const PlyFace* faces = hexa ? kHexaPlyFaces : kWedgePlyFaces;
    int count = hexa ? 6 : 2;
    for (int k = 0; k < count; k++)
    {
        const PlyFace& f = faces[k];
        // Position and order both count: the three grids must stand as the table lists them. Three
        // nodes settle the face, so the fourth of a quadrilateral is not compared.
        if (conn[f.at[0]] == nodes[0] && conn[f.at[1]] == nodes[1] && conn[f.at[2]] == nodes[2])
            return &f;
    }
    return nullptr;
}

/* ncomp words of a layered solid from word at; six-word tensors of
   versions before 11 swap the second and third pairs' order */
bool layeredWords(const Read& r, int at, float* v)
{
    static const int older[6] = {0, 1, 3, 2, 5, 4};
    if (at < 0 || at + r.ncomp > r.elen)
        return false;
    // In the older order the third value comes from the fourth word and the fourth from the third,
    // and likewise for the last two. Datasets of other component counts are copied straight.
    bool swapped = r.ncomp == 6 && r.m->xform.version < 11.0f;
    for (int c = 0; c < r.ncomp; c++)
        v[c] = r.ef[(size_t)(at + (swapped ? older[c] : c))];
    return true;
}

/* Where one layered-solid entry's values go. slot(q) gives the start of
   the element's q-th group of locations (false past the element's room);
   each value set lands at a location (from 0) of that group. */
struct LayeredOut
{
    Read& r;
    int64_t base;
    int64_t locs;
    int room;
    bool place(int q, int64_t loc, const float* v)
    {
        // room is the number of groups the caller reserved for the element and locs the locations
        // in each. Group 2, location 3 of an 8-node element with 6 components lands at (2 * 8 + 3)
        // * 6 = 114 values after base.
        if (q < 0 || q >= room || loc < 0 || loc >= locs)
            return false;
        int64_t at = base + ((int64_t)q * locs + loc) * r.ncomp;
        for (int c = 0; c < r.ncomp; c++)
            r.put(at + c, v[c]);
        return true;
    }
};

/* ply stresses and strains of a layered solid: per ply the values at the
   grids of one face, given to that face and to the face opposite */
void layeredPly(Read& r, const vdm_NASOP2Entry& e, int number, int occurrence, int nsec,
                LayeredOut& o)
{
    const vdm_NASOP2Desc* d = r.desc;
    const int t = e.etype;
    if (d->cplx == 5 || d->cplx == 6)
        return;
    const bool cplx = d->cplx != 0, vm1 = d->vonmises == 1, vm2 = d->vonmises == 2;
    const bool scalar = r.ncomp == 1, lower = t == 267 || t == 268;
    // l is the number of words from one grid's values to the next, groups the number of such sets
    // in a ply, m the word of the first grid id and v that of the first value. A ply takes groups
    // * l + 1 words. For real six-component values of type 267 that is 4 * 7 + 1 = 29: grid ids in
    // words 4, 11, 18, 25 and values from 5, 12, 19, 26, with the second ply 29 words on.
    int l = cplx ? 13 + (vm2 ? 1 : 0) : d->random ? 7 + (vm1 ? 1 : 0) : lower ? r.ncomp + 1 : 8;
    int groups = t == 269         ? (r.ident[13] != 0 ? 5 : 1)
                 : t == 270       ? (r.ident[13] != 0 ? 4 : 1)
                 : layeredHexa(t) ? 4
                                  : 3;
    int m = lower && r.ncomp > 1 ? 4 : 3;
    int v = 0;
    if (cplx)
        v = scalar && vm2 ? 16 : (d->cplx == 3 || d->cplx == 4 ? 10 : 4);
    else
        v = scalar && d->random && vm1 ? m + 7 : m + 1;
    // Types 269 and 270 have the centre's set before the corners' sets, and a steps over it. The
    // element datasets below read that centre set, without a.
    int a = t == 269 || t == 270 ? l : 0;
    std::vector<float> val((size_t)r.ncomp);
    for (int s = 0; s < nsec; s++)
    {
        // One entry holds the nsec plies of the element, so q is the ply's number counted on over
        // the element's entries; place drops any that go past the element's room.
        int q = (occurrence - 1) * nsec + s;
        if (d->elem)
        {
            /* only the two producing centre values */
            if ((t == 269 || t == 270) && layeredWords(r, s * (groups * l + 1) + v, val.data()))
                o.place(q, 0, val.data());
            continue;
        }
        // With a single set there are no grids to match, and its values go to each of the 8 or 6
        // corners.
        if (groups == 1)
        {
            if (!layeredWords(r, s * (l + 1) + v, val.data()))
                continue;
            for (int k = 0; k < (t == 269 ? 8 : 6); k++)
                o.place(q, k, val.data());
            continue;
        }
        int b = s * (groups * l + 1);
        // The ids of the first three corners are enough to find the face. The sets then follow the
        // face's own order, so set i belongs to node at[i], and the node across the ply gets the
        // same values.
        const int words[3] = {b + m + a, b + m + a + l, b + m + a + 2 * l};
        const PlyFace* f = plyFace(r, number, layeredHexa(t), words);
        if (!f)
            continue;
        for (int i = 0; i < f->n; i++)
            if (layeredWords(r, b + v + a + i * l, val.data()))
            {
                o.place(q, f->at[i], val.data());
                o.place(q, f->opp[i], val.data());
            }
    }
}

/* failure indices and strength ratios of a layered solid (f = entry
   length - 2): six words a ply for 267 and 268, one value for 269 and
   270; a dataset of another component count gets nothing */
void layeredFailure(Read& r, const vdm_NASOP2Entry& e, int number, int occurrence, int nsec,
                    LayeredOut& o)
{
    const vdm_NASOP2Desc* d = r.desc;
    const int t = e.etype, f = e.len - 2;
    const bool lower = t == 267 || t == 268;
    if (f <= 0 || (lower ? r.ncomp != 6 : r.ncomp != 1) || t >= 304)
        return;
    std::vector<float> val((size_t)r.ncomp);
    auto words = [&](int at)
    {
        if (at < 0 || at + r.ncomp > e.len)
            return false;
        std::copy(e.f + at, e.f + at + r.ncomp, val.begin());
        return true;
    };
    if (d->elem)
    {
        // In the element form a ply takes 9 words for types 267 and 268 and 4 for 269 and 270, its
        // values starting at word 5 of the entry. The number of plies comes from the entry's
        // length, not from the section table.
        int per = lower ? 9 : 4, plies = f / per;
        bool none = !lower && d->slot >= 0 && d->slot < e.len && e.i[d->slot] == -1;
        for (int i = 0; i < plies; i++)
        {
            if (!words(per * i + 5))
                continue;
            if (none)
                val[0] = 0.0f;
            o.place((occurrence - 1) * plies + i, 0, val.data());
        }
        return;
    }
    for (int s = 0; s < nsec; s++)
    {
        int q = (occurrence - 1) * nsec + s;
        if (lower)
        {
            // The words per ply are worked out from the length and rounded down to one word plus
            // whole sets of 8. An entry of 84 words with 2 plies has 82 / 2 = 41 words a ply, so
            // its corner values start at words 13 and 54. The values of the bottom corners are
            // given to the nodes above them as well.
            int g = s * ((f / nsec - 1) / 8 * 8 + 1) + 13, bottom = t == 267 ? 4 : 3;
            for (int i = 0; i < bottom; i++)
                if (words(g + 8 * i))
                {
                    o.place(q, i, val.data());
                    o.place(q, i + bottom, val.data());
                }
            continue;
        }
        // The same with sets of 3 words: 34 words and 2 plies make 16 a ply, so the first grid ids
        // are in words 6 and 22. Each value lies two words after its grid id.
        int b = ((f / nsec - 1) / 3 * 3 + 1) * s + 6;
        const int ids[3] = {b, b + 3, b + 6};
        const PlyFace* face = plyFace(r, number, t == 269, ids);
        if (!face)
            continue;
        for (int i = 0; i < face->n; i++)
            if (words(b + 2 + 3 * i))
            {
                o.place(q, face->at[i], val.data());
                o.place(q, face->opp[i], val.data());
            }
    }
}
} // namespace vdm_nasop2extract

void vdm_NASOP2PlyRule(Read& r)
{
    // A ply has no corner values of its own except in types 355 to 358 and the layered solids, so
    // the other types copy one value set to all nodes of the element. The count of an element's
    // entries runs over all subtables of the block, which lets its plies continue from one
    // subtable to the next.
    const vdm_NASOP2Desc* d = r.desc;
    vdm_nasop2read::Sections sect;
    bool sectioned = d->section == -4;
    if (sectioned && !r.sections(sect))
        return;
    /* the n-th entry of an element is its n-th ply */
    std::unordered_map<int, int> occurrence;
    std::vector<float> v((size_t)r.ncomp);
    const bool failure = d->layout == -19 || d->layout == -32;
    for (int64_t pos : r.positions())
    {
        if (!r.table(pos))
            continue;
        int etype = r.ident[2];
        int len = r.ident[9];
        // Kept from entry to entry within a subtable, because an entry with -1 takes the element
        // of the one before. It starts at 0 again for each subtable.
        int eid = 0;
        while (r.entry(len))
        {
            /* composite shell failure indices name the element as it
               stands, and -1 for the element of the entry before; the
               layered solids' tables number it as the description does */
            if (d->layout != -19)
                eid = r.ei[0] / 10;
            else if (r.ei[0] != -1)
                eid = r.ei[0];
            int number = 0;
            if (!r.elemNumber(eid, &number))
                continue;
            // Counted before the values are looked at, so a ply that cannot be decoded still uses
            // up its number and the plies after it keep their sections.
            int n = ++occurrence[number];
            vdm_NASOP2Entry e;
            e.etype = etype;
            e.len = r.elen;
            e.i = r.ei;
            e.f = r.ef;
            /* layered solids of the family-7 producer hold six values at
               each node: for six-component datasets at element nodes only */
            const bool family7 = r.m->xform.family == 7;
            const bool pernode = !failure && family7 && etype >= 355 && etype <= 358;
            if (family7 && vdm_nasop2extract::layeredSolid(etype))
            {
                int nsec = sectioned ? sect.countOf(number) : 1;
                int64_t locs = d->elem ? 1 : r.cache->nnodes[(size_t)number - 1];
                int64_t at = 0;
                if (sectioned && r.n == 0)
                    at = sect.firstOf(number);
                else if (!r.slotElemNodes(number, locs * r.ncomp * nsec, &at))
                    continue;
                vdm_nasop2extract::LayeredOut o{r, at, locs, nsec};
                if (failure)
                    vdm_nasop2extract::layeredFailure(r, e, number, n, nsec, o);
                else
                    vdm_nasop2extract::layeredPly(r, e, number, n, nsec, o);
                continue;
            }
            // The per-node types are not decoded here; they are only checked for a matching
            // dataset, and their words are copied straight from the entry in the loop below.
            if (pernode   ? r.ncomp != 6 || d->elem
                : failure ? !failureValue(r, e, v.data())
                          : !plyValues(r, e, v.data()))
                continue;
            int el = number - 1;
            int nn = r.cache->nnodes[(size_t)el];
            int nsec = sectioned ? sect.countOf(number) : 1;
            int64_t locs = d->elem ? 1 : nn;
            /* plies beyond the element's sections have no room */
            if (n > nsec)
                continue;
            int64_t at = 0;
            if (sectioned && r.n == 0)
                at = sect.firstOf(number);
            else if (!r.slotElemNodes(number, locs * r.ncomp * nsec, &at))
                continue;
            int64_t base = at + (int64_t)(n - 1) * locs * r.ncomp;
            // Node k has its six values from word 4 + 8 * k, or from 5 + 7 * k in layout -46: the
            // third node starts at word 20 or 19. Each word is checked against the entry's length,
            // so a short entry fills the nodes it reaches.
            const int first = d->layout == -46 ? 5 : 4, stride = d->layout == -46 ? 7 : 8;
            for (int64_t k = 0; k < locs; k++)
                for (int c = 0; c < r.ncomp; c++)
                {
                    if (!pernode)
                        r.put(base + k * r.ncomp + c, v[(size_t)c]);
                    else if (first + k * stride + c < r.elen)
                        r.put(base + k * r.ncomp + c, r.ef[(size_t)(first + k * stride + c)]);
                }
        }
    }
}

void vdm_NASOP2PlyHistRule(Read& r)
{
    const vdm_NASOP2Desc* d = r.desc;
    const int steps = d->value;
    vdm_nasop2read::Sections sect;
    // The history is laid out by sections and steps, so without a section table or a positive step
    // count there is no place to compute, and nothing is read.
    if (steps <= 0 || d->section != -4 || !r.sections(sect))
        return;
    vdm_NASLibioSeek(r.m->io, d->pos);
    std::vector<float> v((size_t)r.ncomp);
    for (int t = 0; t < d->records; t++)
    {
        if (!r.next())
            return;
        const int etype = r.ident[2];
        const int len = r.ident[9];
        int number = 0;
        // An unknown element counts as one without sections, so one test covers both cases.
        const int nsec = r.elemNumber(r.ident[4] / 10, &number) ? sect.countOf(number) : 0;
        if (nsec <= 0)
        {
            /* an element the model lacks, or one without plies: no room */
            r.skipRest();
            if (r.status == 2)
                return;
            continue;
        }
        const int64_t nn = r.cache->nnodes[(size_t)number - 1];
        /* each element's block is its sections' values over the steps */
        const int64_t block = sect.firstOf(number) * steps;
        // step and ply are rebuilt from the order of the entries, as an entry does not state its
        // place in the history.
        int step = -1, ply = 0, word = 0;
        while (r.entry(len))
        {
            /* a new step word begins the plies of the next step */
            if (step < 0 || r.ei[0] != word)
            {
                word = r.ei[0];
                step++;
                ply = 0;
            }
            ply++;
            if (step >= steps || ply > nsec)
                continue;
            vdm_NASOP2Entry e;
            e.etype = etype;
            e.len = r.elen;
            e.i = r.ei;
            e.f = r.ef;
            if (!plyValues(r, e, v.data()))
                continue;
            // Within the element's block the plies of a step lie together and each fills all
            // nodes. With 3 plies, 4 nodes and 6 components, the first ply of the third step
            // starts at (2 * 3 + 1 - 1) * 4 * 6 = 144 values into the block.
            const int64_t at = block + ((int64_t)step * nsec + ply - 1) * nn * r.ncomp;
            for (int64_t k = 0; k < nn; k++)
                r.putRun(at + k * r.ncomp, v.data(), r.ncomp);
        }
        if (r.status == 2)
            return;
    }
}
