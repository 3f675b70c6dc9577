// Stand-in for the estimating program: it joins the estimate link with the
// profile "pOlvo", publishes the bill from a JSON file, the bill tab's caption
// and the estimate's name, and applies what it is sent:
//   {"KOMENDA": 0}  publishes the bill again;
//   {"KOMENDA": 1, "PozycjaIdent", "ObmiarIdent", "LiniaIdent", "LiniaPodstawa", "LiniaOpis"}
//                   inserts a line into the measurement set ObmiarIdent, right after
//                   the line whose Ident is LiniaIdent - 1 (at the start of the set
//                   for 0, at its end when there is no such line), with the value of
//                   the expression, recomputes the set's total and publishes the bill.
// Every command received is printed as "komenda: <text>" on standard output.
// Lines typed on standard input change what is published:
//   obmiar <text> | nazwa <text> | przedmiar <file> | koniec
//
// Usage: kosztorys_zastepczy [--grupa G] [--nazwa N] [--obmiar O] PRZEDMIAR.json
#include "estimate/link/StaleLacza.h"
#include "estimate/link/TObiektLacza.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

// One stream serves the whole process, created on the first call, so lines printed from the
// command handler, the loader and main share one buffer and keep their order.
QTextStream &Wyjscie()
{
    static QTextStream s(stdout);
    return s;
}

void Wypisz(const QString &ATekst)
{
    // Qt::endl flushes as well as ending the line. Without the flush, a program reading this
    // output through a pipe could wait for text still held in the buffer while the event loop runs
    // on.
    Wyjscie() << ATekst << Qt::endl;
}

// ------------------------------------------------------------------ a value expression

// "2,50*3+1.5" and the like: numbers with a decimal comma or point, + - * /
// and brackets. Empty when it is not such an expression.
class TWyrazenie
{
public:
    explicit TWyrazenie(const QString &ATekst) : _t(ATekst) {}

    // Evaluates by recursive descent: Suma calls Iloczyn, which calls Czynnik, and all three move
    // the same cursor _i forward. Nothing rewinds it, so an object is good for one evaluation.
    std::optional<double> Wartosc()
    {
        const std::optional<double> w = Suma();
        // Text left over means the whole thing is refused: "2,50 m" stops at the space with 2.5
        // already read and still gives an empty result. Spaces are not skipped, so "2 + 3" is
        // refused too.
        if (!w || _i != _t.size())
            return std::nullopt;
        return w;
    }

private:
    // Adds up products from left to right, so "10-4-3" becomes 6 and then 3. It stops without an
    // error at a character it does not know, which lets Czynnik find the closing bracket there.
    std::optional<double> Suma()
    {
        std::optional<double> w = Iloczyn();
        while (w && _i < _t.size() && (_t[_i] == u'+' || _t[_i] == u'-')) {
            const bool plus = _t[_i++] == u'+';
            const std::optional<double> b = Iloczyn();
            if (!b)
                return std::nullopt;
            w = plus ? *w + *b : *w - *b;
        }
        return w;
    }
    // Being one level below Suma gives * and / their precedence: in "2,50*3+1.5" this takes 2.5 *
    // 3 = 7.5 and stops at the plus, then Suma adds 1.5 and gets 9.
    std::optional<double> Iloczyn()
    {
        std::optional<double> w = Czynnik();
        while (w && _i < _t.size() && (_t[_i] == u'*' || _t[_i] == u'/')) {
            const bool razy = _t[_i++] == u'*';
            const std::optional<double> b = Czynnik();
            // Division by zero makes the whole expression empty, so no infinity can reach the bill
            // as a value.
            if (!b || (!razy && *b == 0))
                return std::nullopt;
            w = razy ? *w * *b : *w / *b;
        }
        return w;
    }
    std::optional<double> Czynnik()
    {
        if (_i >= _t.size())
            return std::nullopt;
        // The sign applies to one factor and may be repeated, so "2*-3" gives -6 and "--2" gives
        // 2.
        if (_t[_i] == u'-') {
            ++_i;
            const std::optional<double> w = Czynnik();
            return w ? std::optional<double>(-*w) : std::nullopt;
        }
        if (_t[_i] == u'(') {
            ++_i;
            const std::optional<double> w = Suma();
            // The inner sum ends at the first character it cannot use, and that must be the
            // closing bracket: "(1+2" is refused.
            if (!w || _i >= _t.size() || _t[_i] != u')')
                return std::nullopt;
            ++_i;
            return w;
        }
        const qsizetype start = _i;
        while (_i < _t.size() && (_t[_i].isDigit() || _t[_i] == u',' || _t[_i] == u'.'))
            ++_i;
        bool ok = false;
        const double w = _t.mid(start, _i - start).replace(u',', u'.').toDouble(&ok);
        return ok ? std::optional<double>(w) : std::nullopt;
    }

