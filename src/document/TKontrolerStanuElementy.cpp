// The controller's file commands (new drawing from a picture, opening and
// saving a project) and its element commands (tools, deleting, renaming,
// colours, subtraction, copy and paste).
#include "document/IPresenterKontrolera.h"
#include "document/TArkusz.h"
#include "document/TKontrolerStanu.h"
#include "document/TZmianaDokumentu.h"
#include "drawing/editors/TFabrykaEdytorow.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "persistence/NaglowekObrazu.h"
#include "persistence/PlikiRobocze.h"
#include "persistence/PlikiTekstowe.h"
#include "persistence/TOpcjeWymiarni.h"
#include "persistence/TPaths.h"
#include "persistence/TWczytywaczStanu.h"
#include "persistence/TWmr.h"
#include "persistence/TZapisywaczStanu.h"
#include "render/DuzyObraz.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPolygonF>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Straightening reads 32-bit pixels. The picture is taken by value and
// dropped as soon as the converted one exists: a big scan never stays in
// memory twice.
QImage Bitmapa32(QImage AObraz)
{
    const auto f = AObraz.format();
    if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied)
        return AObraz;
    const auto cel = AObraz.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    QImage wynik = NowyDuzyObraz(AObraz.size(), cel);
    if (wynik.isNull())
        return std::move(AObraz).convertToFormat(cel);
    {
        QPainter p(&wynik);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, AObraz);
    }
    AObraz = QImage();
    return wynik;
}

// Qt refuses to decode anything bigger than its allocation limit (128 MB by
// default) and reports it as a damaged file. The limit is process-wide, so it
// is raised only around one decoding, on the thread that loads pictures, and
// put back afterwards.
class TLimitDekodowania
{
public:
    explicit TLimitDekodowania(int AMegabajty) : _poprzedni(QImageReader::allocationLimit())
    {
        // 0 means no limit at all: leave it so.
        if (_poprzedni != 0 && AMegabajty > _poprzedni)
            QImageReader::setAllocationLimit(AMegabajty);
    }
    ~TLimitDekodowania() { QImageReader::setAllocationLimit(_poprzedni); }
    TLimitDekodowania(const TLimitDekodowania &) = delete;
    TLimitDekodowania &operator=(const TLimitDekodowania &) = delete;

private:
    const int _poprzedni;
};

// The picture decoded into 32-bit pixels, or an error naming it (AOpis:
// "'plan.jpg'", or "z projektu 'plan.wmr'" for the project it came from). Its kind and size are read from
// the header first: a picture too big is refused before anything is decoded,
// and a JPEG cut short before it would decode as grey.
TNaglowekObrazu SprawdzObraz(const QString &ASciezka, const QString &AOpis)
{
    const QString obraz = QStringLiteral("Obraz ") + AOpis;
    QFile plik(ASciezka);
    if (!plik.open(QIODevice::ReadOnly))
        throw EBlad(QCoreApplication::translate("TKontrolerStanuElementy", "Nie można otworzyć obrazu %1: %2")
                        .arg(AOpis, plik.errorString()));
    const qint64 dlugosc = plik.size();
    // Mapped, not read: only the pages looked at are ever loaded.
    const uchar *mapa = dlugosc > 0 ? plik.map(0, dlugosc) : nullptr;
    const char *dane = reinterpret_cast<const char *>(mapa);
    const size_t dostepne = mapa ? size_t(dlugosc) : 0;
    TNaglowekObrazu naglowek = CzytajNaglowekObrazu(dane, dostepne);
    if (naglowek.Stan == TNaglowekObrazu::ZaMalo)
        naglowek.Stan = dostepne == 0 ? TNaglowekObrazu::NieObraz : TNaglowekObrazu::Uszkodzony;
    if (const QString powod = PowodOdmowyObrazu(naglowek, obraz); !powod.isEmpty())
        throw EBlad(powod);
    if (naglowek.Rodzaj == TRO_Jpeg && !CzyJpegKompletny(dane, dostepne, naglowek))
        throw EBlad(
            QCoreApplication::translate("TKontrolerStanuElementy",
                                        "%1 jest uszkodzony: plik JPEG urywa się przed końcem obrazu.")
                .arg(obraz));
    if (naglowek.Rodzaj == TRO_Bmp && !CzyBmpKompletny(dane, dostepne, naglowek))
        throw EBlad(QCoreApplication::translate(
                        "TKontrolerStanuElementy",
                        "%1 jest uszkodzony: plik BMP jest krótszy, niż zapowiada jego nagłówek.")
                        .arg(obraz));
    if (mapa)
        plik.unmap(const_cast<uchar *>(mapa));
    plik.close();
    return naglowek;
}

