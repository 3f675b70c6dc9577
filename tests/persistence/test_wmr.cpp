/*
 * Round-trip, interoperability and refusal tests for TWmr, which packs a drawing's state and
 * picture with a MANIFEST into a 7z archive and unpacks them into a working folder of its own.
 * Small helpers build the input: noise and pictures, manifests, and archives written straight
 * through libarchive with whatever entries a case needs. Results are then checked against the
 * standard 7z tool or by reading back through TWmr, and folder listings taken before and after
 * show what was left on disk. The fixture points TMPDIR at a private folder before a test creates
 * a TWmr, so stray files show up in those listings.
 */
#include "common/KomunikatBledu.h"
#include "common/PlikiTestowe.h"
#include "persistence/PlikiTekstowe.h"
#include "persistence/TWmr.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
using namespace pliki_testowe;
// The seed is constant, so a failing case repeats with the same bytes. Whole 32-bit words are
// filled: for a length that is not a multiple of four, the last one to three bytes stay unset, so
// pass a multiple of four or cut the tail off as Obraz does.
QByteArray Losowe(qsizetype ADlugosc)
{
    QByteArray dane(ADlugosc, Qt::Uninitialized);
    QRandomGenerator generator(1234);
    generator.fillRange(reinterpret_cast<quint32 *>(dane.data()), ADlugosc / 4);
    return dane;
}

// ADlugosc bytes that a project takes for a picture: a BMP header of 100 x 100
// pixels, then noise.
QByteArray Obraz(qsizetype ADlugosc)
{
    // Four spare bytes are requested and cut off again so that the unset tail of Losowe never
    // reaches the picture: for 127, 131 bytes are made, 128 of them filled, and the first 127
    // kept.
    return ZNaglowkiemBmp(Losowe(ADlugosc + 4).left(ADlugosc));
}

// Every path under AFolder (hidden ones and links too), relative to it.
QStringList Drzewo(const QString &AFolder)
{
    QStringList wynik;
    // Links are listed but not followed, since FollowSymlinks is not given. System is needed to
    // list links whose target does not exist.
    QDirIterator it(AFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        wynik << QDir(AFolder).relativeFilePath(it.next());
    // QDirIterator promises no order, so the list is sorted to let two listings be compared with a
    // plain equality.
    wynik.sort();
    return wynik;
}

// Runs the standard 7z tool; returns its output, fails the test on a non-zero exit.
QString SiedemZip(const QStringList &AArgumenty, const QString &AFolder = QString())
{
    // An empty AFolder leaves the tool in the current folder. A set one decides how relative names
    // in AArgumenty are resolved, and so which names are stored in an archive.
    QProcess proces;
    if (!AFolder.isEmpty())
        proces.setWorkingDirectory(AFolder);
    proces.start(QStringLiteral("7zz"), AArgumenty);
    // Checks here are EXPECT, not ASSERT, because ASSERT needs a function returning void. A failed
    // run is reported and the caller goes on with whatever output there was.
    EXPECT_TRUE(proces.waitForFinished(60000));
    const QString wyjscie = QString::fromUtf8(proces.readAllStandardOutput());
    EXPECT_EQ(proces.exitCode(), 0) << wyjscie.toStdString() << proces.readAllStandardError().toStdString();
    return wyjscie;
}

// Entry names as the 7z tool lists them, in archive order.
QStringList Wpisy7z(const QString &AArchiwum)
{
    const QString lista = SiedemZip({QStringLiteral("l"), QStringLiteral("-slt"), AArchiwum});
    // The listing starts with a block about the archive itself, which has its own "Path = " line.
    // Reading starts at the dashed line, so the archive's path is not counted as an entry.
    const qsizetype poczatek = lista.indexOf(QStringLiteral("\n----------"));
    QStringList nazwy;
    const auto wiersze = lista.mid(poczatek).split(QLatin1Char('\n'));
    for (const QString &w : wiersze)
        if (w.startsWith(QStringLiteral("Path = ")))
            nazwy << w.mid(7).trimmed();
    return nazwy;
}

// One entry for ZbudujArchiwum. The type selects which fields count: a regular file uses tresc, or
// zera when that is not zero, a link uses cel, and a folder uses the name alone.
struct TWpisTestowy
{
    TWpisTestowy(std::string ANazwa, QByteArray ATresc, mode_t ATyp = AE_IFREG, std::string ACel = {},
                 qint64 AZera = 0)
        : nazwa(std::move(ANazwa)), tresc(std::move(ATresc)), typ(ATyp), cel(std::move(ACel)), zera(AZera)
    {
    }
    // Lets a text entry be written as {"a", "1"}. The text ends at its first zero byte, so binary
    // content has to be passed as a QByteArray.
    TWpisTestowy(std::string ANazwa, const char *ATresc) : TWpisTestowy(std::move(ANazwa), QByteArray(ATresc))
    {
    }
    std::string nazwa;
    QByteArray tresc;
    mode_t typ;
    std::string cel; // target of a link
    qint64 zera;     // this many zero bytes instead of tresc
};

// A 7z archive with exactly the given entries, whatever their names and kinds.
void ZbudujArchiwum(const QString &APlik, const std::vector<TWpisTestowy> &AWpisy)
{
    // Names go in unchecked, which is how paths such as "../x" get into an archive. A failed
    // ASSERT leaves only this function, not the calling test, which then goes on with an
    // incomplete archive.
    archive *a = archive_write_new();
    ASSERT_EQ(archive_write_set_format_7zip(a), ARCHIVE_OK);
    ASSERT_EQ(archive_write_set_format_option(a, "7zip", "compression", "lzma1"), ARCHIVE_OK);
    ASSERT_EQ(archive_write_set_format_option(a, "7zip", "compression-level", "1"), ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(APlik).constData()), ARCHIVE_OK);
    // One block of 1 MiB is written again and again, so an entry of many megabytes of zeros never
    // has to be held in memory whole.
    const QByteArray zera(1 << 20, '\0');
    for (const auto &w : AWpisy) {
        archive_entry *e = archive_entry_new();
        archive_entry_set_pathname(e, w.nazwa.c_str());
        archive_entry_set_filetype(e, w.typ);
        archive_entry_set_perm(e, 0644);
        if (w.typ == AE_IFLNK)
            archive_entry_set_symlink(e, w.cel.c_str());
        // Links and folders carry no data, so their size is 0. The size has to be set before the
        // header is written, and the data that follows has to match it.
        const qint64 rozmiar = w.typ == AE_IFREG ? (w.zera ? w.zera : w.tresc.size()) : 0;
        archive_entry_set_size(e, rozmiar);
        ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK) << archive_error_string(a);
        if (w.typ == AE_IFREG) {
            if (w.zera)
                for (qint64 z = 0; z < w.zera; z += zera.size())
                    archive_write_data(a, zera.constData(),
                                       size_t(std::min<qint64>(zera.size(), w.zera - z)));
            else
                archive_write_data(a, w.tresc.constData(), size_t(w.tresc.size()));
        }
        archive_entry_free(e);
    }
    // Closing writes the table of entries, so its result is checked like that of the earlier
    // steps. Before it the file is not a readable archive.
    ASSERT_EQ(archive_write_close(a), ARCHIVE_OK);
    archive_write_free(a);
}

