/*
 * Runs the users screen over tkullanici, with the clinic list tservis and the doctors of the
 * current clinic in tdoktor. Rows are read with an empty KULSIFRE, so the field holds only a newly
 * typed password, and m_yenidenSifre holds the retyped copy. kaydet checks both, hashes the
 * password, numbers a new user as the highest KULNO plus one, and posts. sil removes the user's
 * rights together with the user. rowChanged follows every current-row change; screenStateChanged
 * tells the screen to redraw the user-name lock and the retype field.
 */
#include "src/core/fkullanicitanimlogic.h"
#include "fields.h"
#include "src/platform/ui/dbfailure.h"
#include "src/core/passwordhash.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/messageservice.h"

namespace core {

static const QString kUyari = QStringLiteral("Uyarı");
// The highest user number and the column it is read from.
static const QString kHighestKulno = QStringLiteral("select max(kulno) as say from tkullanici");
// The value is read under SAY, the alias given to max(kulno) in the query above.
static const QString kHighestKulnoColumn = QStringLiteral("SAY");
// The empty KULSIFRE is cast to kMaxPasswordLength (40) characters, so the field is wide enough
// for a typed password of that length.
static const QString kUserColumns =
    QStringLiteral("select KULNO, KULADSOY, KULADI, cast('' as varchar(%1)) as KULSIFRE, AKTIF, KULHAK, SERVISNO, "
                   "DOKTORNO from tkullanici")
        .arg(FkullanicitanimLogic::kMaxPasswordLength);

FkullanicitanimLogic::FkullanicitanimLogic(Session& session, QObject* parent)
    : QObject(parent), tkullanici(session.ses), tkulnohesapla(session.ses), tservis(session.ses), tdoktor(session.ses),
      m_s(session)
{
    tkullanici.setObjectName(QStringLiteral("tkullanici"));
    // The stored password (a hash) never reaches the screen: the row carries an
    // empty KULSIFRE, which holds a newly typed password until it is saved.
    tkullanici.setSelectSql(kUserColumns + QStringLiteral(" order by kuladsoy"));
    // The refresh uses the same columns, so a refreshed row also comes back with an empty
    // password.
    tkullanici.setRefreshSql(kUserColumns + QStringLiteral(" where kulno = :KULNO"));
    tkullanici.setInsertSql(
        QStringLiteral("insert into TKULLANICI (KULNO, KULADSOY, KULADI, KULSIFRE, AKTIF, KULHAK, SERVISNO, DOKTORNO) "
                       "values (:KULNO, :KULADSOY, :KULADI, :KULSIFRE, :AKTIF, :KULHAK, :SERVISNO, :DOKTORNO)"));
    // A null KULSIFRE keeps the stored value through coalesce. kaydet sends null when an existing
    // user's password was left empty, so only a newly typed password replaces the hash.
    tkullanici.setUpdateSql(QStringLiteral(
        "update TKULLANICI set KULNO = :KULNO, KULADSOY = :KULADSOY, KULADI = :KULADI, "
        "KULSIFRE = coalesce(cast(:KULSIFRE as varchar(128)), KULSIFRE), "
        "AKTIF = :AKTIF, KULHAK = :KULHAK, SERVISNO = :SERVISNO, DOKTORNO = :DOKTORNO where KULNO = :OLD_KULNO"));
    tkullanici.setDeleteSql(QStringLiteral("delete from TKULLANICI where KULNO = :OLD_KULNO"));
    tkullanici.setAutoCommit(true);
    // A new user starts active, however the row was started.
    tkullanici.onNewRecord = [](db::Dataset& ds) { ds.setValue(fields::TKULLANICI::AKTIF, QStringLiteral("1")); };
    // Each change of the current row reruns rowChanged, which resets the retype field and reloads
    // the doctor list.
    connect(&tkullanici, &db::Dataset::currentRowChanged, this, [this] { rowChanged(); });

    tkulnohesapla.setObjectName(QStringLiteral("tkulnohesapla"));
    tkulnohesapla.setSelectSql(kHighestKulno);
    tservis.setObjectName(QStringLiteral("tservis"));
    tservis.setSelectSql(QStringLiteral("select e.* from tservis e order by e.servisadi"));
    tdoktor.setObjectName(QStringLiteral("tdoktor"));
    // The doctor list depends on :servisno and is opened only through openDoktor.
    tdoktor.setSelectSql(QStringLiteral("select e.* from tdoktor e where servisno=:servisno order by e.doktoradi"));
}

void FkullanicitanimLogic::copyPassword()
{
    // With no open dataset or no current row, the retype field is cleared.
    m_yenidenSifre = tkullanici.isOpen() && tkullanici.currentRow() >= 0
                         ? tkullanici.value(fields::TKULLANICI::KULSIFRE).toString()
                         : QString();
}

void FkullanicitanimLogic::openDoktor(const QVariant& servisno)
{
    tdoktor.close();
    tdoktor.setParam(QStringLiteral("servisno"), servisno);
    tdoktor.open();
}

void FkullanicitanimLogic::formShow()
{
    try {
        tkullanici.close();
        tkullanici.open();
        tkullanici.first();
        copyPassword();
        // Locks the user-name field; only yeni opens it again.
        m_kuladiEnabled = false;
        tservis.close();
        tservis.open();
        rowChanged();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e);
    }
    // Emitted even after a failure, so the screen always redraws.
    emit screenStateChanged();
}

