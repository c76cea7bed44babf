/*
 * Works on whole histories: ranks steps by how much shape they carry, thins and smooths them,
 * finds extents, copies, lists and dumps. Data is reached through the vis_HistoryData and
 * vis_HistoryDatadv reads, one entity and one step at a time, with buffers sized by bufferSize().
 * Loops run over 1-based step indices, which steptable turns into step numbers, and over entids,
 * where an empty slot is passed over. vis_HistorySample fills ranks, which vis_HistoryGetRank and
 * vis_HistoryCutoffRank use; until it has run, numstp stands in for the rank of a step.
 */
#include "vdm_nametab.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_history.h"
#include "vis_owncode.h"
#include "vis_state.h"
#include "vsy_heap.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vis_historyops
{
// Leaves the code in ierr, where it stays for the caller to collect, and reports the text at once.
// Every failure raised in these operations goes through here, so the two cannot drift apart.
void fail(vis_History* h, const char* name, int code, const char* text)
{
    h->ierr = code;
    vut_reportError(name, code, text);
}

/* numbers one read of entity id hands over; 0 for an unused index */
int readCount(vis_History* h, int id)
{
    if (id < 1)
        return 0;
    // The length starts at 0, so an entity for which the query sets nothing counts as handing over
    // no numbers.
    int num = 0, nchild = 1, nsecs = 1;
    vis_HistoryDataNum(h, id, &num, &nchild, &nsecs);
    return num;
}

/* a buffer for one read or one store of entity id, whichever is longer */
size_t bufferSize(vis_History* h, int id)
{
    // The product is formed in 64 bits, as rows, points and sections together can pass the range
    // of int. The factor 2 leaves room for real and imaginary pairs, and a section count of 0
    // counts as 1. With 6 rows, 8 points and 3 sections the block is 6 * 8 * 3 * 2 = 288 numbers,
    // and the extra one makes 289, so the buffer is never empty.
    const int64_t block = (int64_t)h->nrows * h->maxchild * (h->maxsecs > 0 ? h->maxsecs : 1) * 2;
    return (size_t)std::max<int64_t>(readCount(h, id), block) + 1;
}

// Takes the 1-based position of a step in steptable, not its step number; the translation happens
// here. The time starts at 0 in case the read leaves it alone.
double indepOf(vis_History* h, int s)
{
    double t = 0;
    vis_HistoryIndepdv(h, h->steptable[s], &t);
    return t;
}

/* largest distance of the points of step a from the chords between steps
   p and q, over every entity and every number a read hands over */
double deviation(vis_History* h, int a, int p, int q, std::vector<double>& y0,
                 std::vector<double>& y1, std::vector<double>& y2)
{
    // Each number is seen as a curve in the plane of independent variable and value: step a is the
    // point (t0, y0), and the chord runs from (t1, y1) to (t2, y2).
    const double t0 = indepOf(h, a), t1 = indepOf(h, p), t2 = indepOf(h, q);
    double dev = 0;
    for (int k = 1; k <= h->nument; k++)
    {
        const int id = h->entids[k];
        if (!id)
            continue;
        const int n = readCount(h, id);
        // The buffers belong to the caller and only grow, so the many calls made while ranking
        // share one set of allocations. All three are resized together, which is why testing y0 is
        // enough.
        if ((size_t)n > y0.size())
        {
            y0.resize((size_t)n);
            y1.resize((size_t)n);
            y2.resize((size_t)n);
        }
        vis_HistoryDatadv(h, h->steptable[a], 1, &id, y0.data());
        vis_HistoryDatadv(h, h->steptable[p], 1, &id, y1.data());
        vis_HistoryDatadv(h, h->steptable[q], 1, &id, y2.data());
        for (int j = 0; j < n; j++)
        {
            // Here s is the place of the perpendicular's foot along the chord, and (dx, dy) leads
            // from the point to that foot. For a chord from (0, 0) to (2, 0) and the point (1, 3):
            // m = 2, d = 0, o = 4, s = 0.5, dx = 0, dy = -3, so the distance is 3.
            const double m = t2 - t1, d = y2[(size_t)j] - y1[(size_t)j];
            const double o = m * m + d * d;
            const double s = -((t1 - t0) * m + (y1[(size_t)j] - y0[(size_t)j]) * d) / o;
            const double dx = m * s + t1 - t0, dy = s * d + y1[(size_t)j] - y0[(size_t)j];
            const double dist = sqrt(dx * dx + dy * dy);
            // A NaN differs from itself. It arises when both chord ends coincide, as o is then 0
            // and s becomes 0 / 0, or when the data holds NaN; such a number is left out, so that
            // the result stays comparable for the heap.
            if (dist != dist)
                continue;
            if (dist > dev)
                dev = dist;
        }
    }
    return dev;
}

// Codes outside 0 to 8 fall back to the text of code 0, so a listing can print whatever position a
// section carries without reading past the table.
const char* layerText(int code)
{
    static const char* const texts[9] = {"Sec", "Mid", "BT",  "BMT", "Ipt",
                                         "BM",  "MT",  "Bot", "Top"};
    return code >= 0 && code <= 8 ? texts[code] : "Sec";
}

// Turns an internal index into the id shown to users. Without a grid object there is nothing to
// look up and the index itself is shown; aid also starts as the index, so it stays that if the
// lookup sets nothing.
int userId(vis_History* h, int id)
{
    if (!h->gridfun)
        return id;
    int aid = id;
    if (h->enttype == SYS_NODE)
        vis_GridFunNodeAssoc(h->gridfun, 10, 1, &id, &aid);
    else
        vis_GridFunElemAssoc(h->gridfun, 10, 1, &id, &aid);
    return aid;
}

// printf formats made at run time by vis_HistoryList, so that headings and numbers share one
// column width. Both printing functions take them as they are: label must consume one string and
// number one double.
struct Formats
{
    char label[16];
    char number[16];
};

void printValues(FILE* f, const Formats& fm, const float* v, int n)
{
    for (int j = 0; j < n; j++)
        fprintf(f, fm.number, (double)v[j]);
}

// Lists one row of nderive numbers per entity and step. A nonzero iparam2 puts the steps outside
// and the entities inside; otherwise each entity gets its own table over the steps. Entities
// outside the group are left out in both orders.
void listPlain(vis_History* h, FILE* f, const Formats& fm, vis_Group* group,
               const std::vector<std::string>& labels)
{
    const bool node = h->enttype == SYS_NODE;
    const int nd = h->nderive;
    std::vector<float> v;
    if (h->iparam2 != 0)
    {
        for (int s = 1; s <= h->nsteps; s++)
        {
            float t = 0;
            vis_HistoryIndep(h, h->steptable[s], &t);
            fprintf(f, "step: %8d, time:", h->steptable[s]);
            fprintf(f, fm.number, (double)t);
            fprintf(f, "\n%s", node ? " Node Id" : " Elem Id");
            for (const std::string& l : labels)
                fprintf(f, fm.label, l.c_str());
            fprintf(f, "\n");
            for (int k = 1; k <= h->nument; k++)
            {
                const int id = h->entids[k];
                // Membership is asked in two ways, by vis_GroupBit for nodes and by vis_GroupFlag
                // for elements. The same test stands in the other order below, so a change here
                // belongs there too.
                if (!id || !(node ? vis_GroupBit(group, id) : vis_GroupFlag(group, id)))
                    continue;
                // Cleared anew for each entity, since the buffer is shared: numbers that a read
                // does not set print as zero and not as those of the entity before.
                v.assign(bufferSize(h, id), 0.0f);
                vis_HistoryData(h, h->steptable[s], 1, &id, v.data());
                fprintf(f, "%8d", userId(h, id));
                printValues(f, fm, v.data(), nd);
                fprintf(f, "\n");
            }
        }
        return;
    }
    for (int k = 1; k <= h->nument; k++)
    {
        const int id = h->entids[k];
        if (!id || !(node ? vis_GroupBit(group, id) : vis_GroupFlag(group, id)))
            continue;
        // Both formats take the same two integers, first the user's id and then the internal
        // index, so the choice of format does not affect the arguments.
        fprintf(f, node ? " Node Id %8d, Index %8d\n" : " Elem Id %8d, Index %8d\n", userId(h, id),
                id);
        fprintf(f, "%8s", "Step");
        fprintf(f, fm.label, "Time");
        for (const std::string& l : labels)
            fprintf(f, fm.label, l.c_str());
        fprintf(f, "\n");
        v.assign(bufferSize(h, id), 0.0f);
        for (int s = 1; s <= h->nsteps; s++)
        {
            float t = 0;
            vis_HistoryIndep(h, h->steptable[s], &t);
            vis_HistoryData(h, h->steptable[s], 1, &id, v.data());
            fprintf(f, "%8d", h->steptable[s]);
            fprintf(f, fm.number, (double)t);
            printValues(f, fm, v.data(), nd);
            fprintf(f, "\n");
        }
    }
}

// The counterpart of listPlain for elements with several points: one row per point, grouped by
// section. It has the same two orders, chosen by iparam2, but prints a point number in front of
// the values and, where there are sections, the layer they belong to.
void listElemNode(vis_History* h, FILE* f, const Formats& fm, vis_Group* group,
                  const std::vector<std::string>& labels)
{
    const int nd = h->nderive;
    std::vector<float> v;
    // One position and one layer number per section, sized for the element with the most sections,
    // so a single pair of vectors serves every element listed.
    std::vector<int> pos((size_t)h->maxsecs + 1), lay((size_t)h->maxsecs + 1);
    if (h->iparam2 != 0)
    {
        for (int s = 1; s <= h->nsteps; s++)
        {
            float t = 0;
            vis_HistoryIndep(h, h->steptable[s], &t);
            fprintf(f, "step: %8d, time:", h->steptable[s]);
            fprintf(f, fm.number, (double)t);
            fprintf(f, "\n Elem Id  No");
            for (const std::string& l : labels)
                fprintf(f, fm.label, l.c_str());
            fprintf(f, "\n");
            for (int k = 1; k <= h->nument; k++)
            {
                const int id = h->entids[k];
                if (!id || !vis_GroupFlag(group, id))
                    continue;
                int num = 0, nchild = 1, nsecs = 1;
                vis_HistoryDataNum(h, id, &num, &nchild, &nsecs);
                v.assign(bufferSize(h, id), 0.0f);
                vis_HistoryData(h, h->steptable[s], 1, &id, v.data());
                fprintf(f, "%8d", userId(h, id));
                // Section headings make sense only when a read returns all sections, which section
                // 0 asks for. With a single section selected the rows follow the element id
                // directly.
                const bool layered = h->maxsecs > 1 && h->section == 0;
                if (layered)
                {
                    fprintf(f, "\n");
                    vis_HistoryDataLayers(h, id, pos.data(), lay.data());
                }
                for (int sec = 0; sec < nsecs; sec++)
                {
                    if (layered)
                        fprintf(f, "  %s%3d", layerText(pos[(size_t)sec]), lay[(size_t)sec]);
                    for (int n = 0; n < nchild; n++)
                    {
                        // The first row continues the line that holds the id or the section text;
                        // the later ones begin with eight blanks in place of the id column.
                        if (n > 0)
                            fprintf(f, "        ");
                        fprintf(f, "%4d", n + 1);
                        // Values lie point by point within a section, and section after section.
                        // With 6 values, 4 points, section 1 and point 2 the row starts at 6 * (2
                        // + 1 * 4) = 36.
                        printValues(f, fm, v.data() + (size_t)nd * (n + sec * nchild), nd);
                        fprintf(f, "\n");
                    }
                }
            }
        }
        return;
    }
    for (int k = 1; k <= h->nument; k++)
    {
        const int id = h->entids[k];
        if (!id || !vis_GroupFlag(group, id))
            continue;
        int num = 0, nchild = 1, nsecs = 1;
        vis_HistoryDataNum(h, id, &num, &nchild, &nsecs);
        fprintf(f, " Elem Id %8d, Index= %8d\n", userId(h, id), id);
        fprintf(f, "%8s", "Step");
        fprintf(f, fm.label, "Time");
        fprintf(f, "%4s", "  No");
        for (const std::string& l : labels)
            fprintf(f, fm.label, l.c_str());
        fprintf(f, "\n");
        // The layers belong to the element and not to a step, so they are fetched once before the
        // loop over the steps.
        if (nsecs > 1)
            vis_HistoryDataLayers(h, id, pos.data(), lay.data());
        v.assign(bufferSize(h, id), 0.0f);
        for (int s = 1; s <= h->nsteps; s++)
        {
            float t = 0;
            vis_HistoryIndep(h, h->steptable[s], &t);
            vis_HistoryData(h, h->steptable[s], 1, &id, v.data());
            fprintf(f, "%8d", h->steptable[s]);
            fprintf(f, fm.number, (double)t);
            if (nsecs > 1)
                fprintf(f, "\n");
            for (int sec = 0; sec < nsecs; sec++)
            {
                if (nsecs > 1)
                    fprintf(f, "             %s%5d", layerText(pos[(size_t)sec]), lay[(size_t)sec]);
                for (int n = 0; n < nchild; n++)
                {
                    // Rows after the first leave the step and time columns blank: eight blanks for
                    // the step, then an empty text at label width for the time. This keeps the
                    // point numbers in line for whatever width was chosen.
                    if (n > 0)
                    {
                        fprintf(f, "        ");
                        fprintf(f, fm.label, " ");
                    }
                    fprintf(f, "%4d", n + 1);
                    printValues(f, fm, v.data() + (size_t)nd * (n + sec * nchild), nd);
                    fprintf(f, "\n");
                }
            }
        }
    }
}
} // namespace vis_historyops