// AFormat is inserted without quotes and so becomes a JSON number, or any other raw JSON a case
// wants. Key order and the absence of blanks matter, because some tests compare the saved MANIFEST
// with this text byte for byte.
QByteArray Manifest(const std::string &ADane, const std::string &ABitmapa, const std::string &AFormat = "1")
{
    // The three escaped bytes are the UTF-8 byte-order mark. The brace right after them also ends
    // the last hex escape, which would otherwise swallow following hex digits.
    return QByteArray::fromStdString("\xEF\xBB\xBF{\"plikDanych\":\"" + ADane + "\",\"plikBitmapy\":\"" +
                                     ABitmapa + "\",\"formatBitmapy\":" + AFormat + "}");
}

// Loading APlik must fail with a project error: its message.
QString BladWczytania(TWmr &AWmr, const QString &APlik, QString &ADane, QString &ABitmapa)
{
    // The format is a local that is thrown away, while the two paths belong to the caller, so a
    // test can check that a failed load left them empty.
    TFormat format = TFPNG;
    return KomunikatBledu<EBladProjektu>([&] { AWmr.Wczytaj(APlik, ADane, ABitmapa, format); });
}

// Working folders go to a private temporary folder, so a test sees everything that
// appears beside them.
class WmrTest : public ::testing::Test
{
protected:
    // The archives and the working folders get separate subfolders, so each can be listed without
    // the other. The old TMPDIR is kept for TearDown, as the environment is shared by all tests of
    // the process.
    void SetUp() override
    {
        ASSERT_TRUE(_dom.isValid());
        _tmp = _dom.filePath(QStringLiteral("tmp"));
        _projekty = _dom.filePath(QStringLiteral("projekty"));
        ASSERT_TRUE(QDir().mkpath(_tmp));
        ASSERT_TRUE(QDir().mkpath(_projekty));
        _staryTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(_tmp));
        // QDir::tempPath reads TMPDIR on Unix. If it did not follow the change, the listings of
        // _tmp would stay empty and prove nothing, so the test stops here.
        ASSERT_EQ(QDir::tempPath(), _tmp);
    }
    void TearDown() override
    {
        // qgetenv returns a null array for an unset variable and an empty one for a variable set
        // to nothing, and the two are restored differently.
        if (_staryTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", _staryTmp);
    }
    QString Projekt(const char *ANazwa) const
    {
        return _projekty + QLatin1Char('/') + QString::fromUtf8(ANazwa);
    }

    // Created with the fixture object and deleted with it, after TearDown, together with the
    // archives and any folders a failed test left behind.
    QTemporaryDir _dom;
    QString _tmp, _projekty;
    QByteArray _staryTmp;
};

TEST_F(WmrTest, RoundTripKeepsStateTextPictureBytesAndFormat)
{
    // Polish letters and a dash take several bytes each in UTF-8, so a wrong conversion on the way
    // out or back changes the text.
    const std::string stan = "{\"Typ\":0,\"Nazwa\":\"Trójkąt 1 – źdźbło\"}";
    const QByteArray obraz = Obraz(300000);
    const QString plikObrazu = _dom.filePath(QStringLiteral("obraz.bin"));
    Zapisz(plikObrazu, obraz);

    for (TFormat format : {TFPNG, TFJPG}) {
        const QString projekt = Projekt("rysunek.wmr");
        {
            // The writer lives in its own block because its destructor removes the working folder,
            // which the check after the block relies on.
            TWmr wmr;
            const QString folder = wmr.FolderRoboczy();
            EXPECT_EQ(QFileInfo(folder).path(), _tmp);
            struct stat info
            {
            };
            ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
            // The mask takes in the set-id and sticky bits as well, so the folder must have
            // exactly 0700: access for its owner and nothing more.
            EXPECT_EQ(info.st_mode & 07777, 0700u);
            wmr.DodajObraz(plikObrazu, format);
            wmr.DodajPlik(stan);
            wmr.Zapisz(projekt);
        }
        EXPECT_EQ(Drzewo(_tmp), QStringList()) << "working folders are removed";

        TWmr wmr;
        TWmr drugi;
        // Two containers alive at once must not share a folder, or one would overwrite or delete
        // the other's files.
        EXPECT_NE(wmr.FolderRoboczy(), drugi.FolderRoboczy());
        QString dane, bitmapa;
        // Starts at the opposite value, so the check passes only if Wczytaj really sets the
        // format.
        TFormat wczytany = format == TFPNG ? TFJPG : TFPNG;
        wmr.Wczytaj(projekt, dane, bitmapa, wczytany);
        EXPECT_EQ(wczytany, format);
        EXPECT_TRUE(dane.startsWith(wmr.FolderRoboczy() + QLatin1Char('/')));
        EXPECT_TRUE(bitmapa.startsWith(wmr.FolderRoboczy() + QLatin1Char('/')));
        // The state is stored with a byte-order mark in front, and CzytajPlikTekstowy drops it
        // again. Both views are checked, since a reader of the raw file sees three more bytes.
        EXPECT_EQ(Czytaj(dane), QByteArray("\xEF\xBB\xBF") + QByteArray::fromStdString(stan));
        EXPECT_EQ(CzytajPlikTekstowy(dane).toStdString(), stan);
        EXPECT_EQ(Czytaj(bitmapa), obraz);
    }
}

