/* vdm_nasidindex.h - grid id to node index for the NASTRAN inputs. Ids
 * are mostly 1 .. a little over the node count: those sit in an array
 * indexed by id, any others in a hash table, so that a million grids
 * cost no million hash nodes. Finds, counts and emplaces as the standard
 * map did for its callers. */
#ifndef VDM_NASIDINDEX_H
#define VDM_NASIDINDEX_H

#include "vdm_nasbig.h"

#include <limits.h>
#include <stddef.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

class vdm_NASIdIndex
{
  public:
    /* what a find gives: the id and its value, or the end */
    class const_iterator
    {
      public:
        const std::pair<const int, int>* operator->() const { return &m_kv; }
        const std::pair<const int, int>& operator*() const { return m_kv; }
        bool operator==(const const_iterator& o) const
        {
            return m_valid == o.m_valid && (!m_valid || m_kv.first == o.m_kv.first);
        }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

      private:
        friend class vdm_NASIdIndex;
        const_iterator() : m_kv(0, 0), m_valid(false) {}
        const_iterator(int id, int v) : m_kv(id, v), m_valid(true) {}
        std::pair<const int, int> m_kv;
        bool m_valid;
    };
    typedef const_iterator iterator;

    const_iterator find(int id) const
    {
        if (id >= 0 && (size_t)id < m_dense.size())
        {
            int v = m_dense[(size_t)id];
            return v == kAbsent ? end() : const_iterator(id, v);
        }
        auto it = m_sparse.find(id);
        return it == m_sparse.end() ? end() : const_iterator(id, it->second);
    }
    const_iterator end() const { return const_iterator(); }
    /* the value of id, or none when id is not held (one lookup, no
       iterator: the model build asks this millions of times) */
    int valueOr(int id, int none) const
    {
        if (id >= 0 && (size_t)id < m_dense.size())
        {
            int v = m_dense[(size_t)id];
            return v == kAbsent ? none : v;
        }
        auto it = m_sparse.find(id);
        return it == m_sparse.end() ? none : it->second;
    }
    size_t count(int id) const { return find(id) != end() ? 1 : 0; }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }

    /* the value of id, made 0 when id was not held */
    int& operator[](int id)
    {
        if (int* d = denseSlot(id))
        {
            if (*d == kAbsent)
            {
                *d = 0;
                m_count++;
            }
            return *d;
        }
        auto made = m_sparse.emplace(id, 0);
        m_count += made.second ? 1 : 0;
        return made.first->second;
    }
    /* sets id to v unless id is held already; true when it was set */
    std::pair<const_iterator, bool> emplace(int id, int v)
    {
        if (int* d = denseSlot(id))
        {
            bool fresh = *d == kAbsent;
            if (fresh)
            {
                *d = v;
                m_count++;
            }
            return {const_iterator(id, *d), fresh};
        }
        auto made = m_sparse.emplace(id, v);
        m_count += made.second ? 1 : 0;
        return {const_iterator(id, made.first->second), made.second};
    }
    /* room for n ids without growing (the array covers ids up to n and
       an eighth more: ids mostly run 1 .. n, and a fresh page of the
       array costs more than a growth the few sparser models pay once) */
    void reserve(size_t n)
    {
        size_t want = std::min(kDenseMax, n + n / 8 + 1024);
        if (want > m_dense.size())
            grow(want);
    }
    void clear()
    {
        m_dense.clear();
        m_sparse.clear();
        m_count = 0;
    }
    /* the ids held, in no particular order */
    void keys(std::vector<int>& out) const
    {
        for (size_t k = 0; k < m_dense.size(); k++)
            if (m_dense[k] != kAbsent)
                out.push_back((int)k);
        for (const auto& kv : m_sparse)
            out.push_back(kv.first);
    }

  private:
    static constexpr int kAbsent = INT_MIN;
    /* the array never outgrows this many ids (256 MB) */
    static constexpr size_t kDenseMax = (size_t)1 << 26;
    /* the array place of id, growing the array while ids stay dense;
       null for an id the hash table keeps */
    int* denseSlot(int id)
    {
        if (id < 0)
            return nullptr;
        size_t at = (size_t)id;
        if (at >= m_dense.size())
        {
            /* ids within a few times the count held stay in the array */
            size_t bound = std::min(kDenseMax, 4 * (m_count + 1) + 1024);
            if (at >= bound)
                return nullptr;
            grow(std::min(bound, std::max(at + 1, 2 * m_dense.size())));
        }
        return &m_dense[at];
    }
    void grow(size_t n)
    {
        vdm_NASResize(m_dense, n, kAbsent);
        /* ids the hash table held that the array now covers move there */
        for (auto it = m_sparse.begin(); it != m_sparse.end();)
            if (it->first >= 0 && (size_t)it->first < n)
            {
                m_dense[(size_t)it->first] = it->second;
                it = m_sparse.erase(it);
            }
            else
                ++it;
    }
    std::vector<int> m_dense;
    std::unordered_map<int, int> m_sparse;
    size_t m_count = 0;
};

#endif
