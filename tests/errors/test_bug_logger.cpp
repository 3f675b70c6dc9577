/*
 * Checks how errors become reports, how the reports live in the queue file and what happens to an
 * error nothing handled. Most tests write through TBugLogger and read back with ZwrocRaporty,
 * looking at the raw file where its form matters. The tests of unhandled errors install fake
 * services that write every call into one shared list, so the order of the steps can be compared
 * as a whole. Each test starts with the fixture's empty data folder and relies on its hook to
 * survive the end of the process.
 */
#include "SrodowiskoBledow.h"
#include "common/WierszTabeli.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>
#include <array>
#include <cstdlib>
#include <stdexcept>

namespace {
// An exception type of the tests' own, used to see that a report names the thrown class and not
// its base.
WYMIARNIA_WYJATEK(ETestowy, EBlad);

class BugLoggerTest : public SrodowiskoBledow
{
};

// Throws and catches the value for real, so the pointer holds an exception as a handler would get
// it. T is the static type, which also allows values such as an int.
template <typename T> std::exception_ptr Rzucony(T AWyjatek)
{
    try {
        throw AWyjatek;
    } catch (...) {
        return std::current_exception();
    }
}
} // namespace

TEST_F(BugLoggerTest, SilentErrorsAppendOneLineEachOlderFirst)
{
    // The two clock readings enclose both writes, so the stored times can be checked without
    // knowing the exact second.
    const qint64 przed = TBugLogger::Teraz();
    TBugLogger::ZapiszWyjatek(ETestowy(QStringLiteral("Nie udało się otworzyć pliku")),
                              TBTypBledu::TBTB_Silent);
    // The first call passes the exception itself and this one a pointer to it; both forms must end
    // up as the same kind of report.
    TBugLogger::ZapiszWyjatek(Rzucony(std::out_of_range("drugi")), TBTypBledu::TBTB_Silent);
    const qint64 po = TBugLogger::Teraz();

    const QByteArray plik = ZawartoscKolejki();
    EXPECT_EQ(plik.count('\n'), 2);
    EXPECT_TRUE(plik.endsWith('\n'));

    const auto raporty = TBugLogger::ZwrocRaporty();
    ASSERT_EQ(raporty.size(), 2);
    EXPECT_EQ(raporty[0].Blad, QStringLiteral("ETestowy: Nie udało się otworzyć pliku"));
    EXPECT_EQ(raporty[1].Blad, QStringLiteral("std::out_of_range: drugi"));
    for (const auto &r : raporty) {
        EXPECT_EQ(r.TypBledu, TBTypBledu::TBTB_Silent);
        EXPECT_TRUE(r.Opis.isEmpty());
        EXPECT_TRUE(r.EMail.isEmpty());
        EXPECT_FALSE(r.StackTrace.isEmpty());
        EXPECT_EQ(r.WersjaProgramu.Typ, 0);
        EXPECT_EQ(r.WersjaProgramu, TBugLogger::WersjaProgramu());
        EXPECT_TRUE(r.WersjaProgramu.Release);
        EXPECT_GE(r.DataBledu, przed);
        EXPECT_LE(r.DataBledu, po);
    }
}