void FkullanicitanimLogic::rowChanged()
{
    if (!tkullanici.isOpen())
        return;
    copyPassword();
    // A row being inserted has no stored clinic yet, and a null SERVISNO leaves the previous
    // doctor list as it is.
    if (tkullanici.state() != db::Dataset::Insert && tkullanici.currentRow() >= 0) {
        const QVariant servisno = tkullanici.value(fields::TKULLANICI::SERVISNO);
        if (!servisno.isNull()) {
            try {
                openDoktor(servisno);
            } catch (const db::DbError& e) {
                ui::showDatabaseFailure(m_s.messages, e);
            }
        }
    }
    emit screenStateChanged();
}

void FkullanicitanimLogic::servisLeft()
{
    if (!tkullanici.isOpen() || (tkullanici.currentRow() < 0 && !tkullanici.isEditing()))
        return;
    const QVariant servisno = tkullanici.value(fields::TKULLANICI::SERVISNO);
    // A null or zero clinic loads nothing.
    if (servisno.isNull() || servisno.toInt() == 0)
        return;
    // The list already open for the same clinic is not queried again.
    if (tdoktor.isOpen() && tdoktor.param(QStringLiteral("servisno")).toInt() == servisno.toInt())
        return;
    try {
        openDoktor(servisno);
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e);
    }
}

void FkullanicitanimLogic::yeni()
{
    if (!tkullanici.isOpen())
        return;
    // Unsaved changes to the current row are dropped before a new row is started.
    if (tkullanici.isEditing())
        tkullanici.cancel();
    tkullanici.append();
    tkullanici.setValue(fields::TKULLANICI::AKTIF, QStringLiteral("1"));
    m_kuladiEnabled = true;
    m_yenidenSifre.clear();
    emit screenStateChanged();
    emit focusKuladsoy();
}