// With APoOrientacji the picture is turned as its EXIF orientation says (a
// phone's upright portrait is stored lying on its side), as every photo viewer
// shows it; OObrocony then tells whether it was turned. A project's picture is
// taken as stored: it was stored upright, and one from before stays as it was
// measured.
QImage WczytajBitmape(const QString &ASciezka, const QString &AOpis, bool APoOrientacji = false,
                      bool *OObrocony = nullptr)
{
    if (OObrocony)
        *OObrocony = false;
    const QString obraz = QStringLiteral("Obraz ") + AOpis;
    const TNaglowekObrazu naglowek = SprawdzObraz(ASciezka, AOpis);
    QImageReader czytnik(ASciezka);
    czytnik.setAutoTransform(APoOrientacji);
    const QSize rozmiar = czytnik.size();
    if (!rozmiar.isValid() || rozmiar.isEmpty())
        throw EBlad(QCoreApplication::translate("TKontrolerStanuElementy",
                                                "Nie można odczytać rozmiaru obrazu %1: %2")
                        .arg(AOpis, czytnik.errorString()));
    const qint64 piksele = qint64(rozmiar.width()) * rozmiar.height();
    if (piksele > NajwiecejPikseliObrazu)
        throw EBlad(PowodOdmowyObrazu(naglowek, obraz));
    // 8 bytes a pixel: the decoder's own image is at most that (16 bits a
    // channel), or a smaller one together with its 32-bit conversion.
    const qint64 megabajty = (piksele * 8 + (qint64(1) << 20) - 1) >> 20;
    // The pixels go straight into memory on large pages when the decoder
    // says beforehand what it will give (a JPEG does); otherwise it makes its
    // own image.
    const QImage::Format format = czytnik.imageFormat();
    // A picture to be turned is turned into an image of its own: memory
    // laid out for it beforehand would only be dropped.
    const bool obrot = APoOrientacji && czytnik.transformation() != QImageIOHandler::TransformationNone;
    QImage wynik = !obrot && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32)
                       ? NowyDuzyObraz(rozmiar, format)
                       : QImage();
    bool przeczytany = false;
    {
        TLimitDekodowania limit(static_cast<int>(megabajty));
        przeczytany = czytnik.read(&wynik);
    }
    if (!przeczytany || wynik.isNull())
        throw EBlad(QCoreApplication::translate("TKontrolerStanuElementy", "Nie można wczytać obrazu %1: %2")
                        .arg(AOpis, czytnik.errorString()));
    if (OObrocony)
        *OObrocony = APoOrientacji && czytnik.transformation() != QImageIOHandler::TransformationNone;
    return Bitmapa32(std::move(wynik));
}

// The picture as shown, written as a fresh file among the picture copies, in
// the format its name ends with: what a project keeps of a photo that had to
// be turned, so that the project never depends on the orientation tag (nor
// does anything that reads the picture's size from its header). A JPEG is
// written again at a quality that leaves nothing visible to the eye.
std::unique_ptr<TPlikZBlokada> ZapiszObrazTymczasowo(const QImage &AObraz, const QString &ARozszerzenie,
                                                     const QString &AOpis)
{
    const QString folder = FolderPlikowTymczasowych();
    const QString sciezka =
        folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + ARozszerzenie;
    const QString rozszerzenie = ARozszerzenie.toLower();
    const bool jpeg = rozszerzenie == QStringLiteral(".jpg") || rozszerzenie == QStringLiteral(".jpeg");
    QImageWriter pisarz(sciezka, jpeg ? QByteArray("jpg") : rozszerzenie.mid(1).toLatin1());
    if (jpeg)
        pisarz.setQuality(95);
    if (!pisarz.write(AObraz)) {
        const QString blad = pisarz.errorString();
        QFile::remove(sciezka);
        throw EBlad(QCoreApplication::translate("TKontrolerStanuElementy",
                                                "Nie można zapisać obróconego obrazu %1: %2")
                        .arg(AOpis, blad));
    }
    try {
        return TPlikZBlokada::Przenies(sciezka, folder, ARozszerzenie);
    } catch (...) {
        QFile::remove(sciezka);
        throw;
    }
}

QString OpisObrazu(const QString &ASciezka)
{
    return QStringLiteral("'%1'").arg(ASciezka);
}

// Pre-order walk: a plan, then its children.
void Zbierz(const TElementPlaszczyzna &APlan, std::vector<TElement *> &OWynik)
{
    for (TElement *e : APlan.Podelementy()) {
        OWynik.push_back(e);
        if (auto *plan = JakoPlan(e))
            Zbierz(*plan, OWynik);
    }
}

QString NazwaElementu(const TElement *AElement)
{
    return AElement ? AElement->ZwrocNazwe() : QString();
}

// White for no element.
std::uint32_t KolorElementu(const TElement *AElement)
{
    return AElement ? TKontrolerStanu::KolorOkna(AElement->Kolor()) : 0xFFFFFFu;
}

bool CzyWewnatrz(const TElement *AElement, const TElement *APrzodek)
{
    for (const TElement *e = AElement; e; e = e->Rodzic())
        if (e == APrzodek)
            return true;
    return false;
}

} // namespace

// ------------------------------------------------------------------ files

std::unique_ptr<TPlikZBlokada> TKontrolerStanu::KopiujObrazTymczasowo(const QString &AZrodlo)
{
    return TPlikZBlokada::Kopia(AZrodlo, FolderPlikowTymczasowych(), TObrazek::Rozszerzenie(AZrodlo));
}

void TKontrolerStanu::UsunObrazTymczasowy()
{
    _obrazTymczasowy.reset();
}

