// The model check puts the index of the failing element into its result
// record for the faults it reports itself, as for the faults it records.
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_model.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace test_model_check_element
{
using kittest::ReportCapture;

// three unit hexahedra along x, nodes 4i+1..4i+4 at x = i; element e has
// id 100 + e and class 1 (solid), no references
vis_Connect* hexRow()
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 16, 3);
    // Corners of a unit square in y and z, in counterclockwise order seen from positive x. Joining
    // the square at x = i to the one at i + 1 gives each element a positive volume.
    const double sq[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
        {
            const double x[3] = {(double)i, sq[j][0], sq[j][1]};
            vis_ConnectSetCoordsdv(c, 4 * i + j + 1, x);
        }
    for (int e = 1; e <= 3; e++)
    {
        // Neighbours share four nodes: element 2 has b = 4 and uses nodes 5 to 12, element 3 uses
        // 9 to 16.
        const int b = 4 * (e - 1);
        const int ix[8] = {b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7, b + 8};
        vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
        vis_ConnectSetElemNode(c, e, ix);
        vis_ConnectSetElemAssoc(c, 0, e, 1);
        vis_ConnectSetElemAssoc(c, 10, e, 100 + e);
    }
    return c;
}

TEST(KitModelCheck, FailingElementIndexInTheRecordForEveryFault)
{
    struct Case
    {
        const char* what;
        std::function<void(vis_Connect*)> damage;
        int code;
        std::string text;
        // Index expected under key 4 of the record, 0 for the sound mesh.
        int element;
    };
    const std::vector<Case> cases = {
        {"sound mesh", [](vis_Connect*) {}, 0, "", 0},
        {"node outside the mesh",
         [](vis_Connect* c)
         {
             // The regular list of element 2 with node 12 replaced by 99, while the mesh has only
             // 16 nodes.
             const int ix[8] = {5, 6, 7, 8, 9, 10, 11, 99};
             vis_ConnectSetElemNode(c, 2, ix);
         },
         SYS_ERROR_OPERATION, "Element node connectivity", 2},
        {"inverted element",
         [](vis_Connect* c)
         {
             // Element 3 with its two faces exchanged, so the nodes are valid but the volume is
             // negative.
             const int ix[8] = {13, 14, 15, 16, 9, 10, 11, 12};
             vis_ConnectSetElemNode(c, 3, ix);
         },
         SYS_ERROR_VALUE, "Element negative or zero Jacobian", 3},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        ReportCapture cap;
        vis_Connect* c = hexRow();
        k.damage(c);
        vis_Model* m = vis_ModelBegin();
        vis_ModelSetObject(m, VIS_CONNECT, c);
        // Without this parameter the Jacobian is not checked and the inverted element would pass.
        vis_ModelSetParami(m, 1, 1);
        // Both start at values that no case expects, so the check has to write them even for the
        // sound mesh.
        int flag = 1, element = -1;
        vis_ModelCheck(m, &flag);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(vis_ModelError(m), k.code);
        vis_ModelGetInteger(m, 4, &element);
        EXPECT_EQ(element, k.element);
        if (k.code)
        {
            // The first report names the fault and the second the element, for example index 2
            // with id 102.
            ASSERT_EQ(cap.reports().size(), 2u);
            EXPECT_EQ(cap.reports()[0].text, k.text);
            EXPECT_EQ(cap.reports()[1].text, "Element index= " + std::to_string(k.element) +
                                                 ", id= " + std::to_string(100 + k.element));
        }
        else
            EXPECT_TRUE(cap.reports().empty());
        vis_ModelEnd(m);
        // The model does not end the mesh in vis_ModelEnd, so the test does so once the model is
        // gone.
        vis_ConnectEnd(c);
    }
}
} // namespace test_model_check_element
