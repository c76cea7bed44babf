// The values a saved project holds, as the program tests read them back: a
// project file is a ZIP archive holding "Project.xml", read here by
// Python's own modules so that our reader does not check itself. The tests
// run their other Python scripts on project files the same way.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

namespace program_project_values
{
struct PythonRun
{
    bool ok = false;    // ended by itself within a minute, with code 0
    std::string output; // its standard output; none when it did not end
};

inline PythonRun RunPython(const char* script, const QStringList& arguments)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + arguments);
    PythonRun run;
    if (!python.waitForFinished(60000))
        return run;
    run.ok = python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    run.output = QString::fromUtf8(python.readAllStandardOutput()).toStdString();
    return run;
}

// The "Value" of each "Property" child of the first element named tag (any
// depth, any namespace); with a name, of the first such element whose
// "Name" attribute is that name. Empty when there is none.
inline std::map<int, std::string> PropertyValues(const std::string& path, const char* tag,
                                                 const char* name = nullptr)
{
    const char* const script =
        "import sys, zipfile, xml.etree.ElementTree as ET\n"
        "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('Project.xml'))\n"
        "for element in root.findall('.//{*}' + sys.argv[2]):\n"
        "    if len(sys.argv) > 3 and element.get('Name') != sys.argv[3]:\n"
        "        continue\n"
        "    for p in element.findall('{*}Property'):\n"
        "        print(p.get('ID') + '=' + p.get('Value'))\n"
        "    break\n";
    QStringList arguments{QString::fromStdString(path), QString::fromLatin1(tag)};
    if (name)
        arguments << QString::fromLatin1(name);
    std::map<int, std::string> values;
    for (const QString& line : QString::fromStdString(RunPython(script, arguments).output)
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            values[line.left(eq).toInt()] = line.mid(eq + 1).toStdString();
    }
    return values;
}

// The project file's "Project.xml" rewritten by the Python lines given,
// which change the string `text` (the arguments follow the path in
// sys.argv); false when Python fails or the lines end it with an error.
inline bool EditProjectXml(const std::string& path, const std::string& edit,
                           const QStringList& arguments = QStringList())
{
    const std::string script =
        "import sys, zipfile, re\n"
        "with zipfile.ZipFile(sys.argv[1]) as z:\n"
        "    items = [(i, z.read(i.filename)) for i in z.infolist()]\n"
        "text = dict((i.filename, d) for i, d in items)['Project.xml'].decode('utf-8')\n" +
        edit +
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for info, data in items:\n"
        "        z.writestr(info, text.encode('utf-8') if info.filename == 'Project.xml' else "
        "data)\n";
    return RunPython(script.c_str(), QStringList{QString::fromStdString(path)} + arguments).ok;
}
} // namespace program_project_values