// Ranks steps by repeated removal. Each inner step is weighed by its deviation from the chord
// between its surviving neighbours; a step popped from the heap gets the next rank, its neighbours
// are joined, and their own deviations are taken afresh. A later pop means a higher rank, and the
// two end steps stand above all others.
void vis_HistorySample(vis_History* h)
{
    const char* name = "vis_HistorySample";
    if (!h->entids)
        return;
    const int n = h->nsteps;
    // Sized by capacity rather than by the current number of steps, so the vector is kept and
    // reused when ranking is repeated after more steps have come in.
    if (!h->ranks)
    {
        h->ranks = (int*)vut_mallocMem((uint64_t)(h->capacity + 1) * sizeof(int));
        if (!h->ranks)
        {
            vis_historyops::fail(h, name, SYS_ERROR_MEMORY, "Rank vector");
            return;
        }
    }
    // Clears an earlier ranking first. Slots past the last step keep numstp, the same value
    // vis_HistoryGetRank reports for a history that was never ranked.
    for (int s = 0; s <= h->capacity; s++)
        h->ranks[s] = h->numstp;
    if (n < 1)
        return;
    // A doubly linked list of the steps still present, by index. Ends 0 and n + 1 mark the
    // outside; the two spare entries keep both within the vectors.
    std::vector<int> prev((size_t)n + 2), next((size_t)n + 2);
    for (int s = 1; s <= n; s++)
    {
        prev[(size_t)s] = s - 1;
        next[(size_t)s] = s + 1;
    }
    std::vector<double> y0, y1, y2;
    vsy_Heap* heap = vsy_HeapBegin();
    if (!heap)
    {
        vis_historyops::fail(h, name, SYS_ERROR_MEMORY, "Rank vector");
        return;
    }
    vsy_HeapDef(heap, n + 1, 0);
    // Only inner steps enter the heap, as the first and last have no chord to be measured against.
    // With one or two steps the heap stays empty and the loop below ends at once.
    for (int s = 2; s <= n - 1; s++)
        vsy_HeapInsert(heap, s, vis_historyops::deviation(h, s, s - 1, s + 1, y0, y1, y2));
    int rank = 0;
    for (;;)
    {
        int size = 0, minmax = 0;
        vsy_HeapInq(heap, &size, &minmax);
        if (size == 0)
            break;
        int a = 0;
        double dev = 0;
        vsy_HeapPop(heap, &a, &dev);
        h->ranks[a] = ++rank;
        // Takes the step out of the list by joining its neighbours. This must come before the
        // deviations below, which read prev and next to find the new chords.
        const int p = prev[(size_t)a], q = next[(size_t)a];
        next[(size_t)p] = q;
        prev[(size_t)q] = p;
        // The neighbours now face a longer chord, so their old deviations no longer hold. Steps 1
        // and n are passed over because they never take part in the heap.
        for (int b : {p, q})
            if (b != 1 && b != n)
                vsy_HeapInsert(
                    heap, b,
                    vis_historyops::deviation(h, b, prev[(size_t)b], next[(size_t)b], y0, y1, y2));
    }
    vsy_HeapEnd(heap);
    // The inner steps used ranks 1 to n - 2. For 5 steps they hold 1 to 3, the first gets 4 and
    // the last 5. The order of the two lines matters for a single step: both write the same slot,
    // and the second leaves it at rank 1.
    h->ranks[1] = n - 1;
    h->ranks[n] = n;
}