std::unique_ptr<TPlikZBlokada> TKontrolerStanu::PrzygotujObrazArkusza(const QString &ASciezka, QImage &OObraz,
                                                                      bool &OJpg)
{
    bool obrocony = false;
    OObraz = WczytajBitmape(ASciezka, OpisObrazu(ASciezka), true, &obrocony);
    std::unique_ptr<TPlikZBlokada> kopia;
    if (obrocony) {
        // A turned photo is kept as shown, and shown as kept: the drawing
        // holds the very pixels the project will hold, so nothing measured on
        // them moves when the project is opened again.
        kopia = ZapiszObrazTymczasowo(OObraz, TObrazek::Rozszerzenie(ASciezka), OpisObrazu(ASciezka));
        OObraz = QImage();
        OObraz = WczytajBitmape(kopia->Sciezka(), OpisObrazu(ASciezka));
    } else {
        kopia = KopiujObrazTymczasowo(ASciezka);
    }
    OJpg = TObrazek::Rozszerzenie(ASciezka).toLower() == QStringLiteral(".jpg");
    return kopia;
}

QImage TKontrolerStanu::WczytajObrazArkusza(const QString &ASciezka)
{
    return WczytajBitmape(ASciezka, OpisObrazu(ASciezka));
}

void TKontrolerStanu::WczytajObraz(const QString &ASciezka)
{
    QImage obraz;
    bool jpg = false;
    // The new copy is made before the old one goes: a failure here leaves the
    // open drawing able to save itself.
    std::unique_ptr<TPlikZBlokada> kopia = PrzygotujObrazArkusza(ASciezka, obraz, jpg);
    AnulujTworzenie();
    UtworzRysunek(obraz);
    // The root view shares these pixels; from here on it is their only holder.
    obraz = QImage();
    _obrazek = std::make_shared<TObrazek>(ASciezka);
    _obrazJpg = jpg;
    UsunObrazTymczasowy();
    _obrazTymczasowy = std::move(kopia);
    TElement::UstawLicznikElementow(1);
    OdswiezTloOpisow();
}

void TKontrolerStanu::WczytajProjekt(const QString &ASciezka, bool ABezPikseli)
{
    std::unique_ptr<TElementPlaszczyzna> plan;
    std::unique_ptr<TPlikZBlokada> kopia;
    TFormat format = TFPNG;
    TOpisArkusza opisPierwszego;
    // The sheets after the first wait with their pictures on disk, decoded
    // when they are first shown.
    std::vector<std::unique_ptr<TArkusz>> dalsze;
    {
        // The container's working folder goes with it at the end of this block. It
        // lies beside the picture copies, so the unpacked picture becomes the copy
        // by a move: a picture of a gigabyte is written once, not twice.
        const QString folderKopii = FolderPlikowTymczasowych();
        TWmr wmr(TLimityWmr(), folderKopii);
        QString dane, bitmapa;
        // Without pixels the container still checks the picture as far as
        // its file tells (its kind, its size, whether it is whole), so the
        // same pictures are refused either way; it is not unpacked.
        wmr.Wczytaj(ASciezka, dane, bitmapa, format, ABezPikseli);
        plan = TWczytywaczStanu(CzytajPlikTekstowy(dane)).ZwrocStan();
        if (!ABezPikseli) {
            // The picture's file is a temporary one: messages name the project.
            plan->StanWidoku().Bitmapa = WczytajBitmape(
                bitmapa,
                QCoreApplication::translate("TKontrolerStanuElementy", "z projektu '%1'").arg(ASciezka));
            kopia = TPlikZBlokada::Przenies(bitmapa, folderKopii, TObrazek::Rozszerzenie(bitmapa));
        }
        const std::vector<TArkuszWmr> &arkusze = wmr.Arkusze();
        if (!arkusze.empty())
            opisPierwszego = arkusze.front().Opis;
        for (size_t i = 1; i < arkusze.size(); ++i) {
            auto a = std::make_unique<TArkusz>();
            a->Opis = arkusze[i].Opis;
            a->Plan = TWczytywaczStanu(CzytajPlikTekstowy(arkusze[i].Dane)).ZwrocStan();
            a->Plan->StanWidoku().Tryb = TrybBezczynny;
            a->Stany.push_back(&a->Plan->StanWidoku());
            a->Jpg = arkusze[i].Format == TFJPG;
            // Without pixels the sheet has its values alone.
            if (!arkusze[i].Bitmapa.isEmpty())
                a->Obraz = TPlikZBlokada::Przenies(arkusze[i].Bitmapa, folderKopii,
                                                   TObrazek::Rozszerzenie(arkusze[i].Bitmapa));
            dalsze.push_back(std::move(a));
        }
    }

    AnulujTworzenie();
    _stany.clear();
    UstawPlanGlowny(std::move(plan));
    _stany.push_back(&_planGlowny->StanWidoku());
    _planGlowny->StanWidoku().Tryb = TrybBezczynny;
    _obrazek = std::make_shared<TObrazek>(ASciezka);
    _obrazJpg = format == TFJPG;
    UsunObrazTymczasowy();
    _obrazTymczasowy = std::move(kopia);
    if (_aktywny)
        _aktywny->Opis = opisPierwszego;
    for (auto &a : dalsze) {
        a->Plan->UstawObslugeUsuniec([this](TElement *AElement) { PrzedUsunieciem(AElement); });
        _arkusze.push_back(std::move(a));
    }

    {
        // One warning for the whole file, naming the plans, instead of one
        // dialog for each bad plan.
        QStringList zle;
        IPresenterKontrolera *prezenter = std::exchange(_prezenter, nullptr);
        try {
            OdbudujPlany(_planGlowny.get(), zle);
            // Every other sheet the same way, its parts lent to the controller
            // for the while.
            for (auto &a : _arkusze) {
                if (a.get() == _aktywny)
                    continue;
                ZamienZAktywnym(*a);
                try {
                    OdbudujPlany(_planGlowny.get(), zle);
                    std::vector<TElement *> wszystkie;
                    Zbierz(*_planGlowny, wszystkie);
                    for (TElement *e : wszystkie)
                        if (dynamic_cast<TElementLinijkaObrotowa *>(e))
                            _animowane.push_back(e);
                } catch (...) {
                    ZamienZAktywnym(*a);
                    throw;
                }
                ZamienZAktywnym(*a);
            }
        } catch (...) {
            _prezenter = prezenter;
            throw;
        }
        _prezenter = prezenter;
        if (!zle.isEmpty())
            Ostrzez(TytulZlegoPlanu(), TekstPlanowBezProstokata().arg(zle.join(QStringLiteral(", "))));
    }
    OdswiezRysownik();
    // Without pixels there is nothing to fit.
    if (!ABezPikseli)
        Wysrodkuj();
    std::vector<TElement *> wszystkie;
    Zbierz(*_planGlowny, wszystkie);
    for (TElement *e : wszystkie)
        if (dynamic_cast<TElementLinijkaObrotowa *>(e))
            _animowane.push_back(e);
    TElement::UstawLicznikElementow(1);
    OdswiezTloOpisow();
}

