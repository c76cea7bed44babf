/* vis_tcurve.h - tabulated curve: a function of one variable given by npts
 * points, each an abscissa and nval dependent values, evaluated by linear
 * interpolation with optional linear extrapolation.
 *
 * The result at x is (y(u) - shift) * scale with u = (x - offset) / divisor.
 * Factors: 1 scale, 2 shift, 3 divisor (never 0), 4 offset. Integer
 * parameters: 2 extrapolation (1 on), 3 the source form a reader records;
 * real parameter 1 a stored tolerance.
 */
#ifndef VIS_TCURVE_H
#define VIS_TCURVE_H

#define VIS_TCURVE 2560

typedef struct vis_TCurve
{
    int ierr;
    int type;
    int nval;
    double scale, shift, divisor, offset;
    double tol;
    int form;
    int extrap;
    int npts;
    double* t;
    double* f;
    double* work;
    int tid;
    char* name;
} vis_TCurve;

vis_TCurve* vis_TCurveBegin(void);
void vis_TCurveEnd(vis_TCurve* p);
void vis_TCurveInit(vis_TCurve* p);
void vis_TCurveTerm(vis_TCurve* p);
int vis_TCurveError(vis_TCurve* p);
void vis_TCurveDef(vis_TCurve* p, int type, int nval);
void vis_TCurveInq(vis_TCurve* p, int* type, int* nval);
void vis_TCurveSetFactor(vis_TCurve* p, int type, float factor);
void vis_TCurveSetFactord(vis_TCurve* p, int type, double factor);
void vis_TCurveGetFactor(vis_TCurve* p, int type, float* factor);
void vis_TCurveGetFactord(vis_TCurve* p, int type, double* factor);
void vis_TCurveSetParamd(vis_TCurve* p, int type, double value);
void vis_TCurveSetParami(vis_TCurve* p, int type, int value);
void vis_TCurveGetParami(vis_TCurve* p, int type, int* value);
void vis_TCurveSetPWLinear(vis_TCurve* p, int npts, const float* t, const float* f);
void vis_TCurveSetPWLineardv(vis_TCurve* p, int npts, const double* t, const double* f);
void vis_TCurveSetCompPWLinear(vis_TCurve* p, int npts, int ival, const float* values);
void vis_TCurveNum(vis_TCurve* p, int* npts);
/* point numbers from 1 */
void vis_TCurveIndep(vis_TCurve* p, int n, const int* pts, float* t);
void vis_TCurveIndepdv(vis_TCurve* p, int n, const int* pts, double* t);
void vis_TCurveDep(vis_TCurve* p, int n, const int* pts, float* f);
void vis_TCurveDepdv(vis_TCurve* p, int n, const int* pts, double* f);
void vis_TCurveSetDep(vis_TCurve* p, int n, const int* pts, const float* f);
void vis_TCurveSetDepdv(vis_TCurve* p, int n, const int* pts, const double* f);
/* nval results per abscissa */
void vis_TCurveEval(vis_TCurve* p, int n, const float* x, float* f);
void vis_TCurveEvaldv(vis_TCurve* p, int n, const double* x, double* f);
void vis_TCurveMerge(vis_TCurve* p, int num, vis_TCurve* curves[]);
void vis_TCurveIndepEqual(vis_TCurve* p, int n, const float* t, int* flag);
void vis_TCurveSetId(vis_TCurve* p, int id);
void vis_TCurveGetId(vis_TCurve* p, int* id);
void vis_TCurveSetName(vis_TCurve* p, const char* name);
void vis_TCurveGetName(vis_TCurve* p, char* name);
void vis_TCurvePrint(vis_TCurve* p);

#endif