// Finds the step by a walk through steptable, which is tried only when steplookup exists. For an
// unknown step number the failure is recorded and rank is not written.
void vis_HistoryGetRank(vis_History* h, int istep, int* rank)
{
    int s = 0;
    if (h->steplookup)
        for (int i = 1; i <= h->nsteps && !s; i++)
            if (h->steptable[i] == istep)
                s = i;
    if (!s)
    {
        char text[64];
        snprintf(text, sizeof text, "istep= %d", istep);
        vis_historyops::fail(h, "vis_HistoryGetRank", SYS_ERROR_VALUE, text);
        return;
    }
    *rank = h->ranks ? h->ranks[s] : h->numstp;
}

// Gives the rank limit that keeps n steps between istep1 and istep2, both included. A step number
// of 0 stands for the first or the last step of the history. On failure cutoff is not written.
void vis_HistoryCutoffRank(vis_History* h, int istep1, int istep2, int n, int* cutoff)
{
    auto indexOf = [h](int istep) -> int
    {
        for (int i = 1; i <= h->nsteps; i++)
            if (h->steptable[i] == istep)
                return i;
        return 0;
    };
    const int i1 = istep1 == 0 ? (h->nsteps > 0 ? 1 : 0) : indexOf(istep1);
    const int i2 = istep2 == 0 ? h->nsteps : indexOf(istep2);
    // An index of 0 means that the step was not found or the history is empty. The range must also
    // run forward and span at least two steps, so equal ends are refused.
    if (!i1 || !i2 || i1 >= i2)
    {
        char text[96];
        snprintf(text, sizeof text, "istep1= %d, istep2= %d", istep1, istep2);
        vis_historyops::fail(h, "vis_HistoryCutoffRank", SYS_ERROR_VALUE, text);
        return;
    }
    const int count = i2 - i1 + 1;
    // Asking for as many steps as the range holds, or more, keeps them all: ranks given by
    // vis_HistorySample start at 1 and so lie above 0.
    if (n >= count)
    {
        *cutoff = 0;
        return;
    }
    std::vector<int> r;
    for (int s = i1; s <= i2; s++)
        r.push_back(h->ranks ? h->ranks[s] : h->numstp);
    // For ranks 4, 1, 3, 2, 5 and n = 2 the sorted list is 1 to 5, count - n is 3, and r[3] - 1 =
    // 3: ranks 4 and 5 lie above it. With n = 0 the limit is 5 and none do.
    std::sort(r.begin(), r.end());
    /* the n-th largest rank, less one: ranks above the cutoff are the n
       most telling steps (none for n below 1) */
    *cutoff = n < 1 ? r.back() : r[(size_t)(count - n)] - 1;
}

