/* vdm_cgnsprops.cpp - what a CGNS base carries beside its grid (simulation
 * type, reference state, flow equation set, user data) as named user
 * values of the kit's solution and element properties, and the way back:
 * those user values of a model written again as the base's nodes. */
#include "vdm_cgnsfun.h"
#include "vdm_cgnsvlib.h"
#include "vdm_cgnsvlib_impl.h"
#include "vis_eprop.h"
#include "vis_model.h"
#include "vis_sprop.h"
#include "vsy_enum.h"
#include "vsy_list.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

namespace vdm_cgnspropsimpl
{
// Carries the data beside a CGNS grid to property user values and back, joined by names of the
// form parent/child. For reading, vdm_CGNSVLibReadProps fills a Props, whose methods visit the
// nodes and add one user value per item found. For writing, vdm_CGNSVLib_WriteFlowEquationSet
// loads the values of one solution property and makes three passes, so that parent nodes exist
// before anything is put below them. Both directions share the code tables here, which turn CGNS
// enumerations into text and back. Many CGNS calls depend on the library's current position, which
// is why a goto precedes them so often.
struct Enum
{
    // -1 in the closing entry is only a filler; the searches stop at the NULL text, not at the
    // code.
    int code;
    const char* text;
};

// Covers the codes 0 to 3, the same range the reader checks before it looks up a text.
const Enum simulationTypes[] = {
    {0, "Null"}, {1, "UserDefined"}, {2, "TimeAccurate"}, {3, "NonTimeAccurate"}, {-1, NULL}};

// Linear search that relies on the closing NULL entry. A code missing from the table comes out as
// "Null", so it would be written back as 0.
const char* textOf(const Enum* table, int code)
{
    for (; table->text; table++)
        if (table->code == code)
            return table->text;
    return "Null";
}

/* the codes the writer accepts, by child name; Null is 0 in every row */
struct ModelRow
{
    // The part of a user value's name after "FlowEquationSet/"; reader and writer both find their
    // row by it.
    const char* child;
    // The node label given to model_write. The first row's label is not used that way, since
    // governing equations have their own call.
    const char* label;
    // Sized for the longest row: TurbulenceModel has ten codes and the closing entry, which fills
    // all 11. One more code there needs a larger array.
    Enum codes[11];
};

// The governing equations must stay in the first row, because the writer picks governing_write by
// comparing with its address. The other rows hold ModelType_t codes, and one code may appear in
// several: 5 is "PowerLaw" for both viscosity and conductivity.
const ModelRow modelRows[] = {
    {"GoverningEquations",
     "GoverningEquations_t",
     {{0, "Null"},
      {1, "UserDefined"},
      {2, "FullPotential"},
      {3, "Euler"},
      {4, "NSLaminar"},
      {5, "NSTurbulent"},
      {6, "NSLaminarIncompressible"},
      {7, "NSTurbulentIncompressible"},
      {-1, NULL}}},
    {"GasModel",
     "GasModel_t",
     {{0, "Null"},
      {1, "UserDefined"},
      {2, "Ideal"},
      {3, "VanderWaals"},
      {19, "CaloricallyPerfect"},
      {20, "ThermallyPerfect"},
      {21, "ConstantDensity"},
      {22, "RedlichKwong"},
      {-1, NULL}}},
    {"ViscosityModel",
     "ViscosityModel_t",
     {{0, "Null"},
      {1, "UserDefined"},
      {4, "Constant"},
      {5, "PowerLaw"},
      {6, "SutherlandLaw"},
      {-1, NULL}}},
    {"ThermalConductivityModel",
     "ThermalConductivityModel_t",
     {{0, "Null"},
      {1, "UserDefined"},
      {5, "PowerLaw"},
      {6, "SutherlandLaw"},
      {7, "ConstantPrandtl"},
      {-1, NULL}}},
    {"TurbulenceModel",
     "TurbulenceModel_t",
     {{0, "Null"},
      {1, "UserDefined"},
      {11, "Algebraic_BaldwinLomax"},
      {12, "Algebraic_CebeciSmith"},
      {13, "HalfEquation_JohnsonKing"},
      {14, "OneEquation_BaldwinBarth"},
      {15, "OneEquation_SpalartAllmaras"},
      {16, "TwoEquation_JonesLaunder"},
      {17, "TwoEquation_MenterSST"},
      {18, "TwoEquation_Wilcox"},
      {-1, NULL}}},
    {"TurbulenceClosure",
     "TurbulenceClosure_t",
     {{0, "Null"},
      {1, "UserDefined"},
      {8, "EddyViscosity"},
      {9, "ReynoldsStress"},
      {10, "ReynoldsStressAlgebraic"},
      {-1, NULL}}},
    {"ThermalRelaxationModel",
     "ThermalRelaxationModel_t",
     {{0, "Null"},
      {1, "UserDefined"},
      {23, "Frozen"},
      {24, "ThermalEquilib"},
      {25, "ThermalNonequilib"},
      {-1, NULL}}},
    {"ChemicalKineticsModel",
     "ChemicalKineticsModel_t",
     {{0, "Null"},
      {1, "UserDefined"},
      {23, "Frozen"},
      {26, "ChemicalEquilibCurveFit"},
      {27, "ChemicalEquilibMinimization"},
      {28, "ChemicalNonequilib"},
      {-1, NULL}}},
    {"EMElectricalFieldModel",
     "EMElectricFieldModel_t",
     {{0, "Null"},
      {1, "UserDefined"},
      {4, "Constant"},
      {23, "Frozen"},
      {33, "Interpolated"},
      {32, "Voltage"},
      {-1, NULL}}},
    {"EMMagneticFieldModel",
     "EMMagneticFieldModel_t",
     {{0, "Null"},
      {1, "UserDefined"},
      {4, "Constant"},
      {23, "Frozen"},
      {33, "Interpolated"},
      {-1, NULL}}},
    {"EMConductivityModel",
     "EMConductivityModel_t",
     {{0, "Null"},
      {1, "UserDefined"},
      {4, "Constant"},
      {23, "Frozen"},
      {34, "Equilibrium_LinRessler"},
      {35, "Chemistry_LinRessler"},
      {-1, NULL}}},
};

// Reverse of textOf, by exact and case-sensitive match. With the GasModel codes "Ideal" gives 2
// while "ideal" gives -1, which the writer takes as "not an enumerated value".
int codeOf(const Enum* table, const char* text)
{
    for (; table->text; table++)
        if (strcmp(table->text, text) == 0)
            return table->code;
    return -1;
}

/* arrays larger than this are not taken as property values */
const int64_t maxValues = 1 << 24;

// State of one read: where to read, which property receives the values and how many were handed
// over. It serves either a base, with sprop set, or a zone, with eprop set.
struct Props
{
    // zone is 0 for the base itself, otherwise the CGNS zone number, counted from 1.
    int fn, B, zone;
    vis_SProp* sprop;
    vis_EProp* eprop;
    int count = 0;

