/*
 * Copies rows of node data through index maps, rebuilds connectivities from faces or edges given
 * one at a time, and splits point or id sequences into closed loops. vis_ElemAddFace chooses a
 * helper by shape, and the whole state between its calls lives in the caller's conn: zero is an
 * unknown entry, and negative values mark waiting ids or pieces of a polygon. The array must
 * therefore start as zeros and stay untouched until it is complete. vis_ElemToPolyhedron uses the
 * same path to write its list, sizing it beforehand so that the last face ends exactly on the last
 * entry. The permute and loop routines are thin wrappers that share one template each.
 */
#include "vis_rewrite.h"

#include "vis_shape.h"
#include "vut_array.h"

#include <algorithm>
#include <string.h>

namespace vis_rewrite_detail
{
template <typename T>
void permuteRows(int flag, int n, int ncomp, const int map[], T* a, T* b)
{
    if (n <= 0 || ncomp <= 0)
        return;
    if (!map)
    {
        // Without a map the two arrays may overlap, hence memmove. The length is widened to long
        // before multiplying, so large row counts do not overflow int where long is wider.
        long len = (long)n * ncomp;
        if (flag)
            memmove(a, b, len * sizeof(T));
        else
            memmove(b, a, len * sizeof(T));
        return;
    }
    for (int i = 0; i < n; i++)
    {
        // The map names rows, not single values: with ncomp = 3 and map[1] = 4, elements 3 to 5 of
        // a pair with elements 12 to 14 of b. Rows go through memcpy, so a and b must be separate
        // arrays here.
        T* ra = a + (long)i * ncomp;
        T* rb = b + (long)map[i] * ncomp;
        // When writing to b, rows the map does not name keep their values, and if two entries name
        // the same row the later one wins.
        if (flag)
            memcpy(ra, rb, ncomp * sizeof(T));
        else
            memcpy(rb, ra, ncomp * sizeof(T));
    }
}

// Plain bytes carry an int or a float bit for bit, without converting it.
struct Word
{
    unsigned char b[4];
};

// Returns the first match or -1. Zeros and negated ids are compared like any other value, so a
// waiting id is not found under its positive form.
int find(const int* list, int n, int id)
{
    for (int i = 0; i < n; i++)
        if (list[i] == id)
            return i;
    return -1;
}

/* Places, for every known corner of one layer that a lateral face holds,
   the corner of the other layer joined to it: its neighbour in the face's
   cycle that is not in its own layer. Layers are ncorner entries apart. */
void placeAcross(int count, const int face[], int ncorner, int conn[])
{
    // Take conn = 1 2 3 4 0 0 0 0 and the face 1 2 6 5. Corner 1 has neighbours 5 and 2; 2 is in
    // its layer, so 5 goes to entry 4. Corner 2 then puts 6 in entry 5. Both neighbours are tried,
    // so the face may run in either direction.
    for (int k = 0; k < count; k++)
    {
        int p = find(conn, 2 * ncorner, face[k]);
        if (p < 0)
            continue;
        int layer = p < ncorner ? 0 : ncorner;
        int across = p < ncorner ? p + ncorner : p - ncorner;
        int nb[2] = {face[(k + count - 1) % count], face[(k + 1) % count]};
        for (int s = 0; s < 2; s++)
        {
            int other = nb[1 - s];
            int q = find(conn, 2 * ncorner, other);
            // An id not yet in conn gives q = -1, which fails the first test for both layers.
            bool sameLayer = q >= layer && q < layer + ncorner;
            /* the other neighbour in this layer leaves nb[s] as the partner */
            if (sameLayer && conn[across] <= 0 && find(conn, 2 * ncorner, nb[s]) < 0)
                conn[across] = nb[s];
        }
    }
}

void addHex(int count, const int face[], int conn[])
{
    if (count != 4)
        return;
    // The first quadrilateral becomes entries 0 to 3 in its own order. The face opposite to it
    // shares no corner with it, so it adds nothing when it comes second; the lateral faces supply
    // entries 4 to 7.
    if (conn[0] <= 0)
    {
        for (int i = 0; i < 4; i++)
            conn[i] = face[i];
        return;
    }
    placeAcross(4, face, 4, conn);
}

void addTet(int count, const int face[], int conn[])
{
    if (count != 3)
        return;
    if (conn[0] <= 0)
    {
        for (int i = 0; i < 3; i++)
            conn[i] = face[i];
        return;
    }
    // The id that is not in the base is the apex; a repeat of the base face changes nothing.
    for (int i = 0; i < 3; i++)
        if (find(conn, 3, face[i]) < 0)
            conn[3] = face[i];
}

/* A triangle that comes before the base waits, negated, in entries 0 to 2:
   the base then tells its apex. */
void addPyramid(int count, const int face[], int conn[])
{
    if (count == 4)
    {
        if (conn[0] > 0)
            return;
        // The waiting ids are saved before the base overwrites entries 0 to 3. With -1 -2 -5
        // waiting, the base 1 2 3 4 leaves 5 as the one id not on it, so entry 4 becomes 5.
        int pending[3] = {-conn[0], -conn[1], -conn[2]};
        bool waiting = conn[0] < 0;
        for (int i = 0; i < 4; i++)
            conn[i] = face[i];
        if (waiting)
            for (int i = 0; i < 3; i++)
                if (find(face, 4, pending[i]) < 0)
                    conn[4] = pending[i];
        return;
    }
    if (count != 3)
        return;
    if (conn[0] > 0)
    {
        for (int i = 0; i < 3; i++)
            if (find(conn, 4, face[i]) < 0)
                conn[4] = face[i];
    }
    else if (conn[0] == 0)
    {
        // Negation keeps the entries from counting as known. A second triangle arriving before the
        // base finds conn[0] negative and is ignored, as one triangle is enough.
        for (int i = 0; i < 3; i++)
            conn[i] = -face[i];
    }
}

/* The wedge's first face, if a quadrilateral, cannot tell its vertical
   edges from its triangle edges: it is placed on a guess (edge 0-1 on the
   bottom) and turned a quarter when a later face shows the guess wrong. */
void turnWedge(int conn[])
{
    // Entries 0-3 and 1-4 are the vertical edges. Turning makes the old edge 0-1 vertical: 1 4 0 2
    // 3 0 becomes 4 3 0 1 2 0. Entries 2 and 5 are not moved, so this may run only while they are
    // unknown.
    int a = conn[0], d = conn[1], b = conn[3], c = conn[4];
    conn[0] = d;
    conn[1] = c;
    conn[3] = a;
    conn[4] = b;
}

void addWedge(int count, const int face[], int conn[])
{
    bool empty = true;
    for (int i = 0; i < 6; i++)
        if (conn[i] != 0)
            empty = false;
    if (empty)
    {
        if (count == 3)
            for (int i = 0; i < 3; i++)
                conn[i] = face[i];
        else if (count == 4)
        {
            // The face 1 2 3 4 is stored as 1 4 0 2 3 0, which takes 1-2 and 4-3 as the vertical
            // edges.
            conn[0] = face[0];
            conn[1] = face[3];
            conn[3] = face[1];
            conn[4] = face[2];
        }
        return;
    }
    // No third corner is known in either layer, so the first quadrilateral's placement is still
    // open to turning.
    bool guessed = conn[2] == 0 && conn[5] == 0;
    if (guessed)
    {
        /* two shared corners: a triangle shares a triangle edge, another
           quadrilateral a vertical edge */
        bool in[6];
        for (int i = 0; i < 6; i++)
            in[i] = conn[i] > 0 && find(face, count, conn[i]) >= 0;
        // With 1 4 0 2 3 0 stored, the triangle 1 2 5 holds entries 0 and 3, a supposed vertical
        // edge. That cannot be in a triangle, so the wedge is turned to 4 3 0 1 2 0.
        bool vertical = (in[0] && in[3]) || (in[1] && in[4]);
        bool across = (in[0] && in[1]) || (in[3] && in[4]);
        if ((count == 3 && vertical) || (count == 4 && across))
            turnWedge(conn);
        if (count == 3)
        {
            // The layer must be chosen after the turn, since it reads the turned entries: the
            // triangle 1 2 5 now matches entries 3 and 4, and 5 goes to entry 5.
            int layer = find(face, 3, conn[0]) >= 0 && find(face, 3, conn[1]) >= 0 ? 0 : 3;
            for (int i = 0; i < 3; i++)
                if (find(conn, 6, face[i]) < 0)
                    conn[layer + 2] = face[i];
            return;
        }
        if (count != 4)
            return;
        for (int p = 0; p < 2; p++)
        {
            int kb = find(face, 4, conn[p]), kt = find(face, 4, conn[p + 3]);
            if (kb < 0 || kt < 0)
                continue;
            // Beside a shared vertical edge, each end's other neighbour is the third corner of its
            // layer. With 1 4 0 2 3 0 and the face 1 2 6 5, corner 1 gives 5 for entry 2 and
            // corner 2 gives 6 for entry 5.
            int nb[2] = {face[(kb + 3) % 4], face[(kb + 1) % 4]};
            int nt[2] = {face[(kt + 3) % 4], face[(kt + 1) % 4]};
            for (int s = 0; s < 2; s++)
            {
                if (nb[s] != conn[p + 3] && find(conn, 6, nb[s]) < 0)
                    conn[2] = nb[s];
                if (nt[s] != conn[p] && find(conn, 6, nt[s]) < 0)
                    conn[5] = nt[s];
            }
            return;
        }
        return;
    }
    if (count == 3)
    {
        /* a triangle completes the layer whose two known corners it holds */
        for (int layer = 0; layer < 6; layer += 3)
        {
            int known = 0, missing = -1;
            for (int i = 0; i < 3; i++)
            {
                if (conn[layer + i] <= 0)
                    missing = layer + i;
                else if (find(face, 3, conn[layer + i]) >= 0)
                    known++;
            }
            // A complete layer has missing = -1 and is skipped; a layer with two unknown corners
            // cannot reach known = 2.
            if (missing >= 0 && known == 2)
                for (int i = 0; i < 3; i++)
                    if (find(conn, 6, face[i]) < 0)
                        conn[missing] = face[i];
        }
        return;
    }
    if (count != 4)
        return;
    placeAcross(4, face, 3, conn);
    /* a face holding a known vertical edge shows the third corner of each
       layer beside it */
    for (int p = 0; p < 3; p++)
    {
        // This runs after placeAcross, so it also sees vertical edges that call has just
        // completed.
        int kb = conn[p] > 0 ? find(face, 4, conn[p]) : -1;
        int kt = conn[p + 3] > 0 ? find(face, 4, conn[p + 3]) : -1;
        if (kb < 0 || kt < 0)
            continue;
        int ob = face[(kb + 1) % 4] == conn[p + 3] ? face[(kb + 3) % 4] : face[(kb + 1) % 4];
        int ot = face[(kt + 1) % 4] == conn[p] ? face[(kt + 3) % 4] : face[(kt + 1) % 4];
        // Once an id is placed, find reports it, so it enters one entry even if several are free.
        for (int i = 0; i < 3; i++)
        {
            if (conn[i] <= 0 && find(conn, 6, ob) < 0)
                conn[i] = ob;
            if (conn[i + 3] <= 0 && find(conn, 6, ot) < 0)
                conn[i + 3] = ot;
        }
    }
}

/* Polygon from edges. Pieces of the chain lie packed from entry 0, every
   piece's first id negated but the first piece's. The piece that runs into
   the polygon's first id lies against the end, all of it negated, with the
   negated first id in the last entry; joining the first piece to it closes
   the polygon. */
void addPolygonEdge(int u, int v, int n, int conn[])
{
    // Ids must be above zero because the sign carries the structure of the pieces.
    if (n < 3 || u <= 0 || v <= 0)
        return;
    if (conn[0] == 0)
    {
        conn[0] = u;
        conn[1] = v;
        conn[n - 1] = -u;
        return;
    }
    // Entries cs to n - 1 are the closing piece, 0 to lend - 1 the packed pieces, and the zeros
    // between them free space. For n = 5, edges 1-2, 2-3 and 4-1 give 1 2 3 -4 -1 with cs = lend =
    // 3; edge 3-4 then turns the signs and leaves 1 2 3 4 1.
    int cs = n - 1;
    while (cs > 1 && conn[cs - 1] < 0)
        cs--;
    int lend = 0;
    while (lend < cs && conn[lend] != 0)
        lend++;
    const int closingHead = -conn[cs];
    int ptail = -1, qhead = -1;
    for (int i = 0; i < lend; i++)
    {
        // A piece ends at the last packed entry or just before a negated id, which is the head of
        // the next piece.
        if (conn[i] == u && (i + 1 == lend || conn[i + 1] < 0))
            ptail = i;
        if (i > 0 && conn[i] == -v)
            qhead = i;
    }
    if (ptail >= 0 && closingHead == v)
    {
        int s = ptail;
        while (s > 0 && conn[s] > 0)
            s--;
        int e = ptail + 1, len = e - s;
        if (s == 0)
        {
            /* closes only when nothing is left between the two */
            if (e != lend || lend != cs)
                return;
            for (int i = cs; i < n; i++)
                conn[i] = -conn[i];
            return;
        }
        // The piece is first rotated to the end of the packed entries, then moved against the
        // closing piece. The copy runs backwards and clears the source before writing, because the
        // two ranges may overlap or coincide.
        std::rotate(conn + s, conn + e, conn + lend);
        int from = lend - len, to = cs - len;
        for (int i = len - 1; i >= 0; i--)
        {
            int val = conn[from + i];
            conn[from + i] = 0;
            conn[to + i] = val < 0 ? val : -val;
        }
        return;
    }
    if (ptail >= 0 && qhead >= 0)
    {
        int s = ptail;
        while (s > 0 && conn[s] > 0)
            s--;
        int e = ptail + 1, qe = qhead + 1;
        while (qe < lend && conn[qe] > 0)
            qe++;
        // Tail and head of the same piece would close a loop that leaves the other ids out, so the
        // edge is refused.
        if (qhead == s)
            return;
        // The head loses its sign because it becomes an inner id. For 1 2 -5 6 -3 4 and edge 2-3
        // the result is 1 2 3 4 -5 6.
        conn[qhead] = -conn[qhead];
        if (qhead >= e)
            std::rotate(conn + e, conn + qhead, conn + qe);
        else
            std::rotate(conn + qhead, conn + qe, conn + e);
        return;
    }
    // Joins need no new entry and are handled above; everything below adds at least one id and
    // needs free space.
    if (lend >= cs)
        return;
    if (ptail >= 0)
    {
        for (int i = lend; i > ptail + 1; i--)
            conn[i] = conn[i - 1];
        conn[ptail + 1] = v;
    }
    else if (closingHead == v)
        conn[cs - 1] = -u;
    else if (qhead >= 0)
    {
        // The new head -u takes the old head's entry, and v follows it with its sign cleared.
        for (int i = lend; i > qhead; i--)
            conn[i] = conn[i - 1];
        conn[qhead] = -u;
        conn[qhead + 1] = v;
    }
    else if (lend + 2 <= cs)
    {
        conn[lend] = -u;
        conn[lend + 1] = v;
    }
}

/* Faces of a polyhedron: reversed at the fill position kept in the last
   entry, each followed by its first written id. */
void addPolyhedronFace(int count, const int face[], int n, int conn[])
{
    // The last entry doubles as the fill position until the final face overwrites it. A face needs
    // count + 1 entries; one that does not fit is dropped whole.
    int pos = conn[n - 1];
    if (count <= 0 || pos < 0 || pos > n - 1 || count + 1 > n - pos)
        return;
    for (int i = 0; i < count; i++)
        conn[pos + i] = face[count - 1 - i];
    // The face 1 2 3 is written as 3 2 1 3, so the position moves on by 4.
    conn[pos + count] = face[count - 1];
    pos += count + 1;
    if (pos < n)
        conn[n - 1] = pos;
}

template <typename P>
void loopSplit(int n, P same, int loop[], int* nclosed, int start[])
{
    *nclosed = 0;
    // first is the open loop's start, or -1 between loops. Ids 7 8 9 7 4 5 4 give marks 1 0 0 1 2
    // 0 2, starts 0 and 4, and two closed loops. A loop left open at the end has a start but is
    // not counted as closed.
    int nloop = 0, first = -1;
    for (int i = 0; i < n; i++)
    {
        int mark = 0;
        if (first < 0)
        {
            first = i;
            start[nloop++] = i;
            mark = nloop;
        }
        else if (same(i, first))
        {
            mark = nloop;
            (*nclosed)++;
            first = -1;
        }
        if (loop)
            loop[i] = mark;
    }
}
} // namespace vis_rewrite_detail

