// ASCII STL of a frame: facet text, fans, part names, normal decoding,
// matrices, the visibility filter, and that a failed export leaves the
// file that was there untouched.
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJORef.h"
#include "XJOSTLExport.h"

#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace test_stl_export
{

// Binary mode returns the bytes just as they were written. A file that cannot be opened gives "",
// the same as an empty one, so a test that must tell the two apart also looks at FilesIn.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    // Opening truncates whatever was there, and the stream is flushed and closed as it leaves
    // scope, so the text is on disk by the time the caller goes on.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa". A word inside a longer one counts as well, as "solid" does in "endsolid".
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Names beginning with a dot are left out, "." and ".." among them, and a folder that cannot be
// opened gives an empty list. The order is that of readdir, unsorted, so the tests compare with
// lists of at most one name.
std::vector<std::string> FilesIn(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str()))
    {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// Writes through a real FILE and hands back the text.
template <class F> std::string Captured(const corvex_test::TempFolder& folder, F write)
{
    // One name serves every call: mode "w" empties the file each time. It has to be closed before
    // it is read, since text still held in the stdio buffer would be missing from the result.
    const std::string path = folder.Path("capture.txt");
    FILE* file = fopen(path.c_str(), "w");
    EXPECT_NE(file, nullptr);
    write(file);
    fclose(file);
    return ReadFile(path);
}

// Nodes i at (i, 10 i, 100 i).
std::vector<float> Line(int n)
{
    std::vector<float> c;
    for (int i = 0; i < n; ++i)
    {
        // The three coordinates differ in scale, so a wrong node or a swapped axis shows at once
        // in the text: node 2 is (2, 20, 200).
        c.push_back(float(i));
        c.push_back(float(10 * i));
        c.push_back(float(100 * i));
    }
    return c;
}

// Expected text of one facet over the nodes of Line. The normal is passed as finished text, so a
// test states the decoded digits itself instead of repeating the arithmetic it checks.
std::string Facet(const char* normal, int a, int b, int c)
{
    std::string s = std::string(" facet normal ") + normal + "\n  outer loop\n";
    for (int i : {a, b, c})
    {
        char line[128];
        snprintf(line, sizeof line, "   vertex %f %f %f\n", float(i), float(10 * i),
                 float(100 * i));
        s += line;
    }
    return s + "  endloop\n endfacet\n";
}

// The text is spelled out here without the help of Facet, which pins the indentation and the six
// decimals that Facet then relies on. The normal (0, -1, 0.5) is not of unit length and must come
// out as given.
TEST(STLExport, OneFacetExactText)
{
    corvex_test::TempFolder folder("stl");
    const std::vector<float> c = Line(3);
    const std::string text =
        Captured(folder,
                 [&](FILE* f) {
                     EXPECT_TRUE(XJWriteSTLFacet(f, 0, 1, 2, c.data(), XJVector(0.0f, -1.0f, 0.5f),
                                                 nullptr));
                 });
    EXPECT_EQ(text, " facet normal 0.000000 -1.000000 0.500000\n"
                    "  outer loop\n"
                    "   vertex 0.000000 0.000000 0.000000\n"
                    "   vertex 1.000000 10.000000 100.000000\n"
                    "   vertex 2.000000 20.000000 200.000000\n"
                    "  endloop\n"
                    " endfacet\n");
}

// Every triangle of a fan starts at the polygon's first node, so n nodes give n - 2 facets: {5, 1,
// 2, 3, 4} becomes 5-1-2, 5-2-3 and 5-3-4. Fewer than three nodes write nothing, and that still
// counts as success.
TEST(STLExport, PolygonsAreWrittenAsFans)
{
    corvex_test::TempFolder folder("stl");
    const std::vector<float> c = Line(6);
    const char* n = "0.000000 0.000000 1.000000";
    struct Case
    {
        std::vector<int> nodes;
        std::string expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{4}, ""},
        {{4, 5}, ""},
        {{3, 1, 2}, Facet(n, 3, 1, 2)},
        {{0, 1, 2, 3}, Facet(n, 0, 1, 2) + Facet(n, 0, 2, 3)},
        {{5, 1, 2, 3, 4}, Facet(n, 5, 1, 2) + Facet(n, 5, 2, 3) + Facet(n, 5, 3, 4)},
    };
    for (const Case& k : cases)
    {
        const std::string text = Captured(
            folder,
            [&](FILE* f)
            {
                EXPECT_TRUE(XJWriteSTLPolygon(f, k.nodes.data(), int(k.nodes.size()), c.data(),
                                              XJVector(0.0f, 0.0f, 1.0f), nullptr));
            });
        EXPECT_EQ(text, k.expected) << k.nodes.size() << " nodes";
    }
}

