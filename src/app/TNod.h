#pragma once
// The element tree's node: the texts and the thumbnail of one element, taken
// when the tree is built.
#include "app/INod.h"

class TNod : public INod
{
public:
    TNod(int AId, const QString &ANazwa, const QString &AWartoscPola, const QString &AOpisPola,
         const QString &AWartoscObwodu, const QString &AOpisObwodu, const QString &AJednostka,
         TElement *AElement, TNodWielkosci AWielkosci);

    QString Nazwa() const override { return _nazwa; }
    const TListaNodow &Dzieci() const override { return _dzieci; }
    const QImage &Miniatura() const override { return _miniatura; }
    QString WartoscPola() const override { return _wartoscPola; }
    QString OpisPola() const override { return _opisPola; }
    QString WartoscObwodu() const override { return _wartoscObwodu; }
    QString OpisObwodu() const override { return _opisObwodu; }
    QString Jednostka() const override { return _jednostka; }
    int Id() const override { return _id; }
    TElement *Element() const override { return _element; }
    TNodWielkosci Wielkosci() const override { return _wielkosci; }

    // The element is about to be freed: the node keeps its texts only.
    void ZapomnijElement() { _element = nullptr; }

    // The builder fills these.
    TListaNodow &DzieciDoZmiany() { return _dzieci; }
    QImage &MiniaturaDoZmiany() { return _miniatura; }

private:
    int _id;
    QString _nazwa;
    TListaNodow _dzieci;
    QImage _miniatura;
    QString _wartoscPola;
    QString _opisPola;
    QString _wartoscObwodu;
    QString _opisObwodu;
    QString _jednostka;
    TElement *_element;
    TNodWielkosci _wielkosci;
};