void vut_permuteInt(int flag, int n, int map[], int a[], int b[])
{
    vis_rewrite_detail::permuteRows(flag, n, 1, map, a, b);
}

void vut_permuteWords(int flag, int n, int ncomp, int map[], void* a, void* b)
{
    using W = vis_rewrite_detail::Word;
    vis_rewrite_detail::permuteRows(flag, n, ncomp, map, static_cast<W*>(a), static_cast<W*>(b));
}

void vut_permuteDouble(int flag, int n, int ncomp, int map[], double a[], double b[])
{
    vis_rewrite_detail::permuteRows(flag, n, ncomp, map, a, b);
}

void vis_ElemPyramidToHex(int* shape, int maxi, int* num, int ix[])
{
    *shape = SYS_SHAPE_HEXAHEDRON;
    if (maxi == 0 || maxi == 2)
    {
        ix[5] = ix[6] = ix[7] = ix[4];
        *num = 8;
        return;
    }
    // Positions 5 to 12 are read while 8 to 19 are written, so the ids are copied out first.
    // Entries 12 to 15 take the apex id, like corners 4 to 7.
    int old[13];
    vut_copyInt(ix, old, 13);
    for (int i = 0; i < 4; i++)
    {
        ix[8 + i] = old[5 + i];
        ix[16 + i] = old[9 + i];
        ix[12 + i] = old[4];
    }
    ix[5] = ix[6] = ix[7] = old[4];
    *num = 20;
}

