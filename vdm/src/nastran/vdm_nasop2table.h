/* vdm_nasop2table.h - the record loop of the OUTPUT2 model tables: a key
 * of three words, then entries of a fixed length up to the end of the
 * record. Shared by the readers of the property, material and constraint
 * tables. */
#ifndef VDM_NASOP2TABLE_H
#define VDM_NASOP2TABLE_H

#include "vdm_nasop2key.h"
#include "vdm_naslibio.h"

#include <functional>
#include <vector>

namespace vdm_nasop2table
{
/* ids run from 1 to 499999999; a word outside is data, not an id */
inline bool plausibleId(int w)
{
    return (unsigned)w - 1u <= 499999998u;
}

class Table
{
public:
    explicit Table(vdm_NASLibio* io) : m_io(io) {}

    /* the next record's type and entry length hint; false at the end of
       the table or on a read error (failed() tells) */
    bool next(int* type, int* hint)
    {
        for (;;)
        {
            int key[3] = {0, 0, 0}, nread = 0;
            vdm_NASLibioReadData(m_io, key, 3, 0, &nread, &m_status, &m_failed);
            if (m_failed || m_status == 2)
                return false;
            if (m_status == 1 || key[2] == 65535)
                continue;
            vdm_NASLib_DecodeKey(key, type, &m_variant, hint);
            return true;
        }
    }
    /* reads n words of the record into e; false at the end of the record,
       of the table or on a read error; a short entry is dropped */
    bool entry(std::vector<int>& e, int n)
    {
        if (m_status != 0 || m_failed)
            return false;
        e.resize((size_t)n);
        int nread = 0;
        vdm_NASLibioReadData(m_io, e.data(), n, 0, &nread, &m_status, &m_failed);
        if (m_failed)
            return false;
        /* a short delivery inside a record cannot happen in a sound file:
           the rest of the record is passed over */
        if (nread < n && m_status == 0)
            skip();
        return nread == n;
    }
    /* every entry of the record, n words each */
    void each(int n, const std::function<void(const std::vector<int>&)>& fn)
    {
        std::vector<int> e;
        while (m_status == 0 && !m_failed)
            if (entry(e, n))
                fn(e);
    }
    /* passes over the rest of the record */
    void skip()
    {
        if (m_status != 0 || m_failed)
            return;
        int nread = 0;
        vdm_NASLibioReadData(m_io, nullptr, 0, 1, &nread, &m_status, &m_failed);
    }
    /* after a record: ready for the next key unless the table ended */
    bool more()
    {
        if (m_failed || m_status == 2)
            return false;
        m_status = 0;
        return true;
    }
    bool failed() const { return m_failed != 0; }
    /* 1 reals as single words, 2 as doubles in word pairs */
    int variant() const { return m_variant; }
    int status() const { return m_status; }
    /* words of the last entry as reals: floats widened, or doubles in
       files of 8-byte words */
    double real(int index)
    {
        double d = 0.0;
        vdm_NASLibioGetDouble(m_io, index, 1, &d);
        return d;
    }
    void peek(int* w, int n, int* count)
    {
        int failed = 0;
        *count = 0;
        if (m_status == 0)
            vdm_NASLibioPeek(m_io, w, n, count, &failed);
    }

private:
    vdm_NASLibio* m_io;
    int m_status = 0;
    int m_failed = 0;
    int m_variant = 1;
};

} // namespace vdm_nasop2table

#endif
