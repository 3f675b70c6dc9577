// What a killed run leaves behind, and saves through symbolic links. The crash tests run
// this very test program again as a child (the disabled test below) and kill it with
// SIGKILL, so the kernel, not our code, decides what is left.
#include "common/PlikiTestowe.h"
#include "persistence/PlikiRobocze.h"
#include "persistence/PlikiTekstowe.h"
#include "persistence/TPaths.h"
#include "persistence/TWmr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {
using namespace pliki_testowe;
const char *const g_tryb = "WYMIARNIA_TEST_DZIECKO";

QStringList Nazwy(const QString &AFolder)
{
    QStringList n =
        QDir(AFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    n.sort();
    return n;
}

// A list as one sorted line, for comparisons that print readably.
std::string L(QStringList ALista)
{
    ALista.sort();
    return ALista.join(QLatin1Char(' ')).toStdString();
}

// Saves a project the way the program does: a locked copy of the picture in the data
// folder's "tmp", a container with its working folder, the hidden temporary beside ACel.
void ZapiszProjekt(const QString &AObraz, const QString &ACel, const std::string &AStan)
{
    const auto kopia = TPlikZBlokada::Kopia(AObraz, FolderPlikowTymczasowych(), QStringLiteral(".jpg"));
    TWmr wmr;
    wmr.DodajObraz(kopia->Sciezka(), TFJPG);
    wmr.DodajPlik(AStan);
    wmr.Zapisz(ACel);
}

std::string StanProjektu(const QString &AProjekt)
{
    TWmr wmr;
    QString dane, bitmapa;
    TFormat format;
    wmr.Wczytaj(AProjekt, dane, bitmapa, format);
    return CzytajPlikTekstowy(dane).toStdString();
}

// A private home: the system temporary folder, the data folder and a projects folder.
class PozostalosciTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dom.isValid());
        _tmp = _dom.filePath(QStringLiteral("tmp"));
        _projekty = _dom.filePath(QStringLiteral("projekty"));
        ASSERT_TRUE(QDir().mkpath(_tmp));
        ASSERT_TRUE(QDir().mkpath(_projekty));
        ASSERT_TRUE(QDir().mkpath(_dom.filePath(QStringLiteral("run"))));
        QFile::setPermissions(_dom.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const char *zmienna : {"TMPDIR", "XDG_DATA_HOME"})
            _stare.push_back({zmienna, qgetenv(zmienna)});
        qputenv("TMPDIR", QFile::encodeName(_tmp));
        qputenv("XDG_DATA_HOME", QFile::encodeName(_dom.filePath(QStringLiteral("dane"))));
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        _kopie = FolderPlikowTymczasowych();
    }
    void TearDown() override
    {
        for (const auto &[zmienna, wartosc] : _stare)
            if (wartosc.isNull())
                qunsetenv(zmienna);
            else
                qputenv(zmienna, wartosc);
    }

    // Starts this test program as a child in the given mode; it writes AZnacznik when ready.
    std::unique_ptr<QProcess> Dziecko(const char *ATryb, const QString &ACel, const QString &AObraz,
                                      const QString &AZnacznik)
    {
        auto proces = std::make_unique<QProcess>();
        QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
        srodowisko.insert(QString::fromLatin1(g_tryb), QString::fromLatin1(ATryb));
        srodowisko.insert(QStringLiteral("WYMIARNIA_TEST_CEL"), ACel);
        srodowisko.insert(QStringLiteral("WYMIARNIA_TEST_OBRAZ"), AObraz);
        srodowisko.insert(QStringLiteral("WYMIARNIA_TEST_ZNACZNIK"), AZnacznik);
        // Qt would otherwise make its runtime folder in the temporary folder under test.
        srodowisko.insert(QStringLiteral("XDG_RUNTIME_DIR"), _dom.filePath(QStringLiteral("run")));
        proces->setProcessEnvironment(srodowisko);
        proces->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proces->setStandardOutputFile(QProcess::nullDevice());
        proces->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=PozostalosciDziecko.DISABLED_Dziecko"),
                       QStringLiteral("--gtest_also_run_disabled_tests")});
        EXPECT_TRUE(proces->waitForStarted(10000));
        for (int i = 0; i < 2000 && !QFileInfo::exists(AZnacznik); ++i)
            QThread::msleep(5);
        EXPECT_TRUE(QFileInfo::exists(AZnacznik)) << "the child never got ready";
        return proces;
    }
    static void Zabij(QProcess &AProces)
    {
        AProces.kill(); // SIGKILL: no destructor, no handler runs
        AProces.waitForFinished(10000);
    }

    QStringList FolderyRobocze() const
    {
        return Nazwy(_tmp).filter(QRegularExpression(QStringLiteral("^wymiarnia-")));
    }

    QTemporaryDir _dom;
    QString _tmp, _projekty, _kopie;
    std::vector<std::pair<const char *, QByteArray>> _stare;
};
} // namespace