// A flooding peer or an error repeated in a loop must not grow the queue (it
// is sent whole with the next report): the same error is counted, outside
// input once per source and cause, and the queue keeps a size bound with a
// note of what it dropped.
TEST_F(BugLoggerTest, RepeatedErrorsAreCountedAndTheQueueStaysBounded)
{
    for (int i = 0; i < 200; ++i)
        TBugLogger::ZapiszWyjatek(Rzucony(ETestowy(QStringLiteral("ten sam"))), TBTypBledu::TBTB_Silent);
    // The messages differ only in their numbers, such as "7 bajtów, pozycja 1" and "14 bajtów,
    // pozycja 2". For input from outside they count as one cause.
    for (int i = 0; i < 100; ++i) {
        const QString opis =
            QStringLiteral("Błąd danych przedmiaru: %1 bajtów, pozycja %2").arg(i * 7).arg(i);
        TBugLogger::ZapiszBladZZewnatrz(Rzucony(EBlad(opis)), QStringLiteral("kosztorys"));
    }
    // The same cause from another source gets a report of its own, and so does another cause from
    // the first source. With the repeated error and the hundred merged ones that makes four.
    TBugLogger::ZapiszBladZZewnatrz(
        Rzucony(EBlad(QStringLiteral("Błąd danych przedmiaru: 1 bajtów, pozycja 1"))),
        QStringLiteral("inny"));
    TBugLogger::ZapiszBladZZewnatrz(Rzucony(EBlad(QStringLiteral("Inna przyczyna"))),
                                    QStringLiteral("kosztorys"));
    auto raporty = TBugLogger::ZwrocRaporty();
    ASSERT_EQ(raporty.size(), 4);
    EXPECT_EQ(raporty[0].Blad, QStringLiteral("ETestowy: ten sam"));
    EXPECT_EQ(raporty[0].Licznik, 200);
    EXPECT_FALSE(raporty[0].StackTrace.isEmpty());
    EXPECT_EQ(raporty[1].Licznik, 100);
    EXPECT_EQ(raporty[1].Zrodlo, QStringLiteral("kosztorys"));
    EXPECT_TRUE(raporty[1].StackTrace.isEmpty()) << "outside input is not a fault of the program";
    EXPECT_EQ(raporty[2].Zrodlo, QStringLiteral("inny"));
    EXPECT_EQ(raporty[2].Licznik, 1);
    EXPECT_EQ(raporty[3].Blad, QStringLiteral("EBlad: Inna przyczyna"));
    // A single report is the line it always was.
    EXPECT_FALSE(ZawartoscKolejki().split('\n')[3].contains("Licznik"));

    // Distinct errors, each with a long stack, until the bound is passed many times over.
    const QString dlugi(6000, QLatin1Char('s'));
    const int ile = 100;
    for (int i = 0; i < ile; ++i) {
        // These messages also differ only in a number, but they are the program's own errors, so
        // each stays a separate report.
        TBWstepnyRaport r =
            TBugLogger::GenerujRaport(Rzucony(EBlad(QString::number(i))), TBTypBledu::TBTB_Silent);
        // With 6000 characters of stack in each, the hundred reports come to at least 600,000
        // bytes.
        r.StackTrace = dlugi;
        TBugLogger::ZapiszRaport(r);
    }
    EXPECT_LE(QFileInfo(Kolejka()).size(), TBugLogger::NajwiekszaKolejka);
    raporty = TBugLogger::ZwrocRaporty();
    ASSERT_GT(raporty.size(), 2);
    const TBWstepnyRaport &notka = raporty.front();
    EXPECT_EQ(notka.TypBledu, TBTypBledu::TBTB_Info);
    // The note is itself in the list, hence the minus one. Dropped and kept reports must add up to
    // 4 + 100 = 104; with 20 kept, for example, the note would have to say 84.
    EXPECT_EQ(notka.Pominieto + raporty.size() - 1, 4 + ile);
    EXPECT_TRUE(notka.Blad.contains(QStringLiteral("pominięto najstarsze raporty")))
        << notka.Blad.toStdString();
    // Room is made at the old end, so the latest error, number 99, is still there.
    EXPECT_EQ(raporty.back().Blad, QStringLiteral("EBlad: %1").arg(ile - 1));
}

// Our own and standard exceptions give class and message. A thrown value of another type can only
// be named by its type, and a null pointer leaves even that part empty.
TEST_F(BugLoggerTest, ReportNamesTheErrorsClass)
{
    const struct
    {
        std::exception_ptr blad;
        const char *oczekiwany;
    } tabela[] = {
        {Rzucony(EBlad(QStringLiteral("Błędny numer punktu"))), "EBlad: Błędny numer punktu"},
        {Rzucony(ETestowy(QStringLiteral("x"))), "ETestowy: x"},
        {Rzucony(std::runtime_error("zły plik")), "std::runtime_error: zły plik"},
        {Rzucony(42), "Nieznany wyjątek: int"},
        {nullptr, "Nieznany wyjątek: "},
    };
    for (const auto &w : tabela) {
        SCOPED_TRACE(WierszTabeli(tabela, w));
        const auto r = TBugLogger::GenerujRaport(w.blad, TBTypBledu::TBTB_FatalCrash);
        EXPECT_EQ(r.Blad, QString::fromUtf8(w.oczekiwany));
        EXPECT_FALSE(r.StackTrace.isEmpty()) << w.oczekiwany;
    }
    // Ours carry the stack of the throw, not of the handler.
    try {
        throw ETestowy(QStringLiteral("x"));
    } catch (const ETestowy &e) {
        // The exception recorded its stack when it was created for the throw; the report must take
        // that one over unchanged.
        EXPECT_EQ(TBugLogger::GenerujRaport(std::current_exception(), TBTypBledu::TBTB_Silent).StackTrace,
                  e.StackTrace());
    }
}

