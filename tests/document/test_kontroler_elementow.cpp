// The controller's document and element commands: a new drawing from a
// picture, the tools driven through their editors, renaming, colours,
// subtraction, copy and paste, deleting, and a project saved and opened again.
#include "common/Fixtury.h"
#include "common/KomunikatBledu.h"
#include "common/TestKontrolera.h"
#include "common/WierszTabeli.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "persistence/TOpcjeWymiarni.h"
#include "persistence/TPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <typeinfo>
#include <vector>

namespace {

using fixtury::Dodaj;

// Shared setup for tests that drive the controller `k` through its public commands and then read
// the result back from the plan tree, the current view state and the recording `prezenter`. Most
// tests load the picture first, because the root plan exists only after that. Elements are
// addressed by a 1-based index that shifts when something before them is deleted, so the order of
// steps within a test matters.
class KontrolerElementow : public TestKontrolera
{
protected:
    // The base class has to be set up first, since the controller is used right after it. The
    // picture is one solid colour, so a single pixel is enough to recognise it after a project is
    // saved and reopened.
    void SetUp() override
    {
        TestKontrolera::SetUp();
        k.UstawObszarRysowania(0, 800, 600);
        obrazPng = ZapiszObraz(QStringLiteral("plan.png"), 400, 300, qRgb(200, 180, 160));
    }

    // Clicks the points with the current editor, then Enter.
    void Rysuj(const std::vector<TPoint2> &APunkty, bool AEnter)
    {
        // The editor is called directly here, with no window in between, so this helper has to
        // keep the view's button state itself: the pressed flag and the press point are set before
        // OnWcisnieto and the flag is cleared after OnPuszczono.
        TStanWidoku &stan = *k.AktualnyStan();
        fixtury::WidokJedenDoJednego(stan);
        for (const TPoint2 &p : APunkty) {
            // Held for each call: finishing drops the controller's reference.
            const PEdytorElementu e = k.Edytor();
            ASSERT_NE(e, nullptr);
            e->OnRuch(p);
            stan.LewyWcisniety = 1;
            stan.PunktWcisniecia = p;
            e->OnWcisnieto(p, PrzyciskLewy);
            e->OnPuszczono(p);
            stan.LewyWcisniety = 0;
            // A tool may finish on a click and leave no editor. Stopping here keeps the remaining
            // points from running into the ASSERT_NE at the top of the loop.
            if (!k.Edytor())
                break;
        }
        // The editor is fetched again because the last click may have finished it. The local copy
        // also keeps it alive while Enter makes the controller let go of its own reference.
        if (const PEdytorElementu e = k.Edytor(); AEnter && e)
            e->OnKlawisz(KlawiszEnter);
    }

    // One test expects picture copies in this folder, and another puts a plain file at the same
    // path to block it.
    QString Tmp() const { return QDir(dane.path()).filePath(QStringLiteral("Wymiarnia/tmp")); }

    QString obrazPng;
};

TEST_F(KontrolerElementow, NowyRysunekZObrazuMaKopieObrazuINumeracjeOdJedynki)
{
    // A value left over from earlier work. The count of 1 expected after loading shows that
    // numbering starts afresh instead of going on from 57.
    TElement::UstawLicznikElementow(57);
    k.WczytajObraz(obrazPng);
    ASSERT_NE(k.PlanGlowny(), nullptr);
    EXPECT_EQ(k.AktualnyStan()->Bitmapa.size(), QSize(400, 300));
    // The document keeps the path of the file the user opened, while ObrazTymczasowy names the
    // working copy in the data folder.
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), obrazPng);
    EXPECT_FALSE(k.Obrazek()->CzyZmodyfikowany());
    EXPECT_EQ(TElement::LicznikElementow(), 1);
    EXPECT_FALSE(k.CzyObrazJpg());
    EXPECT_EQ(QFileInfo(k.ObrazTymczasowy()).absolutePath(), Tmp());
    EXPECT_TRUE(k.ObrazTymczasowy().endsWith(QStringLiteral(".png")));
    const QString pierwsza = k.ObrazTymczasowy();

    // Only ".jpg" (any case) is kept as JPEG; ".jpeg" is stored as PNG.
    struct Przypadek
    {
        const char *nazwa;
        const char *format;
        bool jpg;
    };
    // The format is passed to save explicitly, so b.jpeg really holds JPEG data and still has to
    // report false: the file name's ending decides, not the content.
    for (const Przypadek &p : {Przypadek{"a.JPG", "JPG", true}, Przypadek{"b.jpeg", "JPG", false},
                               Przypadek{"c.bmp", "BMP", false}}) {
        const QString sciezka = pliki.filePath(QString::fromLatin1(p.nazwa));
        ASSERT_TRUE(QImage(obrazPng).save(sciezka, p.format));
        k.WczytajObraz(sciezka);
        EXPECT_EQ(k.CzyObrazJpg(), p.jpg) << p.nazwa;
    }
    // Each new drawing drops the previous copy.
    EXPECT_FALSE(QFile::exists(pierwsza));
    // Four pictures have been loaded by now, and only the copy of the last one may remain.
    EXPECT_EQ(QDir(Tmp()).entryList(QDir::Files).size(), 1);
}

