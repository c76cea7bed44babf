// What the workspace tests compare of a view before a save and after the
// open: its picture, pixel by pixel with an edge a pixel apart forgiven, and
// its camera as the saved project holds it, read by Python's own modules.
#pragma once

#include "program_project_values.h"
#include "qt_image_compare.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace program_workspace_views
{
using qt_image_compare::PixelsApartBeyondNeighbours;

// The plate example with only its first states: the result steps and the
// result blocks of the later ones left out (blocks 10k and 20k hold state
// k's values).
inline std::string PlateWithStates(const std::string& plate, int states)
{
    std::string text;
    size_t from = 0;
    int step = 0;
    bool skip = false;
    bool info = false; // in the state infos, where each state's id comes first
    while (from < plate.size())
    {
        const size_t end = plate.find('\n', from);
        const std::string line =
            plate.substr(from, end == std::string::npos ? std::string::npos : end - from);
        from = end == std::string::npos ? plate.size() : end + 1;
        if (line.rfind("*", 0) == 0)
        {
            step = 0;
            info = line.rfind("*CORVEXSTATEINFO", 0) == 0;
            skip = line.rfind("*RESULTS ", 0) == 0 && std::stoi(line.substr(9)) % 100 > states;
        }
        if (line.rfind(info ? "%STATE_ID " : "%STEP ", 0) == 0)
            step = std::stoi(line.substr(info ? 10 : 6));
        if ((skip || step > states) && !line.empty())
            continue;
        text += line + "\n";
    }
    return text;
}

// Each view's camera in a saved project, by the view's name: the navigation
// matrix, zoom factor and rotation point, the field of view and the clip
// distances, the kind of projection and a parallel view's height, each a
// list of numbers under its own key.
using Camera = std::map<std::string, std::vector<double>>;

inline std::map<std::string, Camera> SavedCameras(const std::string& path)
{
    const char* const script =
        "import sys, zipfile, xml.etree.ElementTree as ET\n"
        "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('Project.xml'))\n"
        "def numbers(text):\n"
        "    out = []\n"
        "    for word in text.split():\n"
        "        try:\n"
        "            out.append(float(word))\n"
        "        except ValueError:\n"
        "            out.append({'TRUE': 1.0, 'FALSE': 0.0, 'true': 1.0, 'false': 0.0}"
        ".get(word, float('nan')))\n"
        "    return ' '.join(repr(n) for n in out)\n"
        "for view in root.findall('{*}View'):\n"
        "    name = view.get('Name')\n"
        "    for key in ('PerspectiveProjection', 'ParallelFrustumTop'):\n"
        "        if view.get(key) is not None:\n"
        "            print(name + '\\t' + key + '\\t' + numbers(view.get(key)))\n"
        "    for p in view.findall('{*}Property'):\n"
        "        if p.get('ID') in ('603', '604', '605', '625', '630', '631'):\n"
        "            print(name + '\\t' + p.get('ID') + '\\t' + numbers(p.get('Value')))\n"
        "    for group in view.findall('{*}NavigationHandlerSettings'):\n"
        "        for p in group.findall('{*}Property'):\n"
        "            if p.get('ID') in ('XJ_PM_NS_NAVIGATION_MATRIX', 'XJ_PF_NS_ZOOM_FACTOR',\n"
        "                               'XJ_PV_NS_ROTATION_POINT'):\n"
        "                print(name + '\\t' + p.get('ID') + '\\t' + numbers(p.get('Value')))\n";
    std::map<std::string, Camera> cameras;
    const program_project_values::PythonRun run =
        program_project_values::RunPython(script, QStringList{QString::fromStdString(path)});
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
    {
        const size_t first = line.find('\t');
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos)
            continue;
        std::vector<double>& values =
            cameras[line.substr(0, first)][line.substr(first + 1, second - first - 1)];
        std::istringstream words(line.substr(second + 1));
        for (double value = 0.0; words >> value;)
            values.push_back(value);
    }
    return cameras;
}

// The first value of two cameras that differ by more than the tolerance
// (relative to the larger, absolute below 1), as "key: a != b"; empty when
// they agree, keys and all.
inline std::string CameraDifference(const Camera& a, const Camera& b, double tolerance = 1e-4)
{
    for (const auto& entry : a)
    {
        const auto other = b.find(entry.first);
        if (other == b.end())
            return entry.first + ": only before";
        if (other->second.size() != entry.second.size())
            return entry.first + ": another count of numbers";
        for (size_t i = 0; i < entry.second.size(); ++i)
        {
            const double x = entry.second[i], y = other->second[i];
            const double scale = std::fmax(1.0, std::fmax(std::fabs(x), std::fabs(y)));
            if (!(std::fabs(x - y) <= tolerance * scale))
                return entry.first + "[" + std::to_string(i) + "]: " + std::to_string(x) +
                       " != " + std::to_string(y);
        }
    }
    for (const auto& entry : b)
        if (a.find(entry.first) == a.end())
            return entry.first + ": only after";
    return std::string();
}
} // namespace program_workspace_views
