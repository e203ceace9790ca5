/*
 * Runs a local HTTPS SOAP stub for client tests. The constructor makes a self-signed EC
 * certificate with the openssl program, and start listens only when the service is ready. Each
 * accepted connection gets its own QSslSocket and buffer. A request is parsed once its headers and
 * Content-Length body have arrived, then appended to m_requests, then answered: first from the
 * queue of prepared replies, otherwise from an in-memory book of protocol entries that
 * Protokol_Ver, Protokol_Sil and Protokol_Listesi create, delete and list. A reply can drop the
 * connection, be cut short or be sent one byte per timer tick, and recorded and flatten help tests
 * build and compare XML.
 */
#include "tests/onlineprotocol/soaptestservice.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// SOAP 1.1 envelope namespace. Replies are written in it, and flatten shows it with the "soap:"
// prefix.
const char kEnvelope[] = "http://schemas.xmlsoap.org/soap/envelope/";

// The text of the first element with this local name (null when absent).
QString firstText(const QByteArray& xml, const QString& name)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        // Only the local name is compared, so the element matches in any namespace.
        // IncludeChildElements joins the text of nested children. An empty element and a missing
        // one both give an empty string to callers that test isEmpty.
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == name)
            return r.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return {};
}

// Gives the local name of the first element that starts right after a Body start element, which is
// the operation name. Tracing Envelope, Body, Protokol_Ver: inBody is false, then true, and
// "Protokol_Ver" is returned. An empty Body gives an empty name.
QString operationOf(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    bool inBody = false;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (inBody)
            return r.name().toString();
        // inBody is recomputed at every start element before Body. Because only the local name is
        // compared, any prefix on Body matches.
        inBody = r.name() == QLatin1String("Body");
    }
    return {};
}

// An answer the way the service's framework wraps it: Body > {op}Response > {op}Result > fields.
class ReplyWriter {
public:
    // Leaves Envelope, Body, Response and Result open, so callers add fields through cevap or
    // through w directly, and finish closes them all.
    ReplyWriter(const QString& op, const QString& ns) : w(&out)
    {
        w.writeStartDocument();
        w.writeNamespace(QString::fromLatin1(kEnvelope), QStringLiteral("soap"));
        w.writeStartElement(QString::fromLatin1(kEnvelope), QStringLiteral("Envelope"));
        w.writeStartElement(QString::fromLatin1(kEnvelope), QStringLiteral("Body"));
        w.writeStartElement(op + QStringLiteral("Response"));
        // The default namespace is declared on the Response element, so Response, Result and every
        // field written later are in ns without a prefix.
        w.writeDefaultNamespace(ns);
        w.writeStartElement(op + QStringLiteral("Result"));
    }
    // Writes the four standard answer fields in a fixed order. Hatalar is always empty.
    void cevap(int kod, const QString& aciklama, const QString& no)
    {
        w.writeTextElement(QStringLiteral("Cevap_Kodu"), QString::number(kod));
        w.writeTextElement(QStringLiteral("Cevap_Aciklama"), aciklama);
        w.writeTextElement(QStringLiteral("Protokol_No"), no);
        w.writeEmptyElement(QStringLiteral("Hatalar"));
    }
    QByteArray finish()
    {
        w.writeEndDocument(); // closes every open element
        return out;
    }
    // out is declared before w and members are built in declaration order, so out already exists
    // when w is given its address.
    QByteArray out;
    QXmlStreamWriter w;
};

} // namespace