// A picture or a project that cannot be read, damaged or missing, leaves the
// open drawing, its document and its picture copy as they were.
TEST_F(KontrolerElementow, NieudaneWczytanieZostawiaRysunek)
{
    k.WczytajObraz(obrazPng);
    k.DodajWielokat();
    // A finished triangle becomes element 1, which gives the loop below something that a failed
    // load could lose.
    Rysuj({{10, 10}, {100, 10}, {100, 100}}, true);
    // Kept as a pointer so that the check is for the very same plan object, not for a new one that
    // looks alike.
    const TElementPlaszczyzna *plan = k.PlanGlowny();
    const QString kopia = k.ObrazTymczasowy();
    const std::pair<QString, bool> przypadki[] = {
        // The path, and whether it is opened as a project.
        {ZapiszPlik(QStringLiteral("zly.png"), "to nie obraz"), false},
        {pliki.filePath(QStringLiteral("brak.png")), false},
        {ZapiszPlik(QStringLiteral("zly.wmr"), "nie archiwum"), true},
        {pliki.filePath(QStringLiteral("brak.wmr")), true},
    };
    // The cases run one after another on the same controller, so each failure also has to leave it
    // fit for the next attempt.
    for (const auto &[sciezka, projekt] : przypadki) {
        EXPECT_THROW(projekt ? k.WczytajProjekt(sciezka) : k.WczytajObraz(sciezka), EBlad)
            << sciezka.toStdString();
        EXPECT_EQ(k.PlanGlowny(), plan);
        EXPECT_NE(k.ElementWgIndeksu(1), nullptr);
        EXPECT_EQ(k.Obrazek()->PodajSciezke(), obrazPng);
        EXPECT_EQ(k.ObrazTymczasowy(), kopia);
        EXPECT_TRUE(QFile::exists(kopia));
    }
}