// The child's side: "zapis" saves the project over and over until it is killed; "trzymaj"
// holds one of each working file open, as a second running instance does, and writes
// their paths to the marker.
TEST(PozostalosciDziecko, DISABLED_Dziecko)
{
    const QByteArray tryb = qgetenv(g_tryb);
    const QString cel = qEnvironmentVariable("WYMIARNIA_TEST_CEL");
    const QString obraz = qEnvironmentVariable("WYMIARNIA_TEST_OBRAZ");
    const QString znacznik = qEnvironmentVariable("WYMIARNIA_TEST_ZNACZNIK");
    TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
    const auto gotowy = [&](const QStringList &ATresc) {
        Zapisz(znacznik + QStringLiteral(".x"), ATresc.join(QLatin1Char('\n')).toUtf8());
        ASSERT_TRUE(QFile::rename(znacznik + QStringLiteral(".x"), znacznik));
    };
    if (tryb == "zapis") {
        gotowy({});
        for (int i = 0;; ++i)
            ZapiszProjekt(obraz, cel, "{\"Typ\":0,\"Zapis\":" + std::to_string(i) + "}");
    } else if (tryb == "trzymaj") {
        const auto kopia = TPlikZBlokada::Kopia(obraz, FolderPlikowTymczasowych(), QStringLiteral(".jpg"));
        TWmr wmr;
        QString tymczasowy;
        UtworzPlikObok(cel, tymczasowy);
        gotowy({kopia->Sciezka(), wmr.FolderRoboczy(), tymczasowy});
        for (;;)
            ::pause();
    }
}

TEST_F(PozostalosciTest, KilledSavesLeaveNothingAfterTheNextSaveAndTheSweepButAnotherInstanceKeepsItsFiles)
{
    // A picture big enough that most kills land in the middle of a save.
    QByteArray obraz(20 << 20, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(obraz.data()), obraz.size() / 4);
    const QString plikObrazu = _dom.filePath(QStringLiteral("plan.jpg"));
    Zapisz(plikObrazu, ZNaglowkiemBmp(obraz));
    const QString projekt = _projekty + QStringLiteral("/plan.wmr");
    ZapiszProjekt(plikObrazu, projekt, "{\"Typ\":0}");
    // A temporary of another file in the same folder is not this save's to judge.
    const QString obcy = _projekty + QStringLiteral("/.inny.wmr.0123456789ab.tmp");
    Zapisz(obcy, "obcy");

    int pozostalosci = 0;
    for (int i = 0; i < 12; ++i) {
        const QString znacznik = _dom.filePath(QStringLiteral("gotowy%1").arg(i));
        auto dziecko = Dziecko("zapis", projekt, plikObrazu, znacznik);
        QThread::msleep(QRandomGenerator::global()->bounded(30, 400));
        Zabij(*dziecko);
        pozostalosci =
            int(Nazwy(_projekty).size()) - 2 + int(FolderyRobocze().size()) + int(Nazwy(_kopie).size());
        // Whatever the moment, the project itself is whole.
        EXPECT_NO_THROW(StanProjektu(projekt)) << "after kill " << i;
    }
    ASSERT_GT(pozostalosci, 0) << "no kill landed in a save; the test proves nothing";

    const QString znacznik = _dom.filePath(QStringLiteral("trzyma"));
    auto drugi = Dziecko("trzymaj", projekt, plikObrazu, znacznik);
    const QStringList trzymane = QString::fromUtf8(Czytaj(znacznik)).split(QLatin1Char('\n'));
    ASSERT_EQ(trzymane.size(), 3);

    ZapiszProjekt(plikObrazu, projekt, "{\"Typ\":0,\"Zapis\":\"ostatni\"}");
    EXPECT_EQ(StanProjektu(projekt), "{\"Typ\":0,\"Zapis\":\"ostatni\"}");
    EXPECT_EQ(L(Nazwy(_projekty)), L((QStringList{QFileInfo(trzymane[2]).fileName(),
                                                  QFileInfo(obcy).fileName(), QStringLiteral("plan.wmr")})))
        << "the save removed its own abandoned temporaries and nothing held or foreign";

    EXPECT_GT(UsunPozostalosciPoAwarii(), 0);
    EXPECT_EQ(L(FolderyRobocze()), L(QStringList{QFileInfo(trzymane[1]).fileName()}));
    EXPECT_EQ(L(Nazwy(_kopie)), L(QStringList{QFileInfo(trzymane[0]).fileName()}));
    EXPECT_TRUE(QFileInfo(trzymane[1]).isDir());

    Zabij(*drugi);
    UsunPozostalosciPoAwarii();
    ZapiszProjekt(plikObrazu, projekt, "{\"Typ\":0}");
    EXPECT_EQ(L(FolderyRobocze()), L(QStringList()));
    EXPECT_EQ(L(Nazwy(_kopie)), L(QStringList()));
    EXPECT_EQ(L(Nazwy(_projekty)), L((QStringList{QFileInfo(obcy).fileName(), QStringLiteral("plan.wmr")})));
    EXPECT_EQ(L(Nazwy(_tmp)), L(QStringList())) << "nothing else in the temporary folder either";
}

