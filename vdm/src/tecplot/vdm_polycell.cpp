/*
 * Works out which standard shape the faces around a cell form, one face at a time.
 * vdm_PolyCellAddFace keeps an undecided cell's face sizes and nodes, and falls back to a bare
 * count in state 8 (polygon) or 9 (polyhedron) once no standard solid can fit. After the last face
 * vdm_PolyCellClassify turns the records into final shapes and counts, which vdm_PolyCellInq
 * reads. Cells count from 1, so both arrays need room for one more than there are.
 * vdm_TriOrderReversed stands apart and only compares node order.
 */
#include "vdm_polycell.h"

#include <stdint.h>
#include <string.h>

namespace vdm_polycellimpl
{
// The count shares bytes 0..3 with the first four face sizes; memcpy reads it from a byte array
// without int alignment.
int32_t countWord(const unsigned char* r)
{
    int32_t c;
    memcpy(&c, r, 4);
    return c;
}

void setCount(unsigned char* r, int32_t c)
{
    memcpy(r, &c, 4);
}

int numFaces(const unsigned char* r)
{
    int f = 0;
    while (f < 6 && r[f])
        f++;
    return f;
}

// Each face counts its nodes plus one. The old sizes are summed before setCount overwrites the
// first four: faces of 3 and 3 with a new one of 5 give 4 + 4 + 6 = 14.
void becomePolyhedron(unsigned char* r, int n)
{
    int32_t c = n + 1;
    for (int f = 0; f < 6 && r[f]; f++)
        c += r[f] + 1;
    setCount(r, c);
    r[6] = 9;
}

bool contains(const int* list, int n, int node)
{
    for (int i = 0; i < n; i++)
        if (list[i] == node)
            return true;
    return false;
}
} // namespace vdm_polycellimpl

void vdm_PolyCellAddFace(int* stores, unsigned char* records, int cell, int n, const int nodes[])
{
    unsigned char* r = records + (size_t)VDM_POLYCELL_RECORD * cell;
    int* store = stores + (size_t)VDM_POLYCELL_STORE * cell;
    if (n <= 0)
        return;
    if (r[6] == 9)
    {
        vdm_polycellimpl::setCount(r, vdm_polycellimpl::countWord(r) + n + 1);
        return;
    }
    // A polygon's faces are its edges, so state 8 counts faces, not nodes.
    if (r[6] == 8)
    {
        vdm_polycellimpl::setCount(r, vdm_polycellimpl::countWord(r) + 1);
        return;
    }
    if (n == 2)
    {
        r[6] = 8;
        vdm_polycellimpl::setCount(r, 1);
        return;
    }
    if (n > 4 || n < 3)
    {
        vdm_polycellimpl::becomePolyhedron(r, n);
        return;
    }
    int nf = vdm_polycellimpl::numFaces(r);
    // Six sizes fill bytes 0..5, and no standard solid has a seventh face.
    if (nf >= 6)
    {
        vdm_polycellimpl::becomePolyhedron(r, n);
        return;
    }
    /* the node store holds the first five faces */
    int stored = 0;
    int nstoredfaces = nf < 5 ? nf : 5;
    for (int f = 0; f < nstoredfaces; f++)
    {
        int common = 0;
        for (int i = 0; i < n; i++)
            common += vdm_polycellimpl::contains(store + stored, r[f], nodes[i]);
        // Two faces of a tetrahedron, pyramid, wedge or hexahedron share at most an edge, that is
        // two nodes.
        if (common >= 3)
        {
            vdm_polycellimpl::becomePolyhedron(r, n);
            return;
        }
        stored += r[f];
    }
    int distinct = r[7];
    for (int i = 0; i < n; i++)
    {
        if (vdm_polycellimpl::contains(nodes, i, nodes[i]))
        {
            vdm_polycellimpl::becomePolyhedron(r, n);
            return;
        }
        if (!vdm_polycellimpl::contains(store, stored, nodes[i]))
        {
            // Eight nodes, those of a hexahedron, are the limit. The tally reaches r[7] only after
            // every test has passed.
            if (distinct == 8)
            {
                vdm_polycellimpl::becomePolyhedron(r, n);
                return;
            }
            distinct++;
        }
    }
    int tri = 0, quad = 0;
    for (int f = 0; f < nf; f++)
    {
        tri += r[f] == 3;
        quad += r[f] == 4;
    }
    if ((n == 3 && tri >= 4) || (n == 4 && quad >= 6))
    {
        vdm_polycellimpl::becomePolyhedron(r, n);
        return;
    }
    r[7] = (unsigned char)distinct;
    r[nf] = (unsigned char)n;
    if (nf < 5)
        memcpy(store + stored, nodes, sizeof(int) * (size_t)n);
}