void vis_ElemFirstBoundary(int* shape, int* maxi, int* maxj, int* maxk, int* num, int ix[])
{
    int s = *shape;
    if (s == SYS_SHAPE_POINT)
        return;
    if (s == SYS_SHAPE_LINE)
    {
        *shape = SYS_SHAPE_POINT;
        *maxi = 1;
        *maxj = 0;
        *maxk = 0;
        *num = 1;
        return;
    }
    /* the boundary's own node count bounds the working copy */
    const int WORK = 1024;
    int pos[WORK];
    int cnt = 0, nshape, nmaxi, nmaxj;
    if (s == SYS_SHAPE_TRIANGLE || s == SYS_SHAPE_QUADRILATERAL || s == SYS_SHAPE_POLYGON)
    {
        // The count is fetched and checked before the nodes, so that pos cannot be overrun.
        vis_ElemEdgeNodeNum(s, *maxi, *maxj, *maxk, 0, &cnt);
        if (cnt < 1 || cnt > WORK)
            return;
        vis_ElemEdgeNodes(s, *maxi, *maxj, *maxk, 0, &cnt, pos);
        nshape = SYS_SHAPE_LINE;
        nmaxi = cnt;
        nmaxj = 0;
    }
    else
    {
        int fs = 0, fi = 0, fj = 0;
        vis_ElemFaceTopology(s, *maxi, *maxj, *maxk, 0, &fs, &fi, &fj);
        vis_ElemNodeNum(fs, fi, fj, 0, &cnt);
        if (cnt < 1 || cnt > WORK)
            return;
        vis_ElemFaceNodes(s, *maxi, *maxj, *maxk, 0, &cnt, pos);
        nshape = fs;
        nmaxi = fi;
        nmaxj = fj;
    }
    if (cnt < 1 || cnt > WORK)
        return;
    // Ids are gathered before any is written back, since pos may name an entry of ix that an
    // earlier write would replace. The outputs are also set last, so every refusal above leaves
    // the element unchanged.
    int ids[WORK];
    for (int i = 0; i < cnt; i++)
        ids[i] = ix[pos[i]];
    vut_copyInt(ids, ix, cnt);
    *shape = nshape;
    *maxi = nmaxi;
    *maxj = nmaxj;
    *maxk = 0;
    *num = cnt;
}

