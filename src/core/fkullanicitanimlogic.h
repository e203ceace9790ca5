#pragma once
// The logic of the users screen fkullanicitanim: the users list, numbering a
// new user, the password check, saving and deleting.
#include "src/platform/db/dataset.h"
#include <QObject>

namespace core {

class Session;

class FkullanicitanimLogic : public QObject {
    Q_OBJECT
public:
    explicit FkullanicitanimLogic(Session& session, QObject* parent = nullptr);

    // The longest password that may be typed (the stored hash is longer).
    static constexpr int kMaxPasswordLength = 40;

    db::Dataset tkullanici;
    db::Dataset tkulnohesapla;
    db::Dataset tservis;
    db::Dataset tdoktor;

    // The unbound "Yeniden Şifre" field and whether "Kullanıcı Adı" may be typed in.
    QString yenidenSifre() const { return m_yenidenSifre; }
    void setYenidenSifre(const QString& s) { m_yenidenSifre = s; }
    bool kuladiEnabled() const { return m_kuladiEnabled; }

    void formShow();
    // "Leaving Servis / Poliklinik": the doctors of the chosen clinic.
    void servisLeft();
    void yeni();
    bool kaydet();
    bool sil();
    void vazgec();

signals:
    // The fields above changed; the screen shows them again.
    void screenStateChanged();
    // "Yeni" wants the focus on "Kullanıcı Adı Soyadı".
    void focusKuladsoy();

private:
    void rowChanged();
    void openDoktor(const QVariant& servisno);
    void copyPassword();
    Session& m_s;
    QString m_yenidenSifre;
    bool m_kuladiEnabled = false;
};

} // namespace core