// The matrix moves by (5, 0, -1), which takes node 1 from (1, 10, 100) to (6, 10, 99). A normal
// treated as a point would turn from (1, 0, 0) into (6, 0, -1), so its unchanged line shows that
// it is left alone.
TEST(STLExport, MatrixMovesVerticesNotNormals)
{
    corvex_test::TempFolder folder("stl");
    const std::vector<float> c = Line(3);
    XJMatrix4 m;
    m.SetIdentity();
    m.Translate(5.0f, 0.0f, -1.0f);
    const std::string text = Captured(
        folder, [&](FILE* f)
        { EXPECT_TRUE(XJWriteSTLFacet(f, 0, 1, 2, c.data(), XJVector(1.0f, 0.0f, 0.0f), &m)); });
    EXPECT_NE(text.find(" facet normal 1.000000 0.000000 0.000000\n"), std::string::npos);
    EXPECT_NE(text.find("   vertex 5.000000 0.000000 -1.000000\n"), std::string::npos);
    EXPECT_NE(text.find("   vertex 6.000000 10.000000 99.000000\n"), std::string::npos);
    EXPECT_NE(text.find("   vertex 7.000000 20.000000 199.000000\n"), std::string::npos);
}

// A frame of a frame set; parts get attribute records by slot.
struct Scene
{
    // The reference keeps the frame set alive as long as the scene. The frame beside it is a plain
    // pointer to the set's frame 0, which the scene does not delete.
    XJRef<XJFrameSet> frameSet;
    XJFrame* frame;

    Scene()
    {
        frameSet.Reset(new XJFrameSet);
        frameSet->SetNumFrames(1);
        frame = new XJFrame;
        frame->SetFrameSet(frameSet.Get());
        frameSet->SetFrame(0, frame);
    }

    // Polygons over nodes Line(numNodes); one stored normal per polygon.
    XJPart* Add(const std::vector<std::vector<int>>& polygons, int numNodes,
                const std::vector<std::vector<signed char>>& normals, int partID)
    {
        // The node counts per polygon are computed once, after the last polygon has been added. An
        // empty list of normals allocates none, which gives a test a part without stored normals.
        XJPartIFS* ifs = new XJPartIFS;
        for (const auto& p : polygons)
            ifs->AddGrowPolygon(p.data(), static_cast<unsigned char>(p.size()), 0);
        ifs->ComputeNumNodesPerPolygon();
        XJDisplayNodes* nodes = new XJDisplayNodes;
        XJNodes* n = new XJNodes;
        const std::vector<float> c = Line(numNodes);
        for (int i = 0; i < numNodes; ++i)
            n->AddNode(XJVector(c[3 * i], c[3 * i + 1], c[3 * i + 2]));
        nodes->SetNodes(n);
        if (!normals.empty())
        {
            // Normals lie as three signed bytes per polygon, those of polygon j at 3j to 3j + 2.
            // The list therefore needs one entry for each polygon, in the order the polygons were
            // added.
            nodes->AllocatePolygonNormals(int(normals.size()));
            for (size_t j = 0; j < normals.size(); ++j)
                for (int k = 0; k < 3; ++k)
                    nodes->GetPolygonNormals()->GetNormals()[3 * j + k] = normals[j][k];
        }
        XJPart* part = new XJPart(XJPart::kFEMPart);
        part->SetPartIFS(ifs);
        part->SetDisplayNodes(nodes);
        part->SetPartIdentity(XJIdQuad(1, -1, 1, partID));
        // The count before growing is the new part's slot, so the first part gets slot 0. Parts
        // and attribute records are both grown to slot + 1, because Hide looks up the record by
        // that same slot.
        const int slot = frame->GetNumParts();
        frame->SetNumParts(slot + 1);
        frame->SetPart(slot, part);
        part->SetID(slot);
        part->SetFrame(frame);
        frameSet->SetNumPartAttributes(slot + 1);
        return part;
    }
    // The slot must come from an earlier Add, which made its attribute record. The flag matters
    // just to an export that asks for visible parts; one called with false writes the part all the
    // same.
    void Hide(int slot) { frameSet->GetPartAttributes(slot)->m_draw.m_bVisible = false; }
};

