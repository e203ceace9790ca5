#include "dbfailure.h"
#include "messageservice.h"
#include "db/dberror.h"
#include <initializer_list>

namespace ui {

namespace {

// Codes of the Firebird client's status vector.
constexpr long kArithExcept = 335544321;     // isc_arith_except
constexpr long kBadDbFormat = 335544323;     // isc_bad_db_format
constexpr long kDeadlock = 335544336;        // isc_deadlock
constexpr long kIoError = 335544344;         // isc_io_error
constexpr long kLockConflict = 335544345;    // isc_lock_conflict
constexpr long kNoDup = 335544349;           // isc_no_dup
constexpr long kUnavailable = 335544375;     // isc_unavailable
constexpr long kUpdateConflict = 335544451;  // isc_update_conflict
constexpr long kForeignKey = 335544466;      // isc_foreign_key
constexpr long kLogin = 335544472;           // isc_login
constexpr long kShutInProgress = 335544506;  // isc_shutinprog
constexpr long kLockTimeout = 335544510;     // isc_lock_timeout
constexpr long kShutdown = 335544528;        // isc_shutdown
constexpr long kConnLost = 335544648;        // isc_conn_lost
constexpr long kUniqueKey = 335544665;       // isc_unique_key_violation
constexpr long kNetLookup = 335544704;       // isc_net_lookup_err
constexpr long kNetwork = 335544721;         // isc_network_error
constexpr long kNetConnect = 335544722;      // isc_net_connect_err
constexpr long kAttShutdown = 335544856;     // isc_att_shutdown
constexpr long kTruncation = 335544914;      // isc_string_truncation

bool hasAny(const db::DbError& e, std::initializer_list<long> codes)
{
    for (long c : codes) {
        if (e.hasGdsCode(c))
            return true;
    }
    return false;
}

} // namespace

QString databaseFailureText()
{
    return QStringLiteral("Veritabanı işlemi yapılamadı. Yeniden deneyiniz; sorun sürerse sistem yöneticinize "
                          "başvurunuz.");
}

QString databaseFailureText(const db::DbError& e)
{
    if (hasAny(e, {kNetLookup, kNetwork, kNetConnect, kUnavailable, kConnLost, kAttShutdown, kShutdown,
                   kShutInProgress}))
        return QStringLiteral("Veritabanı sunucusuna ulaşılamıyor ya da bağlantı koptu. Sunucu adını ve ağ "
                              "bağlantısını kontrol edip yeniden giriş yapınız.");
    if (hasAny(e, {kIoError, kBadDbFormat}))
        return QStringLiteral("Veritabanı dosyası açılamadı. \"Hedef Makina\" alanındaki dosya yolunu kontrol "
                              "ediniz.");
    if (e.hasGdsCode(kLogin))
        return QStringLiteral("Veritabanı sunucusu programın giriş bilgilerini kabul etmedi. Sistem yöneticinize "
                              "başvurunuz.");
    if (hasAny(e, {kLockConflict, kDeadlock, kUpdateConflict, kLockTimeout}))
        return QStringLiteral("Kayıt şu anda başka bir iş istasyonunda değiştiriliyor. Biraz sonra yeniden "
                              "deneyiniz.");
    if (hasAny(e, {kUniqueKey, kNoDup}))
        return QStringLiteral("Aynı anahtarla bir kayıt zaten var; kayıt yapılmadı.");
    if (e.hasGdsCode(kForeignKey))
        return QStringLiteral("Kayıt başka kayıtlarda kullanıldığı ya da bağlı olduğu kayıt bulunmadığı için "
                              "işlem yapılmadı.");
    if (hasAny(e, {kTruncation, kArithExcept}))
        return QStringLiteral("Yazılan değer alana sığmıyor; daha kısa ya da küçük bir değer yazınız.");
    return databaseFailureText();
}

void showDatabaseFailure(MessageService& messages, const db::DbError& e, const QString& action)
{
    const QString text = databaseFailureText(e);
    messages.failure(action.isEmpty() ? text : action + u' ' + text, e.message());
}

} // namespace ui
