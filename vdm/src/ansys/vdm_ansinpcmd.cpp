/* vdm_ansinpcmd.cpp - the two passes of the ANSYS input reader: the command
 * loop, the mesh commands of the first pass (nodes, element types,
 * elements, systems, components, parameters, real constants) and the
 * building of the kit mesh from what it staged. */
#include "vdm_ansinp.h"
#include "vis_anselem.h"

#include "vdm_anscard.h"
#include "vdm_anselemtab.h"
#include "vdm_ansinp_impl.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <ctype.h>
#include <math.h>
#include <sys/stat.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

namespace vdm_ansinpcmd
{
// Reads an ANSYS command file twice through one card reader and turns its mesh commands into a kit
// mesh. The command loop fetches one command at a time and hands it to the pass in force, whose
// handlers take fields from the card and may read further records themselves. Pass 1 only stages
// nodes, elements and node numbers in the shared state, since an element may name nodes that come
// later in the file. Between the passes the numbers become indices from 1, and systems and
// components get their ids, on which pass 2 relies. Errors travel through frame.ierr, tested after
// each command.
const char* kOpen = "vdm_ANSFilOpen";

using Field = char[VDM_ANSCARD_FIELDLEN + 1];

// The value starts at 0, so a field the card reader leaves untouched counts as 0. Handlers lean on
// this for optional fields, where 0 then reads as "none".
int fieldInt(vdm_ANSFil* p, int i)
{
    int v = 0;
    vdm_ANSCardFieldInteger(p->card, i, &v);
    return v;
}

double fieldDouble(vdm_ANSFil* p, int i)
{
    double v = 0;
    vdm_ANSCardFieldDouble(p->card, i, &v);
    return v;
}

/* the field in upper case; numbers printed */
std::string fieldStr(vdm_ANSFil* p, int i)
{
    Field t;
    vdm_ANSCardFieldString(p->card, i, t);
    return t;
}

std::string fieldText(vdm_ANSFil* p, int i)
{
    Field t;
    vdm_ANSCardFieldText(p->card, i, t);
    return t;
}

// The handlers below read the type codes as follows: 0 is an absent field, 1 an integer, 3 text
// and 4 a real number. Defaults hang on the 0, as with the upper limit and step of a selection.
int fieldType(vdm_ANSFil* p, int i)
{
    int t = 0;
    vdm_ANSCardFieldType(p->card, i, &t);
    return t;
}

/* a field of a block's data record taken from the reader as it lies; a
   text field (a parameter's name) goes through the dictionary as always */
inline int blockInt(vdm_ANSFil* p, int i)
{
    // The index is tested against the fields of this record before the arrays are touched, so a
    // short record falls back to the ordinary call. The shortcut matters because block loops come
    // through here once per field.
    const vdm_ANSCard* c = p->card;
    return i < c->numfield && c->type[i] != 3 ? c->ival[i] : fieldInt(p, i);
}

inline double blockDouble(vdm_ANSFil* p, int i)
{
    const vdm_ANSCard* c = p->card;
    return i < c->numfield && c->type[i] != 3 ? c->dval[i] : fieldDouble(p, i);
}

int numField(vdm_ANSFil* p)
{
    int n = 0;
    vdm_ANSCardNumField(p->card, &n);
    return n;
}

bool startsWith(const std::string& s, const char* prefix)
{
    return strncmp(s.c_str(), prefix, strlen(prefix)) == 0;
}

// The text waits in the state until vdm_ANSFilReport prints it, so it has to be set before a
// report of kind 1, 2 or 3. Longer texts are cut at 256 characters.
void setReport(vdm_ANSFil* p, const std::string& text)
{
    snprintf(p->st->report, sizeof p->st->report, "%s", text.c_str());
}

void setReport(vdm_ANSFil* p, int value)
{
    snprintf(p->st->report, sizeof p->st->report, "%d", value);
}

/* reads one record in a mode; the result of the card reader */
int readRecord(vdm_ANSFil* p, int mode)
{
    // The mode is set before every read because handlers switch between command, format and data
    // records on the one card. Without it, the mode of a block would stay in force when the
    // command loop reads on.
    vdm_ANSCardSetMode(p->card, mode);
    int r = 0;
    vdm_ANSCardRead(p->card, &r);
    return r;
}

/* the format line of a block put in force; false when the line is not one
   (recorded as invalid) */
bool blockFormat(vdm_ANSFil* p)
{
    // End of file is the one failure that is not recorded as an invalid line; the caller just gets
    // false and gives up its block. The other failures are listed with code -6 and reading goes
    // on, as ierr is left alone.
    int r = readRecord(p, VDM_ANSCARD_FORMAT);
    if (r != VDM_ANSCARD_FORMAT)
    {
        if (r != VDM_ANSCARD_EOF)
            vdm_ANSFilInvalidLine(p, -6);
        return false;
    }
    // The format parsed from the line just read is handed back to the card as the one in force,
    // and the data records that follow are split by it.
    int n = 0, types[VDM_ANSCARD_FORMATS], widths[VDM_ANSCARD_FORMATS];
    vdm_ANSCardGetFormat(p->card, &n, types, widths);
    vdm_ANSCardSetFormat(p->card, n, types, widths);
    return true;
}

int formatCount(vdm_ANSFil* p)
{
    int n = 0, types[VDM_ANSCARD_FORMATS], widths[VDM_ANSCARD_FORMATS];
    vdm_ANSCardGetFormat(p->card, &n, types, widths);
    return n;
}

/* room for a block's announced count, held to what the rest of the file
   can hold at minbytes a record: a count is outside input */
size_t blockRoom(vdm_ANSFil* p, int64_t count, int64_t minbytes)
{
    // The result is only a hint for reserve, so 0 is a valid answer and the vectors still grow as
    // records come. With 1000000 records announced, 5000 bytes left and 10 bytes a record, the
    // room is 500.
    if (count <= 0 || !p->card->file)
        return 0;
    int64_t pos = 0;
    vdm_ANSCardTell(p->card, &pos);
    struct stat st;
    if (fstat(fileno(p->card->file), &st) != 0 || st.st_size <= pos)
        return 0;
    int64_t fit = ((int64_t)st.st_size - pos) / minbytes;
    return (size_t)(count < fit ? count : fit);
}

/* ---- coordinate systems ---- */

void rotationRows(const double angles[3], double triad[9])
{
    // Angles are in degrees, about z, then x, then y, and the rows of the result are the local
    // axes in global terms. For angles 90, 0, 0 the rows come out as (0,1,0), (-1,0,0) and
    // (0,0,1).
    double s[3], c[3];
    for (int k = 0; k < 3; k++)
    {
        if (angles[k] == 0.0)
        {
            s[k] = 0.0;
            c[k] = 1.0;
            continue;
        }
        double a = angles[k] * M_PI / 180.0;
        s[k] = sin(a);
        c[k] = cos(a);
        // Sines and cosines that miss 0 only by rounding are snapped, and the partner is set to
        // exactly 1 or -1. Without this, cos(90 degrees) would leave about 6e-17 in the triad
        // instead of a true zero.
        if (fabs(s[k]) < 1e-12)
        {
            s[k] = 0.0;
            c[k] = c[k] < 0 ? -1.0 : 1.0;
        }
        if (fabs(c[k]) < 1e-12)
        {
            c[k] = 0.0;
            s[k] = s[k] < 0 ? -1.0 : 1.0;
        }
    }
    const double r[9] = {c[0] * c[2] - s[0] * s[1] * s[2],
                         s[0] * c[2] + c[0] * s[1] * s[2],
                         -c[1] * s[2],
                         -s[0] * c[1],
                         c[0] * c[1],
                         s[1],
                         c[0] * s[2] + s[0] * s[1] * c[2],
                         s[0] * s[2] - c[0] * s[1] * c[2],
                         c[1] * c[2]};
    memcpy(triad, r, sizeof r);
}

/* the system of a name, made (Cartesian, at the origin) when missing */
vis_CoordSys* systemNamed(vdm_ANSFil* p, const std::string& name, bool* made)
{
    vdm_ANSFilState* s = p->st;
    auto it = s->sysbyname.find(name);
    if (made)
        *made = it == s->sysbyname.end();
    if (it != s->sysbyname.end())
        return it->second;
    vis_CoordSys* cs = vis_CoordSysBegin();
    if (!cs)
        return nullptr;
    vis_CoordSysDef(cs, 1);
    const double o[3] = {0, 0, 0}, id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    vis_CoordSysSetOriginTriad(cs, o, id);
    // The three containers must stay in step: the object by name, the order of creation, and the
    // id, where 0 means not yet given. Staged nodes keep a position in sysorder, so entries may be
    // appended but not moved or removed.
    s->sysbyname[name] = cs;
    s->sysorder.push_back(name);
    s->sysid[name] = 0;
    return cs;
}

void setSystemId(vdm_ANSFil* p, const std::string& name, vis_CoordSys* cs, int id)
{
    // The id lives in two places, in the system itself and in the map by name. Setting it only
    // through here keeps both equal; systemId answers from the map.
    vis_CoordSysSetId(cs, id);
    p->st->sysid[name] = id;
}

std::string angleName(const double a[3])
{
    // Rotation systems are named by their printed angles, so nodes whose angles agree to five
    // decimals share one system. Both passes must print alike, or pass 2 would not find what pass
    // 1 made. At 30 characters or more, such a name cannot meet one from numberName.
    char t[64];
    snprintf(t, sizeof t, "%10.5f%10.5f%10.5f", a[0], a[1], a[2]);
    return t;
}

std::string numberName(int n)
{
    char t[32];
    snprintf(t, sizeof t, "%d", n);
    return t;
}

/* the id of a system by name, 0 when it has none yet */
int systemId(vdm_ANSFil* p, const std::string& name)
{
    auto it = p->st->sysid.find(name);
    return it == p->st->sysid.end() ? 0 : it->second;
}

/* ---- nodes ---- */

int nodeIndex(vdm_ANSFil* p, int number)
{
    // Indices start at 1, which leaves 0 free to mean that the number is unknown. Callers test for
    // 0 before they use the index.
    auto it = p->st->nodeindex.find(number);
    return it == p->st->nodeindex.end() ? 0 : it->second;
}

int elemIndex(vdm_ANSFil* p, int number)
{
    auto it = p->st->elemindex.find(number);
    return it == p->st->elemindex.end() ? 0 : it->second;
}

/* a node of pass 1; a number met again moves the node */
void addNode(vdm_ANSFil* p, int number, const double x[3], int csys)
{
    vdm_ANSFilState* s = p->st;
    // The next free index is offered, but used only when the number is new. Numbers 10, 20, 10
    // give two nodes with indices 1 and 2, and the third record overwrites the position and system
    // of node 1 in place, so indices already handed out stay true.
    auto made = s->nodeindex.emplace(number, (int)s->nodes.size() + 1);
    if (made.second)
        s->nodes.push_back(vdm_ANSFilNode{number, csys, {x[0], x[1], x[2]}});
    else
    {
        vdm_ANSFilNode& n = s->nodes[(size_t)*made.first - 1];
        memcpy(n.x, x, sizeof n.x);
        n.csys = csys;
    }
    // One node off the z = 0 plane marks the model as three-dimensional, and nothing here takes
    // the mark back. Guessed element types and the planar test of routine 200 see only the nodes
    // read before the element.
    if (x[2] != 0.0)
        s->threed = 1;
}

/* the rotation of a node: the system named by its angles made in pass 1,
   given to the node in pass 2; false after a reported error */
bool rotateNode(vdm_ANSFil* p, int number, const double ang[3])
{
    std::string name = angleName(ang);
    // The work is split because pass 1 has no mesh to write to and no final system ids. It only
    // makes the system; numberSystems then gives the id, and pass 2 stores that id at the node as
    // association 4.
    if (p->st->pass == 1)
    {
        bool made = false;
        vis_CoordSys* cs = systemNamed(p, name, &made);
        // The triad is computed only for a system made just now. A name met again already holds
        // the triad of the same printed angles.
        if (cs && made)
        {
            double triad[9];
            const double o[3] = {0, 0, 0};
            rotationRows(ang, triad);
            vis_CoordSysSetOriginTriad(cs, o, triad);
        }
        return true;
    }
    int ix = nodeIndex(p, number);
    if (ix == 0)
    {
        setReport(p, number);
        vdm_ANSFilReport(p, 1);
        return false;
    }
    if (p->own)
        vis_ConnectSetNodeAssoc(p->own, 4, ix, systemId(p, name));
    return true;
}

/* coordinates given in the current local system, in global ones */
void toGlobal(vdm_ANSFil* p, double x[3])
{
    // With no current system the coordinates are already global and stay as they are. The
    // conversion goes through a second array, so x is not overwritten while it is still being
    // read.
    if (p->st->csys.empty())
        return;
    auto it = p->st->sysbyname.find(p->st->csys);
    if (it == p->st->sysbyname.end())
        return;
    double g[3];
    vis_CoordSysLocalToGlobaldv(it->second, x, g);
    memcpy(x, g, sizeof g);
}

void cmdN(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    std::string f1 = fieldStr(p, 1);
    // Records marked R4 are read as R5 ones, so that the tests below need to know one prefix only.
    if (startsWith(f1, "R4"))
        f1[1] = '5';
    int number = 0, at = 0;
    double x[3] = {0, 0, 0}, ang[3] = {0, 0, 0};
    bool coords = true, angles = true;
    if (startsWith(f1, "R5"))
    {
        std::string f2 = fieldStr(p, 2);
        number = fieldInt(p, 3);
        // The place of the first value depends on the revision in the record: field 4 for R5.0,
        // field 5 for R5.1 and field 6 for the others, such as R5.3.
        at = f1 == "R5.0" ? 4 : (f1 == "R5.1" ? 5 : 6);
        // A LOC record carries only coordinates and an ANG record only angles. The two flags keep
        // the zeros of the absent half from counting: without them an ANG record would move its
        // node to the origin.
        if (f2 == "LOC")
            angles = false;
        else if (f2 == "ANG")
            coords = false;
        else
        {
            setReport(p, f2);
            vdm_ANSFilReport(p, 2);
            return;
        }
        double* dst = coords ? x : ang;
        for (int k = 0; k < 3; k++)
            dst[k] = fieldDouble(p, at + k);
    }
    else
    {
        number = fieldInt(p, 1);
        for (int k = 0; k < 3; k++)
        {
            x[k] = fieldDouble(p, 2 + k);
            ang[k] = fieldDouble(p, 5 + k);
        }
        // Only the plain form is given in the current system. Coordinates of the R5 form are taken
        // as global and skip this step.
        toGlobal(p, x);
    }
    // This also swallows the end record of a node list, whose number is -1.
    if (number < 1)
        return;
    bool rotated = angles && (ang[0] != 0 || ang[1] != 0 || ang[2] != 0);
    if (s->pass == 1 && coords)
    {
        /* a plain node made in a local system keeps that system */
        int csys = 0;
        if (!rotated && !startsWith(f1, "R5") && !s->csys.empty())
        {
            // The position in sysorder plus 1 is kept rather than the id, as the system may have
            // no id until numberSystems has run. vdm_ANSFil_ReadInput turns the position into the
            // id later.
            auto at = std::find(s->sysorder.begin(), s->sysorder.end(), s->csys);
            if (at != s->sysorder.end())
                csys = (int)(at - s->sysorder.begin()) + 1;
        }
        addNode(p, number, x, csys);
    }
    // This runs in both passes, while coordinates are staged only in the first. In pass 2 the
    // rotation is thus the sole effect of the command.
    if (rotated)
        rotateNode(p, number, ang);
}

/* a whole line read, no command of it left over */
bool lineDone(vdm_ANSFil* p)
{
    // Several commands may share a line. A file position is a usable place to return to only when
    // the line is used up, since returning there would otherwise lose the commands still waiting
    // on it.
    return p->card->nextcmd >= p->card->numcmd;
}

/* An archive closes every block with its end record ("N,R5.3,LOC,-1", a
   -1 element): a file that ends within a block was cut short, and what
   it lost cannot be told. */
void cutInBlock(vdm_ANSFil* p, const char* block)
{
    char text[96];
    int line = 0;
    vdm_ANSCardGetInteger(p->card, 1, &line);
    snprintf(text, sizeof text, "%s not ended, the file is incomplete, line= %d", block, line);
    // Setting ierr is what stops the reading: the handler just returns, and runPass sees the error
    // after it.
    p->frame.ierr = SYS_ERROR_FORMAT;
    vut_reportError(kOpen, SYS_ERROR_FORMAT, text);
}

void cmdNblock(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    // The position is taken before the format line is read, since it is the key of nblockskip and
    // both passes must arrive at the same value. It stays -1 when other commands wait on the line,
    // and the block is then read in full again.
    int64_t start = -1;
    if (lineDone(p))
        vdm_ANSCardTell(p->card, &start);
    if (s->pass == 2 && start >= 0)
    {
        auto it = s->nblockskip.find(start);
        if (it != s->nblockskip.end())
        {
            // The line number is restored together with the file position. With the position
            // alone, messages after the block would name wrong lines.
            vdm_ANSCardSeek(p->card, it->second.first);
            vdm_ANSCardSetLine(p->card, it->second.second);
            return;
        }
    }
    if (s->pass == 1)
    {
        // The announced count has to be read here, as the format line read next replaces the card.
        size_t room = s->nodes.size() + blockRoom(p, fieldInt(p, 4), 10);
        s->nodes.reserve(room);
        s->nodeindex.reserve(room);
    }
    if (!blockFormat(p))
        return;
    // Two record layouts occur. With four fields the coordinates follow the node number directly,
    // from field 1; otherwise they start at field 3 and the rotation angles at field 6.
    bool four = formatCount(p) == 4;
    bool rotated = false;
    /* the block read whole in pass 1 without a rotated node */
    auto keepSkip = [&]()
    {
        // Each condition guards the skip: it is noted only in pass 1, with a known start, without
        // rotated nodes that pass 2 must visit, with no command left on the last line, and without
        // an error.
        if (s->pass != 1 || start < 0 || rotated || !lineDone(p) || p->frame.ierr)
            return;
        int64_t end = 0;
        int line = 0;
        vdm_ANSCardTell(p->card, &end);
        vdm_ANSCardGetInteger(p->card, 1, &line);
        s->nblockskip[start] = std::make_pair(end, line);
    };
    for (;;)
    {
        int r = readRecord(p, VDM_ANSCARD_DATA);
        if (r == VDM_ANSCARD_EOF)
        {
            cutInBlock(p, "NBLOCK");
            return;
        }
        if (r == VDM_ANSCARD_ERROR)
        {
            p->frame.ierr = SYS_ERROR_FORMAT;
            vut_reportError(kOpen, SYS_ERROR_FORMAT, "");
            return;
        }
        // A command ends the block and is consumed here, so the main loop does not see it.
        // Anything but N with number -1 is reported, which sets ierr, and keepSkip then notes
        // nothing.
        if (r == VDM_ANSCARD_COMMAND)
        {
            /* the archive ends the block with "N,R5.3,LOC,-1" */
            std::string kw = fieldStr(p, 0);
            snprintf(s->keyword, sizeof s->keyword, "%s", kw.c_str());
            if (kw != "N")
            {
                setReport(p, kw);
                vdm_ANSFilReport(p, 3);
            }
            else if (fieldInt(p, 3) != -1)
            {
                setReport(p, fieldStr(p, 3));
                vdm_ANSFilReport(p, 3);
            }
            keepSkip();
            return;
        }
        int number = blockInt(p, 0);
        // A data record with a number below 1 closes the block just as the N command does.
        if (number < 1)
        {
            keepSkip();
            return;
        }
        double x[3], ang[3] = {0, 0, 0};
        int at = four ? 1 : 3;
        for (int k = 0; k < 3; k++)
            x[k] = blockDouble(p, at + k);
        if (!four)
            for (int k = 0; k < 3; k++)
                ang[k] = blockDouble(p, 6 + k);
        // Block coordinates are staged as global, with system 0, whatever CSYS is in force. In
        // pass 2 the staged nodes stay untouched and only the angles are used.
        if (s->pass == 1)
            addNode(p, number, x, 0);
        if (ang[0] != 0 || ang[1] != 0 || ang[2] != 0)
        {
            rotated = true;
            if (!rotateNode(p, number, ang))
                return;
        }
    }
}

/* ---- element types and elements ---- */

std::array<int, 13>& typeVector(vdm_ANSFil* p, int type)
{
    // Slot 0 holds the routine number less one, slots 1 to 12 the key options. The vector lives in
    // a std::map, so references to it outlast the adding of other types; addElem keeps such a
    // pointer between elements.
    auto it = p->st->etypes.find(type);
    if (it == p->st->etypes.end())
    {
        std::array<int, 13> z;
        z.fill(0);
        it = p->st->etypes.emplace(type, z).first;
    }
    return it->second;
}

void cmdEt(vdm_ANSFil* p)
{
    int type = fieldInt(p, 1);
    int number = 0;
    // A type may be given by name or by number. Names are looked up in the table of routines, and
    // an unknown one is reported before any type is made.
    if (fieldType(p, 2) == 3)
    {
        std::string name = fieldStr(p, 2);
        for (int r = 1; r <= VDM_ANSELEM_NUM && number == 0; r++)
        {
            const vdm_ANSElemEntry* e = vdm_ANSElemTable(r);
            if (e && e->name && name == e->name)
                number = r;
        }
        if (number == 0)
        {
            setReport(p, name);
            vdm_ANSFilReport(p, 2);
            return;
        }
    }
    else
        number = fieldInt(p, 2);
    std::array<int, 13>& v = typeVector(p, type);
    // ET,1,185 stores 184. Routine 0 stores -1, which the archive element readers take as a type
    // whose elements are read past and dropped.
    v[0] = number - 1;
    int n = numField(p);
    // Field 3 is the first key option and goes to slot 1. Fields beyond the twelfth option are
    // ignored, which keeps the index within the array.
    for (int i = 3; i < n && i - 2 <= 12; i++)
        v[(size_t)(i - 2)] = fieldInt(p, i);
}

void cmdKeyopt(vdm_ANSFil* p)
{
    int type = fieldInt(p, 1), k = fieldInt(p, 2);
    std::array<int, 13>& v = typeVector(p, type);
    if (k >= 1 && k <= 12)
        v[(size_t)k] = fieldInt(p, 3);
}

/* the element routine guessed from a node count, 0 when none */
int guessType(vdm_ANSFil* p, int nnode)
{
    // The guess rests on the node count and on whether a node off the plane was seen. Eight nodes
    // give routine 45 in a 3-D model with shape key 0, and 93 otherwise; four nodes give 63 in 3-D
    // and 42 in a plane. A count such as 5 has no guess.
    bool z = p->st->threed != 0;
    switch (nnode)
    {
    case 1:
        return 21;
    case 2:
        return z ? 3 : 208;
    case 3:
    case 4:
        return z ? 63 : 42;
    case 8:
        return !z || p->st->shapekey != 0 ? 93 : 45;
    case 10:
        return 92;
    case 20:
        return 95;
    default:
        return 0;
    }
}

/* the type vector of TYPE, guessed from the node count when no "ET" made
   it; null after a reported error */
const std::array<int, 13>* archiveType(vdm_ANSFil* p, int nnode)
{
    /* the type of the element before, kept by addElem */
    if (p->st->elemtv && p->st->elemtype == p->st->type)
        return p->st->elemtv;
    auto it = p->st->etypes.find(p->st->type);
    if (it != p->st->etypes.end())
        return &it->second;
    int r = guessType(p, nnode);
    if (r == 0)
    {
        setReport(p, p->st->type);
        vdm_ANSFilReport(p, 1);
        return nullptr;
    }
    // The guess is stored as the type's routine, so later elements of the same type use it even
    // when their node count differs.
    std::array<int, 13>& v = typeVector(p, p->st->type);
    v[0] = r - 1;
    return &v;
}

int planarCode(const vdm_ANSElemEntry* row, const int keyopt[12])
{
    // A positive table entry is the planar code itself. A negative one picks a rule that reads the
    // code from the third key option: with entry -1, option 0 or 3 gives 2, option 1 gives 3,
    // option 2 or 5 gives 1, and other options give 0, not planar.
    int c = row ? row->col[8] : 0, k3 = keyopt[2];
    switch (c)
    {
    case -1:
        return k3 == 0 || k3 == 3 ? 2 : (k3 == 1 ? 3 : (k3 == 2 || k3 == 5 ? 1 : 0));
    case -2:
        return k3 == 0 || k3 == 2 ? 1 : (k3 == 1 ? 3 : 0);
    case -3:
        return k3 == 0 ? 1 : (k3 == 1 ? 3 : (k3 == 2 ? 2 : 0));
    case -4:
        return k3 == 0 ? 1 : (k3 == 1 ? 3 : 0);
    default:
        return c > 0 ? c : 0;
    }
}

/* the property id of the current MAT, REAL, SECNUM and TYPE */
int propertyId(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    // Neighbouring elements mostly share their attributes, so the last answer is tried before a
    // key is printed and searched. A lastid of 0 means there is no last answer.
    if (s->lastid && s->lastkey[0] == s->mat && s->lastkey[1] == s->real &&
        s->lastkey[2] == s->secnum && s->lastkey[3] == s->type)
        return s->lastid;
    s->lastkey[0] = s->mat;
    s->lastkey[1] = s->real;
    s->lastkey[2] = s->secnum;
    s->lastkey[3] = s->type;
    char key[64];
    snprintf(key, sizeof key, "%d %d %d %d", s->mat, s->real, s->secnum, s->type);
    auto it = s->propkeys.find(key);
    if (it != s->propkeys.end())
        return s->lastid = it->second;
    // The section number is preferred, then the real constant number, and the smallest free id is
    // used when that one is taken. MAT 1, REAL 3, SECNUM 0 gets id 3; MAT 2 with the same REAL
    // finds 3 in use and gets 1 if it is free. Ids therefore depend on the order in which elements
    // are made.
    int id = s->secnum != 0 ? s->secnum : s->real;
    if (id <= 0 || s->propused.count(id))
    {
        id = 1;
        while (s->propused.count(id))
            id++;
    }
    s->propkeys[key] = id;
    s->propused[id] = 1;
    return s->lastid = id;
}

/* an element of type code t with its node numbers in record order */
void addElem(vdm_ANSFil* p, int number, int t, const int* nodes, int n, int esys)
{
    vdm_ANSFilState* s = p->st;
    int routine = t + 1;
    // The type vector is looked up again only when the current type changes. The pointer sees
    // later KEYOPT changes, since cmdKeyopt writes into the same vector.
    if (!s->elemtv || s->elemtype != s->type)
    {
        s->elemtv = &typeVector(p, s->type);
        s->elemtype = s->type;
    }
    const std::array<int, 13>& tv = *s->elemtv;
    /* KEYOPT may change the type's options between elements */
    if (!s->planned || s->plan.routine != routine ||
        memcmp(s->plan.keyopt, &tv[1], sizeof s->plan.keyopt) != 0)
    {
        // The plan gathers what the element's form needs from its routine and key options. It is
        // made again only when one of them changes, so a block of equal elements pays for it once.
        vdm_ANSElemPlanMake(&s->plan, routine, &tv[1]);
        const vdm_ANSElemEntry* r = s->plan.row;
        s->planPlanar = planarCode(r, s->plan.keyopt);
        s->planNeed = r ? r->col[6] : 0;
        s->planEsys = r ? r->col[14] : 0;
        s->planned = true;
        if (r)
        {
            // The physics and freedom flags are only ever switched on, so setting them when a plan
            // is made is enough. Column 9 stands for freedoms 0 to 5, column 10 for freedom 6 and
            // column 11 for freedom 7.
            for (int k = 0; k < 5; k++)
                if (r->col[9 + k])
                    s->physics[k] = 1;
            if (r->col[9])
                for (int k = 0; k < 6; k++)
                    s->dofflags[k] = 1;
            if (r->col[10])
                s->dofflags[6] = 1;
            if (r->col[11])
                s->dofflags[7] = 1;
        }
    }
    const int* keyopt = s->plan.keyopt;
    const vdm_ANSElemEntry* row = s->plan.row;
    int cls = s->plan.cls;
    int need = s->planNeed;
    int orient = 0;
    /* a beam given one node more than its form: the orientation node */
    if (cls == 4 && row && s->planPlanar == 0 && n == need + 1 && nodes[n - 1] != 0)
    {
        orient = nodes[n - 1];
        n--;
    }
    /* the form writes every entry it returns */
    std::vector<int>& out = s->scratch;
    // The buffer is shared by all elements and only grows. The form may return more entries than
    // it was given, hence the 24 beyond n.
    if (out.size() < (size_t)n + 24)
        out.resize((size_t)n + 24);
    int shape = 0, maxi = 0, maxj = 0, maxk = 0, topo = 0;
    int cnt = vdm_ANSElemFormPlanned(&s->plan, nodes, n, &shape, &maxi, &maxj, &maxk, out.data(),
                                     &topo);
    vdm_ANSFilElem e;
    memset(&e, 0, sizeof e);
    e.number = number;
    e.type = s->type;
    e.mat = s->mat;
    e.real = s->real;
    e.secnum = s->secnum;
    e.shapekey = s->shapekey;
    e.shape = shape;
    e.maxi = maxi;
    e.maxj = maxj;
    e.maxk = maxk;
    e.nnode = cnt;
    e.collapse = topo;
    e.orient = orient;
    // The offset is taken before the entries are appended below. Elements hold offsets, not
    // pointers, because conn moves in memory as it grows.
    e.first = (int64_t)s->conn.size();
    e.body = s->body;
    int planar = s->planPlanar;
    // The first key option of routine 200 decides: 0 and 1 are planar in any model, 2 to 7 only
    // while no node off the plane was read. Option 4 gives planar code 2 in a flat model, and
    // keeps the plan's code in a 3-D one.
    if (routine == 200 &&
        (keyopt[0] == 0 || keyopt[0] == 1 || (keyopt[0] >= 2 && keyopt[0] <= 7 && !s->threed)))
        planar = 2;
    e.planar = planar;
    if (planar)
    {
        p->planar = planar;
        p->dimension = 2;
    }
    // A system given with the element wins; otherwise the default from the routine's table row is
    // used. Either one raises the flag for element systems.
    e.esys = esys != 0 ? esys : s->planEsys;
    if (e.esys != 0)
        s->elemflags |= 0x4;
    if (cls == 2)
        s->elemflags |= 0x800;
    if (orient)
        s->elemflags |= 0x1000;
    s->conn.insert(s->conn.end(), out.begin(), out.begin() + cnt);
    s->elems.push_back(e);
    // The index is the size after the push, so it counts from 1. If the number was met before, the
    // map keeps the first element's index, while the new element is still staged.
    s->elemindex.emplace(number, (int)s->elems.size());
    /* a new key gets its id now, in element order */
    s->elems.back().pid = propertyId(p);
}

/* a rigid region: an element of class 10 from master to slave whose
   property holds the freedoms it ties */
void cmdCerig(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    int master = fieldInt(p, 1), slave = fieldInt(p, 2);
    // Bits 0 to 5 stand for UX, UY, UZ, ROTX, ROTY and ROTZ. UX with ROTZ gives 1 + 32 = 33, UXYZ
    // gives 7, RXYZ gives 56 and ALL gives 63.
    int bits = 0;
    for (int i = 3; i < numField(p); i++)
    {
        std::string l = fieldStr(p, i);
        static const char* const kDofs[6] = {"UX", "UY", "UZ", "ROTX", "ROTY", "ROTZ"};
        for (int k = 0; k < 6; k++)
            if (l == kDofs[k])
                bits |= 1 << k;
        if (l == "ALL")
            bits |= 63;
        else if (l == "UXYZ")
            bits |= 7;
        else if (l == "RXYZ")
            bits |= 56;
    }
    char key[64];
    // Regions that tie the same freedoms share one property. The -1 where ordinary keys have the
    // element type keeps the two kinds of key apart in the same map.
    snprintf(key, sizeof key, "%d %d %d %d", bits, 0, 0, -1);
    int pid = 0;
    auto it = s->propkeys.find(key);
    if (it != s->propkeys.end())
        pid = it->second;
    else
    {
        pid = 1;
        while (s->propused.count(pid))
            pid++;
        s->propkeys[key] = pid;
        s->propused[pid] = 1;
        s->rigidprops[pid] = bits;
        s->lastid = 0;
    }
    vdm_ANSFilElem e;
    memset(&e, 0, sizeof e);
    e.number = (int)s->elems.size() + 1;
    // Type -1 marks the element as a rigid region. setElements and onFace test for it, as there is
    // no type vector behind it.
    e.type = -1;
    e.shape = 1;
    e.maxi = 2;
    e.nnode = 2;
    e.pid = pid;
    e.first = (int64_t)s->conn.size();
    s->conn.push_back(master);
    s->conn.push_back(slave);
    s->elems.push_back(e);
    s->elemindex.emplace(e.number, (int)s->elems.size());
}

/* the id of the current element system, 0 for none */
int currentEsys(vdm_ANSFil* p)
{
    return p->st->esys.empty() ? 0 : systemId(p, p->st->esys);
}

void cmdE(vdm_ANSFil* p, bool en)
{
    vdm_ANSFilState* s = p->st;
    std::string f1 = fieldStr(p, 1);
    if (startsWith(f1, "R5"))
    {
        if (fieldStr(p, 2) != "ATTR")
        {
            vdm_ANSFilReport(p, 4);
            return;
        }
        int nnode = fieldInt(p, 3);
        // A node count of -1 is the record that ends an archive's element list.
        if (nnode == -1)
            return;
        s->mat = fieldInt(p, 4);
        s->type = fieldInt(p, 5);
        s->real = fieldInt(p, 6);
        int number = 0, esys = 0;
        // Revisions 5.0 and 5.1 have the element number in field 7 and no section, so the section
        // in force stays. Others put the section in 7 and the element number in 9.
        if (f1 == "R5.0" || f1 == "R5.1")
        {
            number = fieldInt(p, 7);
            esys = fieldInt(p, 8);
        }
        else
        {
            s->secnum = fieldInt(p, 7);
            esys = fieldInt(p, 8);
            number = fieldInt(p, 9);
        }
        if (nnode < 0 || nnode > 1000)
        {
            setReport(p, nnode);
            vdm_ANSFilReport(p, 2);
            return;
        }
        std::vector<int> nodes;
        // The nodes follow on records of their own, up to eight each in fields 3 to 10, so 20
        // nodes take three records. All are read before the type is judged, which leaves the
        // reader at the next element even when this one is dropped.
        while ((int)nodes.size() < nnode)
        {
            int r = readRecord(p, VDM_ANSCARD_COMMAND);
            if (r != VDM_ANSCARD_COMMAND)
                return; /* end of file ends the command */
            for (int k = 3; k <= 10 && (int)nodes.size() < nnode; k++)
                nodes.push_back(fieldInt(p, k));
        }
        const std::array<int, 13>* tv = archiveType(p, nnode);
        if (!tv)
            return;
        if ((*tv)[0] < 0)
            return;
        addElem(p, number, (*tv)[0], nodes.data(), nnode, esys);
        return;
    }
    auto it = s->etypes.find(s->type);
    if (it == s->etypes.end())
    {
        setReport(p, s->type);
        vdm_ANSFilReport(p, 1);
        return;
    }
    int t = it->second[0];
    const vdm_ANSElemEntry* row = vdm_ANSElemTable(t + 1);
    int keyopt[12];
    for (int k = 0; k < 12; k++)
        keyopt[k] = it->second[(size_t)k + 1];
    /* the node count of the type's form under its key options and shape
       key, one more where a surface element may carry an extra node */
    int need = 0;
    if (row)
    {
        int shape = 0, maxi = 0, maxj = 0, maxk = 0, extra = 0;
        /* only target elements take their form from a shape key */
        const int key = t + 1 == 169 || t + 1 == 170 ? s->shapekey : 0;
        vis_ANSElemTopology(t + 1, it->second.data(), key, &shape, &maxi, &maxj, &maxk, &need,
                            &extra);
        /* as many as the form takes (Making an element keeps the row's form
           where key options would narrow it) */
        need = std::max(need, row->col[6]) + extra;
    }
    /* a beam's orientation node follows its own */
    if (row && vdm_ANSElemClassOf(t + 1, keyopt) == 4)
        need++;
    if (need <= 0)
        return;
    // E carries no element number, so the element gets the staged count plus 1. EN gives its
    // number in field 1 and its nodes one field later.
    int number = en ? fieldInt(p, 1) : (int)s->elems.size() + 1;
    std::vector<int> nodes((size_t)need, 0);
    int first = en ? 2 : 1;
    int have = 0;
    for (int k = 0; k < 8 && have < need; k++)
        nodes[(size_t)have++] = fieldInt(p, first + k);
    // The position after the last record that belongs to the element is remembered and moves on
    // with each EMORE. The first other record has been read too far, and going back to this point
    // lets the main loop read it.
    int64_t pos = 0;
    int line = 0;
    vdm_ANSCardTell(p->card, &pos);
    vdm_ANSCardGetInteger(p->card, 1, &line);
    while (have < need)
    {
        int r = readRecord(p, VDM_ANSCARD_COMMAND);
        if (r == VDM_ANSCARD_COMMAND && fieldStr(p, 0) == "EMORE")
        {
            for (int k = 1; k <= 8 && have < need; k++)
                nodes[(size_t)have++] = fieldInt(p, k);
            vdm_ANSCardTell(p->card, &pos);
            vdm_ANSCardGetInteger(p->card, 1, &line);
            continue;
        }
        /* the main loop reads that line again */
        vdm_ANSCardSeek(p->card, pos);
        vdm_ANSCardSetLine(p->card, line);
        break;
    }
    // All entries are passed, also those still 0. addElem tells a beam without an orientation node
    // by the 0 in its last place.
    addElem(p, number, t, nodes.data(), need, currentEsys(p));
}

/* the end of an element block: where pass 2 goes on */
void keepBlockEnd(vdm_ANSFil* p, int64_t* pos, int* line)
{
    vdm_ANSCardTell(p->card, pos);
    vdm_ANSCardGetInteger(p->card, 1, line);
}

void cmdEblock(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    int form = fieldInt(p, 1);
    if (form != 19 && form != 10)
    {
        setReport(p, fieldStr(p, 1));
        vdm_ANSFilReport(p, 2);
        return;
    }
    {
        /* a solid record is at least 19 fields of one digit and a line end */
        size_t room = blockRoom(p, fieldInt(p, 4), form == 19 ? 20 : 11);
        s->elems.reserve(s->elems.size() + room);
        s->elemindex.reserve(s->elems.size() + room);
        // Eight nodes an element is only an estimate for the reserve; longer lists make the vector
        // grow as usual.
        s->conn.reserve(s->conn.size() + room * 8);
    }
    if (!blockFormat(p))
        return;
    /* a format of integers alone gives every data record's fields as
       integers, read straight from the card */
    bool allInts = false;
    {
        int n = 0, types[VDM_ANSCARD_FORMATS], widths[VDM_ANSCARD_FORMATS];
        vdm_ANSCardGetFormat(p->card, &n, types, widths);
        // At least 19 fields are required because the solid layout reads up to field 18. A shorter
        // or mixed format goes through blockInt.
        allInts = n >= 19 && n <= VDM_ANSCARD_FIXED;
        for (int k = 0; k < n && allInts; k++)
            allInts = types[k] == 1;
    }
    const int* ival = p->card->ival;
    auto field = [&](int i) { return allInts ? ival[i] : blockInt(p, i); };
    std::vector<int> nodes;
    int pendingNumber = 0, pendingEsys = 0, pendingType = 0;
    bool pending = false;
    for (;;)
    {
        int r = readRecord(p, VDM_ANSCARD_DATA);
        if (r != VDM_ANSCARD_DATA)
        {
            // An error or a cut file returns without noting the block's end. A command in place of
            // data ends the block in the ordinary way and reaches keepBlockEnd.
            if (r == VDM_ANSCARD_ERROR)
            {
                p->frame.ierr = SYS_ERROR_FORMAT;
                vut_reportError(kOpen, SYS_ERROR_FORMAT, "");
                return;
            }
            if (r == VDM_ANSCARD_EOF)
            {
                cutInBlock(p, "EBLOCK");
                return;
            }
            break;
        }
        if (form == 19)
        {
            if (field(0) < 0)
                break;
            // The attributes of each record go into the state, where addElem and propertyId read
            // them. Those of the last record stay in force for commands after the block.
            s->mat = field(0);
            s->type = field(1);
            s->real = field(2);
            s->secnum = field(3);
            int esys = field(4);
            s->shapekey = field(7);
            int nnode = field(8);
            int number = field(10);
            if (nnode < 0 || nnode > 1000)
            {
                setReport(p, nnode);
                vdm_ANSFilReport(p, 2);
                return;
            }
            /* every entry is read before the element is made */
            nodes.resize((size_t)nnode);
            int have = 0;
            for (int k = 11; k <= 18 && have < nnode; k++)
                nodes[(size_t)have++] = field(k);
            // These two fields are saved now because a continuation record would overwrite the
            // card. They are the places right after two and three nodes.
            int extra13 = field(13), extra14 = field(14);
            bool ended = false;
            // The first record holds up to eight nodes, each further one up to 19 from field 0. An
            // element of 20 nodes thus takes 8 and then 12. If a command comes instead, the part
            // read so far is dropped and the block ends.
            while (have < nnode)
            {
                int r2 = readRecord(p, VDM_ANSCARD_DATA);
                if (r2 == VDM_ANSCARD_EOF)
                {
                    cutInBlock(p, "EBLOCK");
                    return;
                }
                if (r2 != VDM_ANSCARD_DATA)
                {
                    ended = true;
                    break;
                }
                for (int k = 0; k <= 18 && have < nnode; k++)
                    nodes[(size_t)have++] = field(k);
            }
            if (ended)
                break;
            const std::array<int, 13>* tv = archiveType(p, nnode);
            if (!tv)
                return;
            int t = (*tv)[0];
            if (t == -1)
                continue;
            // Here t is the routine less one. Beams of routines 188 and 189 may carry an
            // orientation node behind the counted ones, so that field is added for addElem to
            // judge. A shell of routine 63 with three nodes repeats the third, so 4, 5, 6 becomes
            // 4, 5, 6, 6.
            if (t == 187 && nnode == 2)
                nodes.push_back(extra13);
            else if (t == 188 && nnode == 3)
                nodes.push_back(extra14);
            else if (t == 62 && nnode == 3)
                nodes.push_back(nodes[2]);
            addElem(p, number, t, nodes.data(), (int)nodes.size(), esys);
        }
        else
        {
            int number = blockInt(p, 0);
            // This layout does not say how many nodes an element has, so an element is held back
            // until the next nonzero number shows that its list is complete. This must run before
            // the new record's attributes are read: until then REAL and MAT are still those of the
            // element held back.
            if (number != 0 && pending)
            {
                if (number > 0 || number < 0)
                {
                    int saved = s->type;
                    s->type = pendingType;
                    const std::array<int, 13>* tv = archiveType(p, (int)nodes.size());
                    if (!tv)
                        return;
                    if ((*tv)[0] >= 0)
                        addElem(p, pendingNumber, (*tv)[0], nodes.data(), (int)nodes.size(),
                                pendingEsys);
                    s->type = saved;
                }
                pending = false;
            }
            if (number < 0)
                break;
            if (number > 0)
            {
                s->type = blockInt(p, 1);
                s->real = blockInt(p, 2);
                s->mat = blockInt(p, 3);
                pendingNumber = number;
                pendingEsys = blockInt(p, 4);
                pendingType = s->type;
                pending = true;
                nodes.clear();
            }
            // Up to ten nodes are taken from a record, and the first 0 ends the list. A record
            // whose number is 0 adds its nodes to the element held back.
            for (int k = 5; k <= 14 && pending; k++)
            {
                int nd = blockInt(p, k);
                if (nd == 0)
                    break;
                if (nodes.size() < 1000)
                    nodes.push_back(nd);
            }
        }
        if (p->frame.ierr)
            return;
    }
    keepBlockEnd(p, &s->eblockpos, &s->eblockline);
    // A body number taken from a comment holds for one element block only.
    s->body = 0;
}

/* ---- systems ---- */

void cmdLocal(vdm_ANSFil* p)
{
    std::string f1 = fieldStr(p, 1);
    if (startsWith(f1, "R5"))
    {
        int kcn = fieldInt(p, 3);
        std::string name = numberName(kcn);
        vis_CoordSys* cs = systemNamed(p, name, nullptr);
        if (!cs)
            return;
        setSystemId(p, name, cs, kcn);
        int t = fieldInt(p, 4);
        static const int kTypes[4] = {1, 2, 3, 5};
        if (t < 0 || t > 3)
        {
            setReport(p, t);
            vdm_ANSFilReport(p, 2);
            return;
        }
        // In the R5 form a system is spread over several records for its origin, angles and
        // parameters. Each changes one part, so the present origin and triad are fetched first and
        // written back with that part replaced.
        double o[3], tr[9];
        vis_CoordSysGetOriginTriad(cs, o, tr);
        int have = 0;
        vis_CoordSysInq(cs, &have);
        if (have != kTypes[t])
            vis_CoordSysDef(cs, kTypes[t]);
        std::string f2 = fieldStr(p, 2);
        double v[3];
        for (int k = 0; k < 3; k++)
            v[k] = fieldDouble(p, 5 + k);
        if (f2 == "LOC")
            memcpy(o, v, sizeof o);
        else if (f2 == "ANG")
            rotationRows(v, tr);
        else if (f2 == "PRM")
            vis_CoordSysSetRadiusdv(cs, v[0]);
        else
        {
            setReport(p, f2);
            vdm_ANSFilReport(p, 2);
            return;
        }
        vis_CoordSysSetOriginTriad(cs, o, tr);
        return;
    }
    int kcn = fieldInt(p, 1);
    // The plain form accepts only numbers from 11 up; lower ones are reported as an improper
    // value.
    if (kcn <= 10)
    {
        setReport(p, kcn);
        vdm_ANSFilReport(p, 2);
        return;
    }
    int type = 0;
    if (fieldType(p, 2) == 3)
    {
        std::string k = fieldStr(p, 2);
        // Type names are told by their first letters, CA, CY, S and T. They map to the kit's types
        // 1, 2, 3 and 5, the same set that the numbers 0 to 3 select.
        type = startsWith(k, "CA")   ? 1
               : startsWith(k, "CY") ? 2
               : startsWith(k, "S")  ? 3
               : startsWith(k, "T")  ? 5
                                     : 0;
        if (!type)
        {
            setReport(p, k);
            vdm_ANSFilReport(p, 2);
            return;
        }
    }
    else
    {
        int k = fieldInt(p, 2);
        static const int kTypes[4] = {1, 2, 3, 5};
        if (k < 0 || k > 3)
        {
            setReport(p, kcn);
            vdm_ANSFilReport(p, 2);
            return;
        }
        type = kTypes[k];
    }
    std::string name = numberName(kcn);
    vis_CoordSys* cs = systemNamed(p, name, nullptr);
    if (!cs)
        return;
    setSystemId(p, name, cs, kcn);
    vis_CoordSysDef(cs, type);
    double o[3], ang[3], tr[9];
    for (int k = 0; k < 3; k++)
    {
        o[k] = fieldDouble(p, 3 + k);
        ang[k] = fieldDouble(p, 6 + k);
    }
    rotationRows(ang, tr);
    vis_CoordSysSetOriginTriad(cs, o, tr);
    // Only the toroidal type uses a radius, which follows the three angles in field 9.
    if (type == 5)
        vis_CoordSysSetRadiusdv(cs, fieldDouble(p, 9));
}

/* CSYS and ESYS: the named system current, 0 none */
void cmdCsys(vdm_ANSFil* p, std::string* current)
{
    int n = fieldInt(p, 1);
    if (n == 0)
    {
        current->clear();
        return;
    }
    std::string name = numberName(n);
    vis_CoordSys* cs = systemNamed(p, name, nullptr);
    if (!cs)
        return;
    *current = name;
    // An id of 0 shows that no LOCAL has defined the system. Numbers 1 and 2 are the predefined
    // global cylindrical and spherical systems and are set up here as kit types 2 and 3. Another
    // number is listed as invalid but stays current, as a Cartesian system at the origin.
    if (systemId(p, name) == 0)
    {
        if (n == 1 || n == 2)
        {
            vis_CoordSysDef(cs, n + 1);
            const double o[3] = {0, 0, 0}, id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            vis_CoordSysSetOriginTriad(cs, o, id);
            setSystemId(p, name, cs, n);
        }
        else
            vdm_ANSFilInvalidLine(p, -8);
    }
}

/* ---- components and selections ---- */

vdm_ANSFilComponent& component(vdm_ANSFil* p, bool node, const std::string& name)
{
    vdm_ANSFilState* s = p->st;
    std::vector<vdm_ANSFilComponent>& list = node ? s->ncomp : s->ecomp;
    std::map<std::string, int>& index = node ? s->ncompindex : s->ecompindex;
    auto it = index.find(name);
    if (it != index.end())
        return list[(size_t)it->second - 1];
    // The reference returned points into a vector, so a component added later may move it;
    // cmdCmblock therefore looks its component up again by name. The stored index is the position
    // plus 1, which buildComponents uses as the table key.
    list.push_back(vdm_ANSFilComponent{name, {}});
    index[name] = (int)list.size();
    return list.back();
}

/* every existing number from a to b selected: a long range walks the
   entities, not the numbers */
void selectRange(vdm_ANSFil* p, bool node, int64_t a, int64_t b, std::vector<char>& flags)
{
    vdm_ANSFilState* s = p->st;
    const vdm_ANSFilIdMap& index = node ? s->nodeindex : s->elemindex;
    if (b < a)
        return;
    // A range from 1 to 1000000000 over 500 nodes takes 500 steps instead of a billion. Numbers in
    // the range that no entity has are passed over in both ways.
    if ((uint64_t)(b - a) > index.size())
    {
        for (const auto& kv : index)
            if (kv.first >= a && kv.first <= b)
                flags[(size_t)kv.second - 1] = 1;
        return;
    }
    for (int64_t n = a; n <= b; n++)
    {
        auto it = index.find((int)n);
        if (it != index.end())
            flags[(size_t)it->second - 1] = 1;
    }
}

void fillMembers(vdm_ANSFilComponent& c, const std::vector<char>& flags)
{
    // The list is built anew from the flags, so members come out in increasing order and without
    // repeats, whatever the order in the file.
    c.members.clear();
    for (size_t i = 0; i < flags.size(); i++)
        if (flags[i])
            c.members.push_back((int)i + 1);
}

void cmdCmblock(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    std::string name = fieldStr(p, 1);
    bool node = startsWith(fieldStr(p, 2), "NODE");
    int64_t items = fieldInt(p, 3);
    vdm_ANSFilComponent& c = component(p, node, name);
    c.members.clear();
    std::string cname = c.name;
    if (!blockFormat(p))
        return;
    if (items <= 0)
        return;
    std::vector<char> flags(node ? s->nodes.size() : s->elems.size(), 0);
    int64_t last = 0, seen = 0;
    while (seen < items)
    {
        int r = readRecord(p, VDM_ANSCARD_DATA);
        /* the block's count says how many items follow: a file that ends
           before them was cut within the block */
        if (r == VDM_ANSCARD_EOF)
        {
            cutInBlock(p, "CMBLOCK");
            return;
        }
        if (r != VDM_ANSCARD_DATA)
            break;
        int n = numField(p);
        for (int i = 0; i < n && seen < items; i++, seen++)
        {
            // A positive entry selects one number, and a negative one closes a range from the
            // entry before it. The items 5, -8, 12 select 5, then 6 to 8, then 12. Setting last to
            // 0 after a range makes a second negative entry in a row do nothing.
            int v = fieldInt(p, i);
            if (v > 0)
            {
                selectRange(p, node, v, v, flags);
                last = v;
            }
            else if (v < 0 && last > 0)
            {
                selectRange(p, node, last + 1, -(int64_t)v, flags);
                last = 0;
            }
        }
    }
    fillMembers(component(p, node, cname), flags);
}

void cmdCm(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    std::string name = fieldText(p, 1);
    bool node = startsWith(fieldStr(p, 2), "NODE");
    std::vector<char>& sel = node ? s->nsel : s->esel;
    // The component is a copy of the selection at this moment, and later selection commands do not
    // change it. The resize gives entities made since the last selection a flag of 0.
    sel.resize(node ? s->nodes.size() : s->elems.size(), 0);
    fillMembers(component(p, node, name), sel);
}

void cmdSel(vdm_ANSFil* p, bool node)
{
    vdm_ANSFilState* s = p->st;
    size_t count = node ? s->nodes.size() : s->elems.size();
    if (s->nodes.empty() || s->elems.empty())
    {
        vdm_ANSFilReport(p, 4);
        return;
    }
    std::vector<char>& sel = node ? s->nsel : s->esel;
    // Flags go by position in the staged lists, not by ANSYS number. Growing the list keeps the
    // flags already set and leaves new entities unselected.
    sel.resize(count, 0);
    std::string type = fieldStr(p, 1);
    std::string item = fieldStr(p, 2);
    if (item.empty())
        item = node ? "NODE" : "ELEM";
    char mode = 0;
    if (type == "S" || type == "R")
    {
        std::fill(sel.begin(), sel.end(), 0);
        mode = 1;
    }
    else if (type == "A")
        mode = 1;
    else if (type == "U")
        mode = 0;
    else if (type == "ALL")
    {
        std::fill(sel.begin(), sel.end(), 1);
        return;
    }
    else if (type == "NONE")
    {
        std::fill(sel.begin(), sel.end(), 0);
        return;
    }
    else if (type == "INVE")
    {
        for (char& c : sel)
            c = !c;
        return;
    }
    else if (type == "STAT")
        return;
    else
    {
        setReport(p, type);
        vdm_ANSFilReport(p, 2);
        return;
    }
    if (item != (node ? "NODE" : "ELEM") && (node || (item != "MAT" && item != "TYPE")))
    {
        vdm_ANSFilInvalidLine(p, -8);
        return;
    }
    if (fieldType(p, 4) == 3 && (item == "NODE" || item == "ELEM"))
    {
        std::string name = fieldStr(p, 4);
        const std::map<std::string, int>& index = node ? s->ncompindex : s->ecompindex;
        auto it = index.find(name);
        if (it == index.end())
        {
            vdm_ANSFilInvalidLine(p, -9);
            return;
        }
        // Components store indices, so members address the flags directly, and mode then writes 1
        // to add or 0 to remove.
        const vdm_ANSFilComponent& c = (node ? s->ncomp : s->ecomp)[(size_t)it->second - 1];
        for (int m : c.members)
            if (m >= 1 && (size_t)m <= sel.size())
                sel[(size_t)m - 1] = mode;
        return;
    }
    if (fieldType(p, 4) == 0)
        return;
    int64_t vmin = fieldInt(p, 4);
    // An absent upper limit means the single number vmin, and an absent or non-positive step means
    // 1. Limits 10 and 20 with step 5 match 10, 15 and 20.
    int64_t vmax = fieldType(p, 5) ? fieldInt(p, 5) : vmin;
    int64_t vinc = fieldType(p, 6) ? fieldInt(p, 6) : 1;
    if (vinc <= 0)
        vinc = 1;
    if (item == "MAT" || item == "TYPE")
    {
        for (size_t i = 0; i < s->elems.size(); i++)
        {
            int64_t v = item == "MAT" ? s->elems[i].mat : s->elems[i].type;
            if (v >= vmin && v <= vmax && (v - vmin) % vinc == 0)
                sel[i] = mode;
        }
        return;
    }
    const vdm_ANSFilIdMap& index = node ? s->nodeindex : s->elemindex;
    for (const auto& kv : index)
        if (kv.first >= vmin && kv.first <= vmax && (kv.first - vmin) % vinc == 0)
            sel[(size_t)kv.second - 1] = mode;
}

void cmdCom(vdm_ANSFil* p)
{
    // Body names are read from comments only when the caller has set this convention flag. The
    // text "Elements for Body 3 Bracket" makes 3 the body of the elements that follow, with the
    // name Bracket; the name may be absent.
    if (!(p->frame.convention & 0x8))
        return;
    std::string text = fieldText(p, 1);
    const char* at = strstr(text.c_str(), "Elements for Body");
    if (!at)
        return;
    int n = 0;
    char name[257] = "";
    if (sscanf(at + strlen("Elements for Body"), "%d %256s", &n, name) >= 1)
    {
        p->st->body = n;
        p->st->bodyname = name;
    }
}

/* ---- parameters ---- */

vdm_ANSFilParam& param(vdm_ANSFil* p, const std::string& name, bool* made)
{
    auto& params = p->st->params;
    auto it = params.find(name);
    *made = it == params.end();
    if (it != params.end())
        return *it->second;
    // Each record has its own allocation because the dictionary keeps a bare pointer to it for the
    // card reader. The record must stay where it is for as long as the dictionary is in use.
    std::unique_ptr<vdm_ANSFilParam> rec(new vdm_ANSFilParam());
    rec->ivalue = 0;
    rec->dvalue = 0;
    rec->tableid = rec->imax = rec->jmax = rec->kmax = rec->csysid = 0;
    vdm_ANSFilParam& r = *rec;
    params.emplace(name, std::move(rec));
    vsy_Dictionary* dict = vdm_ANSFilParamDictionary(p);
    if (dict)
        vsy_DictionaryInsert(dict, name.c_str(), &r);
    return r;
}

void cmdDim(vdm_ANSFil* p)
{
    bool made = false;
    vdm_ANSFilParam& r = param(p, fieldStr(p, 1), &made);
    r.type = fieldStr(p, 2);
    r.imax = fieldInt(p, 3);
    r.jmax = fieldInt(p, 4);
    r.kmax = fieldInt(p, 5);
    for (int k = 0; k < 3; k++)
        r.var[k] = fieldStr(p, 6 + k);
    r.csysid = fieldInt(p, 9);
    if (startsWith(r.type, "TABLE"))
        r.tableid = vdm_ANSFilNewTable(p, r.imax, r.jmax);
}

void cmdSet(vdm_ANSFil* p)
{
    std::string name = fieldStr(p, 1);
    // An assignment to an array entry, such as T(1,2), is looked up under T. If T was made by *DIM
    // its type is not SET, and the assignment is passed over below.
    size_t paren = name.find('(');
    if (paren != std::string::npos)
        name.resize(paren);
    bool made = false;
    vdm_ANSFilParam& r = param(p, name, &made);
    if (made)
        r.type = "SET";
    else if (r.type != "SET")
        return;
    int t = fieldType(p, 2);
    // An integer fills both members, so the card reader finds a value whether it looks for an
    // integer or a real.
    if (t == 1)
    {
        r.ivalue = fieldInt(p, 2);
        r.dvalue = r.ivalue;
    }
    else if (t == 4)
        r.dvalue = fieldDouble(p, 2);
    else
        r.text = fieldText(p, 2);
}

void cmdPread(vdm_ANSFil* p)
{
    std::string name = fieldStr(p, 1);
    auto it = p->st->params.find(name);
    bool fill = it != p->st->params.end() && it->second->type == "TABLE" && it->second->jmax == 1 &&
                it->second->kmax == 1 && it->second->tableid > 0;
    std::vector<double> numbers;
    for (;;)
    {
        // The lines are read up to END even when the table cannot be filled. Left unread, the
        // command loop would take the numbers for commands.
        int r = readRecord(p, VDM_ANSCARD_COMMAND);
        if (r != VDM_ANSCARD_COMMAND)
            break;
        std::string f0 = fieldStr(p, 0);
        if (startsWith(f0, "END"))
            break;
        double v[6];
        int got =
            sscanf(f0.c_str(), "%le %le %le %le %le %le", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        for (int k = 0; k < got && numbers.size() < 4000000; k++)
            numbers.push_back(v[k]);
    }
    if (!fill)
        return;
    int imax = it->second->imax;
    if (imax <= 0 || imax > 1000000)
        return;
    std::vector<double> x((size_t)imax, 0.0), y((size_t)imax, 0.0);
    for (int i = 0; i < imax; i++)
    {
        // Entry 0 is passed over, then come imax points, one more entry that is passed over, and
        // imax values. With imax 2 the points are entries 1 and 2 and the values entries 4 and 5.
        // What the file does not give stays 0.
        size_t ax = 1 + (size_t)i, ay = 2 + (size_t)imax + (size_t)i;
        if (ax < numbers.size())
            x[(size_t)i] = numbers[ax];
        if (ay < numbers.size())
            y[(size_t)i] = numbers[ay];
    }
    vdm_ANSFilFillTable(p, it->second->tableid, imax, x.data(), y.data());
}

void cmdDo(vdm_ANSFil* p)
{
    // The commands of a loop are not carried out; they are read past up to *ENDDO, or to the end
    // of the file.
    for (;;)
    {
        int r = readRecord(p, VDM_ANSCARD_COMMAND);
        if (r != VDM_ANSCARD_COMMAND)
            return;
        if (startsWith(fieldStr(p, 0), "*ENDDO"))
            return;
    }
}

/* ---- real constants ---- */

void storeReals(vdm_ANSFil* p, int set, int start, int from)
{
    vdm_ANSFilState* s = p->st;
    int n = numField(p);
    // All fields are checked before one is stored, so a line with text in it leaves the set as it
    // was and is listed as invalid.
    for (int i = from; i < n; i++)
        if (fieldType(p, i) == 3)
        {
            setReport(p, fieldText(p, i));
            vdm_ANSFilInvalidLine(p, -8);
            return;
        }
    std::vector<double>& v = s->reals[set];
    for (int i = from; i < n; i++)
    {
        // Positions count from 1. With start 7 and from 5, field 5 becomes value 7 and field 6
        // value 8. A gap before the position is filled with 0, and values already stored outside
        // the range stay.
        size_t at = (size_t)(start + i - from);
        if (at > 100000)
            break;
        if (v.size() < at)
            v.resize(at, 0.0);
        v[at - 1] = fieldDouble(p, i);
    }
    s->lastreal = set;
}

void cmdR(vdm_ANSFil* p)
{
    std::string f1 = fieldStr(p, 1);
    if (startsWith(f1, "R5"))
    {
        int start = fieldInt(p, 4);
        if (start < 1)
            start = 1;
        storeReals(p, fieldInt(p, 2), start, 5);
        return;
    }
    if (numField(p) < 3)
    {
        p->st->lastreal = fieldInt(p, 1);
        // Naming the entry is enough to create an empty set, so an RMORE that follows finds it and
        // starts at value 1.
        p->st->reals[fieldInt(p, 1)];
        return;
    }
    storeReals(p, fieldInt(p, 1), 1, 2);
}

void cmdRmore(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    if (s->lastreal == 0)
        return;
    auto it = s->reals.find(s->lastreal);
    if (it == s->reals.end())
    {
        setReport(p, s->lastreal);
        vdm_ANSFilReport(p, 1);
        return;
    }
    // The values go on after the last one stored: when R gave six, the first field here becomes
    // value 7.
    storeReals(p, s->lastreal, (int)it->second.size() + 1, 1);
}

void cmdRlblock(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    int sets = fieldInt(p, 1);
    if (!blockFormat(p))
        return;
    int n1 = 0, t1[VDM_ANSCARD_FORMATS], w1[VDM_ANSCARD_FORMATS];
    vdm_ANSCardGetFormat(p->card, &n1, t1, w1);
    if (!blockFormat(p))
        return;
    int n2 = 0, t2[VDM_ANSCARD_FORMATS], w2[VDM_ANSCARD_FORMATS];
    vdm_ANSCardGetFormat(p->card, &n2, t2, w2);
    for (int k = 0; k < sets; k++)
    {
        // Each set starts with a record in the first format, holding its number, its count and up
        // to six values; further records use the second format with up to seven. A set of 10
        // values is read as 6 and then 4. The format has to be switched back for each set.
        vdm_ANSCardSetFormat(p->card, n1, t1, w1);
        if (readRecord(p, VDM_ANSCARD_DATA) != VDM_ANSCARD_DATA)
            break;
        int set = fieldInt(p, 0), n = fieldInt(p, 1);
        if (n < 0 || n > 100000)
            break;
        std::vector<double>& v = s->reals[set];
        v.assign((size_t)n, 0.0);
        int got = 0;
        for (int i = 2; i < 8 && got < n; i++)
            v[(size_t)got++] = fieldDouble(p, i);
        vdm_ANSCardSetFormat(p->card, n2, t2, w2);
        bool ok = true;
        while (got < n && ok)
        {
            ok = readRecord(p, VDM_ANSCARD_DATA) == VDM_ANSCARD_DATA;
            for (int i = 0; i < 7 && got < n && ok; i++)
                v[(size_t)got++] = fieldDouble(p, i);
        }
        if (!ok)
            break;
        s->lastreal = set;
    }
    keepBlockEnd(p, &s->rlblockpos, &s->rlblockline);
}

void cmdTshap(vdm_ANSFil* p)
{
    static const char* const kNames[14] = {"LINE", "PARA", "ARC",  "CARC", "CIRC", "TRIA", "TRI6",
                                           "QUAD", "QUA8", "CYLI", "CONE", "SPHE", "PILO", "POINT"};
    std::string l = fieldStr(p, 1);
    // The key is the place in the list, counted from 1, so QUAD gives 8. A name that is not in the
    // list gets 12, the same as SPHE.
    p->st->shapekey = 12;
    for (int k = 0; k < 14; k++)
        if (l == kNames[k])
            p->st->shapekey = k + 1;
}

/* ---- the passes ---- */

bool exact(const char* kw, const char* name)
{
    return strcmp(kw, name) == 0;
}

bool first(const char* kw, const char* name, size_t n)
{
    // Only the first n characters count, so shortened and longer spellings of a keyword are taken
    // alike; KEYOP passes for KEYOPT.
    return strncmp(kw, name, n) == 0;
}

/* one command of pass 1; false when it is none of this pass */
bool pass1(vdm_ANSFil* p, const char* kw)
{
    vdm_ANSFilState* s = p->st;
    if (exact(kw, "N"))
        cmdN(p);
    else if (exact(kw, "CSYS"))
        cmdCsys(p, &s->csys);
    else if (exact(kw, "ESYS"))
        cmdCsys(p, &s->esys);
    else if (exact(kw, "NSEL") || exact(kw, "ESEL"))
        cmdSel(p, kw[0] == 'N');
    else if (exact(kw, "NBLOCK"))
        cmdNblock(p);
    else if (exact(kw, "ET"))
        cmdEt(p);
    else if (first(kw, "KEYOPT", 5))
        cmdKeyopt(p);
    else if (exact(kw, "EBLOCK"))
        cmdEblock(p);
    else if (exact(kw, "EN") || exact(kw, "E"))
        cmdE(p, kw[1] == 'N');
    else if (exact(kw, "LOCAL"))
        cmdLocal(p);
    else if (exact(kw, "R"))
        cmdR(p);
    else if (exact(kw, "RLBLOCK"))
        cmdRlblock(p);
    else if (exact(kw, "RMORE"))
        cmdRmore(p);
    else if (exact(kw, "REAL"))
        s->real = fieldInt(p, 1);
    else if (exact(kw, "SECNUM"))
        s->secnum = fieldInt(p, 1);
    else if (exact(kw, "MAT"))
        s->mat = fieldInt(p, 1);
    else if (exact(kw, "TYPE"))
        s->type = fieldInt(p, 1);
    else if (exact(kw, "TSHAP"))
        cmdTshap(p);
    else if (exact(kw, "CERIG"))
        cmdCerig(p);
    else if (exact(kw, "CMBLOCK"))
        cmdCmblock(p);
    else if (exact(kw, "CM"))
        cmdCm(p);
    else if (first(kw, "/COM", 4))
        cmdCom(p);
    else if (first(kw, "*DIM", 4))
        cmdDim(p);
    else if (first(kw, "*SET", 4))
        cmdSet(p);
    else if (first(kw, "*PREAD", 5))
        cmdPread(p);
    else if (first(kw, "*DO", 3))
        cmdDo(p);
    else
        return false;
    return true;
}

/* the keywords pass 2 takes without acting on them */
bool pass2Ignored(const char* kw)
{
    // Taking these keywords here keeps them out of the invalid-line list. The mesh ones among them
    // have done their work in pass 1, and doing it again would stage elements a second time.
    static const char* const kNames[] = {"ESYS",  "ET", "EN",    "E",  "EMORE",
                                         "LOCAL", "R",  "RMORE", "TB", "TBFIELD"};
    for (const char* n : kNames)
        if (exact(kw, n))
            return true;
    return first(kw, "KEYOPT", 5) || first(kw, "TBDATA", 5);
}

bool pass2(vdm_ANSFil* p, const char* kw)
{
    vdm_ANSFilState* s = p->st;
    if (exact(kw, "N"))
        cmdN(p);
    else if (exact(kw, "CSYS"))
        cmdCsys(p, &s->csys);
    else if (exact(kw, "NSEL") || exact(kw, "ESEL"))
        cmdSel(p, kw[0] == 'N');
    else if (exact(kw, "NBLOCK"))
        cmdNblock(p);
    else if (exact(kw, "EBLOCK") || exact(kw, "RLBLOCK"))
    {
        /* the block was read in pass 1: go on after the last one */
        bool e = kw[0] == 'E';
        int64_t pos = e ? s->eblockpos : s->rlblockpos, here = 0;
        vdm_ANSCardTell(p->card, &here);
        /* only ever forward: a block that pass 1 could not read leaves the
           position of an earlier one, and going back there would loop */
        if (pos > here)
        {
            vdm_ANSCardSeek(p->card, pos);
            vdm_ANSCardSetLine(p->card, e ? s->eblockline : s->rlblockline);
        }
    }
    else if (exact(kw, "REAL"))
        s->real = fieldInt(p, 1);
    else if (exact(kw, "SECNUM"))
        s->secnum = fieldInt(p, 1);
    else if (exact(kw, "MAT"))
        s->mat = fieldInt(p, 1);
    else if (exact(kw, "TYPE"))
        s->type = fieldInt(p, 1);
    else if (exact(kw, "TSHAP"))
        cmdTshap(p);
    else if (pass2Ignored(kw))
        return true;
    else
        return vdm_ANSFilModelCommand(p, kw);
    return true;
}

/* one pass over the file; false on an error, aborted set by the progress
   function's abort */
bool runPass(vdm_ANSFil* p, bool* aborted)
{
    vdm_ANSFilState* s = p->st;
    for (;;)
    {
        int r = readRecord(p, VDM_ANSCARD_COMMAND);
        if (r == VDM_ANSCARD_EOF)
            return true;
        if (r == VDM_ANSCARD_ERROR)
        {
            p->frame.ierr = SYS_ERROR_FORMAT;
            vut_reportError(kOpen, SYS_ERROR_FORMAT, "");
            return false;
        }
        if (r != VDM_ANSCARD_COMMAND)
            continue;
        std::string kw = fieldStr(p, 0);
        if (isalpha((unsigned char)kw[0]))
        {
            int line = 0;
            vdm_ANSCardGetInteger(p->card, 1, &line);
            snprintf(p->frame.text, sizeof p->frame.text, "pass %d line number %d keyword %s",
                     s->pass, line, kw.c_str());
            if (p->frame.progress)
                p->frame.progress(p, p->frame.progressdata);
            if (p->frame.abort)
            {
                // The request is cleared once it is seen. The return value is true because
                // stopping on request is no error, so the caller has to test aborted as well.
                p->frame.abort = 0;
                *aborted = true;
                return true;
            }
        }
        // The keyword is kept in the state because reports and invalid lines quote it.
        snprintf(s->keyword, sizeof s->keyword, "%s", kw.c_str());
        bool known = s->pass == 1 ? pass1(p, s->keyword) : pass2(p, s->keyword);
        // A keyword unknown to pass 1 may belong to pass 2, so only the second pass decides that a
        // line is invalid.
        if (!known && s->pass == 2)
            vdm_ANSFilInvalidLine(p, -5);
        if (p->frame.ierr)
            return false;
    }
}

bool onFace(vdm_ANSFil* p, const vdm_ANSFilElem& el);

/* A target element whose shape key is -n lies on an edge (TARGE169) or a
   face (TARGE170) of element n: the first edge or face of n with the same
   nodes gives it its form. */
void targetsOnFaces(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    vis_Connect* m = p->own;
    for (size_t e = 0; e < s->elems.size(); e++)
    {
        const vdm_ANSFilElem& el = s->elems[e];
        if (!onFace(p, el))
            continue;
        int routine = typeVector(p, el.type)[0] + 1;
        auto ref = s->elemindex.find(-el.shapekey);
        int ix = (int)e + 1, other = ref->second;
        // Both node lists are compared as sorted sets without repeats, so the direction, the
        // starting node and repeated nodes of collapsed forms play no part: 4, 7, 9, 9 matches 9,
        // 4, 7.
        std::vector<int> mine(s->conn.begin() + el.first, s->conn.begin() + el.first + el.nnode);
        std::sort(mine.begin(), mine.end());
        mine.erase(std::unique(mine.begin(), mine.end()), mine.end());
        int kind = routine == 169 ? 2 : 3, num = 0;
        vis_ConnectElemNum(m, kind, other, &num);
        bool placed = false;
        for (int no = 1; no <= num && !placed; no++)
        {
            int n = 0, nodes[64];
            int have = 0;
            vis_ConnectNumElemNode(m, other, &have);
            // The node buffer holds 64 entries, so an element with more nodes is not searched and
            // the target keeps its own form.
            if (have > 64)
                break;
            vis_ConnectElemCon(m, kind, other, no, &n, nodes);
            std::vector<int> theirs(nodes, nodes + n);
            std::sort(theirs.begin(), theirs.end());
            theirs.erase(std::unique(theirs.begin(), theirs.end()), theirs.end());
            if (theirs != mine)
                continue;
            int shape = 0, maxi = 0, maxj = 0;
            vis_ConnectElemTopo(m, kind, other, no, &shape, &maxi, &maxj);
            vis_ConnectSetTopology(m, ix, shape, maxi, maxj, 0);
            // The target takes the node order of the edge or face it lies on, not the order from
            // its own record.
            vis_ConnectSetElemNode(m, ix, nodes);
            placed = true;
        }
        if (!placed)
        {
            vis_ConnectSetTopology(m, ix, el.shape, el.maxi, el.maxj, el.maxk);
            if (el.nnode > 0)
                vis_ConnectSetElemNode(m, ix, &s->conn[(size_t)el.first]);
        }
    }
}

/* an element whose form waits for the element it lies on */
bool onFace(vdm_ANSFil* p, const vdm_ANSFilElem& el)
{
    // Type is tested first because a rigid region has -1 and no type vector. A shape key that
    // names an element not in the model is no reference, and the target is then placed like any
    // other element.
    if (el.shapekey >= 0 || el.type < 0 || !p->st->elemindex.count(-el.shapekey))
        return false;
    int routine = typeVector(p, el.type)[0] + 1;
    return routine == 169 || routine == 170;
}

/* node numbers of the staged elements into node indices; numbers that
   are about as many as the nodes resolve through a table of them, the
   others through the hash. False after the undefined-connection report. */
bool resolveElementNodes(vdm_ANSFil* p, const char* fn)
{
    vdm_ANSFilState* s = p->st;
    int high = 0;
    for (const vdm_ANSFilNode& n : s->nodes)
        high = std::max(high, n.number);
    std::vector<int> dense;
    // The table is used while the highest number is at most four times the node count plus 1024,
    // which bounds its memory. With 1000 nodes, numbers up to 5024 use it.
    if ((size_t)high <= 4 * s->nodes.size() + 1024)
    {
        dense.assign((size_t)high + 1, 0);
        for (size_t i = 0; i < s->nodes.size(); i++)
            if (dense[(size_t)s->nodes[i].number] == 0)
                dense[(size_t)s->nodes[i].number] = (int)i + 1;
    }
    for (size_t e = 0; e < s->elems.size(); e++)
    {
        vdm_ANSFilElem& el = s->elems[e];
        for (int k = 0; k < el.nnode; k++)
        {
            // The entry is replaced in place, so conn holds indices from here on. The function
            // must run once only, as a second run would take indices for numbers.
            int& id = s->conn[(size_t)el.first + (size_t)k];
            int ix =
                dense.empty() ? nodeIndex(p, id) : (id > 0 && id <= high ? dense[(size_t)id] : 0);
            if (ix == 0)
            {
                vdm_ANSFilFail(p, fn, SYS_ERROR_OPERATION,
                               "Undefined element connection, element= %d, index= %d, node= %d",
                               el.number, (int)e + 1, id);
                return false;
            }
            id = ix;
        }
        // An orientation node that does not exist becomes 0, which means none, and unlike a
        // missing element node it is no error.
        if (el.orient)
            el.orient = nodeIndex(p, el.orient);
    }
    s->resolved = true;
    return true;
}

/* the staged coordinates and node numbers into the mesh, a chunk at a time,
   in the mesh's own precision, as one call per node would give them */
void setNodes(vdm_ANSFil* p, vis_Connect* m)
{
    vdm_ANSFilState* s = p->st;
    const bool dbl = (p->frame.convention & 0x10) != 0;
    const size_t nn = s->nodes.size(), chunk = 2048;
    // Coordinates pass through a small buffer that is used again for each chunk, while the node
    // numbers are gathered whole, since they go in with one call as association 10.
    std::vector<int> ids(nn);
    std::vector<double> xd(dbl ? 3 * std::min(nn, chunk) : 0);
    std::vector<float> xf(dbl ? 0 : 3 * std::min(nn, chunk));
    for (size_t at = 0; at < nn; at += chunk)
    {
        const size_t cnt = std::min(chunk, nn - at);
        for (size_t i = 0; i < cnt; i++)
        {
            const vdm_ANSFilNode& nd = s->nodes[at + i];
            ids[at + i] = nd.number;
            for (int k = 0; k < 3; k++)
            {
                if (dbl)
                    xd[3 * i + (size_t)k] = nd.x[k];
                else
                    xf[3 * i + (size_t)k] = (float)nd.x[k];
            }
        }
        if (dbl)
            vis_ConnectSetCoordsRangedv(m, (int)at + 1, (int)cnt, (const double(*)[3])xd.data());
        else
            vis_ConnectSetCoordsRange(m, (int)at + 1, (int)cnt, (const float(*)[3])xf.data());
    }
    if (!ids.empty())
        vis_ConnectSetNodeAssocArray(m, 10, (int)ids.size(), ids.data());
}

/* the staged elements into the mesh: their topologies and node lists, the
   associations of each and the part names */
void setElements(vdm_ANSFil* p, vis_Connect* m)
{
    vdm_ANSFilState* s = p->st;
    std::map<int, std::string> parts;
    int lasttype = 0, routine = 0, cls = 0;
    bool have = false;
    const vdm_ANSElemEntry* row = nullptr;
    int keyopt[12];
    int nameWords[2] = {0, 0}; /* the routine's name, eight characters as two words */
    /* the associations every element has go in whole, one array a type;
       those of a rigid region's types it has not are 0, as if unset */
    static const int kAll[11] = {0, 1, 2, 3, 4, 8, 10, 15, 16, 31, 32};
    const size_t ne = s->elems.size();
    /* one value an element each; most are the same for every element, so
       a whole array is kept only once two differ */
    struct Column
    {
        std::vector<int> v;
        int first = 0;
        bool varies = false;
        void put(size_t e, int x, size_t ne)
        {
            // Values must come for every element in order from 0. For 1, 1, 1, 2 nothing is stored
            // until the 2, when an array of ones is made and entry 3 set; later entries are then
            // written one by one.
            if (varies)
                v[e] = x;
            else if (e == 0)
                first = x;
            else if (x != first)
            {
                v.assign(ne, first);
                varies = true;
                v[e] = x;
            }
        }
    } vals[11];
    bool plain = false; /* an element that is no rigid region */
    /* neighbouring elements of one topology whose node lists follow each
       other in the staged connectivity go to the mesh as one run */
    struct Run
    {
        int first = 0, n = 0, shape = 0, maxi = 0, maxj = 0, maxk = 0, npe = 0;
        int64_t from = 0;
    } run;
    auto flush = [&]()
    {
        if (run.n > 0)
            vis_ConnectSetElemRange(m, run.first, run.n, run.shape, run.maxi, run.maxj, run.maxk,
                                    &s->conn[(size_t)run.from]);
        run.n = 0;
    };
    int npeShape = -1, npeMaxi = 0, npeMaxj = 0, npeMaxk = 0, npe = 0;
    auto place = [&](int ix, const vdm_ANSFilElem& el, int maxj, int maxk)
    {
        // The node count of a topology is worked out only when the topology changes. Shapes
        // outside the fixed range give 0, which sends the element down the path for single ones.
        if (el.shape != npeShape || el.maxi != npeMaxi || maxj != npeMaxj || maxk != npeMaxk)
        {
            npeShape = el.shape;
            npeMaxi = el.maxi;
            npeMaxj = maxj;
            npeMaxk = maxk;
            npe = 0;
            if (el.shape >= 0 && el.shape < SYS_SHAPE_POLYGON)
                vis_ElemNodeNum(el.shape, el.maxi, maxj, maxk, &npe);
        }
        if (el.nnode <= 0 || el.nnode != npe)
        {
            /* one alone, as its node count is not its topology's */
            flush();
            vis_ConnectSetTopology(m, ix, el.shape, el.maxi, maxj, maxk);
            if (el.nnode > 0)
                vis_ConnectSetElemNode(m, ix, &s->conn[(size_t)el.first]);
            return;
        }
        // A run grows only while the indices follow on, the topology is the same and the nodes lie
        // right behind those of the run. Elements of 8 nodes at offsets 0, 8 and 16 make one run
        // of three starting at 0.
        if (run.n > 0 && run.first + run.n == ix && run.shape == el.shape && run.maxi == el.maxi &&
            run.maxj == maxj && run.maxk == maxk && run.from + (int64_t)run.n * npe == el.first)
        {
            run.n++;
            return;
        }
        flush();
        run.first = ix;
        run.n = 1;
        run.shape = el.shape;
        run.maxi = el.maxi;
        run.maxj = maxj;
        run.maxk = maxk;
        run.npe = npe;
        run.from = el.first;
    };
    for (size_t e = 0; e < s->elems.size(); e++)
    {
        const vdm_ANSFilElem& el = s->elems[e];
        int ix = (int)e + 1;
        if (el.type == -1)
        {
            /* a rigid region */
            place(ix, el, 0, 0);
            // The values stand in the order of kAll: class 10, the property as id and part, and
            // the element number; the rest are 0.
            const int rigid[11] = {10, 0, el.pid, el.pid, 0, 0, el.number, 0, 0, 0, 0};
            for (int k = 0; k < 11; k++)
                vals[k].put(e, rigid[k], ne);
            continue;
        }
        plain = true;
        if (!have || el.type != lasttype)
        {
            have = true;
            const std::array<int, 13>& tv = typeVector(p, el.type);
            lasttype = el.type;
            routine = tv[0] + 1;
            row = vdm_ANSElemTable(routine);
            for (int k = 0; k < 12; k++)
                keyopt[k] = tv[(size_t)k + 1];
            cls = row ? vdm_ANSElemClassOf(routine, keyopt) : 0;
            char name[8] = {0};
            if (row && row->name)
                for (int k = 0; k < 8 && row->name[k]; k++)
                    name[k] = row->name[k];
            memcpy(nameWords, name, 8);
        }
        /* a target on a face takes its form once every element has its own */
        if (!onFace(p, el))
            place(ix, el, el.maxj, el.maxk);
        vals[0].put(e, cls, ne);
        vals[1].put(e, el.mat, ne);
        int pid = el.pid;
        vals[2].put(e, pid, ne);
        // The part is the body when a comment named one, otherwise the property id.
        vals[3].put(e, el.body ? el.body : pid, ne);
        if (el.body)
            parts[el.body] = s->bodyname;
        int esys = el.esys;
        vals[4].put(e, esys, ne);
        if (esys > 0)
        {
            vis_ConnectSetElemAssoc(m, 13, ix, esys);
            vis_ConnectSetElemAssoc(m, 14, ix, 1);
        }
        vals[5].put(e, el.type, ne);
        vals[6].put(e, el.number, ne);
        if (row && row->col[5])
            vis_ConnectSetElemAssoc(m, 12, ix, row->col[5]);
        vals[7].put(e, el.collapse, ne);
        vals[8].put(e, routine, ne);
        vals[9].put(e, nameWords[0], ne);
        vals[10].put(e, nameWords[1], ne);
        if (el.planar)
            vis_ConnectSetElemAssoc(m, 25, ix, el.planar);
        if (el.orient)
            vis_ConnectSetElemAssoc(m, 30, ix, el.orient);
        if ((routine == 169 || routine == 170) && el.shapekey < 0)
            vis_ConnectSetElemAssoc(m, 17, ix, el.shapekey);
    }
    // The last run is still waiting when the loop ends and would be lost without this call.
    flush();
    /* a model of rigid regions only has none of the other types */
    std::vector<int> same;
    for (int k = 0; k < 11 && ne > 0; k++)
        if (plain || kAll[k] == 0 || kAll[k] == 2 || kAll[k] == 3 || kAll[k] == 10)
        {
            if (!vals[k].varies)
                same.assign(ne, vals[k].first);
            vis_ConnectSetElemAssocArray(m, kAll[k], (int)ne,
                                         vals[k].varies ? vals[k].v.data() : same.data());
        }
    for (const auto& kv : parts)
        vis_ConnectSetPartName(m, kv.first, kv.second.c_str());
}

/* the staged nodes and elements into the kit mesh; node numbers of the
   elements become indices. False after the undefined-connection report. */
bool buildMesh(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    const char* fn = "vdm_ANSFil_ReadInput";
    // The numbers are resolved before anything is allocated, so a failure here leaves no mesh
    // behind.
    if (!resolveElementNodes(p, fn))
        return false;
    vis_Connect* m = vis_ConnectBegin();
    p->own = m;
    p->gridfun = vis_GridFunBegin();
    if (!m || !p->gridfun)
    {
        vdm_ANSFilFail(p, fn, SYS_ERROR_MEMORY, "Creation Failure");
        return false;
    }
    if (p->frame.convention & 0x10)
        vis_ConnectPre(m, 4);
    vis_ConnectDef(m, (int)s->nodes.size(), (int)s->elems.size());
    if (vis_ConnectError(m))
    {
        vdm_ANSFilFail(p, fn, SYS_ERROR_MEMORY, "Allocation");
        return false;
    }
    vis_ConnectGridFun(m, p->gridfun);
    setNodes(p, m);
    setElements(p, m);
    // Targets come last because they copy the form of other elements, which must all have their
    // topology and nodes by now.
    targetsOnFaces(p);
    p->frame.numnode = (int)s->nodes.size();
    p->frame.numelem = (int)s->elems.size();
    // The mesh is shown to the frame only when it is complete; the error returns above leave these
    // pointers alone.
    p->frame.inuse = m;
    p->frame.connect = m;
    return true;
}

/* systems without an id numbered after the highest, all into the table;
   nodes made in a local system take its id */
void numberSystems(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    // New ids start above the highest one in use and follow the order of creation: with 11 and 12
    // defined, two rotation systems get 13 and 14. Pass 2 looks these ids up by name, so this must
    // run before it.
    int high = 0;
    for (const auto& kv : s->sysid)
        high = std::max(high, kv.second);
    for (const std::string& name : s->sysorder)
    {
        vis_CoordSys* cs = s->sysbyname[name];
        if (s->sysid[name] == 0)
            setSystemId(p, name, cs, ++high);
        /* two names for one id: the later system takes the table's place,
           the earlier is freed with the names */
        vsy_HashTableInsert(p->coordsys, s->sysid[name], cs);
    }
}

/* components as the kit's sets: index lists with their names */
void buildComponents(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    for (int k = 0; k < 2; k++)
    {
        const std::vector<vdm_ANSFilComponent>& list = k == 0 ? s->ncomp : s->ecomp;
        // Nodes and elements have separate tables, each keyed by the component's position from 1.
        // Members are already indices into the mesh and are copied as they are.
        vsy_HashTable* table = k == 0 ? p->nodesets : p->elemsets;
        for (size_t i = 0; i < list.size(); i++)
        {
            vis_IdTran* t = vis_IdTranBegin();
            if (!t)
                continue;
            for (int m : list[i].members)
                vis_IdTranAddId(t, m);
            vis_IdTranSetName(t, list[i].name.c_str());
            vsy_HashTableInsert(table, (int)i + 1, t);
        }
    }
}
} // namespace vdm_ansinpcmd

void vdm_ANSFilReport(vdm_ANSFil* p, int kind)
{
    using namespace vdm_ansinpcmd;
    vdm_ANSFilState* s = p->st;
    int code = kind == 1 || kind == 4 ? SYS_ERROR_OPERATION : SYS_ERROR_VALUE;
    char text[1024];
    if (kind == 2)
        snprintf(text, sizeof text, "Improper value, keyword= %s, value= %s", s->keyword,
                 s->report);
    else if (kind == 4)
        snprintf(text, sizeof text, "Command out of place, keyword= %s", s->keyword);
    else
        snprintf(text, sizeof text, "keyword= %s, parameter= %s", s->keyword, s->report);
    // Setting ierr ends the reading as soon as the handler returns. Line and card image are those
    // of the last record read, which within a block may lie well after its command.
    p->frame.ierr = code;
    vut_reportError(kOpen, code, text);
    char name[1024];
    int line = 0;
    vdm_ANSCardGetFileName(p->card, name);
    vdm_ANSCardGetInteger(p->card, 1, &line);
    snprintf(text, sizeof text, "filename:%s, line:%d", name, line);
    vut_reportError("", 0, text);
    char image[VDM_ANSCARD_LINE + 1];
    vdm_ANSCardImage(p->card, image);
    snprintf(text, sizeof text, "card image:%s", image);
    vut_reportError("", 0, text);
}

void vdm_ANSFilInvalidLine(vdm_ANSFil* p, int code)
{
    using namespace vdm_ansinpcmd;
    vdm_ANSFilState* s = p->st;
    char image[VDM_ANSCARD_LINE + 1];
    vdm_ANSCardImage(p->card, image);
    int line = 0;
    vdm_ANSCardGetInteger(p->card, 1, &line);
    /* a block both passes read is recorded once */
    for (const vdm_ANSFilInvalid& v : s->invalid)
        if (v.code == code && v.line == line)
            return;
    // Only the list grows and ierr stays as it was, so an invalid line does not stop the reading.
    s->invalid.push_back(vdm_ANSFilInvalid{code, line, image, s->keyword});
}

bool vdm_ANSFil_ReadInput(vdm_ANSFil* p)
{
    using namespace vdm_ansinpcmd;
    vdm_ANSFilState* s = p->st;
    const char* fn = "vdm_ANSFil_ReadInput";
    vis_GPropSetValuec(p->gprop, 5, "ANSYS");
    // The card reader needs the dictionary before the first record, since fields may name
    // parameters.
    vdm_ANSCardSetDictionary(p->card, vdm_ANSFilParamDictionary(p));
    s->pass = 1;
    bool aborted = false;
    if (!runPass(p, &aborted))
        return false;
    if (aborted)
    {
        /* what was read so far, with its nodes resolved; a mesh that does
           not resolve is left out rather than published with node numbers
           in place of indices */
        numberSystems(p);
        if (!s->nodes.empty() && !s->elems.empty() && !buildMesh(p))
        {
            // The error of a mesh that could not be built is withdrawn here, as an abort counts as
            // success. The pointers and counts are cleared together, so that nothing refers to the
            // mesh just ended.
            p->frame.ierr = 0;
            if (p->own)
                vis_ConnectEnd(p->own);
            p->own = nullptr;
            p->frame.inuse = p->frame.connect = nullptr;
            p->frame.numnode = p->frame.numelem = 0;
        }
        else if (p->own)
            buildComponents(p);
        return true;
    }
    if (s->nodes.empty() || s->elems.empty())
    {
        vdm_ANSFilFail(p, fn, SYS_ERROR_OPERATION, "No nodes or elements defined");
        return false;
    }
    if (!buildMesh(p))
        return false;
    numberSystems(p);
    // The stored position becomes the system's id now that all ids are given. This comes before
    // pass 2, whose rotated nodes write the same association and so have the last word.
    for (size_t i = 0; i < s->nodes.size(); i++)
        if (s->nodes[i].csys > 0 && (size_t)s->nodes[i].csys <= s->sysorder.size())
            vis_ConnectSetNodeAssoc(p->own, 4, (int)i + 1,
                                    systemId(p, s->sysorder[(size_t)s->nodes[i].csys - 1]));
    buildComponents(p);
    /* pass 2 */
    s->pass = 2;
    // Pass 2 goes through the CSYS and selection commands again from the top of the file, so it
    // must start without the system and the flags that pass 1 ended with.
    s->csys.clear();
    vdm_ANSCardRewind(p->card);
    std::fill(s->nsel.begin(), s->nsel.end(), 0);
    std::fill(s->esel.begin(), s->esel.end(), 0);
    if (!runPass(p, &aborted))
        return false;
    // An abort in pass 2 keeps the mesh, systems and components already built and leaves out the
    // finishing step.
    if (aborted)
        return true;
    return vdm_ANSFilFinishModel(p);
}
