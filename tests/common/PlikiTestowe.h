#pragma once
// Small file helpers for tests that build projects and pictures by hand.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>

namespace pliki_testowe {

// A project takes only real pictures: a BMP header of 100 x 100 pixels over
// the first bytes of ADane is enough for it (shorter data gets what fits).
inline QByteArray ZNaglowkiemBmp(QByteArray ADane)
{
    const QByteArray naglowek("BM\0\0\0\0\0\0\0\0\0\0\0\0(\0\0\0d\0\0\0d\0\0\0", 26);
    ADane.replace(0, std::min(ADane.size(), naglowek.size()), naglowek.left(ADane.size()));
    return ADane;
}

// A 7z archive made by the 7z tool (two small files, header not compressed)
// whose table then had its count of files raised to 99 999 999, with both
// checksums made right again: the library asks for some 9 GB for the entries.
inline QByteArray ArchiwumZOgromnymSpisem()
{
    return QByteArray::fromHex(
        "377abcaf271c0004bdd850aa0400000000000000790000000000000088de184c787b7d0a010406000209010300070b02"
        "000101000101000c010300080a018316dc8c06b0a1dd000005e5ffe0f51905000000000011210062002e007400780074"
        "000000640061006e0065002e006a0073006f006e0000001902000014120100c55c8dd7d59cdd01c55c8dd7d59cdd0115"
        "0a01002080a4812080a4810000");
}

inline void Zapisz(const QString &APlik, const QByteArray &ADane)
{
    QFile plik(APlik);
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(plik.write(ADane), ADane.size());
}

inline QByteArray Czytaj(const QString &APlik)
{
    QFile plik(APlik);
    return plik.open(QIODevice::ReadOnly) ? plik.readAll() : QByteArray("<brak pliku>");
}

// Bytes this process has handed to write calls so far (-1 where the kernel
// does not say): what a load may write is measured with it.
inline qint64 Zapisane()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &wiersz : io.readAll().split('\n'))
        if (wiersz.startsWith("wchar:"))
            return wiersz.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace pliki_testowe
