#pragma once
// The number, date and money conventions that text conversions follow, Brazilian by default.
// Plain value type; the process-wide instance is set up at start-up on the user-interface thread.

#include <QChar>
#include <QString>
#include <QStringList>

struct TFormatSettings {
    QChar DecimalSeparator = ',';
    QChar ThousandSeparator = '.';
    QChar DateSeparator = '/';
    QChar TimeSeparator = ':';
    QString ShortDateFormat = "dd/mm/yyyy";
    QString LongDateFormat = "dddd, d 'de' mmmm 'de' yyyy";
    QString ShortTimeFormat = "hh:nn";
    QString LongTimeFormat = "hh:nn:ss";
    QString TimeAMString = "AM";
    QString TimePMString = "PM";
    QString CurrencyString = "R$";
    int CurrencyDecimals = 2;
    // Years written with two digits fall within this many years before or after the current year.
    int TwoDigitYearCenturyWindow = 50;
    QStringList ShortMonthNames{"jan", "fev", "mar", "abr", "mai", "jun",
                                "jul", "ago", "set", "out", "nov", "dez"};
    QStringList LongMonthNames{"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                               "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    // Sunday first.
    QStringList ShortDayNames{"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    QStringList LongDayNames{"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                             "quinta-feira", "sexta-feira",   "sábado"};

    // Brazilian conventions: 1.234,50, 31/12/2024, R$ with 2 decimals.
    static TFormatSettings Brazilian() { return {}; }
    // Numbers as servers and files exchange them: "." for decimals, "," for thousands.
    static TFormatSettings Invariant();
};

// The process-wide settings: Brazilian, whatever the machine's locale says. Conversions that
// are not given settings of their own use these.
TFormatSettings& FormatSettings();
