/*
 * Integrates a strain energy and an error energy for each selected element, then turns those
 * energies into a new element size. vis_ElemChkEnergy smooths the stress and strain states to the
 * element nodes and writes the energy and error states; vis_ElemChkAdapt reads two such states, so
 * the energies have to be filled before sizes are asked for. Both walk the elements from 1 to n,
 * pass over those outside the group, and pass over shapes that sizedShape refuses. Bad arguments
 * are reported through vis_elemchkimpl and end the call before a result state is defined.
 */
#include "vis_elemchk.h"

#include "vis_elemchk_impl.h"
#include "vis_elemchkgeom.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_intrule.h"
#include "vis_jacinv.h"
#include "vis_jacobian.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vis_state.h"
#include "vis_stateops.h"
#include "vut_err.h"

#include <math.h>

#include <vector>

namespace vis_elemchkerr
{
/* one value of an element of a state, 0 when it holds none */
double elemValue(vis_State* s, int id)
{
    // The count is asked first because it sizes the buffer that vis_StateDatadv fills. The 0.0
    // given for an element without data is read by vis_ElemChkAdapt as no error, and such an
    // element gets no size.
    int ndat = 0, nchild = 0, nsec = 0;
    vis_StateDataNum(s, id, &ndat, &nchild, &nsec);
    if (ndat < 1)
        return 0.0;
    std::vector<double> v((size_t)ndat, 0.0);
    vis_StateDatadv(s, 1, &id, v.data());
    return v[0];
}

/* an element's element-node tensors into room for n nodes, zeros where the
   state holds fewer */
void elemTensors(vis_State* s, int id, int n, std::vector<double>& out)
{
    int ndat = 0, nchild = 0, nsec = 0;
    vis_StateDataNum(s, id, &ndat, &nchild, &nsec);
    // The buffer takes the larger of the two counts: 8 nodes want 48 values, so a state holding 6
    // leaves 42 zeros behind them, while a state holding 120 still has room for its whole write.
    const size_t want = (size_t)n * 6;
    out.assign(want > (size_t)ndat ? want : (size_t)ndat, 0.0);
    if (ndat > 0)
        vis_StateDatadv(s, 1, &id, out.data());
}

// Total of the first component of a state. The group of vis_ElemChkAdapt is not passed in, so it
// does not narrow this total.
double stateSum(vis_State* s)
{
    // At least one slot is kept, so that sums[0] exists even when the product is 0.
    const int n = s->nrc * s->nderive;
    std::vector<double> sums((size_t)(n > 1 ? n : 1), 0.0);
    vis_StateSumdv(s, NULL, sums.data());
    return sums[0];
}

// A null group passes. A nonzero code from vis_GroupCheck is already stored in p->ierr, so it is
// only reported here and the caller has to return.
bool groupFits(vis_ElemChk* p, vis_Group* group, int n, const char* name)
{
    if (group && vis_GroupCheck(group, n, SYS_ELEM, SYS_FACE, &p->ierr))
    {
        vis_elemchkimpl::report(name, p->ierr, "Group object");
        return false;
    }
    return true;
}

// The comparison is exact: a single z of 1e-15 makes the element not flat, and elementEnergy then
// adds nothing for it.
bool flatXY(const vis_elemchkimpl::Elem& e)
{
    for (int i = 0; i < e.nnode; i++)
        if (e.x[(size_t)i * 3 + 2] != 0.0)
            return false;
    return true;
}

/* strain energy and error energy of one element */
void elementEnergy(const vis_elemchkimpl::Elem& e, int maxi, double k, const double* sig,
                   const double* eps, const double* sigs, const double* epss, double* U,
                   double* E)
{
    *U = 0.0;
    *E = 0.0;
    // maxi counts the nodes along an edge, so 2 gives order 1 and 3 gives order 2. The caller has
    // replaced a maxi of 0 by 2 before this, otherwise p would be -1.
    const int p = maxi - 1;
    const int nn = e.nnode;
    int np = 0;
    if (e.dim == 1)
        np = p;
    else if (e.dim == 2)
        vis_SurfRuleNum(1, p, e.shape, &np);
    else
        vis_SolidRuleNum(p, e.shape, &np);
    /* the entry points write more functions than nodes for apex forms */
    int nf = 0;
    vis_ElemShapeFuncNum(e.shape, maxi, e.maxj, e.maxk, &nf);
    const size_t room = (size_t)(nf > nn ? nf : nn) + 4;
    std::vector<double> N(room, 0.0), dN(room * 3, 0.0);
    for (int i = 0; i < np; i++)
    {
        double f = 0.0;
        // Cleared for each point, so that slots a shape function call leaves unwritten hold zero
        // and not the values of the previous point.
        std::fill(N.begin(), N.end(), 0.0);
        std::fill(dN.begin(), dN.end(), 0.0);
        if (e.dim == 1)
        {
            // Skipped points leave U and E at zero, and the caller stores those zeros for the
            // element.
            if (e.featype != 5)
                continue;
            double r = 0.0, w = 0.0, t[3];
            vis_GaussPoint(1, i, np, &r, &w);
            // The number of functions is capped at nn, so that the interpolation does not reach
            // past the coordinates. Interpolating with dN gives the tangent t, whose length turns
            // the weight w into a physical length.
            vis_LineShapeFunc(0, maxi <= nn ? maxi : nn, N.data(), dN.data(), r);
            vut_interpPoint(maxi <= nn ? maxi : nn, dN.data(), e.xyz(), t);
            f = w * sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
        }
        else if (e.dim == 2)
        {
            if (e.featype != 1 || !flatXY(e))
                continue;
            // The weights start at 1, so the product below holds when a rule sets fewer of them
            // than the array has.
            double xi[3] = {0, 0, 0}, w[2] = {1, 1}, J[4], Ji[4], det = 0.0;
            vis_SurfGaussPoint(1, e.shape, i, np, xi, w);
            vis_ElemShapeFunc2D(0, e.shape, maxi, e.maxj, xi, N.data(), dN.data());
            std::vector<double> xy((size_t)nn * 2);
            for (int j = 0; j < nn; j++)
            {
                xy[(size_t)j * 2] = e.x[(size_t)j * 3];
                xy[(size_t)j * 2 + 1] = e.x[(size_t)j * 3 + 1];
            }
            vis_ElemJacobian2D(nn, (const double(*)[2])dN.data(), (const double(*)[2])xy.data(), J);
            // Called for the determinant, which scales the weights to physical area; the inverse
            // Ji is not used.
            vut_invMat2d(1, J, Ji, &det);
            f = w[0] * w[1] * det;
        }
        else
        {
            double xi[3] = {0, 0, 0}, w[3] = {1, 1, 1}, J[9], Ji[9], det = 0.0;
            vis_SolidGaussPoint(e.shape, i, np, xi, w);
            vis_ElemShapeFunc3D(0, e.shape, maxi, e.maxj, e.maxk, xi, N.data(), dN.data());
            vis_ElemJacobian(nn, (const double(*)[3])dN.data(), e.xyz(), J);
            vut_invMat3d(1, J, Ji, &det);
            f = w[0] * w[1] * w[2] * det;
        }
        // Stress and strain as given (s, ep) and smoothed (ss, es), all interpolated from the
        // nodes to this point.
        double s[6] = {}, ep[6] = {}, ss[6] = {}, es[6] = {};
        for (int j = 0; j < nn; j++)
            for (int c = 0; c < 6; c++)
            {
                const size_t q = (size_t)j * 6 + c;
                s[c] += N[(size_t)j] * sig[q];
                ep[c] += N[(size_t)j] * eps[q];
                ss[c] += N[(size_t)j] * sigs[q];
                es[c] += N[(size_t)j] * epss[q];
            }
        // Components 3 to 5 are the shears, which stand for two equal entries of the symmetric
        // tensor. With tensor strains k is 2: a shear stress of 10 and a shear strain of 0.01 add
        // 10 * 0.02 = 0.2. Engineering strains hold the factor already and come with k 1.
        for (int c = 3; c < 6; c++)
        {
            ep[c] *= k;
            es[c] *= k;
        }
        // The strain energy uses the smoothed fields, the error energy the product of the
        // differences. For one component with strain 0.012 against a smoothed 0.010 and stress 24
        // against 20, u is 0.2 and d is 0.002 * 4 = 0.008.
        double u = 0.0, d = 0.0;
        for (int c = 0; c < 6; c++)
        {
            u += es[c] * ss[c];
            d += (ep[c] - es[c]) * (s[c] - ss[c]);
        }
        *U += f * u;
        *E += f * d;
    }
    *U *= 0.5;
    *E *= 0.5;
}

/* length, area in the x-y plane or volume of the linear element through
   the corners */
double cornerMeasure(vis_GridFun* gf, const vis_elemchkimpl::Elem& e)
{
    // The mesh call writes into room sized by its largest element; positions move to pos only once
    // the count is known to be 2 to 8, which xc can hold.
    int nix = 0, pos[16] = {};
    int maxnode = 0;
    vis_GridFunMaxElemNode(gf, &maxnode);
    std::vector<int> room((size_t)(maxnode > 16 ? maxnode : 16), 0);
    vis_GridFunElemCorn(gf, SYS_ELEM, e.index, 0, &nix, room.data());
    if (nix < 2 || nix > 8)
        return 0.0;
    double xc[8][3] = {};
    for (int i = 0; i < nix; i++)
    {
        // The mesh counts positions from 1. One outside the node list makes the whole measure 0.
        pos[i] = room[(size_t)i] - 1;
        if (pos[i] < 0 || pos[i] >= e.nnode)
            return 0.0;
        for (int k = 0; k < 3; k++)
            xc[i][k] = e.x[(size_t)pos[i] * 3 + k];
    }
    double m = 0.0;
    if (e.dim == 1)
    {
        for (int k = 0; k < 3; k++)
            m += (xc[1][k] - xc[0][k]) * (xc[1][k] - xc[0][k]);
        return sqrt(m);
    }
    if (e.dim == 2)
    {
        int np = 0;
        vis_SurfRuleNum(1, 1, e.shape, &np);
        double xy[8][2];
        for (int i = 0; i < nix; i++)
        {
            xy[i][0] = xc[i][0];
            xy[i][1] = xc[i][1];
        }
        for (int i = 0; i < np; i++)
        {
            double xi[3] = {0, 0, 0}, w[2] = {1, 1}, dN[8][2] = {}, J[4], Ji[4], det = 0.0;
            vis_SurfGaussPoint(1, e.shape, i, np, xi, w);
            // The sizes 2 and 0 select the linear form, so midside nodes play no part; N is passed
            // as NULL since just the derivatives are needed.
            vis_ElemShapeFunc2D(2, e.shape, 2, 0, xi, NULL, &dN[0][0]);
            vis_ElemJacobian2D(nix, dN, xy, J);
            vut_invMat2d(1, J, Ji, &det);
            m += w[0] * w[1] * det;
        }
        return m;
    }
    int np = 0;
    vis_SolidRuleNum(1, e.shape, &np);
    for (int i = 0; i < np; i++)
    {
        double xi[3] = {0, 0, 0}, w[3] = {1, 1, 1}, dN[8][3] = {}, J[9], Ji[9], det = 0.0;
        vis_SolidGaussPoint(e.shape, i, np, xi, w);
        vis_ElemShapeFunc3D(2, e.shape, 2, 0, 0, xi, NULL, &dN[0][0]);
        vis_ElemJacobian(nix, dN, xc, J);
        vut_invMat3d(1, J, Ji, &det);
        m += w[0] * w[1] * w[2] * det;
    }
    return m;
}

// Shapes that have a rule and a linear form to measure. shapeDim is 0 for shape 0 and for values
// outside 0 to 9, which drops those too.
bool sizedShape(int shape)
{
    return shape != SYS_SHAPE_POLYGON && shape != SYS_SHAPE_POLYHEDRON &&
           vis_elemchkimpl::shapeDim(shape) != 0;
}
} // namespace vis_elemchkerr

