#pragma once
// Where the program keeps its settings and the user's files. Run from a build
// tree it keeps them beside the executable and in the working directory, as a
// developer expects; installed (the executable in a read-only system folder)
// it keeps them in the user's own folders and fills them from the installed
// defaults on the first run.
#include <QString>
#include <QStringList>

namespace os {

// True when `programDir`, the executable's folder, lies in a build tree: the
// folder above it holds the build's CMakeCache.txt. Everything else counts as
// installed.
bool isBuildTree(const QString& programDir);

// The installed defaults beside an installed program: <prefix>/share/orvelta
// for <prefix>/bin (the same layout on Windows, under the install folder).
QString defaultsFolder(const QString& programDir);

// Copies each default settings file that `settingsDir` lacks from `defaultsDir`,
// creating `settingsDir`; a file already there is never replaced. Returns the
// files copied.
QStringList copyMissingDefaults(const QString& defaultsDir, const QString& settingsDir);

// The user's folders: ~/.config/orvelta and ~/.local/share/orvelta on Linux,
// %LOCALAPPDATA%/orvelta on Windows.
QString userSettingsFolder();
QString userDataFolder();

// The folder of baglanti.ini and orvelta.ini for this program: the executable's
// folder in a build tree, the user's settings folder when installed.
QString settingsFolder();
// The folder report templates are looked for first: the working directory in a
// build tree, the user's data folder when installed.
QString workFolder();

// For an installed program: makes the user's folders and copies the default
// settings into them. Does nothing in a build tree.
void prepareUserFolders();

} // namespace os