    QString _t;
    qsizetype _i = 0;
};

// The form in which values are written into the bill: two decimals and a comma, so 7.5 becomes
// "7,50". ZTekstu reads it back.
QString Liczba(double AWartosc)
{
    return QString::number(AWartosc, 'f', 2).replace(u'.', u',');
}

// Accepts a JSON number or text with a comma or point. A missing or unreadable value counts as 0
// in a total.
double ZTekstu(const QJsonValue &AWartosc)
{
    if (AWartosc.isDouble())
        return AWartosc.toDouble();
    return AWartosc.toString().replace(u',', u'.').toDouble();
}

// ------------------------------------------------------------------ the bill

class TKosztorys
{
public:
    // Only a reference is kept, so the link object must outlive this one; main declares it first
    // for that reason.
    explicit TKosztorys(TObiektLacza &AObiekt) : _obiekt(AObiekt) {}

    // Fails only when the file cannot be opened, and then the previous bill stays in place.
    // Content that is not a JSON object still loads and is published, but leaves an empty tree, in
    // which no measurement set can be found.
    bool Wczytaj(const QString &APlik)
    {
        QFile f(APlik);
        if (!f.open(QIODevice::ReadOnly)) {
            Wypisz(QStringLiteral("błąd: nie można otworzyć %1").arg(APlik));
            return false;
        }
        // Published exactly as read: a damaged file is what a damaged estimate sends.
        _bajty = f.readAll();
        const QJsonDocument d = QJsonDocument::fromJson(_bajty);
        _przedmiar = d.isObject() ? d.object() : QJsonObject();
        // NajwiekszaLinia only ever raises this number, so it has to start from zero for each
        // file.
        _maksLinia = 0;
        if (d.isObject())
            NajwiekszaLinia(_przedmiar.value(QLatin1String("dzieci")).toArray());
        Publikuj();
        return true;
    }

    // Sends the bytes, not the tree, so whoever changes _przedmiar must rebuild _bajty before
    // calling this.
    void Publikuj() { _obiekt.UstawStrumien(QStringLiteral("przedmiar"), _bajty); }

    void Komenda(const QString &ATekst)
    {
        Wypisz(QStringLiteral("komenda: ") + ATekst);
        const QJsonObject k = QJsonDocument::fromJson(ATekst.toUtf8()).object();
        // Text that is not a JSON object, or has no numeric KOMENDA, gives -1 and ends in the
        // default branch. A plain toInt() would give 0 and pass for the command to publish.
        switch (k.value(QLatin1String("KOMENDA")).toInt(-1)) {
        case 0:
            Publikuj();
            break;
        case 1:
            if (!WstawLinie(k))
                Wypisz(QStringLiteral("błąd: nie ma zbioru obmiarów %1")
                           .arg(k.value(QLatin1String("ObmiarIdent")).toInt()));
            // The bill as it stands either way: a set removed in the meantime
            // then disappears from the other side's grid too.
            Publikuj();
            break;
        default:
            Wypisz(QStringLiteral("błąd: nieznana komenda"));
        }
    }

private:
    // Goes through every set at every depth, because new line numbers must be unique in the whole
    // bill and not just within one set.
    void NajwiekszaLinia(const QJsonArray &AElementy)
    {
        for (const QJsonValue &e : AElementy) {
            for (const QJsonValue &o : e.toObject().value(QLatin1String("Obmiary")).toArray())
                for (const QJsonValue &l : o.toObject().value(QLatin1String("linie")).toArray())
                    _maksLinia = std::max(_maksLinia, l.toObject().value(QLatin1String("Ident")).toInt());
            NajwiekszaLinia(e.toObject().value(QLatin1String("dzieci")).toArray());
        }
    }

