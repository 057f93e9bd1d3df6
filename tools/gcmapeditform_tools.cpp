// The main window's part in the map tools: the copy and enlargement windows,
// the overview, the About box, and what follows when a tool wrote the map
// that is open.

#include "editor/gcmapeditform.h"

#include "ui/dialogs.h"
#include "ui/modalrun.h"
#include "tools/infoform.h"
#include "tools/mapcopyform.h"
#include "tools/mapextendform.h"
#include "tools/mapviewform.h"
#include "tools/toolmessages.h"
#include "tools/toolwidgets.h"

#include <QLineEdit>
#include <QToolButton>

#include <system_error>

void GCMapEditForm::jumpTo(int x, int y)
{
    XJumpEdit->setText(QString::number(x));
    YJumpEdit->setText(QString::number(y));
    CoordGoBtn->click();
}

void GCMapEditForm::mapFilesWritten(const std::vector<std::filesystem::path>& paths)
{
    if (!MapLoaded || !files_)
        return;
    bool loadedMapWritten = false;
    for (const auto& path : paths) {
        std::error_code ec;
        loadedMapWritten = loadedMapWritten || std::filesystem::equivalent(path, loadedMapPath_, ec);
    }
    if (!loadedMapWritten)
        return;
    // A later "Save" would otherwise put the old image back over the tool's work.
    if (modified_ && !Dialogs::instance().confirm(this, qtext(toolmsg::MapChangedOnDisk)))
        return;
    reloadMap();
}

void GCMapEditForm::MapCopyClick()
{
    MapCopyForm form(this);
    runModal(form);
    mapFilesWritten(form.writtenFiles());
    jumpTo(0, 0);
    repaintMap();
}

void GCMapEditForm::EnlargeMapClick()
{
    MapExtendForm form(this);
    runModal(form);
    mapFilesWritten(form.writtenFiles());
}

void GCMapEditForm::TlMapClick()
{
    if (!MapLoaded || !files_)
        return;
    const auto& variant = files_->map.variant();
    const auto size = variant ? overviewSize(variant->sizeText) : std::nullopt;
    if (!size) {
        Dialogs::instance().showMessage(this, qtext(toolmsg::NoOverview));
        return;
    }
    MapViewForm form(files_->map.bytes(), *size, radarColors_, mapPathValid_, this);
    form.setJump([this](int x, int y) { jumpTo(x, y); });
    runModal(form);
}

void GCMapEditForm::About1Click()
{
    auto* box = new InfoForm();
    box->adjustSize();
    box->move(geometry().center() - box->rect().center());
    box->show();
}
