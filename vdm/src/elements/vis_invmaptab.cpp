/* vis_invmaptab.cpp - start points and bounds of the Newton inverse maps. */
#include "vis_invmaptab.h"

namespace vis_invmaptab
{
const double third = 1.0 / 3.0;
/* start, lower bound, upper bound */
const double table[8][3][3] = {
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {{0, 0, 0}, {-1, 0, 0}, {1, 0, 0}},
    {{third, third, 0}, {0, 0, 0}, {1, 1, 0}},
    {{0, 0, 0}, {-1, -1, 0}, {1, 1, 0}},
    {{0.25, 0.25, 0.25}, {0, 0, 0}, {1, 1, 1}},
    /* The pyramid's functions run z from -1, so the whole height is inside. */
    {{0, 0, third}, {-1, -1, -1}, {1, 1, 1}},
    {{third, third, 0}, {0, 0, -1}, {1, 1, 1}},
    {{0, 0, 0}, {-1, -1, -1}, {1, 1, 1}},
};
} // namespace vis_invmaptab

void vis_ShapeInvMapStartf(int shape, float start[3], float lo[3], float hi[3])
{
    const double(*row)[3] = vis_invmaptab::table[(shape >= 0 && shape < 8) ? shape : 0];
    for (int d = 0; d < 3; d++)
    {
        start[d] = (float)row[0][d];
        lo[d] = (float)(row[1][d] - 1e-5);
        hi[d] = (float)(row[2][d] + 1e-5);
    }
}
