// orvelta-test-soap-service: the online protocol test service as a program, for
// trying the client by hand. It answers from its own protocol book, prints its
// address and certificate file, and can write the settings that point the
// program at it:
//   orvelta-test-soap-service [--port N] [--dir DIR] [--ini FILE] [--seconds N]
// --dir keeps the certificate there (a temporary directory otherwise); --ini
// writes the [onlineprotokol] settings into FILE; --seconds ends the service
// after that many seconds (default 1800), so it is never left running.
#include "src/onlineprotocol/onlineprotocolsettings.h"
#include "tests/onlineprotocol/soaptestservice.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption(
        {QStringLiteral("port"), QStringLiteral("Port (0: any free one)."), QStringLiteral("N"), QStringLiteral("0")});
    p.addOption({QStringLiteral("dir"), QStringLiteral("Directory for the certificate."), QStringLiteral("DIR")});
    p.addOption(
        {QStringLiteral("ini"), QStringLiteral("Settings file to point at this service."), QStringLiteral("FILE")});
    p.addOption({QStringLiteral("seconds"), QStringLiteral("Lifetime in seconds."), QStringLiteral("N"),
                 QStringLiteral("1800")});
    p.process(app);

    SoapTestService service(p.value(QStringLiteral("dir")));
    if (!service.start(quint16(p.value(QStringLiteral("port")).toUInt()))) {
        std::fprintf(stderr, "cannot start: %s %s\n", qPrintable(service.setupError()),
                     qPrintable(service.errorString()));
        return 1;
    }
    if (p.isSet(QStringLiteral("ini"))) {
        onlineprotocol::OnlineProtocolSettings s;
        s.address = QUrl(service.url());
        s.extraCaFile = service.certificateFile();
        s.save(p.value(QStringLiteral("ini")));
    }
    std::printf("port %d\nurl %s\ncertificate %s\n", service.serverPort(), qPrintable(service.url()),
                qPrintable(service.certificateFile()));
    std::fflush(stdout);
    QObject::connect(&service, &SoapTestService::requestReceived, [&service] {
        const auto& r = service.requests().last();
        std::printf("request %s %s (%lld bytes)\n", r.method.constData(), r.path.constData(),
                    static_cast<long long>(r.body.size()));
        std::fflush(stdout);
    });
    QTimer::singleShot(p.value(QStringLiteral("seconds")).toInt() * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