// A data folder that cannot hold the picture's copy does not keep the picture
// from opening: the copy goes to a folder of the user's own in the system's
// temporary folder. Only with neither the picture is refused.
TEST_F(KontrolerElementow, FolderTymczasowyKtoregoNieMoznaUtworzyc)
{
    // A file where the folder should be.
    QDir().mkpath(QDir(dane.path()).filePath(QStringLiteral("Wymiarnia")));
    // A folder cannot be created where a file of that name already exists. The parent folder is
    // made first, as opening the file would fail without it.
    QFile f(Tmp());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QTemporaryDir systemowy;
    ASSERT_TRUE(systemowy.isValid());
    // qgetenv returns a null array for a variable that is not set, which differs from an empty
    // one. The restore at the end relies on this to choose between unsetting and setting.
    const QByteArray staryTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", systemowy.path().toUtf8());
    k.WczytajObraz(obrazPng);
    ASSERT_NE(k.PlanGlowny(), nullptr);
    // The folder's name starts with a dot, so it is listed only with QDir::Hidden. Leaving out "."
    // and ".." makes the expected count exactly one.
    const QStringList kopie =
        QDir(systemowy.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_EQ(kopie.size(), 1);
    EXPECT_TRUE(kopie[0].startsWith(QStringLiteral(".wymiarnia-obrazy-"))) << kopie[0].toStdString();
    EXPECT_EQ(QDir(systemowy.filePath(kopie[0])).entryList(QDir::Files).size(), 1);

    // Neither folder: the picture is refused, the open one stays.
    const QString plik = systemowy.filePath(QStringLiteral("plik"));
    QFile zawada(plik);
    ASSERT_TRUE(zawada.open(QIODevice::WriteOnly));
    zawada.close();
    // The temporary path now names a plain file, so no folder can be made inside it either, and
    // both places for the copy are blocked.
    qputenv("TMPDIR", plik.toUtf8());
    EXPECT_EQ(KomunikatBledu([&] { k.WczytajObraz(obrazPng); }),
              QStringLiteral("Nie udało się utworzyć folderu z plikami tymczasowymi"));
    EXPECT_NE(k.PlanGlowny(), nullptr);
    // The environment belongs to the whole process and `systemowy` is removed when the test ends,
    // so later tests would otherwise inherit a path that no longer exists.
    if (staryTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", staryTmp);
}

// One long scenario in which later steps rely on earlier indices: 1 is the polygon, 2 the
// rectangle, 3 and 4 the pasted copies, and 5 a copy that is deleted again before saving.
TEST_F(KontrolerElementow, NarzedziaKopiowanieIZapisProjektu)
{
    k.WczytajObraz(obrazPng);
    TElementPlaszczyzna *root = k.PlanGlowny();

    k.DodajWielokat();
    ASSERT_NE(k.NowyElement(), nullptr);
    // Starting a tool creates the element at once and selects it. It counts as new until the tool
    // finishes, which clears NowyElement, the editor and the creation mode together.
    EXPECT_EQ(k.AktualnyStan()->Zaznaczony, k.NowyElement());
    EXPECT_EQ(k.AktualnyStan()->Tryb, TrybTworzenie);
    Rysuj({{10, 10}, {100, 10}, {100, 100}, {10, 100}}, true);
    EXPECT_EQ(k.NowyElement(), nullptr);
    EXPECT_EQ(k.Edytor(), nullptr);
    EXPECT_EQ(k.AktualnyStan()->Tryb, TrybBezczynny);
    // Drawing the whole polygon is reported as a single change with one added element, not as one
    // change per click.
    ASSERT_EQ(prezenter.Zmiany.size(), 1u);
    EXPECT_EQ(prezenter.Zmiany[0].Dodane.size(), 1u);
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());
    auto *wielokat = dynamic_cast<TElementWIelokat *>(k.ElementWgIndeksu(1));
    ASSERT_NE(wielokat, nullptr);
    EXPECT_EQ(wielokat->LiczbaPunktow(), 4);

    k.DodajProstokat();
    // The rectangle needs no Enter. The exact type is compared because it also passes a cast to
    // TElementWIelokat, as the subtraction check further down shows.
    Rysuj({{150, 20}, {250, 20}, {250, 80}}, false);
    ASSERT_EQ(typeid(*k.ElementWgIndeksu(2)), typeid(TElementProstokat));

    // A tool started while something is selected and another is unfinished
    // drops both.
    k.DodajLinijke();
    // One click is not enough for a ruler, so it stays unfinished when the next tool starts.
    Rysuj({{20, 200}}, false);
    ASSERT_NE(k.NowyElement(), nullptr);
    k.DodajProstaLamana();
    // Polygon, rectangle and the newly started polyline make 3; a ruler left behind would make 4.
    // Cancelling then removes the polyline as well.
    EXPECT_EQ(root->Podelementy().Count(), 3);
    k.AnulujTworzenie();
    EXPECT_EQ(root->Podelementy().Count(), 2);
    EXPECT_EQ(k.AktualnyStan()->Zaznaczony, nullptr);
    EXPECT_EQ(k.Edytor(), nullptr);

    k.ZmienNazwe(1, QStringLiteral("Ściana"));
    // The command takes the colour with red in the lowest byte, while the element stores ARGB.
    // From 0x00123456 come red 0x56, green 0x34 and blue 0x12, stored with full alpha as
    // 0xFF563412. ZwrocKolor turns it back without the alpha, and gives white for an index that
    // has no element.
    k.UstawKolor(1, 0x00123456u);
    EXPECT_EQ(wielokat->Kolor(), 0xFF563412u);
    EXPECT_EQ(k.ZwrocKolor(1), 0x00123456u);
    EXPECT_EQ(k.ZwrocKolor(99), 0xFFFFFFu);
    k.PrzelaczOdejmowanie(2);
    EXPECT_TRUE(dynamic_cast<TElementWIelokat *>(k.ElementWgIndeksu(2))->OdejmujMnie());

    EXPECT_FALSE(k.CzyElementWSchowku());
    k.Kopiuj(1);
    EXPECT_TRUE(k.CzyElementWSchowku());
    // Pasting does not empty the clipboard. The second paste takes the next free number in the
    // name instead of adding another suffix to the first copy's name.
    k.Wklej(false);
    k.Wklej(false);
    ASSERT_EQ(root->Podelementy().Count(), 4);
    EXPECT_EQ(k.ZwrocNazwe(3), QStringLiteral("Ściana (kopia 1)"));
    EXPECT_EQ(k.ZwrocNazwe(4), QStringLiteral("Ściana (kopia 2)"));
    // The point lists are compared by value: a paste without the pointer position keeps the copy
    // exactly where the source lies.
    EXPECT_EQ(*k.ElementWgIndeksu(4)->Punkty(), *wielokat->Punkty());
    EXPECT_EQ(k.ElementWgIndeksu(4)->Kolor(), 0xFF563412u);
    // Pasted at the pointer: centred on it.
    k.AktualnyStan()->StanPodgladu->PozycjaKursora = {300, 250};
    k.Wklej(true);
    const TPoint2 srodek = k.ElementWgIndeksu(5)->ZwrocSrodek();
    EXPECT_NEAR(srodek.X, 300, 1e-3);
    EXPECT_NEAR(srodek.Y, 250, 1e-3);
    k.UsunElement(5);
    EXPECT_EQ(k.ElementWgIndeksu(5), nullptr);

    // A save that cannot be written leaves the document's file as it was.
    const QString sciezkaObrazu = k.Obrazek()->PodajSciezke();
    // The folder "brak" does not exist, so the file cannot be created there.
    EXPECT_THROW(k.ZapiszProjekt(pliki.filePath(QStringLiteral("brak/projekt.wmr"))), EBlad);
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), sciezkaObrazu);

    const QString projekt = pliki.filePath(QStringLiteral("projekt.wmr"));
    k.ZapiszProjekt(projekt);
    // Only a successful save moves the document from the picture's path to the project's.
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), projekt);

    // The first controller stays open beside the second, so the two can be compared element by
    // element, and their temporary picture copies must not share a path.
    const auto drugi = Otworz(projekt);
    EXPECT_EQ(drugi->Obrazek()->PodajSciezke(), projekt);
    EXPECT_FALSE(drugi->CzyObrazJpg());
    EXPECT_EQ(drugi->AktualnyStan()->Bitmapa.size(), QSize(400, 300));
    // The picture went through PNG, which is lossless, so the colour has to match exactly.
    EXPECT_EQ(drugi->AktualnyStan()->Bitmapa.pixel(5, 5), qRgb(200, 180, 160));
    EXPECT_NE(drugi->ObrazTymczasowy(), k.ObrazTymczasowy());
    for (int i = 1; i <= 4; ++i) {
        const TElement *a = k.ElementWgIndeksu(i);
        const TElement *b = drugi->ElementWgIndeksu(i);
        ASSERT_NE(b, nullptr) << i;
        // Catches a rectangle that would come back from the file as an ordinary polygon.
        EXPECT_EQ(typeid(*a), typeid(*b)) << i;
        EXPECT_EQ(a->ZwrocNazwe(), b->ZwrocNazwe()) << i;
        EXPECT_EQ(a->Kolor(), b->Kolor()) << i;
        EXPECT_EQ(*a->Punkty(), *b->Punkty()) << i;
    }
    EXPECT_EQ(drugi->ElementWgIndeksu(5), nullptr);
    EXPECT_TRUE(dynamic_cast<const TElementWIelokat *>(drugi->ElementWgIndeksu(2))->OdejmujMnie());
}