// One damaged line must not cost the readable ones. Only the bare object after the byte order mark
// and the object ending in CRLF survive; plain text, an array, a blank line and an object cut off
// in the middle are passed over.
TEST_F(BugLoggerTest, QueueReadingSkipsWhatIsNotAnObjectAndDefaultsMissingKeys)
{
    ZapiszKolejke("\xEF\xBB\xBF{}\n"
                  "to nie jest JSON\n"
                  "[1,2,3]\n"
                  "\n"
                  "{\"Blad\":\"X: y\",\"TypBledu\":4,\"DataBledu\":1700000000,\"Nieznany\":1,"
                  "\"WersjaProgramu\":{\"M1\":\"3\",\"M2\":7,\"Bit32\":true}}\r\n"
                  "{\"Opis\":");
    const auto raporty = TBugLogger::ZwrocRaporty();
    ASSERT_EQ(raporty.size(), 2);
    // An object without keys equals a default report, so a missing key means the default and not
    // an error.
    EXPECT_EQ(raporty[0], TBWstepnyRaport());
    EXPECT_TRUE(raporty[0].Blad.isEmpty());
    EXPECT_EQ(raporty[0].DataBledu, 0);
    EXPECT_FALSE(raporty[0].WersjaProgramu.Release);
    EXPECT_EQ(raporty[1].Blad, QStringLiteral("X: y"));
    // The number 4 in the file is read as this enum value, so renumbering the enum would change
    // the meaning of queues already on disk.
    EXPECT_EQ(raporty[1].TypBledu, TBTypBledu::TBTB_SendError);
    EXPECT_EQ(raporty[1].DataBledu, 1700000000);
    EXPECT_EQ(raporty[1].WersjaProgramu.M1, 0); // a string where a number belongs
    EXPECT_EQ(raporty[1].WersjaProgramu.M2, 7);
    EXPECT_TRUE(raporty[1].WersjaProgramu.Bit32);
    // A missing key reads as false here, although the running program reports true for itself.
    EXPECT_FALSE(raporty[1].WersjaProgramu.Release);
}

// The description contains a line break, a tab, quotes and a backslash. All must be escaped, since
// a raw line break would split the report in two.
TEST_F(BugLoggerTest, NonAsciiTextRoundTripsThroughAnAsciiQueue)
{
    TBWstepnyRaport r;
    r.Opis = QStringLiteral("Zażółć gęślą jaźń\nwiersz drugi\t\"cytat\" \\");
    r.Blad = QStringLiteral("EBlad: 0x0018: Nie można utworzyć katalogu '/dom/ŁÓDŹ'");
    r.StackTrace = QStringLiteral("ramka 😀 𝄞 日本");
    r.EMail = QStringLiteral("użytkownik@example.com");
    r.WersjaProgramu = TBugLogger::WersjaZTekstu(QStringLiteral("3.1.7.1542"));
    r.WersjaProgramu.Typ = 2;
    r.DataBledu = 1712345678;
    r.TypBledu = TBTypBledu::TBTB_FatalCrash;
    TBugLogger::ZapiszRaport(r);

    const QByteArray plik = ZawartoscKolejki();
    EXPECT_EQ(plik.count('\n'), 1);
    // A clear top bit in every byte means the file is pure ASCII, so it reads the same in any
    // encoding built on ASCII.
    for (const char c : plik)
        ASSERT_EQ(static_cast<unsigned char>(c) & 0x80, 0) << plik.constData();
    EXPECT_TRUE(plik.contains("Za\\u017c\\u00f3\\u0142\\u0107")) << plik.constData();
    EXPECT_TRUE(plik.contains("\\ud83d\\ude00")) << plik.constData(); // beyond the BMP: a surrogate pair
    EXPECT_TRUE(plik.contains("\\ud834\\udd1e")) << plik.constData();

    const auto raporty = TBugLogger::ZwrocRaporty();
    ASSERT_EQ(raporty.size(), 1);
    // Compares the whole report, so a field lost on the way through the file would show up too.
    EXPECT_EQ(raporty[0], r);
}