TEST_F(PozostalosciTest, SweepLeavesWhatIsNotOursAlone)
{
    // Folders and files of other programs in the shared temporary folder, a link named like ours.
    ASSERT_TRUE(QDir().mkpath(_tmp + QStringLiteral("/0123456789ABCDEF0123456789ABCDEF")));
    ASSERT_TRUE(QDir().mkpath(_dom.filePath(QStringLiteral("cel"))));
    Zapisz(_dom.filePath(QStringLiteral("cel/plik")), "x");
    ASSERT_TRUE(QFile::link(_dom.filePath(QStringLiteral("cel")), _tmp + QStringLiteral("/wymiarnia-link")));
    Zapisz(_tmp + QStringLiteral("/inny.tmp"), "x");
    UsunPozostalosciPoAwarii();
    EXPECT_EQ(L(Nazwy(_tmp)), L((QStringList{QStringLiteral("0123456789ABCDEF0123456789ABCDEF"),
                                             QStringLiteral("inny.tmp"), QStringLiteral("wymiarnia-link")})));
    EXPECT_EQ(Czytaj(_dom.filePath(QStringLiteral("cel/plik"))), "x");
}

TEST_F(PozostalosciTest, SavingThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink)
{
    const QString obraz = _dom.filePath(QStringLiteral("plan.jpg"));
    Zapisz(obraz, ZNaglowkiemBmp(QByteArray(1000, 'j')));
    const QString wspolny = _dom.filePath(QStringLiteral("wspolny"));
    ASSERT_TRUE(QDir().mkpath(wspolny));

    struct Wiersz
    {
        const char *opis;
        QString link;     // what the user opened
        QString tekst;    // what the link says (relative or absolute)
        QString posredni; // a link in between (pointing at ostatni), or empty
        QString ostatni;  // the regular file at the end
        bool istnieje;    // the target exists before the save
    };
    const QString p = _projekty + QLatin1Char('/'), s = wspolny + QLatin1Char('/');
    const Wiersz tabela[] = {
        {"absolute link to another folder", p + "a.wmr", s + "a.wmr", {}, s + "a.wmr", true},
        {"relative link", p + "b.wmr", QStringLiteral("../wspolny/b.wmr"), {}, s + "b.wmr", true},
        {"link to a link", p + "c.wmr", s + "c-link.wmr", s + "c-link.wmr", s + "c.wmr", true},
        {"dangling link", p + "d.wmr", s + "d.wmr", {}, s + "d.wmr", false},
    };
    for (const Wiersz &w : tabela) {
        SCOPED_TRACE(w.opis);
        if (w.istnieje) {
            ZapiszProjekt(obraz, w.ostatni, "{\"Typ\":0,\"Stary\":1}");
            ::chmod(QFile::encodeName(w.ostatni).constData(), 0640);
        }
        if (!w.posredni.isEmpty()) {
            ASSERT_EQ(::symlink(QFile::encodeName(w.ostatni).constData(),
                                QFile::encodeName(w.posredni).constData()),
                      0);
        }
        ASSERT_EQ(::symlink(QFile::encodeName(w.tekst).constData(), QFile::encodeName(w.link).constData()),
                  0);
        const QString ostatni = w.ostatni;

        ZapiszProjekt(obraz, w.link, "{\"Typ\":0,\"Nowy\":1}");
        EXPECT_TRUE(QFileInfo(w.link).isSymLink());
        EXPECT_TRUE(QFileInfo(ostatni).isFile() && !QFileInfo(ostatni).isSymLink());
        EXPECT_EQ(StanProjektu(ostatni), "{\"Typ\":0,\"Nowy\":1}");
        if (w.istnieje) {
            EXPECT_EQ(QFileInfo(ostatni).permissions() & QFileDevice::ReadGroup, QFileDevice::ReadGroup)
                << "the target keeps its mode";
        }
    }
    // No temporary is left anywhere, and the program's own text files follow links the same way.
    EXPECT_EQ(L(Nazwy(_projekty).filter(QStringLiteral(".tmp"))), L(QStringList()));
    EXPECT_EQ(L(Nazwy(wspolny).filter(QStringLiteral(".tmp"))), L(QStringList()));
    const QString opcje = _projekty + QStringLiteral("/opcje.cfz");
    ASSERT_TRUE(QFile::link(wspolny + QStringLiteral("/opcje.cfz"), opcje));
    ZapiszPlikAtomowo(opcje, "{}");
    EXPECT_TRUE(QFileInfo(opcje).isSymLink());
    EXPECT_EQ(Czytaj(wspolny + QStringLiteral("/opcje.cfz")), "{}");
}
