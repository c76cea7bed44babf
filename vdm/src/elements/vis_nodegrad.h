/* vis_nodegrad.h - gradients of a node scalar at every node of an element.
 *
 * s holds one scalar per node, x the node coordinates, g receives one
 * vector per node (zeroed first). Up to 4 nodes per edge the element's own
 * spatial derivatives are taken at each node; grid elements are swept cell
 * by cell, each linear cell giving its centre gradient to its nodes, which
 * average them (or, with normalise set, take the direction of the sum).
 * Grid nodes that no cell reaches keep the zero vector. Elements of more
 * than 4096 nodes are beyond the work arrays and get nothing written.
 */
#ifndef VIS_NODEGRAD_H
#define VIS_NODEGRAD_H

void vis_ElemNodeGrad3Df(int shape, int maxi, int maxj, int maxk, const float s[],
                         const float x[][3], int normalise, float g[][3]);
/* Polygons (shape 8) take a closed node list, the last node repeating the
   first; each fan triangle's apex at the centroid carries the mean of the
   corner values. */
void vis_ElemNodeGrad2Df(int shape, int maxi, int maxj, const float s[], const float x[][3],
                         int normalise, float g[][3]);
void vis_LineNodeGradf(int maxi, const float s[], const float x[][3], int normalise,
                       float g[][3]);

#endif
