// A block of one hexahedron from 0 to 10 with two scalars, Pressure = x
// and Height = z, as an XJF text file: a model to cut and to take
// iso-surfaces of.
#ifndef PROGRAM_TWO_SCALAR_BLOCK_H
#define PROGRAM_TWO_SCALAR_BLOCK_H

namespace program_two_scalar_block
{
const char* const kTwoScalarBlock =
    "*XJF-1.00\n\n*NODES 1\n"
    "0 0 0\n10 0 0\n10 10 0\n0 10 0\n0 0 10\n10 0 10\n10 10 10\n0 10 10\n\n"
    "*ELEMENTS 1\n%NODES #1\n%NAME \"Block\"\n%NO_ID\n%MAP_NODE_INDICES\n"
    "%PART_ID 1\n%HEXAHEDRONS\n1 2 3 4 5 6 7 8\n\n"
    "*RESULTS 1\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n0\n10\n10\n0\n0\n10\n10\n0\n\n"
    "*RESULTS 2\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n0\n0\n0\n0\n10\n10\n10\n10\n\n"
    "*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \"Time 1\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n\n"
    "*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Time 1\"\n%REF_VALUE 1\n"
    "%REF_TIME\n\n"
    "*CORVEXSCALAR 1\n%NAME \"Pressure\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Time 1\"\n1\n\n"
    "*CORVEXSCALAR 2\n%NAME \"Height\"\n%RESULT_ID #2\n%STEP 1\n%STEPNAME \"Time 1\"\n2\n\n";
} // namespace program_two_scalar_block

#endif
