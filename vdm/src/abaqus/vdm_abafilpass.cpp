/* vdm_abafilpass.cpp - the keyword pass of the ABAQUS input-deck reader
 * and its three keyword tables. The deck is read three times: geometry,
 * then surfaces, then everything that refers to the geometry. Handlers of
 * later keyword families join the tables below.
 */
#include "vdm_abafil.h"

#include "vdm_abascan.h"
#include "vis_gprop.h"
#include "vsy_dictionary.h"
#include "vut_err.h"

#include <stdio.h>
#include <string.h>

#include <string>

namespace vdm_abafilpassimpl
{
// Reads one input deck three times through a shared scanner and hands each keyword to a handler
// picked from the table of the current reading. Keywords that open or close a part, assembly or
// instance are taken first, because they change which object and which label tables the later
// handlers work on. Data lines left over after a keyword are skipped before the next one is
// fetched. An error in any scope ends up in the deck's ierr, which stops the run. Couplings and
// contact pairs are built only after all three readings have succeeded.
typedef void (*Handler)(vdm_ABAFil* p);

// The search takes the first entry with a matching name and a handler, so the order of a table
// matters only for duplicate names.
struct KeywordEntry
{
    // Compared with strcmp against the scanner's keyword text, so it has to be spelled exactly as
    // the scanner delivers it: the entries are upper case and hold no blanks, as in ENDSTEP.
    const char* name;
    // A null handler counts as no entry at all: the search passes over it.
    Handler handler;
};

// The handler type has room for the object alone, so this and the following wrappers supply the
// second argument that a shared reader needs. Here it is the value lasteprop has at the moment of
// the call.
void readMatrix(vdm_ABAFil* p)
{
    vdm_ABAFil_ReadMatrix(p, p->lasteprop);
}

void readOrientationFirst(vdm_ABAFil* p)
{
    vdm_ABAFil_ReadOrientation(p, 1);
}

// The 2 does not stand for the second reading: this wrapper is in the table of the third, while
// its partner with 1 is in the table of the first. ORIENTATION is thus handled twice per deck.
void readOrientationSecond(vdm_ABAFil* p)
{
    vdm_ABAFil_ReadOrientation(p, 2);
}

void readDensity(vdm_ABAFil* p)
{
    vdm_ABAFil_ReadMaterialScalar(p, 0);
}

void readSpecificHeat(vdm_ABAFil* p)
{
    vdm_ABAFil_ReadMaterialScalar(p, 20);
}

// The coupling options are numbered 1 and 2, unlike the film, fail limit and spring pairs, which
// use 0 and 1.
void readDistributing(vdm_ABAFil* p)
{
    vdm_ABAFil_ReadCouplingOption(p, 1);
}

void readKinematic(vdm_ABAFil* p)
{
    vdm_ABAFil_ReadCouplingOption(p, 2);
}

void readFailStress(vdm_ABAFil* p)
{
    vdm_ABAFil_ReadFailLimits(p, 0);
}

void readFailStrain(vdm_ABAFil* p)
{
    vdm_ABAFil_ReadFailLimits(p, 1);
}

void readFilm(vdm_ABAFil* p)
{
    vdm_ABAFil_FilmRadiate(p, 0);
}

void readRadiate(vdm_ABAFil* p)
{
    vdm_ABAFil_FilmRadiate(p, 1);
}

void readSpring(vdm_ABAFil* p)
{
    vdm_ABAFil_SpringDashpot(p, 0);
}

void readDashpot(vdm_ABAFil* p)
{
    vdm_ABAFil_SpringDashpot(p, 1);
}

// Serves both ELFILE and NODEFILE, so the 0 tells a file request from a print request but not an
// element request from a node request.
void readFileRequest(vdm_ABAFil* p)
{
    vdm_ABAFil_OutputRequest(p, 0);
}

void readPrintRequest(vdm_ABAFil* p)
{
    vdm_ABAFil_OutputRequest(p, 1);
}

/* first reading: geometry */
const KeywordEntry firstReading[] = {
    {"ELEMENT", vdm_ABAFil_ReadElement},
    {"ELCOPY", vdm_ABAFil_ReadElCopy},
    {"ELGEN", vdm_ABAFil_ReadElGen},
    {"ELSET", vdm_ABAFil_ReadElSet},
    {"NSET", vdm_ABAFil_ReadNSet},
    {"NODE", vdm_ABAFil_ReadNode},
    {"NFILL", vdm_ABAFil_ReadNFill},
    {"SYSTEM", vdm_ABAFil_ReadSystem},
    {"USERELEMENT", vdm_ABAFil_ReadUserElement},
    {"MATRIX", readMatrix},
    {"ORIENTATION", readOrientationFirst},
    {"NCOPY", vdm_ABAFil_ReadNCopy},
    {"NGEN", vdm_ABAFil_ReadNGen},
    {"NMAP", vdm_ABAFil_ReadNMap},
    {"PARAMETER", vdm_ABAFil_ReadParameter},
};

/* second reading: surfaces, which need the sets of the first */
const KeywordEntry secondReading[] = {
    {"SURFACE", vdm_ABAFil_ReadSurface},
    {"SURFACEDEFINITION", vdm_ABAFil_ReadSurfaceDef},
};

/* third reading: everything that refers to the geometry */
const KeywordEntry thirdReading[] = {
    {"HEADING", vdm_ABAFil_ReadHeading},
    {"ORIENTATION", readOrientationSecond},
    {"MATERIAL", vdm_ABAFil_ReadMaterial},
    {"ELASTIC", vdm_ABAFil_ReadElastic},
    {"DENSITY", readDensity},
    {"SPECIFICHEAT", readSpecificHeat},
    {"CONDUCTIVITY", vdm_ABAFil_ReadConductivity},
    {"EXPANSION", vdm_ABAFil_ReadExpansion},
    {"FAILSTRESS", readFailStress},
    {"FAILSTRAIN", readFailStrain},
    {"PHYSICALCONSTANTS", vdm_ABAFil_ReadPhysicalConstants},
    {"SOLIDSECTION", vdm_ABAFil_ReadSolidSection},
    {"SHELLSECTION", vdm_ABAFil_ReadShellSection},
    {"SHELLGENERALSECTION", vdm_ABAFil_ReadShellGeneralSection},
    {"MEMBRANESECTION", vdm_ABAFil_ReadMembraneSection},
    {"COHESIVESECTION", vdm_ABAFil_ReadCohesiveSection},
    {"BEAMSECTION", vdm_ABAFil_ReadBeamSection},
    {"BEAMGENERALSECTION", vdm_ABAFil_ReadBeamGeneralSection},
    {"COUPLING", vdm_ABAFil_ReadCoupling},
    {"DISTRIBUTING", readDistributing},
    {"KINEMATIC", readKinematic},
    {"AMPLITUDE", vdm_ABAFil_ReadAmplitude},
    {"STEP", vdm_ABAFil_Step},
    {"STATIC", vdm_ABAFil_Static},
    {"DYNAMIC", vdm_ABAFil_Dynamic},
    {"FREQUENCY", vdm_ABAFil_Frequency},
    {"BUCKLE", vdm_ABAFil_Buckle},
    {"HEATTRANSFER", vdm_ABAFil_HeatTransfer},
    {"SUBSTRUCTUREGENERATE", vdm_ABAFil_SubstructureGenerate},
    {"STEADYSTATEDYNAMICS", vdm_ABAFil_SteadyStateDynamics},
    {"SELECTEIGENMODES", vdm_ABAFil_SelectEigenmodes},
    {"GLOBALDAMPING", vdm_ABAFil_GlobalDamping},
    {"MODALDAMPING", vdm_ABAFil_ModalDamping},
    {"ENDSTEP", vdm_ABAFil_EndStep},
    {"BOUNDARY", vdm_ABAFil_Boundary},
    {"RETAINEDNODALDOFS", vdm_ABAFil_RetainedDofs},
    {"BASEMOTION", vdm_ABAFil_BaseMotion},
    {"EQUATION", vdm_ABAFil_Equation},
    {"MPC", vdm_ABAFil_Mpc},
    {"CLOAD", vdm_ABAFil_Cload},
    {"CFLUX", vdm_ABAFil_Cflux},
    {"TEMPERATURE", vdm_ABAFil_Temperature},
    {"DSLOAD", vdm_ABAFil_Dsload},
    {"DLOAD", vdm_ABAFil_Dload},
    {"DFLUX", vdm_ABAFil_Dflux},
    {"DSFLUX", vdm_ABAFil_Dsflux},
    {"FILM", readFilm},
    {"RADIATE", readRadiate},
    {"SFILM", vdm_ABAFil_Sfilm},
    {"INITIALCONDITIONS", vdm_ABAFil_InitialConditions},
    {"ELFILE", readFileRequest},
    {"NODEFILE", readFileRequest},
    {"ELPRINT", readPrintRequest},
    {"NODEPRINT", readPrintRequest},
    {"MASS", vdm_ABAFil_Mass},
    {"ROTARYINERTIA", vdm_ABAFil_RotaryInertia},
    {"SPRING", readSpring},
    {"DASHPOT", readDashpot},
    {"DISTRIBUTINGCOUPLING", vdm_ABAFil_DistributingCoupling},
    {"KINEMATICCOUPLING", vdm_ABAFil_KinematicCoupling},
    {"TRANSFORM", vdm_ABAFil_Transform},
    {"SURFACEINTERACTION", vdm_ABAFil_SurfaceInteraction},
    {"SURFACEBEHAVIOR", vdm_ABAFil_SurfaceBehavior},
    {"TIE", vdm_ABAFil_Tie},
    {"CONTACTPAIR", vdm_ABAFil_ContactPair},
    {"CENTROID", vdm_ABAFil_Centroid},
    {"SHEARCENTER", vdm_ABAFil_ShearCenter},
    {"SECTIONPOINTS", vdm_ABAFil_SectionPoints},
    {"TRANSVERSESHEARSTIFFNESS", vdm_ABAFil_TransverseShear},
    {"RELEASE", vdm_ABAFil_Release},
    {"NORMAL", vdm_ABAFil_Normal},
    {"NODALTHICKNESS", vdm_ABAFil_NodalThickness},
    {"CO-SIMULATION", vdm_ABAFil_CoSimulation},
    {"GAP", vdm_ABAFil_Gap},
    {"CYCLICSYMMETRYMODEL", vdm_ABAFil_CyclicSymmetry},
    {"HYPERELASTIC", vdm_ABAFil_Hyperelastic},
    {"FILMPROPERTY", vdm_ABAFil_FilmProperty},
};

/* read in the first reading; the third passes them over without a log */
const char* const geometryKeywords[] = {
    "ELEMENT",     "ELCOPY", "ELGEN",     "ELSET",
    "NODE",        "NCOPY",  "NFILL",     "NGEN",
    "NMAP",        "NSET",   "PARAMETER", "SYSTEM",
    "USERELEMENT", "MATRIX", "SURFACE",   "SURFACEDEFINITION",
};

// The first keyword found in either of these two groups settles the layout: 0 for this one, 1 for
// the next. Keywords in neither group, such as HEADING or PARAMETER, leave it open, so HEADING
// followed by PART gives 1.
const char* const flatGroup[] = {"ELEMENT", "ELCOPY", "ELGEN", "ELSET", "NODE",   "NCOPY",
                                 "NFILL",   "NGEN",   "NMAP",  "NSET",  "SYSTEM", "ORIENTATION"};
const char* const structureGroup[] = {"PART",     "INSTANCE",    "ENDINSTANCE",
                                      "ASSEMBLY", "ENDASSEMBLY", "ENDPART"};

// N is deduced from the array itself, so a list can grow without a count to maintain. It must be
// passed as a real array; a plain pointer would not compile.
template <size_t N> int inList(const char* const (&list)[N], const char* k)
{
    for (size_t i = 0; i < N; i++)
        if (strcmp(list[i], k) == 0)
            return 1;
    return 0;
}

// Returns null when the reading has no handler for k. That is normal in the first two readings,
// where most keywords wait for a later one; only the third logs such a keyword.
Handler findHandler(int reading, const char* k)
{
    // Any reading other than 1 or 2 selects the third table. The count below must follow the same
    // choice, or the search would run past the end of a shorter table.
    const KeywordEntry* t = reading == 1   ? firstReading
                            : reading == 2 ? secondReading
                                           : thirdReading;
    size_t n = reading == 1   ? sizeof firstReading / sizeof *firstReading
               : reading == 2 ? sizeof secondReading / sizeof *secondReading
                              : sizeof thirdReading / sizeof *thirdReading;
    for (size_t i = 0; i < n; i++)
        if (t[i].handler && strcmp(t[i].name, k) == 0)
            return t[i].handler;
    return nullptr;
}

// Sets the code on the object it is given and nowhere else. When that is a part, the code still
// has to be copied to the deck, which the reading loop does either on the spot or after it breaks
// out.
void failInput(vdm_ABAFil* p, int code, const char* text)
{
    p->ierr = code;
    vut_reportError("vdm_ABAFil_ReadInput", code, text);
}

// Makes the label tables of the named instance record current. Without an instance dictionary, or
// when v stays null, both pointers become null instead of keeping those of the scope just left.
void useRecord(vdm_ABAFil* deck, const char* name)
{
    void* v = nullptr;
    if (deck->instances)
        vsy_DictionaryLookup(deck->instances, name, &v);
    vdm_ABAFilInstance* r = (vdm_ABAFilInstance*)v;
    deck->nodelabels = r ? r->nodelabels : nullptr;
    deck->elemlabels = r ? r->elemlabels : nullptr;
}

/* The scope keywords; 1 when k is one of them. */
int scopeStep(vdm_ABAFil* deck, vdm_ABAFil** cur, int reading, const char* k)
{
    // The scope in which the keyword was met, either the deck or a part. A return of 1 only means
    // that the keyword was consumed; failures also return 1 and are seen by the caller through
    // ierr.
    vdm_ABAFil* c = *cur;
    if (strcmp(k, "PART") == 0)
    {
        /* parts do not nest: a *PART met inside a part is the deck's next
           part */
        vdm_ABAFil* part = nullptr;
        // The part is read through the deck, but the keyword was stored on the current object.
        // Inside a part it must be copied over first; when c is the deck it is already there, and
        // snprintf may not copy a buffer onto itself.
        if (c != deck)
            snprintf(deck->keyword, sizeof deck->keyword, "%s", c->keyword);
        vdm_ABAFil_ReadPart(deck, &part);
        // On failure the current scope stays as it was, so the caller never works on a null part.
        if (!part || deck->ierr)
            return 1;
        snprintf(part->keyword, sizeof part->keyword, "%s", c->keyword);
        *cur = part;
        // The flag sits on the part, which is now current. The END PART test and the check at the
        // end of the deck therefore both look at the current object to see whether a part is open.
        part->inpart = 1;
        return 1;
    }
    if (strcmp(k, "ENDPART") == 0)
    {
        // A stray closing keyword is refused in the first two readings only. The third reads the
        // same deck again, so it relies on those checks; the assembly and instance keywords below
        // follow the same rule.
        if (reading < 3 && !c->inpart)
        {
            failInput(c, SYS_ERROR_FORMAT, "END PART detected without corresponding PART");
            return 1;
        }
        *cur = deck;
        deck->inpart = 0;
        return 1;
    }
    if (strcmp(k, "ASSEMBLY") == 0)
    {
        vdm_ABAFilInstance* r = nullptr;
        vdm_ABAFil_ReadAssembly(c, &r);
        if (!r || c->ierr)
            return 1;
        // Set only after the assembly record was obtained. From here on the object uses the
        // assembly's label tables, until an instance replaces them.
        c->inassembly = 1;
        c->nodelabels = r->nodelabels;
        c->elemlabels = r->elemlabels;
        return 1;
    }
    if (strcmp(k, "ENDASSEMBLY") == 0)
    {
        if (reading < 3 && !c->inassembly)
        {
            failInput(c, SYS_ERROR_FORMAT, "END ASSEMBLY detected without corresponding ASSEMBLY");
            return 1;
        }
        c->instance[0] = '\0';
        c->inassembly = 0;
        if (reading == 3)
        {
            /* noted once, with the keywords the reader passes over */
            vdm_ABAFil_LogBadKeyword(c);
            c->nodelabels = c->elemlabels = nullptr;
        }
        return 1;
    }
    if (strcmp(k, "INSTANCE") == 0)
    {
        vdm_ABAFilInstance* r = nullptr;
        vdm_ABAFil_ReadInstance(c, &r);
        if (!r || c->ierr)
            return 1;
        // Each reading does its own share for an instance: the first places it, the second handles
        // its surfaces, the third its properties. Only a failed placement returns here; errors of
        // the other two are caught by the reading loop through ierr.
        if (reading == 1)
        {
            vdm_ABAFil_PlaceInstance(c, r->name);
            if (c->ierr)
                return 1;
        }
        else if (reading == 2)
            vdm_ABAFil_InstanceSurfaces(c, r->name);
        else if (reading == 3)
            vdm_ABAFil_InstanceProperties(c, r);
        c->nodelabels = r->nodelabels;
        c->elemlabels = r->elemlabels;
        c->ininstance = 1;
        // The current instance record is tracked in the first two readings only, and END INSTANCE
        // clears it under the same condition.
        if (reading < 3)
            c->curinstance = r;
        return 1;
    }
    if (strcmp(k, "ENDINSTANCE") == 0)
    {
        if (reading < 3 && !c->ininstance)
        {
            failInput(c, SYS_ERROR_FORMAT, "END INSTANCE detected without corresponding INSTANCE");
            return 1;
        }
        // Leaving an instance returns to the assembly, not to an empty scope: the labels come from
        // the record filed under the fixed key Assembly, and the instance name goes back to the
        // assembly's own name.
        useRecord(c, "Assembly");
        snprintf(c->instance, sizeof c->instance, "%s", c->assembly);
        c->ininstance = 0;
        if (reading < 3)
            c->curinstance = nullptr;
        return 1;
    }
    return 0;
}

/* The checks between pass 1 and pass 2; 0 when one failed. */
int checkPass1(vdm_ABAFil* deck, int layout)
{
    // Periods are refused only in decks made of parts. A part called A.B fails on its own name,
    // and a part A with a node set X.Y fails on the set.
    if (layout == 1 && deck->parts)
    {
        char* name = nullptr;
        void* v = nullptr;
        vsy_DictionaryInitIter(deck->parts);
        // The comma operator drops the iterator's return value, so a null name is what ends the
        // loop. The inner loop walks a different dictionary, the part's set names, and does not
        // disturb this one.
        while (vsy_DictionaryNextIter(deck->parts, &name, &v), name)
        {
            char text[1024];
            if (strchr(name, '.'))
            {
                snprintf(text, sizeof text, "Part %s has invalid period in name", name);
                failInput(deck, SYS_ERROR_FORMAT, text);
                return 0;
            }
            vdm_ABAFil* part = (vdm_ABAFil*)v;
            char* sname = nullptr;
            void* s = nullptr;
            vsy_DictionaryInitIter(part->nsetnames);
            while (vsy_DictionaryNextIter(part->nsetnames, &sname, &s), sname)
                if (strchr(sname, '.'))
                {
                    snprintf(text, sizeof text, "Set %s in part %s has invalid period in name",
                             sname, name);
                    failInput(deck, SYS_ERROR_FORMAT, text);
                    return 0;
                }
        }
    }
    // Both counts are the deck's own, and one of them being zero is enough to fail: nodes without
    // elements are refused as well.
    if (deck->numnode == 0 || deck->numelem == 0)
    {
        failInput(deck, SYS_ERROR_OPERATION, "No nodes or elements defined");
        return 0;
    }
    return 1;
}
} // namespace vdm_abafilpassimpl

