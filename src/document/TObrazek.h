#pragma once
// The open document's identity: the file it came from or was last saved to,
// and whether it has unsaved changes. The window title, the save target and
// "is this a project" are all answered from here.
#include <QString>
#include <memory>

class IObrazek
{
public:
    virtual ~IObrazek() = default;
    virtual QString PodajSciezke() const = 0;
    virtual void UstawSciezke(const QString &ASciezka) = 0;
    virtual bool CzyZmodyfikowany() const = 0;
    virtual void UstawZmodyfikowany(bool AZmodyfikowany) = 0;
    // File name without folders.
    virtual QString PodajNazwePliku() const = 0;
    // The path with its extension (if any) replaced by ".wmr".
    virtual QString PodajSciezkeProjektu() const = 0;
    // A path ending in ".wmr", any letter case.
    virtual bool CzyProjekt() const = 0;
};
using PObrazek = std::shared_ptr<IObrazek>;

class TObrazek : public IObrazek
{
public:
    TObrazek() = default;
    explicit TObrazek(const QString &ASciezka) : _sciezka(ASciezka) {}

    QString PodajSciezke() const override { return _sciezka; }
    void UstawSciezke(const QString &ASciezka) override { _sciezka = ASciezka; }
    bool CzyZmodyfikowany() const override { return _zmodyfikowany; }
    void UstawZmodyfikowany(bool AZmodyfikowany) override { _zmodyfikowany = AZmodyfikowany; }
    QString PodajNazwePliku() const override;
    QString PodajSciezkeProjektu() const override;
    bool CzyProjekt() const override;

    // The extension of a path with its dot (".jpg"), or empty; a dot in a
    // folder name does not count.
    static QString Rozszerzenie(const QString &ASciezka);

private:
    QString _sciezka;
    bool _zmodyfikowany = false;
};