void TKontrolerStanu::OdbudujPlany(TElementPlaszczyzna *APlan, QStringList &OZle)
{
    const bool glowny = APlan == _planGlowny.get();
    // A plan saved while it was still being drawn (a project or a recovery
    // copy made at that moment) has fewer than four corners: it stays an
    // unfinished outline, with nothing to map and nothing to warn about.
    if (!glowny && APlan->LiczbaPunktow() != 4)
        return;
    // The state saved is the state that was measured: the mapping is solved
    // from the stored corners onto the stored rectangle and nothing is worked
    // out again. Proportions taken afresh would carry every child out to the
    // parent's space and back, and values would move in their last hundredth
    // between the saving and the opening. Only a plan stored without a usable
    // rectangle gets one made.
    const TListaPunktow &prostokat = *APlan->Przeksztalcenie().Punkty();
    const bool maProstokat = prostokat.Count() == 4 && prostokat[2].X > 0 && prostokat[0].Y > 0 &&
                             std::isfinite(prostokat[2].X) && std::isfinite(prostokat[0].Y);
    bool dobry = (glowny || maProstokat) && PrzeliczPrzeksztalcenie(APlan);
    if (!glowny && maProstokat && dobry)
        // A calibration no rectangle can follow is named all the same.
        dobry = APlan->CzyProporcjeMozliwe();
    else if (!glowny)
        dobry = PrzeliczPlan(APlan, true);
    // Straightened pictures are rendered when a plan's view is opened, not
    // here: a small file holding many plans (or one whose stored rectangle is
    // huge) must not cost gigabytes before anything is shown. A plan whose
    // rectangle cannot be recomputed keeps the one it was saved with and gets
    // no picture; opening its view tells the user again.
    if (dobry)
        PrzeliczPodglad(APlan);
    else
        OZle.append(QStringLiteral("„%1”").arg(APlan->ZwrocNazwe()));
    for (TElement *e : APlan->Podelementy().Kopia())
        if (auto *plan = JakoPlan(e))
            OdbudujPlany(plan, OZle);
}

TMigawkaProjektu TKontrolerStanu::Migawka() const
{
    if (_stany.empty())
        return {};
    // Only a copy of the values of each sheet is taken here; the text is made by
    // whoever writes it.
    TMigawkaProjektu migawka;
    for (const auto &a : _arkusze) {
        const bool pokazany = a.get() == _aktywny;
        TStanWidoku &stan = pokazany ? *_stany.front() : a->Plan->StanWidoku();
        const QString obraz = pokazany ? ObrazTymczasowy() : (a->Obraz ? a->Obraz->Sciezka() : QString());
        TMigawkaProjektu arkusz(TZapisywaczStanu::Kopiuj(stan), obraz,
                                (pokazany ? _obrazJpg : a->Jpg) ? TFJPG : TFPNG);
        arkusz.UstawOpis(a->Opis);
        if (migawka.CzyPusta())
            migawka = std::move(arkusz);
        else
            migawka.DodajArkusz(std::move(arkusz));
    }
    return migawka;
}

void TKontrolerStanu::ZapiszProjekt(const QString &ASciezka)
{
    if (_stany.empty())
        return;
    Migawka().Zapisz(ASciezka);
    // Only a project actually written becomes the document's file: after a
    // failed "save as" the next save must not aim at a file that never came.
    _obrazek->UstawSciezke(ASciezka);
}

// ------------------------------------------------------------------ tools

void TKontrolerStanu::DodajPlaszczyzne()
{
    AnulujTworzenie();
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return;
    // A plan deeper than the reader accepts would make a project that cannot
    // be opened again.
    int glebokosc = 0;
    for (const TElement *e = stan->Plaszczyzna; e && e->Rodzic(); e = e->Rodzic())
        ++glebokosc;
    if (glebokosc >= TWczytywaczStanu::MaksymalneZagniezdzenie) {
        Ostrzez(TytulZlegoPlanu(), TekstZaGlebokiegoPlanu().arg(TWczytywaczStanu::MaksymalneZagniezdzenie));
        return;
    }
    auto widok = std::make_unique<TStanWidoku>();
    widok->GestoscSiatki = stan->GestoscSiatki;
    RozpocznijTworzenie(std::make_unique<TElementPlaszczyzna>(stan->Plaszczyzna, std::move(widok)));
}