TEST_F(WmrTest, SavedProjectIsAStandard7zArchiveOfThreeEntries)
{
    const QByteArray obraz = Obraz(100000);
    const QString plikObrazu = _dom.filePath(QStringLiteral("plan.jpg"));
    Zapisz(plikObrazu, obraz);
    const QString projekt = Projekt("plan.wmr");
    // An older project with more entries is replaced, not updated.
    ZbudujArchiwum(projekt,
                   {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"MANIFEST", Manifest("a", "b")}});
    {
        TWmr wmr;
        wmr.DodajObraz(plikObrazu, TFJPG);
        wmr.DodajPlik(std::string("{\"Typ\":0}"));
        wmr.Zapisz(projekt);
    }
    EXPECT_EQ(Drzewo(_projekty), QStringList{QStringLiteral("plan.wmr")}) << "no temporary file is left";

    const QStringList wpisy = Wpisy7z(projekt);
    ASSERT_EQ(wpisy.size(), 3) << wpisy.join(QLatin1Char(' ')).toStdString();
    const QRegularExpression guid(QStringLiteral("^[0-9A-F]{32}$"));
    // The state entry is named by 32 uppercase hex digits without an extension. The picture entry
    // has the same form plus an extension of four characters, which chopped(4) takes off before
    // matching.
    EXPECT_TRUE(guid.match(wpisy[0]).hasMatch()) << wpisy[0].toStdString();
    EXPECT_TRUE(guid.match(wpisy[1].chopped(4)).hasMatch() && wpisy[1].endsWith(QStringLiteral(".jpg")));
    // State and picture must have different names, or one would replace the other when the archive
    // is extracted.
    EXPECT_NE(wpisy[0], wpisy[1].chopped(4));
    EXPECT_EQ(wpisy[2], QStringLiteral("MANIFEST"));

    SiedemZip({QStringLiteral("t"), projekt});
    const QString cel = _dom.filePath(QStringLiteral("x"));
    SiedemZip({QStringLiteral("x"), QStringLiteral("-o") + cel, projekt});
    // Compares bytes, so the mark, the key order and the number 1 for TFJPG are all part of what
    // is checked, as are the entry names that the manifest refers to.
    EXPECT_EQ(Czytaj(cel + QStringLiteral("/MANIFEST")),
              Manifest(wpisy[0].toStdString(), wpisy[1].toStdString(), "1"));
    EXPECT_EQ(Czytaj(cel + QLatin1Char('/') + wpisy[0]), QByteArray("\xEF\xBB\xBF{\"Typ\":0}"));
    EXPECT_EQ(Czytaj(cel + QLatin1Char('/') + wpisy[1]), obraz);
}

// A project of sheets: each sheet's state and picture as its own pair of entries, the
// first under the three keys every release reads, all of them listed after those.
TEST_F(WmrTest, SheetsAreListedAfterTheKeysOfTheFirstAndComeBackInOrder)
{
    const QString projekt = Projekt("zestaw.wmr");
    std::vector<QByteArray> obrazy;
    std::vector<QString> pliki;
    for (int i = 0; i < 3; ++i) {
        // Lengths of 1000, 1500 and 2000 bytes make a picture that came back under the wrong sheet
        // easy to tell.
        obrazy.push_back(Obraz(1000 + 500 * i));
        pliki.push_back(_dom.filePath(QStringLiteral("s%1.bin").arg(i)));
        Zapisz(pliki.back(), obrazy.back());
    }
    // The last description is empty on purpose: it has to come back as it was, not be dropped or
    // replaced by a neighbour's.
    const std::vector<TOpisArkusza> opisy = {{QStringLiteral("Rzut parteru"), 1, 150},
                                             {QStringLiteral("Przekrój A–A"), 4, 150},
                                             {QString(), 0, 0}};
    {
        TWmr wmr;
        wmr.DodajObraz(pliki[0], TFPNG);
        wmr.DodajPlik(std::string("{\"a\":0}"));
        // The first sheet is built from the single-drawing calls and gets its description
        // separately. Later sheets go in through DodajArkusz, which takes all parts at once, and
        // the order of those calls is the order expected on loading.
        wmr.UstawOpisPierwszego(opisy[0]);
        for (int i = 1; i < 3; ++i) {
            // DodajArkusz is given the descriptor, so the file object has to stay open until the
            // call returns.
            QFile f(pliki[size_t(i)]);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            wmr.DodajArkusz(f.handle(), i == 2 ? TFJPG : TFPNG, pliki[size_t(i)],
                            QByteArray("{\"a\":") + QByteArray::number(i) + "}", opisy[size_t(i)]);
        }
        wmr.Zapisz(projekt);
    }
    const QStringList wpisy = Wpisy7z(projekt);
    // Three sheets of two entries each plus MANIFEST make 7. Entry 5 is then the picture of the
    // third sheet, the only one added as TFJPG.
    ASSERT_EQ(wpisy.size(), 7) << wpisy.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(wpisy[6], QStringLiteral("MANIFEST"));
    EXPECT_TRUE(wpisy[5].endsWith(QStringLiteral(".jpg")));
    const QString cel = _dom.filePath(QStringLiteral("x"));
    SiedemZip({QStringLiteral("x"), QStringLiteral("-o") + cel, projekt});
    const QByteArray manifest = Czytaj(cel + QStringLiteral("/MANIFEST"));
    // The three keys come first and name sheet 1, as an older release reads them.
    EXPECT_TRUE(manifest.startsWith(Manifest(wpisy[0].toStdString(), wpisy[1].toStdString(), "0").chopped(1) +
                                    ",\"arkusze\":["))
        << manifest.toStdString();

    TWmr wmr;
    QString dane, bitmapa;
    TFormat format = TFJPG;
    wmr.Wczytaj(projekt, dane, bitmapa, format);
    EXPECT_EQ(Czytaj(bitmapa), obrazy[0]);
    EXPECT_EQ(CzytajPlikTekstowy(dane), QStringLiteral("{\"a\":0}"));
    // The list includes the first sheet, which is also returned through dane and bitmapa, so there
    // are three elements and not two.
    ASSERT_EQ(wmr.Arkusze().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const TArkuszWmr &a = wmr.Arkusze()[i];
        EXPECT_EQ(a.Opis, opisy[i]) << i;
        EXPECT_EQ(Czytaj(a.Bitmapa), obrazy[i]) << i;
        EXPECT_EQ(CzytajPlikTekstowy(a.Dane), QStringLiteral("{\"a\":%1}").arg(i)) << i;
        EXPECT_EQ(a.Format, i == 2 ? TFJPG : TFPNG);
        EXPECT_TRUE(a.Bitmapa.startsWith(wmr.FolderRoboczy() + QLatin1Char('/')));
    }
}

