// ASCII STL of a computed iso surface or iso volume: one solid per part
// that has polygons, named by its 1-based number, read back with the
// program's own STL reader.
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"
#include "XJOIFSReaderSTL.h"
#include "XJOPart.h"
#include "XJOSTLExport.h"
#include "XJOStringArray.h"

#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_stl_export_iso
{

// A part of the given polygons over nodes at (i, 2 i, 0), each polygon
// with the stored normal (0, 0, 127).
XJPart* MakePart(const std::vector<std::vector<int>>& polygons, int numNodes)
{
    XJPartIFS* ifs = new XJPartIFS;
    for (const auto& p : polygons)
        ifs->AddGrowPolygon(p.data(), static_cast<unsigned char>(p.size()), 0);
    ifs->ComputeNumNodesPerPolygon();
    XJDisplayNodes* nodes = new XJDisplayNodes;
    XJNodes* n = new XJNodes;
    for (int i = 0; i < numNodes; ++i)
        n->AddNode(XJVector(float(i), float(2 * i), 0.0f));
    nodes->SetNodes(n);
    nodes->AllocatePolygonNormals(int(polygons.size()));
    for (size_t j = 0; j < polygons.size(); ++j)
        for (int k = 0; k < 3; ++k)
            nodes->GetPolygonNormals()->GetNormals()[3 * j + k] = k == 2 ? 127 : 0;
    XJPart* part = new XJPart(XJPart::kFEMPart);
    part->SetPartIFS(ifs);
    part->SetDisplayNodes(nodes);
    return part;
}

// Parts 1 (a quad) and 3 (a triangle) have polygons; part 2 has nodes
// but no face set and gives no solid, while part 3 keeps its number.
void Fill(XJDisplayDerivedObject& object)
{
    ASSERT_EQ(object.AddPart(MakePart({{0, 1, 2, 3}}, 4)), 0);
    XJPart* bare = new XJPart(XJPart::kFEMPart);
    XJDisplayNodes* nodes = new XJDisplayNodes;
    nodes->SetNodes(new XJNodes);
    nodes->GetNodes()->AddNode(XJVector(1.0f, 2.0f, 3.0f));
    bare->SetDisplayNodes(nodes);
    ASSERT_EQ(object.AddPart(bare), 1);
    ASSERT_EQ(object.AddPart(MakePart({{2, 0, 1}}, 3)), 2);
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(STLExportIso, EveryPartWithPolygonsBecomesANumberedSolid)
{
    corvex_test::TempFolder folder("stliso");
    XJDisplayIsoSurface surface;
    Fill(surface);
    XJDisplayIsoVolume volume;
    Fill(volume);
    struct Case
    {
        const char* name;
        bool (*write)(const XJDisplayDerivedObject&, const XJString&);
        const XJDisplayDerivedObject* object;
    };
    const Case cases[] = {
        {"surface.stl",
         [](const XJDisplayDerivedObject& o, const XJString& f)
         { return XJExportIsoSurfaceSTL(static_cast<const XJDisplayIsoSurface&>(o), f); },
         &surface},
        {"volume.stl",
         [](const XJDisplayDerivedObject& o, const XJString& f)
         { return XJExportIsoVolumeSTL(static_cast<const XJDisplayIsoVolume&>(o), f); },
         &volume},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path(c.name);
        ASSERT_TRUE(c.write(*c.object, XJString(path.c_str())));
        const std::string text = ReadText(path);
        EXPECT_EQ(text.rfind("solid Part0001\n", 0), 0u);
        EXPECT_NE(text.find("endsolid Part0001\nsolid Part0003\n"), std::string::npos);
        EXPECT_EQ(text.find("Part0002"), std::string::npos);
        EXPECT_NE(text.find(" facet normal 0.000000 0.000000 1.000000\n"), std::string::npos);

        XJIFSReaderSTL reader;
        ASSERT_TRUE(reader.Init(path.c_str()));
        XJStringArray names;
        XJPartIFSPArray faceSets;
        ASSERT_TRUE(reader.GetIFS(faceSets, &names));
        ASSERT_EQ(faceSets.GetNumItems(), 2);
        EXPECT_STREQ(~names[0], "Part0001");
        EXPECT_STREQ(~names[1], "Part0003");
        // The quad as a fan of two triangles, the triangle as itself.
        EXPECT_EQ(faceSets[0]->GetNumPolygons(), 2);
        EXPECT_EQ(faceSets[1]->GetNumPolygons(), 1);
        XJNodesPArray nodes;
        ASSERT_TRUE(reader.GetNodes(nodes));
        ASSERT_EQ(nodes.GetNumItems(), 2);
        // The second solid's first corner is node 2 of its part: (2, 4, 0).
        const XJPartIFS& triangle = *faceSets[1];
        const XJVector corner = nodes[1]->GetCoordinates()[triangle.GetPolygonNodes(0)[0]];
        EXPECT_FLOAT_EQ(corner.x, 2.0f);
        EXPECT_FLOAT_EQ(corner.y, 4.0f);
        EXPECT_FLOAT_EQ(corner.z, 0.0f);
    }
}

TEST(STLExportIso, ABlankNameOrAFolderThatIsNotThereFails)
{
    corvex_test::TempFolder folder("stliso");
    XJDisplayIsoSurface surface;
    Fill(surface);
    XJDisplayIsoVolume volume;
    Fill(volume);
    for (const std::string& name : {std::string(" \t"), folder.Path("missing/iso.stl")})
    {
        EXPECT_FALSE(XJExportIsoSurfaceSTL(surface, XJString(name.c_str())));
        EXPECT_FALSE(XJExportIsoVolumeSTL(volume, XJString(name.c_str())));
    }
    // An object without parts still gives a file, an empty one.
    XJDisplayIsoSurface empty;
    const std::string path = folder.Path("empty.stl");
    EXPECT_TRUE(XJExportIsoSurfaceSTL(empty, XJString(path.c_str())));
    EXPECT_EQ(ReadText(path), "");
}

} // namespace test_stl_export_iso