// Without a database a solid is named by slot plus one, not by part ID: the part with ID 10 is
// Part0001. Stored bytes decode to -1..1 with both -128 and 127 reaching the full value; dividing
// by 127 alone would turn -128 into -1.007874.
TEST(STLExport, FrameNamesDecodingAndSkippedParts)
{
    corvex_test::TempFolder folder("stl");
    Scene scene;
    scene.Add({{0, 1, 2, 3}}, 4, {{-128, 127, 0}}, 10);
    scene.Add({{0, 1}, {2}}, 3, {}, 11); // lines and points only: a solid without facets
    scene.Add({{0, 1, 2}}, 3, {{0, 0, -128}}, 12);
    // Slots 3 to 5 are new. Slot 3 stays empty, slot 4 gets a part without nodes or faces, and
    // slot 5 one with a node but no face set. None of them may leave a solid in the text.
    scene.frame->SetNumParts(6);                 // an empty slot is skipped
    XJPart* bare = new XJPart(XJPart::kFEMPart); // nothing to draw with
    scene.frame->SetPart(4, bare);
    XJPart* noFaces = new XJPart(XJPart::kFEMPart);
    XJDisplayNodes* nodes = new XJDisplayNodes;
    nodes->SetNodes(new XJNodes);
    nodes->GetNodes()->AddNode(XJVector(1.0f, 2.0f, 3.0f));
    noFaces->SetDisplayNodes(nodes);
    scene.frame->SetPart(5, noFaces);
    const std::string path = folder.Path("frame.stl");
    ASSERT_TRUE(XJExportFrameSTL(nullptr, scene.frame, XJString(path.c_str()), false));
    const std::string text = ReadFile(path);
    const char* n1 = "-1.000000 1.000000 0.000000";
    const char* n3 = "0.000000 0.000000 -1.000000";
    EXPECT_EQ(text, "solid Part0001\n" + Facet(n1, 0, 1, 2) + Facet(n1, 0, 2, 3) +
                        "endsolid Part0001\n"
                        "solid Part0002\nendsolid Part0002\n"
                        "solid Part0003\n" +
                        Facet(n3, 0, 1, 2) + "endsolid Part0003\n");
    // Only the target is left in the folder: the temporary file was renamed.
    EXPECT_EQ(FilesIn(folder.Dir()), std::vector<std::string>{"frame.stl"});
}

// The database knows part 11 as Bracket and has no entry for part 10, which therefore falls back
// to its number. The same scene is written twice, so the two files differ by the visibility filter
// alone.
TEST(STLExport, MetadataNamesAndHiddenParts)
{
    corvex_test::TempFolder folder("stl");
    XJDatabase database;
    XJDataFEMGeometryInfo* geometry = new XJDataFEMGeometryInfo;
    geometry->m_aiIDs.Add(1);
    XJDataFEMPartInfo* info = new XJDataFEMPartInfo;
    info->m_iID = 11;
    info->m_sName = "Bracket";
    geometry->m_apPartInfo.Add(info);
    database.GetMetaData()->m_apFEMGeometryInfo.Add(geometry);

    Scene scene;
    scene.Add({{0, 1, 2}}, 3, {{0, 0, 127}}, 10);
    scene.Add({{0, 1, 2}}, 3, {{0, 0, 127}}, 11);
    scene.Hide(0);
    const std::string all = folder.Path("all.stl");
    const std::string visible = folder.Path("visible.stl");
    ASSERT_TRUE(XJExportFrameSTL(&database, scene.frame, XJString(all.c_str()), false));
    ASSERT_TRUE(XJExportFrameSTL(&database, scene.frame, XJString(visible.c_str()), true));
    const std::string a = ReadFile(all);
    const std::string v = ReadFile(visible);
    // Searching backwards from position 0 can match at the very start or not at all, so this asks
    // whether the text begins with that line.
    EXPECT_EQ(a.rfind("solid Part0001\n", 0), 0u);
    EXPECT_EQ(Count(a, "endsolid Bracket\n"), 1);
    EXPECT_EQ(Count(v, "Part0001"), 0);
    EXPECT_EQ(v.rfind("solid Bracket\n", 0), 0u);
    EXPECT_EQ(Count(v, "facet normal"), 1);
}