// Replaces each step from the second on by the mean of itself and the step before, in place.
// Filter 0 is the one kind accepted; others are refused before any value is touched.
void vis_HistoryFilter(vis_History* h, int filter)
{
    if (filter != 0)
    {
        char text[64];
        snprintf(text, sizeof text, "filter= %d", filter);
        vis_historyops::fail(h, "vis_HistoryFilter", SYS_ERROR_ENUM, text);
        return;
    }
    if (!h->entids)
        return;
    std::vector<double> cur, prev, mean;
    for (int k = 1; k <= h->nument; k++)
    {
        const int id = h->entids[k];
        if (!id)
            continue;
        /* the whole block of the entity, as the store takes it back */
        const size_t size = vis_historyops::bufferSize(h, id);
        cur.assign(size, 0.0);
        prev.assign(size, 0.0);
        mean.assign(size, 0.0);
        for (int s = 1; s <= h->nsteps; s++)
        {
            // After the swap below cur holds an older step, so it is cleared before the read;
            // otherwise numbers the read does not set would bring old values into the mean.
            std::fill(cur.begin(), cur.end(), 0.0);
            vis_HistoryDatadv(h, h->steptable[s], 1, &id, cur.data());
            // The first step has no predecessor and stays as it is. The mean uses prev as it was
            // read, not as it was stored, so smoothing does not build up along the steps: 2, 4, 8
            // becomes 2, 3, 6.
            if (s > 1)
            {
                for (size_t i = 0; i < size; i++)
                    mean[i] = 0.5 * (cur[i] + prev[i]);
                vis_HistorySetDatadv(h, h->steptable[s], id, mean.data());
            }
            prev.swap(cur);
        }
    }
}

