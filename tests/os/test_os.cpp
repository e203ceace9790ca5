// Where the program keeps its settings: a build tree told apart from an
// installation, and the first run's copy of the installed defaults.
#include "src/platform/os/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestOs : public QObject {
    Q_OBJECT
private slots:
    void buildTreeOrInstalled_data();
    void buildTreeOrInstalled();
    void thisTestRunsFromTheBuildTree();
    void defaultsFolderBesideTheProgram();
    void firstRunCopiesOnlyMissingSettings();
    void firstRunWithoutDefaultsDoesNothing();
};

void TestOs::buildTreeOrInstalled_data()
{
    QTest::addColumn<QString>("cache"); // what lies above bin: "file", "dir" or "none"
    QTest::addColumn<bool>("buildTree");
    QTest::newRow("build folder with its cache") << "file" << true;
    QTest::newRow("prefix without a cache (/usr)") << "none" << false;
    QTest::newRow("a folder named like the cache") << "dir" << false;
}

void TestOs::buildTreeOrInstalled()
{
    QFETCH(QString, cache);
    QFETCH(bool, buildTree);
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkpath(QStringLiteral("bin")));
    const QString cachePath = QDir(top.path()).filePath(QStringLiteral("CMakeCache.txt"));
    if (cache == QLatin1String("file"))
        writeFile(cachePath, "CMAKE_HOME_DIRECTORY:INTERNAL=/src\n");
    else if (cache == QLatin1String("dir"))
        QVERIFY(QDir().mkpath(cachePath));
    QCOMPARE(os::isBuildTree(QDir(top.path()).filePath(QStringLiteral("bin"))), buildTree);
}

// Tests and the program started from build/bin keep their files beside the executable.
void TestOs::thisTestRunsFromTheBuildTree()
{
    QVERIFY(os::isBuildTree(QCoreApplication::applicationDirPath()));
    QCOMPARE(os::settingsFolder(), QCoreApplication::applicationDirPath());
    QCOMPARE(os::workFolder(), QDir::currentPath());
}

void TestOs::defaultsFolderBesideTheProgram()
{
    QCOMPARE(os::defaultsFolder(QStringLiteral("/usr/bin")), QStringLiteral("/usr/share/orvelta"));
    QCOMPARE(os::defaultsFolder(QStringLiteral("/opt/orvelta/bin/")), QStringLiteral("/opt/orvelta/share/orvelta"));
}

void TestOs::firstRunCopiesOnlyMissingSettings()
{
    QTemporaryDir tmp;
    const QString defaults = tmp.filePath(QStringLiteral("share/orvelta"));
    const QString settings = tmp.filePath(QStringLiteral("home/.config/orvelta"));
    writeFile(defaults + "/baglanti.ini", "[ayar]\nbaglanti=sunucu:/veri/orvelta.fdb\n");
    writeFile(defaults + "/orvelta.ini", "[onlineprotokol]\nzaman_asimi=60\n");
    // A template in the share folder would hide the facility's own template: not copied.
    writeFile(defaults + "/ayaktanepikriz.fr3", "<sablon/>");
    // The installed files are read-only; the user's copies must not be.
    for (const char* name : {"baglanti.ini", "orvelta.ini"})
        QFile::setPermissions(defaults + "/" + name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    writeFile(settings + "/baglanti.ini", "[ayar]\nbaglanti=/benim/veritabanim.fdb\n");

    QCOMPARE(os::copyMissingDefaults(defaults, settings), QStringList{QStringLiteral("orvelta.ini")});
    QCOMPARE(readFile(settings + "/baglanti.ini"), QByteArray("[ayar]\nbaglanti=/benim/veritabanim.fdb\n"));
    QCOMPARE(readFile(settings + "/orvelta.ini"), QByteArray("[onlineprotokol]\nzaman_asimi=60\n"));
    QVERIFY(QFile::permissions(settings + "/orvelta.ini") & QFile::WriteOwner);
    QVERIFY(!QFile::exists(settings + "/ayaktanepikriz.fr3"));

    // A second run changes nothing, even when the defaults changed meanwhile.
    writeFile(defaults + "/orvelta2.ini", "x");
    QVERIFY(os::copyMissingDefaults(defaults, settings).isEmpty());
}

void TestOs::firstRunWithoutDefaultsDoesNothing()
{
    QTemporaryDir tmp;
    const QString settings = tmp.filePath(QStringLiteral("config/orvelta"));
    QVERIFY(os::copyMissingDefaults(tmp.filePath(QStringLiteral("yok")), settings).isEmpty());
    QVERIFY(QDir(settings).exists());
}

QTEST_GUILESS_MAIN(TestOs)
#include "test_os.moc"
