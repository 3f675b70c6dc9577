#pragma once
// The question asked before a PDF page is imported: which page, at what
// resolution. The window that asks it lives with the other dialogs; the import
// step sees only this interface, so it runs and is tested without a window.
#include <QString>
#include <vector>

class IPodajStrone
{
public:
    virtual ~IPodajStrone() = default;

    // Page number counted from 1, within 1..Max.
    virtual int Wartosc() const = 0;
    virtual void UstawWartosc(int AWartosc) = 0;
    // Highest page number offered: the document's page count.
    virtual int Max() const = 0;
    virtual void UstawMax(int AMax) = 0;
    // Resolution in dots an inch, within 1..5000.
    virtual int DPI() const = 0;
    virtual void UstawDPI(int ADPI) = 0;

    // Shows the question modally; true when the user confirmed with OK.
    virtual bool PokazModalnie() = 0;

    // The pages to import, each as a sheet, counted from 1 in the order given;
    // empty: the one page Wartosc names. What the user typed in the pages
    // field ("1-3, 5", "wszystkie"), empty for none.
    virtual QString TekstStron() const { return {}; }
    virtual void UstawTekstStron(const QString &ATekst) { (void)ATekst; }
};

// The pages a text names ("1-3, 5, 8-6", "wszystkie" or "*"), each once, within
// 1..AMax; empty text: none. OBlad gets why a text names no valid pages.
std::vector<int> CzytajStrony(const QString &ATekst, int AMax, QString *OBlad = nullptr);

// The values and their limits, kept the way the dialog's spin edits keep them:
// a value outside its range is brought to the nearest limit. A window (or a
// test's stand-in) derives from it and supplies PokazModalnie.
class TPodajStrone : public IPodajStrone
{
public:
    static constexpr int MinDPI = 1;
    static constexpr int MaxDPI = 5000;
    static constexpr int DomyslneDPI = 300;

    int Wartosc() const override { return _wartosc; }
    void UstawWartosc(int AWartosc) override;
    int Max() const override { return _max; }
    void UstawMax(int AMax) override;
    int DPI() const override { return _dpi; }
    void UstawDPI(int ADPI) override;
    QString TekstStron() const override { return _strony; }
    void UstawTekstStron(const QString &ATekst) override { _strony = ATekst; }

    // The page label while shown: "Podaj numer strony (1-%d):" filled with Max.
    QString EtykietaStrony() const;

private:
    int _wartosc = 1;
    int _max = 1;
    int _dpi = DomyslneDPI;
    QString _strony;
};