TEST_F(BugLoggerTest, ClearingLeavesAnEmptyFileAndNoFileMeansNoReports)
{
    EXPECT_TRUE(TBugLogger::ZwrocRaporty().isEmpty());
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(QFileInfo::exists(Kolejka()));
    TBugLogger::ZapiszWyjatek(EBlad(QStringLiteral("a")), TBTypBledu::TBTB_Silent);
    TBugLogger::CzyscRaporty();
    // Clearing empties the file instead of deleting it.
    EXPECT_TRUE(QFileInfo::exists(Kolejka()));
    EXPECT_EQ(QFileInfo(Kolejka()).size(), 0);
    EXPECT_TRUE(TBugLogger::ZwrocRaporty().isEmpty());
}

TEST_F(BugLoggerTest, WithoutAQueuePathWritingFailsAndNothingIsRead)
{
    TBugLogger::ZapiszWyjatek(EBlad(QStringLiteral("a")), TBTypBledu::TBTB_Silent);
    TBugLogger::UstawKolejke({});
    // Writing without a path throws, so the caller learns that the report was not kept. Reading
    // and clearing have nothing to lose and simply do nothing.
    EXPECT_THROW(TBugLogger::ZapiszWyjatek(EBlad(QStringLiteral("b")), TBTypBledu::TBTB_Silent), EBlad);
    EXPECT_TRUE(TBugLogger::ZwrocRaporty().isEmpty());
    TBugLogger::CzyscRaporty();
    // The file of the data folder was left alone.
    TBugLogger::UstawKolejke(&Kolejka);
    // The one report written at the start is still there, so the calls made without a path did not
    // fall back to the usual file.
    EXPECT_EQ(TBugLogger::ZwrocRaporty().size(), 1);
}

// Each part is read separately: "x" and "beta" give 0 without affecting their neighbours, and
// parts that are absent, as in "1.2", are 0 as well.
TEST_F(BugLoggerTest, VersionPartsThatAreNotNumbersGiveZero)
{
    const struct
    {
        const char *tekst;
        int m1, m2, m3, m4;
    } tabela[] = {
        {"3.1.7.1542", 3, 1, 7, 1542}, {"1.0.0.1", 1, 0, 0, 1}, {"2.x.5.beta", 2, 0, 5, 0},
        {"1.2", 1, 2, 0, 0},           {"", 0, 0, 0, 0},
    };
    for (const auto &w : tabela) {
        SCOPED_TRACE(WierszTabeli(tabela, w));
        const auto v = TBugLogger::WersjaZTekstu(QString::fromUtf8(w.tekst));
        // The extra parentheses keep the macro from taking the commas inside the braces as
        // argument separators.
        EXPECT_EQ((std::array{v.M1, v.M2, v.M3, v.M4}), (std::array{w.m1, w.m2, w.m3, w.m4})) << w.tekst;
    }
    EXPECT_EQ(TBugLogger::WersjaProgramu(), TBugLogger::WersjaZTekstu(QStringLiteral(WYMIARNIA_VERSION)));
    EXPECT_EQ(TBugLogger::WersjaProgramu().Bit32, sizeof(void *) == 4);
}

TEST_F(BugLoggerTest, ReportTimeIsTheLocalClockReadAsUtc)
{
    const QDateTime teraz = QDateTime::currentDateTime();
    // At one hour ahead of UTC the offset is 3600, so the moment 1700000000 is reported as
    // 1700003600. The tolerance covers a second that ticks over between the two readings.
    const qint64 oczekiwane = teraz.toSecsSinceEpoch() + teraz.offsetFromUtc();
    EXPECT_LE(std::abs(TBugLogger::Teraz() - oczekiwane), 2);
}

// --- errors nothing handled ---------------------------------------------------------

namespace {
// One list for services, dialog and recovery hook, so calls made to different objects keep their
// common order.
struct TZapisWywolan
{
    QStringList wywolania;
};

class TFalszywyLapacz : public ILapaczForm
{
public:
    // Keeps only a reference, so the list must outlive the dialog; the same holds for the
    // services.
    explicit TFalszywyLapacz(TZapisWywolan &AZapis) : _zapis(AZapis) {}
    void SetException(std::exception_ptr E) override
    {
        _zapis.wywolania << QStringLiteral("SetException ") + TBugLogger::OpiszBlad(E).Blad();
    }
    // Returns at once where a real dialog would wait for the user.
    void Wyswietl() override { _zapis.wywolania << QStringLiteral("Wyswietl"); }

private:
    TZapisWywolan &_zapis;
};

class TFalszyweUslugi : public IUslugiLapacza
{
public:
    explicit TFalszyweUslugi(TZapisWywolan &AZapis, bool AZLapaczem = true)
        : _zapis(AZapis), _zLapaczem(AZLapaczem)
    {
    }
    void PokazBlad(const QString &AKomunikat) override
    {
        _zapis.wywolania << QStringLiteral("PokazBlad ") + AKomunikat;
    }
    void UsunObslugeBledow() override { _zapis.wywolania << QStringLiteral("UsunObslugeBledow"); }
    // Returns null when built without a dialog, which is how a test plays the case that none can
    // be shown.
    std::unique_ptr<ILapaczForm> UtworzLapacz() override
    {
        _zapis.wywolania << QStringLiteral("UtworzLapacz");
        return _zLapaczem ? std::make_unique<TFalszywyLapacz>(_zapis) : nullptr;
    }

private:
    TZapisWywolan &_zapis;
    bool _zLapaczem;
};
} // namespace

