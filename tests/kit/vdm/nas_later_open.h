// Opening a NASTRAN file whose kit mesh may wait for its first use, for
// the tests that read every dataset before and after the mesh stands: the
// dataset list, the bytes of a dataset read whole and by columns, and the
// check that two lists are the same.
#ifndef TEST_NAS_LATER_OPEN_H
#define TEST_NAS_LATER_OPEN_H

#include "../kit_mesh_counts.h"
#include "vdm_datafun.h"
#include "vdm_naslib.h"
#include "vis_connect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace naslateropen
{
struct Dataset
{
    std::string name;
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
};

struct Open
{
    std::unique_ptr<vdm_NASLib, void (*)(vdm_NASLib*)> lib{vdm_NASLibBegin(), vdm_NASLibEnd};
    std::unique_ptr<vdm_DataFun, void (*)(vdm_DataFun*)> df{vdm_DataFunBegin(), vdm_DataFunEnd};
    Open(const std::string& path, int libtype)
    {
        vdm_NASLibDataFun(lib.get(), df.get());
        vdm_DataFunOpen(df.get(), 0, path.c_str(), libtype);
    }
    vdm_DataFun* f() { return df.get(); }
    std::vector<Dataset> list()
    {
        int n = 0;
        vdm_DataFunNumDataset(f(), &n);
        std::vector<Dataset> out((size_t)n);
        for (int i = 0; i < n; i++)
        {
            char s[256];
            Dataset& d = out[(size_t)i];
            vdm_DataFunInqDataset(f(), i, s, &d.lrec, &d.nrow, &d.ncol, &d.type);
            d.name = s;
        }
        return out;
    }
    static const Dataset* find(const std::vector<Dataset>& all, const char* name)
    {
        for (const Dataset& d : all)
            if (d.name == name)
                return &d;
        return nullptr;
    }
    vis_Connect* mesh()
    {
        vis_Connect* c = nullptr;
        vdm_DataFunGetConnect(f(), &c);
        return c;
    }
    // the bytes of dataset i read whole, then of its first and last
    // entities by columns with their places, each with its error code
    std::vector<unsigned char> read(int i, const Dataset& d)
    {
        size_t size = ((size_t)d.lrec + 16) * 8;
        std::vector<unsigned char> bytes(size, 0xA5);
        vdm_DataFunReadDataset(f(), i, bytes.data());
        int err = vdm_DataFunError(f());
        bytes.insert(bytes.end(), (unsigned char*)&err, (unsigned char*)&err + sizeof err);
        if (d.nrow > 0 && d.ncol > 0)
        {
            int ends[2] = {1, d.ncol};
            std::vector<unsigned char> cols(size, 0x5A);
            int64_t pos[4] = {-7, -7, -7, -7};
            vdm_DataFunReadDatasetCols(f(), i, 2, ends, cols.data(), pos);
            err = vdm_DataFunError(f());
            bytes.insert(bytes.end(), cols.begin(), cols.end());
            bytes.insert(bytes.end(), (unsigned char*)pos, (unsigned char*)(pos + 4));
            bytes.insert(bytes.end(), (unsigned char*)&err, (unsigned char*)&err + sizeof err);
        }
        return bytes;
    }
    // every dataset, in the order given (true: last to first)
    std::vector<std::vector<unsigned char>> readAll(bool backwards)
    {
        std::vector<Dataset> all = list();
        std::vector<std::vector<unsigned char>> out(all.size());
        for (size_t j = 0; j < all.size(); j++)
        {
            size_t i = backwards ? all.size() - 1 - j : j;
            out[i] = read((int)i, all[i]);
        }
        return out;
    }
};

// the same names, lengths, shapes and types in the same order
inline void expectSameList(const std::vector<Dataset>& after, const std::vector<Dataset>& before)
{
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); i++)
    {
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].lrec, before[i].lrec) << after[i].name;
        EXPECT_EQ(after[i].nrow, before[i].nrow) << after[i].name;
        EXPECT_EQ(after[i].ncol, before[i].ncol) << after[i].name;
        EXPECT_EQ(after[i].type, before[i].type) << after[i].name;
    }
}

// the mesh, built now, has the node count of X.N, the element count of
// ELEM.SIZE.E and the connectivity length of ELEM.NODE.EL as declared at
// Open (in before); null when it does not stand
inline vis_Connect* expectMeshOfDeclaredCounts(Open& o, const std::vector<Dataset>& before)
{
    const Dataset* x = Open::find(before, "X.N");
    const Dataset* conn = Open::find(before, "ELEM.NODE.EL");
    const Dataset* size = Open::find(before, "ELEM.SIZE.E");
    vis_Connect* c = o.mesh();
    EXPECT_TRUE(x && conn && size && c);
    if (!x || !conn || !size || !c)
        return nullptr;
    const auto [nn, ne, lng] = kittest::MeshCounts(c);
    EXPECT_EQ(nn, x->ncol);
    EXPECT_EQ(ne, size->ncol);
    EXPECT_EQ(lng, conn->lrec);
    return c;
}

// every dataset read four ways: last to first before the mesh is built,
// then again in order, in order from a fresh open, and in order with the
// mesh asked for first; the first three must give the bytes of the last,
// which are left in names and built
struct Reads
{
    std::vector<Dataset> names;
    std::vector<std::vector<unsigned char>> built;
};
inline void expectSameReadsFourWays(const std::string& path, int libtype, Reads* out)
{
    Open first(path, libtype);
    ASSERT_EQ(vdm_DataFunError(first.f()), 0);
    std::vector<std::vector<unsigned char>> backwards = first.readAll(true);
    std::vector<std::vector<unsigned char>> again = first.readAll(false);
    Open forwards(path, libtype);
    std::vector<std::vector<unsigned char>> inorder = forwards.readAll(false);
    Open meshed(path, libtype);
    ASSERT_NE(meshed.mesh(), nullptr);
    out->built = meshed.readAll(false);
    out->names = meshed.list();
    const std::vector<std::vector<unsigned char>>& built = out->built;
    ASSERT_EQ(backwards.size(), built.size());
    ASSERT_EQ(again.size(), built.size());
    ASSERT_EQ(inorder.size(), built.size());
    for (size_t i = 0; i < built.size(); i++)
    {
        EXPECT_EQ(backwards[i], built[i]) << out->names[i].name;
        EXPECT_EQ(again[i], built[i]) << out->names[i].name;
        EXPECT_EQ(inorder[i], built[i]) << out->names[i].name;
    }
}
} // namespace naslateropen

#endif
