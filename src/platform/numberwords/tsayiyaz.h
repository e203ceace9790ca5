#pragma once
// TSayiYaz: a whole number written in words, in Turkish (Cevir, capitals) or in
// English (CevirING, each word with an initial capital), the words run together
// without blanks. Any part of the program may use it: the static conversions
// directly, or the property interface, which converts whatever text is assigned
// to Sayi and announces the result with OnSayiDegisti.
#include <QObject>
#include <QString>

namespace ui {
class MessageService;
}

namespace numberwords {

// Most digits the conversions read: seven groups of three.
constexpr int kMaxDigits = 21;

// A text the conversions cannot read (not only digits, or more than 21 of
// them). The message is Turkish and names the problem.
class SayiYazHatasi {
public:
    explicit SayiYazHatasi(QString message) : m_message(std::move(message)) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

class TSayiYaz : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Sayi READ Sayi WRITE setSayi)
    Q_PROPERTY(QString Yaziyla READ Yaziyla)
public:
    // `messages` shows a failed assignment to Sayi; null shows nothing.
    explicit TSayiYaz(ui::MessageService* messages = nullptr, QObject* parent = nullptr);

    // The Turkish words for a string of 0 to 21 decimal digits ("" for "", "0"
    // and "000"); throws SayiYazHatasi for anything else.
    static QString Cevir(const QString& digits);
    // The English words, under the same rules.
    static QString CevirING(const QString& digits);

    QString Sayi() const { return m_sayi; }
    // Stores the text, keeps its digits 0 to 9 in order and sets Yaziyla to
    // their Turkish words, then raises OnSayiDegisti. When the digits cannot
    // be read, an error box titled "Yazıya Çevirme Hatası" says so, Yaziyla
    // keeps its value and no signal is raised.
    void setSayi(const QString& text);
    QString Yaziyla() const { return m_yaziyla; }

signals:
    void OnSayiDegisti(numberwords::TSayiYaz* sender);

private:
    ui::MessageService* m_messages;
    QString m_sayi;
    QString m_yaziyla;
};

} // namespace numberwords