TEST_F(WmrTest, DamagedListOfSheetsIsRefused)
{
    const QByteArray obraz = Obraz(100);
    // The three keys always name the valid pair d and o, so a refusal can come only from the list
    // passed in.
    const auto manifest = [](const std::string &ALista) {
        return QByteArray::fromStdString(
            "{\"plikDanych\":\"d\",\"plikBitmapy\":\"o\",\"formatBitmapy\":1,\"arkusze\":" + ALista + "}");
    };
    // Each list is paired with a part of the message it must cause, so a case cannot pass by
    // failing for another reason. The first two are a value that is not a list and a list with no
    // sheets; the last has a negative dpi.
    const std::vector<std::pair<std::string, const char *>> przypadki = {
        {"{}", "lista arkuszy"},
        {"[]", "lista arkuszy"},
        // The first listed sheet is not the one the three keys name.
        {R"([{"plikDanych":"d2","plikBitmapy":"o2","formatBitmapy":1}])", "lista arkuszy"},
        // Two sheets sharing a picture.
        {R"([{"plikDanych":"d","plikBitmapy":"o","formatBitmapy":1},{"plikDanych":"d2","plikBitmapy":"o","formatBitmapy":1}])",
         "lista arkuszy"},
        {R"([{"plikDanych":"d","plikBitmapy":"o","formatBitmapy":1},{"plikDanych":"../d2","plikBitmapy":"o2","formatBitmapy":1}])",
         "niedozwoloną nazwę"},
        {R"([{"plikDanych":"d","plikBitmapy":"o","formatBitmapy":1},{"plikDanych":"x","plikBitmapy":"o2","formatBitmapy":1}])",
         "brak pliku 'x'"},
        {R"([{"plikDanych":"d","plikBitmapy":"o","formatBitmapy":1,"dpi":-3}])", "lista arkuszy"},
    };
    for (const auto &[lista, blad] : przypadki) {
        const QString projekt = Projekt("zly.wmr");
        QFile::remove(projekt);
        // The archive holds d2 and o2 too, so a second sheet naming them is not refused for a
        // missing file. Only 'x' is absent.
        ZbudujArchiwum(
            projekt, {{"d", "{}"}, {"o", obraz}, {"d2", "{}"}, {"o2", obraz}, {"MANIFEST", manifest(lista)}});
        TWmr wmr;
        QString dane, bitmapa;
        EXPECT_THAT(BladWczytania(wmr, projekt, dane, bitmapa).toStdString(), ::testing::HasSubstr(blad))
            << lista;
        // A refusal must leave nothing unpacked, even if the first sheet in the list was fine.
        EXPECT_TRUE(QDir(wmr.FolderRoboczy()).isEmpty()) << lista;
    }
}

// Picture sizes around the points where the archive's variable length numbers grow by a
// byte, and an empty picture, which has no data stream of its own.
TEST_F(WmrTest, PictureOfAnySizePassesThe7zIntegrityCheckAndLoads)
{
    // The pairs straddle powers of two: 127 and 128 (2^7), 16383 and 16384 (2^14), and 2097151,
    // one below 2^21, followed by a size well above it.
    for (const qsizetype rozmiar : {0, 1, 127, 128, 16383, 16384, 2097151, 2097152 + 12345}) {
        SCOPED_TRACE(rozmiar);
        const QByteArray obraz = Obraz(rozmiar);
        const QString plikObrazu = _dom.filePath(QStringLiteral("obraz.png"));
        Zapisz(plikObrazu, obraz);
        const QString projekt = Projekt("rozmiar.wmr");
        {
            TWmr wmr;
            wmr.DodajObraz(plikObrazu, TFPNG);
            wmr.DodajPlik(std::string("{\"Typ\":0}"));
            wmr.Zapisz(projekt);
        }
        const QString test = SiedemZip({QStringLiteral("t"), projekt});
        EXPECT_TRUE(test.contains(QStringLiteral("Everything is Ok"))) << test.toStdString();
        const QString lista = SiedemZip({QStringLiteral("l"), QStringLiteral("-slt"), projekt});
        // The line breaks on both sides tie the match to the whole line, so size 1 does not match
        // "Size = 127" and the packed size is not taken for the real one.
        EXPECT_TRUE(lista.contains(QStringLiteral("\nSize = %1\n").arg(rozmiar))) << lista.toStdString();
        EXPECT_EQ(lista.count(QStringLiteral("Attributes = A -rw-r--r--")), 3) << lista.toStdString();

        // A folder for each size, so the tool never meets files from an earlier round and has no
        // reason to ask about overwriting.
        const QString cel = _dom.filePath(QStringLiteral("x%1").arg(rozmiar));
        SiedemZip({QStringLiteral("x"), QStringLiteral("-o") + cel, projekt});
        const QStringList wpisy = Wpisy7z(projekt);
        ASSERT_EQ(wpisy.size(), 3);
        EXPECT_EQ(Czytaj(cel + QLatin1Char('/') + wpisy[1]), obraz);

        // Too short to be a picture: written as it is, refused on loading.
        TWmr wmr;
        QString dane, bitmapa;
        TFormat format = TFJPG;
        // Only sizes 0 and 1 come here. The integrity and extraction checks above still apply to
        // them, because saving does not judge the picture.
        if (rozmiar < 26) {
            EXPECT_FALSE(BladWczytania(wmr, projekt, dane, bitmapa).isEmpty());
            continue;
        }
        wmr.Wczytaj(projekt, dane, bitmapa, format);
        // The bytes carry a BMP header, yet the format comes back as TFPNG: it is the one given to
        // DodajObraz, not one worked out from the content.
        EXPECT_EQ(format, TFPNG);
        EXPECT_EQ(Czytaj(bitmapa), obraz);
        EXPECT_EQ(CzytajPlikTekstowy(dane), QByteArray("{\"Typ\":0}"));
    }
}