    // A non-NULL sprop wins over eprop. The type codes used in this struct are 1 for integer, 2
    // for float, 3 for characters and 4 for double.
    void add(int ndim, const char* name, const int* dims, int type, const void* data)
    {
        if (sprop)
            vis_SPropAddUserValue(sprop, ndim, name, dims, type, data);
        else
            vis_EPropAddUserValue(eprop, ndim, name, dims, type, data);
        count++;
    }
    void addText(const char* name, const char* text)
    {
        // The terminating null counts as part of the value: "Euler" is stored with dimension 6.
        int dim = (int)strlen(text) + 1;
        add(1, name, &dim, 3, text);
    }

    /* array A at the current position under the value name; the caller's
       goto sets the position again first. False when it holds nothing the
       kit keeps. */
    template <class Goto> bool addArray(int A, const char* prefix, Goto go)
    {
        vdm_CGNSFun* f = vdm_CGNSFunGet();
        char aname[64] = {0};
        DataType_t type = DataTypeNull;
        int ndim = 0;
        cgsize_t cdims[12] = {0};
        // go comes first because array_info looks up A below the current position. The limit of 12
        // dimensions is the size of cdims.
        if (go() || f->array_info(A, aname, &type, &ndim, cdims) || ndim < 1 || ndim > 12)
            return false;
        int dims[13] = {0};
        int64_t n = 1;
        for (int d = 0; d < ndim; d++)
        {
            // Rejects empty dimensions and stops once the running product passes maxValues: 4096 x
            // 4096 is exactly the limit and passes, 4096 x 4097 does not.
            if (cdims[d] < 1 || (n *= cdims[d]) > maxValues)
                return false;
            dims[d] = (int)cdims[d];
        }
        // Types without a kit code, such as LongInteger, get 0 and are turned away below, after
        // characters have had their own case.
        int kit = type == Integer ? 1 : type == RealSingle ? 2 : type == RealDouble ? 4 : 0;
        size_t width = kit == 1 || kit == 2 ? 4 : 8;
        if (type == Character)
        {
            kit = 3;
            width = 1;
        }
        if (!kit)
            return false;
        // The spare zero byte ends character data, which CGNS stores without a terminator.
        std::vector<char> data((size_t)n * width + 1, 0);
        // Still uses the position set by go above, so nothing may move it in between.
        if (f->array_read(A, data.data()))
            return false;
        // Makes the spare byte part of a one-dimensional text: 5 characters in the file become a
        // value of dimension 6. Text with more dimensions keeps its shape.
        if (kit == 3 && ndim == 1)
            dims[0]++;
        char vname[256];
        snprintf(vname, sizeof vname, "%s/%s", prefix, aname);
        add(ndim, vname, dims, kit, data.data());
        return true;
    }