void vis_ElemAddFace(int shape, int kind, int count, int face[], int n, int conn[])
{
    using namespace vis_rewrite_detail;
    if (n <= 0 || count <= 0)
        return;
    // Zero or negative entries mean work is left; once all are positive, further faces are
    // ignored.
    bool complete = true;
    for (int i = 0; i < n; i++)
        if (conn[i] <= 0)
            complete = false;
    if (complete)
        return;
    switch (shape)
    {
    case SYS_SHAPE_TRIANGLE:
        if (count != 2 || n < 3)
            return;
        if (conn[0] <= 0)
        {
            conn[0] = face[0];
            conn[1] = face[1];
        }
        else
            for (int i = 0; i < 2; i++)
                if (face[i] != conn[0] && face[i] != conn[1])
                    conn[2] = face[i];
        return;
    case SYS_SHAPE_QUADRILATERAL:
        if (count != 2 || n < 4)
            return;
        if (conn[0] <= 0)
        {
            conn[0] = face[0];
            // For a quadrilateral, only an edge sharing no id with the first counts: after 1-2,
            // edge 2-3 is skipped and 3-4 gives 1 2 3 4.
            conn[1] = face[1];
        }
        else if (find(conn, 2, face[0]) < 0 && find(conn, 2, face[1]) < 0)
        {
            conn[2] = face[0];
            conn[3] = face[1];
        }
        return;
    case SYS_SHAPE_POLYGON:
        if (kind == 1)
        {
            if (count == 2)
                addPolygonEdge(face[0], face[1], n, conn);
            return;
        }
        // Except for kind 8, the loop repeats its first id at the end, so the size test includes
        // that entry.
        if (count + (kind != 8 ? 1 : 0) > n)
            return;
        vut_copyInt(face, conn, count);
        if (kind != 8)
            conn[count] = face[0];
        return;
    case SYS_SHAPE_TETRAHEDRON:
        if (n >= 4)
            addTet(count, face, conn);
        return;
    case SYS_SHAPE_PYRAMID:
        if (n >= 5)
            addPyramid(count, face, conn);
        return;
    case SYS_SHAPE_PENTAHEDRON:
        if (n >= 6)
            addWedge(count, face, conn);
        return;
    case SYS_SHAPE_HEXAHEDRON:
        if (n >= 8)
            addHex(count, face, conn);
        return;
    case SYS_SHAPE_POLYHEDRON:
        addPolyhedronFace(count, face, n, conn);
        return;
    }
}

