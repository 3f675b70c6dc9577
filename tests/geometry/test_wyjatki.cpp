#include "errors/Wyjatki.h"
#include <gtest/gtest.h>

TEST(Wyjatki, NiosaKomunikatIStos)
{
    try {
        throw EBlad(QStringLiteral("Błędny numer punktu"));
    } catch (const EBlad &e) {
        EXPECT_EQ(e.Komunikat(), QStringLiteral("Błędny numer punktu"));
        EXPECT_FALSE(e.StackTrace().isEmpty());
    }
}