// minmax needs room for 2 * nderive floats, the lower bounds first and the upper ones after them:
// with 3 values per point, slots 0 to 2 and then 3 to 5. It is left untouched when the history
// holds no entities or nderive is below 1.
void vis_HistoryExtent(vis_History* h, float* minmax)
{
    const int nd = h->nderive;
    if (!h->entids || nd < 1)
        return;
    bool first = true;
    std::vector<float> v;
    for (int k = 1; k <= h->nument; k++)
    {
        const int id = h->entids[k];
        if (!id)
            continue;
        const int num = vis_historyops::readCount(h, id);
        v.assign(vis_historyops::bufferSize(h, id), 0.0f);
        for (int s = 1; s <= h->nsteps; s++)
        {
            vis_HistoryData(h, h->steptable[s], 1, &id, v.data());
            // Walks the block point by point and stops before an incomplete last group, so a read
            // never goes past the numbers counted for this entity.
            for (int p = 0; p + nd <= num; p += nd)
                for (int j = 0; j < nd; j++)
                {
                    const float x = v[(size_t)(p + j)];
                    if (first || x < minmax[j])
                        minmax[j] = x;
                    if (first || x > minmax[nd + j])
                        minmax[nd + j] = x;
                }
            if (num >= nd)
                first = false;
        }
    }
}

