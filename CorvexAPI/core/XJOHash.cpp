/*
 * Chains int values per bucket through entries carved from large zeroed blocks, and uses that
 * table to collect the distinct values of an array. The running count alone decides where the next
 * entry goes: entry number n sits in block n / block size at slot n % block size. Init has to
 * succeed before Add stores anything, because a table without buckets rejects every bucket index.
 * A failed allocation ends in Clear, so a caller of Add notices lost values by comparing GetCount
 * with the number it added.
 */
#include "XJOHash.h"

#include "XJOArray.h"
#include "XJOObject.h"
#include "XJOSort.h"
#include "XJOTrace.h"

#include <new>

namespace XJHashImpl
{
const int kEntriesPerBlock = 10000;
const char* const kSourceFile = "XJOHash";

// A block of zeroed entries.
XJHashEntry* NewBlock(int entries)
{
    return new (std::nothrow) XJHashEntry[static_cast<size_t>(entries)]();
}
} // namespace XJHashImpl

XJHash::XJHash()
    : m_ppBuckets(nullptr), m_entriesPerBlock(XJHashImpl::kEntriesPerBlock), m_count(0),
      m_bucketCount(0), m_expectedEntries(0)
{
}

XJHash::~XJHash()
{
    Clear();
}

void XJHash::Clear()
{
    // The blocks own the entries and the chains only link them, so deleting the blocks frees each
    // entry once. Pointers from GetBucketHead dangle after this.
    for (int i = 0; i < m_blocks.GetNumItems(); ++i)
        delete[] m_blocks[i];
    m_blocks.SetSize(0);
    delete[] m_ppBuckets;
    m_ppBuckets = nullptr;
    m_count = 0;
    m_bucketCount = 0;
    m_expectedEntries = 0;
}

bool XJHash::Init(int expectedEntries, int bucketCount)
{
    Clear();
    if (bucketCount < 1)
        return XJAllocationError("XJHash::Init", XJHashImpl::kSourceFile, __LINE__);
    // The trailing () nulls the bucket heads; chain walks and the first Add to a bucket rely on
    // that.
    m_ppBuckets = new (std::nothrow) XJHashEntry*[static_cast<size_t>(bucketCount)]();
    if (!m_ppBuckets)
    {
        Clear();
        return XJAllocationError("XJHash::Init", XJHashImpl::kSourceFile, __LINE__);
    }
    m_bucketCount = bucketCount;
    m_expectedEntries = expectedEntries;
    // 10000 expected entries give 9999 / 10000 + 1 = 1 block, 10001 give 2. With 0 none is made
    // here and the first Add appends one.
    if (expectedEntries > 0)
    {
        // Every block is full size, the last one too, so that adding up to
        // the next block boundary never runs past an allocation.
        const int blocks = (expectedEntries - 1) / m_entriesPerBlock + 1;
        if (!m_blocks.SetSize(blocks, 0))
        {
            Clear();
            return XJAllocationError("XJHash::Init", XJHashImpl::kSourceFile, __LINE__);
        }
        for (int i = 0; i < blocks; ++i)
        {
            m_blocks[i] = XJHashImpl::NewBlock(m_entriesPerBlock);
            if (!m_blocks[i])
            {
                Clear();
                return XJAllocationError("XJHash::Init", XJHashImpl::kSourceFile, __LINE__);
            }
        }
    }
    m_count = 0;
    return true;
}

bool XJHash::AppendBlock()
{
    XJHashEntry* block = XJHashImpl::NewBlock(m_entriesPerBlock);
    if (!block || !m_blocks.SetAt(m_blocks.GetNumItems(), block))
    {
        // The block never got into m_blocks, so Clear would not free it.
        delete[] block;
        // The table is no use with a hole in it; callers see an empty one.
        Clear();
        return XJAllocationError("XJHash::Add", XJHashImpl::kSourceFile, __LINE__);
    }
    return true;
}

bool XJHash::GetBucketValues(int bucket, XJIntArray* values) const
{
    if (!values)
        return false;
    // Emptied first because Add appends, and XJUniqueIntsByHash reuses one array for all its
    // buckets.
    values->Remove(0, -1);
    if (bucket < 0 || bucket >= m_bucketCount)
        return false;
    for (const XJHashEntry* e = m_ppBuckets[bucket]; e; e = e->next)
    {
        if (!values->Add(e->value))
            return false;
    }
    return true;
}

// Chain lengths 0, 2, 2, 1 give a total of 5 and the histogram {1, 1, 2}.
int XJHash::DumpFillRate(XJIntArray* histogram, bool print) const
{
    int total = 0;
    int longest = 0;
    for (int b = 0; b < m_bucketCount; ++b)
    {
        int length = 0;
        for (const XJHashEntry* e = m_ppBuckets[b]; e; e = e->next)
            ++length;
        total += length;
        if (length > longest)
            longest = length;
    }
    // One slot more than the longest chain, since length 0 is counted too.
    int* buckets = new (std::nothrow) int[static_cast<size_t>(longest) + 1]();
    if (!buckets)
        return 0;
    for (int b = 0; b < m_bucketCount; ++b)
    {
        int length = 0;
        for (const XJHashEntry* e = m_ppBuckets[b]; e; e = e->next)
            ++length;
        ++buckets[length];
    }
    if (print)
    {
        XJTracePrintf("Dumping bucket fill rate, total number of elements=%d", total);
        for (int length = 0; length <= longest; ++length)
            XJTracePrintf("%7d buckets with %d elements", buckets[length], length);
    }
    if (histogram && histogram->SetSize(longest + 1, -1, true))
        histogram->SetData(buckets, longest + 1, 0);
    delete[] buckets;
    return total;
}

// Equal values always share a bucket, so removing duplicates bucket by bucket is enough. {7, 3, 7,
// 4} in 3 buckets gives 3 from bucket 0, then 4, 7 from bucket 1, and returns 3.
int XJUniqueIntsByHash(const int* values, int count, int bucketCount, int* target)
{
    // Nothing to collect; not a table that failed.
    if (!values || count <= 0)
        return 0;
    const int n = (bucketCount < 1 || bucketCount >= count) ? count : bucketCount;
    XJHash table;
    if (!table.Init(count, n))
        return -1;
    for (int i = 0; i < count; ++i)
    {
        // Values are meant to be non-negative; a negative one still lands in
        // a bucket of the table.
        int bucket = values[i] % n;
        // The remainder takes the sign of the value: -7 % 3 is -1, which becomes bucket 2.
        if (bucket < 0)
            bucket += n;
        table.Add(bucket, values[i]);
    }
    if (table.GetCount() != count)
        return -1;

    XJIntArray scratch;
    if (!scratch.SetSize(count, -1, false))
        return -1;
    int unique = 0;
    for (int b = 0; b < n; ++b)
    {
        if (!table.GetBucketValues(b, &scratch))
            return -1;
        const int k = scratch.GetNumItems();
        // An empty bucket adds nothing (the copy counts one for any
        // count below two).
        if (k == 0)
            continue;
        XJInsertionSortInt(scratch.GetData(), k);
        // Each bucket's run starts where the previous one ended. A null target stays null instead
        // of being offset.
        unique += XJCopyUniqueSorted(scratch.GetData(), k, target ? target + unique : nullptr);
    }
    return unique;
}