void TKontrolerStanu::DodajLinijke()
{
    AnulujTworzenie();
    if (TStanWidoku *stan = AktualnyStan())
        RozpocznijTworzenie(std::make_unique<TElementLinijka>(stan->Plaszczyzna));
}

void TKontrolerStanu::DodajLinijkeH()
{
    DodajLinijkeKalibracyjna(true);
}

void TKontrolerStanu::DodajLinijkeV()
{
    DodajLinijkeKalibracyjna(false);
}

void TKontrolerStanu::DodajLinijkeKalibracyjna(bool APozioma)
{
    AnulujTworzenie();
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return;
    TElementPlaszczyzna &plan = *stan->Plaszczyzna;
    auto l = std::make_unique<TElementLinijkaKalibracyjna>(&plan);
    l->UstawWartosc(APozioma ? TPoint2(1.0f, 0.0f) : TPoint2(0.0f, 1.0f));
    l->UstawTypLinijki(APozioma ? 0 : 1);
    // The plan has one ruler per axis: a new one takes the old one's place.
    // The old one is kept until the new one is finished (the step that adds
    // it keeps it then) or cancelled (it comes back).
    _wyjmowanie = true;
    std::unique_ptr<TElementLinijkaKalibracyjna> stara = plan.WymienLinijke(APozioma, std::move(l));
    _wyjmowanie = false;
    _zastapionaLinijka = std::move(stara);
    _zastapionaPozioma = APozioma;
    EdytujNowy(APozioma ? plan.LinijkaH() : plan.LinijkaV());
}

void TKontrolerStanu::DodajProstaLamana()
{
    AnulujTworzenie();
    if (TStanWidoku *stan = AktualnyStan())
        RozpocznijTworzenie(std::make_unique<TElementProstaLamana>(stan->Plaszczyzna));
}

void TKontrolerStanu::DodajProstokat()
{
    AnulujTworzenie();
    if (TStanWidoku *stan = AktualnyStan())
        RozpocznijTworzenie(std::make_unique<TElementProstokat>(stan->Plaszczyzna));
}

void TKontrolerStanu::DodajWielokat()
{
    AnulujTworzenie();
    if (TStanWidoku *stan = AktualnyStan())
        RozpocznijTworzenie(std::make_unique<TElementWIelokat>(stan->Plaszczyzna));
}

void TKontrolerStanu::DodajObrotPoziomy()
{
    AnulujTworzenie();
    if (TStanWidoku *stan = AktualnyStan()) {
        if (TElement *l =
                RozpocznijTworzenie(std::make_unique<TElementLinijkaObrotowa>(stan->Plaszczyzna, 0)))
            _animowane.push_back(l);
    }
}

void TKontrolerStanu::DodajObrotPionowy()
{
    AnulujTworzenie();
    if (TStanWidoku *stan = AktualnyStan()) {
        if (TElement *l =
                RozpocznijTworzenie(std::make_unique<TElementLinijkaObrotowa>(stan->Plaszczyzna, 1)))
            _animowane.push_back(l);
    }
}

TElement *TKontrolerStanu::RozpocznijTworzenie(std::unique_ptr<TElement> AElement)
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan || !AElement)
        return nullptr;
    // Listed first, so that the element is owned by its plan whatever the
    // editor factory does.
    TElement *e = stan->Plaszczyzna->Podelementy().Add(std::move(AElement));
    EdytujNowy(e);
    return e;
}

void TKontrolerStanu::EdytujNowy(TElement *AElement)
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan || !AElement)
        return;
    _nowyElement = AElement;
    _kontynuowany = nullptr;
    stan->Zaznaczony = AElement;
    stan->Tryb = TrybTworzenie;
    _edytor = TFabrykaEdytorow::UtworzEdytor(*stan, AElement);
    _edytor->UstawOnAnulowano([this] { AnulujTworzenie(); });
    _edytor->UstawOnZakonczono([this] { ZakonczTworzenie(); });
    // Ctrl held while the tool starts snaps from the first point.
    if (_ctrl)
        _edytor->OnKlawiszWcisniety(KlawiszCtrl);
}

void TKontrolerStanu::AnulujTworzenie()
{
    TStanWidoku *stan = AktualnyStan();
    _kontynuowany = nullptr;
    // Every tool starts here: counting ends with it.
    _liczenie = false;
    _liczony = nullptr;
    if (TElement *e = _nowyElement) {
        _nowyElement = nullptr;
        UsunElementZ(e);
    }
    if (_zastapionaLinijka) {
        TElementPlaszczyzna *plan = JakoPlan(_zastapionaLinijka->Rodzic());
        if (plan) {
            _wyjmowanie = true;
            std::unique_ptr<TElementLinijkaKalibracyjna> inna =
                plan->WymienLinijke(_zastapionaPozioma, std::move(_zastapionaLinijka));
            _wyjmowanie = false;
        }
        _zastapionaLinijka.reset();
    }
    _edytor.reset();
    if (stan) {
        stan->Zaznaczony = nullptr;
        stan->Tryb = TrybBezczynny;
    }
    if (_prezenter)
        _prezenter->PokazZaznaczony();
}

