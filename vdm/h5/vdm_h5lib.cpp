/* vdm_h5lib.cpp - the HDF5 access layer over the HDF5 C library: groups
 * walked by name, compound datasets read a block of rows at a time and
 * their members handed out by position. These definitions replace the
 * kit's empty ones when the build links them. */
#include <hdf5.h>

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "vdm_h5.h"
#include "vut_err.h"

namespace vdm_h5lib
{
/* rows buffered at once, and the largest row and bulk read accepted: a
   file's declared sizes never size an allocation beyond these */
const hsize_t kBlockRows = 1024;
const size_t kBlockBytes = (size_t)1 << 22;
const size_t kMaxRowBytes = (size_t)1 << 20;
const size_t kMaxBulkBytes = (size_t)1 << 28;

struct Member
{
    std::string name;
    H5T_class_t cls = H5T_NO_CLASS; /* of the value, or of an array's elements */
    size_t offset = 0;
    size_t size = 0; /* of one value */
    bool sign = true;
    int count = 1; /* values of an array member */
};

struct Iteration
{
    bool used = false;
    size_t next = 0;
    std::vector<std::pair<int, std::string>> members;
};

struct Table
{
    hid_t dset = -1;
    hid_t mtype = -1; /* the native compound type the rows are read as */
    size_t rowsize = 0;
    hsize_t rows = 0;
    std::vector<Member> members;
};

/* the rows of one dataset, with the current row */
struct Cursor
{
    Table t;
    hsize_t first = 0; /* of the block in the buffer */
    hsize_t have = 0;
    int64_t row = -1;
    std::vector<unsigned char> buf;
};
/* separate local heap data blocks by address, with their heaps */
typedef std::map<uint64_t, uint64_t> HeapBlocks;
} // namespace vdm_h5lib

struct vdm_H5Impl
{
    hid_t file = -1;
    vdm_h5lib::HeapBlocks heapblocks;
    std::vector<hid_t> groups;
    std::vector<vdm_h5lib::Iteration> iters;
    vdm_h5lib::Cursor cur;
    /* the dataset last asked about by name, kept open for the questions
       that follow: its group (0 for none) and name */
    vdm_h5lib::Table info;
    hid_t infoloc = 0;
    std::string infoname;
};

namespace vdm_h5lib
{
void forgetInfo(vdm_H5Impl* m);
} // namespace vdm_h5lib

