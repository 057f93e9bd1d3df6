#include "cli/climessages.h"
#include "cli/commands.h"

#include "gamefiles/glebeerror.h"

#include <QCommandLineParser>

#include <array>
#include <cstdio>

namespace
{

const std::array<Command, 9> kCommands{{
    {"info", "Shows the map variant, size and block height of map files.",
     {{"MAP...", "Map files (\"map0.mul\" ... \"map5.mul\")."}}, {}, &runInfo},
    {"enlarge", "Writes a 7168x4096 map with the source map in its top-left corner.",
     {{"SRC", "The source map."}, {"OUT", "The new map."}}, {}, &runEnlarge},
    {"copy", "Copies the cells X1,Y1 to X2,Y2 of one map to X,Y of another (or the same) map.",
     {{"SRC", "The source map."},
      {"DST", "The destination map (changed in place)."},
      {"X1", "First source column."},
      {"Y1", "First source row."},
      {"X2", "Last source column."},
      {"Y2", "Last source row."},
      {"X", "Destination column of X1."},
      {"Y", "Destination row of Y1."}},
     {},
     &runCopy},
    {"diff", "Writes a diff patch of an original and a modified set of map and statics.",
     {{"ORIG_DIR", "Folder of the original map0.mul, staidx0.mul, statics0.mul."},
      {"MOD_DIR", "Folder of the modified set."},
      {"OUT.ogc", "The diff patch to write."}},
     {{"no-statics", "Leave the statics out of the patch."},
      {"no-map", "Leave the map out of the patch."}},
     &runDiff},
    {"apply-diff", "Applies a diff patch to the original set and writes the modified set.",
     {{"PATCH.ogc", "The diff patch."},
      {"ORIG_DIR", "Folder of the original set the patch was made from."},
      {"OUT_DIR", "Folder for the modified set."}},
     {},
     &runApplyDiff},
    {"apply-patch", "Applies a point patch to a map file.",
     {{"MAP", "The map (changed in place)."}, {"PATCH.ovp", "The point patch."}}, {},
     &runApplyPatch},
    {"overview", "Writes the overview picture of a map: one pixel per block.",
     {{"MAP", "The map."},
      {"GAME_DIR", "The game folder holding radarcol.mul."},
      {"OUT.png", "The picture to write."}},
     {},
     &runOverview},
    {"heightmap export", "Writes the altitudes of a map as a 16-bit grey picture.",
     {{"MAP", "The map."}, {"OUT.png", "The picture to write."}}, {}, &runHeightmapExport},
    {"heightmap import", "Sets the altitudes of a map from a grey picture of the map's size.",
     {{"MAP", "The map (changed in place)."}, {"IN.png", "An 8- or 16-bit grey picture."}}, {},
     &runHeightmapImport},
}};

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

QString programHelp()
{
    QString text = "Usage: glebe COMMAND [ARGUMENTS] [--quiet]\n\n"
                   "Runs the map tools of Orvane Glebecraft from a shell.\n\nCommands:\n";
    for (const Command& command : kCommands) {
        QString synopsis = QString::fromLatin1(command.name);
        for (const auto& [name, description] : command.arguments)
            synopsis += ' ' + QString::fromLatin1(name);
        for (const auto& [name, description] : command.flags)
            synopsis += " [--" + QString::fromLatin1(name) + ']';
        text += "  " + synopsis + "\n      " + QString::fromLatin1(command.summary) + '\n';
    }
    text += "\n\"glebe COMMAND --help\" describes a command. Exit codes: 0 done, 1 failed, "
            "2 wrong command line.\n";
    return text;
}

const Command* findCommand(const QStringList& arguments, int& words)
{
    for (const Command& command : kCommands) {
        const QStringList parts = QString::fromLatin1(command.name).split(' ');
        if (arguments.size() < 1 + parts.size())
            continue;
        if (arguments.mid(1, parts.size()) == parts) {
            words = static_cast<int>(parts.size());
            return &command;
        }
    }
    return nullptr;
}

int usageError(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return kExitUsage;
}

int runCommand(const Command& command, const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(command.summary));
    const QCommandLineOption help({"h", "help"}, "Shows this help.");
    const QCommandLineOption quiet({"q", "quiet"}, "Shows no progress bar.");
    parser.addOption(help);
    parser.addOption(quiet);
    for (const auto& [name, description] : command.flags)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description)));
    for (const auto& [name, description] : command.arguments)
        parser.addPositionalArgument(QString::fromLatin1(name), QString::fromLatin1(description));
    if (!parser.parse(arguments))
        return usageError(parser.errorText().toStdString() + ". Try \"glebe " + command.name +
                          " --help\".");
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // The parser names the program only; the command's words belong after it.
        text.replace("glebe [options]", "glebe " + QString::fromLatin1(command.name) + " [options]");
        print(stdout, text);
        return kExitSuccess;
    }
    CommandLine line;
    line.positional = parser.positionalArguments();
    line.quiet = parser.isSet(quiet);
    for (const auto& [name, description] : command.flags)
        if (parser.isSet(QString::fromLatin1(name)))
            line.flags << QString::fromLatin1(name);
    const bool variadic = command.arguments.size() == 1 &&
                          QString::fromLatin1(command.arguments.front().first).endsWith("...");
    const bool countOk = variadic ? !line.positional.isEmpty()
                                  : line.positional.size() == static_cast<qsizetype>(command.arguments.size());
    if (!countOk)
        return usageError(climsg::wrongArgumentCount(command.name));
    try {
        return command.run(line);
    } catch (const UsageError& error) {
        return usageError(error.what());
    } catch (const std::exception& error) {
        // GlebeError holds the user's text; any other error is reported the same way.
        std::fprintf(stderr, "%s\n", error.what());
        return kExitFailed;
    }
}

} // namespace

std::span<const Command> allCommands()
{
    return kCommands;
}

int runGlebe(const QStringList& arguments)
{
    if (arguments.size() < 2) {
        print(stderr, programHelp());
        return kExitUsage;
    }
    const QString first = arguments.at(1);
    if (first == "--help" || first == "-h" || first == "help") {
        print(stdout, programHelp());
        return kExitSuccess;
    }
    int words = 0;
    if (const Command* command = findCommand(arguments, words)) {
        // The parser sees the program name followed by the command's own arguments.
        QStringList rest = arguments.mid(1 + words);
        rest.prepend(arguments.at(0));
        return runCommand(*command, rest);
    }
    // "heightmap" alone or with --help: the help of both of its commands.
    if (first == "heightmap" && (arguments.size() == 2 || arguments.at(2).startsWith('-'))) {
        const bool asked = arguments.size() > 2 && (arguments.at(2) == "--help" || arguments.at(2) == "-h");
        print(asked ? stdout : stderr,
              "Usage: glebe heightmap export MAP OUT.png\n       glebe heightmap import MAP IN.png\n"
              "\"glebe heightmap export --help\" and \"glebe heightmap import --help\" describe them.\n");
        return asked ? kExitSuccess : kExitUsage;
    }
    return usageError(climsg::unknownCommand(first.toStdString()));
}
