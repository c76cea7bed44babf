/* vis_intruletab.h - the stored one-dimensional rules. Internal to the
 * element library. Row n holds the n points and n weights of the n-point
 * rule; rows outside a rule's range are zero. */
#ifndef VIS_INTRULETAB_H
#define VIS_INTRULETAB_H

namespace vis_intruletab
{
extern const double gauss[9][2][10];    /* Gauss-Legendre, n = 1..8 */
extern const double lobatto[11][2][10]; /* Gauss-Lobatto, n = 2..10 */
} // namespace vis_intruletab

#endif