    // Walks the tree and changes the set with that Ident; QJsonObject is a
    // value, so every level is written back on the way up.
    bool WstawWElementach(QJsonArray &AElementy, const QJsonObject &AKomenda)
    {
        const int obmiar = AKomenda.value(QLatin1String("ObmiarIdent")).toInt(-1);
        for (qsizetype i = 0; i < AElementy.size(); ++i) {
            QJsonObject e = AElementy[i].toObject();
            QJsonArray obmiary = e.value(QLatin1String("Obmiary")).toArray();
            for (qsizetype j = 0; j < obmiary.size(); ++j) {
                QJsonObject o = obmiary[j].toObject();
                // The two defaults differ on purpose of the comparison: a command without
                // ObmiarIdent (-1) cannot match a set without Ident (-2).
                if (o.value(QLatin1String("Ident")).toInt(-2) != obmiar)
                    continue;
                WstawDoZbioru(o, AKomenda);
                obmiary[j] = o;
                e.insert(QLatin1String("Obmiary"), obmiary);
                AElementy[i] = e;
                return true;
            }
            QJsonArray dzieci = e.value(QLatin1String("dzieci")).toArray();
            if (WstawWElementach(dzieci, AKomenda)) {
                e.insert(QLatin1String("dzieci"), dzieci);
                AElementy[i] = e;
                return true;
            }
        }
        return false;
    }

    void WstawDoZbioru(QJsonObject &AZbior, const QJsonObject &AKomenda)
    {
        QJsonArray linie = AZbior.value(QLatin1String("linie")).toArray();
        const int po = AKomenda.value(QLatin1String("LiniaIdent")).toInt() - 1;
        qsizetype miejsce = po < 0 ? 0 : linie.size();
        for (qsizetype i = 0; i < linie.size(); ++i)
            if (po >= 0 && linie[i].toObject().value(QLatin1String("Ident")).toInt() == po)
                miejsce = i + 1;
        const QString wyrazenie = AKomenda.value(QLatin1String("LiniaOpis")).toString();
        // An expression that cannot be evaluated does not stop the insertion: the line keeps its
        // text and gets the value 0.
        const double wartosc = TWyrazenie(wyrazenie).Wartosc().value_or(0);
        QJsonObject linia;
        linia.insert(QLatin1String("Podstawa"), AKomenda.value(QLatin1String("LiniaPodstawa")).toString());
        linia.insert(QLatin1String("Lin"), wyrazenie);
        linia.insert(QLatin1String("Wartosc"), Liczba(wartosc));
        linia.insert(QLatin1String("JM"), AZbior.value(QLatin1String("JM")).toString());
        // Raised before use: if the highest number in the bill is 7, the new line gets 8.
        linia.insert(QLatin1String("Ident"), ++_maksLinia);
        linie.insert(miejsce, linia);
        // The total is summed from the rounded texts, so it agrees with the lines as shown: two
        // lines of 1/3 are stored as "0,33" each and give "0,66", not "0,67".
        double razem = 0;
        for (const QJsonValue &l : linie)
            razem += ZTekstu(l.toObject().value(QLatin1String("Wartosc")));
        AZbior.insert(QLatin1String("linie"), linie);
        AZbior.insert(QLatin1String("Razem"), Liczba(razem));
    }

    // Works on a copy of the top-level array, so when no set matches, both the tree and the bytes
    // stay untouched. On success the bytes are rebuilt from the tree and no longer repeat the
    // file's own layout.
    bool WstawLinie(const QJsonObject &AKomenda)
    {
        QJsonArray dzieci = _przedmiar.value(QLatin1String("dzieci")).toArray();
        if (!WstawWElementach(dzieci, AKomenda))
            return false;
        _przedmiar.insert(QLatin1String("dzieci"), dzieci);
        _bajty = QJsonDocument(_przedmiar).toJson(QJsonDocument::Compact);
        return true;
    }

