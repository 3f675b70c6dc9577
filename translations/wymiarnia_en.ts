<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pl_PL">
<context>
    <name>WierszPolecen</name>
    <message>
        <source>Przedmiar z rysunków budowlanych: pomiary w metrach i metrach kwadratowych na obrazie lub stronie PDF.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