// Run it once, after the last face: for a recognised solid the count word becomes 0, which wipes
// the face sizes, and a second run would find no faces and answer 9.
void vdm_PolyCellClassify(int* stores, unsigned char* records, int numcell)
{
    for (int cell = 1; cell <= numcell; cell++)
    {
        unsigned char* r = records + (size_t)VDM_POLYCELL_RECORD * cell;
        const int* store = stores + (size_t)VDM_POLYCELL_STORE * cell;
        if (r[6] == 9)
            continue;
        if (r[6] == 8)
        {
            int32_t c = vdm_polycellimpl::countWord(r);
            if (c == 3 || c == 4)
            {
                r[6] = (unsigned char)(c == 3 ? 2 : 3);
                vdm_polycellimpl::setCount(r, 0);
            }
            else
                vdm_polycellimpl::setCount(r, c + 1);
            continue;
        }
        int t = 0, q = 0, f = 0, d = r[7];
        int sum = 0, sum1 = 0;
        bool s = false;
        for (; f < 6 && r[f]; f++)
        {
            t += r[f] == 3;
            q += r[f] == 4;
            s = r[f] == 2;
            sum += r[f];
            sum1 += r[f] + 1;
        }
        int shape;
        // Face and node counts must both agree: four triangles over five nodes are no tetrahedron
        // and end as 9.
        if (t == 4 && q == 0 && d == 4 && !s)
            shape = 4;
        else if (t == 2 && q == 3 && d == 6 && !s)
        {
            /* the two end triangles of a wedge share no node */
            const int* tris[2] = {NULL, NULL};
            int k = 0, off = 0;
            for (int i = 0; i < f && i < 5; i++)
            {
                if (r[i] == 3 && k < 2)
                    tris[k++] = store + off;
                off += r[i];
            }
            bool shared = false;
            if (k == 2)
                for (int i = 0; i < 3; i++)
                    shared = shared || vdm_polycellimpl::contains(tris[1], 3, tris[0][i]);
            shape = shared ? 9 : 6;
        }
        else if (t == 4 && q == 1 && d == 5 && !s)
            shape = 5;
        else if (t == 0 && q == 6 && d == 8 && !s)
            shape = 7;
        else if (f == 3 && s && d == 3)
            shape = 2;
        else if (f == 4 && s && d == 4)
            shape = 3;
        else
            shape = s ? 8 : 9;
        int32_t count = 0;
        if (shape == 8)
            count = sum;
        else if (shape == 9)
            count = sum1;
        vdm_polycellimpl::setCount(r, count);
        r[6] = (unsigned char)shape;
    }
}

void vdm_PolyCellInq(const unsigned char* records, int cell, int* shape, int* count)
{
    const unsigned char* r = records + (size_t)VDM_POLYCELL_RECORD * cell;
    *shape = (signed char)r[6];
    *count = vdm_polycellimpl::countWord(r);
}

// Finds the first two different ids of the three; fewer than two give 0. For a, b, c = 5, 6, 7 the
// list 6 9 5 meets b then a and gives 1, while 9 7 7 5 meets c then a and gives 0.
int vdm_TriOrderReversed(int n, const int list[], int a, int b, int c)
{
    // a flag of its own: 0 is a valid node id, so it cannot mark "none met yet"
    bool met = false;
    int first = 0;
    for (int i = 0; i < n; i++)
    {
        int v = list[i];
        if (v != a && v != b && v != c)
            continue;
        if (!met)
        {
            met = true;
            first = v;
            continue;
        }
        if (v == first)
            continue;
        return (first == b && v == a) || (first == c && v == b) || (first == a && v == c);
    }
    return 0;
}