    TObiektLacza &_obiekt;
    // The bill as published: the file's content until the first insertion, the serialised tree
    // after it.
    QByteArray _bajty;
    QJsonObject _przedmiar;
    // Highest line Ident seen or given out since the file was loaded.
    int _maksLinia = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kosztorys_zastepczy"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zastępczy program kosztorysowy dla łącza Wymiarni."));
    parser.addHelpOption();
    const QCommandLineOption grupa(QStringLiteral("grupa"), QStringLiteral("Grupa profilu."),
                                   QStringLiteral("grupa"), QString(lacze::DomyslnaGrupa));
    const QCommandLineOption nazwa(QStringLiteral("nazwa"), QStringLiteral("Nazwa kosztorysu."),
                                   QStringLiteral("nazwa"));
    const QCommandLineOption obmiar(QStringLiteral("obmiar"), QStringLiteral("Napis zakładki przedmiaru."),
                                    QStringLiteral("napis"), QStringLiteral("Przedmiar robót"));
    parser.addOptions({grupa, nazwa, obmiar});
    parser.addPositionalArgument(QStringLiteral("przedmiar"), QStringLiteral("Plik JSON z przedmiarem."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString plik = parser.positionalArguments().constFirst();

    QDBusConnection magistrala = QDBusConnection::sessionBus();
    if (!magistrala.isConnected()) {
        Wypisz(QStringLiteral("błąd: brak magistrali sesji D-Bus"));
        return 1;
    }
    TObiektLacza obiekt(QStringLiteral("mOlvo"), QString(lacze::ProfilKosztorysu), parser.value(grupa));
    TKosztorys kosztorys(obiekt);
    // Texts under other names are ignored. The handler holds kosztorys by reference, so both must
    // live until the event loop ends.
    obiekt.UstawOnTekst([&kosztorys](const QString &ANazwa, const QString &AWartosc, const QString &) {
        if (ANazwa == lacze::ZasobKomenda)
            kosztorys.Komenda(AWartosc);
    });
    // The bill, caption and name are set before anything is registered on the bus, so a peer that
    // finds the service finds them filled in.
    if (!kosztorys.Wczytaj(plik))
        return 1;
    obiekt.UstawTekst(QString(lacze::ZasobObmiar), parser.value(obmiar));
    // Without --nazwa the file name stands in, less its last suffix: "dom.json" gives "dom".
    obiekt.UstawTekst(QString(lacze::ZasobNazwaKosztorysu),
                      parser.isSet(nazwa) ? parser.value(nazwa) : QFileInfo(plik).completeBaseName());

    // The process number keeps the names of several running copies apart.
    const QString nazwaMagistrali =
        QStringLiteral("%1.k%2").arg(lacze::PrefiksNazwy).arg(QCoreApplication::applicationPid());
    // The object goes first: once the service name appears on the bus, there is already something
    // to answer at its path.
    if (!magistrala.registerObject(QString(lacze::SciezkaObiektu), &obiekt,
                                   QDBusConnection::ExportScriptableSlots |
                                       QDBusConnection::ExportScriptableSignals) ||
        !magistrala.registerService(nazwaMagistrali)) {
        Wypisz(QStringLiteral("błąd: nie można zająć nazwy %1").arg(nazwaMagistrali));
        return 1;
    }
    // Printed only after both registrations succeed, so whoever started the program can wait for
    // this line and take the bus name from it.
    Wypisz(QStringLiteral("gotowy %1").arg(nazwaMagistrali));

    // Changes typed on standard input, one a line.
    QSocketNotifier wejscie(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&wejscie, &QSocketNotifier::activated, &app, [&] {
        char bufor[4096];
        const ssize_t n = ::read(STDIN_FILENO, bufor, sizeof bufor);
        if (n <= 0) {
            // Standard input closed: the program goes on with what it has.
            wejscie.setEnabled(false);
            return;
        }
        // A read may end in the middle of a line. The rest is kept between calls, so "naz"
        // followed by "wa Dom\n" is still one command.
        static QByteArray reszta;
        reszta.append(bufor, n);
        qsizetype koniec;
        // One read may also bring several lines, and each complete one is handled before
        // returning.
        while ((koniec = reszta.indexOf('\n')) >= 0) {
            const QString linia = QString::fromUtf8(reszta.left(koniec)).trimmed();
            reszta.remove(0, koniec + 1);
            const QString polecenie = linia.section(u' ', 0, 0);
            // Everything after the first space, so names and paths may contain spaces themselves.
            const QString argument = linia.section(u' ', 1);
            if (polecenie == QLatin1String("obmiar"))
                obiekt.UstawTekst(QString(lacze::ZasobObmiar), argument);
            else if (polecenie == QLatin1String("nazwa"))
                obiekt.UstawTekst(QString(lacze::ZasobNazwaKosztorysu), argument);
            else if (polecenie == QLatin1String("przedmiar"))
                kosztorys.Wczytaj(argument);
            else if (polecenie == QLatin1String("koniec"))
                QCoreApplication::quit();
            else if (!polecenie.isEmpty())
                Wypisz(QStringLiteral("błąd: nieznane polecenie %1").arg(polecenie));
            // Comes after the command has run, so a reader can use it to tell when the line has
            // been dealt with.
            Wypisz(QStringLiteral("ok %1").arg(polecenie));
        }
    });
    return app.exec();
}