    // Adds the description, then the descriptors, then the arrays, each array followed by its
    // dimensional exponents if it has them. A base without a reference state adds nothing.
    void referenceState()
    {
        vdm_CGNSFun* f = vdm_CGNSFunGet();
        // state_read expects the position at the parent of the ReferenceState node, not at the
        // node itself.
        if (f->go(fn, B, NULL, 0, NULL, 0, NULL, 0) == 0)
        {
            char* text = NULL;
            if (f->state_read(&text) == 0 && text)
                addText("ReferenceState/ReferenceStateDescription", text);
            // Outside the success test, so a text that was allocated is given back whatever the
            // read returned.
            if (text)
                f->release(text);
        }
        // Repeated before every item, since reading exponents moves the position down into a
        // single array.
        auto atState = [&]() { return f->go(fn, B, "ReferenceState_t", 1, NULL, 0, NULL, 0); };
        int na = 0, nd = 0;
        if (atState() || f->narrays(&na) || f->ndescriptors(&nd))
            return;
        for (int d = 1; d <= nd; d++)
        {
            char dname[64] = {0}, vname[128];
            char* text = NULL;
            if (atState() == 0 && f->descriptor_read(d, dname, &text) == 0 && text)
            {
                snprintf(vname, sizeof vname, "ReferenceState/%s", dname);
                addText(vname, text);
            }
            if (text)
                f->release(text);
        }
        for (int a = 1; a <= na; a++)
        {
            // An array that was not added gets no exponents either, so no exponent value is left
            // without its array.
            if (!addArray(a, "ReferenceState", atState))
                continue;
            int ne = 0;
            DataType_t et = DataTypeNull;
            // Exponents belong to the array, so the position goes one level deeper. An array with
            // none is finished here.
            if (f->go(fn, B, "ReferenceState_t", 1, "DataArray_t", a, NULL, 0) ||
                f->nexponents(&ne) || ne == 0 || f->exponents_info(&et))
                continue;
            if (et != RealSingle && et != RealDouble)
                continue;
            // Raw storage with room for eight values in either precision. With RealSingle it holds
            // packed floats, so it must not be read as doubles; add gets the matching type code.
            double e[8] = {0};
            if (f->exponents_read(e))
                continue;
            char aname[64] = {0}, vname[160];
            DataType_t type;
            int ndim = 0;
            cgsize_t cdims[12];
            // The position is still inside the array, so it goes back to the state before the
            // array's name is fetched again.
            if (atState() || f->array_info(a, aname, &type, &ndim, cdims))
                continue;
            // Gives for example "ReferenceState/Density/DimensionalExponents", the two-level name
            // that the writer's third pass takes apart.
            snprintf(vname, sizeof vname, "ReferenceState/%s/DimensionalExponents", aname);
            int five = 5;
            add(1, vname, &five, et == RealSingle ? 2 : 4, e);
        }
    }