TEST_F(WmrTest, ProjectMadeByThe7zToolWithAnyNamesLoads)
{
    const QString zrodlo = _dom.filePath(QStringLiteral("zrodlo"));
    ASSERT_TRUE(QDir().mkpath(zrodlo));
    const QByteArray obraz = Obraz(50000);
    Zapisz(zrodlo + QStringLiteral("/rysunek z budowy.jpeg"), obraz);
    Zapisz(zrodlo + QStringLiteral("/stan.txt"), "{\"Typ\":0}");
    // A manifest without the byte-order mark, stored first, compressed with LZMA2.
    Zapisz(zrodlo + QStringLiteral("/MANIFEST"),
           "{\"plikDanych\":\"stan.txt\",\"plikBitmapy\":\"rysunek z budowy.jpeg\",\"formatBitmapy\":1}");
    const QString projekt = Projekt("obcy.wmr");
    // The tool runs inside the source folder, so the entries get bare names without a path, as the
    // manifest has them. The name with blanks is passed as one argument and needs no quoting.
    SiedemZip({QStringLiteral("a"), projekt, QStringLiteral("MANIFEST"), QStringLiteral("stan.txt"),
               QStringLiteral("rysunek z budowy.jpeg")},
              zrodlo);

    TWmr wmr;
    QString dane, bitmapa;
    TFormat format = TFPNG;
    wmr.Wczytaj(projekt, dane, bitmapa, format);
    EXPECT_EQ(format, TFJPG);
    EXPECT_EQ(CzytajPlikTekstowy(dane), QByteArray("{\"Typ\":0}"));
    EXPECT_EQ(Czytaj(bitmapa), obraz);
}

TEST_F(WmrTest, FailedSaveLeavesTheTargetAndNoTemporaryFiles)
{
    const QString plikObrazu = _dom.filePath(QStringLiteral("plan.png"));
    Zapisz(plikObrazu, Losowe(1000));
    // A folder where the project should go: the whole archive is written, then the
    // rename fails.
    const QString projekt = Projekt("folder.wmr");
    // The folder is given a child because rename could replace an empty folder only with another
    // folder, and the listing below then also shows that its content was untouched.
    ASSERT_TRUE(QDir().mkpath(projekt + QStringLiteral("/w_srodku")));
    TWmr wmr;
    wmr.DodajObraz(plikObrazu, TFPNG);
    wmr.DodajPlik(std::string("{}"));
    EXPECT_THROW(wmr.Zapisz(projekt), EBlad);
    EXPECT_EQ(Drzewo(_projekty),
              (QStringList{QStringLiteral("folder.wmr"), QStringLiteral("folder.wmr/w_srodku")}));

    // A disk that fills up in the middle of the archive: the old project stays as it was.
    const QString stary = Projekt("stary.wmr");
    Zapisz(stary, "poprzedni projekt");
    const QString duzyObraz = _dom.filePath(QStringLiteral("duzy.png"));
    // Noise hardly compresses, so 600000 bytes are sure to run past the 200000-byte limit set
    // below. A file of zeros would fit and the save would succeed.
    Zapisz(duzyObraz, Losowe(600000));
    {
        TWmr duzy;
        duzy.DodajObraz(duzyObraz, TFPNG);
        duzy.DodajPlik(std::string("{}"));
        struct rlimit poprzedni
        {
        };
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &poprzedni), 0);
        // Crossing the limit raises SIGXFSZ, which by default ends the process. When it is
        // ignored, the write fails with an error that the save can report.
        const auto staryHandler = ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit maly = poprzedni;
        // Only the soft limit is lowered, since an unprivileged process could not raise the hard
        // one again.
        maly.rlim_cur = 200000;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &maly), 0);
        // EXPECT and not ASSERT, because the two lines after it must run even on failure: the
        // limit and the signal handler hold for the whole process and would disturb later tests.
        EXPECT_THROW(duzy.Zapisz(stary), EBladProjektu);
        ::setrlimit(RLIMIT_FSIZE, &poprzedni);
        ::signal(SIGXFSZ, staryHandler);
    }
    EXPECT_EQ(Czytaj(stary), "poprzedni projekt");
    EXPECT_EQ(Drzewo(_projekty),
              (QStringList{QStringLiteral("folder.wmr"), QStringLiteral("folder.wmr/w_srodku"),
                           QStringLiteral("stary.wmr")}));
    // Only the working folder of the first container is left, empty.
    EXPECT_EQ(Drzewo(_tmp), QStringList{QFileInfo(wmr.FolderRoboczy()).fileName()});

    // A container without a picture cannot be saved, and a picture file that does not exist is
    // refused when it is added. Neither may create the target.
    TWmr bezObrazu;
    bezObrazu.DodajPlik(std::string("{}"));
    EXPECT_THROW(bezObrazu.Zapisz(Projekt("nic.wmr")), EBlad);
    EXPECT_THROW(bezObrazu.DodajObraz(_dom.filePath(QStringLiteral("brak.png")), TFPNG), EBlad);
    EXPECT_FALSE(QFileInfo::exists(Projekt("nic.wmr")));
}

