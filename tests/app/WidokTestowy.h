#pragma once
// A main window for presenter tests: it records what the presenter asked for,
// keeps the tree's rows, focus and top row the way the real tree does (an id
// that names no row changes nothing), and answers prompts and dialogs from
// the test's queues of answers.
#include "app/IMainView.h"
#include "app/TPresenterMain.h"
#include "common/TestKontrolera.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class TWidokTestowy : public IMainView
{
public:
    struct TKomunikat
    {
        TRodzajKomunikatu Rodzaj;
        QString Naglowek;
        QString Tekst;
    };

    void UpdateControls() override { ++Odswiezen; }
    void WyswietlPopupMenuPlaszczyzny() override { ++Menu; }
    void ZapytajOSzerokoscLinijki() override {}
    void ZapytajOWysokoscLinijki() override {}
    void ZapytajOElement(const QStringList &ALista) override { Listy.push_back(ALista); }
    void ZapytajONazweIKolor(bool) override { ++PytanONazwe; }

    void WypelnijDrzewo(const TListaNodow &ANody) override
    {
        ++Wypelnien;
        Wiersze.clear();
        for (const PNod &n : ANody)
            Wiersze.push_back(Wiersz(n));
        Ids = ZbierzIds();
        FocusNod = nullptr;
        Top = Ids.empty() ? -1 : Ids.front();
    }
    void WstawWiersz(const INod *ARodzic, int AIndeks, const PNod &ANod) override
    {
        ++Wstawien;
        std::vector<TWierszTestowy> *lista = &Wiersze;
        if (ARodzic) {
            TWierszTestowy *r = Znajdz(Wiersze, ARodzic);
            ASSERT_NE(r, nullptr) << "a row under a node that has none";
            lista = &r->Dzieci;
        }
        ASSERT_TRUE(AIndeks >= 0 && AIndeks <= static_cast<int>(lista->size()));
        lista->insert(lista->begin() + AIndeks, Wiersz(ANod));
        Ids = ZbierzIds();
    }
    void UsunWiersz(const INod &ANod) override
    {
        ++Usuniec;
        // As the tree view does, a focused row that goes hands the focus to
        // the row after it, else the one before, else its parent.
        const INod *focus = FocusNod;
        if (focus && (focus == &ANod || Znajdz(Znajdz(Wiersze, &ANod)->Dzieci, focus)))
            FocusNod = Nastepca(Wiersze, nullptr, &ANod);
        EXPECT_TRUE(Usun(Wiersze, &ANod)) << "no row to remove";
        Ids = ZbierzIds();
    }
    void OdswiezWiersz(const INod &ANod) override
    {
        ++OdswiezonychWierszy;
        TWierszTestowy *r = Znajdz(Wiersze, &ANod);
        ASSERT_NE(r, nullptr) << "no row to refresh";
        r->Teksty = TekstyWiersza(ANod);
        r->Sigma = ANod.Niepewnosc();
    }
    QList<int> ZwrocZaznaczoneNody() override { return Zaznaczone; }
    // Ids are read from the rows' nodes when asked, as the window does.
    int ZwrocTopNode() override { return Top; }
    void UstawTopNode(int ANod) override
    {
        if (ZbierzIds().contains(ANod))
            Top = ANod;
    }
    int ZwrocFocusedNode() override { return Focus(); }
    void UstawFocusedNode(int AFocused) override
    {
        if (const INod *n = ZnajdzId(Wiersze, AFocused))
            FocusNod = n;
    }
    // The focused row's id as it is now; -1 when none.
    int Focus() const { return FocusNod ? FocusNod->Id() : -1; }
    void UwidocznijFocusowany() override { ++Uwidocznien; }

    void PrzesunKursor(int AX, int AY) override { Kursory.push_back({AX, AY}); }
    void SetCursor(Qt::CursorShape ACursor) override
    {
        StosKursorow.push_back(ACursor);
        ++Klepsydr;
    }
    void RestoreCursor() override
    {
        EXPECT_FALSE(StosKursorow.empty()) << "RestoreCursor without SetCursor";
        // EXPECT records the failure but carries on, so the test for empty is still needed:
        // pop_back on an empty vector is undefined. Entries left here at the end mean a SetCursor
        // without its RestoreCursor.
        if (!StosKursorow.empty())
            StosKursorow.pop_back();
    }

    void UstawDSPrzedmiar(QAbstractTableModel *ADS) override { DS = ADS; }
    void WyslijKomende(const QString &AKomenda) override { Komendy << AKomenda; }
    void UstawFocusedRecordIndex(int ARecordIndex) override { FocusowaneRekordy << ARecordIndex; }
    bool CzyJestemJedynaWymiarnia() override { return Jedyna; }
    bool CzyBylamPierwszaWymiarnia() override { return Pierwsza; }

    void WypelnijHistorie(const TListaHistorii &AHistoria) override
    {
        Historia.clear();
        for (const PHistoriaItem &h : AHistoria)
            Historia << h->PodajOpis();
    }
    void UstawStatusBar(const QString &AString) override { Statusy << AString; }
    // A clearing is logged as an empty string, which keeps its place in the order of messages.
    void WyczyscStatusBar() override { Statusy << QString(); }
    void WyswietlAlert(const QString &ATytul, const QString &ATresc) override
    {
        Alerty << (ATytul + u'|' + ATresc);
    }
    void UstawNazwePliku(const QString &ANazwaPliku) override { NazwaPliku = ANazwaPliku; }

    // Prompts beyond the answers queued are answered 0 (the first button)
    // instead of failing the test.
    bool DowolneZadania = false;

    int PokazZadanie(const TZadanie &AZadanie) override
    {
        Zadania.push_back(AZadanie);
        EXPECT_TRUE(DowolneZadania || !OdpowiedziZadan.empty())
            << "unexpected prompt: " << AZadanie.Tresc.toStdString();
        if (OdpowiedziZadan.empty())
            return 0;
        const int o = OdpowiedziZadan.front();
        OdpowiedziZadan.pop_front();
        return o;
    }
    void PokazKomunikat(TRodzajKomunikatu ARodzaj, const QString &ANaglowek, const QString &ATekst) override
    {
        Komunikaty.push_back({ARodzaj, ANaglowek, ATekst});
    }
    bool ZapytajOPlikDoZapisu(const TDialogZapisu &ADialog, QString &OPlik) override
    {
        DialogiZapisu.push_back(ADialog);
        OPlik = PlikDoZapisu;
        return !PlikDoZapisu.isEmpty();
    }
    std::unique_ptr<IPodajStrone> UtworzPodajStrone() override
    {
        struct TOkno : TPodajStrone
        {
            bool Ok;
            QString Strony;
            TOkno(bool AOk, const QString &AStrony) : Ok(AOk), Strony(AStrony) {}
            bool PokazModalnie() override
            {
                UstawTekstStron(Strony);
                return Ok;
            }
        };
        ++PytanOStrone;
        if (PrzyPytaniuOStrone)
            PrzyPytaniuOStrone();
        return std::make_unique<TOkno>(StronaWybrana, StronyDoWybrania);
    }
    void PokazArkusze(const QStringList &ANazwy, int AAktywny) override
    {
        Arkusze = ANazwy;
        AktywnyArkusz = AAktywny;
    }
    void UstawTekstSchowka(const QString &ATekst) override { Schowek = ATekst; }

    // The tree: each row's node and the texts it was last given.
    struct TWierszTestowy
    {
        PNod Nod;
        TTekstyWiersza Teksty;
        std::vector<TWierszTestowy> Dzieci;
        // The uncertainty the row was last told of.
        double Sigma = -1.0;
    };
    std::vector<TWierszTestowy> Wiersze;
    QList<int> Ids;
    int Wstawien = 0;
    int Usuniec = 0;
    int OdswiezonychWierszy = 0;
    int Top = -1;
    const INod *FocusNod = nullptr;
    QList<int> Zaznaczone;
    int Wypelnien = 0;
    int Uwidocznien = 0;
    // Everything else
    int Odswiezen = 0;
    int Menu = 0;
    int Klepsydr = 0;
    int PytanOStrone = 0;
    int PytanONazwe = 0;
    std::vector<QStringList> Listy;
    std::vector<std::pair<int, int>> Kursory;
    std::vector<Qt::CursorShape> StosKursorow;
    QAbstractTableModel *DS = nullptr;
    QStringList Komendy;
    QList<int> FocusowaneRekordy;
    bool Jedyna = true;
    bool Pierwsza = false;
    QStringList Historia;
    QStringList Statusy;
    QStringList Alerty;
    QString NazwaPliku;
    QString Schowek;
    std::vector<TZadanie> Zadania;
    std::deque<int> OdpowiedziZadan;
    std::vector<TKomunikat> Komunikaty;
    std::vector<TDialogZapisu> DialogiZapisu;
    QString PlikDoZapisu; // empty: the save dialog is cancelled
    bool StronaWybrana = false;
    // What the user types in the page question's field of pages for sheets.
    QString StronyDoWybrania;
    // The sheet strip as last shown.
    QStringList Arkusze;
    int AktywnyArkusz = -1;
    // Runs while a PDF is being opened, before its page is asked for.
    std::function<void()> PrzyPytaniuOStrone;

    // Lists a parent before its children and siblings in order: rows 1 (with children 2 and 3) and
    // 4 give 1, 2, 3, 4. The lambda is held in a std::function so that it can call itself.
    QList<int> ZbierzIds() const
    {
        QList<int> ids;
        const std::function<void(const std::vector<TWierszTestowy> &)> zbierz =
            [&](const std::vector<TWierszTestowy> &AWiersze) {
                for (const TWierszTestowy &w : AWiersze) {
                    ids << w.Nod->Id();
                    zbierz(w.Dzieci);
                }
            };
        zbierz(Wiersze);
        return ids;
    }

private:
    static TWierszTestowy Wiersz(const PNod &ANod)
    {
        TWierszTestowy w{ANod, TekstyWiersza(*ANod), {}, ANod->Niepewnosc()};
        for (const PNod &d : ANod->Dzieci())
            w.Dzieci.push_back(Wiersz(d));
        return w;
    }
    static TWierszTestowy *Znajdz(std::vector<TWierszTestowy> &AWiersze, const INod *ANod)
    {
        for (TWierszTestowy &w : AWiersze) {
            if (w.Nod.get() == ANod)
                return &w;
            if (TWierszTestowy *d = Znajdz(w.Dzieci, ANod))
                return d;
        }
        return nullptr;
    }
    static const INod *ZnajdzId(const std::vector<TWierszTestowy> &AWiersze, int AId)
    {
        for (const TWierszTestowy &w : AWiersze) {
            if (w.Nod->Id() == AId)
                return w.Nod.get();
            if (const INod *d = ZnajdzId(w.Dzieci, AId))
                return d;
        }
        return nullptr;
    }
    // The row after ANod among its siblings, else the one before, else its parent.
    static const INod *Nastepca(const std::vector<TWierszTestowy> &AWiersze, const INod *ARodzic,
                                const INod *ANod)
    {
        for (size_t i = 0; i < AWiersze.size(); ++i) {
            if (AWiersze[i].Nod.get() == ANod) {
                if (i + 1 < AWiersze.size())
                    return AWiersze[i + 1].Nod.get();
                return i > 0 ? AWiersze[i - 1].Nod.get() : ARodzic;
            }
            if (Znajdz(const_cast<std::vector<TWierszTestowy> &>(AWiersze[i].Dzieci), ANod))
                return Nastepca(AWiersze[i].Dzieci, AWiersze[i].Nod.get(), ANod);
        }
        return nullptr;
    }
    static bool Usun(std::vector<TWierszTestowy> &AWiersze, const INod *ANod)
    {
        for (auto it = AWiersze.begin(); it != AWiersze.end(); ++it) {
            if (it->Nod.get() == ANod) {
                AWiersze.erase(it);
                return true;
            }
            if (Usun(it->Dzieci, ANod))
                return true;
        }
        return false;
    }
};

// A controller (with its own data folder) and a presenter over the test window.
class TestPrezentera : public TestKontrolera
{
protected:
    void SetUp() override
    {
        TestKontrolera::SetUp();
        k.UstawObszarRysowania(0, 800, 600);
        // The presenter is handed the addresses of widok and k, not copies, so TearDown destroys
        // it while both still exist.
        p = std::make_unique<TPresenterMain>(&widok, &k);
    }
    void TearDown() override { p.reset(); }

    TWidokTestowy widok;
    std::unique_ptr<TPresenterMain> p;
};