// A validation error concerns the user's input and not the program: the message appears without
// its class name, the process goes on and nothing is queued. The recovery hook is installed only
// to show that it is not called.
TEST_F(BugLoggerTest, ValidationErrorOnlyShowsItsMessage)
{
    TZapisWywolan zapis;
    TBugLogger::UstawUslugi(std::make_shared<TFalszyweUslugi>(zapis));
    TBugLogger::UstawZapisKopiiAwaryjnej([&] { zapis.wywolania << QStringLiteral("kopia"); });
    TBugLogger::WyswietlKomunikatIWyslijBledy(Rzucony(EBladWalidacji(QStringLiteral("Niepoprawna liczba"))));
    EXPECT_EQ(zapis.wywolania, QStringList{QStringLiteral("PokazBlad Niepoprawna liczba")});
    EXPECT_FALSE(_kodWyjscia.has_value());
    EXPECT_FALSE(QFileInfo::exists(Kolejka()));
}

TEST_F(BugLoggerTest, UnhandledErrorSavesARecoveryCopyThenShowsTheDialogThenEnds)
{
    const struct
    {
        const char *nazwa;
        bool kopiaRzuca;
    } tabela[] = {{"kopia udana", false}, {"kopia rzuca", true}};
    for (const auto &w : tabela) {
        SCOPED_TRACE(WierszTabeli(tabela, w));
        TZapisWywolan zapis;
        // SetUp does not run between rows, so the code left by the first row would otherwise
        // satisfy the second.
        _kodWyjscia.reset();
        TBugLogger::UstawUslugi(std::make_shared<TFalszyweUslugi>(zapis));
        TBugLogger::UstawZapisKopiiAwaryjnej([&zapis, rzuca = w.kopiaRzuca] {
            zapis.wywolania << QStringLiteral("kopia");
            // A recovery copy that fails must not keep the user from seeing the error, so both
            // rows expect the same calls.
            if (rzuca)
                throw std::runtime_error("dysk pełny");
        });
        TBugLogger::WyswietlKomunikatIWyslijBledy(Rzucony(ETestowy(QStringLiteral("awaria"))));
        // Error handling is switched off first, then the copy is saved, and only after that is the
        // dialog created, given the error and shown.
        EXPECT_EQ(zapis.wywolania,
                  (QStringList{QStringLiteral("UsunObslugeBledow"), QStringLiteral("kopia"),
                               QStringLiteral("UtworzLapacz"),
                               QStringLiteral("SetException ETestowy: awaria"), QStringLiteral("Wyswietl")}))
            << w.nazwa;
        EXPECT_EQ(_kodWyjscia, 0) << w.nazwa;
        // The dialog decides about the queue; the logger adds nothing when it was shown.
        EXPECT_FALSE(QFileInfo::exists(Kolejka())) << w.nazwa;
    }
}

// With no dialog to decide about the error, the logger queues it itself as a fatal crash before
// the process ends, so it is not lost.
TEST_F(BugLoggerTest, WithoutADialogTheFatalErrorIsQueued)
{
    TZapisWywolan zapis;
    TBugLogger::UstawUslugi(std::make_shared<TFalszyweUslugi>(zapis, false));
    TBugLogger::WyswietlKomunikatIWyslijBledy(Rzucony(ETestowy(QStringLiteral("awaria"))));
    EXPECT_EQ(_kodWyjscia, 0);
    const auto raporty = TBugLogger::ZwrocRaporty();
    ASSERT_EQ(raporty.size(), 1);
    EXPECT_EQ(raporty[0].Blad, QStringLiteral("ETestowy: awaria"));
    EXPECT_EQ(raporty[0].TypBledu, TBTypBledu::TBTB_FatalCrash);
}