// The list frees the element with everything it holds; its removal notice
// takes every reference to it away (PrzedUsunieciem), the ruler slots too.
void TKontrolerStanu::UsunElementZ(TElement *AElement)
{
    if (TListaElementow *lista = AElement ? AElement->Lista() : nullptr)
        lista->Remove(AElement);
}

// ------------------------------------------------------------------ element commands

TElement *TKontrolerStanu::ElementWgIndeksu(int AIndeks) const
{
    if (!_planGlowny || AIndeks < 1)
        return nullptr;
    std::vector<TElement *> wszystkie;
    Zbierz(*_planGlowny, wszystkie);
    return AIndeks <= static_cast<int>(wszystkie.size()) ? wszystkie[static_cast<size_t>(AIndeks - 1)]
                                                         : nullptr;
}

TElement *TKontrolerStanu::Zaznaczony() const
{
    return AktualnyStan() ? AktualnyStan()->Zaznaczony : nullptr;
}

std::uint32_t TKontrolerStanu::KolorOkna(std::uint32_t AArgb)
{
    return ((AArgb & 0xFFu) << 16) | (AArgb & 0xFF00u) | ((AArgb >> 16) & 0xFFu);
}

std::uint32_t TKontrolerStanu::KolorArgb(std::uint32_t AKolorOkna)
{
    return 0xFF000000u | KolorOkna(AKolorOkna);
}

QString TKontrolerStanu::ZwrocNazwe(int AIndeks) const
{
    return NazwaElementu(ElementWgIndeksu(AIndeks));
}

QString TKontrolerStanu::ZwrocNazwe() const
{
    return NazwaElementu(Zaznaczony());
}

std::uint32_t TKontrolerStanu::ZwrocKolor(int AIndeks) const
{
    return KolorElementu(ElementWgIndeksu(AIndeks));
}

std::uint32_t TKontrolerStanu::ZwrocKolor() const
{
    return KolorElementu(Zaznaczony());
}

void TKontrolerStanu::UsunElement(int AIndeks)
{
    UsunZDrzewa(ElementWgIndeksu(AIndeks));
}

void TKontrolerStanu::UsunElement()
{
    UsunZDrzewa(Zaznaczony());
}

void TKontrolerStanu::UsunZDrzewa(TElement *e)
{
    if (!e || !JakoPlan(e->Rodzic()))
        return;
    if (e == _nowyElement) {
        AnulujTworzenie();
        return;
    }
    // An element being drawn inside goes first, the way Esc would take it.
    if (_nowyElement && CzyWewnatrz(_nowyElement, e))
        AnulujTworzenie();
    TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "usunięcie"));
    // No open view may belong to a plan about to be freed.
    const bool otwarty = std::any_of(_stany.begin() + 1, _stany.end(),
                                     [&](TStanWidoku *s) { return CzyWewnatrz(s->Plaszczyzna, e); });
    if (otwarty) {
        _stany.resize(1);
        OdswiezRysownik();
    }
    // One of the rooms proposed together deleted: the next one is selected
    // and the rest stay proposed.
    TElement *nastepna = nullptr;
    if (const auto i = std::find(_propozycjePomieszczen.begin(), _propozycjePomieszczen.end(), e);
        i != _propozycjePomieszczen.end()) {
        const auto j = _propozycjePomieszczen.erase(i);
        if (!_propozycjePomieszczen.empty())
            nastepna = j == _propozycjePomieszczen.end() ? _propozycjePomieszczen.front() : *j;
        if (_propozycja == e)
            _propozycja = nastepna;
    }
    WyjmijZapisane(e);
    if (TStanWidoku *stan = AktualnyStan();
        nastepna && stan && stan->Plaszczyzna->Podelementy().Contains(nastepna)) {
        stan->Zaznaczony = nastepna;
        if (_prezenter)
            _prezenter->PokazZaznaczony();
    }
    ZaznaczZmiane();
}

void TKontrolerStanu::ZmienNazwe(int AIndeks, const QString &ANazwa)
{
    NazwijElement(ElementWgIndeksu(AIndeks), ANazwa);
}

void TKontrolerStanu::ZmienNazwe(const QString &ANazwa)
{
    NazwijElement(Zaznaczony(), ANazwa);
}

void TKontrolerStanu::NazwijElement(TElement *AElement, const QString &ANazwa)
{
    // A name of nothing but blanks names nothing in the tree, the labels or
    // the bill: the element keeps the name it has.
    if (AElement && !ANazwa.trimmed().isEmpty()) {
        TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "zmiana nazwy"));
        Dotknij(AElement);
        AElement->UstawNazwe(ANazwa);
        ZaznaczZmiane();
    }
}

void TKontrolerStanu::UstawKolor(int AIndeks, std::uint32_t AKolorOkna)
{
    KolorujElement(ElementWgIndeksu(AIndeks), AKolorOkna);
}

void TKontrolerStanu::UstawKolor(std::uint32_t AKolorOkna)
{
    KolorujElement(Zaznaczony(), AKolorOkna);
}

void TKontrolerStanu::KolorujElement(TElement *AElement, std::uint32_t AKolorOkna)
{
    if (AElement) {
        TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "zmiana koloru"));
        Dotknij(AElement);
        AElement->UstawKolor(KolorArgb(AKolorOkna));
        ZaznaczZmiane();
    }
}