// Header names are compared case-insensitively and the first match wins. A missing header gives an
// empty array.
QByteArray SoapTestService::Request::header(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

// Unlike header, this tells a header that is present but empty from one that is absent.
bool SoapTestService::Request::hasHeader(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

SoapTestService::SoapTestService(const QString& directory, QObject* parent) : QTcpServer(parent)
{
    // With no directory given, the files go into m_tmp.
    const QDir dir(directory.isEmpty() ? m_tmp.path() : directory);
    m_certFile = dir.filePath(QStringLiteral("test-service-cert.pem"));
    const QString keyFile = dir.filePath(QStringLiteral("test-service-key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), m_certFile, QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    // Waits up to 60 seconds. A timeout or a non-zero exit records openssl's stderr and leaves the
    // certificate and key null.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        m_setupError = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
        return;
    }
    QFile cert(m_certFile), key(keyFile);
    if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
        m_setupError = QStringLiteral("certificate files missing");
        return;
    }
    m_certificate = QSslCertificate(&cert, QSsl::Pem);
    m_key = QSslKey(&key, QSsl::Ec, QSsl::Pem);
    key.close();
    QFile::remove(keyFile); // kept in memory only
    // When the key cannot be parsed, the certificate is cleared as well, so both stay null
    // together.
    if (m_key.isNull())
        m_certificate.clear();
}

// Listens on loopback only. Port 0 takes any free port, which serverPort then reports.
bool SoapTestService::start(quint16 port) { return isReady() && listen(QHostAddress::LocalHost, port); }

QString SoapTestService::url(const QString& path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void SoapTestService::incomingConnection(qintptr handle)
{
    // The socket is parented to the server, so sockets still open are deleted along with it.
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    // The server does not ask the client for a certificate.
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    // One buffer per connection, shared with the readyRead handler, so data from several readyRead
    // calls builds up in it.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::errorOccurred, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const int end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request req;
        // Lines are split on LF and trimmed, so both CRLF and bare LF line ends work.
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        // The request line is split on single spaces. value() turns missing parts into empty
        // arrays rather than failing.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.method = first.value(0);
        req.path = first.value(1);
        req.version = first.value(2);
        qsizetype length = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = line.indexOf(':');
            // A line without a colon, or one starting with a colon, has no header name and is
            // skipped.
            if (colon <= 0)
                continue;
            req.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        // A missing Content-Length gives 0. With headers ending at offset 120 and a length of 300,
        // parsing waits until the buffer holds 424 bytes.
        length = req.header("Content-Length").toLongLong();
        if (buffer->size() < end + 4 + length)
            return;
        req.body = buffer->mid(end + 4, length);
        // Clearing the buffer discards any bytes received after the body.
        buffer->clear();
        // The request is stored before requestReceived fires, so a handler sees it as
        // requests().last().
        m_requests.append(req);
        const Reply reply = answer(req);
        emit requestReceived();
        // A dropped reply resets the connection without writing anything.
        if (reply.drop) {
            socket->abort();
            return;
        }
        // Only 200 and 500 get their proper reason phrase; every other status is sent as "Error".
        const QByteArray reason = reply.status == 200 ? "OK" : reply.status == 500 ? "Internal Server Error" : "Error";
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason + "\r\n";
        out += "Content-Type: text/xml; charset=utf-8\r\n";
        // Content-Length always gives the full body size, so a reply cut with cutAt arrives
        // shorter than it announces.
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        out += reply.cutAt >= 0 ? reply.body.left(reply.cutAt) : reply.body;
        if (reply.trickleMs <= 0) {
            socket->write(out);
            // disconnectFromHost closes only after the pending data has been written.
            socket->disconnectFromHost();
            return;
        }
        // One byte at a time for as long as the client keeps the connection.
        auto* timer = new QTimer(socket);
        auto rest = std::make_shared<QByteArray>(out);
        connect(timer, &QTimer::timeout, socket, [socket, timer, rest] {
            if (rest->isEmpty()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(rest->left(1));
            rest->remove(0, 1);
        });
        timer->start(reply.trickleMs);
    });
    socket->startServerEncryption();
}

SoapTestService::Reply SoapTestService::answer(const Request& r)
{
    // Queued replies are used first in, first out, one per request, whatever the request is. The
    // book answers only once the queue is empty.
    if (!m_queue.isEmpty())
        return m_queue.takeFirst();
    return fromBook(r);
}

SoapTestService::Reply SoapTestService::fromBook(const Request& r)
{
    const QString op = operationOf(r.body);
    ReplyWriter w(op, m_ns);
    // Any operation without a user name gets code 3. For Protokol_Listesi the fields are wrapped
    // in Cvp, which finish closes.
    if (firstText(r.body, QStringLiteral("Kullanici_Adi")).isEmpty()) {
        if (op == QLatin1String("Protokol_Listesi")) {
            w.w.writeStartElement(QStringLiteral("Cvp"));
            w.cevap(3, QStringLiteral("Kullanıcı bilgileri hatalı"), {});
        } else {
            w.cevap(3, QStringLiteral("Kullanıcı bilgileri hatalı"), {});
        }
        return {200, w.finish(), false, 0, -1};
    }
    if (op == QLatin1String("Protokol_Ver")) {
        BookEntry e;
        // Six date digits from yyMMdd, then the counter padded to five digits, so counter 42 adds
        // "00042". The counter rises with every Protokol_Ver.
        e.no = QDate::currentDate().toString(QStringLiteral("yyMMdd"))
               + QStringLiteral("%1").arg(m_nextNo++, 5, 10, QChar('0'));
        e.tip = firstText(r.body, QStringLiteral("Protokol_Tipi"));
        // toInt gives 0 for a missing or non-numeric field.
        e.usvs = firstText(r.body, QStringLiteral("USVS_Paket_ID")).toInt();
        e.mhrs = firstText(r.body, QStringLiteral("MHRS")).toInt();
        e.islemTarihi = firstText(r.body, QStringLiteral("islem_Tarihi"));
        e.kayitTarihi = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        e.kayitId = firstText(r.body, QStringLiteral("Otomasyon_Kayit_id"));
        m_book.append(e);
        w.cevap(0, QStringLiteral("İşlem başarılı"), e.no);
    } else if (op == QLatin1String("Protokol_Sil")) {
        const QString no = firstText(r.body, QStringLiteral("Protokol_No"));
        const int before = m_book.size();
        // Removes every entry with that number. Code 0 is returned if anything was removed, code 7
        // otherwise.
        m_book.removeIf([&no](const BookEntry& e) { return e.no == no; });
        if (m_book.size() < before)
            w.cevap(0, QStringLiteral("Protokol silindi"), no);
        else
            w.cevap(7, QStringLiteral("Protokol bulunamadı"), no);
    } else if (op == QLatin1String("Protokol_Listesi")) {
        const QString tarih = firstText(r.body, QStringLiteral("Tarih"));
        const QString id = firstText(r.body, QStringLiteral("Otomasyon_Kayit_id"));
        w.w.writeStartElement(QStringLiteral("Cvp"));
        w.cevap(0, QStringLiteral("İşlem başarılı"), {});
        w.w.writeEndElement();
        w.w.writeStartElement(QStringLiteral("Protokol_Listesi_Objesi"));
        for (const BookEntry& e : m_book) {
            // An empty Tarih matches every entry, since every string starts with an empty one. The
            // id filter applies only when an id was sent.
            if (!e.islemTarihi.startsWith(tarih) || (!id.isEmpty() && id != e.kayitId))
                continue;
            w.w.writeStartElement(QStringLiteral("Protokol_No_List_Objesi"));
            w.w.writeTextElement(QStringLiteral("Protokol_Numarasi"), e.no);
            w.w.writeTextElement(QStringLiteral("Protokol_Tipi"), e.tip);
            w.w.writeTextElement(QStringLiteral("USVS_Paket_ID"), QString::number(e.usvs));
            w.w.writeTextElement(QStringLiteral("Islem_Tarihi"), e.islemTarihi);
            w.w.writeTextElement(QStringLiteral("MHRS_Islemi"), QString::number(e.mhrs));
            w.w.writeTextElement(QStringLiteral("Kayit_Tarihi"), e.kayitTarihi);
            w.w.writeTextElement(QStringLiteral("Otomasyon_Kayit_ID"), e.kayitId);
            w.w.writeEndElement();
        }
    } else {
        // Unknown operations, and an empty Body, get a fixed SOAP Fault with status 500. Whatever
        // w had written is discarded.
        QByteArray fault = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                           "<soap:Fault><faultcode>soap:Client</faultcode><faultstring>Unknown operation</faultstring>"
                           "</soap:Fault></soap:Body></soap:Envelope>";
        return {500, fault, false, 0, -1};
    }
    return {200, w.finish(), false, 0, -1};
}

// Reads a stored reply and replaces each "{key}" with its value. A missing file ends the process
// through qFatal.
QByteArray SoapTestService::recorded(const QString& path, const QHash<QString, QString>& values)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("recorded reply missing: %s", qPrintable(path));
    QByteArray data = f.readAll();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        data.replace('{' + it.key().toUtf8() + '}', it.value().toUtf8());
    return data;
}

// Reduces XML to one line per leaf element, such as "/soap:Envelope/soap:Body/ns:Op/Field = text".
// Elements in the envelope namespace get "soap:", those in ns get "ns:", those in no namespace get
// nothing, and any other namespace is shown in braces. A parse error is added as the last line.
QStringList SoapTestService::flatten(const QByteArray& xml, const QString& ns)
{
    QStringList out;
    QStringList path;
    QString text;
    bool leaf = false;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString uri = r.namespaceUri().toString();
            const QString prefix = uri == QLatin1String(kEnvelope) ? QStringLiteral("soap:")
                                   : uri == ns                     ? QStringLiteral("ns:")
                                   : uri.isEmpty()                 ? QString()
                                                                   : QLatin1Char('{') + uri + QLatin1Char('}');
            path << prefix + r.name().toString();
            // The text is reset at each start element, so a leaf line holds only that element's
            // own text.
            text.clear();
            leaf = true;
        } else if (r.isCharacters()) {
            text += r.text();
        } else if (r.isEndElement()) {
            if (leaf)
                out << QLatin1Char('/') + path.join(QLatin1Char('/')) + QStringLiteral(" = ") + text;
            // After any end tag the enclosing element is no longer a leaf, because it had a child.
            // Parent elements therefore produce no line.
            leaf = false;
            path.removeLast();
        }
    }
    if (r.hasError())
        out << QStringLiteral("XML ERROR: ") + r.errorString();
    return out;
}
