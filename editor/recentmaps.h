#pragma once

#include <QStringList>

// The map files loaded last, most recent first, as the "File" menu offers
// them; kept in the settings store so every start and every window shares
// them.
namespace RecentMaps
{
// As many as the menu offers.
inline constexpr int kMaximum = 8;

// The stored maps, most recent first; empty when none (the store is not created).
QStringList read();
// Puts `path` first; an earlier mention of the same file goes, and the
// oldest beyond kMaximum falls off.
void add(const QString& path);
// Takes `path` off the list.
void remove(const QString& path);
} // namespace RecentMaps