// Makes dst a copy of src by defining it alike and passing every step through the ordinary read
// and store calls. For that time src itself is switched to hand over its stored numbers, so it is
// not constant here and must not be read by others meanwhile.
void vis_HistoryCopy(vis_History* dst, vis_History* src)
{
    if (dst == src)
        return;
    // The test of dst->ierr below should see only what vis_HistoryDef sets, so a code from earlier
    // is put aside and comes back on leaving if nothing new occurs.
    const vis_owncode::OwnCode<vis_History> own(dst);
    vis_HistoryDef(dst, src->numstp, src->nument, src->enttype, src->subtype, src->datatype);
    // Both early exits come before src is altered, so nothing has to be restored on them. A source
    // without a layout has no values, and dst is then merely defined.
    if (dst->ierr || src->maxdatasize == 0)
        return;
    const int mode = src->complexmode;
    // Mode 5 moves both parts in one pass as pairs; with the source left in another mode only one
    // part would be read.
    if (src->complex)
    {
        vis_HistorySetComplexMode(src, 5);
        vis_HistorySetComplexMode(dst, 5);
    }
    // With derive equal to the data type a read gives the stored rows and not a derived quantity,
    // which could not be turned back into them. The fields are set directly and restored at the
    // end.
    const int derive = src->derive, nderive = src->nderive;
    src->derive = src->datatype;
    src->nderive = src->nrows;
    const int section = src->section;
    const bool elem = src->enttype == SYS_ELEM;
    if (elem)
    {
        // Section 0 makes a read return every section. The section counts and layer positions go
        // to dst before the first values do, as they determine how long an element's block is.
        src->section = 0;
        for (int k = 1; k <= src->nument; k++)
        {
            const int id = src->entids[k];
            if (!id)
                continue;
            vis_HistorySetDataSect(dst, id, src->nsecs[k]);
            vis_HistorySetDataLayPos(dst, id, src->laypos[k]);
        }
    }
    vis_HistorySetIndepName(dst, src->indepname ? src->indepname : "");
    std::vector<double> v;
    for (int s = 1; s <= src->nsteps; s++)
    {
        const int istep = src->steptable[s];
        double t = 0;
        vis_HistoryIndepdv(src, istep, &t);
        vis_HistorySetIndepdv(dst, istep, t);
        for (int k = 1; k <= src->nument; k++)
        {
            const int id = src->entids[k];
            if (!id)
                continue;
            v.assign(vis_historyops::bufferSize(src, id), 0.0);
            vis_HistoryDatadv(src, istep, 1, &id, v.data());
            vis_HistorySetDatadv(dst, istep, id, v.data());
        }
    }
    // Undoes the switches on src and gives dst the same reading settings, so that both answer the
    // next read alike. The complex mode is written straight into the field, as both objects have
    // already been through the setter.
    for (vis_History* h : {src, dst})
    {
        if (elem)
            h->section = section;
        if (src->complex)
            h->complexmode = mode;
        h->derive = derive;
        h->nderive = nderive;
    }
}

