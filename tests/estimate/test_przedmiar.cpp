// Reading the estimating program's bill into grid rows: the shapes a bill takes,
// the damaged and hostile bills that must be refused, and the conversions of
// text and identifiers.
#include "common/KomunikatBledu.h"
#include "estimate/bill/TJSON2Przedmiar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A row as one line of text: kind, identifier and the five cells.
std::string Opis(const IWiersz &AWiersz)
{
    static const char *const typy[] = {"Kosztorys", "Obmiar", "Razem", "Dzial", "Pozycja", "Linia", "Brak"};
    QStringList czesci{QString::fromLatin1(typy[AWiersz.Typ()]), QString::number(AWiersz.Ident())};
    for (int i = 0; i < TKP_Ilosc; ++i)
        czesci << AWiersz.Cell(i);
    return czesci.join(QLatin1Char('|')).toStdString();
}

std::vector<std::string> Wiersze(const std::string &AJSON)
{
    std::vector<std::string> o;
    for (const auto &w : TJSON2Przedmiar(QString::fromStdString(AJSON)).ZwrocWiersze())
        o.push_back(Opis(*w));
    return o;
}

QString Blad(const std::string &AJSON)
{
    return KomunikatBledu<EBladPrzedmiaru>(
        [&] { TJSON2Przedmiar(QString::fromStdString(AJSON)).ZwrocWiersze(); });
}

const std::string KOSZTORYS = "Kosztorys|-1|||Kosztorys||";

std::string Linia(int AIdent, const std::string &APodstawa = "KNR", const std::string &AWartosc = "\"2.5\"")
{
    return R"({"Podstawa":")" + APodstawa + R"(","Lin":"2*1,25","Wartosc":)" + AWartosc +
           R"(,"JM":"m2","Ident":)" + std::to_string(AIdent) + "}";
}

std::string Obmiar(int AIdent, const std::string &ALinie, const std::string &AOpis = "parter")
{
    return R"({"Ident":)" + std::to_string(AIdent) + R"(,"Opis":")" + AOpis + R"(","linie":[)" + ALinie +
           R"(],"JM":"m2","Razem":"5.00"})";
}

std::string Element(const std::string &ATyp, int AIdent, const std::string &AObmiary = "",
                    const std::string &ADzieci = "")
{
    return R"({"Typ":")" + ATyp + R"(","Lp":")" + std::to_string(AIdent) + R"(","Podstawa":"B-)" +
           std::to_string(AIdent) + R"(","Opis":"Element )" + std::to_string(AIdent) + R"(","Ident":)" +
           std::to_string(AIdent) + R"(,"Obmiary":[)" + AObmiary + R"(],"dzieci":[)" + ADzieci + "]}";
}

std::string Korzen(const std::string &ADzieci)
{
    return R"({"nazwa":"ignorowana","dzieci":[)" + ADzieci + "]}";
}

} // namespace

TEST(Przedmiar, PustyKorzenDajeSamKosztorys)
{
    EXPECT_THAT(Wiersze(Korzen("")), ElementsAre(KOSZTORYS));
}

TEST(Przedmiar, JedenObmiarBezNaglowka)
{
    EXPECT_THAT(Wiersze(Korzen(Element("P", 10, Obmiar(20, Linia(1) + "," + Linia(2, "kalk", "7"))))),
                ElementsAre(KOSZTORYS, "Pozycja|10|10|B-10|Element 10||", "Linia|1||KNR|2*1,25|m2|2.5",
                            "Linia|2||kalk|2*1,25|m2|7", "Razem|20|||RAZEM|m2|5.00"));
}

TEST(Przedmiar, DwaObmiaryZNaglowkamiIObmiarBezLinii)
{
    EXPECT_THAT(Wiersze(Korzen(Element("P", 10, Obmiar(20, Linia(1)) + "," + Obmiar(30, "", "piętro")))),
                ElementsAre(KOSZTORYS, "Pozycja|10|10|B-10|Element 10||", "Obmiar|20|||Obmiar - parter||",
                            "Linia|1||KNR|2*1,25|m2|2.5", "Razem|20|||RAZEM|m2|5.00",
                            "Obmiar|30|||Obmiar - piętro||", "Razem|30|||RAZEM|m2|5.00"));
    // A single set without lines still closes with its total.
    EXPECT_THAT(Wiersze(Korzen(Element("P", 10, Obmiar(20, "")))),
                ElementsAre(KOSZTORYS, "Pozycja|10|10|B-10|Element 10||", "Razem|20|||RAZEM|m2|5.00"));
}

