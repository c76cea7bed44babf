// A generated model for the particle-trace tests: one hexahedron from 0 to
// 10 on every axis with a uniform velocity at every node and, when asked, a
// pressure equal to x.
#pragma once

#include <string>

namespace particle_block
{
inline std::string BlockText(bool withPressure, const char* velocity = "1 0 0")
{
    std::string text = "*XJF-1.00\n\n*NODES 1\n"
                       "0 0 0\n10 0 0\n10 10 0\n0 10 0\n0 0 10\n10 0 10\n10 10 10\n0 10 10\n\n"
                       "*ELEMENTS 1\n%NODES #1\n%NAME \"Block\"\n%NO_ID\n%MAP_NODE_INDICES\n"
                       "%PART_ID 1\n%HEXAHEDRONS\n1 2 3 4 5 6 7 8\n\n"
                       "*RESULTS 1\n%NO_ID\n%DIMENSION 3\n%PER_NODE #1\n";
    for (int i = 0; i < 8; ++i)
        text += std::string(velocity) + "\n";
    text += "\n";
    if (withPressure)
        text += "*RESULTS 2\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n0\n10\n10\n0\n0\n10\n10\n0\n\n";
    text += "*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \"Time 1\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n\n"
            "*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Time 1\"\n%REF_VALUE 1\n"
            "%REF_TIME\n\n"
            "*CORVEXVECTOR 1\n%NAME \"Velocity\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Time 1\"\n"
            "1\n\n";
    if (withPressure)
        text += "*CORVEXSCALAR 1\n%NAME \"Pressure\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Time "
                "1\"\n2\n\n";
    return text;
}
} // namespace particle_block