    // Adds the equation dimension as an integer and the models present as texts. It leaves without
    // adding anything when the base has no equation set.
    void equationSet()
    {
        vdm_CGNSFun* f = vdm_CGNSFunGet();
        int dim = 0, flag[6] = {0};
        if (f->go(fn, B, NULL, 0, NULL, 0, NULL, 0) ||
            f->equationset_read(&dim, &flag[0], &flag[1], &flag[2], &flag[3], &flag[4], &flag[5]))
            return;
        int one = 1;
        add(1, "FlowEquationSet/EquationDimension", &one, 1, &dim);
        // Same order as the flags filled by equationset_read, closure before turbulence model. The
        // first is NULL because governing equations are read by their own call.
        static const char* const labels[6] = {NULL,
                                              "GasModel_t",
                                              "ViscosityModel_t",
                                              "ThermalConductivityModel_t",
                                              "TurbulenceClosure_t",
                                              "TurbulenceModel_t"};
        // Must match labels index by index, and the child names in modelRows letter by letter,
        // since the code table is found by them.
        static const char* const children[6] = {"GoverningEquations", "GasModel",
                                                "ViscosityModel",     "ThermalConductivityModel",
                                                "TurbulenceClosure",  "TurbulenceModel"};
        for (int k = 0; k < 6; k++)
        {
            // Both governing_read and model_read look below the equation set, so the position is
            // set anew for each child.
            if (!flag[k] || f->go(fn, B, "FlowEquationSet_t", 1, NULL, 0, NULL, 0))
                continue;
            int code = -1;
            if (k == 0)
            {
                GoverningEquationsType_t g = GoverningEquationsNull;
                if (f->governing_read(&g))
                    continue;
                code = (int)g;
            }
            else
            {
                ModelType_t m = ModelTypeNull;
                if (f->model_read(labels[k], &m))
                    continue;
                code = (int)m;
            }
            /* the texts are those the writer takes back */
            const Enum* codes = NULL;
            for (const ModelRow& m : modelRows)
                if (strcmp(m.child, children[k]) == 0)
                    codes = m.codes;
            std::string name = std::string("FlowEquationSet/") + children[k];
            // A viscosity code of 5 becomes "PowerLaw"; a code that the row does not list becomes
            // "Null".
            addText(name.c_str(), codes ? textOf(codes, code) : "Null");
        }
        // Leaves the position at the base. The result can be ignored, as userData sets its own
        // position and checks it.
        f->go(fn, B, NULL, 0, NULL, 0, NULL, 0);
    }

    // Adds the arrays of the user-defined nodes directly below the base or the zone. The node's
    // name becomes the prefix, so array "a" in node "N" is the value "N/a".
    void userData()
    {
        vdm_CGNSFun* f = vdm_CGNSFunGet();
        auto atParent = [&]()
        {
            return zone ? f->go(fn, B, "Zone_t", zone, NULL, 0, NULL, 0)
                        : f->go(fn, B, NULL, 0, NULL, 0, NULL, 0);
        };
        int nu = 0;
        if (atParent() || f->nuser_data(&nu))
            return;
        for (int u = 1; u <= nu; u++)
        {
            char uname[64] = {0};
            if (atParent() || f->user_data_read(u, uname))
                continue;
            // Refers to the loop's u, so it leads to the node whose name was just read; addArray
            // calls it again for every array.
            auto atData = [&]()
            {
                return zone ? f->go(fn, B, "Zone_t", zone, "UserDefinedData_t", u, NULL, 0)
                            : f->go(fn, B, "UserDefinedData_t", u, NULL, 0, NULL, 0);
            };
            int na = 0;
            if (atData() || f->narrays(&na))
                continue;
            for (int a = 1; a <= na; a++)
                addArray(a, uname, atData);
        }
    }
};
} // namespace vdm_cgnspropsimpl

// With zone 0 reads the base's data into sprop, otherwise the user data of that zone into eprop.
// count gets the number of values added, or 0 when the property needed is NULL.
void vdm_CGNSVLibReadProps(int fn, int B, int zone, vis_SProp* sprop, vis_EProp* eprop, int* count)
{
    using namespace vdm_cgnspropsimpl;
    // Dropping sprop for a zone is what makes add use eprop, even when the caller passes both.
    Props r{fn, B, zone, zone ? NULL : sprop, eprop};
    *count = 0;
    if (zone == 0 ? !sprop : !eprop)
        return;
    vdm_CGNSFun* f = vdm_CGNSFunGet();
    if (zone == 0)
    {
        SimulationType_t st = SimulationTypeNull;
        // The range check leaves out codes unknown to the table, which textOf would otherwise
        // report as "Null".
        if (f->simulation_type_read(fn, B, &st) == 0 && st >= 0 && st <= 3)
            r.addText("SimulationType", textOf(simulationTypes, (int)st));
        r.referenceState();
        r.equationSet();
    }
    r.userData();
    *count = r.count;
}