void TKontrolerStanu::UstawWymiarPodany(TElement *AElement, double AMetry)
{
    if (!AElement || AElement->Rodzaj() != TRodzajElementu::Linijka)
        return;
    auto *linijka = static_cast<TElementLinijka *>(AElement);
    TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "sprawdzenie wymiaru"));
    Dotknij(linijka);
    linijka->UstawWymiarPodany(AMetry);
    ZaznaczZmiane();
}

void TKontrolerStanu::PrzelaczOdejmowanie(int AIndeks)
{
    OdwrocOdejmowanie(ElementWgIndeksu(AIndeks));
}

void TKontrolerStanu::PrzelaczOdejmowanie()
{
    OdwrocOdejmowanie(Zaznaczony());
}

void TKontrolerStanu::OdwrocOdejmowanie(TElement *AElement)
{
    if (auto *e = dynamic_cast<TElementWIelokat *>(AElement)) {
        TZakresZmiany zmiana(
            *this, e->OdejmujMnie() ? QCoreApplication::translate("TKontrolerStanu", "wyłączenie odejmowania")
                                    : QCoreApplication::translate("TKontrolerStanu", "odejmowanie"));
        Dotknij(e);
        e->UstawOdejmujMnie(!e->OdejmujMnie());
        ZaznaczZmiane();
    }
}

void TKontrolerStanu::Kopiuj(int AIndeks)
{
    if (TElement *e = ElementWgIndeksu(AIndeks))
        _schowek->OnKopiuj(e);
}

void TKontrolerStanu::Kopiuj()
{
    if (TElement *e = Zaznaczony())
        _schowek->OnKopiuj(e);
}

void TKontrolerStanu::Wklej(bool ANaKursorze)
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return;
    std::unique_ptr<TElement> kopia = _schowek->OnWklej(stan->Plaszczyzna);
    if (!kopia)
        return;
    const QString wzor = kopia->ZwrocNazwe() + QStringLiteral(" (kopia %1)");
    const TListaElementow &dzieci = stan->Plaszczyzna->Podelementy();
    int numer = 0;
    for (int n = 1; n <= 1000 && numer == 0; ++n) {
        const QString nazwa = wzor.arg(n);
        if (std::none_of(dzieci.begin(), dzieci.end(), [&](TElement *e) { return e->ZwrocNazwe() == nazwa; }))
            numer = n;
    }
    kopia->UstawNazwe(wzor.arg(numer));
    if (ANaKursorze) {
        const TPoint2 cel = stan->StanPodgladu->EkranDoObrazu(stan->StanPodgladu->PozycjaKursora);
        const TPoint2 srodek = kopia->ZwrocSrodek();
        for (int i = 0; i < kopia->LiczbaPunktow(); ++i)
            kopia->Punkty()->UstawItem(i, kopia->Punkty()->Items(i) + (cel - srodek));
    }
    TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "wklejenie"));
    ZapiszDodanie(stan->Plaszczyzna->Podelementy().Add(std::move(kopia)));
    ZaznaczZmiane();
}

// ------------------------------------------------------------------ options and small queries

void TKontrolerStanu::PrzelaczOpisy()
{
    const bool opisy = !_opcje->WyswietlajOpisy();
    _opcje->UstawWyswietlajOpisy(opisy);
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return;
    for (TElement *e : stan->Plaszczyzna->Podelementy())
        e->UstawPrzezroczystosc(opisy ? 255 : 0);
    if (stan->Zaznaczony)
        stan->Zaznaczony->UstawPrzezroczystosc(255);
}

void TKontrolerStanu::PrzelaczSiatke()
{
    _opcje->UstawWyswietlajSiatke(!_opcje->WyswietlajSiatke());
}

void TKontrolerStanu::PrzelaczRysowanieCiagle()
{
    _opcje->UstawRysujCiagle(!_opcje->RysujCiagle());
}

double TKontrolerStanu::ZwrocGestoscSiatki() const
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return 1.0;
    if (auto *plan = JakoPlan(stan->Zaznaczony))
        return plan->StanWidoku().GestoscSiatki;
    return stan->GestoscSiatki;
}

void TKontrolerStanu::UstawGestoscSiatki(double AMetry)
{
    TStanWidoku *stan = AktualnyStan();
    if (!stan)
        return;
    TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "gęstość siatki"));
    if (auto *plan = JakoPlan(stan->Zaznaczony)) {
        Dotknij(plan);
        plan->StanWidoku().GestoscSiatki = AMetry;
    } else {
        Dotknij(stan->Plaszczyzna);
        stan->GestoscSiatki = AMetry;
    }
}

double TKontrolerStanu::ZwrocWartoscLinijki() const
{
    const auto *l = dynamic_cast<const TElementLinijkaKalibracyjna *>(Zaznaczony());
    if (!l)
        return 0.0;
    const double v = l->TypLinijki() == 0 ? l->Wartosc().X : l->Wartosc().Y;
    return std::nearbyint(v * 100.0) / 100.0;
}

void TKontrolerStanu::OnTick()
{
    if (TElement *e = Zaznaczony(); e && e->Przezroczystosc() < 255)
        e->UstawPrzezroczystosc(static_cast<std::uint8_t>(std::min(255, e->Przezroczystosc() + 20)));
    for (TElement *e : _animowane)
        e->KrokAnimacji();
}

