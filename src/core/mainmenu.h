#pragma once
// The main menu of fgiris and the start-up order of the screens.
#include <QString>
#include <QStringList>
#include <QVector>

namespace core {

struct MenuItem {
    QString menu; // "&Sistem", "Hasta Kabul", "Randevu", "Tanımlamalar"
    QString text;
    QString screen; // the screen it opens, or an action of the main window
    bool lineBefore = false;
};

// Actions of the main window itself (not screens).
inline const QString kYenidenBaglanti = QStringLiteral("yenidenbaglanti");
inline const QString kFirmaLogosu = QStringLiteral("firmalogosu");

const QVector<MenuItem>& mainMenuItems();
// The screens created at start, in order (the main window and the lookup module excluded).
const QStringList& startupScreens();

} // namespace core
