// The small solid the length-curve tests walk over: 2 x 4 x 1 bricks of 10,
// node 1 + y + 5x + 15z at (10x, 10y, 10z), with one scalar "Temp" per node
// in each state "Time s" (time s). The tests choose Temp, so that the values
// along a path say where it runs and in which state.
#pragma once

#include <functional>
#include <sstream>
#include <string>

namespace program_brick_block
{
// Temp of the node at grid position (x, y) in state s (1 to states).
using Field = std::function<double(int x, int y, int s)>;

inline std::string Block(int states, const Field& temp)
{
    auto id = [](int x, int y, int z) { return 1 + y + 5 * x + 15 * z; };
    std::ostringstream t;
    t << "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n";
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 5; ++y)
                t << id(x, y, z) << " " << 10 * x << " " << 10 * y << " " << 10 * z << "\n";
    t << "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Block\"\n%NO_ID\n%MAP_NODE_IDS\n%PART_ID 1\n"
         "%HEXAHEDRONS\n";
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 4; ++y)
            t << id(x, y, 0) << " " << id(x + 1, y, 0) << " " << id(x + 1, y + 1, 0) << " "
              << id(x, y + 1, 0) << " " << id(x, y, 1) << " " << id(x + 1, y, 1) << " "
              << id(x + 1, y + 1, 1) << " " << id(x, y + 1, 1) << "\n";
    for (int s = 1; s <= states; ++s)
    {
        t << "\n*RESULTS " << s << "\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n";
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 5; ++y)
                    t << temp(x, y, s) << "\n";
    }
    t << "\n*CORVEXGEOMETRY 1\n";
    for (int s = 1; s <= states; ++s)
        t << "%STEP " << s << "\n%STEPNAME \"Time " << s << "\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n";
    t << "\n*CORVEXSTATEINFO 1\n";
    for (int s = 1; s <= states; ++s)
        t << "%STATE_ID " << s << "\n%STEP " << s << "\n%STATE_NAME \"Time " << s
          << "\"\n%REF_VALUE " << s << "\n%REF_TIME\n";
    t << "\n*CORVEXSCALAR 1\n%NAME \"Temp\"\n%RESULT_ID #1\n";
    for (int s = 1; s <= states; ++s)
        t << "%STEP " << s << "\n%STEPNAME \"Time " << s << "\"\n" << s << "\n";
    return t.str() + "\n";
}
} // namespace program_brick_block
