/* vdm_nasbig.h - room for the large lists of the NASTRAN inputs. A model
 * of a million elements fills a few hundred MB of fresh lists at Open;
 * taking them in 4 KB pages one fault at a time costs more than reading
 * the file, so lists of some MB are advised onto huge pages where the
 * system offers them. Advice only: the lists hold the same either way. */
#ifndef VDM_NASBIG_H
#define VDM_NASBIG_H

#include "vsy_hugepage.h"

#include <stddef.h>

#include <iterator>
#include <vector>

/* Room for n records in v. Large room is advised before anything is
   written to it: the records held so far move into it after the advice. */
template <class T> void vdm_NASReserve(std::vector<T>& v, size_t n)
{
    if (n <= v.capacity())
        return;
    if (n < vsy_kHugePage / sizeof(T))
    {
        v.reserve(n);
        return;
    }
    std::vector<T> w;
    w.reserve(n);
    vsy_AdviseHugePages(w.data(), w.capacity() * sizeof(T));
    w.insert(w.end(), std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
    v.swap(w);
}

/* v of n records, each value, its room advised when large */
template <class T> void vdm_NASResize(std::vector<T>& v, size_t n, const T& value = T())
{
    vdm_NASReserve(v, n);
    v.resize(n, value);
}

#endif