// Type -6 writes the listing, -5 is accepted and does nothing, and others are refused. The listing
// goes to stdout without a path. Histories of other entity types, or without entities, return
// quietly before a file is opened.
void vis_HistoryList(vis_History* h, int type, vis_Group* group, const char* path)
{
    const char* name = "vis_HistoryList";
    if (type == -5)
        return;
    if (type != -6)
    {
        char text[64];
        snprintf(text, sizeof text, "type= %d", type);
        vis_historyops::fail(h, name, SYS_ERROR_ENUM, text);
        return;
    }
    if ((h->enttype != SYS_NODE && h->enttype != SYS_ELEM) || !h->entids)
        return;
    FILE* f = stdout;
    if (path)
    {
        // Opened for appending, so several listings to one path follow one another in the file
        // instead of replacing it.
        f = fopen(path, "a+");
        if (!f)
        {
            char text[1024];
            snprintf(text, sizeof text, "pathname= %s", path);
            vis_historyops::fail(h, name, SYS_ERROR_FILE, text);
            return;
        }
    }
    vis_historyops::Formats fm;
    // iparam1 is the column width, and the digits after the point are the width less 8, which
    // leaves room for sign, leading digit, point and exponent. A width of 12 gives "%12s" and
    // "%12.4e".
    snprintf(fm.label, sizeof fm.label, "%%%ds", h->iparam1);
    snprintf(fm.number, sizeof fm.number, "%%%d.%de", h->iparam1, h->iparam1 - 8);
    std::vector<std::string> labels;
    for (int j = 1; j <= h->nderive; j++)
    {
        char text[32];
        vdm_DataTypeCompLabel(h->datatype, j, text);
        labels.push_back(text);
    }
    if (h->enttype == SYS_NODE)
        fprintf(f, "Node History Listing\n");
    else if (h->subtype == 0)
        fprintf(f, "Elem History Listing\n");
    else
        fprintf(f, "Elem Node History Listing\n");
    // Elements with a subtype hold several points and need a point column; nodes and whole
    // elements fit on one row.
    if (h->enttype == SYS_ELEM && h->subtype != 0)
        vis_historyops::listElemNode(h, f, fm, group, labels);
    else
        vis_historyops::listPlain(h, f, fm, group, labels);
    if (path)
    {
        /* a listing cut by a full disk is an error, not a listing */
        const bool bad = ferror(f) != 0;
        // The error state is read before fclose, after which the stream may no longer be used.
        // fclose itself can fail too when it writes out the last buffer. stdout is neither checked
        // nor closed here.
        if (fclose(f) != 0 || bad)
        {
            char text[1024];
            snprintf(text, sizeof text, "pathname= %s", path);
            vis_historyops::fail(h, name, SYS_ERROR_FILE, text);
        }
    }
}