// Crafted archives: nothing may appear outside the working folder, and the manifest may
// only name plain files of the archive.
TEST_F(WmrTest, CraftedArchivesStayInsideTheWorkingFolder)
{
    // Sits beside tmp, so "../../obok/sekret" seen from a working folder tmp/<name> points exactly
    // at the file made here. A link that was followed would therefore reach real content.
    const QString obok = _dom.filePath(QStringLiteral("obok"));
    ASSERT_TRUE(QDir().mkpath(obok));
    const QString sekret = obok + QStringLiteral("/sekret");
    Zapisz(sekret, "tajne");
    const std::string absolutna = QFile::encodeName(obok + QStringLiteral("/absolutny")).toStdString();
    const QByteArray obraz = Obraz(4000);
    // Entries that must never leave the working folder, beside a valid project.
    const std::vector<TWpisTestowy> zle = {
        {"../x", "poza"},
        {"../../y", "poza"},
        {absolutna, "poza"},
        {"dowiazanie", {}, AE_IFLNK, QFile::encodeName(sekret).toStdString()},
        {"dowiazanie_wzgledne", {}, AE_IFLNK, "../../obok/sekret"},
        {"katalog", {}, AE_IFDIR},
        {"katalog/w_srodku", "poza"},
    };
    // The bad entries come first, so a reader has to get past all of them before it meets the
    // valid pair and the manifest.
    const auto zDobrymi = [&](const QByteArray &AManifest) {
        std::vector<TWpisTestowy> wpisy = zle;
        wpisy.push_back({"dane", "{\"Typ\":0}"});
        wpisy.push_back({"obraz.jpg", obraz});
        wpisy.push_back({"MANIFEST", AManifest});
        return wpisy;
    };

    struct TPrzypadek
    {
        const char *opis;
        std::vector<TWpisTestowy> wpisy;
        const char *blad; // nullptr: loads
    };
    // In the cases built with zDobrymi only the manifest changes, so the expected message shows
    // which rule on names or content refused it.
    const std::vector<TPrzypadek> przypadki = {
        {"valid entries among bad ones", zDobrymi(Manifest("dane", "obraz.jpg")), nullptr},
        {"manifest names a path out", zDobrymi(Manifest("dane", "../../etc/passwd")),
         "niedozwoloną nazwę pliku '../../etc/passwd'"},
        {"manifest names an existing ../ entry", zDobrymi(Manifest("../x", "obraz.jpg")),
         "niedozwoloną nazwę pliku '../x'"},
        {"manifest names an absolute entry", zDobrymi(Manifest(absolutna, "obraz.jpg")),
         "niedozwoloną nazwę pliku"},
        {"manifest names a nested entry", zDobrymi(Manifest("katalog/w_srodku", "obraz.jpg")),
         "niedozwoloną nazwę pliku"},
        {"manifest names a link", zDobrymi(Manifest("dane", "dowiazanie")),
         "'dowiazanie' wskazany w pliku MANIFEST nie jest zwykłym plikiem"},
        {"manifest names a folder", zDobrymi(Manifest("katalog", "obraz.jpg")), "'katalog'"},
        {"manifest names a missing entry", zDobrymi(Manifest("dane", "brak.jpg")),
         "brak pliku 'brak.jpg' wskazanego w pliku MANIFEST"},
        {"no manifest", zle, "brak pliku MANIFEST"},
        {"manifest is not JSON", zDobrymi("{\"plikDanych\":"), "MANIFEST nie jest poprawnym JSON"},
        {"manifest lacks the format", zDobrymi("{\"plikDanych\":\"dane\",\"plikBitmapy\":\"obraz.jpg\"}"),
         "brak liczby 'formatBitmapy'"},
        {"manifest lacks a name", zDobrymi("{\"plikDanych\":\"dane\",\"formatBitmapy\":1}"),
         "brak tekstu 'plikBitmapy'"},
        {"unknown picture format", zDobrymi(Manifest("dane", "obraz.jpg", "7")), "nieznany format obrazu 7"},
        {"manifest is a link",
         {{"dane", "{}"}, {"obraz.jpg", obraz}, {"MANIFEST", {}, AE_IFLNK, "dane"}},
         "brak pliku MANIFEST"},
    };

    const QString projekt = Projekt("spreparowany.wmr");
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        ZbudujArchiwum(projekt, p.wpisy);
        // Taken after the archive is built, so the archive itself belongs to the expected state.
        // The current folder is watched as well, because a relative entry name unpacked without a
        // base would land there.
        const QStringList przedDom = Drzewo(_dom.path());
        const QStringList przedBiezacy = Drzewo(QDir::currentPath());
        {
            TWmr wmr;
            QString dane, bitmapa;
            if (p.blad) {
                const QString blad = BladWczytania(wmr, projekt, dane, bitmapa);
                EXPECT_TRUE(blad.contains(QString::fromUtf8(p.blad))) << blad.toStdString();
                EXPECT_TRUE(blad.contains(projekt)) << blad.toStdString();
                EXPECT_TRUE(dane.isEmpty() && bitmapa.isEmpty());
                // The container is still alive at this point, so the empty listing shows that the
                // load cleaned up after itself and did not leave that to the destructor.
                EXPECT_EQ(Drzewo(wmr.FolderRoboczy()), QStringList());
            } else {
                TFormat format = TFPNG;
                wmr.Wczytaj(projekt, dane, bitmapa, format);
                EXPECT_EQ(Czytaj(bitmapa), obraz);
                EXPECT_EQ(Czytaj(dane), "{\"Typ\":0}");
                // Only the two named entries are unpacked, under our own names.
                EXPECT_EQ(Drzewo(wmr.FolderRoboczy()),
                          (QStringList{QStringLiteral("dane.json"), QStringLiteral("obraz.jpg")}));
            }
            // While the container lives, its working folder is the one permitted addition, so that
            // folder and everything below it are taken out by prefix. After the block the
            // comparison is made again without any exception.
            QStringList obecnie = Drzewo(_dom.path());
            obecnie.removeIf([&](const QString &s) {
                return s.startsWith(QDir(_dom.path()).relativeFilePath(wmr.FolderRoboczy()));
            });
            EXPECT_EQ(obecnie, przedDom);
        }
        EXPECT_EQ(Drzewo(_dom.path()), przedDom);
        EXPECT_EQ(Drzewo(QDir::currentPath()), przedBiezacy);
        // Listings show names only, so the content is read to make sure nothing was written
        // through one of the links.
        EXPECT_EQ(Czytaj(sekret), "tajne");
    }
}

