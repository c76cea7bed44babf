// A small writer of HDF5 files of compound tables for the tests: members of
// 32-bit integers, doubles, fixed texts and arrays of either, rows given
// member after member. Nothing here knows the reader.
#ifndef H5_TABLE_WRITER_H
#define H5_TABLE_WRITER_H

#include <hdf5.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace h5writer
{
// Collects a table's rows in one byte buffer and writes them as an HDF5 compound dataset. Int,
// Real and Text fix the row layout, Row appends a row, then I, D and S fill it through a cursor
// that moves on from member to member, and Write stores the buffer. Declare the members before the
// first Row, since row size and offsets come from the member list, and give values in member order
// with the call that fits the kind.
class Table
{
  public:
    Table& Int(const char* name, int count = 1) { return add(name, 'i', count); }
    Table& Real(const char* name, int count = 1) { return add(name, 'd', count); }
    Table& Text(const char* name, int size) { return add(name, 's', size); }

    // one row: values in member order, each member's values in turn
    Table& Row()
    {
        // The new row is all zeros, so members given no value are stored as 0 or empty text.
        m_data.resize(m_data.size() + rowSize(), 0);
        m_next = 0;
        m_in = 0;
        return *this;
    }
    Table& I(int v)
    {
        put(&v, sizeof v, 'i');
        return *this;
    }
    Table& D(double v)
    {
        put(&v, sizeof v, 'd');
        return *this;
    }
    Table& S(const char* text)
    {
        const Member& m = m_members[m_next];
        // A text longer than the member is cut without an end mark; a shorter one keeps the row's
        // zeros behind it.
        std::memcpy(rowStart() + m.offset, text, std::min(std::strlen(text), (size_t)m.count));
        m_next++;
        return *this;
    }

    void Write(hid_t file, const std::string& path) const
    {
        hid_t lcpl = H5Pcreate(H5P_LINK_CREATE);
        H5Pset_create_intermediate_group(lcpl, 1);
        // The same type describes the buffer and the file, so its offsets must be those the rows
        // were filled with.
        hid_t type = H5Tcreate(H5T_COMPOUND, rowSize());
        for (const Member& m : m_members)
        {
            hid_t mt;
            if (m.kind == 's')
            {
                // The predefined types are locked, so a copy is resized here, and the other branch
                // copies too, so that every mt can be closed.
                mt = H5Tcopy(H5T_C_S1);
                H5Tset_size(mt, (size_t)m.count);
            }
            else
            {
                hid_t base = m.kind == 'i' ? H5T_NATIVE_INT : H5T_NATIVE_DOUBLE;
                hsize_t dim = (hsize_t)m.count;
                // A count of 1 gives a plain scalar member, not an array of one.
                mt = m.count > 1 ? H5Tarray_create2(base, 1, &dim) : H5Tcopy(base);
            }
            H5Tinsert(type, m.name.c_str(), m.offset, mt);
            H5Tclose(mt);
        }
        hsize_t rows = rowSize() ? m_data.size() / rowSize() : 0;
        hid_t space = H5Screate_simple(1, &rows, nullptr);
        hid_t d = H5Dcreate2(file, path.c_str(), type, space, lcpl, H5P_DEFAULT, H5P_DEFAULT);
        if (rows)
            H5Dwrite(d, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, m_data.data());
        H5Dclose(d);
        H5Sclose(space);
        H5Tclose(type);
        H5Pclose(lcpl);
    }

  private:
    struct Member
    {
        std::string name;
        char kind;
        int count;
        size_t offset;
    };
    size_t width(const Member& m) const
    {
        return m.kind == 's' ? (size_t)m.count : (m.kind == 'i' ? 4 : 8) * (size_t)m.count;
    }
    size_t rowSize() const
    {
        return m_members.empty() ? 0 : m_members.back().offset + width(m_members.back());
    }
    Table& add(const char* name, char kind, int count)
    {
        // The offset is the row size before this member joins, without padding: Int, Real of 3,
        // Int lie at 0, 4 and 28 in a row of 32 bytes.
        m_members.push_back({name, kind, count, rowSize()});
        return *this;
    }
    unsigned char* rowStart() { return m_data.data() + m_data.size() - rowSize(); }
    void put(const void* v, size_t size, char)
    {
        const Member& m = m_members[m_next];
        // Packed doubles may be unaligned, hence memcpy. The third integer of an array at offset 8
        // goes to 8 + 2 * 4 = 16.
        std::memcpy(rowStart() + m.offset + m_in * size, v, size);
        if (++m_in >= (size_t)m.count)
        {
            m_in = 0;
            m_next++;
        }
    }
    std::vector<Member> m_members;
    std::vector<unsigned char> m_data;
    size_t m_next = 0, m_in = 0;
};

// An existing file of that name is emptied; the caller closes the returned handle.
inline hid_t Create(const std::string& path)
{
    return H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
}

// an integer attribute of a group (made when missing)
inline void IntAttribute(hid_t file, const char* group, const char* name, long long value)
{
    // Creation here makes only the last group of a path, so its parents must exist.
    hid_t g = H5Lexists(file, group, H5P_DEFAULT) > 0
                  ? H5Gopen2(file, group, H5P_DEFAULT)
                  : H5Gcreate2(file, group, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    hid_t space = H5Screate(H5S_SCALAR);
    hid_t a = H5Acreate2(g, name, H5T_NATIVE_LLONG, space, H5P_DEFAULT, H5P_DEFAULT);
    H5Awrite(a, H5T_NATIVE_LLONG, &value);
    H5Aclose(a);
    H5Sclose(space);
    H5Gclose(g);
}

// Makes an empty group along with its missing parents; closing the handle leaves the group in the
// file.
inline void Group(hid_t file, const char* path)
{
    hid_t lcpl = H5Pcreate(H5P_LINK_CREATE);
    H5Pset_create_intermediate_group(lcpl, 1);
    H5Gclose(H5Gcreate2(file, path, lcpl, H5P_DEFAULT, H5P_DEFAULT));
    H5Pclose(lcpl);
}
} // namespace h5writer

#endif
