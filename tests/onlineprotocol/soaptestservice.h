#pragma once
// A small HTTPS service on 127.0.0.1 for the online protocol client: it keeps
// every request it receives (method, path, headers, body) and answers either
// with replies queued by the test, in order, or, with none queued, as a tiny
// protocol book of its own (numbers taken, listed by day and cancelled), so a
// person can also run the program against it. Its certificate and key are made
// for the occasion with the openssl command and trusted only through the
// certificate file it names.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>

class SoapTestService : public QTcpServer {
    Q_OBJECT
public:
    struct Request {
        QByteArray method, path, version;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // The value of a header (case-insensitive name); null when absent.
        QByteArray header(const QByteArray& name) const;
        bool hasHeader(const QByteArray& name) const;
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        bool drop = false; // close the connection without answering
        // Sends the answer one byte every trickleMs milliseconds (0: at once).
        int trickleMs = 0;
        // Sends the headers and only this many bytes of the body, then closes:
        // an answer lost on the way (-1: the whole body).
        qsizetype cutAt = -1;
    };
    struct BookEntry {
        QString no, tip, islemTarihi, kayitTarihi, kayitId;
        int usvs = 0, mhrs = 0;
    };

    // Makes a certificate for 127.0.0.1 in `directory` (a temporary one when empty).
    explicit SoapTestService(const QString& directory = {}, QObject* parent = nullptr);
    bool isReady() const { return !m_certificate.isNull(); }
    QString setupError() const { return m_setupError; }
    // Listens on 127.0.0.1; port 0 takes a free one.
    bool start(quint16 port = 0);
    QString url(const QString& path = QStringLiteral("/onlineprotokol.asmx")) const;
    QString certificateFile() const { return m_certFile; }
    // The namespace the book answers in (the client's own is echoed when queued).
    void setNamespace(const QString& ns) { m_ns = ns; }

    void enqueue(const Reply& r) { m_queue.append(r); }
    void enqueue(const QByteArray& body, int status = 200) { m_queue.append({status, body, false, 0, -1}); }
    void clearQueue() { m_queue.clear(); }
    int queued() const { return m_queue.size(); }
    const QList<Request>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    // The protocol book used when nothing is queued.
    QList<BookEntry>& book() { return m_book; }

    // Reads a file of recorded replies; each "{KEY}" in it becomes values[KEY]
    // (the namespace as {NS}, a date, a visit number).
    static QByteArray recorded(const QString& path, const QHash<QString, QString>& values);
    // "/soap:Envelope/soap:Body/ns:Op/ns:Field = value" for every leaf element of
    // a document, in order; "soap:" is the envelope's namespace, "ns:" is `ns`,
    // any other namespace is written in braces. Attributes are left out.
    static QStringList flatten(const QByteArray& xml, const QString& ns);

signals:
    void requestReceived();

protected:
    void incomingConnection(qintptr handle) override;

private:
    Reply answer(const Request& r);
    Reply fromBook(const Request& r);
    QString m_ns = QStringLiteral("http://saglik.gov.tr/");
    QTemporaryDir m_tmp;
    QString m_certFile, m_setupError;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QList<Reply> m_queue;
    QList<Request> m_requests;
    QList<BookEntry> m_book;
    int m_nextNo = 1;
};