TEST_F(WmrTest, UnpackingStopsAtTheLimits)
{
    const QString projekt = Projekt("bomba.wmr");
    constexpr qint64 mib = 1 << 20;
    // Limits small enough to cross with little data: 4096 bytes for the manifest, 1 MiB for the
    // state and 2 MiB for the picture.
    TLimityWmr limity;
    limity.Manifest = 4096;
    limity.Dane = mib;
    limity.Bitmapa = 2 * mib;
    const QByteArray naglowekBmp = Obraz(26);
    // A PNG header claiming 20000 x 20000 pixels.
    const QByteArray naglowekPng("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x02\0\0\0", 29);
    struct TPrzypadek
    {
        const char *opis;
        std::vector<TWpisTestowy> wpisy;
        const char *blad;
    };
    // Sizes are chosen to cross one rule each. The state is a single byte over its limit, the 5000
    // blanks keep the manifest valid JSON but longer than 4096, and the unnamed entry of 8 MiB is
    // larger than the three limits together.
    const std::vector<TPrzypadek> przypadki = {
        {"picture of zeros",
         {{"d", "{}"}, {"o", {}, AE_IFREG, {}, 3 * mib}, {"MANIFEST", Manifest("d", "o")}},
         "przekracza 1 MiB i nie jest obrazem JPEG, PNG ani BMP"},
        {"state of zeros",
         {{"d", {}, AE_IFREG, {}, mib + 1}, {"o", naglowekBmp}, {"MANIFEST", Manifest("d", "o")}},
         "przekracza 1 MiB"},
        {"huge manifest",
         {{"d", "{}"}, {"o", naglowekBmp}, {"MANIFEST", Manifest("d", "o") + QByteArray(5000, ' ')}},
         "MANIFEST przekracza"},
        {"unnamed entry before the manifest",
         {{"d", "{}"},
          {"o", naglowekBmp},
          {"z", {}, AE_IFREG, {}, 8 * mib},
          {"MANIFEST", Manifest("d", "o")}},
         "przekracza"},
        {"picture header, then zeros",
         {{"d", "{}"}, {"o", naglowekBmp + QByteArray(3 * mib, '\0')}, {"MANIFEST", Manifest("d", "o")}},
         "zbyt duży"},
        {"picture header asking too much",
         {{"d", "{}"}, {"o", naglowekPng}, {"MANIFEST", Manifest("d", "o")}},
         "ma 20000 x 20000 pikseli"},
        {"not a picture",
         {{"d", "{}"}, {"o", "GIF89a"}, {"MANIFEST", Manifest("d", "o")}},
         "nie jest obrazem JPEG, PNG ani BMP"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        ZbudujArchiwum(projekt, p.wpisy);
        TWmr wmr(limity);
        QString dane, bitmapa;
        const QString blad = BladWczytania(wmr, projekt, dane, bitmapa);
        EXPECT_TRUE(blad.contains(QString::fromUtf8(p.blad))) << blad.toStdString();
        EXPECT_TRUE(blad.contains(projekt)) << blad.toStdString();
        // Holds for the picture cases too: the part that was read before the limit was reached
        // must not stay on disk.
        EXPECT_EQ(Drzewo(wmr.FolderRoboczy()), QStringList());
    }

    // Just below the limits it loads.
    ZbudujArchiwum(projekt, {{"d", {}, AE_IFREG, {}, mib},
                             {"o", naglowekBmp + QByteArray(2 * mib - 26, '\0')},
                             {"MANIFEST", Manifest("d", "o")}});
    // Both entries sit exactly on their limits, 1 MiB for the state and 26 + (2 MiB - 26) = 2 MiB
    // for the picture, so a limit is the largest size accepted. The cases above show that one byte
    // more of state is refused.
    TWmr wmr(limity);
    QString dane, bitmapa;
    TFormat format;
    wmr.Wczytaj(projekt, dane, bitmapa, format);
    EXPECT_EQ(QFileInfo(bitmapa).size(), 2 * mib);
    EXPECT_EQ(QFileInfo(dane).size(), mib);
}

// A small project whose picture entry unpacks to a heap of zeros is refused from
// the entry's first bytes, with the default limits, before anything is written.
TEST_F(WmrTest, PictureBombIsRefusedBeforeAnythingIsWritten)
{
    const QString projekt = Projekt("bomba.wmr");
    ZbudujArchiwum(
        projekt,
        {{"d", "{}"}, {"o.jpg", {}, AE_IFREG, {}, qint64(96) << 20}, {"MANIFEST", Manifest("d", "o.jpg")}});
    // Checks the premise: 96 MiB of zeros must pack to under 1 MiB, or the case would say nothing
    // about small files that unpack to large ones.
    ASSERT_LT(QFileInfo(projekt).size(), 1 << 20);
    // Only the difference of two readings is used, so what was written while building the archive
    // does not count. A negative reading would make that difference meaningless and stops the
    // test.
    const qint64 przed = pliki_testowe::Zapisane();
    ASSERT_GE(przed, 0);
    TWmr wmr;
    QString dane, bitmapa;
    const QString blad = BladWczytania(wmr, projekt, dane, bitmapa);
    // The bound of 10 MiB leaves room for incidental writes but is far below the 96 MiB that
    // unpacking the entry would cost.
    EXPECT_LT(pliki_testowe::Zapisane() - przed, qint64(10) << 20);
    EXPECT_TRUE(blad.contains(QStringLiteral("nie jest obrazem JPEG, PNG ani BMP"))) << blad.toStdString();
    EXPECT_EQ(Drzewo(wmr.FolderRoboczy()), QStringList());
}

// Another program saving the project (a new file renamed over the name)
// while it is read: every pass reads the file that was opened, so the load
// gives that project whole, never a mix or a false "damaged".
TEST_F(WmrTest, ProjectReplacedWhileReadLoadsAsOpened)
{
    const QString projekt = Projekt("wspolny.wmr");
    const QString nowy = Projekt("nowy.wmr");
    const QString plikObrazu = _dom.filePath(QStringLiteral("obraz.bin"));
    // The picture file is reused for both projects. That works because each call finishes saving
    // before the next one overwrites the file.
    const auto zapisz = [&](const QString &APlik, const std::string &AStan, const QByteArray &AObraz) {
        Zapisz(plikObrazu, AObraz);
        TWmr wmr;
        wmr.DodajObraz(plikObrazu, TFJPG);
        wmr.DodajPlik(AStan);
        wmr.Zapisz(APlik);
    };
    const QByteArray obraz = Obraz(5000);
    // The two projects differ in the length of both state and picture, so parts of one mixed with
    // parts of the other would not pass the comparisons below.
    zapisz(projekt, "{\"stary\":1}", obraz);
    zapisz(nowy, "{\"nowy\":22}", Obraz(7000));

    TWmr wmr;
    // The hook swaps the file under the name during the load. On POSIX systems a renamed-over file
    // stays readable through a descriptor that is already open. A failed ASSERT here leaves only
    // the lambda.
    wmr.MiedzyPrzejsciami = [&] {
        ASSERT_EQ(::rename(QFile::encodeName(nowy).constData(), QFile::encodeName(projekt).constData()), 0);
    };
    QString dane, bitmapa;
    TFormat format = TFPNG;
    // Caught here so that a failure prints the project's own message.
    try {
        wmr.Wczytaj(projekt, dane, bitmapa, format);
    } catch (const EBlad &e) {
        FAIL() << e.Komunikat().toStdString();
    }
    // The new file is gone from its old name only if the hook ran, so this guards against a load
    // that passed because nothing was replaced.
    EXPECT_FALSE(QFileInfo::exists(nowy));
    EXPECT_EQ(CzytajPlikTekstowy(dane), QByteArray("{\"stary\":1}"));
    EXPECT_EQ(Czytaj(bitmapa), obraz);
}

// Believable PNG and JPEG headers over megabytes of zeros (a packed archive
// turns a few hundred kilobytes into gigabytes of them): what follows the
// header is not the picture it promised, and it is refused while being read,
// before it is unpacked anywhere. A real picture of the same kind loads.
TEST_F(WmrTest, PictureHeaderOverZerosIsRefusedBeforeUnpacking)
{
    // Signature, a full header chunk of 15000 x 15000 pixels (0x3a98) and four zero bytes in the
    // place of its checksum: 8 + 8 + 13 + 4 = 33. The length is explicit because of the zero
    // bytes.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x3a\x98\0\0\x3a\x98\x08\x02\0\0\0\0\0\0\0", 33);
    // Start of image, a frame of 15000 x 15000, a scan header, then entropy data.
    const QByteArray jpeg("\xFF\xD8\xFF\xC0\0\x11\x08\x3a\x98\x3a\x98\x03\x01\x11\0\x02\x11\x01\x03\x11\x01"
                          "\xFF\xDA\0\x0c\x03\x01\0\x02\x11\x03\x11\0\x3f\0",
                          35);
    const QByteArray zera(qsizetype(16) << 20, 0);
    const struct
    {
        const char *Nazwa;
        QByteArray Obraz;
        const char *Blad;
    } przypadki[] = {
        {"PNG", png + zera, "jest uszkodzony: plik PNG nie ma budowy, jaką zapowiada jego nagłówek."},
        {"JPEG", jpeg + zera, "jest uszkodzony: plik JPEG urywa się przed końcem obrazu."},
        {"JPEG bez danych", jpeg.left(21), "jest uszkodzony: plik JPEG urywa się przed końcem obrazu."},
    };
    const QString projekt = Projekt("zera.wmr");
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.Nazwa);
        ZbudujArchiwum(projekt, {{"d", "{}"}, {"o", p.Obraz}, {"MANIFEST", Manifest("d", "o")}});
        // Read after the archive is written, so only the load can add to the count. It must stay
        // under 1 MiB, although each of the first two pictures unpacks to more than 16 MiB.
        const qint64 przed = pliki_testowe::Zapisane();
        TWmr wmr;
        QString dane, bitmapa;
        const QString blad = BladWczytania(wmr, projekt, dane, bitmapa);
        EXPECT_TRUE(blad.contains(QString::fromUtf8(p.Blad))) << blad.toStdString();
        EXPECT_LT(pliki_testowe::Zapisane() - przed, qint64(1) << 20);
    }
    // The counterpart to the refusals: files made by Qt's own encoders must pass the same
    // structure checks and come back byte for byte.
    for (const char *format : {"PNG", "JPG"}) {
        QImage obraz(300, 200, QImage::Format_RGB32);
        obraz.fill(qRgb(20, 90, 160));
        QByteArray bajty;
        QBuffer bufor(&bajty);
        bufor.open(QIODevice::WriteOnly);
        ASSERT_TRUE(obraz.save(&bufor, format));
        ZbudujArchiwum(projekt, {{"d", "{}"}, {"o", bajty}, {"MANIFEST", Manifest("d", "o")}});
        TWmr wmr;
        QString dane, bitmapa;
        TFormat wczytany;
        wmr.Wczytaj(projekt, dane, bitmapa, wczytany);
        EXPECT_EQ(Czytaj(bitmapa), bajty) << format;
    }
}