namespace vdm_h5lib
{
void closeTable(Table& t)
{
    if (t.mtype >= 0)
        H5Tclose(t.mtype);
    if (t.dset >= 0)
        H5Dclose(t.dset);
    t = Table();
}

void closeCursor(Cursor& c)
{
    closeTable(c.t);
    c.first = c.have = 0;
    c.row = -1;
    c.buf.clear();
}

hid_t currentGroup(vdm_H5Impl* m)
{
    return m->groups.empty() ? m->file : m->groups.back();
}

/* The separate data blocks of the local heaps met in the open file, by
   address, with the heap each belongs to. Two heaps that name one block
   make the library hand the second the first one's cache entry and then
   release a block it never made. Set for the calls of one object. */
thread_local HeapBlocks* heapBlocks = nullptr;

struct UsingBlocks
{
    HeapBlocks* kept;
    explicit UsingBlocks(HeapBlocks* b) : kept(heapBlocks) { heapBlocks = b; }
    ~UsingBlocks() { heapBlocks = kept; }
};

/* the type and header address of the object at path; only the basic
   fields are asked for: the full information counts the object's
   attributes and measures its header and storage, which reads every table
   the object has, damaged or not */
bool objectInfo(hid_t loc, const char* path, H5O_type_t* type, uint64_t* addr)
{
#if H5_VERSION_GE(1, 12, 0)
    H5O_info2_t info;
    if (H5Oget_info_by_name3(loc, path, &info, H5O_INFO_BASIC, H5P_DEFAULT) < 0)
        return false;
    haddr_t a = HADDR_UNDEF;
    hid_t file = H5Iget_file_id(loc);
    if (file >= 0)
    {
        H5VLnative_token_to_addr(file, info.token, &a);
        H5Fclose(file);
    }
    *addr = (uint64_t)a;
#else
    H5O_info_t info;
    if (H5Oget_info_by_name2(loc, path, &info, H5O_INFO_BASIC, H5P_DEFAULT) < 0)
        return false;
    *addr = (uint64_t)info.addr;
#endif
    *type = info.type;
    return true;
}

H5O_type_t objectType(hid_t loc, const char* path)
{
    H5O_type_t type = H5O_TYPE_UNKNOWN;
    uint64_t addr = 0;
    if (!objectInfo(loc, path, &type, &addr))
        return H5O_TYPE_UNKNOWN;
    return type;
}

/* The file under loc as its bytes: the descriptor, size, base address and
   the sizes of its addresses and lengths. Only files the library reads
   through a plain descriptor can be looked at. */
struct RawFile
{
    int fd = -1;
    uint64_t size = 0;
    uint64_t base = 0;
    size_t offsets = 8;
    size_t lengths = 8;
};

bool rawFile(hid_t loc, RawFile& r)
{
    hid_t file = H5Iget_file_id(loc);
    if (file < 0)
        return false;
    hid_t fapl = H5Fget_access_plist(file);
    hid_t fcpl = H5Fget_create_plist(file);
    void* handle = nullptr;
    hsize_t block = 0;
    struct stat st;
    bool ok = fapl >= 0 && fcpl >= 0 && H5Pget_driver(fapl) == H5FD_SEC2 &&
              H5Fget_vfd_handle(file, fapl, &handle) >= 0 && handle &&
              fstat(*(int*)handle, &st) == 0 && H5Pget_userblock(fcpl, &block) >= 0 &&
              H5Pget_sizes(fcpl, &r.offsets, &r.lengths) >= 0 && r.offsets >= 2 &&
              r.offsets <= 8 && r.lengths >= 2 && r.lengths <= 8;
    if (ok)
    {
        r.fd = *(int*)handle;
        r.size = (uint64_t)st.st_size;
        r.base = (uint64_t)block;
    }
    if (fcpl >= 0)
        H5Pclose(fcpl);
    if (fapl >= 0)
        H5Pclose(fapl);
    H5Fclose(file);
    return ok;
}

uint64_t littleEndian(const unsigned char* b, size_t n)
{
    uint64_t v = 0;
    for (size_t i = n; i-- > 0;)
        v = (v << 8) | b[i];
    return v;
}

/* Whether an attribute message of n bytes holds what it says: a name
   ended within it, and, unless they are shared, a datatype and dataspace
   whose values fit in it. HDF5 1.10 copies the name up to its end and the
   values by their declared size without a look at the message's. */
bool attributeFits(const RawFile& r, const unsigned char* m, size_t n)
{
    if (n < 8 || m[0] < 1 || m[0] > 3)
        return true;
    const int version = m[0];
    auto padded = [&](size_t v) { return version == 1 ? (v + 7) / 8 * 8 : v; };
    const size_t namesize = (size_t)littleEndian(m + 2, 2);
    const size_t typesize = (size_t)littleEndian(m + 4, 2);
    const size_t spacesize = (size_t)littleEndian(m + 6, 2);
    const size_t name = version == 3 ? 9 : 8;
    if (namesize == 0 || namesize > n - name || !memchr(m + name, 0, namesize))
        return false;
    if (version > 1 && (m[1] & 3))
        return true;
    const size_t type = name + padded(namesize);
    if (typesize < 8 || type > n || typesize > n - type)
        return false;
    const size_t space = type + padded(typesize);
    if (space > n || spacesize > n - space || spacesize < 4)
        return false;
    const unsigned char* sp = m + space;
    const int rank = sp[1];
    const size_t dims = sp[0] == 1 ? 8 : 4;
    const bool none = sp[0] >= 2 && sp[3] == 2;
    if (rank > 32 || dims + (size_t)rank * r.lengths > spacesize)
        return false;
    uint64_t points = none ? 0 : 1;
    for (int k = 0; k < rank && points; k++)
    {
        uint64_t d = littleEndian(sp + dims + (size_t)k * r.lengths, r.lengths);
        points = d != 0 && points > UINT64_MAX / d ? UINT64_MAX : points * d;
    }
    const uint64_t size = littleEndian(m + type + 4, 4);
    const size_t data = space + padded(spacesize);
    if (data > n)
        return points == 0 || size == 0;
    return points == 0 || size == 0 || (points <= (n - data) / size);
}

/* Whether the object header at addr holds its symbol tables inside the
   file and attributes that fit their messages. HDF5 1.10 follows a
   table's addresses without testing them: an undefined one wraps around
   its bounds check and is read through a null buffer. Headers of both
   versions are walked with their continuation chunks; what cannot be read
   is left to the library, which refuses it. */
bool tablesInFile(const RawFile& r, uint64_t addr)
{
    const uint64_t end = r.size > r.base ? r.size - r.base : 0;
    auto inFile = [&](uint64_t a) { return a < end; };
    auto read = [&](uint64_t at, size_t n, std::vector<unsigned char>& out) {
        out.assign(n, 0);
        return inFile(at) && n <= end - at &&
               pread(r.fd, out.data(), n, (off_t)(r.base + at)) == (ssize_t)n;
    };
    /* a group's local heap: HDF5 1.10 follows its free list without end,
       making a block for each entry, when it runs in a circle, and
       releases a data block it never made when the heap holds no data (a
       sound heap holds at least the empty name) */
    auto heapSound = [&](uint64_t heap) {
        std::vector<unsigned char> h;
        const size_t L = r.lengths;
        if (!read(heap, 8 + 2 * L + r.offsets, h) || memcmp(h.data(), "HEAP", 4) != 0)
            return true;
        const uint64_t size = littleEndian(&h[8], L), at = littleEndian(&h[8 + 2 * L], r.offsets);
        if (size == 0)
            return false;
        /* a data block placed apart from its heap must not be the data of
           another heap kept with that one's prefix: the library would take
           the other heap's cache entry for a block of this one */
        const uint64_t prefix = 8 + 2 * L + r.offsets;
        std::vector<unsigned char> other;
        if (at != heap + prefix && at >= prefix && read(at - prefix, 4, other) &&
            memcmp(other.data(), "HEAP", 4) == 0)
            return false;
        if (at != heap + prefix && heapBlocks)
        {
            auto it = heapBlocks->emplace(at, heap).first;
            if (it->second != heap)
                return false;
        }
        uint64_t free = littleEndian(&h[8 + L], L);
        /* distinct blocks of a list that ends all lie in the file */
        const uint64_t most = end / (2 * L) + 1;
        for (uint64_t steps = 0; free != 1 && free < size; steps++)
        {
            if (steps > most)
                return false;
            if (!read(at + free, 2 * L, h))
                return inFile(at);
            free = littleEndian(h.data(), L);
        }
        return true;
    };
    std::vector<unsigned char> b;
    if (!read(addr, 16, b))
        return true;
    const bool v2 = memcmp(b.data(), "OHDR", 4) == 0;
    if (!v2 && b[0] != 1)
        return true;
    const int hflags = v2 ? b[5] : 0;
    struct Chunk
    {
        uint64_t at, size;
    };
    std::vector<Chunk> chunks;
    if (v2)
    {
        size_t at = 6 + ((hflags & 0x20) ? 16 : 0) + ((hflags & 0x10) ? 4 : 0);
        size_t width = (size_t)1 << (hflags & 3);
        if (!read(addr, at + width, b))
            return true;
        chunks.push_back({addr + at + width, littleEndian(b.data() + at, width)});
    }
    else
        chunks.push_back({addr + 16, littleEndian(b.data() + 8, 4)});
    const size_t head = v2 ? 4 + ((hflags & 0x04) ? 2 : 0) : 8;
    for (size_t c = 0; c < chunks.size() && c < 64; c++)
    {
        const uint64_t size = chunks[c].size;
        if (size > ((uint64_t)1 << 20) || !read(chunks[c].at, (size_t)size, b))
            continue;
        size_t p = v2 && c > 0 ? 4 : 0; /* a continuation chunk's signature */
        while (p + head <= b.size())
        {
            unsigned type = v2 ? b[p] : (unsigned)littleEndian(&b[p], 2);
            size_t len = (size_t)littleEndian(&b[p + (v2 ? 1 : 2)], 2);
            size_t data = p + head;
            if (len > b.size() - data)
                break;
            if (type == 0x10 && len >= r.offsets + r.lengths)
                chunks.push_back({littleEndian(&b[data], r.offsets),
                                  littleEndian(&b[data + r.offsets], r.lengths)});
            if (type == 0x11 && len >= 2 * r.offsets &&
                (!inFile(littleEndian(&b[data], r.offsets)) ||
                 !inFile(littleEndian(&b[data + r.offsets], r.offsets)) ||
                 !heapSound(littleEndian(&b[data + r.offsets], r.offsets))))
                return false;
            if (type == 0x0c && !attributeFits(r, &b[data], len))
                return false;
            p = data + len;
        }
    }
    return true;
}

/* false for a group at path whose symbol table lies outside the file, or
   whose attributes do not fit their messages: the library must not be
   asked to look inside it */
bool groupSound(hid_t loc, const char* path)
{
    H5O_type_t type = H5O_TYPE_UNKNOWN;
    uint64_t addr = 0;
    RawFile r;
    if (!objectInfo(loc, path, &type, &addr) || type != H5O_TYPE_GROUP || !rawFile(loc, r))
        return true;
    return tablesInFile(r, addr);
}

bool linkExists(hid_t loc, const char* path)
{
    /* each step of the path must exist, and a group be sound, before the
       next is asked about */
    if (!groupSound(loc, "."))
        return false;
    std::string p(path);
    size_t at = 0;
    while (at <= p.size())
    {
        size_t slash = p.find('/', at);
        std::string part = p.substr(0, slash == std::string::npos ? p.size() : slash);
        if (part.empty() || H5Lexists(loc, part.c_str(), H5P_DEFAULT) <= 0 ||
            !groupSound(loc, part.c_str()))
            return false;
        if (slash == std::string::npos)
            break;
        at = slash + 1;
    }
    return true;
}

/* a type whose every part lies inside it: the library converts rows of a
   damaged compound type by offsets it does not check */
bool soundType(hid_t type, int depth)
{
    size_t size = H5Tget_size(type);
    if (size == 0 || size > kMaxRowBytes || depth > 4)
        return false;
    H5T_class_t cls = H5Tget_class(type);
    if (cls == H5T_COMPOUND)
    {
        int n = H5Tget_nmembers(type);
        if (n <= 0 || n > 4096)
            return false;
        for (int i = 0; i < n; i++)
        {
            hid_t mt = H5Tget_member_type(type, (unsigned)i);
            if (mt < 0)
                return false;
            size_t at = H5Tget_member_offset(type, (unsigned)i);
            size_t ms = H5Tget_size(mt);
            bool fits = ms > 0 && at <= size && ms <= size - at && soundType(mt, depth + 1);
            H5Tclose(mt);
            if (!fits)
                return false;
        }
        return true;
    }
    if (cls == H5T_ARRAY)
    {
        hid_t base = H5Tget_super(type);
        if (base < 0)
            return false;
        int nd = H5Tget_array_ndims(type);
        bool fits = nd >= 1 && nd <= H5S_MAX_RANK && soundType(base, depth + 1);
        if (fits)
        {
            hsize_t adims[H5S_MAX_RANK];
            H5Tget_array_dims2(type, adims);
            hsize_t total = H5Tget_size(base);
            for (int d = 0; d < nd && fits; d++)
            {
                fits = adims[d] > 0 && total <= kMaxRowBytes / adims[d];
                total *= adims[d];
            }
            fits = fits && total == size;
        }
        H5Tclose(base);
        return fits;
    }
    return cls == H5T_INTEGER || cls == H5T_FLOAT || cls == H5T_STRING;
}

/* A compact dataset keeps its rows in the object header, and the HDF5
   library copies them from there by the dataspace's count without checking
   that the stored bytes hold that many: a damaged header would be read past
   its end. Such a table is refused; other layouts are read from the file,
   where the library bounds the read itself. */
bool storageHoldsRows(hid_t dset, hid_t ftype, hsize_t rows)
{
    hid_t dcpl = H5Dget_create_plist(dset);
    if (dcpl < 0)
        return false;
    H5D_layout_t layout = H5Pget_layout(dcpl);
    H5Pclose(dcpl);
    if (layout < 0)
        return false;
    if (layout != H5D_COMPACT)
        return true;
    size_t rowbytes = H5Tget_size(ftype);
    if (rowbytes == 0)
        return false;
    return rows <= H5Dget_storage_size(dset) / rowbytes;
}

/* opens a compound table of one dimension with the members' layout in
   memory; false when the object is none */
bool openTable(hid_t loc, const char* name, Table& t)
{
    t = Table();
    if (!loc || loc < 0 || !name || !*name || !linkExists(loc, name) ||
        objectType(loc, name) != H5O_TYPE_DATASET)
        return false;
    t.dset = H5Dopen2(loc, name, H5P_DEFAULT);
    if (t.dset < 0)
        return false;
    hid_t ftype = H5Dget_type(t.dset);
    hid_t space = H5Dget_space(t.dset);
    bool ok = ftype >= 0 && space >= 0 && H5Tget_class(ftype) == H5T_COMPOUND &&
              H5Sget_simple_extent_ndims(space) == 1 && soundType(ftype, 0);
    if (ok)
    {
        hsize_t dims[1] = {0};
        H5Sget_simple_extent_dims(space, dims, nullptr);
        t.rows = dims[0];
        ok = storageHoldsRows(t.dset, ftype, t.rows);
    }
    if (ok)
    {
        t.mtype = H5Tget_native_type(ftype, H5T_DIR_ASCEND);
        ok = t.mtype >= 0;
    }
    if (space >= 0)
        H5Sclose(space);
    if (ftype >= 0)
        H5Tclose(ftype);
    if (!ok)
    {
        closeTable(t);
        return false;
    }
    t.rowsize = H5Tget_size(t.mtype);
    int n = H5Tget_nmembers(t.mtype);
    if (t.rowsize == 0 || t.rowsize > kMaxRowBytes || n < 0)
    {
        closeTable(t);
        return false;
    }
    for (int i = 0; i < n; i++)
    {
        Member mb;
        char* nm = H5Tget_member_name(t.mtype, (unsigned)i);
        if (nm)
        {
            mb.name = nm;
            H5free_memory(nm);
        }
        mb.offset = H5Tget_member_offset(t.mtype, (unsigned)i);
        hid_t mt = H5Tget_member_type(t.mtype, (unsigned)i);
        if (mt >= 0)
        {
            H5T_class_t cls = H5Tget_class(mt);
            hid_t base = -1;
            if (cls == H5T_ARRAY)
            {
                int nd = H5Tget_array_ndims(mt);
                if (nd >= 1 && nd <= H5S_MAX_RANK)
                {
                    hsize_t adims[H5S_MAX_RANK];
                    H5Tget_array_dims2(mt, adims);
                    hsize_t total = 1;
                    for (int d = 0; d < nd; d++)
                        total *= adims[d];
                    base = H5Tget_super(mt);
                    if (base >= 0 && total <= (hsize_t)kMaxRowBytes)
                    {
                        mb.count = (int)total;
                        cls = H5Tget_class(base);
                        mb.size = H5Tget_size(base);
                        if (cls == H5T_INTEGER)
                            mb.sign = H5Tget_sign(base) != H5T_SGN_NONE;
                    }
                    else
                        cls = H5T_NO_CLASS;
                }
                else
                    cls = H5T_NO_CLASS;
            }
            else
            {
                mb.size = H5Tget_size(mt);
                if (cls == H5T_INTEGER)
                    mb.sign = H5Tget_sign(mt) != H5T_SGN_NONE;
                /* variable-length texts are not handed out */
                if (cls == H5T_STRING && H5Tis_variable_str(mt) > 0)
                    cls = H5T_NO_CLASS;
            }
            mb.cls = cls;
            if (base >= 0)
                H5Tclose(base);
            H5Tclose(mt);
        }
        /* a member that would reach past the row is not read */
        if (mb.offset + mb.size * (size_t)mb.count > t.rowsize)
            mb.cls = H5T_NO_CLASS;
        t.members.push_back(mb);
    }
    return true;
}

/* reads rows first .. first+n-1 of a table into buf */
bool readRows(Table& t, hsize_t first, hsize_t n, std::vector<unsigned char>& buf)
{
    if (n == 0 || first > t.rows || n > t.rows - first)
        return false;
    buf.assign((size_t)(n * t.rowsize), 0);
    hid_t fspace = H5Dget_space(t.dset);
    hsize_t start[1] = {first}, count[1] = {n};
    hid_t mspace = H5Screate_simple(1, count, nullptr);
    bool ok = fspace >= 0 && mspace >= 0 &&
              H5Sselect_hyperslab(fspace, H5S_SELECT_SET, start, nullptr, count, nullptr) >= 0 &&
              H5Dread(t.dset, t.mtype, mspace, fspace, H5P_DEFAULT, buf.data()) >= 0;
    if (mspace >= 0)
        H5Sclose(mspace);
    if (fspace >= 0)
        H5Sclose(fspace);
    return ok;
}

double valueAt(const Member& mb, const unsigned char* at)
{
    if (mb.cls == H5T_FLOAT)
    {
        if (mb.size == sizeof(double))
        {
            double d;
            memcpy(&d, at, sizeof d);
            return d;
        }
        if (mb.size == sizeof(float))
        {
            float f;
            memcpy(&f, at, sizeof f);
            return f;
        }
        return 0.0;
    }
    int64_t v = 0;
    switch (mb.size)
    {
    case 1:
        v = mb.sign ? (int64_t)(int8_t)at[0] : (int64_t)at[0];
        break;
    case 2:
    {
        uint16_t u;
        memcpy(&u, at, 2);
        v = mb.sign ? (int64_t)(int16_t)u : (int64_t)u;
        break;
    }
    case 4:
    {
        uint32_t u;
        memcpy(&u, at, 4);
        v = mb.sign ? (int64_t)(int32_t)u : (int64_t)u;
        break;
    }
    case 8:
    {
        uint64_t u;
        memcpy(&u, at, 8);
        v = (int64_t)u;
        break;
    }
    default:
        break;
    }
    return (double)v;
}

int64_t intAt(const Member& mb, const unsigned char* at)
{
    if (mb.cls == H5T_FLOAT)
    {
        double d = valueAt(mb, at);
        if (!(d > -9.2e18 && d < 9.2e18))
            return 0;
        return (int64_t)d;
    }
    if (mb.size == 8)
    {
        uint64_t u;
        memcpy(&u, at, 8);
        return (int64_t)u;
    }
    return (int64_t)valueAt(mb, at);
}

int clampInt(int64_t v)
{
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return (int)v;
}

bool numeric(const Member& mb)
{
    return mb.cls == H5T_INTEGER || mb.cls == H5T_FLOAT;
}

/* the member of the current row, or null when there is none */
const Member* rowMember(vdm_H5Impl* m, int member, const unsigned char** at)
{
    Cursor& c = m->cur;
    if (member < 0 || c.t.dset < 0 || c.row < 0 || (size_t)member >= c.t.members.size())
        return nullptr;
    hsize_t r = (hsize_t)c.row;
    if (r < c.first || r >= c.first + c.have)
        return nullptr;
    *at = c.buf.data() + (size_t)(r - c.first) * c.t.rowsize + c.t.members[(size_t)member].offset;
    return &c.t.members[(size_t)member];
}

void fail(vdm_H5* p, int code)
{
    if (!p->ierr)
        p->ierr = code;
}

/* the members named, in order; false when one is missing or not numeric */
bool namedMembers(const Table& t, int count, const char* const* names,
                  std::vector<const Member*>& out, int& perrow)
{
    perrow = 0;
    out.clear();
    for (int k = 0; k < count; k++)
    {
        const Member* found = nullptr;
        for (const Member& mb : t.members)
            if (names[k] && mb.name == names[k])
                found = &mb;
        if (!found || !numeric(*found))
            return false;
        out.push_back(found);
        perrow += found->count;
    }
    return perrow > 0;
}

/* the rows of the named members, as int64 (ints) or double values */
template <class T>
void bulkRead(vdm_H5* p, const char* path, int count, const char* const* names, int64_t first,
              int64_t rows, T** array, int* perrow, bool ints)
{
    if (!p || !p->impl || !array || !perrow)
        return;
    *array = nullptr;
    *perrow = 0;
    Table t;
    int per = 0;
    std::vector<const Member*> mbs;
    UsingBlocks blocks(&p->impl->heapblocks);
    bool ok = count > 0 && names && first >= 0 && rows > 0 && openTable(p->impl->file, path, t) &&
              namedMembers(t, count, names, mbs, per) && (uint64_t)first <= t.rows &&
              (uint64_t)rows <= t.rows - (uint64_t)first &&
              (uint64_t)rows * t.rowsize <= kMaxBulkBytes &&
              (uint64_t)rows * (uint64_t)per * sizeof(T) <= kMaxBulkBytes;
    std::vector<unsigned char> buf;
    if (ok)
        ok = readRows(t, (hsize_t)first, (hsize_t)rows, buf);
    T* out = nullptr;
    if (ok)
    {
        out = (T*)malloc((size_t)rows * (size_t)per * sizeof(T));
        ok = out != nullptr;
    }
    if (ok)
    {
        size_t k = 0;
        for (int64_t r = 0; r < rows; r++)
        {
            const unsigned char* row = buf.data() + (size_t)r * t.rowsize;
            for (const Member* mb : mbs)
                for (int v = 0; v < mb->count; v++)
                {
                    const unsigned char* at = row + mb->offset + (size_t)v * mb->size;
                    out[k++] = ints ? (T)intAt(*mb, at) : (T)valueAt(*mb, at);
                }
        }
        *array = out;
        *perrow = per;
    }
    else
        fail(p, SYS_ERROR_FILE);
    closeTable(t);
}
} // namespace vdm_h5lib