TEST(Przedmiar, NieznanyTypPominietyZPotomkami)
{
    // The skipped item lacks every key but Typ, and its child is a position:
    // neither is read, and the later sibling still appears.
    const std::string nieznany = R"({"Typ":"X","dzieci":[)" + Element("P", 99) + "]}";
    const std::string bezTekstu = R"({"Typ":5})";
    EXPECT_THAT(Wiersze(Korzen(Element("D", 1, "", nieznany + "," + bezTekstu + "," + Element("P", 2)) + "," +
                               nieznany)),
                ElementsAre(KOSZTORYS, "Dzial|1|1|B-1|Element 1||", "Pozycja|2|2|B-2|Element 2||"));
}

TEST(Przedmiar, ZagniezdzenieWObieStronyWKolejnosciCzytania)
{
    // Section > position (with a set) > section > position, then a top-level position.
    const std::string drzewo =
        Element("D", 1, "", Element("P", 2, Obmiar(3, Linia(4)), Element("D", 5, "", Element("P", 6)))) +
        "," + Element("P", 7);
    EXPECT_THAT(Wiersze(Korzen(drzewo)),
                ElementsAre(KOSZTORYS, "Dzial|1|1|B-1|Element 1||", "Pozycja|2|2|B-2|Element 2||",
                            "Linia|4||KNR|2*1,25|m2|2.5", "Razem|3|||RAZEM|m2|5.00",
                            "Dzial|5|5|B-5|Element 5||", "Pozycja|6|6|B-6|Element 6||",
                            "Pozycja|7|7|B-7|Element 7||"));
}

TEST(Przedmiar, LiczbyJakoTekstIIdentyfikatory)
{
    // Polish locale in tests: a fraction shows the user's decimal comma; a whole
    // number stays whole; an identifier may come as a text holding an integer.
    const std::string pozycja =
        R"({"Typ":"P","Lp":3,"Podstawa":"","Opis":"x","Ident":"41","Obmiary":[{"Ident":7.0,"Opis":1,"linie":[)"
        R"({"Podstawa":"","Lin":"a","Wartosc":12.5,"JM":"m","Ident":-3}],"JM":"m","Razem":12.0}],"dzieci":[]})";
    EXPECT_THAT(Wiersze(Korzen(pozycja)),
                ElementsAre(KOSZTORYS, "Pozycja|41|3||x||", "Linia|-3|||a|m|12,5", "Razem|7|||RAZEM|m|12"));
}

TEST(Przedmiar, UszkodzonyPrzedmiarNazywaBlad)
{
    struct TPrzypadek
    {
        std::string Json;
        const char *Fragment;
    };
    const std::string bezRazem = R"({"Ident":1,"linie":[],"JM":"m"})";
    const TPrzypadek przypadki[] = {
        {"", "to nie jest poprawny dokument JSON"},
        {R"({"dzieci":[)", "to nie jest poprawny dokument JSON"},
        {R"({"dzieci":[]} smieci)", "to nie jest poprawny dokument JSON"},
        {"[]", "dokument nie jest obiektem"},
        {"{}", "brak klucza „dzieci” (/)"},
        {R"({"dzieci":{}})", "„dzieci” ma zły typ, oczekiwano: tablica"},
        {Korzen("7"), "„dzieci[0]” ma zły typ, oczekiwano: obiekt"},
        {Korzen("{}"), "brak klucza „Typ” (dzieci[0])"},
        {Korzen(R"({"Typ":"P","Lp":"1","Podstawa":"","Opis":"","Ident":1,"Obmiary":[]})"),
         "brak klucza „dzieci” (dzieci[0])"},
        {Korzen(Element("D", 1, "", Element("P", 2, bezRazem))),
         "brak klucza „Razem” (dzieci[0].dzieci[0].Obmiary[0])"},
        // With two sets the heading's description is required too.
        {Korzen(Element("P", 1, bezRazem + "," + bezRazem)), "brak klucza „Opis” (dzieci[0].Obmiary[0])"},
        {Korzen(Element("P", 1, Obmiar(2, Linia(3, "a", "null")))),
         "„dzieci[0].Obmiary[0].linie[0].Wartosc” ma zły typ"},
        {Korzen(Element("P", 1, Obmiar(2, Linia(3, "a", "true")))),
         "„dzieci[0].Obmiary[0].linie[0].Wartosc” ma zły typ"},
        {Korzen(R"({"Typ":"D","Lp":"1","Podstawa":"","Opis":"","Ident":"abc","Obmiary":[],"dzieci":[]})"),
         "„dzieci[0].Ident” nie jest liczbą całkowitą"},
        {Korzen(R"({"Typ":"D","Lp":"1","Podstawa":"","Opis":"","Ident":1.5,"Obmiary":[],"dzieci":[]})"),
         "„dzieci[0].Ident” nie jest liczbą całkowitą"},
        {Korzen(
             R"({"Typ":"D","Lp":"1","Podstawa":"","Opis":"","Ident":2147483648,"Obmiary":[],"dzieci":[]})"),
         "„dzieci[0].Ident” nie jest liczbą całkowitą"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.Json);
        const QString komunikat = Blad(p.Json);
        EXPECT_TRUE(komunikat.startsWith(QStringLiteral("Błąd danych przedmiaru: ")))
            << komunikat.toStdString();
        EXPECT_THAT(komunikat.toStdString(), HasSubstr(p.Fragment));
    }
}

