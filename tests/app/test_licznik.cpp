// A count as the user makes it: the tool's clicks, a marker moved and taken
// away, undo, counting on later, the project saved and opened again, the
// exported table and a drop on the bill, with the unit check of szt.
#include "WidokTestowy.h"

#include "app/TNod.h"
#include "common/Fixtury.h"
#include "drawing/elements/TElementLicznik.h"
#include "drawing/view/TStanWidoku.h"
#include "reports/Zestawienie.h"

#include <QUndoStack>

#include <cmath>

#include <nlohmann/json.hpp>

using namespace fixtury;

namespace {

class Licznik : public TestPrezentera
{
protected:
    void SetUp() override
    {
        TestPrezentera::SetUp();
        ASSERT_TRUE(
            p->Otworz(ZapiszObraz(QStringLiteral("rzut.png"), 1200, 900, qRgb(230, 225, 210)), false));
    }

    TPoint2 Ekran(TPoint2 AObraz) const
    {
        return k.AktualnyStan()->StanPodgladu->ObrazDoEkranu(AObraz, false);
    }
    void Klik(TPoint2 AObraz, std::uint8_t APrzycisk = PrzyciskLewy)
    {
        const TPoint2 e = Ekran(AObraz);
        k.OnMouseMove(e);
        k.OnMouseDown(e, APrzycisk);
        k.OnMouseUp(e, APrzycisk);
    }
    void Przeciagnij(TPoint2 AOd, TPoint2 ADo)
    {
        const TPoint2 a = Ekran(AOd), b = Ekran(ADo);
        k.OnMouseMove(a);
        k.OnMouseDown(a, PrzyciskLewy);
        for (int i = 1; i <= 4; ++i)
            k.OnMouseMove(a + (b - a) * (i / 4.0));
        k.OnMouseUp(b, PrzyciskLewy);
    }
    // The markers where the clicks put them, within the screen-to-picture
    // rounding of a click.
    static ::testing::AssertionResult Znaczniki(const TElement &AElement,
                                                const std::vector<TPoint2> &AOczekiwane)
    {
        if (AElement.LiczbaPunktow() != static_cast<int>(AOczekiwane.size()))
            return ::testing::AssertionFailure() << AElement.LiczbaPunktow() << " znaczników";
        for (int i = 0; i < AElement.LiczbaPunktow(); ++i) {
            const TPoint2 a = AElement.Punkty()->Items(i), b = AOczekiwane[static_cast<size_t>(i)];
            if (std::fabs(a.X - b.X) > 0.01f || std::fabs(a.Y - b.Y) > 0.01f)
                return ::testing::AssertionFailure() << "znacznik " << i << ": " << a.X << ", " << a.Y;
        }
        return ::testing::AssertionSuccess();
    }
    // The only count of the root plan, or null.
    TElementLicznik *JedynyLicznik(TKontrolerStanu &AK) const
    {
        TElementLicznik *wynik = nullptr;
        for (TElement *e : AK.PlanGlowny()->Podelementy())
            if (auto *l = dynamic_cast<TElementLicznik *>(e)) {
                EXPECT_EQ(wynik, nullptr);
                wynik = l;
            }
        return wynik;
    }
    QString TekstWiersza(const TElement *AElement)
    {
        const PNod nod = p->ZnajdzNodElementu(AElement);
        return nod ? TekstyWiersza(*nod).PoleDlugosc : QStringLiteral("(brak wiersza)");
    }
};

// Seven doors: far enough apart that no marker's reach covers another.
const std::vector<TPoint2> Drzwi = {{100, 100}, {300, 120}, {500, 140}, {700, 160},
                                    {900, 180}, {300, 500}, {600, 520}};

} // namespace

