// Where a value dropped on a bill row is sent: the position, measurement set and
// line identifiers found around the row, and which rows take a drop at all.
#include "common/WierszTabeli.h"
#include "estimate/bill/TAdresPrzedmiaru.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

std::shared_ptr<const IWiersz> W(TTypyWiersza ATyp, int AIdent)
{
    return std::make_shared<TWiersz>(ATyp, AIdent, TWiersz::TCele{});
}

// A bill covering every neighbourhood a drop can land in.
const TWiersze &Przedmiar()
{
    static const TWiersze wiersze = {
        W(TW_Kosztorys, -1),                          // 0
        W(TW_Dzial, 100),                             // 1
        W(TW_Pozycja, 10),                            // 2
        W(TW_Linia, 7),                               // 3
        W(TW_ObmiarRazem, 20),                        // 4: its last line is 7
        W(TW_Pozycja, 11),                            // 5: two sets
        W(TW_Obmiar, 21),                             // 6
        W(TW_Linia, 3),                               // 7
        W(TW_ObmiarRazem, 21),                        // 8: its last line is 3
        W(TW_Obmiar, 22),                             // 9
        W(TW_ObmiarRazem, 22),                        // 10: a set without lines
        W(TW_Pozycja, 12),                            // 11: no set of its own
        W(TW_Pozycja, 13),                            // 12
        W(TW_Linia, std::numeric_limits<int>::max()), // 13
        W(TW_ObmiarRazem, 23),                        // 14
        W(TW_Pozycja, 14),                            // 15: nothing below it
    };
    return wiersze;
}

} // namespace

TEST(AdresPrzedmiaru, IdentyfikatoryWokolWiersza)
{
    struct TPrzypadek
    {
        int Wiersz;
        TAdresPrzedmiaru Adres; // position, set, line
        bool Pelny;
        bool Upuszczalny;
    };
    const TPrzypadek przypadki[] = {
        {3, {10, 20, 8}, true, true},    // a line: right under it
        {4, {10, 20, 8}, true, true},    // "RAZEM" after line 7: after that line
        {8, {11, 21, 4}, true, true},    // "RAZEM" after line 3
        {10, {11, 22, 0}, true, true},   // "RAZEM" of a set without lines
        {2, {10, 20, 0}, true, true},    // the position row
        {6, {11, 21, 0}, true, true},    // a set's heading
        {11, {12, 23, 0}, true, true},   // no set of its own: the next position's set
        {13, {13, 23, -1}, false, true}, // a line at the top of the range has no successor
        {15, {14, -1, 0}, false, true},  // no "RAZEM" below
        {0, {-1, 20, 0}, false, false},  // the estimate row
        {1, {-1, 20, 0}, false, false},  // a section
        {16, {-1, -1, -1}, false, false}, {-1, {-1, -1, -1}, false, false},
    };
    for (const TPrzypadek &c : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, c));
        const TAdresPrzedmiaru a = AdresWPrzedmiarze(Przedmiar(), c.Wiersz);
        EXPECT_EQ(a.PozycjaIdent, c.Adres.PozycjaIdent);
        EXPECT_EQ(a.ObmiarIdent, c.Adres.ObmiarIdent);
        EXPECT_EQ(a.LiniaIdent, c.Adres.LiniaIdent);
        EXPECT_EQ(a.CzyPelny(), c.Pelny);
        EXPECT_EQ(CzyWierszPrzyjmujeWartosc(Przedmiar(), c.Wiersz), c.Upuszczalny);
    }
    EXPECT_FALSE(CzyWierszPrzyjmujeWartosc({}, 0));
}