// Dumps settings and all values to the error file, for debugging. It reads through the normal
// calls, so the numbers shown follow the current derive, section and complex settings.
void vis_HistoryPrint(vis_History* h)
{
    FILE* f = vut_getErrorFile();
    fprintf(f, "\n History Object:\n");
    fprintf(f, " ipre     = %d\n", h->ipre);
    fprintf(f, " numstp   = %d\n", h->numstp);
    fprintf(f, " nument   = %d\n", h->nument);
    fprintf(f, " enttype  = %d\n", h->enttype);
    fprintf(f, " subtype  = %d\n", h->subtype);
    fprintf(f, " datatype = %d\n", h->datatype);
    fprintf(f, " nrows    = %d\n", h->nrows);
    fprintf(f, " derive   = %d\n", h->derive);
    if (h->indepname)
        fprintf(f, " indepname= %s\n", h->indepname);
    fprintf(f, "history data\n");
    if (!h->entids || h->nsteps == 0)
    {
        fprintf(f, " no data\n");
        return;
    }
    std::vector<double> v;
    const bool pairs = h->complexmode == 5;
    for (int s = 1; s <= h->nsteps; s++)
    {
        double t = 0;
        vis_HistoryIndepdv(h, h->steptable[s], &t);
        fprintf(f, "step: %d, indep= %e, rank= %d\n", h->steptable[s], t,
                h->ranks ? h->ranks[s] : h->numstp);
        for (int k = 1; k <= h->nument; k++)
        {
            const int id = h->entids[k];
            if (!id)
                continue;
            const int num = vis_historyops::readCount(h, id);
            v.assign(vis_historyops::bufferSize(h, id), 0.0);
            vis_HistoryDatadv(h, h->steptable[s], 1, &id, v.data());
            fprintf(f, "%d", id);
            // In mode 5 the numbers come as real and imaginary pairs, hence the step of 2; the
            // second of each is marked with (i).
            for (int i = 0; i < num; i += pairs ? 2 : 1)
            {
                if (pairs)
                    fprintf(f, " %e %e(i)", v[(size_t)i], v[(size_t)i + 1]);
                else
                    fprintf(f, " %e", v[(size_t)i]);
            }
            fprintf(f, "\n");
        }
    }
    fprintf(f, "steps\n");
    for (int s = 1; s <= h->nsteps; s++)
        fprintf(f, " %d %d\n", s, h->steptable[s]);
}