// ------------------------------------------------------------------ selecting from the tree

void TKontrolerStanu::ZaznaczElement(TElement *AElement)
{
    if (!AktualnyStan() || !AElement || AElement == _planGlowny.get())
        return;
    // An unfinished element's editor belongs to the view that may close.
    if (_nowyElement && _nowyElement != AElement)
        AnulujTworzenie();
    TStanWidoku *stan = AktualnyStan();
    if (!stan->Plaszczyzna->Podelementy().Contains(AElement) || JakoPlan(AElement)) {
        std::vector<TElementPlaszczyzna *> droga;
        for (TElementPlaszczyzna *p = JakoPlan(AElement) ? JakoPlan(AElement) : AElement->PlanPrzestrzeni();
             p && p != _planGlowny.get(); p = p->PlanPrzestrzeni())
            droga.insert(droga.begin(), p);
        _stany.resize(1);
        OdswiezRysownik();
        for (TElementPlaszczyzna *p : droga)
            ProstujPlan(p);
        stan = AktualnyStan();
    }
    // A plan that could not be opened leaves its element unselected.
    stan->Zaznaczony = AElement->PlanPrzestrzeni() == stan->Plaszczyzna ? AElement : nullptr;
    if (_prezenter)
        _prezenter->PokazZaznaczony();
}

double TKontrolerStanu::DlugoscLamanej(const TElement *AElement)
{
    const auto *lamana = dynamic_cast<const TElementProstaLamana *>(AElement);
    return lamana ? lamana->ZwrocObwod() : 0.0;
}

// ------------------------------------------------------------------ figures measured outside their plan

TElementPlaszczyzna *TKontrolerStanu::PlanObejmujacy(const TElement &AElement) const
{
    const TElementPlaszczyzna *plan = AElement.PlanPrzestrzeni();
    if (!plan || AElement.LiczbaPunktow() == 0 || AElement.Rodzaj() == TRodzajElementu::Plan)
        return nullptr;
    for (TElement *e : plan->Elementy()) {
        TElementPlaszczyzna *wewnetrzny = JakoPlan(e);
        if (!wewnetrzny || wewnetrzny->LiczbaPunktow() != 4)
            continue;
        QPolygonF obrys;
        for (const TPoint2 &p : *wewnetrzny->Punkty())
            obrys << QPointF(p.X, p.Y);
        const TListaPunktow &punkty = *AElement.Punkty();
        if (std::all_of(punkty.begin(), punkty.end(), [&](const TPoint2 &p) {
                return obrys.containsPoint(QPointF(p.X, p.Y), Qt::OddEvenFill);
            }))
            return wewnetrzny;
    }
    return nullptr;
}

TElement *TKontrolerStanu::PrzeniesDoPlanu(TElement *AElement, TElementPlaszczyzna *APlan)
{
    if (!AElement || !APlan || !AElement->Lista() || APlan->LiczbaPunktow() != 4 ||
        AElement->Rodzaj() == TRodzajElementu::Plan ||
        APlan->PlanPrzestrzeni() != AElement->PlanPrzestrzeni())
        return nullptr;
    std::unique_ptr<TElement> nowy;
    if (auto *prostokat = dynamic_cast<TElementProstokat *>(AElement)) {
        // Perspective keeps no right angles: the outline goes over as it is.
        auto wielokat = std::make_unique<TElementWIelokat>(APlan);
        *wielokat->Punkty() = *prostokat->Punkty();
        wielokat->UstawNazwe(prostokat->ZwrocNazwe());
        wielokat->UstawKolor(prostokat->Kolor());
        wielokat->UstawPrzezroczystosc(prostokat->Przezroczystosc());
        wielokat->UstawOdejmujMnie(prostokat->OdejmujMnie());
        wielokat->PrzejmijWymiaryPochodne(*prostokat);
        nowy = std::move(wielokat);
    } else {
        // Everything else through its stored form, the clipboard's way, without
        // touching the user's clipboard.
        TKontrolerKopiowania kopia;
        kopia.OnKopiuj(AElement);
        nowy = kopia.OnWklej(APlan);
    }
    if (!nowy)
        return nullptr;
    try {
        APlan->Przeksztalcenie().ZAnaBWmiejscu(*nowy->Punkty());
    } catch (const EBlad &) {
        return nullptr;
    }
    TZakresZmiany zmiana(*this, QCoreApplication::translate("TKontrolerStanu", "przeniesienie do planu"));
    TElement *wynik = nullptr;
    if (auto *linijka = dynamic_cast<TElementLinijkaKalibracyjna *>(nowy.get())) {
        // Levelled along its axis in the plan, like every ruler there.
        TListaPunktow &p = *linijka->Punkty();
        if (p.Count() >= 2)
            p.UstawItem(1, linijka->TypLinijki() == 0 ? TPoint2(p[1].X, p[0].Y) : TPoint2(p[0].X, p[1].Y));
        const bool pozioma = linijka->TypLinijki() == 0;
        (void)nowy.release();
        WymienLinijkeZapisane(APlan, pozioma, std::unique_ptr<TElementLinijkaKalibracyjna>(linijka));
        wynik = linijka;
    } else {
        wynik = APlan->Podelementy().Add(std::move(nowy));
        ZapiszDodanie(wynik);
    }
    WyjmijZapisane(AElement);
    ZaznaczZmiane();
    return wynik;
}