// Indices count depth first from 1, a plan before its children, and the root itself is not
// counted. The child of plan 2 therefore gets 3 and pushes the root's next element to 4. With no
// drawing open, any lookup here gives null.
TEST_F(KontrolerElementow, ElementWgIndeksuPrzechodziPlanyWGlab)
{
    EXPECT_EQ(k.ElementWgIndeksu(1), nullptr);
    k.WczytajObraz(obrazPng);
    TElementPlaszczyzna *root = k.PlanGlowny();
    auto *a = Dodaj<TElementWIelokat>(*root, {});
    auto *plan = Dodaj<TElementPlaszczyzna>(*root, {}, std::make_unique<TStanWidoku>());
    auto *b = Dodaj<TElementLinijka>(*plan, {});
    auto *c = Dodaj<TElementProstaLamana>(*root, {});
    const std::vector<std::pair<int, TElement *>> przypadki = {
        {0, nullptr}, {-1, nullptr}, {1, a}, {2, plan}, {3, b}, {4, c}, {5, nullptr}};
    for (const auto &[indeks, oczekiwany] : przypadki)
        EXPECT_EQ(k.ElementWgIndeksu(indeks), oczekiwany) << indeks;

    // Deleting a plan takes its children along.
    k.UsunElement(2);
    // With the plan and its child gone, `c` moves from index 4 to 2. An index taken before a
    // deletion may thus name another element after it.
    EXPECT_EQ(k.ElementWgIndeksu(2), c);
    EXPECT_EQ(k.ElementWgIndeksu(3), nullptr);
}

