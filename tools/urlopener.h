#pragma once

#include <QUrl>

#include <functional>

// Opening an address in the system's default viewer, behind a seam so tests
// can see what would be opened instead of starting a viewer.

// What opens an address; answers whether it could.
using UrlOpener = std::function<bool(const QUrl& url)>;

// Opens `url` by the opener in force (QDesktopServices::openUrl until another
// is installed).
bool openUrl(const QUrl& url);

// Replaces the opener in force; an empty opener restores the default.
// Returns the previous opener.
UrlOpener installUrlOpener(UrlOpener opener);
