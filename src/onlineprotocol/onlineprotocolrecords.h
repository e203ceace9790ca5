#pragma once
// The records of the online protocol web service, with the service's own
// (case-sensitive) field names, in the order the messages carry them.
#include <QList>
#include <QString>
#include <QStringList>

namespace onlineprotocol {

// Fixed access code sent with every operation.
inline const QString kErisimKodu = QStringLiteral("9E3A51B7F24D86C0E1A973B5D08F46C2");

struct kullanici {
    QString Kullanici_Adi;
    QString Kullanici_Sifre;
    QString Erisim_Kodu = kErisimKodu;
};

struct Protokol {
    QString Vatandas_TCK;
    QString islem_Tarihi;
    QString KurumKodu;
    QString MHRS;
    int USVS_Paket_ID = 0;
    QString Bagli_Protokol_No;
    int Klinik_Kodu = 0;
    int Protokol_Tipi = 0;
    QString Otomasyon_Kayit_id;
};

using ArrayOfString = QStringList;

struct Cevap {
    int Cevap_Kodu = 0;
    QString Cevap_Aciklama;
    QString Protokol_No;
    ArrayOfString Hatalar;
};

struct Protokol_No_List_Objesi {
    QString Protokol_Numarasi;
    QString Protokol_Tipi;
    int USVS_Paket_ID = 0;
    QString Islem_Tarihi;
    int MHRS_Islemi = 0;
    QString Kayit_Tarihi;
    QString Otomasyon_Kayit_ID;
};

using ArrayOfProtokol_No_List_Objesi = QList<Protokol_No_List_Objesi>;

struct Protokol_Listesi_Cevap {
    Cevap Cvp;
    ArrayOfProtokol_No_List_Objesi Protokol_Listesi_Objesi;
};

} // namespace onlineprotocol
