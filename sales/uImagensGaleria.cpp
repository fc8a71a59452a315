/*
 * Builds the gallery's icon list on the first request and hands out the same one afterwards; the
 * rank badges are registered under the very strings RankList returns, so those strings serve as
 * lookup keys.
 */
#include "sales/uImagensGaleria.h"

#include "library/fmx/ImageList.h"

#include <QCoreApplication>
#include <QPointer>

TQKImageList* ImagensGaleria() {
    // QPointer turns null when the list is destroyed, so a later call builds a new list instead of
    // returning a dangling pointer.
    static QPointer<TQKImageList> lista;
    if (!lista) {
        lista = new TQKImageList(QCoreApplication::instance());
        lista->AddIcon("check_on", "check_box", QColor(0x1E, 0x88, 0xE5), 48);
        lista->AddIcon("check_off", "check_box_outline_blank", QColor(0x75, 0x75, 0x75), 48);
        lista->AddIcon("checked", "check_circle", QColor(0x2E, 0x7D, 0x32), 48);
        lista->AddIcon("unchecked", "radio_button_unchecked", QColor(0x9E, 0x9E, 0x9E), 48);
        lista->AddIcon("arrow_left", "chevron_left", QColor(0x61, 0x61, 0x61), 48);
        lista->AddIcon("arrow_right", "chevron_right", QColor(0x61, 0x61, 0x61), 48);
        lista->AddIcon("RankingCor", "palette", QColor(0xE6, 0x51, 0x00), 48);
        const QColor cores[] = {QColor(0x2E, 0x7D, 0x32), QColor(0xF9, 0xA8, 0x25), QColor(0x8E, 0x24, 0xAA),
                                QColor(0x15, 0x65, 0xC0), QColor(0x00, 0x83, 0x8F), QColor(0xC6, 0x28, 0x28)};
        // Names and colours pair up by index, so a region added to RankList needs a colour in
        // cores too.
        for (int i = 0; i < RankList().size(); ++i)
            lista->AddIcon(RankList().at(i), "emoji_events", cores[i], 48);
    }
    return lista;
}

const QStringList& RankList() {
    static const QStringList regioes = {"0 - Norte",   "1 - Nordeste", "2 - CentroOeste",
                                        "3 - Sudeste", "4 - Sul",      "5 - Brasil"};
    return regioes;
}
