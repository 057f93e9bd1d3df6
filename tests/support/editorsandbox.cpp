#include "editorsandbox.h"

#include "base/programdir.h"
#include "editing/recoveryjournal.h"
#include "shippeddata.h"
#include "ui/settings.h"

#include <QString>

namespace fs = std::filesystem;

EditorSandbox::EditorSandbox()
{
    enter(path());
}

void EditorSandbox::enter(const fs::path& dir)
{
    SettingsStore::setIniFile(QString::fromStdU16String((dir / "settings.ini").u16string()));
    setProgramDirectory(dir / "prog");
    setRecoveryDirectory(dir / "userdata");
}

EditorSandbox::~EditorSandbox()
{
    SettingsStore::setIniFile({});
    setProgramDirectory({});
    setShippedDirectory({});
    setRecoveryDirectory({});
}

void EditorSandbox::copyShipped(const std::string& relative) const
{
    const fs::path target = programDir() / relative;
    fs::create_directories(target.parent_path());
    fs::copy_file(shippedDataDir() / relative, target, fs::copy_options::overwrite_existing);
}