void vis_ElemToPolyhedron(int shape, int, int conn[], int* num, int list[])
{
    int nface = 0;
    vis_ShapeFaceNum(shape, 0, &nface);
    int faces[6][4], counts[6], total = 0, kept = 0;
    for (int f = 0; f < nface && f < 6; f++)
    {
        int pos[4], cnt = 0;
        vis_ElemFaceCorners(shape, 2, 0, 0, f, &cnt, pos);
        if (cnt != 3 && cnt != 4)
            continue;
        int ids[4], repeats = 0;
        for (int i = 0; i < cnt; i++)
            ids[i] = conn[pos[i]];
        for (int i = 0; i < cnt; i++)
            for (int j = i + 1; j < cnt; j++)
                if (ids[i] == ids[j])
                    repeats++;
        // One equal pair turns a quadrilateral into a triangle: 1 2 2 3 is kept as 1 2 3. 1 1 2 2
        // has two pairs and is dropped, as is a triangle with any repeat.
        if ((cnt == 3 && repeats) || (cnt == 4 && repeats > 1))
            continue;
        int m = 0;
        for (int i = 0; i < cnt; i++)
        {
            bool dup = false;
            for (int j = 0; j < m; j++)
                if (faces[kept][j] == ids[i])
                    dup = true;
            if (!dup)
                faces[kept][m++] = ids[i];
        }
        counts[kept++] = m;
        total += m + 1;
    }
    *num = total;
    // The zeros put the fill position at 0. Six quadrilaterals need 6 * 5 = 30 entries, four
    // triangles 4 * 4 = 16.
    for (int i = 0; i < total; i++)
        list[i] = 0;
    for (int f = 0; f < kept; f++)
        vis_ElemAddFace(SYS_SHAPE_POLYHEDRON, 0, counts[f], faces[f], total, list);
}

