#include "cli/climessages.h"
#include "cli/commands.h"

#include "gamefiles/glebeerror.h"

#include <QCommandLineParser>

#include <array>
#include <cstdio>
#include <vector>

namespace
{

const std::array<Command, 10> kCommands{{
    {"info", "Shows the map variant, size and block height of map files.",
     {{"MAP...", "Map files (\"map0.mul\" ... \"map5.mul\") or containers (\"map0LegacyMUL.uop\" ...)."}}, {}, {}, &runInfo},
    {"enlarge", "Writes a 7168x4096 map with the source map in its top-left corner.",
     {{"SRC", "The source map (a plain map or a container)."},
      {"OUT", "The new map: a container when its name ends in \".uop\", else a plain map."}},
     {}, {}, &runEnlarge},
    {"copy", "Copies the cells X1,Y1 to X2,Y2 of one map to X,Y of another (or the same) map.",
     {{"SRC", "The source map (a plain map or a container)."},
      {"DST", "The destination map, changed in place (a container keeps its entries)."},
      {"X1", "First source column."},
      {"Y1", "First source row."},
      {"X2", "Last source column."},
      {"Y2", "Last source row."},
      {"X", "Destination column of X1."},
      {"Y", "Destination row of Y1."}},
     {{"dry-run", "Counts the cells that would change and the altitudes that would be clamped; writes nothing."}},
     {{"z-shift", "N", "Adds N to every copied altitude, held to -128..127."},
      {"remap", "FILE",
       "Puts tiles in place of others: one pair a line, \"FROM TO\" (decimal, or \"$\" and hexadecimal); "
       "a copied tile FROM becomes TO."}},
     &runCopy},
    {"diff", "Writes a diff patch of an original and a modified set of map and statics.",
     {{"ORIG_DIR", "Folder of the original map0.mul (or map0LegacyMUL.uop), staidx0.mul, statics0.mul."},
      {"MOD_DIR", "Folder of the modified set."},
      {"OUT.ogc", "The diff patch to write."}},
     {{"no-statics", "Leave the statics out of the patch."},
      {"no-map", "Leave the map out of the patch."}},
     {}, &runDiff},
    {"apply-diff", "Applies a diff patch to the original set and writes the modified set.",
     {{"PATCH.ogc", "The diff patch."},
      {"ORIG_DIR", "Folder of the original set the patch was made from."},
      {"OUT_DIR", "Folder for the modified set."}},
     {},
     {}, &runApplyDiff},
    {"apply-patch", "Applies a point patch to a map file.",
     {{"MAP", "The map (changed in place)."}, {"PATCH.ovp", "The point patch."}}, {},
     {}, &runApplyPatch},
    {"overview", "Writes the overview picture of a map: one pixel per block.",
     {{"MAP", "The map."},
      {"GAME_DIR", "The game folder holding radarcol.mul."},
      {"OUT.png", "The picture to write (\"-\": standard output)."}},
     {{"statics", "Show each block's top static in its radar colour (staidxN.mul and staticsN.mul of GAME_DIR)."}},
     {}, &runOverview},
    {"convert", "Turns a map container (.uop) into a plain map file, or a plain map into a container.",
     {{"IN", "The map: a container (\"map0LegacyMUL.uop\" ...) or a plain file (\"map0.mul\" ...)."},
      {"OUT", "The file to write: a container when its name ends in \".uop\", else a plain map."}},
     {},
     {{"map-number", "N",
       "Which map (0 to 5) the container holds, for names that do not say it; a name that says "
       "another number is refused."}},
     &runConvert},
    {"heightmap export", "Writes the altitudes of a map as a 16-bit grey picture.",
     {{"MAP", "The map."}, {"OUT.png", "The picture to write (\"-\": standard output)."}}, {},
     {{"compression", "N",
       "How hard the picture is compressed: 0 (not at all, the largest file) to 9 (the smallest "
       "file, the slowest); 1 unless given."}},
     &runHeightmapExport},
    {"heightmap import", "Sets the altitudes of a map from a grey picture of the map's size.",
     {{"MAP", "The map (changed in place)."}, {"IN.png", "An 8- or 16-bit grey picture."}}, {},
     {}, &runHeightmapImport},
}};

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

QString programHelp()
{
    QString text = "Usage: glebe COMMAND [ARGUMENTS] [--quiet]\n"
                   "       glebe --help | --version\n\n"
                   "Runs the map tools of Orvane Glebecraft from a shell.\n\nCommands:\n";
    for (const Command& command : kCommands) {
        QString synopsis = QString::fromLatin1(command.name);
        for (const auto& [name, description] : command.arguments)
            synopsis += ' ' + QString::fromLatin1(name);
        for (const auto& [name, description] : command.flags)
            synopsis += " [--" + QString::fromLatin1(name) + ']';
        for (const ValueOption& option : command.options)
            synopsis += " [--" + QString::fromLatin1(option.name) + ' ' + QString::fromLatin1(option.valueName) + ']';
        text += "  " + synopsis + "\n      " + QString::fromLatin1(command.summary) + '\n';
    }
    text += "\n\"glebe COMMAND --help\" describes a command. Exit codes: 0 done, 1 failed, "
            "2 wrong command line.\n";
    return text;
}

// The commands whose first word is `group` ("heightmap"), when it names a group.
std::vector<const Command*> commandsOfGroup(const QString& group)
{
    std::vector<const Command*> members;
    for (const Command& command : kCommands)
        if (QString::fromLatin1(command.name).startsWith(group + ' '))
            members.push_back(&command);
    return members;
}

QString groupHelp(const std::vector<const Command*>& members)
{
    QString text;
    QStringList helps;
    for (const Command* command : members) {
        text += text.isEmpty() ? "Usage: glebe " : "       glebe ";
        text += QString::fromLatin1(command->name);
        for (const auto& [name, description] : command->arguments)
            text += ' ' + QString::fromLatin1(name);
        text += '\n';
        helps << "\"glebe " + QString::fromLatin1(command->name) + " --help\"";
    }
    return text + helps.join(" and ") + " describe them.\n";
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

bool isHelpRequest(const QString& argument)
{
    return argument == "--help" || argument == "-h";
}

// A value that starts like an option: a negative number, or "-" alone.
bool isValue(const QString& argument)
{
    return argument == "-" || (argument.size() > 1 && argument.at(0) == '-' && argument.at(1).isDigit());
}

// The command's arguments as the parser is to read them: the options go
// first (with the word after an option that takes a value, unless given as
// "--name=value") and the values after "--", where a negative number or "-"
// stays a value. Everything after a "--" of the user's is a value as well.
QStringList parserArguments(const Command& command, const QStringList& arguments)
{
    QStringList options{arguments.at(0)};
    QStringList values;
    bool onlyValues = false;
    bool valueNext = false;
    for (const QString& argument : arguments.mid(1)) {
        if (valueNext) {
            options << argument;
            valueNext = false;
        } else if (!onlyValues && argument == "--") {
            onlyValues = true;
        } else if (!onlyValues && argument.startsWith('-') && !isValue(argument)) {
            options << argument;
            for (const ValueOption& option : command.options)
                valueNext = valueNext || argument == "--" + QString::fromLatin1(option.name);
        } else {
            values << argument;
        }
    }
    // An option that lacks its value is the parser's error to name; the
    // "--" must not pass for that value.
    if (valueNext)
        return options;
    return options + QStringList{"--"} + values;
}

int usageError(const std::string& message)
{
    tellUser(message);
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
    for (const ValueOption& option : command.options)
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name), QString::fromLatin1(option.description),
                                            QString::fromLatin1(option.valueName)));
    for (const auto& [name, description] : command.arguments)
        parser.addPositionalArgument(QString::fromLatin1(name), QString::fromLatin1(description));
    if (!parser.parse(parserArguments(command, arguments)))
        return usageError(climsg::withHelpHint(parser.errorText().toStdString(), command.name));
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
    for (const ValueOption& option : command.options)
        if (parser.isSet(QString::fromLatin1(option.name)))
            line.values.insert(QString::fromLatin1(option.name), parser.value(QString::fromLatin1(option.name)));
    const bool variadic = command.arguments.size() == 1 &&
                          QString::fromLatin1(command.arguments.front().first).endsWith("...");
    const bool countOk = variadic ? !line.positional.isEmpty()
                                  : line.positional.size() == static_cast<qsizetype>(command.arguments.size());
    if (!countOk)
        return usageError(climsg::wrongArgumentCount(command.name));
    try {
        return command.run(line);
    } catch (const UsageError& error) {
        return usageError(climsg::withHelpHint(error.what(), command.name));
    } catch (const std::exception& error) {
        // GlebeError holds the user's text; any other error is reported the same way.
        tellUser(error.what());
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
    if (arguments.size() < 2)
        return usageError(climsg::withHelpHint(climsg::NoCommand, ""));
    const QString first = arguments.at(1);
    if (isHelpRequest(first) || first == "help") {
        print(stdout, programHelp());
        return kExitSuccess;
    }
    if (first == "--version") {
        print(stdout, QStringLiteral("glebe " GLEBE_VERSION "\n"));
        return kExitSuccess;
    }
    int words = 0;
    if (const Command* command = findCommand(arguments, words)) {
        // The parser sees the program name followed by the command's own arguments.
        QStringList rest = arguments.mid(1 + words);
        rest.prepend(arguments.at(0));
        return runCommand(*command, rest);
    }
    if (first.startsWith('-'))
        return usageError(climsg::unknownOption(first.toStdString()));
    const std::vector<const Command*> members = commandsOfGroup(first);
    if (members.empty())
        return usageError(climsg::unknownCommand(first.toStdString()));
    // A group's word ("heightmap") alone, with --help or with a word that is none of its commands.
    const QString next = arguments.size() > 2 ? arguments.at(2) : QString();
    if (isHelpRequest(next)) {
        print(stdout, groupHelp(members));
        return kExitSuccess;
    }
    if (next.isEmpty() || next.startsWith('-')) {
        std::string names;
        for (const Command* command : members)
            names += (names.empty() ? "" : ", ") +
                     QString::fromLatin1(command->name).section(' ', 1).toStdString();
        return usageError(climsg::withHelpHint(climsg::groupNeedsCommand(first.toStdString(), names),
                                               first.toStdString()));
    }
    return usageError(climsg::unknownCommand((first + ' ' + next).toStdString()));
}
