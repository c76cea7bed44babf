// Chained hash table of int values with buckets the caller computes itself
// (typically a node number modulo the bucket count). Entries come from
// blocks of 10000, so millions of values cost a handful of allocations and
// an Add never allocates on its own except at a block boundary.
#ifndef XJOHASH_H
#define XJOHASH_H

#include "XJOTemplateArray.h"

class XJIntArray;

struct XJHashEntry
{
    int value;
    XJHashEntry* next; // entry added to the same bucket before this one
};

class XJHash
{
  public:
    XJHash();
    ~XJHash();
    XJHash(const XJHash&) = delete;
    XJHash& operator=(const XJHash&) = delete;

    // Clears the table and sets it up for about expectedEntries values in
    // bucketCount buckets; false (and an allocation report) when that fails.
    bool Init(int expectedEntries, int bucketCount);
    void Add(int bucket, int value);
    // The bucket's values, most recently added first.
    bool GetBucketValues(int bucket, XJIntArray* values) const;
    void Clear();
    // Number of buckets per chain length; returns the number of entries.
    int DumpFillRate(XJIntArray* histogram, bool print) const;

    // First entry of a bucket's chain (null for an empty bucket), for
    // callers that walk the chain themselves.
    const XJHashEntry* GetBucketHead(int bucket) const
    {
        return bucket >= 0 && bucket < m_bucketCount ? m_ppBuckets[bucket] : nullptr;
    }
    int GetCount() const { return m_count; }
    int GetBucketCount() const { return m_bucketCount; }
    int GetExpectedEntries() const { return m_expectedEntries; }
    int GetNumBlocks() const { return m_blocks.GetNumItems(); }
    int GetEntriesPerBlock() const { return m_entriesPerBlock; }

  private:
    bool AppendBlock();

    XJHashEntry** m_ppBuckets;
    XJOArray<XJHashEntry*, XJHashEntry*> m_blocks;
    int m_entriesPerBlock;
    int m_count;
    int m_bucketCount;
    int m_expectedEntries;
};

inline void XJHash::Add(int bucket, int value)
{
    // Also drops values after a failed block allocation emptied the table.
    if (bucket < 0 || bucket >= m_bucketCount)
        return;
    const int block = m_count / m_entriesPerBlock;
    if (block == m_blocks.GetNumItems() && !AppendBlock())
        return;
    XJHashEntry* entry = m_blocks[block] + m_count % m_entriesPerBlock;
    entry->value = value;
    entry->next = m_ppBuckets[bucket];
    m_ppBuckets[bucket] = entry;
    ++m_count;
}

// The distinct values of a non-negative int array, written to target (room
// for count values) grouped by bucket (value mod bucketCount) and ascending
// within a bucket. A bucket count below 1 or not below count means count.
// Returns their number, or -1 when the table cannot be set up.
int XJUniqueIntsByHash(const int* values, int count, int bucketCount, int* target);

#endif
