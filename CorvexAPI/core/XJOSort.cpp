#include "XJOSort.h"

#include "XJOGeometryMath.h"
#include "XJOString.h"
#include "XJOTrace.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define XJ_SORT_AVX2 1
#include <immintrin.h>
#endif

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_sort.h>

namespace XJSortImpl
{
// Ranges of at most this many elements are finished by insertion sort.
const int kInsertionLimit = 32;
// Below this many entries the float index sort stays on the calling thread.
const int kParallelGrain = 500;

// Element access of direct mode: elements are the values themselves.
template <class T> struct DirectAccess
{
    typedef T Held;
    T* v;

    const T& At(int k) const { return v[k]; }
    void Swap(int i, int j)
    {
        T t(v[i]);
        v[i] = v[j];
        v[j] = t;
    }
    Held Hold(int k) const { return v[k]; }
    const T& KeyOf(const Held& h) const { return h; }
    void Put(int k, const Held& h) { v[k] = h; }
    void Move(int dst, int src) { v[dst] = v[src]; }
};

// Element access of index mode: element k is keys[index[k]]; only the index
// entries move.
template <class T> struct IndexAccess
{
    typedef int Held;
    const T* keys;
    int* index;

    const T& At(int k) const { return keys[index[k]]; }
    void Swap(int i, int j)
    {
        const int t = index[i];
        index[i] = index[j];
        index[j] = t;
    }
    Held Hold(int k) const { return index[k]; }
    const T& KeyOf(const Held& h) const { return keys[h]; }
    void Put(int k, const Held& h) { index[k] = h; }
    void Move(int dst, int src) { index[dst] = index[src]; }
};

// Element access of packed mode: each element carries its key and its index
// side by side, so that the sort reads its keys in order instead of through
// the index; the same comparisons and moves as index mode, so the same
// order.
template <class T> struct PackedAccess
{
    struct Item
    {
        T key;
        int index;
    };
    typedef Item Held;
    Item* v;

    const T& At(int k) const { return v[k].key; }
    void Swap(int i, int j)
    {
        const Item t(v[i]);
        v[i] = v[j];
        v[j] = t;
    }
    Held Hold(int k) const { return v[k]; }
    const T& KeyOf(const Held& h) const { return h.key; }
    void Put(int k, const Held& h) { v[k] = h; }
    void Move(int dst, int src) { v[dst] = v[src]; }
};

// The algorithms take the sorter by its static type: a final concrete sorter
// gets its comparisons inlined, the template base goes through the virtual
// slots. Both give the same order.
template <class T, class S, class A> int Partition(const S& s, A& a, int lo, int hi)
{
    const T pivot = a.At(lo + (hi - lo) / 2);
    int i = lo - 1;
    int j = hi + 1;
    for (;;)
    {
        do
            --j;
        while (s.IsGreater(a.At(j), pivot));
        do
            ++i;
        while (s.IsLess(a.At(i), pivot));
        if (i >= j)
            return j;
        a.Swap(i, j);
    }
}

// A vector's three components in the sort's component order as one integer
// key (OrderedBits of each): the same three-way comparisons as CompareFloat
// made by integer compares, the first two components as one 64-bit word.
// Packed to 32-bit alignment: aligned to the word, the padding made an item
// of key and index 24 bytes instead of 16, a third more memory at the peak
// of a point merge.
struct __attribute__((packed, aligned(4))) VectorKey
{
    uint64_t high; // first component in the upper half
    uint32_t third;
    uint64_t High() const { return high; }
};
static_assert(sizeof(PackedAccess<VectorKey>::Item) == 16, "key and index in 16 bytes");

struct VectorKeySorter
{
    bool IsLess(const VectorKey& a, const VectorKey& b) const
    {
        const uint64_t ha = a.High(), hb = b.High();
        return ha < hb || (ha == hb && a.third < b.third);
    }
    bool IsGreater(const VectorKey& a, const VectorKey& b) const { return IsLess(b, a); }
};

// Hoare's partition of a short range of vector keys worked out in one pass,
// since there the compares with the pivot follow no pattern the branch
// predictor could learn. Hoare's scans stop, from the left, at the elements
// not less than the pivot (L, ascending) and, from the right, at those not
// greater (R, descending); scanned elements are never swapped before a scan
// reaches them, so its k-th swap exchanges L[k] and R[k], and it stops at the
// first k with L[k] >= R[k], where the scan from the right halts at R[k] or,
// below L[k-1], at the element swapped there last. The same swaps, the same
// result, without a branch per element. Up to 8,192 keys, whose positions
// fit lists of 16 bits that stay in the first-level cache; over longer
// ranges lists cost more than the branches they save.
const int kOnePassLimit = 8192;
typedef PackedAccess<VectorKey>::Item VectorItem;

// Appends the positions k .. n-1 of w that are not less than the pivot to
// left and those not greater to right.
inline void ClassifyAgainstPivot(const VectorItem* w, int k, int n, uint64_t ph, uint32_t pt,
                                 int16_t* left, int& nl, int16_t* right, int& nr)
{
    for (; k < n; ++k)
    {
        const uint64_t h = w[k].key.High();
        const uint32_t t = w[k].key.third;
        const bool less = (h < ph) | ((h == ph) & (t < pt));
        const bool greater = (h > ph) | ((h == ph) & (t > pt));
        left[nl] = int16_t(k);
        nl += !less;
        right[nr] = int16_t(k);
        nr += !greater;
    }
}

#ifdef XJ_SORT_AVX2
// The offsets of the set bits of a four-bit mask, as four 16-bit positions
// in one word, and their number.
struct BitPositions
{
    uint64_t offsets[16];
    int counts[16];
};
constexpr BitPositions MakeBitPositions()
{
    BitPositions p{};
    for (int m = 0; m < 16; ++m)
        for (int b = 0; b < 4; ++b)
            if (m >> b & 1)
                p.offsets[m] |= uint64_t(b) << (16 * p.counts[m]++);
    return p;
}
constexpr BitPositions kBitPositions = MakeBitPositions();

// The same lists four items at a time: the scalar loop is held to about five
// cycles an item by its compares and flag moves, which the vector compares
// do for four at once. Each block writes four positions, of which the count
// it keeps are valid; the rest are overwritten by the next block or lie past
// the end of the list.
__attribute__((target("avx2,popcnt"))) void ClassifyAgainstPivotAvx2(
    const VectorItem* w, int n, uint64_t ph, uint32_t pt, int16_t* left, int& nl, int16_t* right,
    int& nr)
{
    const __m256i sign = _mm256_set1_epi64x(int64_t(0x8000000000000000ull));
    const __m256i pivotHigh = _mm256_set1_epi64x(int64_t(ph));
    const __m256i pivotHighSigned = _mm256_xor_si256(pivotHigh, sign);
    const __m256i pivotThird = _mm256_set1_epi64x(int64_t(pt));
    const __m256i lowHalf = _mm256_set1_epi64x(0xFFFFFFFFll);
    int k = 0;
    for (; k + 4 <= n; k += 4)
    {
        // Two items a register: {high, third | index << 32} each.
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + k));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + k + 2));
        const __m256i h = _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(a, b), 0xD8);
        const __m256i t =
            _mm256_and_si256(_mm256_permute4x64_epi64(_mm256_unpackhi_epi64(a, b), 0xD8), lowHalf);
        // Unsigned compares of the high words through the signed ones; the
        // third words are below 2^32, so signed compares serve as they are.
        const __m256i hs = _mm256_xor_si256(h, sign);
        const __m256i equal = _mm256_cmpeq_epi64(h, pivotHigh);
        const __m256i less = _mm256_or_si256(_mm256_cmpgt_epi64(pivotHighSigned, hs),
                                             _mm256_and_si256(equal, _mm256_cmpgt_epi64(pivotThird, t)));
        const __m256i greater = _mm256_or_si256(_mm256_cmpgt_epi64(hs, pivotHighSigned),
                                                _mm256_and_si256(equal, _mm256_cmpgt_epi64(t, pivotThird)));
        const int notLess = ~_mm256_movemask_pd(_mm256_castsi256_pd(less)) & 15;
        const int notGreater = ~_mm256_movemask_pd(_mm256_castsi256_pd(greater)) & 15;
        const uint64_t base = uint64_t(k) * 0x0001000100010001ull;
        const uint64_t l = kBitPositions.offsets[notLess] + base;
        const uint64_t r = kBitPositions.offsets[notGreater] + base;
        std::memcpy(left + nl, &l, sizeof l);
        std::memcpy(right + nr, &r, sizeof r);
        nl += kBitPositions.counts[notLess];
        nr += kBitPositions.counts[notGreater];
    }
    ClassifyAgainstPivot(w, k, n, ph, pt, left, nl, right, nr);
}

