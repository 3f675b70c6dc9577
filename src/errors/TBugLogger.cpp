/*
 * Turns exceptions into reports, keeps them in a queue file with one JSON object per line, and
 * ends the process after an error nothing handled. An exception is first described, then wrapped
 * in a report with version and time, and ZapiszRaport merges it into the queue under a lock file:
 * a repeat raises a count, and the oldest lines give way when the queue grows too large. The queue
 * path, the dialogs, the backup and the exit are callbacks held in one process-wide state. They
 * have to be registered beforehand; without a queue path reading gives an empty list and recording
 * throws.
 */
#include "errors/TBugLogger.h"

#include <cxxabi.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <typeinfo>
#include <vector>

using nlohmann::json;

namespace {

// What the application registered. Any member may be empty, so each is tested before it is called.
struct TStan
{
    std::shared_ptr<IUslugiLapacza> uslugi;
    std::function<void()> zapisKopii;
    std::function<void(int)> zakoncz;
    std::function<QString()> kolejka;
};

TStan &Stan()
{
    // Built on the first call, so a setter works whatever the order in which the program's other
    // statics are initialised.
    static TStan stan;
    return stan;
}

// Empty while the application has not said where its queue lives.
QString SciezkaKolejki()
{
    // Called through a copy, which stays valid even if the registered function is replaced while
    // it runs.
    const auto kolejka = Stan().kolejka;
    return kolejka ? kolejka() : QString();
}

QString Odmangluj(const char *ANazwa)
{
    if (!ANazwa)
        return {};
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter; a null result is
    // not passed to it.
    std::unique_ptr<char, void (*)(void *)> czytelna(abi::__cxa_demangle(ANazwa, nullptr, nullptr, &status),
                                                     std::free);
    // A name that cannot be demangled is shown raw rather than lost.
    return QString::fromUtf8(status == 0 && czytelna ? czytelna.get() : ANazwa);
}

// --- reading a queue line: a missing key, or one of another type, gives the empty value ---

QString Tekst(const json &AObiekt, const char *AKlucz)
{
    const auto it = AObiekt.find(AKlucz);
    if (it == AObiekt.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

// A fraction is accepted too and rounded, by default with halves to even: 2.5 gives 2, 3.5 gives
// 4.
qint64 Liczba(const json &AObiekt, const char *AKlucz)
{
    const auto it = AObiekt.find(AKlucz);
    if (it == AObiekt.end())
        return 0;
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_number_float()) {
        const double d = it->get<double>();
        // Converting a double outside the qint64 range is undefined, so the limit stays a little
        // below 2^63 (about 9.22e18). NaN, infinities and larger values end as 0.
        if (std::isfinite(d) && std::fabs(d) < 9.0e18)
            return static_cast<qint64>(std::nearbyint(d));
    }
    return 0;
}

bool Logiczna(const json &AObiekt, const char *AKlucz)
{
    const auto it = AObiekt.find(AKlucz);
    return it != AObiekt.end() && it->is_boolean() && it->get<bool>();
}

json DoJson(const TBWstepnyRaport &R)
{
    const auto &w = R.WersjaProgramu;
    // Every inner pair begins with a string, so the list becomes a JSON object and not an array.
    // The keys have to match those ZJson reads.
    json o{
        {"Opis", R.Opis.toStdString()},
        {"Blad", R.Blad.toStdString()},
        {"StackTrace", R.StackTrace.toStdString()},
        {"EMail", R.EMail.toStdString()},
        {"WersjaProgramu",
         {{"Typ", w.Typ},
          {"M1", w.M1},
          {"M2", w.M2},
          {"M3", w.M3},
          {"M4", w.M4},
          {"Release", w.Release},
          {"Bit32", w.Bit32}}},
        {"DataBledu", R.DataBledu},
        {"TypBledu", static_cast<int>(R.TypBledu)},
    };
    // Only when they say something, so a single report is the line it always was.
    if (R.Licznik > 1)
        o["Licznik"] = R.Licznik;
    if (!R.Zrodlo.isEmpty())
        o["Zrodlo"] = R.Zrodlo.toStdString();
    // A value above zero is also what makes CzyNotka take the line for the queue's note.
    if (R.Pominieto > 0)
        o["Pominieto"] = R.Pominieto;
    return o;
}

TBWstepnyRaport ZJson(const json &O)
{
    TBWstepnyRaport r;
    r.Opis = Tekst(O, "Opis");
    r.Blad = Tekst(O, "Blad");
    r.StackTrace = Tekst(O, "StackTrace");
    r.EMail = Tekst(O, "EMail");
    const auto w = O.find("WersjaProgramu");
    // Without a version object the fields keep the defaults of a new report.
    if (w != O.end() && w->is_object()) {
        r.WersjaProgramu.Typ = static_cast<int>(Liczba(*w, "Typ"));
        r.WersjaProgramu.M1 = static_cast<int>(Liczba(*w, "M1"));
        r.WersjaProgramu.M2 = static_cast<int>(Liczba(*w, "M2"));
        r.WersjaProgramu.M3 = static_cast<int>(Liczba(*w, "M3"));
        r.WersjaProgramu.M4 = static_cast<int>(Liczba(*w, "M4"));
        r.WersjaProgramu.Release = Logiczna(*w, "Release");
        r.WersjaProgramu.Bit32 = Logiczna(*w, "Bit32");
    }
    r.DataBledu = Liczba(O, "DataBledu");
    r.TypBledu = static_cast<TBTypBledu>(static_cast<int>(Liczba(O, "TypBledu")));
    // DoJson leaves out a count of 1, so a missing key reads as 0 and is raised back to 1 here.
    r.Licznik = std::max<qint64>(1, Liczba(O, "Licznik"));
    r.Zrodlo = Tekst(O, "Zrodlo");
    r.Pominieto = std::max<qint64>(0, Liczba(O, "Pominieto"));
    return r;
}

// A plain message on stderr when no application registered its dialogs.
void NaStandardoweWyjscie(const QString &ATekst)
{
    std::fprintf(stderr, "%s\n", ATekst.toLocal8Bit().constData());
}

} // namespace

// --- the report ------------------------------------------------------------------

TBWersjaProgramu TBugLogger::WersjaZTekstu(const QString &AWersja)
{
    // Missing or non-numeric parts become 0 and parts after the fourth are ignored: "1.2.3" gives
    // 1, 2, 3, 0 and "1.x.3.4.5" gives 1, 0, 3, 4.
    const QStringList czesci = AWersja.split(QLatin1Char('.'));
    int m[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < czesci.size(); ++i) {
        bool ok = false;
        const int v = czesci[i].trimmed().toInt(&ok);
        m[i] = ok ? v : 0;
    }
    TBWersjaProgramu w;
    w.M1 = m[0];
    w.M2 = m[1];
    w.M3 = m[2];
    w.M4 = m[3];
    w.Release = true;
    w.Bit32 = sizeof(void *) == 4;
    return w;
}

TBWersjaProgramu TBugLogger::WersjaProgramu()
{
#ifdef WYMIARNIA_VERSION
    static const TBWersjaProgramu wersja = WersjaZTekstu(QStringLiteral(WYMIARNIA_VERSION));
#else
    static const TBWersjaProgramu wersja = WersjaZTekstu(QString());
#endif
    return wersja;
}

qint64 TBugLogger::Teraz()
{
    // The local wall clock is relabelled as UTC before counting seconds. At 12:00 in a UTC+2 zone
    // the result stands for 12:00 UTC, 7200 more than the real epoch time, so it must be shown as
    // UTC to give the local hour back.
    const QDateTime lokalny = QDateTime::currentDateTime();
    return QDateTime(lokalny.date(), lokalny.time(), Qt::UTC).toSecsSinceEpoch();
}

TOpisBledu TBugLogger::OpiszBlad(const std::exception &E)
{
    if (const auto *nasz = dynamic_cast<const EBlad *>(&E))
        return {nasz->NazwaKlasy(), nasz->Komunikat(), nasz->StackTrace()};
    // typeid on a reference to a polymorphic class names the thrown class, not std::exception. The
    // stack is taken here, during the description, not at the throw.
    return {Odmangluj(typeid(E).name()), QString::fromUtf8(E.what()), ZrzucStos(2)};
}

TOpisBledu TBugLogger::OpiszBlad(std::exception_ptr E)
{
    if (!E)
        return {QCoreApplication::translate("TBugLogger", "Nieznany wyjątek"), QString(), ZrzucStos(2)};
    // An exception_ptr cannot be inspected directly; it has to be thrown again for the handlers to
    // sort it by type. A thrown int ends in the last handler, with "int" as its message.
    try {
        std::rethrow_exception(E);
    } catch (const std::exception &e) {
        return OpiszBlad(e);
    } catch (...) {
        // Something that is not an exception class at all (a thrown int, say).
        return {QCoreApplication::translate("TBugLogger", "Nieznany wyjątek"),
                Odmangluj(abi::__cxa_current_exception_type() ? abi::__cxa_current_exception_type()->name()
                                                              : nullptr),
                ZrzucStos(2)};
    }
}

namespace {
// A report made by the logger itself: no description, no e-mail, product code 0.
TBWstepnyRaport RaportZOpisu(const TOpisBledu &AOpis, TBTypBledu ATypBledu)
{
    TBWstepnyRaport r;
    r.Blad = AOpis.Blad();
    r.StackTrace = AOpis.StackTrace;
    r.WersjaProgramu = TBugLogger::WersjaProgramu();
    // Changes this report's copy only; the version cached in WersjaProgramu keeps its value.
    r.WersjaProgramu.Typ = 0;
    r.DataBledu = TBugLogger::Teraz();
    r.TypBledu = ATypBledu;
    return r;
}
} // namespace

TBWstepnyRaport TBugLogger::GenerujRaport(const std::exception &E, TBTypBledu ATypBledu)
{
    return RaportZOpisu(OpiszBlad(E), ATypBledu);
}

TBWstepnyRaport TBugLogger::GenerujRaport(std::exception_ptr E, TBTypBledu ATypBledu)
{
    return RaportZOpisu(OpiszBlad(E), ATypBledu);
}

// --- the queue -------------------------------------------------------------------

std::string TBugLogger::DoLinii(const TBWstepnyRaport &ARaport)
{
    // ensure_ascii: the queue holds ASCII only, characters beyond it as \uXXXX
    // (surrogate pairs beyond the BMP).
    return DoJson(ARaport).dump(-1, ' ', true, json::error_handler_t::replace);
}

// Never throws on malformed text: the parser is told to return a discarded value instead. On false
// ORaport is left as it was.
bool TBugLogger::ZLinii(const std::string &ALinia, TBWstepnyRaport &ORaport)
{
    const json o = json::parse(ALinia, nullptr, false);
    if (o.is_discarded() || !o.is_object())
        return false;
    ORaport = ZJson(o);
    return true;
}

namespace {
// The queue's own note, at its head, counting the reports dropped from it.
bool CzyNotka(const TBWstepnyRaport &R)
{
    return R.Pominieto > 0;
}

// Whether two reports are the same error. For outside input the source and the
// message with its numbers left out; otherwise everything but time and count.
QString BezLiczb(const QString &ATekst)
{
    // Each run of digits becomes one #, whatever its length: "port 80, try 3" and "port 8080, try
    // 12" both give "port #, try #".
    static const QRegularExpression liczby(QStringLiteral("[0-9]+"));
    return QString(ATekst).replace(liczby, QStringLiteral("#"));
}

bool TenSamBlad(const TBWstepnyRaport &A, const TBWstepnyRaport &B)
{
    if (A.Zrodlo != B.Zrodlo || A.TypBledu != B.TypBledu)
        return false;
    // The stack, the description and the version do not count here, so a peer repeating one fault
    // with changing numbers fills a single line.
    if (!A.Zrodlo.isEmpty())
        return BezLiczb(A.Blad) == BezLiczb(B.Blad);
    return A.Blad == B.Blad && A.StackTrace == B.StackTrace && A.Opis == B.Opis && A.EMail == B.EMail &&
           A.WersjaProgramu == B.WersjaProgramu && A.Pominieto == B.Pominieto;
}

// The limit is in UTF-16 units and the marker comes on top of it. Shortening an already shortened
// text gives the same text again.
QString Skrocony(const QString &ATekst)
{
    if (ATekst.size() <= TBugLogger::NajdluzszyTekst)
        return ATekst;
    return ATekst.left(TBugLogger::NajdluzszyTekst) + QStringLiteral("\n[...]");
}
} // namespace

void TBugLogger::ZapiszRaport(const TBWstepnyRaport &ARaport)
{
    const QString sciezka = SciezkaKolejki();
    if (sciezka.isEmpty())
        throw EBlad(QCoreApplication::translate(
            "TBugLogger", "Nie można zapisać raportu błędu: nie wskazano pliku kolejki raportów"));
    // Two windows may record at once: the queue is read, changed and replaced whole
    // by one of them at a time.
    QLockFile blokada(sciezka + QStringLiteral(".lock"));
    // A lock file older than 10 seconds counts as abandoned and may be broken; otherwise the
    // holder is waited for up to 5 seconds. The lock is released when blokada goes out of scope,
    // also when something below throws.
    blokada.setStaleLockTime(10000);
    if (!blokada.tryLock(5000))
        throw EBlad(QCoreApplication::translate(
                        "TBugLogger", "Nie można zapisać raportu błędu w pliku '%1': plik jest zajęty")
                        .arg(sciezka));

    TBWstepnyRaport nowy = ARaport;
    // Shortened before the comparison: stored reports were shortened as well, and a full text
    // would not match its stored form.
    nowy.Blad = Skrocony(nowy.Blad);
    nowy.StackTrace = Skrocony(nowy.StackTrace);
    nowy.Opis = Skrocony(nowy.Opis);
    // Read only once the lock is held, because ZwrocRaporty takes no lock itself.
    QList<TBWstepnyRaport> raporty = ZwrocRaporty();
    bool policzony = false;
    for (TBWstepnyRaport &r : raporty)
        if (!CzyNotka(r) && TenSamBlad(r, nowy)) {
            // The matching report keeps its place in the queue. A count brought by the new report
            // is added whole: 3 stored and 2 new give 5.
            r.Licznik += std::max<qint64>(1, nowy.Licznik);
            r.DataBledu = nowy.DataBledu;
            policzony = true;
            break;
        }
    if (!policzony)
        raporty.append(nowy);

    std::vector<std::string> linie;
    TBWstepnyRaport notka;
    for (const TBWstepnyRaport &r : raporty) {
        if (CzyNotka(r))
            notka = r;
        else
            linie.push_back(DoLinii(r) + '\n');
    }
    // Sizes are in bytes, newline included, as DoLinii gives ASCII only.
    qint64 razem = 0;
    for (const std::string &l : linie)
        razem += qint64(l.size());
    // The oldest go first; the newest report always stays.
    size_t pierwszy = 0;
    // Worked out again on each round, since the note is absent until the first drop and its text
    // changes with the number; the 1 is its newline.
    const auto notkaBajty = [&] { return notka.Pominieto > 0 ? qint64(DoLinii(notka).size()) + 1 : 0; };
    // At least one line stays, even if it alone exceeds the limit. With lines of 400, 500 and 300
    // bytes, a limit of 900 and a note of 100, dropping the first leaves 800 + 100, which fits,
    // and the loop stops.
    while (pierwszy + 1 < linie.size() && razem + notkaBajty() > NajwiekszaKolejka) {
        razem -= qint64(linie[pierwszy].size());
        ++pierwszy;
        // A note already in the queue goes on counting: after 3 earlier drops the next one makes
        // it 4.
        if (notka.Pominieto == 0) {
            notka = TBWstepnyRaport();
            notka.WersjaProgramu = WersjaProgramu();
            notka.TypBledu = TBTypBledu::TBTB_Info;
        }
        ++notka.Pominieto;
        notka.DataBledu = Teraz();
        notka.Blad = QCoreApplication::translate(
                         "TBugLogger", "Kolejka raportów: pominięto najstarsze raporty (%1), aby kolejka nie "
                                       "przekroczyła %2 KB")
                         .arg(notka.Pominieto)
                         .arg(NajwiekszaKolejka / 1024);
    }

    QByteArray tekst;
    if (notka.Pominieto > 0)
        tekst += QByteArray::fromStdString(DoLinii(notka)) + '\n';
    for (size_t i = pierwszy; i < linie.size(); ++i)
        tekst += QByteArray::fromStdString(linie[i]);
    // Replaced whole, never left half written; not forced to the disk on every
    // report (a flooding peer would make that thousands of flushes).
    QTemporaryFile plik(sciezka + QStringLiteral(".XXXXXX"));
    // The conditions run in this order: the data has to be out of the buffer before the rename
    // makes it the queue. The temporary file lies beside the queue, since a rename cannot cross
    // file systems.
    if (!plik.open() || plik.write(tekst) != tekst.size() || !plik.flush() ||
        std::rename(QFile::encodeName(plik.fileName()).constData(), QFile::encodeName(sciezka).constData()) !=
            0)
        throw EBlad(
            QCoreApplication::translate("TBugLogger", "Nie można zapisać raportu błędu w pliku '%1': %2")
                .arg(sciezka, plik.errorString()));
    // The file now bears the queue's name, so nothing is left to remove. On failure the flag is
    // still set and the destructor deletes the temporary file.
    plik.setAutoRemove(false);
}

void TBugLogger::ZapiszBladZZewnatrz(std::exception_ptr E, const QString &AZrodlo)
{
    TBWstepnyRaport r = GenerujRaport(E, TBTypBledu::TBTB_Silent);
    r.StackTrace.clear();
    // A source that is not empty switches TenSamBlad to the comparison without numbers, so it has
    // to be set before the report is recorded.
    r.Zrodlo = AZrodlo;
    ZapiszRaport(r);
}

void TBugLogger::ZapiszWyjatek(const std::exception &E, TBTypBledu ATypBledu)
{
    ZapiszRaport(GenerujRaport(E, ATypBledu));
}

void TBugLogger::ZapiszWyjatek(std::exception_ptr E, TBTypBledu ATypBledu)
{
    ZapiszRaport(GenerujRaport(E, ATypBledu));
}

// No path or no file gives an empty list; a file that cannot be opened throws. Lines that do not
// parse are skipped, and as ZapiszRaport rewrites the queue from this list, they leave the file
// with the next record.
QList<TBWstepnyRaport> TBugLogger::ZwrocRaporty()
{
    QList<TBWstepnyRaport> raporty;
    const QString sciezka = SciezkaKolejki();
    if (sciezka.isEmpty())
        return raporty;
    QFile plik(sciezka);
    if (!plik.exists())
        return raporty;
    if (!plik.open(QIODevice::ReadOnly))
        throw EBlad(
            QCoreApplication::translate("TBugLogger", "Nie można odczytać raportów błędów z pliku '%1': %2")
                .arg(plik.fileName(), plik.errorString()));
    QByteArray dane = plik.readAll();
    if (dane.startsWith("\xEF\xBB\xBF"))
        dane.remove(0, 3);
    // The piece after the final newline is empty, does not parse and so adds no report.
    for (QByteArray linia : dane.split('\n')) {
        if (linia.endsWith('\r'))
            linia.chop(1);
        TBWstepnyRaport r;
        if (ZLinii(linia.toStdString(), r))
            raporty.append(r);
    }
    return raporty;
}

void TBugLogger::CzyscRaporty()
{
    const QString sciezka = SciezkaKolejki();
    if (sciezka.isEmpty())
        return;
    QFile plik(sciezka);
    // Opening with Truncate does all the work: the file stays, with zero length.
    if (!plik.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EBlad(
            QCoreApplication::translate("TBugLogger", "Nie można wyczyścić pliku raportów błędów '%1': %2")
                .arg(plik.fileName(), plik.errorString()));
}

// --- errors nothing handled --------------------------------------------------------

void TBugLogger::UstawKolejke(std::function<QString()> AKolejka)
{
    // The function is asked for the path on every use, twice within one ZapiszRaport, so it has to
    // give the same answer throughout a record.
    Stan().kolejka = std::move(AKolejka);
}

void TBugLogger::UstawUslugi(std::shared_ptr<IUslugiLapacza> AUslugi)
{
    Stan().uslugi = std::move(AUslugi);
}

void TBugLogger::UstawZapisKopiiAwaryjnej(std::function<void()> AZapis)
{
    Stan().zapisKopii = std::move(AZapis);
}

void TBugLogger::UstawZakonczenieProcesu(std::function<void(int)> AZakoncz)
{
    Stan().zakoncz = std::move(AZakoncz);
}

void TBugLogger::ZakonczProces(int AKod)
{
    // A registered function replaces the exit entirely. If it returns, so does this method, and
    // callers must allow for that.
    if (Stan().zakoncz) {
        Stan().zakoncz(AKod);
        return;
    }
    // At once, without destructors: the program's state is not trusted any more.
    std::_Exit(AKod);
}

// A validation error only shows its message and the program goes on. Everything else, a null
// pointer included, goes through backup, dialog or queue, and then the end of the process.
void TBugLogger::WyswietlKomunikatIWyslijBledy(std::exception_ptr E)
{
    // The copy keeps the services alive to the end, even if others are registered meanwhile.
    const std::shared_ptr<IUslugiLapacza> uslugi = Stan().uslugi;
    try {
        if (E)
            std::rethrow_exception(E);
    } catch (const EBladWalidacji &walidacja) {
        if (uslugi)
            uslugi->PokazBlad(walidacja.Komunikat());
        else
            NaStandardoweWyjscie(walidacja.Komunikat());
        return;
    } catch (...) {
    }

    // Done ahead of the backup and the dialog, both of which may fail in their turn.
    if (uslugi)
        uslugi->UsunObslugeBledow();

    // The last chance to keep the user's work; its own failure must not hide the error.
    if (const auto zapis = Stan().zapisKopii) {
        try {
            zapis();
        } catch (...) {
        }
    }

    // Set only after Wyswietl has returned, so missing services, a null form and an exception on
    // the way all lead to the fallback below.
    bool pokazany = false;
    try {
        if (std::unique_ptr<ILapaczForm> forma = uslugi ? uslugi->UtworzLapacz() : nullptr) {
            forma->SetException(E);
            forma->Wyswietl();
            pokazany = true;
        }
    } catch (...) {
    }
    if (!pokazany) {
        // No dialog could be shown: keep the report for the next one that sends.
        const TOpisBledu opis = OpiszBlad(E);
        // Printed before recording, which throws when there is no queue path or the file is
        // locked; the message is then out already.
        NaStandardoweWyjscie(opis.Blad());
        try {
            ZapiszWyjatek(E, TBTypBledu::TBTB_FatalCrash);
        } catch (...) {
        }
    }
    // The exit code is 0 even though an error led here.
    ZakonczProces(0);
}
