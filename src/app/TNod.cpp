#include "app/TNod.h"

TNod::TNod(int AId, const QString &ANazwa, const QString &AWartoscPola, const QString &AOpisPola,
           const QString &AWartoscObwodu, const QString &AOpisObwodu, const QString &AJednostka,
           TElement *AElement, TNodWielkosci AWielkosci)
    : _id(AId), _nazwa(ANazwa), _wartoscPola(AWartoscPola), _opisPola(AOpisPola),
      _wartoscObwodu(AWartoscObwodu), _opisObwodu(AOpisObwodu), _jednostka(AJednostka), _element(AElement),
      _wielkosci(AWielkosci)
{
}

TTekstyWiersza TekstyWiersza(const INod &ANod)
{
    TTekstyWiersza teksty;
    teksty.Nazwa = ANod.Nazwa();
    const TNodWielkosci wielkosci = ANod.Wielkosci();
    const bool pole = wielkosci.Zawiera(TNW_Pole);
    if (pole) {
        teksty.PoleDlugosc = ANod.WartoscPola() != ANod.OpisPola()
                                 ? QStringLiteral("%1 = %2 m2").arg(ANod.OpisPola(), ANod.WartoscPola())
                                 : ANod.OpisPola() + QStringLiteral(" m2");
    }
    if (wielkosci.Zawiera(TNW_Obowd)) {
        const QString obwod = ANod.WartoscObwodu() != ANod.OpisObwodu()
                                  ? QStringLiteral("%1 = %2 m").arg(ANod.OpisObwodu(), ANod.WartoscObwodu())
                                  : ANod.OpisObwodu() + QStringLiteral(" m");
        (pole ? teksty.Obwod : teksty.PoleDlugosc) = obwod;
    }
    return teksty;
}