bool HasAvx2()
{
    static const bool has = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    }();
    return has;
}
#endif

inline int OnePassPartition(PackedAccess<VectorKey>& a, int lo, int hi)
{
    const VectorKey pivot = a.At(lo + (hi - lo) / 2);
    const uint64_t ph = pivot.High();
    const uint32_t pt = pivot.third;
    // Room for the four positions a vector block writes past the last kept.
    int16_t left[kOnePassLimit + 4], right[kOnePassLimit + 4];
    const int n = hi - lo + 1;
    const VectorItem* w = a.v + lo;
    int nl = 0, nr = 0;
#ifdef XJ_SORT_AVX2
    if (HasAvx2())
        ClassifyAgainstPivotAvx2(w, n, ph, pt, left, nl, right, nr);
    else
#endif
        ClassifyAgainstPivot(w, 0, n, ph, pt, left, nl, right, nr);
    left[nl] = int16_t(kOnePassLimit); // past every position: the scans have met
    int lastLeft = -1;
    for (int k = 0;; ++k)
    {
        const int l = left[k];
        const int r = k < nr ? right[nr - 1 - k] : -1;
        if (l >= r)
            return lo + (r > lastLeft ? r : lastLeft);
        a.Swap(lo + l, lo + r);
        lastLeft = l;
    }
}

