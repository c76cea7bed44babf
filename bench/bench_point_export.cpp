// The DXF and IGES point writers on a million points, each against a plain
// fwrite of the very bytes it wrote, in the same run. The writers build
// their texts in memory and check every write and the close; the ratio says
// what building the fixed columns and groups costs over writing them. Both
// sides must leave identical files before a ratio is printed. The fastest
// of three runs of each counts. CORVEX_BENCH_POINTS sets another count.
#include "bench_common.h"

#include "NGExportDXF.h"
#include "NGExportIGES.h"

#include "XJOVectorArrays.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

namespace bench_point_export
{
using BenchCommon::MinSeconds;
using BenchCommon::PlainWrite;
using BenchCommon::ReadFile;

int NumPoints()
{
    return BenchCommon::EnvInt("CORVEX_BENCH_POINTS", 1000000);
}

int Compare(const char* what, const std::string& path, const std::function<bool()>& writer)
{
    bool ok = true;
    const double mine = MinSeconds(writer, &ok);
    const std::string bytes = ReadFile(path);
    const std::string plainPath = path + ".plain";
    const double plain = MinSeconds([&] { return PlainWrite(plainPath, bytes); }, &ok);
    const bool same = ok && !bytes.empty() && ReadFile(plainPath) == bytes;
    unlink(plainPath.c_str());
    unlink(path.c_str());
    if (!same)
    {
        std::printf("%s: the two files differ or a write failed\n", what);
        return 1;
    }
    std::printf("%s: %zu bytes, writer %.3f s, plain fwrite %.3f s, ratio %.2f\n", what,
                bytes.size(), mine, plain, plain > 0 ? mine / plain : 0.0);
    return 0;
}

} // namespace bench_point_export

int main()
{
    using namespace bench_point_export;
    const int n = NumPoints();
    XJVectorArray points;
    points.SetSize(n, -1, true);
    for (int i = 0; i < n; ++i)
        points.Set(i, 0.001f * i, std::sin(0.01f * i) * 250.0f, -17.5f + 0.0001f * i);
    char folder[] = "/tmp/bench_point_export_XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string dir(folder);
    int failures = 0;
    const std::string dxfPath = dir + "/points.dxf";
    failures += Compare("DXF points", dxfPath,
                        [&]
                        {
                            NGExportDXF dxf;
                            dxf.SetFileName(XJString(dxfPath.c_str()));
                            dxf.SetPoints(points);
                            return dxf.Export();
                        });
    const std::string lineFile = dir + "/outline.dxf";
    failures += Compare("DXF polyline", lineFile,
                        [&]
                        {
                            NGExportDXF dxf;
                            dxf.SetFileName(XJString(lineFile.c_str()));
                            dxf.SetMode(1);
                            dxf.SetPoints(points);
                            return dxf.Export();
                        });
    const std::string igesPath = dir + "/points.igs";
    failures += Compare("IGES points", igesPath,
                        [&]
                        {
                            NGExportIGES iges;
                            iges.SetFileName(XJString(igesPath.c_str()));
                            iges.SetPoints(points);
                            return iges.Export();
                        });
    rmdir(folder);
    return failures ? 1 : 0;
}