TEST_F(KontrolerElementow, OpisySiatkaIZanikanie)
{
    EXPECT_EQ(k.ZwrocGestoscSiatki(), 1.0);
    k.WczytajObraz(obrazPng);
    TElementPlaszczyzna *root = k.PlanGlowny();
    auto *a = Dodaj<TElementWIelokat>(*root, {});
    auto *plan = Dodaj<TElementPlaszczyzna>(*root, {}, std::make_unique<TStanWidoku>());
    auto *l = fixtury::Linijka(*root, 1, {}, 2.345f);

    // Labels off keep the selected element's label; on shows all.
    k.AktualnyStan()->Zaznaczony = a;
    // The starting setting is read, not assumed. If labels were on, they are switched off, checked
    // and switched on again; if they were off, the first switch turns them on. Both ways lead to
    // the full opacity expected below.
    const bool opisy = k.Opcje()->WyswietlajOpisy();
    k.PrzelaczOpisy();
    EXPECT_EQ(k.Opcje()->WyswietlajOpisy(), !opisy);
    if (opisy) {
        EXPECT_EQ(a->Przezroczystosc(), 255);
        EXPECT_EQ(plan->Przezroczystosc(), 0);
        k.PrzelaczOpisy();
    }
    EXPECT_EQ(plan->Przezroczystosc(), 255);

    // The label of a selection fades in by 20 a frame up to 255.
    a->UstawPrzezroczystosc(230);
    k.OnTick();
    EXPECT_EQ(a->Przezroczystosc(), 250);
    k.OnTick();
    EXPECT_EQ(a->Przezroczystosc(), 255);

    // Grid spacing of the selected plan's own view, else of the current one.
    k.UstawGestoscSiatki(0.5);
    EXPECT_EQ(k.AktualnyStan()->GestoscSiatki, 0.5);
    k.AktualnyStan()->Zaznaczony = plan;
    // The plan's view still has its own 1.0, although the current view was just set to 0.5.
    // Reading and writing have to pick the same view, so the 2.0 set next must leave the 0.5
    // alone.
    EXPECT_EQ(k.ZwrocGestoscSiatki(), 1.0);
    k.UstawGestoscSiatki(2.0);
    EXPECT_EQ(plan->StanWidoku().GestoscSiatki, 2.0);
    EXPECT_EQ(k.AktualnyStan()->GestoscSiatki, 0.5);

    // The selected element is still the plan, which is not a ruler, so the value is 0.
    EXPECT_EQ(k.ZwrocWartoscLinijki(), 0.0);
    k.AktualnyStan()->Zaznaczony = l;
    // The value comes back rounded to two decimals: 2.345f is stored as a float slightly above
    // 2.345, so it rounds up to 2.35.
    EXPECT_DOUBLE_EQ(k.ZwrocWartoscLinijki(), 2.35);

    const bool siatka = k.Opcje()->WyswietlajSiatke();
    const bool ciagle = k.Opcje()->RysujCiagle();
    k.PrzelaczSiatke();
    k.PrzelaczRysowanieCiagle();
    EXPECT_EQ(k.Opcje()->WyswietlajSiatke(), !siatka);
    EXPECT_EQ(k.Opcje()->RysujCiagle(), !ciagle);
}

