/* vis_intrule.h - integration rules: the natural coordinates and weight
 * factors of each point of an element's rule.
 *
 * A point's weight is the product of its factors (one per natural
 * direction written); callers multiply it by the Jacobian determinant.
 * Kinds of the line and surface rules: 1 Gauss, 2 rules through the ends or
 * corners (Lobatto, nodal), any other kind equally spaced Simpson points on
 * lines. Unsupported counts leave the outputs alone, apart from the fixed
 * factors of the triangle (0.5) and tetrahedron (1, 1/6) rules. Pyramid
 * rules live in the pyramid's cube coordinates: integrate with the factor
 * ((1 - z)/2)^2.
 */
#ifndef VIS_INTRULE_H
#define VIS_INTRULE_H

void vis_GaussPoint(int kind, int i, int n, double* x, double* w);
void vis_SurfGaussPoint(int kind, int shape, int i, int n, double xy[2], double w[2]);
void vis_SolidGaussPoint(int shape, int i, int n, double xyz[3], double w[3]);
/* n = 1, 3, -3 (edge midpoints), 4, 6, 7. */
void vis_TriGaussPoint(int i, int n, double xy[2], double w[2]);
/* n = 1, 4, 5, 11. */
void vis_TetGaussPoint(int i, int n, double xyz[3], double w[3]);
/* n = 1, 5, 8, 13, 27. */
void vis_PyrGaussPoint(int i, int n, double xyz[3], double w[3]);

/* Point count of rule i (1 to 4; 1 to 2 for kind 2). A polygon's rule i has
   i - 1 points. Other indices, kinds and shapes leave n alone. */
void vis_SurfRuleNum(int kind, int i, int shape, int* n);
void vis_SolidRuleNum(int i, int shape, int* n);

#endif
