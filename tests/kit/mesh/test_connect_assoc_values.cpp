// Association values given a run at a time against the same values given
// one call each: the same values read back, the same user-id lookups and
// the same refusals.
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_connect_assoc_values
{
// The number of nodes and also of elements. Cases that start at 38 or 39 depend on it to reach the
// end of the mesh or to run one past it.
const int kCount = 40;

// Builds a closed ring of two-node lines. Element e joins node e to the next one, and 40 % 40 + 1
// = 1 brings the last line back to node 1. The caller must end the mesh.
vis_Connect* makeMesh()
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, kCount, kCount);
    for (int i = 1; i <= kCount; i++)
    {
        const float x[3] = {(float)i, 0.f, 0.f};
        vis_ConnectSetCoords(c, i, x);
    }
    for (int e = 1; e <= kCount; e++)
    {
        vis_ConnectSetTopology(c, e, SYS_SHAPE_LINE, 2, 0, 0);
        const int ix[2] = {e, e % kCount + 1};
        vis_ConnectSetElemNode(c, e, ix);
    }
    return c;
}

// What one way of setting leaves behind: the values read back, the nodes or elements found from
// those values, the reports in order, and the final error code.
struct Seen
{
    std::vector<int> values, lookups;
    std::vector<std::string> reports;
    int error = 0;
    bool operator==(const Seen& o) const
    {
        return values == o.values && lookups == o.lookups && reports == o.reports &&
               error == o.error;
    }
};
} // namespace test_connect_assoc_values

using namespace test_connect_assoc_values;

// Each case runs on two new meshes, first with one call for the whole run and then with a call per
// value. The single calls serve as the reference, so no expected numbers are written down.
TEST(KitConnectAssocValues, RunsGiveWhatSingleCallsGive)
{
    struct Case
    {
        const char* what;
        bool nodes;
        // The value aids[k] goes to node or element first + k. With first = 39 and three values,
        // the last one is meant for 41, one past the mesh.
        int type, first;
        std::vector<int> aids;
    } cases[] = {
        {"node labels from the first", true, 10, 1, {101, 102, 103, 104, 105}},
        {"node labels amid", true, 10, 7, {7000, 7001, 9, 7003}},
        {"a negative node label refused in its turn", true, 10, 3, {300, -4, 302}},
        {"element labels past the last set", false, 10, 38, {1, 2, 3}},
        {"element parts, wide values", false, 3, 2, {1, 100000, 1, 70000}},
        {"an unknown type", false, 45, 1, {1, 2}},
        {"a first number below 1", true, 10, 0, {5, 6}},
        {"node kinds all alike, as a mesh file gives them", true, 0, 1, std::vector<int>(kCount, 1)},
        {"node kinds of another value amid", true, 0, 5, {3, 3, 3, 3}},
        {"element parts all alike", false, 3, 1, std::vector<int>(kCount, 7)},
        {"element parts alike from amid", false, 3, 20, {9, 9, 9}},
        {"wide values alike past the last set", false, 2, 39, {100000, 100000, 100000}},
    };
    for (const Case& c : cases)
    {
        Seen seen[2];
        for (int way = 0; way < 2; way++)
        {
            vis_Connect* m = makeMesh();
            /* a lookup first, so that the runs meet a user-id table made */
            int before = -1;
            if (c.nodes)
                vis_ConnectNodeIndex(m, 1, &before);
            else
                vis_ConnectElemIndex(m, 1, &before);
            // Made after the warming lookup, so that only reports from the calls under comparison
            // are gathered.
            kittest::ReportCapture capture;
            const int n = (int)c.aids.size();
            if (way == 0)
            {
                if (c.nodes)
                    vis_ConnectSetNodeAssocValues(m, c.type, c.first, n, c.aids.data());
                else
                    vis_ConnectSetElemAssocValues(m, c.type, c.first, n, c.aids.data());
            }
            else
                for (int k = 0; k < n; k++)
                {
                    if (c.nodes)
                        vis_ConnectSetNodeAssoc(m, c.type, c.first + k, c.aids[k]);
                    else
                        vis_ConnectSetElemAssoc(m, c.type, c.first + k, c.aids[k]);
                }
            for (const kittest::Report& r : capture.reports())
                seen[way].reports.push_back(r.name + ": " + r.text);
            seen[way].error = vis_ConnectError(m);
            // An unknown type such as 45 cannot be read back, so type 10 is read in its place; a
            // value that strayed into it in one way only would show as a difference.
            const int type = c.type >= 0 && c.type <= 44 ? c.type : 10;
            for (int i = 1; i <= kCount; i++)
            {
                int v = 0;
                if (c.nodes)
                    vis_ConnectNodeAssoc(m, type, 1, &i, &v);
                else
                    vis_ConnectElemAssoc(m, type, 1, &i, &v);
                seen[way].values.push_back(v);
            }
            for (int aid : c.aids)
            {
                int index = -1;
                if (c.nodes)
                    vis_ConnectNodeIndex(m, aid, &index);
                else
                    vis_ConnectElemIndex(m, aid, &index);
                // A value that was refused or occurs several times is looked up as well, so both
                // ways must agree on what is found for it.
                seen[way].lookups.push_back(index);
            }
            vis_ConnectEnd(m);
        }
        // The first comparison covers lookups and error codes too. The next two repeat part of it
        // because they print the differing values and reports when they fail.
        EXPECT_TRUE(seen[0] == seen[1]) << c.what;
        EXPECT_EQ(seen[0].values, seen[1].values) << c.what;
        EXPECT_EQ(seen[0].reports, seen[1].reports) << c.what;
    }
}
