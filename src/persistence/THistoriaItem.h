#pragma once
// One entry of the recent-files list: the text shown, the full path, and
// whether the user pinned it so trimming the list keeps it.
#include <QString>
#include <memory>

class IHistoriaItem
{
public:
    virtual ~IHistoriaItem() = default;
    virtual QString PodajNazwe() const = 0;
    virtual void UstawNazwe(const QString &ANazwa) = 0;
    virtual QString PodajOpis() const = 0;
    virtual void UstawOpis(const QString &AOpis) = 0;
    virtual bool CzyPrzyklejony() const = 0;
    virtual void UstawPrzyklejony(bool APrzyklejony) = 0;
};
using PHistoriaItem = std::shared_ptr<IHistoriaItem>;

class THistoriaItem : public IHistoriaItem
{
public:
    QString PodajNazwe() const override { return _nazwa; }
    void UstawNazwe(const QString &ANazwa) override { _nazwa = ANazwa; }
    QString PodajOpis() const override { return _opis; }
    void UstawOpis(const QString &AOpis) override { _opis = AOpis; }
    bool CzyPrzyklejony() const override { return _przyklejony; }
    void UstawPrzyklejony(bool APrzyklejony) override { _przyklejony = APrzyklejony; }

private:
    QString _nazwa;
    QString _opis;
    bool _przyklejony = false;
};