void vis_PolyLoopSplit(int n, double pts[][3], int loop[], int* nclosed, int start[])
{
    // Coordinates are compared exactly, so a closing point must equal the first one in all three
    // values.
    vis_rewrite_detail::loopSplit(
        n,
        [pts](int i, int j)
        { return pts[i][0] == pts[j][0] && pts[i][1] == pts[j][1] && pts[i][2] == pts[j][2]; },
        loop, nclosed, start);
}

void vis_PolyLoopSplitf(int n, float pts[][3], int loop[], int* nclosed, int start[])
{
    vis_rewrite_detail::loopSplit(
        n,
        [pts](int i, int j)
        { return pts[i][0] == pts[j][0] && pts[i][1] == pts[j][1] && pts[i][2] == pts[j][2]; },
        loop, nclosed, start);
}

void vis_PolyLoopSplitIds(int n, int ids[], int* nclosed, int start[])
{
    vis_rewrite_detail::loopSplit(
        n, [ids](int i, int j) { return ids[i] == ids[j]; }, nullptr, nclosed, start);
}

void vis_ShapeKindMap(int shape, int kind, int* out)
{
    // Shapes other than these two leave *out as the caller set it.
    if (shape == SYS_SHAPE_TRIANGLE)
        *out = kind > 4 ? kind + 4 : kind;
    else if (shape == SYS_SHAPE_QUADRILATERAL)
        *out = kind == 2 ? 3 : kind == 3 ? 6 : kind;
}

void vut_offsetRangeInt(int end, int count, int index, int offsets[], int* num, int list[])
{
    int lo = offsets[index];
    // The last range has no following offset and stops at end: offsets 0 4 7 with end 10 give 7 8
    // 9 for index 2. index must lie in 0 to count - 1.
    int hi = index == count - 1 ? end : offsets[index + 1];
    int k = 0;
    for (int v = lo; v < hi; v++)
        list[k++] = v;
    *num = k;
}
