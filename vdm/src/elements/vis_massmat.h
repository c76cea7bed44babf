/* vis_massmat.h - products with and solves by the consistent mass matrix
 * M(j, k) = integral of Nj Nk of one element, for ncomp components at once.
 *
 * Node arrays hold ncomp values per node, node after node. Lines take up to
 * 4 nodes (0 stands for 2), surface elements 16 and solids 64; a larger
 * element gets zeros. ncomp of 0 or less writes nothing. A solve whose
 * matrix factorises as singular (its rule has fewer points than the element
 * has nodes: the 15-node wedge, cubic surfaces and solids) writes zeros.
 */
#ifndef VIS_MASSMAT_H
#define VIS_MASSMAT_H

void vis_LineMassMult(int n, const double* coords, int ncomp, const double* f, double* out);
void vis_LineMassSolve(int n, const double* coords, int ncomp, const double* b, double* x);
/* Triangle or quadrilateral. */
void vis_SurfMassMult(int shape, int maxi, int maxj, const double* coords, int ncomp,
                      const double* f, double* out);
void vis_SurfMassSolve(int shape, int maxi, int maxj, const double* coords, int ncomp,
                       const double* b, double* x);
/* Consistent nodal values of an intensity given per node along a line of
   n nodes (0 stands for 2): an (n - 1)-point rule over the line's shape
   functions, ncomp per node. */
void vis_LineNodalLoads(int n, const double* coords, int ncomp, const double* values,
                        double* out);
/* Consistent nodal values of a load given per node over a face of its own
   shape (triangle or quadrilateral): the integral of each node's shape
   function times the interpolated load, ncomp per node; out is zeroed. */
void vis_ElemFaceLoadNodal(int shape, int maxi, int maxj, const double* coords, int ncomp,
                           const double* values, double* out);
/* Tetrahedron, pyramid, wedge or hexahedron. */
void vis_SolidMassMult(int shape, int maxi, int maxj, int maxk, const double* coords, int ncomp,
                       const double* f, double* out);
void vis_SolidMassSolve(int shape, int maxi, int maxj, int maxk, const double* coords, int ncomp,
                        const double* b, double* x);

#endif
