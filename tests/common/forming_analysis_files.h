// Forming analyses for the tests that open one in the program or its
// window, written into a folder of the test's own by the reader tests'
// block-file writer (tests/forge/forge_writer.py).
#pragma once

#include "corvex_test_env.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace corvex_test
{
// The path of the analysis's run file in the folder, empty when the writer
// did not run.
inline std::string WriteFormingAnalysis(const std::string& folder)
{
    const std::string writer = DataPath("../forge/forge_writer.py");
    const std::string command =
        "python3 '" + writer + "' '" + folder + "/fixtures' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return std::string();
    return folder + "/fixtures/le/analysis/run.don";
}
// A forming analysis of two steps whose billet of two tetrahedra carries a
// temperature per node (1 to 5, ten times that in the second step), written
// with the block-file writer's helpers: the path of its run file, empty
// when the script did not run.
inline std::string WriteHeatedFormingAnalysis(const std::string& folder)
{
    const std::string writer = DataPath("../forge/forge_writer.py");
    const std::string script = folder + "/heated.py";
    FILE* file = std::fopen(script.c_str(), "w");
    if (!file)
        return std::string();
    std::fputs(R"(import os, sys
sys.path.insert(0, os.path.dirname(sys.argv[1]))
from forge_writer import block, positions, connections, reals, text
out, o = sys.argv[2], "<"
def step(shift, scale):
    corners = [(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 1, 1)]
    return (block(".INFO", "remeshing = 0", text("", o), o) +
            positions([(x + shift, y, z) for x, y, z in corners], o) +
            connections([(1, 2, 3, 4), (2, 3, 4, 5)], o) +
            connections([(1, 2, 3), (2, 3, 5)], o, "2D") +
            block(".VALNOE", "TYPE=RE4,NBVAL=5,DIM=1,NOM=Temperature",
                  reals([scale * v for v in (1, 2, 3, 4, 5)], o, "RE4"), o))
open(out + "/run.don", "wb").write(
    b"! single part\n.FICHIER\nNOMGEN = job ! prefix\nFMAY = billet.may\n.FIN FICHIER\n")
open(out + "/job00000.fg3", "wb").write(step(0, 1))
open(out + "/job00010.fg3", "wb").write(step(0.5, 10))
)",
               file);
    if (std::fclose(file) != 0)
        return std::string();
    const std::string command =
        "python3 '" + script + "' '" + writer + "' '" + folder + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? folder + "/run.don" : std::string();
}
} // namespace corvex_test