// The partition QuickSort uses: Hoare's, in one pass for short ranges of
// vector keys.
template <class T, class S, class A> int PartitionRange(const S& s, A& a, int lo, int hi)
{
    return Partition<T>(s, a, lo, hi);
}
template <>
inline int PartitionRange<VectorKey, VectorKeySorter, PackedAccess<VectorKey>>(
    const VectorKeySorter& s, PackedAccess<VectorKey>& a, int lo, int hi)
{
    return hi - lo < kOnePassLimit ? OnePassPartition(a, lo, hi)
                                   : Partition<VectorKey>(s, a, lo, hi);
}

template <class T, class S, class A> void InsertionSort(const S& s, A& a, int lo, int hi)
{
    for (int k = lo + 1; k <= hi; ++k)
    {
        const typename A::Held held = a.Hold(k);
        int m = k;
        while (m > lo && s.IsGreater(a.At(m - 1), a.KeyOf(held)))
        {
            a.Move(m, m - 1);
            --m;
        }
        a.Put(m, held);
    }
}

// Recurses into the smaller part so the stack stays logarithmic; the parts
// are independent, so the order is the same as recursing left first.
template <class T, class S, class A> void QuickSort(const S& s, A& a, int lo, int hi)
{
    while (lo < hi && hi - lo >= kInsertionLimit)
    {
        const int p = PartitionRange<T>(s, a, lo, hi);
        if (p - lo < hi - p)
        {
            if (lo < p)
                QuickSort<T>(s, a, lo, p);
            lo = p + 1;
        }
        else
        {
            if (p + 1 < hi)
                QuickSort<T>(s, a, p + 1, hi);
            hi = p;
        }
    }
    if (lo < hi)
        InsertionSort<T>(s, a, lo, hi);
}

// The same sort with the two parts of every large range sorted at once on
// the TBB workers: the parts never touch each other, so the order is that
// of QuickSort.
const int kParallelQuickSortGrain = 1 << 15;
template <class T, class S, class A> void ParallelQuickSort(const S& s, A& a, int lo, int hi)
{
    if (hi - lo < kParallelQuickSortGrain)
    {
        QuickSort<T>(s, a, lo, hi);
        return;
    }
    const int p = Partition<T>(s, a, lo, hi);
    tbb::parallel_invoke([&] { ParallelQuickSort<T>(s, a, lo, p); },
                         [&] { ParallelQuickSort<T>(s, a, p + 1, hi); });
}

template <class T, class S> void SortDirect(const S& s, T* values, int count)
{
    if (!values || count <= 0)
        return;
    DirectAccess<T> a{values};
    QuickSort<T>(s, a, 0, count - 1);
}

template <class T, class S> void SortIndexed(const S& s, const T* keys, int* index, int count)
{
    if (!keys || !index || count <= 0)
        return;
    IndexAccess<T> a{keys, index};
    QuickSort<T>(s, a, 0, count - 1);
}

void FillIdentity(int* index, int count)
{
    for (int i = 0; i < count; ++i)
        index[i] = i;
}

template <class T, class S>
int FindSorted(const S& s, const T* values, const T& value, int lo, int hi, int* position)
{
    if (!values)
    {
        if (position)
            *position = 0;
        return -1;
    }
    while (lo <= hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (s.IsLess(values[mid], value))
            lo = mid + 1;
        else if (s.IsGreater(values[mid], value))
            hi = mid - 1;
        else
        {
            if (position)
                *position = mid;
            return mid;
        }
    }
    if (position)
        *position = lo;
    return -1;
}

// Three-way compare of floats with NaN after every number.
inline int CompareFloat(float a, float b)
{
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    const bool an = a != a, bn = b != b;
    if (an == bn)
        return 0;
    return an ? 1 : -1;
}

inline float Component(const XJVector& v, int c)
{
    return c == 1 ? v.y : (c == 2 ? v.z : v.x);
}