using namespace vdm_abafilpassimpl;

// Moves the scanner past data lines that a handler did not read. It is called after each keyword,
// known or not, so the next fetch does not start in the middle of unread data.
void vdm_ABAFil_SkipData(vdm_ABAFil* p)
{
    if (vdm_ABAScanSkipData(p->reader))
        return;
    // Used when the scanner's quick skip returns 0. Starting at 2 forces at least one read, and
    // the first status other than 2 ends the loop.
    int st = 2;
    while (st == 2)
        vdm_ABAScanReadLine(p->reader, 3, &st);
}

// The result is reported through deck->ierr and layout; layout stays -1 if no keyword settles it.
// A caller has to test ierr, since most failures return from the middle of the loop.
void vdm_ABAFil_ReadInput(vdm_ABAFil* deck, int* layout)
{
    vis_GPropSetValuec(deck->gprop, 5, "ABAQUS");
    vis_GPropSetValuei(deck->gprop, 2, VDM_ABAFIL_TYPE);
    *layout = -1;
    vdm_ABAScan* reader = deck->reader;
    vdm_ABAFil* cur = deck;
    for (int reading = 1; reading <= 3; reading++)
    {
        // Readings 1 and 2 are both shown to the user as pass 1, and reading 3 as pass 2. The
        // number serves the progress text and limits the layout choice to the first two readings.
        int pass = reading < 3 ? 1 : 2;
        // Each reading starts again at deck level, whatever scope the one before ended in.
        cur = deck;
        for (;;)
        {
            int st = 0;
            vdm_ABAScanNextKeyword(reader, &st);
            // Scanner errors, zeroed lines and a cut keyword are tested before the status. An end
            // of input caused by damage would otherwise be taken for a normal end.
            int e = vdm_ABAScanTakeError(reader);
            if (e)
            {
                cur->ierr = e;
                deck->ierr = e;
                vut_reportError("vdm_ABAFil_ReadInput", e, "");
                return;
            }
            /* a zeroed run: the lines it covers cannot be read, and
               reading on would give a smaller model as if it were whole */
            char zeropath[VDM_ABASCAN_PATHLEN];
            if (const int zline = vdm_ABAScanZeroedLine(reader, zeropath))
            {
                char text[VDM_ABASCAN_PATHLEN + 160];
                snprintf(text, sizeof text,
                         "NUL bytes in line %d of %s: the data there and after it in its keyword "
                         "is lost, the deck is damaged",
                         zline, zeropath);
                failInput(cur, SYS_ERROR_FORMAT, text);
                deck->ierr = cur->ierr;
                return;
            }
            /* a keyword line that goes on past the deck's end lost the
               rest of its parameters, and what followed them */
            if (vdm_ABAScanKeywordCut(reader))
            {
                char k[VDM_ABASCAN_TEXTLEN];
                vdm_ABAScanKeyword(reader, k);
                // Stored before the call below, which receives only the object and not the keyword
                // text.
                snprintf(cur->keyword, sizeof cur->keyword, "%.80s", k);
                vdm_ABAFil_LastLineCut(cur);
                deck->ierr = cur->ierr;
                return;
            }
            // Status 4 ends this reading, 6 is passed over without any handling, and 1 is a
            // keyword. Anything else is reported as a line where a keyword was expected.
            if (st == 4)
                break;
            if (st == 6)
                continue;
            if (st != 1)
            {
                /* the user is told where the deck stops making sense */
                char file[VDM_ABASCAN_PATHLEN], text[VDM_ABASCAN_PATHLEN + 96];
                int bad = 0;
                vdm_ABAScanFileName(reader, file);
                vdm_ABAScanLineNumber(reader, 1, &bad);
                snprintf(text, sizeof text, "Keyword line expected, line= %d, filename= %s",
                         bad, file);
                failInput(cur, SYS_ERROR_FORMAT, text);
                deck->ierr = cur->ierr;
                return;
            }
            char k[VDM_ABASCAN_TEXTLEN];
            int line = 0;
            vdm_ABAScanKeyword(reader, k);
            vdm_ABAScanLineNumber(reader, 1, &line);
            /* the progress text shows as much of a keyword as it holds */
            snprintf(cur->progress, sizeof cur->progress, "pass %d line number %d keyword %.160s",
                     pass, line, k);
            if (cur->callback)
                cur->callback(cur, cur->callbackdata);
            // Tested right after the callback, so a skip requested there takes effect before the
            // keyword is handled. The request is cleared and the function returns without setting
            // an error, and without the building steps at the end.
            if (cur->skip)
            {
                cur->skip = 0;
                return;
            }
            /* no keyword of the format is longer than the field holds */
            snprintf(cur->keyword, sizeof cur->keyword, "%.80s", k);
            if (pass == 1 && *layout == -1)
            {
                if (inList(flatGroup, k))
                    *layout = 0;
                else if (inList(structureGroup, k))
                    *layout = 1;
            }
            // This call may switch cur to a part or back to the deck, so the tests after it look
            // at the object that is current now.
            if (!scopeStep(deck, &cur, reading, k))
            {
                Handler h = findHandler(reading, k);
                if (h)
                    h(cur);
                else if (reading == 3 && !inList(geometryKeywords, k))
                    vdm_ABAFil_LogBadKeyword(cur);
                if (reading == 3 && strcmp(k, "STEP") == 0)
                {
                    /* property keywords inside a step amend nothing */
                    cur->lasteprop = nullptr;
                    // The material is tracked on the deck even when the step was met in another
                    // scope, so it is cleared there and not on cur.
                    deck->curmaterial = nullptr;
                }
            }
            // Breaks instead of returning, so that the code after the loop can copy a part's error
            // to the deck.
            if (cur->ierr || deck->ierr)
                break;
            // A handler may read its own data lines through the scanner and run into an error
            // there. It is taken here, before more lines are skipped.
            e = vdm_ABAScanTakeError(reader);
            if (e)
            {
                cur->ierr = e;
                deck->ierr = e;
                vut_reportError("vdm_ABAFil_ReadInput", e, "");
                return;
            }
            vdm_ABAFil_SkipData(cur);
        }
        if (cur != deck && cur->ierr)
            deck->ierr = cur->ierr;
        if (deck->ierr)
            return;
        if (reading == 1)
        {
            /* a deck that ends inside a scope has lost its closing keyword */
            const char* open = cur->inpart        ? "PART"
                               : deck->ininstance ? "INSTANCE"
                               : deck->inassembly ? "ASSEMBLY"
                                                  : nullptr;
            if (open)
            {
                char text[256];
                snprintf(text, sizeof text, "End of input inside %s", open);
                failInput(deck, SYS_ERROR_FORMAT, text);
                return;
            }
        }
        /* so has one that ends inside a step: its *END STEP is lost, and
           with it what followed */
        if (reading == 3 && (deck->instep || cur->instep))
        {
            failInput(deck, SYS_ERROR_FORMAT, "End of input inside STEP");
            return;
        }
        // Puts the scanner back at the start for the next reading. It also happens after the
        // third, so the scanner is left rewound on success.
        vdm_ABAScanRewind(reader);
        // Cleared on both the current object and the deck, so neither carries the flag from the
        // first reading into the later ones.
        cur->makeinstances = 0;
        deck->makeinstances = 0;
        // Runs after the second reading, which closes pass 1. A deck that fails here never reaches
        // the third.
        if (reading == 2 && !checkPass1(deck, *layout))
            return;
    }
    // Couplings are built for the deck first and then for each part below, while contact pairs are
    // built for the deck alone.
    vdm_ABAFil_BuildCouplings(deck);
    vdm_ABAFil_BuildContactPairs(deck);
    if (deck->parts)
    {
        char* name = nullptr;
        void* v = nullptr;
        vsy_DictionaryInitIter(deck->parts);
        while (vsy_DictionaryNextIter(deck->parts, &name, &v), name)
            vdm_ABAFil_BuildCouplings((vdm_ABAFil*)v);
    }
    /* the last restraint case takes no more constraints */
    if (deck->rcid < 0)
        deck->rcid = -deck->rcid;
}