TEST(Przedmiar, ZbytDuzyLubZbytGlebokiOdrzuconyPrzedParsowaniem)
{
    const std::string zaDuzy = "Błąd danych przedmiaru: przedmiar jest większy niż 64 MB";
    const auto blad = [](const auto &AJSON) {
        return KomunikatBledu<EBladPrzedmiaru>([&] { TJSON2Przedmiar(AJSON).ZwrocWiersze(); }).toStdString();
    };
    // Whitespace would not parse either, but the size alone refuses it, whichever
    // way the text arrives.
    const QByteArray duzy(TJSON2Przedmiar::MaksymalnyRozmiar + 1, ' ');
    EXPECT_EQ(blad(duzy), zaDuzy);
    EXPECT_EQ(blad(QString::fromLatin1(duzy)), zaDuzy);
    // Within the limit in characters but over it in UTF-8 bytes.
    EXPECT_EQ(blad(QString(TJSON2Przedmiar::MaksymalnyRozmiar / 2 + 1, QChar(0x0105))), zaDuzy);

    // The root object plus nested arrays: 256 levels are read, 257 refused, and
    // far deeper nesting (which would exhaust a recursive reader) the same way,
    // objects as well as arrays.
    const auto zagniezdzony = [](int APoziomy) {
        return R"({"dzieci":[],"x":)" + std::string(APoziomy - 1, '[') + std::string(APoziomy - 1, ']') + "}";
    };
    EXPECT_THAT(Wiersze(zagniezdzony(256)), ElementsAre(KOSZTORYS));
    const std::string zaGleboki = "Błąd danych przedmiaru: dokument zagnieżdżony głębiej niż 256 poziomów";
    EXPECT_EQ(Blad(zagniezdzony(257)).toStdString(), zaGleboki);
    EXPECT_EQ(Blad(std::string(1'000'000, '[')).toStdString(), zaGleboki);
    std::string obiekty;
    for (int i = 0; i < 300; ++i)
        obiekty += R"({"a":)";
    EXPECT_EQ(Blad(obiekty).toStdString(), zaGleboki);
}

TEST(Przedmiar, ZnakBomITekstUtf8)
{
    const QByteArray bajty = "\xEF\xBB\xBF" + QByteArray::fromStdString(Korzen(Element("P", 1)));
    const TWiersze z = TJSON2Przedmiar(bajty).ZwrocWiersze();
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(TJSON2Przedmiar(QString::fromUtf8(bajty)).ZwrocWiersze().size(), 2u);
    EXPECT_EQ(
        Wiersze(Korzen(
            R"({"Typ":"D","Lp":"1","Podstawa":"","Opis":"Ściany łazienki – żółte","Ident":1,"Obmiary":[],"dzieci":[]})"))
            [1],
        "Dzial|1|1||Ściany łazienki – żółte||");
}