// A null frame, a name of blanks and a folder that does not exist must each be refused, and no
// attempt may leave a file behind, temporary ones included.
TEST(STLExport, BadArgumentsFail)
{
    corvex_test::TempFolder folder("stl");
    Scene scene;
    scene.Add({{0, 1, 2}}, 3, {}, 1);
    EXPECT_FALSE(XJExportFrameSTL(nullptr, nullptr, XJString(folder.Path("a.stl").c_str()), false));
    EXPECT_FALSE(XJExportFrameSTL(nullptr, scene.frame, XJString("   "), false));
    EXPECT_FALSE(XJExportFrameSTL(nullptr, scene.frame,
                                  XJString(folder.Path("missing/a.stl").c_str()), false));
    EXPECT_TRUE(FilesIn(folder.Dir()).empty());
}

// The process may write no more than a given number of bytes to a file while
// it lives: a disk that fills at any point of the export.
class FileSizeLimit
{
  public:
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignored, the
    // write fails with an error instead. The signal is therefore set first. Lowering just the soft
    // limit lets the destructor raise it again without privileges.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back up before the signal handler returns, so no write can meet the low limit
    // with the default action in force.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_signal);
    }
    // A copy would restore the saved limit a second time, at whatever moment it happened to die.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
};

// A full disk must not turn into success, nor cost the file that was there.
TEST(STLExport, WriteFailureKeepsTheOldFile)
{
    corvex_test::TempFolder folder("stl");
    Scene scene;
    scene.Add({{0, 1, 2, 3, 4}}, 5, {}, 1);
    const std::string whole = folder.Path("whole.stl");
    ASSERT_TRUE(XJExportFrameSTL(nullptr, scene.frame, XJString(whole.c_str()), false));
    // The same scene always gives the same text, so the size of this unhindered export tells where
    // the later ones run out of room. More than 100 bytes keeps the four limits below apart from
    // each other.
    const rlim_t size = ReadFile(whole).size();
    ASSERT_GT(size, 100u);
    // Removed so that the folder listings below need to name keep.stl alone.
    unlink(whole.c_str());

    const std::string path = folder.Path("keep.stl");
    WriteFile(path, "old contents\n");
    // The disk fills at the start, in the middle and one byte short.
    for (rlim_t room : {rlim_t(0), rlim_t(1), size / 2, size - 1})
    {
        // The limit holds for every file the process writes, so it ends with the inner braces,
        // before any check can print. Starting from true means that the check passes just when the
        // export itself reported failure.
        bool exported = true;
        {
            FileSizeLimit limit(room);
            exported = XJExportFrameSTL(nullptr, scene.frame, XJString(path.c_str()), false);
        }
        EXPECT_FALSE(exported) << room;
        EXPECT_EQ(ReadFile(path), "old contents\n") << room;
        EXPECT_EQ(FilesIn(folder.Dir()), std::vector<std::string>{"keep.stl"}) << room;
    }
    {
        // A limit equal to the size still lets the last byte through, so this export replaces the
        // old file. The polygon of five nodes gives 5 - 2 = 3 facets.
        FileSizeLimit limit(size);
        EXPECT_TRUE(XJExportFrameSTL(nullptr, scene.frame, XJString(path.c_str()), false));
    }
    EXPECT_EQ(Count(ReadFile(path), "endfacet"), 3);
}

} // namespace test_stl_export
