#include "tools/urlopener.h"

#include <QDesktopServices>

namespace
{

UrlOpener& current()
{
    static UrlOpener opener;
    return opener;
}

} // namespace

bool openUrl(const QUrl& url)
{
    if (current())
        return current()(url);
    return QDesktopServices::openUrl(url);
}

UrlOpener installUrlOpener(UrlOpener opener)
{
    return std::exchange(current(), std::move(opener));
}