// Maps a float key to an unsigned integer with the same order (NaN last,
// -0 equal to +0), so that the parallel sort compares plain integers.
inline uint32_t OrderedBits(float f)
{
    if (f != f)
        return 0xFFFFFFFFu;
    if (f == 0.0f)
        f = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

void SequentialIndexByFloat(const float* keys, int* index, int count)
{
    XJSorterFloat sorter(keys, index);
    SortIndexed(sorter, keys, index, count);
}

// Key and index packed into one 64-bit word: sorting the words orders by key
// and, among equal keys, by index, without touching the keys at random.
bool ParallelIndexByFloat(const float* keys, int* index, int count)
{
    uint64_t* packed = new (std::nothrow) uint64_t[count];
    if (!packed)
        return false;
    bool done = true;
    try
    {
        tbb::parallel_for(tbb::blocked_range<int>(0, count),
                          [=](const tbb::blocked_range<int>& r) {
                              for (int k = r.begin(); k != r.end(); ++k)
                              {
                                  const uint32_t id = static_cast<uint32_t>(index[k]);
                                  packed[k] = (uint64_t(OrderedBits(keys[index[k]])) << 32) | id;
                              }
                          });
        tbb::parallel_sort(packed, packed + count);
        tbb::parallel_for(tbb::blocked_range<int>(0, count),
                          [=](const tbb::blocked_range<int>& r) {
                              for (int k = r.begin(); k != r.end(); ++k)
                                  index[k] = static_cast<int>(static_cast<uint32_t>(packed[k]));
                          });
    }
    catch (...)
    {
        // The index is written only in the last loop, which does not throw.
        done = false;
    }
    delete[] packed;
    return done;
}
} // namespace XJSortImpl

// ---------------------------------------------------------------------------
// Sorter members (the virtual path).

template <class T> void XJSorterTemplate<T>::QuickSort(int lo, int hi)
{
    if (m_pIndex)
    {
        XJSortImpl::IndexAccess<T> a{m_pKeys, m_pIndex};
        XJSortImpl::QuickSort<T>(*this, a, lo, hi);
    }
    else if (m_pValues)
    {
        XJSortImpl::DirectAccess<T> a{m_pValues};
        XJSortImpl::QuickSort<T>(*this, a, lo, hi);
    }
}

template <class T> int XJSorterTemplate<T>::Partition(int lo, int hi)
{
    if (m_pIndex)
    {
        XJSortImpl::IndexAccess<T> a{m_pKeys, m_pIndex};
        return XJSortImpl::Partition<T>(*this, a, lo, hi);
    }
    XJSortImpl::DirectAccess<T> a{m_pValues};
    return XJSortImpl::Partition<T>(*this, a, lo, hi);
}

template <class T> void XJSorterTemplate<T>::InsertionSort(int lo, int hi)
{
    if (m_pIndex)
    {
        XJSortImpl::IndexAccess<T> a{m_pKeys, m_pIndex};
        XJSortImpl::InsertionSort<T>(*this, a, lo, hi);
    }
    else if (m_pValues)
    {
        XJSortImpl::DirectAccess<T> a{m_pValues};
        XJSortImpl::InsertionSort<T>(*this, a, lo, hi);
    }
}

template <class T>
int XJSorterTemplate<T>::Find(const T* values, const T& value, int lo, int hi,
                              int* position) const
{
    return XJSortImpl::FindSorted(*this, values, value, lo, hi, position);
}

template class XJSorterTemplate<int32_t>;
template class XJSorterTemplate<int64_t>;
template class XJSorterTemplate<float>;
template class XJSorterTemplate<double>;
template class XJSorterTemplate<XJString>;
template class XJSorterTemplate<XJVector>;
template class XJSorterTemplate<XJIntCoord2D>;

bool XJSorterString::IsGreater(const XJString& a, const XJString& b) const { return a > b; }
bool XJSorterString::IsLess(const XJString& a, const XJString& b) const { return a < b; }

bool XJSorterVector::IsGreater(const XJVector& a, const XJVector& b) const
{
    for (int i = 0; i < 3; ++i)
    {
        const int c = m_componentOrder[i];
        const int r = XJSortImpl::CompareFloat(XJSortImpl::Component(a, c),
                                               XJSortImpl::Component(b, c));
        if (r != 0)
            return r > 0;
    }
    return false;
}

bool XJSorterVector::IsLess(const XJVector& a, const XJVector& b) const
{
    for (int i = 0; i < 3; ++i)
    {
        const int c = m_componentOrder[i];
        const int r = XJSortImpl::CompareFloat(XJSortImpl::Component(a, c),
                                               XJSortImpl::Component(b, c));
        if (r != 0)
            return r < 0;
    }
    return false;
}

// ---------------------------------------------------------------------------
// In-place sorts.

