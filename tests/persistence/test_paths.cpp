/*
 * Checks where TPaths puts the program's files, which errors it raises and how it picks names for
 * new files. The fixture steers TPaths through two pieces of process-wide state, the XDG_DATA_HOME
 * variable and the folder name, so the tests depend on SetUp setting both before each body runs.
 * Expected paths are built separately from the temporary home and compared with what TPaths
 * returns, and the disk is then inspected for what the call created. Some tests change the
 * variable or the name midway, so the order of their steps matters.
 */
#include "common/KomunikatBledu.h"
#include "common/WierszTabeli.h"
#include "errors/Wyjatki.h"
#include "persistence/TPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Points the data folder at a private temporary home for one test.
class PathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test goes on without its
        // private home.
        ASSERT_TRUE(_dom.isValid());
        _stary = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", _dom.path().toUtf8());
        // Set again for each test because other tests leave the name empty or changed.
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", _stary); }
    QString Dane() const { return _dom.path() + QStringLiteral("/Wymiarnia"); }

    QTemporaryDir _dom;
    QByteArray _stary;
};
} // namespace

TEST_F(PathsTest, LocationsLiveInTheDataFolderAndOnlyFoldersAreCreated)
{
    struct Wiersz
    {
        TRodzajSciezki rodzaj;
        const char *plik;
        bool folder;
    };
    const Wiersz tabela[] = {
        {TRodzajSciezki::TRS_Historia, "historia.cfz", false},
        {TRodzajSciezki::TRS_Opcje, "opcje_wmr.cfz", false},
        {TRodzajSciezki::TRS_KopiaAwaryjna, "kopia_awaryjna", true},
        {TRodzajSciezki::TRS_ListaKopii, "kopieAwaryjne.cfz", false},
        {TRodzajSciezki::TRS_KolejkaBledow, "errqueue.log", false},
    };
    for (const auto &w : tabela) {
        SCOPED_TRACE(WierszTabeli(tabela, w));
        const QString sciezka = TPaths::Sciezka(w.rodzaj);
        EXPECT_EQ(sciezka, Dane() + QLatin1Char('/') + QString::fromUtf8(w.plik));
        EXPECT_TRUE(QFileInfo(Dane()).isDir());
        // isDir() is also false for a missing path, so the check below is what proves that no file
        // was created.
        EXPECT_EQ(QFileInfo(sciezka).isDir(), w.folder) << w.plik;
        if (!w.folder) {
            EXPECT_FALSE(QFileInfo::exists(sciezka)) << w.plik;
        }
    }
    EXPECT_EQ(TPaths::Sciezka(TRodzajSciezki::TRS_KopiaAwaryjna), Dane() + QStringLiteral("/kopia_awaryjna"));
    EXPECT_EQ(TPaths::FolderDanych(), Dane());
}

TEST_F(PathsTest, ErrorsCarryTheirMessages)
{
    // The inner catch checks the text and rethrows; without the rethrow EXPECT_THROW would see no
    // exception and fail.
    EXPECT_THROW(
        {
            try {
                TPaths::Sciezka(TRodzajSciezki::TRS_PlikiTymczasowe);
            } catch (const EBlad &e) {
                EXPECT_EQ(e.Komunikat(), QStringLiteral("0x0017: Niepoprawny rodzaj ścieżki."));
                throw;
            }
        },
        EBlad);

    // A plain file where the data folder should be.
    QFile zawada(Dane());
    // Opening works only while no directory has this path, so the failed call above must not have
    // created the data folder.
    ASSERT_TRUE(zawada.open(QIODevice::WriteOnly));
    zawada.close();
    EXPECT_EQ(KomunikatBledu([] { TPaths::FolderDanych(); }),
              QStringLiteral("0x0018: Nie można utworzyć katalogu '") + Dane() + QStringLiteral("'"));

    // The blocking file is still in place, so the different message shows that the missing name is
    // noticed before any folder is made.
    TPaths::UstawNazweKatalogu(QString());
    EXPECT_EQ(KomunikatBledu([] { TPaths::FolderDanych(); }),
              QStringLiteral("Nie przypisana nazwa katalogu"));
}

TEST_F(PathsTest, TemporaryNamesAreFreshAndCounted)
{
    const QString nazwa = TPaths::PlikTymczasowy();
    const QString plik = QFileInfo(nazwa).fileName();
    EXPECT_EQ(plik.size(), 38);
    EXPECT_TRUE(plik.startsWith(QLatin1Char('{')) && plik.endsWith(QLatin1Char('}')));
    EXPECT_FALSE(QFileInfo::exists(nazwa));
    // The first name was never created on disk, so the difference cannot come from finding that
    // name taken.
    EXPECT_NE(nazwa, TPaths::PlikTymczasowy());

    const QString folder = _dom.path();
    auto dotknij = [](const QString &p) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    EXPECT_EQ(TPaths::WolnaNazwa(folder, QStringLiteral("a.png")), folder + QStringLiteral("/a.png"));
    dotknij(folder + QStringLiteral("/a.png"));
    // The counter goes before the extension, starts at 1 and is padded to five digits.
    EXPECT_EQ(TPaths::WolnaNazwa(folder, QStringLiteral("a.png")), folder + QStringLiteral("/a-00001.png"));
    dotknij(folder + QStringLiteral("/a-00001.png"));
    EXPECT_EQ(TPaths::WolnaNazwa(folder, QStringLiteral("a.png")), folder + QStringLiteral("/a-00002.png"));
    dotknij(folder + QStringLiteral("/{G}"));
    // Without an extension the counter goes at the very end.
    EXPECT_EQ(TPaths::WolnaNazwa(folder, QStringLiteral("{G}")), folder + QStringLiteral("/{G}-00001"));
}

// Whether the data folder takes files is found by writing one (as root,
// permission bits stop nothing): a folder that cannot be made, one that takes
// no files, and one that does; the try leaves nothing behind.
TEST_F(PathsTest, DataFolderThatCannotBeWrittenIsToldWhy)
{
    EXPECT_EQ(TPaths::PrzeszkodaFolderuDanych(), QString());
    // Hidden entries are listed too, so a leftover dot file would show.
    EXPECT_EQ(QDir(Dane()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    QFile plik(_dom.filePath(QStringLiteral("plik")));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.close();
    qputenv("XDG_DATA_HOME", plik.fileName().toUtf8());
    EXPECT_TRUE(
        TPaths::PrzeszkodaFolderuDanych().startsWith(QStringLiteral("0x0018: Nie można utworzyć katalogu")))
        << TPaths::PrzeszkodaFolderuDanych().toStdString();

    // On Linux /proc/self already exists as a directory but refuses new files, so the write step
    // fails, not the creation.
    qputenv("XDG_DATA_HOME", "/proc");
    TPaths::UstawNazweKatalogu(QStringLiteral("self"));
    EXPECT_TRUE(TPaths::PrzeszkodaFolderuDanych().startsWith(
        QStringLiteral("Nie można zapisywać w katalogu '/proc/self': ")))
        << TPaths::PrzeszkodaFolderuDanych().toStdString();
}