bool FkullanicitanimLogic::kaydet()
{
    if (!m_s.checkAdministrator())
        return false;
    const QString bos = QStringLiteral("Kullanıcı adı ve servis boş olamaz!");
    if (!tkullanici.isEditing()) {
        m_s.messages.warning(kUyari, bos);
        return false;
    }
    const QString kuladi = tkullanici.value(fields::TKULLANICI::KULADI).toString();
    const QString sifre = tkullanici.value(fields::TKULLANICI::KULSIFRE).toString();
    const bool inserting = tkullanici.state() == db::Dataset::Insert;
    // An existing user whose password field is left empty keeps the stored one.
    if (kuladi.isEmpty() || (sifre.isEmpty() && inserting)) {
        m_s.messages.warning(kUyari, bos);
        return false;
    }
    // The retyped copy must match exactly; both empty passes, which keeps an existing user's
    // stored hash.
    if (sifre != m_yenidenSifre) {
        m_s.messages.warning(kUyari, QStringLiteral("Şifrenizi kontrol ediniz, Eşlenemiyor!"));
        return false;
    }
    // Only the hash is written; the typed text comes back when the save fails.
    tkullanici.setValue(fields::TKULLANICI::KULSIFRE, sifre.isEmpty() ? QVariant() : QVariant(hashPassword(sifre)));
    const auto restoreTyped = [&] {
        if (tkullanici.isEditing())
            tkullanici.setValue(fields::TKULLANICI::KULSIFRE, sifre);
    };
    try {
        if (inserting) {
            tkulnohesapla.close();
            tkulnohesapla.open();
            const QVariant say = tkulnohesapla.isEmpty() ? QVariant() : tkulnohesapla.value(kHighestKulnoColumn);
            // A null max, from an empty table, counts as 0. Example: max 7 gives KULNO 8, while 0
            // or no row gives 1.
            const qint64 n = say.isNull() ? 0 : say.toLongLong();
            tkullanici.setValue(fields::TKULLANICI::KULNO, n > 0 ? n + 1 : 1);
        }
        // A post that reports failure without throwing also puts the typed password back.
        if (!tkullanici.post()) {
            restoreTyped();
            return false;
        }
    } catch (const db::DbError& e) {
        restoreTyped();
        ui::showDatabaseFailure(m_s.messages, e);
        return false;
    }
    if (inserting)
        m_s.messages.information(QStringLiteral("Onay"), QStringLiteral("Kullanıcı oluşturuldu"));
    else
        m_s.messages.information(QStringLiteral("Onay"), QStringLiteral("Kayıt yapıldı"));
    m_kuladiEnabled = false;
    copyPassword(); // both password fields start empty again
    emit screenStateChanged();
    return true;
}

bool FkullanicitanimLogic::sil()
{
    if (!tkullanici.isOpen() || tkullanici.currentRow() < 0)
        return false;
    // Comes before the administrator check, so anyone can drop an unsaved new row.
    if (tkullanici.state() == db::Dataset::Insert) {
        // A row not stored yet has nothing to delete: dropping it is enough.
        vazgec();
        return false;
    }
    if (!m_s.checkAdministrator())
        return false;
    const QString kuladi = tkullanici.value(fields::TKULLANICI::KULADI).toString();
    if (!m_s.messages.confirm(kUyari, kuladi + QStringLiteral(" kullanıcıyı silmek istediğinizden eminmisiniz?")))
        return false;
    try {
        // The edit is cancelled first, so the KULNO read below is the stored number and not an
        // edited one.
        if (tkullanici.isEditing())
            tkullanici.cancel();
        // The rights go with the user: a user created later may get the same
        // number and must not inherit them.
        const QVariant kulno = tkullanici.value(fields::TKULLANICI::KULNO);
        // The rights rows are deleted before the user row, both inside one runAtomically call on
        // the session.
        db::runAtomically(m_s.ses, [&] {
            db::Query::execute(m_s.ses, QStringLiteral("delete from kullanicihak where kulno = :n"),
                               {{QStringLiteral("n"), kulno}});
            tkullanici.remove();
        });
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e);
        return false;
    }
    m_kuladiEnabled = false;
    copyPassword();
    emit screenStateChanged();
    return true;
}

void FkullanicitanimLogic::vazgec()
{
    if (tkullanici.isEditing())
        tkullanici.cancel();
    // Cancelling always locks the user name again and resets the retype field, even with nothing
    // to cancel.
    m_kuladiEnabled = false;
    copyPassword();
    emit screenStateChanged();
}

} // namespace core