void XJQuickSortIntRange(int* v, int start, int end)
{
    while (end - start >= XJSortImpl::kInsertionLimit)
    {
        const int mid = start + (end - start) / 2;
        const int a = v[start], b = v[mid], c = v[end];
        int pivot;
        if (a < b)
            pivot = b < c ? b : (a < c ? c : a);
        else
            pivot = a < c ? a : (b < c ? c : b);
        int i = start, j = end;
        for (;;)
        {
            while (v[j] > pivot)
                --j;
            while (v[i] < pivot)
                ++i;
            if (i >= j)
                break;
            const int t = v[i];
            v[i] = v[j];
            v[j] = t;
            --j;
            ++i;
        }
        if (j - start < end - j)
        {
            if (start < j)
                XJQuickSortIntRange(v, start, j);
            start = j + 1;
        }
        else
        {
            if (j + 1 < end)
                XJQuickSortIntRange(v, j + 1, end);
            end = j;
        }
    }
    for (int k = start + 1; k <= end; ++k)
    {
        const int held = v[k];
        int m = k;
        while (m > start && v[m - 1] > held)
        {
            v[m] = v[m - 1];
            --m;
        }
        v[m] = held;
    }
}

void XJSortInt(int* values, int count)
{
    if (!values || count <= 0)
        return;
    XJQuickSortIntRange(values, 0, count - 1);
}

void XJSortFloat(float* values, int count)
{
    XJSortImpl::SortDirect(XJSorterFloat(values), values, count);
}

void XJSortDouble(double* values, int count)
{
    XJSortImpl::SortDirect(XJSorterDouble(values), values, count);
}

void XJSortInt64(int64_t* values, int count)
{
    XJSortImpl::SortDirect(XJSorterInt64(values), values, count);
}

void XJSortStrings(XJString* values, int count)
{
    XJSortImpl::SortDirect(XJSorterString(values), values, count);
}

void XJInsertionSortInt(int* values, int count)
{
    if (!values || count <= 1)
        return;
    XJSortImpl::DirectAccess<int> a{values};
    XJSortImpl::InsertionSort<int>(XJSorterInt(values), a, 0, count - 1);
}

void XJInsertionSortFloat(float* values, int count)
{
    if (!values || count <= 1)
        return;
    XJSortImpl::DirectAccess<float> a{values};
    XJSortImpl::InsertionSort<float>(XJSorterFloat(values), a, 0, count - 1);
}

