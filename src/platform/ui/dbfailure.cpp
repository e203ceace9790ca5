/*
 * Turns a database client error into a Turkish sentence for the user, and shows that sentence
 * through the message service with the client's own text as detail. databaseFailureText(e) tests
 * the error's classes in a fixed order and falls back to the general sentence. failureTextFor
 * keeps the caller's sentence unless the connection was lost. showDatabaseFailure can put an
 * action sentence in front.
 */
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/db/dberror.h"

namespace ui {

QString databaseFailureText()
{
    return QStringLiteral("Veritabanı işlemi yapılamadı. Yeniden deneyiniz; sorun sürerse sistem yöneticinize "
                          "başvurunuz.");
}

QString connectionLostText()
{
    return QStringLiteral("Veritabanı sunucusuna ulaşılamıyor ya da bağlantı koptu. Yazdığınız bilgiler ekranda "
                          "duruyor, hiçbir şey yarım kaydedilmedi; sunucu yeniden çalışınca tekrar kaydedebilir ya da "
                          "işlemi yineleyebilirsiniz, bağlantı kendiliğinden yeniden kurulur.");
}

// Only a lost connection replaces the caller's text; every other failure keeps it as given.
QString failureTextFor(const db::DbError& e, const QString& text)
{
    return e.isConnectionLost() ? connectionLostText() : text;
}

// The tests run in order and the first that holds wins, so a lost connection is reported as such
// even when the error also fits a later class.
QString databaseFailureText(const db::DbError& e)
{
    if (e.isConnectionLost())
        return connectionLostText();
    if (e.isIoError() || e.isBadDatabaseFormat())
        return QStringLiteral("Veritabanı dosyası açılamadı. \"Hedef Makina\" alanındaki dosya yolunu kontrol "
                              "ediniz.");
    if (e.isLoginRefused())
        return QStringLiteral("Veritabanı sunucusu programın giriş bilgilerini kabul etmedi. Sistem yöneticinize "
                              "başvurunuz.");
    // Lock, deadlock, update-conflict and lock-timeout errors share one sentence, since each can
    // pass if the user retries later.
    if (e.isLockConflict() || e.isDeadlock() || e.isUpdateConflict() || e.isLockTimeout())
        return QStringLiteral("Kayıt şu anda başka bir iş istasyonunda değiştiriliyor. Biraz sonra yeniden "
                              "deneyiniz.");
    if (e.isUniqueViolation())
        return QStringLiteral("Aynı anahtarla bir kayıt zaten var; kayıt yapılmadı.");
    if (e.isForeignKeyViolation())
        return QStringLiteral("Kayıt başka kayıtlarda kullanıldığı ya da bağlı olduğu kayıt bulunmadığı için "
                              "işlem yapılmadı.");
    if (e.isValueTooLarge())
        return QStringLiteral("Yazılan değer alana sığmıyor; daha kısa ya da küçük bir değer yazınız.");
    return databaseFailureText();
}

void showDatabaseFailure(MessageService& messages, const db::DbError& e, const QString& action)
{
    const QString text = databaseFailureText(e);
    // The action and the reason are joined by one space; an empty action leaves the reason alone.
    messages.failure(action.isEmpty() ? text : action + u' ' + text, e.message());
}

} // namespace ui