TEST_F(Licznik, SiedemDrzwiPrzesunieteUsunieteCofnieteZapisaneIWyslane)
{
    p->DodajLicznik();
    EXPECT_TRUE(p->CzyDodawanyLicznik());
    EXPECT_TRUE(p->PodpowiedzRysowania().startsWith(QStringLiteral("Licznik")));
    const int krokiPrzed = k.StosZmian().count();
    for (const TPoint2 &d : Drzwi)
        Klik(d);
    TElementLicznik *licznik = JedynyLicznik(k);
    ASSERT_NE(licznik, nullptr);
    EXPECT_TRUE(Znaczniki(*licznik, Drzwi));
    // Every marker its own step: the first one lists the count.
    EXPECT_EQ(k.StosZmian().count() - krokiPrzed, 7);
    EXPECT_EQ(TekstWiersza(licznik), QStringLiteral("7 szt."));
    // The picture has no calibration: a count needs none.
    EXPECT_FALSE(k.PlanGlowny()->CzyZwymiarowana());

    // The right button on a marker takes it away; away from the markers it
    // ends the counting, and the next clicks do not count.
    Klik(Drzwi[4], PrzyciskPrawy);
    EXPECT_EQ(licznik->Liczba(), 6);
    EXPECT_EQ(TekstWiersza(licznik), QStringLiteral("6 szt."));
    Klik({1100, 800}, PrzyciskPrawy);
    EXPECT_FALSE(p->CzyDodawanyLicznik());
    Klik({1000, 700});
    EXPECT_EQ(licznik->Liczba(), 6);

    // Moved by its marker once selected, in one step.
    k.ZaznaczElement(licznik);
    const int krokiRuchu = k.StosZmian().count();
    Przeciagnij(Drzwi[1], {320, 200});
    std::vector<TPoint2> przesuniete = Drzwi;
    przesuniete.erase(przesuniete.begin() + 4);
    przesuniete[1] = {320, 200};
    EXPECT_TRUE(Znaczniki(*licznik, przesuniete));
    EXPECT_EQ(k.StosZmian().count() - krokiRuchu, 1);
    // The Delete key over a marker takes that marker only; elsewhere it is
    // not the marker's.
    k.OnMouseMove(Ekran({1100, 850}));
    EXPECT_FALSE(p->UsunZnacznikPodKursorem());
    k.OnMouseMove(Ekran(Drzwi[6]));
    EXPECT_TRUE(p->UsunZnacznikPodKursorem());
    EXPECT_EQ(licznik->Liczba(), 5);

    // Undone step by step: the marker deleted, the move, the marker taken
    // away by the right button, each back in its place.
    p->Cofnij();
    p->Cofnij();
    p->Cofnij();
    EXPECT_TRUE(Znaczniki(*licznik, Drzwi));
    EXPECT_EQ(TekstWiersza(licznik), QStringLiteral("7 szt."));

    // Counting on later adds to the same count; Esc ends it.
    k.ZaznaczElement(licznik);
    ASSERT_TRUE(p->CzyMoznaLiczycDalej(false));
    p->LiczDalej(false);
    Klik({1000, 600});
    EXPECT_EQ(licznik->Liczba(), 8);
    EXPECT_EQ(JedynyLicznik(k), licznik);
    k.OnKeyDown(KlawiszEsc, false);
    EXPECT_FALSE(p->CzyDodawanyLicznik());
    p->Cofnij();
    EXPECT_TRUE(Znaczniki(*licznik, Drzwi));
    k.ZaznaczElement(licznik);
    k.ZmienNazwe(QStringLiteral("Drzwi wewnętrzne"));
    k.UstawKolor(TKontrolerStanu::KolorOkna(0xFF123456u));

    // Saved and opened again: the same markers, name and colour, and the
    // same row in the exported table.
    widok.PlikDoZapisu = pliki.filePath(QStringLiteral("drzwi.wmr"));
    ASSERT_TRUE(p->ZapiszJako());
    ASSERT_TRUE(p->CzekajNaZapisy());
    const auto otwarty = Otworz(widok.PlikDoZapisu);
    TElementLicznik *wczytany = JedynyLicznik(*otwarty);
    ASSERT_NE(wczytany, nullptr);
    EXPECT_TRUE(Znaczniki(*wczytany, Drzwi));
    EXPECT_EQ(wczytany->ZwrocNazwe(), QStringLiteral("Drzwi wewnętrzne"));
    EXPECT_EQ(wczytany->Kolor(), 0xFF123456u);

    for (TKontrolerStanu *kontroler : {&k, otwarty.get()}) {
        const TZestawienie z = Zestawienie(*kontroler->PlanGlowny());
        const auto w = std::find_if(z.begin(), z.end(), [](const TWierszZestawienia &AW) {
            return AW.Rodzaj == TRodzajElementu::Licznik;
        });
        ASSERT_NE(w, z.end());
        EXPECT_EQ(w->Wartosc, 7.0);
        EXPECT_EQ(w->Jednostka, QStringLiteral("szt."));
        EXPECT_EQ(w->Opis, QStringLiteral("7"));
        EXPECT_FALSE(w->Niepewnosc);
        const QString csv = QString::fromUtf8(ZestawienieCSV(z));
        EXPECT_TRUE(csv.contains(QStringLiteral(";Licznik;Drzwi wewnętrzne;7,00;7;;;szt.;")))
            << csv.toStdString();
        const auto json = nlohmann::json::parse(ZestawienieJSON(z, QStringLiteral("p")).toStdString());
        bool jest = false;
        for (const auto &e : json["elementy"])
            if (e["rodzaj"] == "Licznik") {
                jest = true;
                EXPECT_EQ(e["wartosc"], 7.0);
                EXPECT_EQ(e["jednostka"], "szt.");
                EXPECT_TRUE(e["niepewnosc"].is_null());
            }
        EXPECT_TRUE(jest);
    }

    // Dropped by its value line on a position in szt.: seven pieces go, no
    // question asked. On a position in m2 the unit check asks; cancelled,
    // nothing goes.
    p->WczytajPrzedmiar(QStringLiteral(
        R"({"dzieci":[{"Typ":"P","Lp":"1","Podstawa":"","Opis":"Drzwi","Ident":10,)"
        R"("Obmiary":[{"Ident":100,"Opis":"","JM":"szt.","Razem":"0,00","linie":[]}],"dzieci":[]},)"
        R"({"Typ":"P","Lp":"2","Podstawa":"","Opis":"Posadzki","Ident":11,)"
        R"("Obmiary":[{"Ident":101,"Opis":"","JM":"m2","Razem":"0,00","linie":[]}],"dzieci":[]}]})"));
    const PNod nod = p->ZnajdzNodElementu(licznik);
    ASSERT_TRUE(nod);
    widok.Zaznaczone = {nod->Id()};
    p->WstawDoPrzedmiaru(1, TNW_Pole);
    EXPECT_TRUE(widok.Zadania.empty());
    ASSERT_EQ(widok.Komendy.size(), 1);
    const auto komenda = nlohmann::json::parse(widok.Komendy[0].toStdString());
    EXPECT_EQ(komenda["LiniaOpis"], "7");
    EXPECT_EQ(komenda["LiniaPodstawa"], "Drzwi wewnętrzne");
    EXPECT_EQ(komenda["PozycjaIdent"], 10);

    widok.Komendy.clear();
    widok.OdpowiedziZadan = {101};
    p->WstawDoPrzedmiaru(3, TNW_Pole);
    ASSERT_EQ(widok.Zadania.size(), 1u);
    EXPECT_TRUE(widok.Zadania[0].Instrukcja.contains(QStringLiteral("szt.")))
        << widok.Zadania[0].Instrukcja.toStdString();
    EXPECT_TRUE(widok.Komendy.isEmpty());
}