void XJBubbleSortInt(int* values, int count)
{
    if (!values)
        return;
    for (int n = count; n > 1; --n)
    {
        bool swapped = false;
        for (int k = 0; k < n - 1; ++k)
        {
            if (values[k] > values[k + 1])
            {
                const int t = values[k];
                values[k] = values[k + 1];
                values[k + 1] = t;
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

void XJBubbleSortFloat(float* values, int count)
{
    if (!values)
        return;
    const XJSorterFloat sorter(values);
    for (int n = count; n > 1; --n)
    {
        bool swapped = false;
        for (int k = 0; k < n - 1; ++k)
        {
            if (sorter.IsGreater(values[k], values[k + 1]))
            {
                const float t = values[k];
                values[k] = values[k + 1];
                values[k + 1] = t;
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

// ---------------------------------------------------------------------------
// Index sorts.

void XJSortIndexByInt(const int* keys, int* index, int count)
{
    if (!keys || !index || count <= 0)
        return;
    XJSortImpl::FillIdentity(index, count);
    XJSortImpl::SortIndexed(XJSorterInt(keys, index), keys, index, count);
}

void XJSortIndexByFloat(const float* keys, int* index, int count)
{
    if (!keys || !index || count <= 0)
        return;
    XJSortImpl::FillIdentity(index, count);
    if (XJAPIGetMultiThreading())
        XJParallelSortIndexByFloat(keys, count, index);
    else
        XJSortImpl::SequentialIndexByFloat(keys, index, count);
}

void XJParallelSortIndexByFloat(const float* keys, int count, int* index)
{
    if (!keys || !index || count <= 0)
        return;
    if (count < XJSortImpl::kParallelGrain || !XJSortImpl::ParallelIndexByFloat(keys, index, count))
        XJSortImpl::SequentialIndexByFloat(keys, index, count);
}

void XJSortIndexByDouble(const double* keys, int* index, int count)
{
    if (!keys || !index || count <= 0)
        return;
    XJSortImpl::FillIdentity(index, count);
    XJSortImpl::SortIndexed(XJSorterDouble(keys, index), keys, index, count);
}

void XJSortIndexByIntCoord2D(const XJIntCoord2D* keys, int* index, int count, bool xFirst)
{
    if (!keys || !index || count <= 0)
        return;
    XJSortImpl::FillIdentity(index, count);
    XJSorterIntCoord2D sorter(keys, index);
    sorter.m_componentOrder[0] = xFirst ? 0 : 1;
    sorter.m_componentOrder[1] = xFirst ? 1 : 0;
    XJSortImpl::SortIndexed(sorter, keys, index, count);
}

namespace XJSortImpl
{

// The quicksort of vector keys as integer keys with their indices beside
// them: every comparison comes out as the vector comparison would, so the
// order, ties included, is that of the index sort, without its scattered
// reads and float compares. items has room for count.
#ifdef XJ_SORT_AVX2
// Whether the component order is x, y, z: the items of that order are made
// and read back four components at a time below.
inline bool InNaturalOrder(const int* order)
{
    return order[0] == 0 && order[1] == 1 && order[2] == 2;
}

// OrderedBits of four floats at once.
inline __m128i OrderedBits4(__m128i bits)
{
    const __m128i magnitude = _mm_and_si128(bits, _mm_set1_epi32(0x7FFFFFFF));
    const __m128i nan = _mm_cmpgt_epi32(magnitude, _mm_set1_epi32(0x7F800000));
    const __m128i zero = _mm_cmpeq_epi32(magnitude, _mm_setzero_si128());
    const __m128i b = _mm_andnot_si128(zero, bits); // -0 as +0
    const __m128i sign = _mm_srai_epi32(b, 31);
    const __m128i ordered = _mm_xor_si128(b, _mm_or_si128(sign, _mm_set1_epi32(int(0x80000000u))));
    return _mm_or_si128(ordered, nan);
}

// The items of vectors in x, y, z order: each vector read as four floats
// (the fourth is the next vector's x, so the last vector is left to the
// caller), its ordered bits placed y, x, z as the key's words lie, and its
// number in the fourth.
inline int FillNaturalOrder(const XJVector* keys, int count, VectorItem* items)
{
    int i = 0;
    for (; i + 1 < count; ++i)
    {
        const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&keys[i]));
        const __m128i key = _mm_shuffle_epi32(OrderedBits4(bits), _MM_SHUFFLE(3, 2, 0, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&items[i]), key);
        items[i].index = i;
    }
    return i;
}
#endif

void SortVectorItems(const XJVector* keys, int count, const int* order, VectorItem* items)
{
    auto fill = [&]()
    {
        int i = 0;
#ifdef XJ_SORT_AVX2
        if (InNaturalOrder(order))
            i = FillNaturalOrder(keys, count, items);
#endif
        for (; i < count; ++i)
        {
            const uint64_t high = (uint64_t(OrderedBits(Component(keys[i], order[0]))) << 32) |
                                  OrderedBits(Component(keys[i], order[1]));
            new (&items[i]) VectorItem{VectorKey{high, OrderedBits(Component(keys[i], order[2]))}, i};
        }
    };
    fill();
    PackedAccess<VectorKey> a{items};
    if (XJAPIGetMultiThreading())
    {
        try
        {
            ParallelQuickSort<VectorKey>(VectorKeySorter(), a, 0, count - 1);
            return;
        }
        catch (const std::bad_alloc&)
        {
        }
        // A parallel sort cut short left some permutation of the items;
        // sorting that again would order equal keys otherwise.
        fill();
    }
    QuickSort<VectorKey>(VectorKeySorter(), a, 0, count - 1);
}

// The float a key component came from. The ordered bits keep every float but
// -0 (made +0) and NaN (all made one), which are read back from the key.
inline float KeyComponent(uint32_t bits, const XJVector& key, int component)
{
    if (bits == 0x80000000u || bits == 0xFFFFFFFFu)
        return Component(key, component);
    bits = (bits & 0x80000000u) ? (bits & 0x7FFFFFFFu) : ~bits;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace XJSortImpl

void XJSortIndexByVector(const XJVector* keys, int* index, int count, const int* componentOrder)
{
    if (!keys || !index || count <= 0)
        return;
    XJSortImpl::FillIdentity(index, count);
    XJSorterVector sorter(keys, index);
    sorter.SetComponentOrder(componentOrder);
    typedef XJSortImpl::VectorItem Item;
    std::unique_ptr<Item[]> items(count >= 4096 ? new (std::nothrow) Item[size_t(count)] : nullptr);
    if (!items)
    {
        XJSortImpl::SortIndexed(sorter, keys, index, count);
        return;
    }
    XJSortImpl::SortVectorItems(keys, count, sorter.m_componentOrder, items.get());
    for (int i = 0; i < count; ++i)
        index[i] = items[size_t(i)].index;
}

void XJSortVectors(const XJVector* keys, int count, const int* componentOrder,
                   XJSortedVector* sorted)
{
    if (!keys || !sorted || count <= 0)
        return;
    using XJSortImpl::VectorItem;
    static_assert(sizeof(VectorItem) == sizeof(XJSortedVector) &&
                      alignof(VectorItem) <= alignof(XJSortedVector),
                  "a sorted vector takes the place of its sort item");
    XJSorterVector sorter(keys, nullptr);
    sorter.SetComponentOrder(componentOrder);
    const int* order = sorter.m_componentOrder;
    // The items are sorted in the caller's array and then turned, one by one
    // and in place, into the vectors they stand for.
    VectorItem* items = reinterpret_cast<VectorItem*>(static_cast<void*>(sorted));
    XJSortImpl::SortVectorItems(keys, count, order, items);
    const bool permutation = order[0] != order[1] && order[0] != order[2] && order[1] != order[2] &&
                             order[0] >= 0 && order[0] <= 2 && order[1] >= 0 && order[1] <= 2 &&
                             order[2] >= 0 && order[2] <= 2;
    int i = 0;
#ifdef XJ_SORT_AVX2
    if (XJSortImpl::InNaturalOrder(order))
    {
        // The inverse of OrderedBits4 on the key's three words, which go back
        // to x, y, z with the number left where it is; a key of +0 (from -0
        // too) or NaN reads its vector, which holds the sign or payload.
        const __m128i keyWords = _mm_set_epi32(0, -1, -1, -1);
        const __m128i plusZero = _mm_set1_epi32(int(0x80000000u));
        const __m128i allOnes = _mm_set1_epi32(-1);
        for (; i < count; ++i)
        {
            __m128i item = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&items[i]));
            item = _mm_shuffle_epi32(item, _MM_SHUFFLE(3, 2, 0, 1));
            const __m128i special = _mm_and_si128(
                _mm_or_si128(_mm_cmpeq_epi32(item, plusZero), _mm_cmpeq_epi32(item, allOnes)),
                keyWords);
            if (_mm_movemask_epi8(special) != 0)
            {
                const int index = _mm_cvtsi128_si32(_mm_shuffle_epi32(item, _MM_SHUFFLE(3, 3, 3, 3)));
                const XJVector& key = keys[index];
                new (&sorted[i]) XJSortedVector{key.x, key.y, key.z, index};
                continue;
            }
            const __m128i sign = _mm_srai_epi32(item, 31);
            const __m128i flip =
                _mm_and_si128(_mm_or_si128(_mm_xor_si128(sign, allOnes), plusZero), keyWords);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&sorted[i]), _mm_xor_si128(item, flip));
        }
    }
#endif
    for (; i < count; ++i)
    {
        VectorItem item;
        std::memcpy(&item, &items[i], sizeof item);
        const XJVector& key = keys[item.index];
        if (!permutation)
        {
            new (&sorted[i]) XJSortedVector{key.x, key.y, key.z, item.index};
            continue;
        }
        // Each coordinate picked from the components in sort order: written
        // to an array by component number, they were read back through a
        // stalled store.
        const float c0 = XJSortImpl::KeyComponent(uint32_t(item.key.High() >> 32), key, order[0]);
        const float c1 = XJSortImpl::KeyComponent(uint32_t(item.key.High()), key, order[1]);
        const float c2 = XJSortImpl::KeyComponent(item.key.third, key, order[2]);
        auto pick = [&](int component)
        { return order[0] == component ? c0 : (order[1] == component ? c1 : c2); };
        new (&sorted[i]) XJSortedVector{pick(0), pick(1), pick(2), item.index};
    }
}

void XJSortIndexByString(const XJString* keys, int* index, int count)
{
    if (!keys || !index || count <= 0)
        return;
    XJSortImpl::FillIdentity(index, count);
    XJSortImpl::SortIndexed(XJSorterString(keys, index), keys, index, count);
}

// ---------------------------------------------------------------------------
// Searches.

int XJFindSortedInt(const int* values, int value, int lo, int hi, int* position)
{
    return XJSortImpl::FindSorted(XJSorterInt(static_cast<int*>(nullptr)), values, value, lo, hi,
                                  position);
}

int XJFindSortedIntIndexed(const int* values, const int* index, int value, int lo, int hi,
                           int* position)
{
    if (!values || !index)
        return -1;
    while (lo <= hi)
    {
        const int mid = lo + (hi - lo) / 2;
        const int v = values[index[mid]];
        if (v < value)
            lo = mid + 1;
        else if (v > value)
            hi = mid - 1;
        else
        {
            if (position)
                *position = mid;
            return mid;
        }
    }
    if (position)
        *position = lo;
    return -1;
}

int XJFindSortedFloat(const float* values, int lo, int hi, int* position, float value)
{
    return XJSortImpl::FindSorted(XJSorterFloat(static_cast<float*>(nullptr)), values, value, lo,
                                  hi, position);
}

int XJFindSortedDouble(const double* values, int lo, int hi, int* position, double value)
{
    return XJSortImpl::FindSorted(XJSorterDouble(static_cast<double*>(nullptr)), values, value, lo,
                                  hi, position);
}

// ---------------------------------------------------------------------------
// Sorted int arrays.

int XJCopyUniqueSorted(const int* source, int count, int* target)
{
    if (!source || count <= 0)
        return 0;
    if (target)
        target[0] = source[0];
    int n = 1;
    for (int k = 1; k < count; ++k)
    {
        if (source[k] != source[k - 1])
        {
            if (target)
                target[n] = source[k];
            ++n;
        }
    }
    return n;
}

int XJUniqueSortedInts(const int* source, int count, int* target)
{
    return XJCopyUniqueSorted(source, count, target);
}

int XJUniqueSortedIntsIndexed(const int* values, const int* index, int count, int* target)
{
    if (!values || !index || count <= 0)
        return 0;
    int previous = values[index[0]];
    if (target)
        target[0] = previous;
    int n = 1;
    for (int k = 1; k < count; ++k)
    {
        const int v = values[index[k]];
        if (v != previous)
        {
            if (target)
                target[n] = v;
            ++n;
        }
        previous = v;
    }
    return n;
}

int XJSortedUniqueInts(const int* values, int count, int* target)
{
    if (!values || count <= 0)
        return 0;
    const int step = 200;
    int capacity = step;
    int* work = new (std::nothrow) int[capacity];
    if (!work)
        return -1;
    int n = 0;
    for (int k = 0; k < count; ++k)
    {
        if (n >= capacity)
        {
            int* bigger = new (std::nothrow) int[capacity + step];
            if (!bigger)
            {
                delete[] work;
                return -1;
            }
            std::memcpy(bigger, work, sizeof(int) * n);
            delete[] work;
            work = bigger;
            capacity += step;
        }
        if (XJInsertSortedInt(work, values[k], n, capacity, true))
            ++n;
    }
    if (target)
        std::memcpy(target, work, sizeof(int) * n);
    delete[] work;
    return n;
}

bool XJInsertSortedInt(int* array, int value, int count, int capacity, bool unique)
{
    if (!array || count >= capacity || count < 0)
        return false;
    if (count == 0)
    {
        array[0] = value;
        return true;
    }
    int position = 0;
    const int found = XJFindSortedInt(array, value, 0, count - 1, &position);
    if (found >= 0 && unique)
        return false;
    std::memmove(array + position + 1, array + position, sizeof(int) * (count - position));
    array[position] = value;
    return true;
}

bool XJIsSortedInt(const int* values, int count, int* unsortedCount)
{
    if (unsortedCount)
        *unsortedCount = 0;
    if (!values)
        return true;
    bool sorted = true;
    for (int k = 1; k < count; ++k)
    {
        if (values[k] < values[k - 1])
        {
            sorted = false;
            if (!unsortedCount)
                break;
            ++*unsortedCount;
        }
    }
    return sorted;
}

bool XJIsSortedIntIndexed(const int* values, const int* index, int count, int* unsortedCount)
{
    if (unsortedCount)
        *unsortedCount = 0;
    if (!values || !index)
        return true;
    bool sorted = true;
    for (int k = 1; k < count; ++k)
    {
        if (values[index[k]] < values[index[k - 1]])
        {
            sorted = false;
            if (!unsortedCount)
                break;
            ++*unsortedCount;
        }
    }
    return sorted;
}

int XJFindRuns(const int* values, int count, XJValueRun* runs)
{
    return XJFindRunsIndexed(values, nullptr, count, runs);
}

int XJFindRunsIndexed(const int* values, const int* index, int count, XJValueRun* runs)
{
    if (!values || !runs || count <= 0)
        return 0;
    int n = 0;
    int first = 0;
    int current = values[index ? index[0] : 0];
    for (int k = 1; k <= count; ++k)
    {
        const bool end = k == count;
        const int v = end ? 0 : values[index ? index[k] : k];
        if (end || v != current)
        {
            runs[n].value = current;
            runs[n].first = first;
            runs[n].last = k - 1;
            ++n;
            first = k;
            current = v;
        }
    }
    return n;
}

int XJFindNthInt(const int* values, int count, int value, int n)
{
    if (!values || n <= 0)
        return -1;
    for (int k = 0; k < count; ++k)
    {
        if (values[k] == value && --n == 0)
            return k;
    }
    return -1;
}

int XJFindNthChar(const char* text, int length, char character, int n)
{
    if (!text || n <= 0)
        return -1;
    for (int k = 0; k < length; ++k)
    {
        if (text[k] == character && --n == 0)
            return k;
    }
    return -1;
}

int XJFindEdgeInLoop(int a, int b, const int* loop, int count)
{
    if (!loop || count <= 0)
        return -1;
    for (int j = 0; j < count; ++j)
    {
        const int p = loop[j];
        const int q = loop[(j + 1) % count];
        if ((p == a && q == b) || (p == b && q == a))
            return j;
    }
    return -1;
}
