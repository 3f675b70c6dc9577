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
    void ZapytajONazweIKolor(bool) override {}

    void WypelnijDrzewo(const TListaNodow &ANody) override
    {
        ++Wypelnien;
        Ids.clear();
        Zbierz(ANody);
        Focus = -1;
        Top = Ids.empty() ? -1 : Ids.front();
    }
    QList<int> ZwrocZaznaczoneNody() override { return Zaznaczone; }
    int ZwrocTopNode() override { return Top; }
    void UstawTopNode(int ANod) override
    {
        if (Ids.contains(ANod))
            Top = ANod;
    }
    int ZwrocFocusedNode() override { return Focus; }
    void UstawFocusedNode(int AFocused) override
    {
        if (Ids.contains(AFocused))
            Focus = AFocused;
    }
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
    void WyczyscStatusBar() override { Statusy << QString(); }
    void WyswietlAlert(const QString &ATytul, const QString &ATresc) override
    {
        Alerty << (ATytul + u'|' + ATresc);
    }
    void UstawNazwePliku(const QString &ANazwaPliku) override { NazwaPliku = ANazwaPliku; }

    int PokazZadanie(const TZadanie &AZadanie) override
    {
        Zadania.push_back(AZadanie);
        EXPECT_FALSE(OdpowiedziZadan.empty()) << "unexpected prompt: " << AZadanie.Tresc.toStdString();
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
            explicit TOkno(bool AOk) : Ok(AOk) {}
            bool PokazModalnie() override { return Ok; }
        };
        ++PytanOStrone;
        if (PrzyPytaniuOStrone)
            PrzyPytaniuOStrone();
        return std::make_unique<TOkno>(StronaWybrana);
    }
    void UstawTekstSchowka(const QString &ATekst) override { Schowek = ATekst; }

    // The tree
    QList<int> Ids;
    int Top = -1;
    int Focus = -1;
    QList<int> Zaznaczone;
    int Wypelnien = 0;
    int Uwidocznien = 0;
    // Everything else
    int Odswiezen = 0;
    int Menu = 0;
    int Klepsydr = 0;
    int PytanOStrone = 0;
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
    // Runs while a PDF is being opened, before its page is asked for.
    std::function<void()> PrzyPytaniuOStrone;

private:
    void Zbierz(const TListaNodow &ANody)
    {
        for (const PNod &n : ANody) {
            Ids << n->Id();
            Zbierz(n->Dzieci());
        }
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
        p = std::make_unique<TPresenterMain>(&widok, &k);
    }
    void TearDown() override { p.reset(); }

    TWidokTestowy widok;
    std::unique_ptr<TPresenterMain> p;
};