// The last marker taken away takes the count with it, in the same step;
// undo brings back the very count.
TEST_F(Licznik, OstatniZnacznikZabieraLicznik)
{
    p->DodajLicznik();
    Klik({400, 400});
    TElementLicznik *licznik = JedynyLicznik(k);
    ASSERT_NE(licznik, nullptr);
    Klik({400, 400}, PrzyciskPrawy);
    EXPECT_EQ(JedynyLicznik(k), nullptr);
    EXPECT_EQ(p->ZnajdzNodElementu(licznik), nullptr);
    // Still counting: the next click starts a new count.
    EXPECT_TRUE(p->CzyDodawanyLicznik());
    k.OnKeyDown(KlawiszEnter, false);
    EXPECT_FALSE(p->CzyDodawanyLicznik());
    p->Cofnij();
    EXPECT_EQ(JedynyLicznik(k), licznik);
    EXPECT_EQ(licznik->Liczba(), 1);
    // Another tool ends the counting.
    // A double click while counting counts; it asks for no name.
    p->DodajLicznik();
    const int pytan = widok.PytanONazwe;
    Klik({800, 800});
    k.OnDblClick();
    EXPECT_EQ(widok.PytanONazwe, pytan);
    // Another tool ends the counting.
    p->DodajLinijke();
    EXPECT_FALSE(p->CzyDodawanyLicznik());
}
