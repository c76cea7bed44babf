/* vis_shapeform.h - the decoded form of an element (shape code and orders)
 * and the node positions every topology routine derives from it. Internal
 * to the element library.
 *
 * Positions here are those of the complete element (no midside node
 * missing); translate() maps them into the numbering without the flagged
 * edges' interior nodes.
 */
#ifndef VIS_SHAPEFORM_H
#define VIS_SHAPEFORM_H

namespace vis_shapeform
{
enum Kind
{
    KIND_POINT,
    KIND_LINE,
    KIND_SER,      /* corners, then edge interiors */
    KIND_FULL,     /* full grid */
    KIND_APEXSER,  /* tetrahedron or pyramid: serendipity base and apex */
    KIND_APEXFULL, /* triangle, tetrahedron or pyramid: full base and apex */
    KIND_LAYERED,  /* wedge or hexahedron: stacked serendipity layers */
    KIND_POLY
};

struct Form
{
    int shape;
    int maxi;  /* as given */
    int n;     /* maxi, 0 read as 2 */
    int b;     /* low 16 bits of maxj */
    int c;     /* maxk */
    int flags; /* midside flags, bit e for edge e, bits beyond the edges dropped */
    int kind;
};

/* False for shape codes outside 0..9. */
bool decode(int shape, int maxi, int maxj, int maxk, Form* f);

inline int triNum(int m)
{
    return m * (m + 1) / 2;
}

/* The node count of the complete element; 0 when no int holds it. */
int completeCount(const Form& f);
int cornerCount(const Form& f);
int cornerPos(const Form& f, int corner);
int edgeLen(const Form& f, int edge);
int edgeNode(const Form& f, int edge, int k);
/* Face shape and orders of the complete element (no flags). */
void faceTopology(const Form& f, int face, int* fshape, int* fmaxi, int* fmaxj);

/* Number of interior nodes removed by the flags. */
long long absentCount(const Form& f);
/* New position of complete position p, or -1 when it is removed. */
int translate(const Form& f, int p);

/* Collects a list of complete positions, translating and dropping removed
   ones, and writes at most cap entries. */
struct Sink
{
    const Form* form;
    int* out;
    int cap;
    int num;
    void put(int p)
    {
        int q = form->flags ? translate(*form, p) : p;
        if (q < 0 || num >= cap)
            return;
        out[num++] = q;
    }
};

/* The complete node list of a face in the face's own numbering. */
void faceNodes(const Form& f, int face, Sink& sink);
} // namespace vis_shapeform

#endif
