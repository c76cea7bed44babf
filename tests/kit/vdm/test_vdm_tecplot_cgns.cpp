/* Tecplot files written by an outside converter (cgns_to_tecplot of the
 * cgns-convert tools) from CGNS files made here: counts, coordinates and
 * values must come back as the CGNS file holds them. */
#include "test_vdm_tecplot_fixture.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if defined(CORVEX_TEST_HAVE_CGNS)
#include <cgnslib.h>
#endif

namespace test_vdm_tecplot_cgns
{
using namespace tecplot_fixture;

/* runs the converter with an argument list; -1 when it is not there */
int convert(const std::string& in, const std::string& out)
{
    // The child process becomes the converter and the parent waits for it. The two paths travel as
    // separate arguments with no shell between, so spaces in the temporary directory need no
    // quoting.
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        // Descriptor 1 alone is redirected, so what the converter prints to standard error still
        // reaches the test log.
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0)
            dup2(devnull, 1);
        char* const argv[] = {(char*)"cgns_to_tecplot", (char*)in.c_str(), (char*)out.c_str(),
                              nullptr};
        execvp("cgns_to_tecplot", argv);
        // Reached only when execvp fails. _exit leaves without running the exit handlers or
        // flushing the stdio buffers that the child copied from the test process.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    // 127 is the code the child gives when the program could not be started, so it becomes -1; an
    // exit code of 0 or 1 is passed on as it is.
    return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

// True when CI is set and not empty. There a missing library or converter fails the test,
// elsewhere it skips it.
bool ci()
{
    const char* c = std::getenv("CI");
    return c && *c;
}

std::string tmp(const char* what, const char* ext)
{
    return std::string(::testing::TempDir()) + "vdm_tecplot_cgns_" + std::to_string(getpid()) +
           "_" + what + ext;
}

// A file that cannot be opened gives an empty vector, which the caller's size check then catches.
std::vector<unsigned char> slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

#if defined(CORVEX_TEST_HAVE_CGNS)
// The expected side of the comparison: writeCgns fills it while writing, and the test holds the
// converted file against it. The field has one value per node for the block and one per cell for
// the hexahedra.
struct Source
{
    std::vector<double> x, y, z, field;
    std::vector<cgsize_t> conn; /* unstructured: 1-based hexahedra */
    int ni = 0, nj = 0, nk = 0;
};

/* a 4 x 3 x 2 block with a nodal field, or 3 hexahedra with a cell field */
bool writeCgns(const std::string& path, bool structured, Source& s)
{
    int fn = 0, B = 0, Z = 0, G = 0, S = 0, F = 0, sec = 0;
    if (cg_open(path.c_str(), CG_MODE_WRITE, &fn))
        return false;
    cg_base_write(fn, "Base", 3, 3, &B);
    // The block has 4 x 3 x 2 = 24 nodes and 6 cells; the row of hexahedra has 4 x 2 x 2 = 16
    // nodes and 3 cells.
    s.ni = 4, s.nj = structured ? 3 : 2, s.nk = 2;
    // i runs fastest, then j, then k. The hexahedron corners below and the expected first element
    // in the test both rest on this order.
    for (int k = 0; k < s.nk; k++)
        for (int j = 0; j < s.nj; j++)
            for (int i = 0; i < s.ni; i++)
            {
                // Each coordinate depends on two indices, so a changed node order shows up in the
                // values.
                s.x.push_back(0.25 * i + 0.01 * j);
                s.y.push_back(1.5 * j - 0.125 * k);
                s.z.push_back(2.0 * k + 0.0625 * i);
            }
    int n = (int)s.x.size();
    if (structured)
    {
        // Nodes, then cells, then boundary nodes in the three directions: {4, 3, 2, 3, 2, 1, 0, 0,
        // 0}.
        cgsize_t size[9] = {s.ni, s.nj, s.nk, s.ni - 1, s.nj - 1, s.nk - 1, 0, 0, 0};
        cg_zone_write(fn, B, "Block", size, CGNS_ENUMV(Structured), &Z);
        for (int q = 0; q < n; q++)
            s.field.push_back(100.0 + q * 0.5);
    }
    else
    {
        cgsize_t size[3] = {n, 3, 0};
        cg_zone_write(fn, B, "Bricks", size, CGNS_ENUMV(Unstructured), &Z);
        for (int i = 0; i < 3; i++)
        {
            cgsize_t b = i + 1;
            // Going one node along i adds 1, along j adds 4 and along k adds 8. The first brick is
            // 1, 2, 6, 5, 9, 10, 14, 13: the lower face as a ring, then the upper one.
            cgsize_t h[8] = {b, b + 1, b + 5, b + 4, b + 8, b + 9, b + 13, b + 12};
            s.conn.insert(s.conn.end(), h, h + 8);
        }
        s.field = {2.0, 4.0, 10.0};
    }
    cg_coord_write(fn, B, Z, CGNS_ENUMV(RealDouble), "CoordinateX", s.x.data(), &G);
    cg_coord_write(fn, B, Z, CGNS_ENUMV(RealDouble), "CoordinateY", s.y.data(), &G);
    cg_coord_write(fn, B, Z, CGNS_ENUMV(RealDouble), "CoordinateZ", s.z.data(), &G);
    if (!structured)
        cg_section_write(fn, B, Z, "Hex", CGNS_ENUMV(HEXA_8), 1, 3, 0, s.conn.data(), &sec);
    cg_sol_write(fn, B, Z, "Sol", structured ? CGNS_ENUMV(Vertex) : CGNS_ENUMV(CellCenter), &S);
    cg_field_write(fn, B, Z, S, CGNS_ENUMV(RealDouble), "Pressure", s.field.data(), &F);
    return cg_close(fn) == 0;
}
#endif

TEST(VdmTecplotCgns, ConvertedFilesReadBackAsTheSource)
{
#if !defined(CORVEX_TEST_HAVE_CGNS)
    if (ci())
        FAIL() << "libcgns is missing";
    GTEST_SKIP() << "libcgns is missing";
#else
    for (bool structured : {true, false})
    {
        Source s;
        std::string cgns = tmp(structured ? "s" : "u", ".cgns");
        std::string plt = tmp(structured ? "s" : "u", ".plt");
        ASSERT_TRUE(writeCgns(cgns, structured, s));
        int rc = convert(cgns, plt);
        // The source is removed before the result is looked at, since the branches below can leave
        // the test.
        unlink(cgns.c_str());
        if (rc < 0)
        {
            if (ci())
                FAIL() << "cgns_to_tecplot is missing";
            // This returns from the whole test, not just from this pass of the loop.
            GTEST_SKIP() << "cgns_to_tecplot is missing";
        }
        ASSERT_EQ(rc, 0);
        std::vector<unsigned char> bytes = slurp(plt);
        // Eight bytes of magic and version text plus the four-byte word for the byte order.
        ASSERT_GE(bytes.size(), 12u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "#!TDV75 ");
        Bytes b;
        b.b = bytes;
        // Opened writes the bytes back to the same path and unlinks it at the end of this pass, so
        // the converted file needs no removal of its own here.
        Opened o(b, plt);
        ASSERT_EQ(o.error, 0) << o.lastText();
        int n = (int)s.x.size();
        ASSERT_EQ(o.count(1), n);
        int cells = structured ? (s.ni - 1) * (s.nj - 1) * (s.nk - 1) : 3;
        ASSERT_EQ(o.count(4), cells);
        // the converter writes single precision
        for (int q = 0; q < n; q++)
        {
            // The expected value goes through float and back: 0.01 has no exact binary form, so
            // the plain double would not compare equal.
            std::vector<double> x = o.xyz(q + 1);
            EXPECT_EQ(x[0], (double)(float)s.x[(size_t)q]) << q;
            EXPECT_EQ(x[1], (double)(float)s.y[(size_t)q]) << q;
            EXPECT_EQ(x[2], (double)(float)s.z[(size_t)q]) << q;
        }
        std::vector<double> p = o.read("PRES.N");
        ASSERT_EQ(p.size(), (size_t)n);
        if (structured)
        {
            for (int q = 0; q < n; q++)
                EXPECT_EQ(p[(size_t)q], (double)(float)s.field[(size_t)q]) << q;
            // With 4 nodes in a row and 12 in a layer, the first cell takes 1, 2, 6, 5 below and
            // the same plus 12 above.
            EXPECT_EQ(o.elem(1), (std::vector<int>{1, 2, 6, 5, 13, 14, 18, 17}));
        }
        else
        {
            // cell values arrive averaged over the cells around each node
            std::vector<double> sum((size_t)n, 0), cnt((size_t)n, 0);
            // With cell values 2, 4 and 10, node 1 touches one brick and expects 2, node 2 expects
            // (2 + 4) / 2 = 3, and node 3 expects (4 + 10) / 2 = 7. The bricks cover all 16 nodes,
            // so no count stays zero.
            for (int c = 0; c < 3; c++)
                for (int k = 0; k < 8; k++)
                {
                    size_t node = (size_t)s.conn[(size_t)(8 * c + k)] - 1;
                    sum[node] += s.field[(size_t)c];
                    cnt[node] += 1;
                }
            for (int q = 0; q < n; q++)
                EXPECT_NEAR(p[(size_t)q], sum[(size_t)q] / cnt[(size_t)q], 1e-5) << q;
            for (int c = 0; c < 3; c++)
            {
                // The copy turns cgsize_t into int, so that the vector can be compared with what
                // elem returns.
                std::vector<int> want(s.conn.begin() + 8 * c, s.conn.begin() + 8 * c + 8);
                EXPECT_EQ(o.elem(c + 1), want) << c;
            }
        }
        char part[256] = "";
        vis_ConnectPartName(o.mesh(), 1, part);
        EXPECT_STREQ(part, structured ? "Block" : "Bricks");
    }
#endif
}
} // namespace test_vdm_tecplot_cgns
