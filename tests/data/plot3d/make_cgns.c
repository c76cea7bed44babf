/* Writes the CGNS files cg1.cgns (one zone) and cg2.cgns (two zones) with
 * libcgns, and what libcgns reads back from them in <file>.expected, in the
 * format of make_plot3d.py's files (xyz and momentum interleaved per node).
 * Debian cgns-convert's cgns_to_plot3d turns them into the PLOT3D files of
 * this folder; make_cgns_plot3d.sh does all of it.
 *
 *   cc make_cgns.c -o make_cgns -lcgns && ./make_cgns
 */
#include <cgnslib.h>
#include <stdio.h>
#include <stdlib.h>

/* One order serves the whole program: q[a] in values(), array 3 + a in write() and v[3 + a] in
   expect() all belong to fields[a]. Reordering the names alone would store values under the wrong
   field. */
static const char* fields[5] = {"Density", "MomentumX", "MomentumY", "MomentumZ",
                                "EnergyStagnationDensity"};

/* uneven values, so that a wrong i, j, k order or block offset shows */
static void values(int z, int p, int i, int j, int k, double c[3], double q[5])
{
    /* Zone 1 at i=2, j=3 gives x = 3 + 0.75 + 10 = 13.75. The 10 * z keeps the x ranges of the two
       zones apart. */
    c[0] = i * 1.5 + 0.25 * j + 10 * z;
    c[1] = j * j + 0.5 - 0.0625 * k;
    c[2] = 2.0 * k - 0.125 * i;
    /* p is the node's running number within its own zone, so it restarts at 0 for each zone. Only
       density and MomentumX also depend on z. */
    q[0] = 1.0 + 0.01 * p + z;
    q[1] = 0.5 * p - z;
    q[2] = -0.25 * p;
    q[3] = 0.125 * p + 1;
    q[4] = 2.5 + 0.001 * p * p;
}

static int write(const char* path, int nzone, const int dims[][3])
{
    int fn, B, Z, C, S, F;
    if (cg_open(path, CG_MODE_WRITE, &fn) || cg_base_write(fn, "Base", 3, 3, &B))
        return 1;
    for (int z = 0; z < nzone; z++)
    {
        const int* d = dims[z];
        /* Vertex counts, then cell counts, then zeros, as CGNS lays out a structured 3D zone: 5 x
           3 x 3 nodes give 5 3 3 4 2 2 0 0 0. */
        cgsize_t size[9] = {d[0], d[1], d[2], d[0] - 1, d[1] - 1, d[2] - 1, 0, 0, 0};
        char name[32];
        snprintf(name, sizeof name, "Zone%d", z + 1);
        if (cg_zone_write(fn, B, name, size, CGNS_ENUMV(Structured), &Z))
            return 1;
        int n = d[0] * d[1] * d[2];
        /* Eight arrays of n doubles in one block, three coordinates and then five fields. With n =
           45, MomentumX is array 4 and starts at 180. */
        double* c = malloc(sizeof(double) * 8 * n);
        /* i runs fastest and k slowest, the order CGNS expects of structured data, so p = i + d[0]
           * (j + d[1] * k). */
        for (int k = 0, p = 0; k < d[2]; k++)
            for (int j = 0; j < d[1]; j++)
                for (int i = 0; i < d[0]; i++, p++)
                {
                    double xyz[3], q[5];
                    values(z, p, i, j, k, xyz, q);
                    for (int a = 0; a < 3; a++)
                        c[a * n + p] = xyz[a];
                    for (int a = 0; a < 5; a++)
                        c[(3 + a) * n + p] = q[a];
                }
        static const char* axes[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
        for (int a = 0; a < 3; a++)
            if (cg_coord_write(fn, B, Z, CGNS_ENUMV(RealDouble), axes[a], c + a * n, &C))
                return 1;
        /* Vertex places the solution at the nodes, so each field below has n values, as many as a
           coordinate array. */
        if (cg_sol_write(fn, B, Z, "Flow", CGNS_ENUMV(Vertex), &S))
            return 1;
        for (int a = 0; a < 5; a++)
            if (cg_field_write(fn, B, Z, S, CGNS_ENUMV(RealDouble), fields[a], c + (3 + a) * n, &F))
                return 1;
        free(c);
    }
    return cg_close(fn);
}

/* the expected values as libcgns reads them back from the file */
static int expect(const char* path, const char* out)
{
    int fn, nzone;
    if (cg_open(path, CG_MODE_READ, &fn) || cg_nzones(fn, 1, &nzone))
        return 1;
    FILE* f = fopen(out, "w");
    if (!f)
        return 1;
    fprintf(f, "blocks %d\n", nzone);
    double* v[8] = {0};
    /* n is indexed by the zone number from 1, so slot 0 stays unused and 15 zones fit. */
    int total = 0, n[16];
    for (int z = 1; z <= nzone; z++)
    {
        char name[33];
        cgsize_t size[9];
        if (cg_zone_read(fn, 1, z, name, size))
            return 1;
        n[z] = (int)(size[0] * size[1] * size[2]);
        /* Blocks count from 0 in the text, zones from 1 in CGNS. The 4 x 3 x 2 zone prints 24
           points and 3 * 2 * 1 = 6 cells. */
        fprintf(f, "block %d points %d cells %d\n", z - 1, n[z],
                (int)((size[0] - 1) * (size[1] - 1) * (size[2] - 1)));
        total += n[z];
    }
    for (int a = 0; a < 8; a++)
        v[a] = malloc(sizeof(double) * total);
    /* o is where the zone starts in the joined arrays: 0, then 24 for the second zone of cg2. It
       must grow by n[z] before z advances. */
    for (int z = 1, o = 0; z <= nzone; o += n[z], z++)
    {
        /* CGNS ranges start at 1 and include both ends, so 1 to size reads the whole zone. */
        cgsize_t lo[3] = {1, 1, 1}, hi[3];
        char name[33];
        cgsize_t size[9];
        cg_zone_read(fn, 1, z, name, size);
        for (int a = 0; a < 3; a++)
            hi[a] = size[a];
        static const char* axes[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
        for (int a = 0; a < 3; a++)
            if (cg_coord_read(fn, 1, z, axes[a], CGNS_ENUMV(RealDouble), lo, hi, v[a] + o))
                return 1;
        for (int a = 0; a < 5; a++)
            if (cg_field_read(fn, 1, z, 1, fields[a], CGNS_ENUMV(RealDouble), lo, hi, v[3 + a] + o))
                return 1;
    }
    const char* keys[4] = {"xyz", "density", "momentum", "energy"};
    /* Each key takes count[k] arrays from v starting at first[k]; momentum is v[4] to v[6]. */
    const int first[4] = {0, 3, 4, 7}, count[4] = {3, 1, 3, 1};
    for (int k = 0; k < 4; k++)
    {
        fprintf(f, "%s", keys[k]);
        for (int p = 0; p < total; p++)
            for (int a = 0; a < count[k]; a++)
                fprintf(f, " %.9g", v[first[k] + a][p]);
        fprintf(f, "\n");
    }
    fclose(f);
    return cg_close(fn);
}

int main(void)
{
    const int one[1][3] = {{5, 3, 3}};
    /* Unequal sides in the first zone make swapped axes visible, and the different second zone
       does the same for a wrong block offset. */
    const int two[2][3] = {{4, 3, 2}, {3, 2, 2}};
    if (write("cg1.cgns", 1, one) || write("cg2.cgns", 2, two) ||
        expect("cg1.cgns", "cg1.expected") || expect("cg2.cgns", "cg2.expected"))
    {
        cg_error_print();
        return 1;
    }
    return 0;
}
