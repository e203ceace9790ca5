#include "mainmenu.h"

namespace core {

const QVector<MenuItem>& mainMenuItems()
{
    static const QVector<MenuItem> items = {
        {QStringLiteral("&Sistem"), QStringLiteral("Yeniden Bağlantı"), kYenidenBaglanti, false},
        {QStringLiteral("Hasta Kabul"), QStringLiteral("Hasta Kabul/Kayıt"), QStringLiteral("fhasta"), false},
        {QStringLiteral("Hasta Kabul"), QStringLiteral("Hasta Gelişleri"), QStringLiteral("fhastagelisliste"), false},
        {QStringLiteral("Hasta Kabul"), QStringLiteral("Hasta Listeleri"), QStringLiteral("fhastakayit"), false},
        {QStringLiteral("Hasta Kabul"), QStringLiteral("Online Protokol Nolar"), QStringLiteral("fonlineprotokol"), true},
        {QStringLiteral("Hasta Kabul"), QStringLiteral("Hizmet Raporları"), QStringLiteral("fhizmetrapor"), true},
        {QStringLiteral("Hasta Kabul"), QStringLiteral("Hasta / Hizmet Raporları"), QStringLiteral("fhizmethastarapor"), false},
        {QStringLiteral("Randevu"), QStringLiteral("Randevu İşlemleri"), QStringLiteral("frandevuplan"), false},
        {QStringLiteral("Randevu"), QStringLiteral("Haftalık Randevu Takibi"), QStringLiteral("fhaftalikrandevu"), false},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Firma Tanımı"), QStringLiteral("ffirma"), false},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Firma Logosu"), kFirmaLogosu, false},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Kullanıcı Tanımı"), QStringLiteral("fkullanicitanim"), true},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Hizmet Tanımları"), QStringLiteral("fhizmet"), true},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Icd Kod Listesi"), QStringLiteral("ficdkodliste"), true},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Hizmet Tür Grup"), QStringLiteral("fhizmetturgrup"), true},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Hizmet Türleri"), QStringLiteral("fhizmettur"), false},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Servis/Poliklinik"), QStringLiteral("fservis"), true},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Doktor"), QStringLiteral("fdoktor"), false},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("Randevu Durum"), QStringLiteral("frandevudurum"), true},
        {QStringLiteral("Tanımlamalar"), QStringLiteral("İl / İlçe"), QStringLiteral("fililce"), true},
    };
    return items;
}

const QStringList& startupScreens()
{
    static const QStringList names = {
        QStringLiteral("fhasta"), QStringLiteral("fhastaliste"), QStringLiteral("fhizmetdetay"),
        QStringLiteral("fhastamesaj"), QStringLiteral("frandevubilgi"), QStringLiteral("frandevubilgihaftalik"),
        QStringLiteral("frandevuplan"), QStringLiteral("fhaftalikrandevu"), QStringLiteral("fkullanicitanim"),
        QStringLiteral("fhizmet"), QStringLiteral("fdoktor"), QStringLiteral("fservis"), QStringLiteral("fililce"),
        QStringLiteral("fhizmettur"), QStringLiteral("fhizmetturgrup"), QStringLiteral("frandevudurum"),
        QStringLiteral("fhastakayit"), QStringLiteral("fhizmetrapor"), QStringLiteral("fhastadetay"),
        QStringLiteral("fepikriztaniekle"), QStringLiteral("fepikrizolustur"), QStringLiteral("filacsec"),
        QStringLiteral("fmedulafunction"),
    };
    return names;
}

} // namespace core