namespace vdm_cgnspropsimpl
{
const char* const opm = "vdm_CGNSVLibWriteModel";
// Stands in as parent for names without a slash, so a plain "SimulationType" can be told from one
// below some other parent.
const char* const baseMarker = "__zId@@_";

/* one user value of the model's first solution property */
struct UserValue
{
    // Split at the first slash only: "ReferenceState/Density/DimensionalExponents" has parent
    // "ReferenceState" and child "Density/DimensionalExponents".
    std::string name, parent, child;
    // length counts elements, and for text the characters without the terminator. Kinds other than
    // 1, 2 and 3 load no data and keep length 0, so the writer passes over them.
    int kind = 0, length = 0;
    std::vector<int> ints;
    std::vector<float> floats;
    std::string text;
};

// Fetches value k, counted from 0. The kit is asked for each aspect under its own offset from k:
// name at -3000000, kind at -4000000, number of dimensions at -1000000, dimensions at -2000000 and
// data at -5000000. Returns false for a value that is not set or is too large.
bool loadValue(vis_SProp* sp, int k, UserValue& v)
{
    char name[1024] = {0};
    int flag = 0;
    vis_SPropValueFlag(sp, k - 3000000, &flag);
    if (!flag)
        return false;
    vis_SPropValueString(sp, k - 3000000, name);
    v.name = name;
    size_t slash = v.name.find('/');
    // A name that ends in its only slash is treated like one without: the whole name becomes the
    // child.
    if (slash == std::string::npos || slash + 1 == v.name.size())
    {
        v.parent = baseMarker;
        v.child = v.name;
    }
    else
    {
        v.parent = v.name.substr(0, slash);
        v.child = v.name.substr(slash + 1);
    }
    vis_SPropValueInteger(sp, k - 4000000, &v.kind);
    int ndim = 0;
    vis_SPropValueInteger(sp, k - 1000000, &ndim);
    int64_t n = 1;
    if (ndim > 0 && ndim <= 12)
    {
        int dims[12] = {0};
        vis_SPropValueInteger(sp, k - 2000000, dims);
        // A dimension of zero or less makes the product 0, so the value ends up empty and is
        // skipped when writing; 3 x 4 gives 12.
        for (int d = 0; d < ndim; d++)
            n *= dims[d] > 0 ? dims[d] : 0;
    }
    if (n > maxValues)
        return false;
    int length = 0, type = 0;
    vis_SPropValueParams(sp, k - 5000000, &length, &type);
    if (v.kind == 3)
    {
        std::vector<char> text((size_t)length + 1, 0);
        vis_SPropValueString(sp, k - 5000000, text.data());
        // Text is cut at 255 characters: one of 300 is written as its first 255.
        v.text.assign(text.data(), strnlen(text.data(), 255));
        v.length = (int)v.text.size();
    }
    else if (v.kind == 1 || v.kind == 2)
    {
        // The length reported by the kit wins when it is smaller: 3 x 4 dimensions with length 5
        // load as 5 values.
        if (length > 0 && length < n)
            n = length;
        v.length = (int)n;
        if (v.kind == 1)
        {
            // The extra element keeps data() a usable pointer even when n is 0.
            v.ints.assign((size_t)n + 1, 0);
            vis_SPropValueInteger(sp, k - 5000000, v.ints.data());
        }
        else
        {
            v.floats.assign((size_t)n + 1, 0);
            vis_SPropValueFloat(sp, k - 5000000, v.floats.data());
        }
    }
    return true;
}

/* the value as a one-dimensional array named by its child */
int writeArray(const UserValue& v, const std::string& name)
{
    // More than one dimension is flattened here: a 3 x 4 value goes out as 12 numbers in a row.
    // Text goes without its terminator, which addArray puts back on reading.
    cgsize_t len = v.length;
    DataType_t type = v.kind == 1 ? Integer : v.kind == 2 ? RealSingle : Character;
    const void* data = v.kind == 1   ? (const void*)v.ints.data()
                       : v.kind == 2 ? (const void*)v.floats.data()
                                     : (const void*)v.text.data();
    // Writes below the current position, so the caller must have moved there successfully.
    return vdm_CGNSFunGet()->array_write(name.c_str(), type, 1, &len, data);
}

// Without a slash, find gives npos and substr returns the whole name.
std::string headOf(const std::string& name)
{
    return name.substr(0, name.find('/'));
}
} // namespace vdm_cgnspropsimpl

