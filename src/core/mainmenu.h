#pragma once
// The main menu of fgiris and the start-up order of the screens.
#include "src/platform/ui/menubar.h"
#include <QString>
#include <QStringList>
#include <QVector>

namespace core {

// An item of the menus "&Sistem", "Hasta Kabul", "Randevu" and "Tanımlamalar":
// the screen it opens, or an action of the main window.
using MenuItem = ui::MenuItem;

// Actions of the main window itself (not screens).
inline const QString kYenidenBaglanti = QStringLiteral("yenidenbaglanti");
inline const QString kFirmaLogosu = QStringLiteral("firmalogosu");

const QVector<MenuItem>& mainMenuItems();
// The screens created at start, in order (the main window and the lookup module excluded).
const QStringList& startupScreens();

} // namespace core