// An ordinary element opens the view of the plan that holds it and becomes selected. A plan opens
// its own view instead, with nothing selected in it.
TEST_F(KontrolerElementow, ZaznaczenieZDrzewaOtwieraPlanyNaDrodze)
{
    k.WczytajObraz(obrazPng);
    TElementPlaszczyzna *root = k.PlanGlowny();
    auto *a = Dodaj<TElementWIelokat>(*root, {});
    auto *plan = Dodaj<TElementPlaszczyzna>(*root, {{10, 290}, {10, 10}, {390, 10}, {390, 290}},
                                            std::make_unique<TStanWidoku>());
    auto *podplan = Dodaj<TElementPlaszczyzna>(*plan, {{100, 500}, {100, 100}, {500, 100}, {500, 500}},
                                               std::make_unique<TStanWidoku>());
    auto *x = Dodaj<TElementLinijka>(*podplan, {});

    struct Przypadek
    {
        TElement *element;
        TStanWidoku *widok;
        TElement *zaznaczony;
    };
    // The order matters, as each row starts from the view the previous one left open. The second
    // row goes from the root two plans down in one step, and the last one returns from the deepest
    // plan to the root.
    const Przypadek przypadki[] = {
        {a, &root->StanWidoku(), a},          {x, &podplan->StanWidoku(), x},
        {plan, &plan->StanWidoku(), nullptr}, {podplan, &podplan->StanWidoku(), nullptr},
        {a, &root->StanWidoku(), a},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        k.ZaznaczElement(p.element);
        EXPECT_EQ(k.AktualnyStan(), p.widok) << p.element->ZwrocNazwe().toStdString();
        EXPECT_EQ(k.Zaznaczony(), p.zaznaczony) << p.element->ZwrocNazwe().toStdString();
    }
    // Opening plans on the way to an element must not raise a warning.
    EXPECT_TRUE(prezenter.Ostrzezenia.empty());
}

TEST_F(KontrolerElementow, DlugoscLamanejTylkoWZwymiarowanymPlanie)
{
    k.WczytajObraz(obrazPng);
    TElementPlaszczyzna *root = k.PlanGlowny();
    auto *lamana = Dodaj<TElementProstaLamana>(*root, {{0, 0}, {100, 0}, {100, 50}});
    // The length is asked for before calibration, when pixels have no real size yet; the answer is
    // 0, the same as for a null element.
    EXPECT_EQ(TKontrolerStanu::DlugoscLamanej(lamana), 0.0);
    EXPECT_EQ(TKontrolerStanu::DlugoscLamanej(nullptr), 0.0);

    // 100 picture pixels to the metre on both axes.
    fixtury::Kalibruj(*root, 100, 1, 100, 1);
    ASSERT_TRUE(root->CzyZwymiarowana());
    // The segments are 100 and 50 pixels long, and 150 pixels at 100 to the metre make 1.5.
    EXPECT_NEAR(TKontrolerStanu::DlugoscLamanej(lamana), 1.5, 1e-9);
    EXPECT_EQ(TKontrolerStanu::DlugoscLamanej(root->LinijkaH()), 0.0);
}

} // namespace