// Writes into base 1 of the open file, which must exist already. Errors are reported through
// vdm_CGNSVLibFail, and the first one found in passes 2 and 3 ends the writing; nodes created
// before it are not removed.
void vdm_CGNSVLib_WriteFlowEquationSet(vdm_CGNSVLib* p, vis_Model* model)
{
    using namespace vdm_cgnspropsimpl;
    vsy_List* list = NULL;
    vis_ModelGetList(model, 2280, &list);
    if (!list)
        return;
    void* obj = NULL;
    vsy_ListLookup(list, 0, &obj);
    vis_SProp* sp = (vis_SProp*)obj;
    if (!sp)
        return;
    int n = 0, flag = 0;
    vis_SPropValueFlag(sp, 59, &flag);
    // The count is fetched only when it is set; otherwise n stays 0 and nothing is written.
    if (flag)
        vis_SPropValueInteger(sp, 59, &n);
    if (n <= 0)
        return;
    std::vector<UserValue> values;
    for (int k = 0; k < n; k++)
    {
        UserValue v;
        if (loadValue(sp, k, v))
            values.push_back(v);
    }
    vdm_CGNSFun* f = vdm_CGNSFunGet();
    int fn = p->fileindex;
    // fmt needs exactly two %s: the name of what failed, then the CGNS error text.
    auto fail = [&](const char* fmt, const std::string& what)
    { vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE, fmt, what.c_str(), vdm_CGNSVLibCGNSError()); };
    /* pass 1: the equation dimension and the description */
    bool flow = false, described = false, failed = false;
    // 0 means that no dimension has been written yet.
    int dimension = 0;
    // User values may come in any order, so the FlowEquationSet and ReferenceState nodes are
    // created here, before the second pass tries to move into them.
    for (const UserValue& v : values)
    {
        if (v.name.find("FlowEquationSet/") != std::string::npos)
            flow = true;
        if (v.name == "FlowEquationSet/EquationDimension" && v.kind == 1 && v.length == 1)
        {
            if (f->go(fn, 1, NULL, 0, NULL, 0, NULL, 0) || f->equationset_write(v.ints[0]))
            {
                failed = true;
                break;
            }
            dimension = v.ints[0];
        }
        else if (v.name == "ReferenceState/ReferenceStateDescription" && v.kind == 3)
        {
            // A base has a single reference state, so a second description is an error and does
            // not replace the first.
            if (described)
            {
                vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE,
                                 "Invalid or multiple ReferenceStateDescription");
                return;
            }
            if (f->go(fn, 1, NULL, 0, NULL, 0, NULL, 0) || f->state_write(v.text.c_str()))
                failed = true;
            else
                described = true;
        }
    }
    // Flow values without a usable dimension still need the parent node: with only
    // "FlowEquationSet/GasModel" present, the set is created with dimension 3.
    if (!failed && flow && dimension == 0 &&
        (f->go(fn, 1, NULL, 0, NULL, 0, NULL, 0) || f->equationset_write(3)))
        failed = true;
    if (failed)
    {
        vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE, "Unable to save EquationDimension: %s",
                         vdm_CGNSVLibCGNSError());
        return;
    }
    /* pass 2: the nodes and arrays of each parent */
    bool flowUserData = false;
    // Maps a parent name to its UserDefinedData_t number, in order of creation from 1. This counts
    // on the base having no such nodes before this loop.
    std::map<std::string, int> userNodes;
    for (const UserValue& v : values)
    {
        if (v.name == "FlowEquationSet/EquationDimension")
            continue;
        // Leaves out empty values and kinds that writeArray has no type for.
        if (v.kind < 1 || v.kind > 3 || v.length == 0)
            continue;
        int r = 0;
        if (v.parent == "FlowEquationSet")
        {
            const ModelRow* row = NULL;
            for (const ModelRow& m : modelRows)
                if (v.child == m.child)
                    row = &m;
            // Only a text under a known child can give a code. Numbers, unknown children and
            // unlisted texts get -1 and are stored as plain arrays instead.
            int code = row && v.kind == 3 ? codeOf(row->codes, v.text.c_str()) : -1;
            if (code >= 0)
            {
                r = f->go(fn, 1, "FlowEquationSet_t", 1, NULL, 0, NULL, 0);
                if (!r)
                    r = row == &modelRows[0] ? f->governing_write((GoverningEquationsType_t)code)
                                             : f->model_write(row->label, (ModelType_t)code);
            }
            else
            {
                // The "UserData" node is made once, for the first value that is not a known model.
                // It is the only one created below the equation set, hence the fixed number 1 in
                // the goto.
                if (!flowUserData)
                {
                    r = f->go(fn, 1, "FlowEquationSet_t", 1, NULL, 0, NULL, 0);
                    if (!r)
                        r = f->user_data_write("UserData");
                    flowUserData = r == 0;
                }
                if (!r)
                    r = f->go(fn, 1, "FlowEquationSet_t", 1, "UserDefinedData_t", 1, NULL, 0);
                if (!r)
                    r = writeArray(v, v.child);
            }
        }
        else if (v.parent == baseMarker && v.child == "SimulationType")
        {
            // A text outside the table leaves r at 0, so the value is dropped without an error.
            int code = v.kind == 3 ? codeOf(simulationTypes, v.text.c_str()) : -1;
            if (code >= 0)
                r = f->simulation_type_write(fn, 1, (SimulationType_t)code);
        }
        else if (v.parent == "ReferenceState")
        {
            if (v.child.find("ReferenceStateDescription") != std::string::npos)
                continue;
            // state_write in the first pass is what creates the node, so without a description
            // there is no reference state to move into.
            if (!described)
            {
                vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE, "ReferenceState data with no Description");
                return;
            }
            // Names such as "Density/DimensionalExponents" wait for the third pass, because their
            // array may not have been written yet.
            if (v.child.find('/') != std::string::npos)
                continue;
            /* the CGNS library refuses a reference state holding arrays of
               more than one value: texts go back as the descriptors they
               were read from */
            r = f->go(fn, 1, "ReferenceState_t", 1, NULL, 0, NULL, 0);
            if (!r)
                r = v.kind == 3 ? f->descriptor_write(v.child.c_str(), v.text.c_str())
                                : writeArray(v, v.child);
        }
        else
        {
            // Takes the remaining parents, baseMarker included: a plain "Pressure" becomes array
            // "Pressure" in a node named by the marker.
            auto it = userNodes.find(v.parent);
            if (it == userNodes.end())
            {
                r = f->go(fn, 1, NULL, 0, NULL, 0, NULL, 0);
                if (!r)
                    r = f->user_data_write(v.parent.c_str());
                // Entered only after the node was created, so the goto below has a valid entry
                // whenever r is 0. The number is the map's size plus one: 1 for the first parent,
                // 2 for the next.
                if (!r)
                    it = userNodes.emplace(v.parent, (int)userNodes.size() + 1).first;
            }
            if (!r)
                r = f->go(fn, 1, "UserDefinedData_t", it->second, NULL, 0, NULL, 0);
            if (!r)
                r = writeArray(v, v.child);
        }
        if (r)
        {
            fail("Unable to save %s: %s", headOf(v.name));
            return;
        }
    }
    /* pass 3: what hangs below a reference-state array */
    if (!described)
        return;
    for (const UserValue& v : values)
    {
        if (v.parent != "ReferenceState" || v.kind < 1 || v.kind > 3 || v.length == 0)
            continue;
        size_t slash = v.child.find('/');
        // Takes only names with text on both sides of the slash; the others were dealt with in the
        // second pass.
        if (slash == std::string::npos || slash == 0 || slash + 1 == v.child.size())
            continue;
        std::string array = v.child.substr(0, slash), sub = v.child.substr(slash + 1);
        // Goes by name because the array's number was not recorded. If no child has that name the
        // goto fails, and the error below ends the writing.
        int r = f->go_name(fn, 1, "ReferenceState_t", 1, array.c_str());
        // Exactly five floats become real exponents, in the form the reader adds for single
        // precision; anything else is stored as an ordinary array under the sub-name.
        if (!r && sub == "DimensionalExponents" && v.kind == 2 && v.length == 5)
            r = f->exponents_write(RealSingle, v.floats.data());
        else if (!r)
            r = writeArray(v, sub);
        if (r)
        {
            fail("Unable to save %s: %s", headOf(v.name));
            return;
        }
    }
}