// A table of entries that asks for gigabytes is a damaged project, said as
// one, whether the allocation is refused or not.
TEST_F(WmrTest, TableAskingForGigabytesIsADamagedProject)
{
    const QString plik = Projekt("ogromny-spis.wmr");
    // The crafted bytes are stored as a plain file, since the other helper writes archives whose
    // table matches their entries.
    Zapisz(plik, ArchiwumZOgromnymSpisem());
    TWmr wmr;
    QString dane, bitmapa;
    const QString blad = BladWczytania(wmr, plik, dane, bitmapa);
    // The message must name the file and call it damaged. BladWczytania also requires the project
    // error type, so a bare allocation failure would not do.
    EXPECT_TRUE(blad.contains(plik) && blad.contains(QStringLiteral("jest uszkodzony")))
        << blad.toStdString();
    EXPECT_TRUE(dane.isEmpty() && bitmapa.isEmpty());
}

TEST_F(WmrTest, NotAProjectFailsClearly)
{
    const QString tekst = Projekt("tekst.wmr");
    Zapisz(tekst, "to nie jest archiwum");
    // A file that is no archive and a file that does not exist take the same route: a project
    // error whose message contains the path, so the user can tell which file was meant.
    for (const QString &plik : {tekst, Projekt("brak.wmr")}) {
        TWmr wmr;
        QString dane, bitmapa;
        const QString blad = BladWczytania(wmr, plik, dane, bitmapa);
        EXPECT_TRUE(blad.contains(plik)) << blad.toStdString();
    }
}
} // namespace
