#include "editorsandbox.h"

#include "editor/programdir.h"
#include "editor/settings.h"
#include "shippeddata.h"

#include <QString>

namespace fs = std::filesystem;

EditorSandbox::EditorSandbox()
{
    SettingsStore::setIniFile(QString::fromStdU16String((*this / "settings.ini").u16string()));
    setProgramDirectory(programDir());
}

EditorSandbox::~EditorSandbox()
{
    SettingsStore::setIniFile({});
    setProgramDirectory({});
    setShippedDirectory({});
}

void EditorSandbox::copyShipped(const std::string& relative) const
{
    const fs::path target = programDir() / relative;
    fs::create_directories(target.parent_path());
    fs::copy_file(shippedDataDir() / relative, target, fs::copy_options::overwrite_existing);
}