using namespace vdm_h5lib;

int vdm_H5Available(void)
{
    return 1;
}

vdm_H5* vdm_H5Begin(void)
{
    vdm_H5* p = (vdm_H5*)calloc(1, sizeof(vdm_H5));
    if (!p)
        return nullptr;
    p->impl = new (std::nothrow) vdm_H5Impl;
    if (!p->impl)
    {
        free(p);
        return nullptr;
    }
    /* failures are told through the object, not printed by the library */
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    return p;
}

void vdm_H5End(vdm_H5* p)
{
    if (!p)
        return;
    if (vdm_H5Impl* m = p->impl)
    {
        forgetInfo(m);
        closeCursor(m->cur);
        for (size_t i = m->groups.size(); i-- > 0;)
            H5Gclose(m->groups[i]);
        if (m->file >= 0)
            H5Fclose(m->file);
        delete m;
    }
    free(p);
}

int vdm_H5Error(vdm_H5* p)
{
    if (!p)
        return 0;
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vdm_H5Open(vdm_H5* p, const char* path, int64_t* version)
{
    if (!p || !p->impl)
        return;
    vdm_H5Impl* m = p->impl;
    m->heapblocks.clear();
    UsingBlocks blocks(&m->heapblocks);
    if (m->file >= 0 || !path || H5Fis_hdf5(path) <= 0)
    {
        fail(p, SYS_ERROR_FILE);
        return;
    }
    m->file = H5Fopen(path, H5F_ACC_RDONLY, H5P_DEFAULT);
    if (m->file < 0)
    {
        fail(p, SYS_ERROR_FILE);
        return;
    }
    /* the schema version is an integer attribute SCHEMA of the NASTRAN
       group (of the root when that group has none) */
    if (!version)
        return;
    for (const char* where : {"NASTRAN", "."})
    {
        if (strcmp(where, ".") != 0 ? !linkExists(m->file, where) : !groupSound(m->file, "."))
            continue;
        if (H5Aexists_by_name(m->file, where, "SCHEMA", H5P_DEFAULT) <= 0)
            continue;
        hid_t a = H5Aopen_by_name(m->file, where, "SCHEMA", H5P_DEFAULT, H5P_DEFAULT);
        if (a < 0)
            continue;
        hid_t space = H5Aget_space(a);
        hid_t type = H5Aget_type(a);
        long long v = 0;
        if (space >= 0 && type >= 0 && H5Tget_class(type) == H5T_INTEGER &&
            H5Sget_simple_extent_npoints(space) == 1 && H5Aread(a, H5T_NATIVE_LLONG, &v) >= 0)
            *version = (int64_t)v;
        if (type >= 0)
            H5Tclose(type);
        if (space >= 0)
            H5Sclose(space);
        H5Aclose(a);
        return;
    }
}

void vdm_H5GroupOpen(vdm_H5* p, const char* path, int* exists)
{
    if (!p || !p->impl || !exists)
        return;
    vdm_H5Impl* m = p->impl;
    *exists = 0;
    if (m->file < 0 || !path || !*path)
        return;
    UsingBlocks blocks(&m->heapblocks);
    /* relative to the current group first, then from the root */
    hid_t locs[2] = {currentGroup(m), m->file};
    for (hid_t loc : locs)
        if (linkExists(loc, path) && objectType(loc, path) == H5O_TYPE_GROUP)
        {
            hid_t g = H5Gopen2(loc, path, H5P_DEFAULT);
            if (g < 0)
                continue;
            forgetInfo(m);
            m->groups.push_back(g);
            *exists = 1;
            return;
        }
}

void vdm_H5GroupClose(vdm_H5* p)
{
    if (!p || !p->impl || p->impl->groups.empty())
        return;
    vdm_H5Impl* m = p->impl;
    /* a dataset of the group closes with it */
    forgetInfo(m);
    closeCursor(m->cur);
    H5Gclose(m->groups.back());
    m->groups.pop_back();
}

namespace vdm_h5lib
{
herr_t collectMember(hid_t group, const char* name, const H5L_info_t*, void* data)
{
    Iteration* it = (Iteration*)data;
    H5O_type_t type = objectType(group, name);
    int kind = type == H5O_TYPE_GROUP ? 1 : type == H5O_TYPE_DATASET ? 2 : 0;
    if (kind && strlen(name) < VDM_H5_NAMEMAX)
        it->members.emplace_back(kind, name);
    return 0;
}
} // namespace vdm_h5lib

void vdm_H5IterBegin(vdm_H5* p, int* iter)
{
    if (!p || !p->impl || !iter)
        return;
    vdm_H5Impl* m = p->impl;
    *iter = -1;
    if (m->file < 0)
        return;
    size_t k = 0;
    while (k < m->iters.size() && m->iters[k].used)
        k++;
    if (k == m->iters.size())
        m->iters.emplace_back();
    Iteration& it = m->iters[k];
    it = Iteration();
    it.used = true;
    hsize_t idx = 0;
    UsingBlocks blocks(&m->heapblocks);
    if (groupSound(currentGroup(m), "."))
        H5Literate(currentGroup(m), H5_INDEX_NAME, H5_ITER_INC, &idx, collectMember, &it);
    *iter = (int)k;
}

void vdm_H5IterNext(vdm_H5* p, int iter, int* kind, char* name)
{
    if (!p || !p->impl || !kind)
        return;
    vdm_H5Impl* m = p->impl;
    *kind = 0;
    if (iter < 0 || (size_t)iter >= m->iters.size() || !m->iters[(size_t)iter].used)
        return;
    Iteration& it = m->iters[(size_t)iter];
    if (it.next >= it.members.size())
        return;
    *kind = it.members[it.next].first;
    if (name)
        snprintf(name, VDM_H5_NAMEMAX, "%s", it.members[it.next].second.c_str());
    it.next++;
}

void vdm_H5IterEnd(vdm_H5* p, int iter)
{
    if (!p || !p->impl || iter < 0 || (size_t)iter >= p->impl->iters.size())
        return;
    p->impl->iters[(size_t)iter] = Iteration();
}

namespace vdm_h5lib
{
void forgetInfo(vdm_H5Impl* m)
{
    closeTable(m->info);
    m->infoloc = 0;
    m->infoname.clear();
}

/* the table of a dataset of the current group, or null when it is none */
const Table* infoTable(vdm_H5Impl* m, const char* name)
{
    hid_t loc = currentGroup(m);
    if (!name)
        return nullptr;
    if (m->infoloc == loc && m->infoname == name)
        return m->info.dset >= 0 ? &m->info : nullptr;
    forgetInfo(m);
    m->infoloc = loc;
    m->infoname = name;
    UsingBlocks blocks(&m->heapblocks);
    return openTable(loc, name, m->info) ? &m->info : nullptr;
}
} // namespace vdm_h5lib

void vdm_H5DatasetInfo(vdm_H5* p, const char* name, int* members, int* rows)
{
    if (!p || !p->impl)
        return;
    const Table* t = infoTable(p->impl, name);
    if (members)
        *members = t ? (int)t->members.size() : 0;
    if (rows)
        *rows = !t ? 0 : t->rows > (hsize_t)INT32_MAX ? INT32_MAX : (int)t->rows;
}

void vdm_H5MemberName(vdm_H5* p, const char* name, int member, char* out)
{
    if (!p || !p->impl || !out || member < 0)
        return;
    const Table* t = infoTable(p->impl, name);
    if (t && (size_t)member < t->members.size())
        snprintf(out, VDM_H5_NAMEMAX, "%s", t->members[(size_t)member].name.c_str());
}

void vdm_H5MemberDim(vdm_H5* p, const char* name, int member, int* dim)
{
    if (!p || !p->impl || !dim || member < 0)
        return;
    const Table* t = infoTable(p->impl, name);
    if (t && (size_t)member < t->members.size())
        *dim = t->members[(size_t)member].count;
}

void vdm_H5DatasetOpen(vdm_H5* p, const char* name, int)
{
    if (!p || !p->impl)
        return;
    vdm_H5Impl* m = p->impl;
    closeCursor(m->cur);
    UsingBlocks blocks(&m->heapblocks);
    if (!openTable(currentGroup(m), name, m->cur.t))
        fail(p, SYS_ERROR_FILE);
}

void vdm_H5RowNext(vdm_H5* p, int* row)
{
    if (!p || !p->impl || !row)
        return;
    Cursor& c = p->impl->cur;
    *row = -1;
    if (c.t.dset < 0)
        return;
    hsize_t next = (hsize_t)(c.row + 1);
    if (next >= c.t.rows || next > (hsize_t)INT32_MAX)
    {
        c.row = (int64_t)c.t.rows;
        return;
    }
    if (next >= c.first + c.have)
    {
        /* a block of at most kBlockRows rows and about kBlockBytes */
        hsize_t most = kBlockBytes / c.t.rowsize;
        if (most < 1)
            most = 1;
        if (most > kBlockRows)
            most = kBlockRows;
        hsize_t n = c.t.rows - next < most ? c.t.rows - next : most;
        if (!readRows(c.t, next, n, c.buf))
        {
            fail(p, SYS_ERROR_FILE);
            c.have = 0;
            c.row = (int64_t)c.t.rows;
            return;
        }
        c.first = next;
        c.have = n;
    }
    c.row = (int64_t)next;
    *row = (int)next;
}

namespace vdm_h5lib
{
/* at most max values of a numeric member of the current row, each through
   conv */
template <class T, class Conv>
void getValues(vdm_H5* p, int member, int max, T* values, int* count, Conv conv)
{
    if (count)
        *count = 0;
    if (!p || !p->impl || !values || max <= 0)
        return;
    const unsigned char* at = nullptr;
    const Member* mb = rowMember(p->impl, member, &at);
    if (!mb || !numeric(*mb))
        return;
    int n = mb->count < max ? mb->count : max;
    for (int k = 0; k < n; k++)
        values[k] = conv(*mb, at + (size_t)k * mb->size);
    if (count)
        *count = n;
}
} // namespace vdm_h5lib

void vdm_H5GetInts(vdm_H5* p, int member, int max, int* values, int* count)
{
    getValues(p, member, max, values, count,
              [](const Member& mb, const unsigned char* at) { return clampInt(intAt(mb, at)); });
}

void vdm_H5GetReals(vdm_H5* p, int member, int max, double* values, int* count)
{
    getValues(p, member, max, values, count, valueAt);
}

/* one value: callers wanting an array member's values ask GetInts or
   GetReals with the room they have */
void vdm_H5GetInt(vdm_H5* p, int member, int* value)
{
    vdm_H5GetInts(p, member, 1, value, nullptr);
}

void vdm_H5GetInt2(vdm_H5* p, int member, int* a, int* b)
{
    vdm_H5GetInt(p, member, a);
    if (member >= 0)
        vdm_H5GetInt(p, member + 1, b);
}

void vdm_H5GetReal(vdm_H5* p, int member, double* value)
{
    vdm_H5GetReals(p, member, 1, value, nullptr);
}

void vdm_H5GetReal2(vdm_H5* p, int member, double* a, double* b)
{
    vdm_H5GetReal(p, member, a);
    if (member >= 0)
        vdm_H5GetReal(p, member + 1, b);
}

void vdm_H5GetReal3(vdm_H5* p, int member, double* a, double* b, double* c)
{
    vdm_H5GetReal2(p, member, a, b);
    if (member >= 0)
        vdm_H5GetReal(p, member + 2, c);
}

void vdm_H5GetString(vdm_H5* p, int member, char* text)
{
    if (!p || !p->impl || !text)
        return;
    const unsigned char* at = nullptr;
    const Member* mb = rowMember(p->impl, member, &at);
    if (!mb || mb->cls != H5T_STRING)
        return;
    size_t n = mb->size < VDM_H5_TEXTMAX - 1 ? mb->size : VDM_H5_TEXTMAX - 1;
    n = strnlen((const char*)at, n);
    memcpy(text, at, n);
    text[n] = '\0';
}

void vdm_H5ReadInts(vdm_H5* p, const char* path, int count, const char* const* members,
                    int64_t first, int64_t rows, int64_t** array, int* perrow)
{
    bulkRead<int64_t>(p, path, count, members, first, rows, array, perrow, true);
}

void vdm_H5ReadReals(vdm_H5* p, const char* path, int count, const char* const* members,
                     int64_t first, int64_t rows, double** array, int* perrow)
{
    bulkRead<double>(p, path, count, members, first, rows, array, perrow, false);
}
