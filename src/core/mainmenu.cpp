/*
 * Holds the main window's menu entries and the list of screens built at start, each kept in a
 * function-local static that is built on the first call and then shared by reference. Each menu
 * entry gives its top menu, its caption, the screen or window action it triggers, and a flag whose
 * meaning ui::MenuItem defines. The window hands the entries to its menu bar in the order written
 * here, so entries of one top menu are kept next to each other.
 */
#include "src/core/mainmenu.h"
#include "src/platform/ui/screennames.h"

namespace core {

const QVector<MenuItem>& mainMenuItems()
{
    // Two entries, kYenidenBaglanti and kFirmaLogosu, name actions of the main window rather than
    // screens. Fgiris handles them itself and skips them when it enables or disables entries by
    // whether a screen of that name is registered.
    static const QVector<MenuItem> items = {
        {QStringLiteral("&Sistem"), QStringLiteral("Yeniden Bağlantı"), kYenidenBaglanti, false},
        {QStringLiteral("Hasta Kabul"), QStringLiteral("Hasta Kabul/Kayıt"), screenname::fhasta, false},
        {QStringLiteral("Hasta Kabul"), QStringLiteral("Hasta Gelişleri"), screenname::fhastagelisliste, false},
        {QStringLiteral("Hasta Kabul"), QStringLiteral("Hasta Listeleri"), screenname::fhastakayit, false},
        {QStringLiteral("Hasta Kabul"), QStringLiteral("Online Protokol Nolar"), screenname::fonlineprotokol, true},
        {QStringLiteral("Hasta Kabul"), QStringLiteral("Hizmet Raporları"), screenname::fhizmetrapor, true},
        {QStringLiteral("Hasta Kabul"), QStringLiteral("Hasta / Hizmet Raporları"), screenname::fhizmethastarapor,
         false},
        {QStringLiteral("Randevu"), QStringLiteral("Randevu İşlemleri"), screenname::frandevuplan, false},
        {QStringLiteral("Randevu"), QStringLiteral("Haftalık Randevu Takibi"), screenname::fhaftalikrandevu, false},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Firma Tanımı"), screenname::ffirma, false},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Firma Logosu"), kFirmaLogosu, false},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Kullanıcı Tanımı"), screenname::fkullanicitanim, true},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Hizmet Tanımları"), screenname::fhizmet, true},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Icd Kod Listesi"), screenname::ficdkodliste, true},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Hizmet Tür Grup"), screenname::fhizmetturgrup, true},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Hizmet Türleri"), screenname::fhizmettur, false},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Servis/Poliklinik"), screenname::fservis, true},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Doktor"), screenname::fdoktor, false},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Randevu Durum"), screenname::frandevudurum, true},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("İl / İlçe"), screenname::fililce, true},
    };
    // The reference stays valid for the rest of the run, because the static is built once, on the
    // first call.
    return items;
}

const QStringList& startupScreens()
{
    // The screens are created in this order. The list is not the set of menu screens: fhastaliste,
    // fhastamesaj and the epikriz screens, among others, start without a menu entry, and menu
    // screens such as ffirma and fhastagelisliste are not listed here.
    static const QStringList names = {
        screenname::fhasta,        screenname::fhastaliste,      screenname::fhizmetdetay,
        screenname::fhastamesaj,   screenname::frandevubilgi,    screenname::frandevubilgihaftalik,
        screenname::frandevuplan,  screenname::fhaftalikrandevu, screenname::fkullanicitanim,
        screenname::fhizmet,       screenname::fdoktor,          screenname::fservis,
        screenname::fililce,       screenname::fhizmettur,       screenname::fhizmetturgrup,
        screenname::frandevudurum, screenname::fhastakayit,      screenname::fhizmetrapor,
        screenname::fhastadetay,   screenname::fepikriztaniekle, screenname::fepikrizolustur,
        screenname::filacsec,      screenname::fmedulafunction,
    };
    return names;
}

} // namespace core