void vis_ElemChkEnergy(vis_ElemChk* p, vis_State* stress, vis_State* strain, vis_Group* group,
                       vis_State* energy, vis_State* error)
{
    using namespace vis_elemchkerr;
    const char* name = "vis_ElemChkEnergy";
    if (!p->gridfun)
    {
        vis_elemchkimpl::fail(p, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    if (!stress || !strain || !energy || !error)
    {
        vis_elemchkimpl::fail(p, name, SYS_ERROR_NULLOBJECT, "State object");
        return;
    }
    int n = 0;
    vis_GridFunNumber(p->gridfun, SYS_ELEM, &n);
    if (!groupFits(p, group, n, name) || n < 1)
        return;
    // Every element is put in the class given by its pid, and both smoothing calls receive the
    // same classes. pid starts at 0 for each element, so no number carries over from the one
    // before.
    vis_IdTran* classes = vis_IdTranBegin();
    vis_IdTranDef(classes, n);
    for (int i = 1; i <= n; i++)
    {
        int pid = 0;
        vis_GridFunElemAssoc(p->gridfun, 2, 1, &i, &pid);
        vis_IdTranSetId(classes, i, pid);
    }
    vis_State* smooth[2] = {vis_StateBegin(), vis_StateBegin()};
    vis_State* raw[2] = {stress, strain};
    bool ok = true;
    for (int k = 0; k < 2; k++)
    {
        vis_StateSetObject(smooth[k], VIS_GRIDFUN, p->gridfun);
        vis_StateDef(smooth[k], n, SYS_ELEM, SYS_NODE, SYS_TENSOR);
        vis_StateMapElemNode(smooth[k], raw[k], group, classes);
        // A failure does not leave the loop; both states are ended below either way, and ok just
        // keeps the integration from running on them.
        if (vis_StateError(smooth[k]))
            ok = false;
    }
    vis_IdTranEnd(classes);
    if (ok)
    {
        vis_StateDef(energy, n, SYS_ELEM, 0, SYS_SCALAR);
        vis_StateDef(error, n, SYS_ELEM, 0, SYS_SCALAR);
        int eng = 0;
        vis_StateGetEngStrain(strain, &eng);
        // eng 0 means the strains hold tensor shears, which elementEnergy has to double.
        const double k = eng == 0 ? 2.0 : 1.0;
        std::vector<double> sig, eps, sigs, epss;
        for (int i = 1; i <= n; i++)
        {
            if (!vis_GroupFlag(group, i))
                continue;
            vis_elemchkimpl::Elem e;
            if (!vis_elemchkimpl::readElem(p->gridfun, i, true, e) || !sizedShape(e.shape))
                continue;
            const int maxi = e.maxi == 0 ? 2 : e.maxi;
            elemTensors(stress, i, e.nnode, sig);
            elemTensors(strain, i, e.nnode, eps);
            elemTensors(smooth[0], i, e.nnode, sigs);
            elemTensors(smooth[1], i, e.nnode, epss);
            double U = 0.0, E = 0.0;
            elementEnergy(e, maxi, k, sig.data(), eps.data(), sigs.data(), epss.data(), &U, &E);
            vis_StateSetDatadv(energy, i, &U);
            vis_StateSetDatadv(error, i, &E);
        }
    }
    vis_StateEnd(smooth[0]);
    vis_StateEnd(smooth[1]);
}

// Compares the relative error eta with the target and, when it is not below it, scales element
// sizes. With U 99 and E 1, T is 100 and eta is 0.1: a target of 0.2 returns with size cleared, a
// target of 0.05 goes on.
void vis_ElemChkAdapt(vis_ElemChk* p, vis_State* energy, vis_State* error, vis_Group* group,
                      vis_State* size)
{
    using namespace vis_elemchkerr;
    const char* name = "vis_ElemChkAdapt";
    if (!p->gridfun)
    {
        vis_elemchkimpl::fail(p, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    if (!energy || !error || !size)
    {
        vis_elemchkimpl::fail(p, name, SYS_ERROR_NULLOBJECT, "State object");
        return;
    }
    int n = 0;
    vis_GridFunNumber(p->gridfun, SYS_ELEM, &n);
    if (!groupFits(p, group, n, name) || n < 1)
        return;
    const double U = stateSum(energy);
    if (U == 0.0)
    {
        vis_elemchkimpl::fail(p, name, SYS_ERROR_COMPUTE, "Strain energy total is zero");
        return;
    }
    const double E = stateSum(error);
    const double T = U + E;
    const double eta = sqrt(E / T);
    vis_StateDef(size, n, SYS_ELEM, 0, SYS_SCALAR);
    vis_StateClear(size);
    if (p->target > eta)
        return;
    std::vector<vis_elemchkimpl::Elem> elems;
    std::vector<double> ratio;
    for (int i = 1; i <= n; i++)
    {
        if (!vis_GroupFlag(group, i))
            continue;
        vis_elemchkimpl::Elem e;
        if (!vis_elemchkimpl::readElem(p->gridfun, i, false, e) || !sizedShape(e.shape))
            continue;
        elems.push_back(e);
    }
    if (elems.empty())
        return;
    // Error allowed per element if it were spread evenly over the n elements of the mesh. With
    // target 0.05, T 100 and n 25 it is 0.05 * 2 = 0.1.
    const double ea = p->target * sqrt(T / n);
    std::vector<size_t> sized;
    double rmin = 0.0;
    bool first = true;
    for (size_t j = 0; j < elems.size(); j++)
    {
        const vis_elemchkimpl::Elem& e = elems[j];
        const double err = elemValue(error, e.index);
        // No error means nothing to divide by: the element gets no size and does not enter rmin.
        if (err == 0.0)
            continue;
        // The exponent follows from dimension and order. A linear surface element with err 0.04
        // and ea 0.1 has r = (0.1 / 0.2) to the power 1 / (1 + 1), about 0.71, so it should
        // shrink.
        const int ord = e.maxi == 0 ? 1 : e.maxi - 1;
        const double r = pow(ea / sqrt(err), 1.0 / (e.dim * 0.5 + ord));
        // sized and ratio grow together: ratio[q] belongs to elems[sized[q]].
        sized.push_back(j);
        ratio.push_back(r);
        if (first || r < rmin)
            rmin = r;
        first = false;
    }
    // With no smallest factor, rmin 0 reduces the formula below to r * h.
    const double c = p->cmin;
    if (c == 0.0)
        rmin = 0.0;
    for (size_t q = 0; q < sized.size(); q++)
    {
        const vis_elemchkimpl::Elem& e = elems[sized[q]];
        double h = 0.0;
        vut_sizeFromMeasure(e.shape, &h, cornerMeasure(p->gridfun, e));
        // Maps rmin to c and 1 to 1 on a straight line. With c 0.5 and rmin 0.25, a ratio of 0.25
        // gives 0.5 * h and 0.625 gives 0.75 * h.
        const double r = ratio[q];
        /* every ratio equal to 1 leaves no spread to scale the sizes over:
           they keep their size as with no smallest factor */
        const double s = rmin == 1.0 ? r * h : (c + (r - rmin) * (1.0 - c) / (1.0 - rmin)) * h;
        vis_StateSetDatadv(size, e.index, &s);
    }
}
